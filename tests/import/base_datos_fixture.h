#pragma once

#include <QCryptographicHash>
#include <QFile>
#include <memory>

#include "import/importar_base_datos.h"
#include "import/importar_puesto.h"
#include "import/origen_base_datos.h"
#include "remittance/remesa_fixture.h"
#include "shell/db/cclasedatosdao.h"

// Two databases of the real schema made by the program's own functions: the source of an import and the local
// database it is imported into (user 0001), both of version 1450.
class BaseDatosFixture {
public:
    RemesaFixture origen, local;
    NullProgress barra;

    BaseDatosFixture()
    {
        entidad(origen, QStringLiteral("1450"));
        entidad(local, QStringLiteral("1450"));
    }

    static void entidad(RemesaFixture& f, const QString& version)
    {
        f.t.exec(QStringLiteral("DELETE FROM M00ENT"));
        ASSERT_FALSE(f.datos.InicializaTabla(QStringLiteral("M00ENT")));
        f.datos.Campo(QStringLiteral("M00ENT"), QStringLiteral("FENTCODIGO"), QStringLiteral("103010001"));
        f.datos.Campo(QStringLiteral("M00ENT"), QStringLiteral("FENTVERSION"), version);
        ASSERT_FALSE(f.datos.Nuevo(QStringLiteral("M00ENT"), true));
    }

    // An application of the side's applicant (made first when missing) with a parcel line and a row of each work
    // table.
    static void solicitudCon(RemesaFixture& f, const QString& cif, int sol)
    {
        if (f.t.scalar(QStringLiteral("SELECT count(*) FROM D00SOL WHERE FSOLCIFNIF = ?"), {cif}).toInt() == 0)
            f.solicitante(cif);
        f.solicitud(cif, sol);
        f.filaSolicitud("D00PAG",
                        {{QStringLiteral("FPAGNUMIMP"), 1},
                         {QStringLiteral("FPAGNUMPA"), 1},
                         {QStringLiteral("FPAGCODPRD"), QStringLiteral("001")}},
                        cif, sol);
        for (const char* t : {"T00REC", "T00REI", "T00REM", "T00RER"}) f.filaSolicitud(t, {}, cif, sol);
    }

    // The source opened as the import opens a copy of the database.
    cClaseDatosDAO& fuente()
    {
        if (!dao_) {
            dao_ = std::make_unique<cClaseDatosDAO>();
            const Error e = Importar::AbreOrigenBD(local.datos, origen.t.path(), true, *dao_);
            EXPECT_FALSE(e) << e.number << " " << e.description.toStdString();
        }
        return *dao_;
    }

    // Imports the candidates, all selected in their order.
    bool importa(const QList<Importar::CandidatoBD>& candidatos,
                 Importar::TipoImportacionBD tipo = Importar::TipoImportacionBD::Solicitudes,
                 Prompter* prompter = nullptr)
    {
        QList<int> seleccion;
        for (int i = 1; i <= candidatos.size(); ++i) seleccion << i;
        return Importar::ImportarBaseDatos(local.datos, prompter ? *prompter : local.prompter, barra, candidatos,
                                           seleccion, fuente(), tipo);
    }

    // Imports the source's applications given (CIF/NIF and number), from a copy of the database, each chosen in
    // turn, or from a workstation, each finished there; true when the run reached its end.
    bool importaDe(bool puesto, const QList<std::pair<QString, int>>& solicitudes)
    {
        if (puesto) {
            for (const auto& [cif, n] : solicitudes) origen.pon("D00DEC", {{QStringLiteral("FDECSOLGRB"), 1}}, cif, n);
            return Importar::ImportarporPuesto(local.datos, local.prompter, barra,
                                               {{QStringLiteral("PUESTO 1"), origen.t.folder()}});
        }
        QList<Importar::CandidatoBD> candidatos;
        for (const auto& [cif, n] : solicitudes) candidatos << candidato(cif, n);
        return importa(candidatos);
    }

    static Importar::CandidatoBD candidato(const QString& cif, int numero, bool existe = false,
                                           const QString& tipo = QStringLiteral("S"))
    {
        return {cif, QStringLiteral("APELLIDO"), numero, tipo, existe};
    }

    QVariant enLocal(const QString& sql, const QVariantList& params = {}) { return local.t.scalar(sql, params); }
    int cuenta(const QString& sql, const QVariantList& params = {}) { return enLocal(sql, params).toInt(); }

    static QByteArray huella(const QString& ruta)
    {
        QFile f(ruta);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
    }

private:
    std::unique_ptr<cClaseDatosDAO> dao_;
};
