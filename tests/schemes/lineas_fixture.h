#pragma once

#include <memory>

#include "applications/guardar_solicitud.h"
#include "schemes/complementarias_fixture.h"

// The applications the line windows meet, besides those of ComplementariasFixture, each made by the program's own
// saves:
//  - kPersona kTabaco, kAzucar, kAPI: applications with the tobacco, sugar and integrated production aid;
//  - kEmpresa 1 and kEmpresaOtra: a company's two applications (its partners' authorisations);
//  - kGanadero kAlegacion: an allegation whose two incidence lines the application window wrote from the agency's
//    diagnostics.
class LineasFixture : public ComplementariasFixture {
protected:
    const QString kEmpresa = OficinaImpresion::kEmpresa;
    const QString kGanadero = OficinaImpresion::kGanadero;
    static constexpr int kTabaco = 4;
    static constexpr int kAzucar = 5;
    static constexpr int kAPI = 6;
    static constexpr int kEmpresaOtra = 2;
    static constexpr int kAlegacion = 2;

    LineasFixture()
    {
        EXPECT_TRUE(o.guardaSolicitud(OficinaImpresion::cabecera(kPersona, kTabaco, {"FDECCALTAB"})));
        EXPECT_TRUE(o.guardaSolicitud(OficinaImpresion::cabecera(kPersona, kAzucar, {"FDECPAGAZU"})));
        EXPECT_TRUE(o.guardaSolicitud(OficinaImpresion::cabecera(kPersona, kAPI, {"FDECPUNICO", "FDECAPI"})));
        EXPECT_TRUE(o.guardaSolicitud(OficinaImpresion::cabecera(kEmpresa, kEmpresaOtra, {"FDECPUNICO"})));
        // The agency's diagnostic of the livestock farmer: two general incidences of validation 3.
        t.exec(QStringLiteral("INSERT INTO D00INC (FINCNUMVAL, fIncNumDia, fIncCifNif, CD_CRITERI, FINCPRIVAL, "
                              "FINCULTVAL, TX_CVD_1) VALUES (3, 1, ?, '101', 3, 3, 'a'), (3, 2, ?, '102', 3, 3, 'b')"),
               {kGanadero, kGanadero});
        Solicitudes::CabeceraSolicitud alegacion = OficinaImpresion::cabecera(kGanadero, kAlegacion, {"FDECNINGUN"});
        alegacion.modificacion = true;
        EXPECT_TRUE(o.guardaSolicitud(alegacion));
        prompter.log.clear();
    }

    // Another workstation's data object on the same file.
    std::unique_ptr<cClaseDatosADO> otroPuesto()
    {
        auto otro = std::make_unique<cClaseDatosADO>();
        SqliteDatabase db;
        EXPECT_FALSE(db.open(t.path()));
        EXPECT_FALSE(db.applySharedFileSettings());
        otro->Conexion(std::move(db));
        otro->Usuario(QStringLiteral("0002"));
        otro->setSleeper([](int) {});
        return otro;
    }
    // The rows of a query, each as its values joined by "|".
    QStringList filas(const QString& sql, const QVariantList& valores = {})
    {
        QStringList out;
        Error e;
        const RowList leidas = datos.LeerLista(sql, valores, e);
        EXPECT_FALSE(e) << e.description.toStdString();
        for (const QVariantList& f : leidas.rows()) {
            QStringList v;
            for (const QVariant& x : f) v << x.toString();
            out << v.join(QLatin1Char('|'));
        }
        return out;
    }
};
