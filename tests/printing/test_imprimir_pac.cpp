/*
 * Drives whole print runs of applications against a fake printer, a progress bar and scripted
 * answers, then reads the tables, the messages and the printed documents. A final run takes a
 * ready application through a written block, a computed code and a check before it stores the
 * closing and prints the forms; a closed one is printed again, and a draft leaves the
 * application's data as it was. Tests break one stage by replacing a step in pasos or by altering
 * the database. What they look at afterwards is largely the same: state, code, temporary files,
 * messages and the applicant's lock.
 */
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include "printing/forms/formulario_oficial.h"
#include "printing/oficina_imprimir.h"
#include "remittance/calcula_dc.h"
#include "remittance/remesar.h"
#include "remittance/verificacion.h"
#include "shell/session/funciones_sesion.h"
#include "shell/text/product.h"

using Impresion::ModoSeleccion;
using Impresion::SolicitudImprimir;

namespace {

class ImprimirPac : public OficinaImprimir, public ::testing::Test {
protected:
    // The tables a draft must leave as they were.
    QStringList datosSolicitud()
    {
        // Each table's name goes in before its rows, so rows cannot shift from one table to the
        // next and still compare equal. Of D00SOL just four columns are taken; Bloqueo is among
        // them, so a lock left behind shows up as a difference.
        QStringList r;
        for (const char* t : {"D00DE1", "D00DE2", "D00DEC", "D00IMP", "D00PAG", "D00PAC", "D00HPA", "D00HPC", "D00ERR"})
            r << QLatin1String(t) << tabla(QLatin1String(t));
        r << tabla(QStringLiteral("D00SOL"), QStringLiteral("FSOLCIFNIF, FSOLAPELL1, FSOLCODENT, Bloqueo"));
        return r;
    }
    // Finds the first document sent under that job name, or null when there is none. The pointer
    // looks into impresora.received and dies when that list is cleared.
    const FakePrinterChoice::Received* documento(const QString& trabajo) const
    {
        for (const auto& d : impresora.received)
            if (d.settings.jobName == trabajo) return &d;
        return nullptr;
    }
    QString textos() const { return prompter.texts().join(QStringLiteral(" | ")); }
};

TEST_F(ImprimirPac, AFinalRunReprintsAClosedApplicationWithItsCodeAndClosesAReadyOne)
{
    const long codigoPersona = cierra(kPersona);
    ASSERT_GE(codigoPersona, 0);
    lista(kOtra);
    // Prepared again after the list was loaded: the forms print the total stored now.
    paginas(kOtra, 1, {{QStringLiteral("FIMPNDG"), 1}, {QStringLiteral("FIMPNLISTC"), 2}}, QStringLiteral("03"));
    prompter.log.clear();

    const Impresion::ResultadoImprimir r = imprime({{kPersona, 1}, {kOtra, 1}});

    EXPECT_TRUE(prompter.errors.isEmpty()) << prompter.errors.value(0).description.toStdString();
    EXPECT_EQ(textos(), QStringLiteral("Se han seleccionado 2 solicitudes para imprimir en modo DEFINITIVA"));
    EXPECT_TRUE(r.iniciada);
    EXPECT_FALSE(r.cancelada);
    // Both applications are printed but just one is closed here: kPersona already was, and it
    // keeps the code cierra gave it.
    EXPECT_EQ(r.cerradas, 1);
    EXPECT_EQ(r.impresas, 2);
    EXPECT_EQ(de2(kPersona, "FDE2DC").toLongLong(), codigoPersona);
    EXPECT_EQ(de2(kOtra, "FDE2ESTPAC").toInt(), 2);
    const long codigo = de2(kOtra, "FDE2DC").toLongLong();
    EXPECT_EQ(de2(kOtra, "FDE2DCIMP").toLongLong(), codigo);
    EXPECT_EQ(de2(kOtra, "FDE2FECVER").toString(), QStringLiteral("010213"));
    EXPECT_EQ(de2(kOtra, "FDE2NUMVER").toString(), Product::versionNumber());
    EXPECT_EQ(de2(kOtra, "FDE2VERIMP").toString(), Product::versionNumber());
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT FDE1FECIMP FROM D00DE1 WHERE FDE1CIFNIF = ?"), {kOtra}).toString(),
              QStringLiteral("2013-04-15"));

    const QString persona = QStringLiteral("PÉREZ GIL ANA");
    const QString otra = QStringLiteral("MARTÍN ROJO EVA");
    // The jobs come out application by application in the order of the selection, with all forms
    // of one before the first form of the next.
    EXPECT_EQ(trabajos(),
              QStringList({persona + " (DG - Anverso)", persona + " (DG - Reverso)",
                           persona + " (Listado comprobación PAC)", persona + " (Listado errores)",
                           persona + " (Anexo 1)", otra + " (DG - Anverso)", otra + " (DG - Reverso)",
                           otra + " (Listado comprobación PAC)", otra + " (Listado errores)", otra + " (Anexo 1)"}));
    // The code with five digits and the total read under the lock.
    const QString cajaPersona = Impresion::TextoCajaControl(false, QString::number(codigoPersona), 2);
    // The total 3 agrees with the FIMPNDG 1 and FIMPNLISTC 2 stored above, while kPersona's is 2.
    // A total remembered from the moment the list was loaded would print the wrong box.
    const QString cajaOtra = Impresion::TextoCajaControl(false, QString::number(codigo), 3);
    EXPECT_TRUE(documento(persona + " (DG - Anverso)")->dump.contains(cajaPersona));
    EXPECT_TRUE(documento(otra + " (DG - Anverso)")->dump.contains(cajaOtra)) << cajaOtra.toStdString();
    EXPECT_TRUE(documento(otra + " (Listado comprobación PAC)")->dump.contains(cajaOtra));
    EXPECT_TRUE(temporales().isEmpty());
    EXPECT_EQ(bloqueo(kPersona), QString());
    EXPECT_EQ(bloqueo(kOtra), QString());
}

// A closed or remitted application printed again in final mode carries the code its block gives, which is what a
// remittance sends: with the code it keeps nothing changes; when its applicant's address changed after its final
// print, the new code is stored with the print's date and version, its state, remittance and history kept.
TEST_F(ImprimirPac, AFinalRunPrintsAClosedApplicationWithTheCodeItsBlockGivesKeepingItsState)
{
    for (const bool remitida : {false, true}) {
        SCOPED_TRACE(remitida ? "remitted" : "closed");
        // lista makes the application ready again on the second pass, although the first pass left
        // it closed, so both passes close it afresh and cerradas is 1 each time.
        lista(kPersona);
        ASSERT_EQ(imprime({{kPersona, 1}}).cerradas, 1) << textos().toStdString();
        const long codigo = de2(kPersona, "FDE2DC").toLongLong();
        if (remitida) {
            ASSERT_TRUE(remesa({persona1()}).registrada) << textos().toStdString();
        }
        const int estado = remitida ? 3 : 2;
        ASSERT_EQ(de2(kPersona, "FDE2ESTPAC").toInt(), estado);
        // The print date is moved back so that a rewrite can be seen: a run stores 2013-04-15, so
        // the unchanged snapshot below proves that the reprint with the same code wrote no date.
        // After the address change the same column must read 2013-04-15 again.
        t.exec(QStringLiteral("UPDATE D00DE1 SET FDE1FECIMP = '2013-04-01' WHERE FDE1CIFNIF = ? AND FDE1CODSOL = 1"),
               {kPersona});
        const QStringList antes = datosSolicitud();
        imprime({{kPersona, 1}});
        EXPECT_EQ(datosSolicitud(), antes);

        const auto direccion = [&](const char* d) {
            cambiaSolicitante(kPersona, [&](Solicitantes::DatosSolicitante& s) { s.direccion = QLatin1String(d); });
            Funciones::DesbloquearSolicitante(datos, kPersona);
        };
        direccion("C/ DEL RIO, 9");
        const QStringList historia = tabla(QStringLiteral("D00HPA")) + tabla(QStringLiteral("D00HPC"));
        impresora.received.clear();
        prompter.log.clear();
        const Impresion::ResultadoImprimir r = imprime({{kPersona, 1}});
        EXPECT_TRUE(prompter.errors.isEmpty()) << prompter.errors.value(0).description.toStdString();
        EXPECT_EQ(r.cerradas, 0);
        EXPECT_EQ(r.impresas, 1);
        const long nuevo = de2(kPersona, "FDE2DC").toLongLong();
        EXPECT_NE(nuevo, codigo);
        EXPECT_EQ(de2(kPersona, "FDE2DCIMP").toLongLong(), nuevo);
        EXPECT_EQ(de2(kPersona, "FDE2VERIMP").toString(), Product::versionNumber());
        EXPECT_EQ(de2(kPersona, "FDE2ESTPAC").toInt(), estado);
        // A new code does not detach the application from its remittance: the 12 it had once
        // remitted remains, and one not remitted keeps 0.
        EXPECT_EQ(de2(kPersona, "FDE2REMPAC").toInt(), remitida ? 12 : 0);
        EXPECT_EQ(t.scalar(QStringLiteral("SELECT FDE1FECIMP FROM D00DE1 WHERE FDE1CIFNIF = ? AND FDE1CODSOL = 1"),
                           {kPersona})
                      .toString(),
                  QStringLiteral("2013-04-15"));
        EXPECT_EQ(tabla(QStringLiteral("D00HPA")) + tabla(QStringLiteral("D00HPC")), historia);
        ASSERT_FALSE(impresora.received.empty());
        EXPECT_TRUE(impresora.received[0].dump.contains(Impresion::TextoCajaControl(false, QString::number(nuevo), 2)))
            << impresora.received[0].dump.toStdString();
        EXPECT_TRUE(temporales().isEmpty());
        EXPECT_EQ(bloqueo(kPersona), QString());
        // Without this the second pass would set C/ DEL RIO, 9 on an applicant who already has it,
        // and the new code would equal the old one.
        direccion("C/ MAYOR, 1");
    }
}

// A closed or remitted application whose block can no longer be written, coded or checked prints in final mode as
// it was signed and sent: with the code it keeps, storing nothing and refusing nothing, so that a copy of its forms
// can always be had.
TEST_F(ImprimirPac, AFinalRunPrintsAClosedApplicationWhoseBlockFailsWithTheCodeItKeeps)
{
    // Three replacement steps, one for each stage that can fail: the writer returns false, the
    // code step returns its read error value, and the check adds a finding before returning false.
    const auto rehusa = [](cClaseDatosADO&, Prompter&, const QString&, int, const QString&, Remesar::BarraProgreso&,
                           bool) { return false; };
    const auto sinCodigo = [](const QString&, const QString&, const QString&) { return Funciones::kDCErrorLectura; };
    const auto incoherente = [](cClaseDatosADO&, Prompter&, const QString& cif, int sol, const QString&,
                                QList<Remesar::IncidenciaRemesa>& l, const QString&, const QString&) {
        l.append({cif, QStringLiteral("Tipo de registro desconocido"), sol});
        return false;
    };
    // Each entry breaks one thing when its falla is called. The first three alter pasos, while the
    // last alters the stored province, which ends up in the file name and makes it invalid.
    const struct {
        const char* caso;
        std::function<void()> falla;
    } casos[] = {
        {"writer", [&] { pasos.exportar = rehusa; }},
        {"code", [&] { pasos.calculaDC = sinCodigo; }},
        {"check", [&] { pasos.verifica = incoherente; }},
        {"no file of its name",
         [&] { t.exec(QStringLiteral("UPDATE D00IMP SET FIMPPRODEC = '../x' WHERE FIMPCIFNIF = ?"), {kPersona}); }},
    };
    const long codigo = cierra(kPersona);
    ASSERT_GE(codigo, 0);
    for (const bool remitida : {false, true}) {
        if (remitida) {
            ASSERT_TRUE(remesa({persona1()}).registrada) << textos().toStdString();
        }
        for (const auto& c : casos) {
            SCOPED_TRACE(std::string(c.caso) + (remitida ? ", remitted" : ", closed"));
            // Restores the program's own steps, since a step broken by the previous case would
            // otherwise still be in force in this one.
            pasos = Impresion::PasosCierre::programa();
            c.falla();
            // The snapshot has to follow falla: the last case itself changes D00IMP, one of the
            // tables compared.
            const QStringList antes = datosSolicitud();
            impresora.received.clear();
            prompter.log.clear();
            const Impresion::ResultadoImprimir r = imprime({{kPersona, 1}});
            EXPECT_EQ(r.impresas, 1);
            EXPECT_EQ(r.cerradas, 0);
            EXPECT_TRUE(prompter.errors.isEmpty()) << prompter.errors.value(0).description.toStdString();
            // An exact match, not a search: the confirmation must be the whole text, so a warning
            // about the failing block would break it.
            EXPECT_EQ(textos().toStdString(), "Se ha seleccionado 1 solicitud para imprimir en modo DEFINITIVA");
            EXPECT_EQ(datosSolicitud(), antes);
            EXPECT_EQ(de2(kPersona, "FDE2DC").toLongLong(), codigo);
            const QString caja = Impresion::TextoCajaControl(false, QString::number(codigo), 2);
            EXPECT_TRUE(!impresora.received.empty() && impresora.received[0].dump.contains(caja));
            EXPECT_TRUE(temporales().isEmpty());
            EXPECT_EQ(bloqueo(kPersona), QString());
            // Undoes the last case; otherwise the invalid province would still be there when the
            // second pass remits the application.
            t.exec(QStringLiteral("UPDATE D00IMP SET FIMPPRODEC = '03' WHERE FIMPCIFNIF = ?"), {kPersona});
        }
    }
}

TEST_F(ImprimirPac, TheCodeStoredIsTheOneTheBlockWrittenAgainGives)
{
    lista(kOtra);
    imprime({{kOtra, 1}});
    ASSERT_EQ(de2(kOtra, "FDE2ESTPAC").toInt(), 2);
    // Writes and codes the block again by a direct call. Equal numbers mean that the code follows
    // from the application's data and not from the run that stored it.
    EXPECT_EQ(de2(kOtra, "FDE2DC").toLongLong(), CierraSolicitud(datos, prompter, kOtra, 1, trabajo.path()));
}

TEST_F(ImprimirPac, ADraftOfAClosedApplicationChangesNothingAndLeavesNoFile)
{
    ASSERT_GE(cierra(kPersona), 0);
    opciones.borrador = true;
    const QStringList antes = datosSolicitud();

    imprime({{kPersona, 1}});

    EXPECT_TRUE(prompter.errors.isEmpty());
    EXPECT_EQ(datosSolicitud(), antes);
    EXPECT_TRUE(temporales().isEmpty());
    EXPECT_FALSE(QDir(QDir(carpetaDatos.path()).filePath(QStringLiteral("RemesasPAC"))).exists());
    ASSERT_FALSE(impresora.received.empty());
    // Draft marks and no code; no representation annex in "Todos".
    EXPECT_TRUE(impresora.received[0].dump.contains(QStringLiteral("-----/2")));
    for (const auto& d : impresora.received) EXPECT_FALSE(d.settings.jobName.endsWith(QStringLiteral("(Anexo 1)")));
    // The run's last parameters are the user's.
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT CIFNIF FROM TABPARAMS0001")).toString(), kPersona);
}

// The dialog proposes a file named after what the run prints: the application when it prints one.
TEST_F(ImprimirPac, ThePrintDialogKnowsTheRunByTheApplicationsItPrints)
{
    opciones.borrador = true;
    imprime({{kPersona, 1}});
    EXPECT_EQ(impresora.document, QStringLiteral("Solicitud %1-1").arg(kPersona));
    imprime({{kPersona, 1}, {kOtra, 1}});
    EXPECT_EQ(impresora.document, QStringLiteral("Solicitudes"));
    EXPECT_EQ(impresora.dialogs, 2);
}

TEST_F(ImprimirPac, AFailedWriterKeepsTheApplicationReadyPrintsNothingAndLeavesTheFile)
{
    lista(kOtra);
    // This writer touches no file, so the one found afterwards was made by the run itself. Its
    // name ends in the application's FIMPPRODEC: REM1030100019999 followed by 03. A failed writer
    // leaves the file in place, unlike a failed code or check, after which it is removed.
    pasos.exportar = [](cClaseDatosADO&, Prompter&, const QString&, int, const QString&, Remesar::BarraProgreso&,
                        bool) { return false; };
    imprime({{kOtra, 1}});
    EXPECT_EQ(de2(kOtra, "FDE2ESTPAC").toInt(), 1);
    EXPECT_TRUE(impresora.received.empty());
    EXPECT_EQ(temporales(), QStringList({QStringLiteral("REM103010001999903.TXT")}));
    EXPECT_TRUE(
        prompter.texts().contains(QStringLiteral("La solicitud 1 de MARTÍN ROJO EVA (33333333P) está incompleta")));
    EXPECT_EQ(bloqueo(kOtra), QString());
}

TEST_F(ImprimirPac, AProvinceThatIsNotDigitsNamesNoFileAndKeepsTheApplicationReady)
{
    lista(kOtra);
    // The province becomes the tail of the file name, giving REM1030100019999../x.TXT. The slash
    // would turn the name into a path, so a name with anything but letters and digits is refused
    // with an error. An application already closed is printed despite the same value, with the
    // code it keeps.
    t.exec(QStringLiteral("UPDATE D00IMP SET FIMPPRODEC = '../x' WHERE FIMPCIFNIF = ?"), {kOtra});
    imprime({{kOtra, 1}});
    ASSERT_EQ(prompter.errors.size(), 1);
    EXPECT_EQ(prompter.errors[0].description,
              QStringLiteral(
                  "El nombre de fichero «REM1030100019999../x.TXT» no es válido: sólo puede tener letras y dígitos"));
    EXPECT_EQ(de2(kOtra, "FDE2ESTPAC").toInt(), 1);
    EXPECT_TRUE(impresora.received.empty());
    // Refused before anything was made.
    EXPECT_FALSE(QDir(QDir(carpetaDatos.path()).filePath(QStringLiteral("RemesasPAC"))).exists());
    EXPECT_EQ(bloqueo(kOtra), QString());
}

TEST_F(ImprimirPac, ACodeThatCannotBeComputedStoresNothingPrintsNothingAndRemovesTheFile)
{
    lista(kOtra);
    // The step reports failure through a reserved return value, which must be caught before
    // storing: D00DE2 is compared whole to show that the value does not land in FDE2DC.
    pasos.calculaDC = [](const QString&, const QString&, const QString&) { return Funciones::kDCErrorLectura; };
    const QStringList antes = tabla(QStringLiteral("D00DE2"));
    imprime({{kOtra, 1}});
    EXPECT_EQ(tabla(QStringLiteral("D00DE2")), antes);
    EXPECT_TRUE(impresora.received.empty());
    EXPECT_TRUE(temporales().isEmpty());
    EXPECT_TRUE(prompter.texts().contains(
        QStringLiteral("La solicitud 1 de MARTÍN ROJO EVA (33333333P) tiene algún error de coherencia:\r\n"
                       "Error al calcular el dígito de control\r\n\r\nLa solicitud no se imprimirá")))
        << textos().toStdString();
}

TEST_F(ImprimirPac, AFailedCheckListsEveryFindingOnItsLineAndKeepsTheApplicationReady)
{
    lista(kOtra);
    pasos.verifica = [](cClaseDatosADO&, Prompter&, const QString& cif, int sol, const QString&,
                        QList<Remesar::IncidenciaRemesa>& l, const QString&, const QString&) {
        // Two findings prove that the message joins the whole list, one finding per line, and does
        // not stop at the first.
        l.append({cif, QStringLiteral("Longitud de línea incorrecta"), sol});
        l.append({cif, QStringLiteral("Tipo de registro desconocido"), sol});
        return false;
    };
    imprime({{kOtra, 1}});
    EXPECT_EQ(de2(kOtra, "FDE2ESTPAC").toInt(), 1);
    EXPECT_TRUE(impresora.received.empty());
    EXPECT_TRUE(temporales().isEmpty());
    EXPECT_TRUE(prompter.texts().contains(QStringLiteral(
        "La solicitud 1 de MARTÍN ROJO EVA (33333333P) tiene algún error de coherencia:\r\n"
        "Longitud de línea incorrecta\r\nTipo de registro desconocido\r\n\r\nLa solicitud no se imprimirá")));
}

TEST_F(ImprimirPac, AnApplicationReopenedElsewhereIsNeitherClosedNorPrinted)
{
    const QString aviso =
        QStringLiteral("La solicitud 1 de MARTÍN ROJO EVA (33333333P) ya no está LISTA PARA IMPRIMIR y "
                       "no se imprimirá");
    // Reopened after the list was loaded, and reopened between the check and the closing's transaction.
    for (const bool trasVerificar : {false, true}) {
        // A state read once at the beginning would miss the second case, where the check has
        // already passed; it has to be read again when the closing is stored.
        SCOPED_TRACE(trasVerificar);
        lista(kOtra);
        impresora.received.clear();
        // Cleared because the notice is searched for with contains; the one from the first pass
        // would satisfy the second.
        prompter.log.clear();
        const auto reabre = [this] {
            t.exec(QStringLiteral("UPDATE D00DE2 SET FDE2ESTPAC = 0 WHERE FDE2CIFNIF = '33333333P'"));
        };
        pasos = Impresion::PasosCierre::programa();
        if (trasVerificar) {
            // The real check is copied out first and captured by value. Calling pasos.verifica
            // from inside its own replacement would recurse without end.
            const auto verifica = pasos.verifica;
            pasos.verifica = [verifica, reabre](cClaseDatosADO& d, Prompter& p, const QString& c, int s,
                                                const QString& r, QList<Remesar::IncidenciaRemesa>& l,
                                                const QString& ca, const QString& n) {
                const bool pasa = verifica(d, p, c, s, r, l, ca, n);
                reabre();
                return pasa;
            };
        } else {
            reabre();
        }
        imprime({{kOtra, 1}});
        EXPECT_EQ(de2(kOtra, "FDE2ESTPAC").toInt(), 0);
        EXPECT_EQ(de2(kOtra, "FDE2DC").toLongLong(), 0);
        EXPECT_TRUE(impresora.received.empty());
        EXPECT_TRUE(prompter.texts().contains(aviso)) << textos().toStdString();
        EXPECT_TRUE(temporales().isEmpty());
        EXPECT_EQ(bloqueo(kOtra), QString());
    }
}

TEST_F(ImprimirPac, AFailedHistoryCopyWritesNoneOfTheClosing)
{
    // The trigger fires on the insert of an enclosure line, so the applicant must have one:
    // without this parcel nothing would be copied to D00HPC and the closing would succeed.
    parcelaRemolacha();
    lista(kRemolacha);
    // SQLite's ABORT undoes just the failing statement and leaves the transaction open. The
    // unchanged tables therefore prove that the closing rolls back anything it had written before
    // the D00HPC insert.
    t.exec(QStringLiteral(
        "CREATE TRIGGER falla_hpc BEFORE INSERT ON D00HPC BEGIN SELECT RAISE(ABORT, 'disco lleno'); END"));
    const auto estado = [this] {
        QStringList r;
        for (const char* t : {"D00HPA", "D00HPC", "D00PAG", "D00DE1", "D00DE2"}) r << tabla(QLatin1String(t));
        return r;
    };
    const QStringList antes = estado();
    imprime({{kRemolacha, 1}});
    EXPECT_EQ(estado(), antes);
    EXPECT_TRUE(impresora.received.empty());
    EXPECT_TRUE(prompter.texts().contains(QStringLiteral(
        "No se pudo guardar el histórico de la solicitud 1 de MUÑOZ LÓPEZ JOSÉ (22222222J). La solicitud no se imprimirá")))
        << textos().toStdString();
    EXPECT_EQ(prompter.errors.size(), 1);
    EXPECT_TRUE(temporales().isEmpty());
    EXPECT_EQ(bloqueo(kRemolacha), QString());
}

TEST_F(ImprimirPac, APrinterFailureAnsweredCancelEndsTheRunWithTheClosedApplicationClosedAndUnlocked)
{
    lista(kOtra);
    // The first document sent fails. The answers are taken in order: Ok for the confirmation,
    // Cancel for the question after the printer failure.
    impresora.failOn = 1;
    prompter.answers = {Answer::Ok, Answer::Cancel};
    const Impresion::ResultadoImprimir r = imprime({{kOtra, 1}, {kPersona, 1}});
    EXPECT_TRUE(r.cancelada);
    EXPECT_TRUE(impresora.received.empty());
    // The closing is stored before the first form goes to the printer, so a printing failure
    // cannot undo it; the application stays at 2 with its code.
    EXPECT_EQ(de2(kOtra, "FDE2ESTPAC").toInt(), 2);
    const long codigo = de2(kOtra, "FDE2DC").toLongLong();
    EXPECT_EQ(bloqueo(kOtra), QString());
    EXPECT_TRUE(prompter.texts().contains(
        QStringLiteral("Se ha producido un error al imprimir. Compruebe su impresora, por favor.")));

    // A later final run reprints it with its code and closes nothing.
    impresora.failOn = 0;
    impresora.attempts = 0;
    const Impresion::ResultadoImprimir otra = imprime({{kOtra, 1}});
    EXPECT_EQ(otra.cerradas, 0);
    EXPECT_EQ(otra.impresas, 1);
    EXPECT_EQ(de2(kOtra, "FDE2DC").toLongLong(), codigo);
    ASSERT_FALSE(impresora.received.empty());
    EXPECT_TRUE(impresora.received[0].dump.contains(Impresion::TextoCajaControl(false, QString::number(codigo), 2)));
}

TEST_F(ImprimirPac, AnotherUsersLockIsAskedAboutAndNeverCleared)
{
    // Held until the test ends, so user 0002 counts as present for the whole run and the lock
    // written below belongs to someone at work.
    const HeldFile otroPuesto = Presence::take(t.folder(), QStringLiteral("0002"), nullptr);
    ASSERT_TRUE(otroPuesto.isHeld());
    t.exec(QStringLiteral("UPDATE D00SOL SET Bloqueo = '0002' WHERE FSOLCIFNIF = '12345678Z'"));
    opciones.borrador = true;
    // Ok confirms the run, Retry asks for the lock again and Cancel gives the application up. That
    // makes two questions, after which the run goes on to kOtra.
    prompter.answers = {Answer::Ok, Answer::Retry, Answer::Cancel};

    const Impresion::ResultadoImprimir r = imprime({{kPersona, 1}, {kOtra, 1}});

    const QString pregunta =
        QStringLiteral("El solicitante 12345678Z 'PÉREZ GIL ANA' está actualmente bloqueado por otro "
                       "usuario.\r¿Desea intentarlo de nuevo?");
    EXPECT_EQ(prompter.texts().count(pregunta), 2);
    EXPECT_EQ(bloqueo(kPersona), QStringLiteral("0002"));
    EXPECT_EQ(bloqueo(kOtra), QString());
    EXPECT_EQ(r.impresas, 1);
    for (const auto& d : impresora.received) EXPECT_TRUE(d.settings.jobName.startsWith(QStringLiteral("MARTÍN")));
    // A skipped application's share is passed over: the bar ends at its maximum.
    EXPECT_EQ(barra.maximo, 2 * 33);
    EXPECT_EQ(barra.valores.last(), 2 * 33);
}

TEST_F(ImprimirPac, AnErrorEndsTheRunReportedWithTheApplicantUnlocked)
{
    ASSERT_GE(cierra(kPersona), 0);
    // Dropped after cierra, which has to succeed first. The missing table makes the run fail at
    // the first application, and a single reported error with cancelada set shows that it stopped
    // there and did not go on to kOtra.
    t.exec(QStringLiteral("DROP TABLE D00CNL"));
    const Impresion::ResultadoImprimir r = imprime({{kPersona, 1}, {kOtra, 1}});
    EXPECT_TRUE(r.cancelada);
    ASSERT_EQ(prompter.errors.size(), 1);
    EXPECT_EQ(prompter.errors[0].module, QStringLiteral("frmImprimirPac"));
    EXPECT_EQ(prompter.errors[0].procedure, QStringLiteral("Imprimir"));
    EXPECT_TRUE(impresora.received.empty());
    EXPECT_EQ(bloqueo(kPersona), QString());
    EXPECT_EQ(bloqueo(kOtra), QString());
}

TEST_F(ImprimirPac, TheProgressOwnsSixtyTwoStepsPerApplicationInAFinalRunAndNeverPassesItsEnd)
{
    lista(kOtra);
    pasos.exportar = [](cClaseDatosADO& d, Prompter& p, const QString& c, int s, const QString& r,
                        Remesar::BarraProgreso& b, bool m) {
        // A writer that takes more steps than its share stays inside it.
        b.avanza(500);
        return Remesar::Exportar(d, p, c, s, r, b, m);
    };
    imprime({{kPersona, 1}, {kOtra, 1}, {kGanadero, 1}});
    EXPECT_EQ(barra.maximo, 3 * 62);
    ASSERT_FALSE(barra.valores.isEmpty());
    for (int v : barra.valores) EXPECT_LE(v, 3 * 62);
    EXPECT_TRUE(std::is_sorted(barra.valores.begin(), barra.valores.end()));
    EXPECT_EQ(barra.valores.last(), 3 * 62);
    // The closed application's forms start at its share's 29th step.
    EXPECT_TRUE(barra.valores.contains(62 + 29));
    EXPECT_EQ(Impresion::MaximoProgresoImprimir(3, true), 99);
}

TEST_F(ImprimirPac, ACancelOfTheProgressIsHonouredBetweenApplications)
{
    opciones.borrador = true;
    // The cancel is raised while kPersona's annex is being printed. impresas is 1 because the
    // application in hand is finished first; the request is honoured before kOtra is printed.
    barra.alTexto = [this](const QString& t) {
        if (t.startsWith(QStringLiteral("12345678Z")) && t.endsWith(QStringLiteral("ANEXO 1...")))
            barra.cancelar = true;
    };
    opciones.seleccion.modo = ModoSeleccion::Alguno;
    opciones.seleccion.cajas[Impresion::optAnexo] = true;
    const Impresion::ResultadoImprimir r = imprime({{kPersona, 1}, {kOtra, 1}});
    EXPECT_TRUE(r.cancelada);
    EXPECT_EQ(r.impresas, 1);
    EXPECT_EQ(bloqueo(kPersona), QString());
}

TEST_F(ImprimirPac, CancellingTheConfirmationOrThePrinterDialogLocksWritesAndPrintsNothing)
{
    lista(kOtra);
    const QStringList antes = datosSolicitud();
    // The first run stops at the confirmation and the second at the printer dialog, as the single
    // dialog counted below shows. The snapshot includes Bloqueo, so it covers the locks too.
    prompter.answers = {Answer::Cancel};
    EXPECT_FALSE(imprime({{kOtra, 1}}).iniciada);
    impresora.cancel = true;
    EXPECT_FALSE(imprime({{kOtra, 1}}).iniciada);
    EXPECT_EQ(impresora.dialogs, 1);
    EXPECT_EQ(datosSolicitud(), antes);
    EXPECT_TRUE(impresora.received.empty());
    EXPECT_EQ(de2(kOtra, "FDE2ESTPAC").toInt(), 1);
}

TEST_F(ImprimirPac, TheConfirmationCountsTheSelectedApplications)
{
    EXPECT_EQ(Impresion::ConfirmacionImprimir(1, false),
              QStringLiteral("Se ha seleccionado 1 solicitud para imprimir en modo DEFINITIVA"));
    EXPECT_EQ(Impresion::ConfirmacionImprimir(2, true),
              QStringLiteral("Se han seleccionado 2 solicitudes para imprimir en modo BORRADOR"));
}

TEST_F(ImprimirPac, PreAddressedPrintingSendsEachApplicationToItsBranchPrinterWithoutADialog)
{
    FakePrinters impresoras;
    impresoras.installed = {QStringLiteral("Oficina"), QStringLiteral("Sucursal-0001")};
    impresoras.byDefault = QStringLiteral("Oficina");
    const QString sucursal =
        t.scalar(QStringLiteral("SELECT FBSOCODSUC FROM D00BSO WHERE FBSOCIFNIF = ?"), {kPersona}).toString();
    // The code is the key of the line written to Impresion.txt, as code;printer. An empty result
    // from the query would leave kPersona without a matching line and hide the cause.
    ASSERT_EQ(sucursal.size(), 4);
    // The file says sucursal-0001 while the installed printer is Sucursal-0001: the match ignores
    // case, and the installed spelling is the one the document carries.
    ASSERT_FALSE(TextFile::writeLines(QDir(t.folder()).filePath(QStringLiteral("Impresion.txt")),
                                      {sucursal + QStringLiteral(";sucursal-0001")}));
    opciones.borrador = true;
    opciones.predireccionada = true;
    opciones.seleccion.copias = 2;
    Impresion::ServiciosImprimir s{datos, prompter, barra, impresora, &impresoras};
    Impresion::Imprimir(s, {{kPersona, 1}, {kGanadero, 1}}, opciones);
    EXPECT_EQ(impresora.dialogs, 0);
    ASSERT_FALSE(impresora.received.empty());
    for (const auto& d : impresora.received) {
        SCOPED_TRACE(d.settings.jobName.toStdString());
        EXPECT_EQ(d.settings.copies, 2);
        // The applicant without bank data goes to the default printer.
        EXPECT_EQ(d.settings.printer, d.settings.jobName.startsWith(QStringLiteral("PÉREZ"))
                                          ? QStringLiteral("Sucursal-0001")
                                          : QStringLiteral("Oficina"));
    }
}

}  // namespace
