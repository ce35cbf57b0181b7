#pragma once

#include <QDateTime>
#include <gtest/gtest.h>

#include "schemes/documentos_alegacion.h"
#include "schemes/icr.h"
#include "shell/db_snapshot.h"
#include "support/solicitudes_impresion.h"

// The test office's applications as the scheme windows meet them, each made by the program's own saves:
//  - kRemolacha 1: a complementary sugar-beet application;
//  - kPersona 1: an application with the nut aid;
//  - kPersona 3: an application with the pulses aid (made here).
// The data object's clock stands at kHoyVentana, later than every modification date the office wrote.
class ComplementariasFixture : public ::testing::Test {
protected:
    const QString kRemolacha = OficinaImpresion::kRemolacha;
    const QString kPersona = OficinaImpresion::kPersona;
    static constexpr int kCascara = 1;
    static constexpr int kLegumbres = 3;
    static inline const QDate kHoyVentana{2013, 5, 20};

    OficinaImpresion o;
    TestDb& t = o.t;
    cClaseDatosADO& datos = o.datos;
    FakePrompter& prompter = o.prompter;
    int siguienteId = 90000;

    ComplementariasFixture()
    {
        EXPECT_TRUE(o.guardaSolicitud(OficinaImpresion::cabecera(kPersona, kLegumbres, {"FDECCALLEG"})));
        datos.setClock([] { return QDateTime(kHoyVentana, QTime(11, 30)); });
        prompter.log.clear();
    }

    // The application in that state, last changed on 01/04/2013 (as an earlier save left it).
    void estado(const QString& cif, int solicitud, int valor)
    {
        t.exec(QStringLiteral("UPDATE D00DE2 SET FDE2ESTPAC=?, FDE2FECMOD='2013-04-01' WHERE FDE2CIFNIF=? AND "
                              "FDE2CODSOL=?"),
               {valor, cif, solicitud});
    }
    // "state|date" of the application.
    QString sello(const QString& cif, int solicitud)
    {
        return t
            .scalar(QStringLiteral("SELECT FDE2ESTPAC || '|' || FDE2FECMOD FROM D00DE2 WHERE FDE2CIFNIF=? AND "
                                   "FDE2CODSOL=?"),
                    {cif, solicitud})
            .toString();
    }
    // A declared parcel of the crop, with the columns the declaration writes.
    void parcela(const QString& cif, int solicitud, const QString& cultivo, int impreso = 1)
    {
        ++siguienteId;
        t.exec(QStringLiteral("INSERT INTO D00PAG (Id, FPAGCIFNIF, FPAGCODSOL, FPAGNUMIMP, FPAGNUMPA, FPAGNUMORD, "
                              "FPAGCODPRD, FPAGCODVAR, FPAGSUPPA, FPAGSECREG, FPAGLINAYU, FPAGALTMOD, FPAGCUAASR) "
                              "VALUES (?, ?, ?, ?, ?, ?, ?, '...', 1.5, 'S', 'H', 0, '3')"),
               {siguienteId, cif, solicitud, impreso, siguienteId, siguienteId, cultivo});
    }
    QVariant de1(const QString& cif, int solicitud, const char* campo)
    {
        return t.scalar(
            QStringLiteral("SELECT %1 FROM D00DE1 WHERE FDE1CIFNIF=? AND FDE1CODSOL=?").arg(QLatin1String(campo)),
            {cif, solicitud});
    }
    QStringList todo() { return DbSnapshot::everything(t.db()); }

    // The allowance form as read, filled with what a save accepts: an individual farm owned, the applicant's
    // address.
    Complementarias::FilaSolicitud icrValido(const QString& cif, int solicitud)
    {
        Complementarias::FilaSolicitud f;
        EXPECT_FALSE(Complementarias::LeeICR(datos, cif, solicitud, f));
        // As the window gives them: every box, text and quota.
        for (const QString& c : Complementarias::CamposICR()) {
            const bool texto = c.startsWith(QLatin1String("FICRDES")) || c.startsWith(QLatin1String("FICRRAZ")) ||
                               c.startsWith(QLatin1String("FICRCIF")) || c.startsWith(QLatin1String("FICRCOD"));
            f.valores.insert(c, texto ? QVariant(QString()) : QVariant(false));
        }
        f.valores.insert(Complementarias::kCuotaCooperativa, 0.0);
        f.valores.insert(Complementarias::kCuotaSAT, 0.0);
        f.valores.insert(QStringLiteral("FICREXPIND"), true);
        f.valores.insert(QStringLiteral("FICRREGPRO"), true);
        f.valores.insert(QStringLiteral("FICRDOMICI"), QStringLiteral("C/ MAYOR, 1"));
        f.valores.insert(QStringLiteral("FICRCODPRV"), QStringLiteral("03"));
        f.valores.insert(QStringLiteral("FICRCODMUN"), QStringLiteral("001"));
        return f;
    }
    // The allowance form saved as the window saves it.
    bool guardaICR(const QString& cif, int solicitud)
    {
        Complementarias::FilaSolicitud f = icrValido(cif, solicitud);
        return Complementarias::GuardaICR(datos, prompter, cif, solicitud, f, {}).guardado;
    }
    // The allegation documents saved as the window saves them, with the first general document ticked.
    bool guardaAlegacion(const QString& cif, int solicitud)
    {
        Complementarias::FilaSolicitud f;
        EXPECT_FALSE(Complementarias::LeeDocumentosAlegacion(datos, cif, solicitud, f));
        for (const QString& m : Complementarias::MarcasAlegacion()) f.valores.insert(m, false);
        f.valores.insert(QStringLiteral("FALDOCGEN1"), true);
        f.valores.insert(Complementarias::kOtrosDocumentos, QString());
        return Complementarias::GuardaDocumentosAlegacion(datos, prompter, cif, solicitud, f).guardado;
    }
};
