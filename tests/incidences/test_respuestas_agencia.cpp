/*
 * Runs response files through the whole import: a test stores applicants, applications or sheets,
 * writes a file of fixed-column lines, pre-loads it into rows and often imports and prints those
 * rows. Results are checked in the prompter's messages, the database, the returned listing and
 * headings, and the dumped report. One suite covers file numbers and entry dates of applications,
 * the other the registration of incidence sheets, both on the same fixture. Stored rows have to
 * exist before the file is read, because the pre-load looks applicants and applications up, and
 * printing needs the result that the import returned. The prompter log and the dialogue list grow
 * during a test, so a second run inside one test has to clear them or look at chosen entries.
 */
#include <gtest/gtest.h>

#include "incidences/respuestas_fixture.h"
#include "remittance/rptlistadocertificado.h"
#include "shell/report/report_export.h"

using namespace Incidencias;

namespace {

// The digits run day, month, two-digit year, hour, minute, second. Day 05 and month 03 differ, so
// a reading that swapped them would give 3 May and fail the date checks.
const QString kFecha = QStringLiteral("050313091502");  // 5 March 2013, 9:15:02

// GoogleTest builds a new fixture object for each test, so prompter answers, messages and dialogue
// choices set in one test do not reach the next. The two names only separate the suites; the
// helpers come from the shared base.
class RespuestasExpedientes : public ::testing::Test, public RespuestasFixture {};
class RespuestasFichas : public ::testing::Test, public RespuestasFixture {};

// Callers compare the complete list, so an unexpected extra message fails a test just as a missing
// one does.
QStringList mensajes(const FakePrompter& p) { return p.texts(); }

// "(from, from + 1, …)": the numbers of twenty lines in a row and the cut.
QString veinteDesde(int desde)
{
    QStringList n;
    // veinteDesde(14) gives 14 to 33 and then the ellipsis. Messages about more than twenty lines
    // are expected in this cut form, while shorter lists are written out in full.
    for (int i = 0; i < 20; ++i) n << QString::number(desde + i);
    return QLatin1Char('(') + n.join(QStringLiteral(", ")) + QStringLiteral(", …)");
}

}  // namespace

TEST_F(RespuestasExpedientes, LinesOf235And236CharactersAreReadAndOthersRefused)
{
    // Application 1 in state 4 with code 456. It has to be stored before the pre-load, which
    // searches the applicant's applications for one to propose.
    remitida(kCif, 1, 4, 456);
    const QString ruta =
        fichero({lineaExpediente(kCif, QStringLiteral("00456"), QStringLiteral("0000123"), kFecha, 235),
                 lineaExpediente(kCif, QStringLiteral("00456"), QStringLiteral("0000123"), kFecha, 234),
                 lineaExpediente(kCif, QStringLiteral("00456"), QStringLiteral("0000124"), kFecha, 236)});
    const ListaRespuesta l = precarga(Respuesta::Expedientes, ruta);
    ASSERT_EQ(l.filas, 2);
    EXPECT_EQ(mensajes(prompter), QStringList{kLongitudIncorrecta + QStringLiteral(": 1 línea (2)")});
    EXPECT_EQ(prompter.log.value(0).icon, Icon::Critical);
    // The line of 235 characters is one short in the remittance field, so it gives three digits
    // where the line of 236 gives four. The fields checked below are read correctly from the
    // shorter line all the same.
    EXPECT_EQ(l.valor(0, kExpRemesa).toString(), QStringLiteral("007"));
    EXPECT_EQ(l.valor(1, kExpRemesa).toString(), QStringLiteral("0007"));
    EXPECT_EQ(l.valor(0, kExpCifNif).toString(), kCif);
    EXPECT_EQ(l.valor(0, kExpSolicitante).toString(), QStringLiteral("GARCÍA PÉREZ JUAN"));
    // The field is read as a number, so 0000123 becomes 123 and its leading zeros are lost. The
    // code checked further down stays text and keeps its zeros.
    EXPECT_EQ(l.valor(0, kExpExpediente).toLongLong(), 123);
    EXPECT_EQ(l.valor(0, kExpFecha).toDateTime(), QDateTime(QDate(2013, 3, 5), QTime(9, 15, 2)));
    EXPECT_EQ(l.valor(0, kExpIdReg).toString(), QStringLiteral("REG-2013-00000000000"));
    EXPECT_EQ(l.valor(0, kExpNumSolIxen).toString(), QStringLiteral("IX0001"));
    EXPECT_EQ(l.valor(0, kExpDC).toString(), QStringLiteral("00456"));
    EXPECT_EQ(l.valor(0, kExpCodigoEntidad).toString(), QStringLiteral("103010001"));
    // The file's code 00456 proposes the remitted application whose stored code is 456.
    EXPECT_EQ(l.valor(0, kExpSolicitud).toInt(), 1);
}

// Bad lines alone do not refuse a file: the result is a list with zero rows, and filtering it is
// harmless. The three lines share one reason, so they share one message, with the plural wording.
TEST_F(RespuestasExpedientes, AFileOfShortLinesGivesOneMessageForAllItsLinesAndNoRows)
{
    const QString ruta =
        fichero(QStringList(3, lineaExpediente(kCif, QStringLiteral("00456"), QStringLiteral("1"), kFecha, 234)));
    const ListaRespuesta l = precarga(Respuesta::Expedientes, ruta);
    EXPECT_EQ(l.filas, 0);
    EXPECT_EQ(mensajes(prompter), QStringList{kLongitudIncorrecta + QStringLiteral(": 3 líneas (1, 2, 3)")});
    EXPECT_EQ(Filtra(l, std::nullopt).size(), 0);
    // SinDatos only builds the text and is called here directly; the pre-load itself told nothing
    // beyond the length message checked above.
    EXPECT_EQ(SinDatos(ruta),
              QStringLiteral("No hay datos válidos en ") + ruta + QStringLiteral(" para esa selección"));
}

TEST_F(RespuestasExpedientes, ALineWhoseNumberOrDateCannotBeReadIsReportedAndTheOthersListed)
{
    const QString ruta = fichero(
        {lineaExpediente(kCif, QStringLiteral("00456"), QStringLiteral("0000123"), kFecha),
         lineaExpediente(kCif, QStringLiteral("00456"), QStringLiteral("0000123"), QStringLiteral("0503AB091502")),
         lineaExpediente(kCif, QStringLiteral("00456"), QStringLiteral("00X0123"), kFecha),
         lineaExpediente(kCif, QStringLiteral("00456"), QStringLiteral("0000123"), QStringLiteral("310213091502")),
         lineaExpediente(kOtro, QStringLiteral("00456"), QStringLiteral("0000125"), kFecha)});
    const ListaRespuesta l = precarga(Respuesta::Expedientes, ruta);
    ASSERT_EQ(l.filas, 2);
    EXPECT_EQ(l.valor(1, kExpCifNif).toString(), kOtro);
    EXPECT_EQ(mensajes(prompter),
              QStringList{QStringLiteral(
                  "Campo FechaHora, las columnas 195 a 206 no tienen una fecha y hora: 2 líneas (2, 4)\r\n"
                  "Campo Expediente, las columnas 188 a 194 no tienen un número: 1 línea (3)")});
    // Unreadable fields are told as a message about the file and do not go through the error
    // channel, which is kept for failures such as the write refused by a trigger further down.
    EXPECT_TRUE(prompter.errors.isEmpty());
}

TEST_F(RespuestasExpedientes, UnknownApplicantsAndLinesWithoutFileNumberAreLeftOut)
{
    const QString ruta =
        fichero({lineaExpediente(QStringLiteral("99999999R"), QStringLiteral("00456"), QStringLiteral("1"), kFecha),
                 lineaExpediente(kCif, QStringLiteral("00456"), QStringLiteral("0000000"), kFecha),
                 lineaExpediente(kOtro, QStringLiteral("00456"), QStringLiteral("       "), kFecha), QString(),
                 lineaExpediente(kCif, QStringLiteral("00456"), QStringLiteral("0000077"), kFecha), QString()});
    const ListaRespuesta l = precarga(Respuesta::Expedientes, ruta);
    ASSERT_EQ(l.filas, 1);
    // Empty lines are passed over without a word, inside the file as at its end.
    EXPECT_EQ(
        mensajes(prompter),
        QStringList{QStringLiteral("Solicitante (99999999R) no encontrado: 1 línea (1)\r\n"
                                   "Solicitante (12345678Z) sin nº de expediente ni fecha de registro: 1 línea (2)\r\n"
                                   "Solicitante (22222222J) sin nº de expediente ni fecha de registro: 1 línea (3)")});
    // Lines left out for their content get the information icon, while lines of the wrong length
    // get the critical one.
    EXPECT_EQ(prompter.log.value(0).icon, Icon::Information);
}

TEST_F(RespuestasExpedientes, LinesOfWrongLengthAreToldOnceAfterTheReadingAndTheGoodRowsImport)
{
    // Ten good lines, three empty ones and 300 lines of 1,000 characters.
    QStringList lineas;
    // Each turn makes its own applicant, application and line with matching values. For i = 10 the
    // applicant is 00000010A, the code 410, written 00410 in the line, and the file number 1010.
    for (int i = 1; i <= 10; ++i) {
        const QString cif = QStringLiteral("%1A").arg(i, 8, 10, QLatin1Char('0'));
        solicitante(cif);
        remitida(cif, 1, 4, 400 + i);
        lineas << lineaExpediente(cif, QStringLiteral("00%1").arg(400 + i), QString::number(1000 + i), kFecha);
    }
    lineas << QStringList(3, QString()) << QStringList(300, QString(1000, QLatin1Char('X')));
    const ResultadoRespuesta r = importa(Respuesta::Expedientes, fichero(lineas));
    ASSERT_TRUE(r.terminada);
    // The order matters: the reading reports first, then comes the question with the number of
    // rows to import, then the closing message. The prompter's answer to the question is not set
    // here, and the import goes ahead.
    EXPECT_EQ(mensajes(prompter),
              (QStringList{kLongitudIncorrecta + QStringLiteral(": 300 líneas ") + veinteDesde(14),
                           PreguntaImportar(Respuesta::Expedientes, 10), FinImportar(Respuesta::Expedientes)}));
    EXPECT_EQ(prompter.log.value(0).icon, Icon::Critical);
    // The entry date is stored as year-month-day text with seconds, so it can be compared as a
    // string. A count of ten proves that no good row was lost to the 300 bad ones.
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT count(*) FROM D00DE2 WHERE FDE2FECPAC = '2013-03-05 09:15:02'")).toInt(),
              10);
    EXPECT_EQ(sol(QStringLiteral("00000010A"), "FSOLNUMEXP").toString(), QStringLiteral("1010"));
}

TEST_F(RespuestasExpedientes, EmptyLinesArePassedOverWithoutAWordAndStillCountInTheLineNumbers)
{
    const QString buena = lineaExpediente(kCif, QStringLiteral("00456"), QStringLiteral("0000123"), kFecha);
    const QStringList vacias(100000, QString());
    // The first good line is number 100001 and the short one 200002: 100,000 empty, one good,
    // 100,000 empty, then the short line. Empty lines are also outside the limit of 1,000
    // incorrect lines, or this file would be refused.
    const ListaRespuesta l = precarga(Respuesta::Expedientes, fichero(vacias + QStringList{buena} + vacias +
                                                                      QStringList{buena.left(200), buena} + vacias));
    EXPECT_EQ(l.filas, 2);
    EXPECT_EQ(mensajes(prompter), QStringList{kLongitudIncorrecta + QStringLiteral(": 1 línea (200002)")});
}

// Fixes both sides of the limit: 1,000 lines left out still give a list, 1,001 refuse the file. A
// single line over 1,024 characters also refuses it, even with good lines around it.
TEST_F(RespuestasExpedientes, MoreThanAThousandLinesLeftOutOrALineTooLongRefuseTheFileWhole)
{
    remitida(kCif, 1, 4, 456);
    const QString buena = lineaExpediente(kCif, QStringLiteral("00456"), QStringLiteral("0000123"), kFecha);
    const QString corta = buena.left(234);
    const QString demasiadas =
        QStringLiteral("El fichero seleccionado no es válido.\r\nMás de 1.000 líneas incorrectas");
    // One row per case, run through the same steps. The sheets case shows that the limit also
    // counts lines left out for an unknown applicant, not just those of wrong length. In the first
    // case the short lines start at 2, after one good line, hence the list from 2 to 21.
    const struct {
        const char* nombre;
        Respuesta tipo;
        QStringList lineas;
        int filas;  // -1: the file refused
        QString mensaje;
    } casos[] = {
        {"a thousand", Respuesta::Expedientes, QStringList{buena} + QStringList(1000, corta) + QStringList{buena}, 2,
         kLongitudIncorrecta + QStringLiteral(": 1000 líneas ") + veinteDesde(2)},
        {"one more", Respuesta::Expedientes, QStringList{buena} + QStringList(1001, corta) + QStringList{buena}, -1,
         demasiadas},
        {"unknown applicants' sheets", Respuesta::Fichas,
         QStringList(1001, lineaFicha(QStringLiteral("99999999R"), QStringLiteral("01"), QStringLiteral("100613"))), -1,
         demasiadas},
        {"too long",
         Respuesta::Expedientes,
         {buena, QString(2000, QLatin1Char('X')), buena},
         -1,
         QStringLiteral("El fichero seleccionado no es válido.\r\nLínea 2: la línea tiene más de 1024 caracteres")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        // All cases share one prompter, so the log is emptied before each; otherwise the check for
        // exactly one message would also see those of the cases before.
        prompter.log.clear();
        // The function under test is called directly because its empty optional is what marks a
        // refused file, as distinct from a list with zero rows.
        const std::optional<ListaRespuesta> l = PreCarga(c.tipo, datos, prompter, fichero(c.lineas));
        if (c.filas < 0) {
            EXPECT_FALSE(l.has_value());
        } else {
            ASSERT_TRUE(l.has_value());
            EXPECT_EQ(l->filas, c.filas);
        }
        // A refused file yields the reason for the refusal alone, without the list of bad lines
        // gathered up to then.
        EXPECT_EQ(mensajes(prompter), QStringList{c.mensaje});
        EXPECT_EQ(prompter.log.value(0).icon, Icon::Critical);
    }
}

TEST_F(RespuestasExpedientes, TheAidLineColumnsMakeTheFourGroups)
{
    // The columns to mark in a line and the four flags expected from them. The order of the flags
    // matters, because the cases below are filled by position.
    struct Caso {
        QList<int> columnas;
        bool pagoUnico, superficie, ganaderia, ic;
    };
    // No case marks more than one column, so a flag cannot be hidden by another column's effect.
    // One column may feed several groups: 137 sets single payment and livestock, 157 area and IC,
    // 168 area and livestock. Column 162 sets none, the same as a line with nothing marked.
    const Caso casos[] = {
        {{137}, true, false, true, false}, {{138}, true, false, true, false},  {{162}, false, false, false, false},
        {{157}, false, true, false, true}, {{158}, false, true, false, true},  {{148}, false, false, true, false},
        {{168}, false, true, true, false}, {{139}, false, true, false, false}, {{177}, false, true, false, false},
        {{}, false, false, false, false},
    };
    QStringList lineas;
    for (const Caso& c : casos)
        lineas << lineaExpediente(kCif, QStringLiteral("00001"), QStringLiteral("1"), kFecha, 236, c.columnas);
    const ListaRespuesta l = precarga(Respuesta::Expedientes, fichero(lineas));
    // The lines repeat the same applicant, code and file number and still give one row each, so
    // rows are not merged. The assertion also has to stop the test on a mismatch, because the loop
    // uses the row number as an index into the cases.
    ASSERT_EQ(l.filas, int(std::size(casos)));
    for (int i = 0; i < l.filas; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(l.valor(i, kExpPagoUnico).toBool(), casos[i].pagoUnico);
        EXPECT_EQ(l.valor(i, kExpSuperficie).toBool(), casos[i].superficie);
        EXPECT_EQ(l.valor(i, kExpGanaderia).toBool(), casos[i].ganaderia);
        EXPECT_EQ(l.valor(i, kExpIC).toBool(), casos[i].ic);
    }
}

TEST_F(RespuestasExpedientes, TheCriteriaAsTheWindowOpensThemKeepOnlySinglePaymentAreaAndLivestock)
{
    // Single payment and livestock (137), area (139); then with PAC, with IC (157), and without area.
    QStringList lineas = {lineaExpediente(kCif, QStringLiteral("00001"), QStringLiteral("1"), kFecha, 236, {137, 139}),
                          lineaExpediente(kCif, QStringLiteral("00001"), QStringLiteral("2"), kFecha, 236, {137, 139}),
                          lineaExpediente(kCif, QStringLiteral("00001"), QStringLiteral("3"), kFecha, 236, {137, 157}),
                          lineaExpediente(kCif, QStringLiteral("00001"), QStringLiteral("4"), kFecha, 236, {137})};
    // QString positions start at 0, so this overwrites the 135th character, which is read back
    // below as the PAC flag. The replacement keeps the line length, without which the line would
    // be refused.
    lineas[1].replace(134, 1, QLatin1Char('S'));
    lineas[3].replace(135, 1, QLatin1Char('S'));  // AMB takes no part in the filter
    const ListaRespuesta l = precarga(Respuesta::Expedientes, fichero(lineas));
    ASSERT_EQ(l.filas, 4);
    EXPECT_TRUE(l.valor(1, kExpPAC).toBool());
    EXPECT_TRUE(l.valor(3, kExpAMB).toBool());
    // Row 1 falls out for PAC, row 2 for IC, since its column 157 does give it area, and row 3 for
    // having no area. Passing no criteria at all, as below, keeps every row; default criteria are
    // not the same as none.
    EXPECT_EQ(Filtra(l, Criterios{}), QList<int>{0});
    EXPECT_EQ(Filtra(l, std::nullopt), (QList<int>{0, 1, 2, 3}));
    Criterios c;
    // A criterion set to false asks for rows without that group and does not mean "either". Row 3,
    // the one without area, is now the only match, and row 0 drops out.
    c.superficie = false;
    EXPECT_EQ(Filtra(l, c), QList<int>{3});
    EXPECT_EQ(TextoCriterio(Criterios{}),
              QStringLiteral("Listado de SOLICITUDES NO PAC,NO AGROAMBIENTAL,CON PAGO UNICO,CON SUPERFICIES,CON "
                             "GANADERIA,SIN Ayuda ZMZD"));
    // Filled by position, in the order of the text below: PAC, agri-environment, single payment,
    // area, livestock and ZMZD aid. Each value is the reverse of its default, so both wordings of
    // every term are covered.
    c = {true, true, false, false, false, true};
    EXPECT_EQ(TextoCriterio(c),
              QStringLiteral("Listado de SOLICITUDES PAC,AGROAMBIENTAL,SIN PAGO UNICO,SIN SUPERFICIES,"
                             "SIN GANADERIA,CON Ayuda ZMZD"));
}

// The plain case from end to end: one line, one matching application, no choice to make. The file
// number goes to the applicant's record and the entry date, registration and Ixen number to the
// application's.
TEST_F(RespuestasExpedientes, TheImportWritesTheFileNumberAndTheEntryDataOfTheMatchingApplication)
{
    remitida(kCif, 1, 4, 456);
    const ResultadoRespuesta r =
        importa(Respuesta::Expedientes,
                fichero({lineaExpediente(kCif, QStringLiteral("00456"), QStringLiteral("0000123"), kFecha)}));
    ASSERT_TRUE(r.terminada);
    EXPECT_EQ(
        prompter.texts(),
        (QStringList{
            QStringLiteral("Se ha seleccionado 1 solicitud para importar número de expediente y fecha de entrada"),
            QStringLiteral("Proceso de importación de nº de expediente y fecha de registro finalizado")}));
    EXPECT_EQ(sol(kCif, "FSOLNUMEXP").toString(), QStringLiteral("123"));
    // The applicant carries no lock mark once the run is over, so other users are not kept out of
    // the record.
    EXPECT_EQ(sol(kCif, "Bloqueo").toString(), QString());
    EXPECT_EQ(de2(kCif, 1, "FDE2FECPAC").toString(), QStringLiteral("2013-03-05 09:15:02"));
    EXPECT_EQ(de2(kCif, 1, "FDE2SOLIXE").toString(), QStringLiteral("IX0001"));
    EXPECT_EQ(de2(kCif, 1, "FDE2IDREG").toString(), QStringLiteral("REG-2013-00000000000"));
    // Writing the entry leaves the state as it was; the entry is shown by the date and not by a
    // new state.
    EXPECT_EQ(de2(kCif, 1, "FDE2ESTPAC").toInt(), 4);
    ASSERT_EQ(r.listado.size(), 1);
    EXPECT_EQ(r.listado.value(0, QStringLiteral("Expediente")).toString(), QStringLiteral("123"));
    EXPECT_EQ(r.listado.value(0, QStringLiteral("Nombre")).toString(), QStringLiteral("GARCÍA PÉREZ JUAN"));
    EXPECT_EQ(r.listado.value(0, QStringLiteral("DC")).toString(), QStringLiteral("00456"));
    // The listing has one entry per row written, the headings one per remittance among them. The
    // printing step works from both.
    ASSERT_EQ(r.cabeceras.size(), 1);
    EXPECT_EQ(r.cabeceras[0].remesa, QStringLiteral("0007"));
    // With a single candidate the application is taken without asking; the dialogue appears when
    // several share the code.
    EXPECT_TRUE(dialogos.isEmpty());
    // Entered, the application is no longer proposed by a later pre-load.
    EXPECT_EQ(precarga(Respuesta::Expedientes,
                       fichero({lineaExpediente(kCif, QStringLiteral("00456"), QStringLiteral("0000123"), kFecha)}))
                  .valor(0, kExpSolicitud)
                  .toInt(),
              0);
}

TEST_F(RespuestasExpedientes, TwoRemittedApplicationsOfTheCodeAskAndCancelWritesTheFileNumberOnly)
{
    // Application 2 is stored before 1 and the dialogue still lists 1, 2, so the choice is ordered
    // by number. States 3 and 4 both qualify, while application 3 is left out because its code is
    // 999.
    remitida(kCif, 2, 3, 456);
    remitida(kCif, 1, 4, 456);
    remitida(kCif, 3, 4, 999);
    const QString ruta = fichero({lineaExpediente(kCif, QStringLiteral("00456"), QStringLiteral("0000123"), kFecha)});
    importa(Respuesta::Expedientes, ruta);
    ASSERT_EQ(dialogos.size(), 1);
    EXPECT_EQ(dialogos[0].first, QStringLiteral("12345678Z 'GARCÍA PÉREZ JUAN'"));
    EXPECT_EQ(dialogos[0].second, (QList<int>{1, 2}));
    // Cancelling the choice gives up the entry data but not the row: the file number belongs to
    // the applicant and needs no application to be chosen.
    EXPECT_EQ(sol(kCif, "FSOLNUMEXP").toString(), QStringLiteral("123"));
    for (int s : {1, 2, 3}) EXPECT_EQ(de2(kCif, s, "FDE2FECPAC").toString(), QString()) << s;

    // Imported again with the second one chosen: only that one gets the entry.
    dialogos.clear();
    respuestaDialogo = 2;
    importa(Respuesta::Expedientes, ruta);
    EXPECT_EQ(de2(kCif, 1, "FDE2FECPAC").toString(), QString());
    EXPECT_EQ(de2(kCif, 2, "FDE2FECPAC").toString(), QStringLiteral("2013-03-05 09:15:02"));
    EXPECT_EQ(de2(kCif, 2, "FDE2ESTPAC").toInt(), 3);
}

TEST_F(RespuestasExpedientes, AnApplicationThatIsOnlyClosedGetsNoEntryData)
{
    // State 2 does not count as remitted, unlike 3 and 4, so no application matches although the
    // code does. The file number is written even so, as it is when the choice is cancelled.
    remitida(kCif, 1, 2, 456);
    importa(Respuesta::Expedientes,
            fichero({lineaExpediente(kCif, QStringLiteral("00456"), QStringLiteral("0000123"), kFecha)}));
    EXPECT_EQ(sol(kCif, "FSOLNUMEXP").toString(), QStringLiteral("123"));
    EXPECT_EQ(de2(kCif, 1, "FDE2FECPAC").toString(), QString());
    EXPECT_EQ(de2(kCif, 1, "FDE2IDREG").toString(), QString());
}

TEST_F(RespuestasExpedientes, ALockedApplicantIsAskedForAndSkippedOnCancel)
{
    remitida(kCif, 1, 4, 456);
    remitida(kOtro, 1, 4, 457);
    // The lock has two parts: user 0002 is present in the folder, and the applicant's record names
    // that user. The presence is kept in a variable for the rest of the test, since the import
    // runs further down.
    HeldFile otro = Presence::take(t.folder(), QStringLiteral("0002"), nullptr);
    t.exec(QStringLiteral("UPDATE D00SOL SET Bloqueo = '0002' WHERE FSOLCIFNIF = ?"), {kCif});
    // Answers are used up in order: Ok confirms the import, Retry makes the lock question appear
    // again, and Cancel skips this applicant. The question is therefore expected exactly twice,
    // right after the confirmation.
    prompter.answers = {Answer::Ok, Answer::Retry, Answer::Cancel};
    const ResultadoRespuesta r =
        importa(Respuesta::Expedientes,
                fichero({lineaExpediente(kCif, QStringLiteral("00456"), QStringLiteral("0000123"), kFecha),
                         lineaExpediente(kOtro, QStringLiteral("00457"), QStringLiteral("0000124"), kFecha)}));
    ASSERT_TRUE(r.terminada);
    const QString pregunta =
        QStringLiteral("El solicitante 12345678Z 'GARCÍA PÉREZ JUAN' está actualmente bloqueado por "
                       "otro usuario.\r¿Desea intentarlo de nuevo?");
    EXPECT_EQ(prompter.texts().mid(1, 2), QStringList(2, pregunta));
    // Skipping leaves everything of the applicant alone, including the other user's lock mark,
    // which this run did not set and must not clear. The row after it is imported, and the run
    // still counts as finished.
    EXPECT_EQ(sol(kCif, "FSOLNUMEXP").toString(), QString());
    EXPECT_EQ(sol(kCif, "Bloqueo").toString(), QStringLiteral("0002"));
    EXPECT_EQ(de2(kCif, 1, "FDE2FECPAC").toString(), QString());
    EXPECT_EQ(sol(kOtro, "FSOLNUMEXP").toString(), QStringLiteral("124"));
    ASSERT_EQ(r.listado.size(), 1);
    EXPECT_EQ(r.listado.value(0, QStringLiteral("CifNif")).toString(), kOtro);
}

TEST_F(RespuestasExpedientes, AFailedWriteUndoesItsRowAndEndsTheImportWithTheRowsBeforeKept)
{
    remitida(kOtro, 1, 4, 457);
    remitida(kCif, 1, 4, 456);
    // The second row's application cannot be written.
    t.exec(
        QStringLiteral("CREATE TRIGGER falla BEFORE UPDATE OF FDE2FECPAC ON D00DE2 WHEN NEW.FDE2CIFNIF = '12345678Z' "
                       "BEGIN SELECT RAISE(ABORT, 'escritura imposible'); END"));
    const ResultadoRespuesta r =
        importa(Respuesta::Expedientes,
                fichero({lineaExpediente(kOtro, QStringLiteral("00457"), QStringLiteral("0000124"), kFecha),
                         lineaExpediente(kCif, QStringLiteral("00456"), QStringLiteral("0000123"), kFecha)}));
    // The two flags tell three outcomes apart: confirmed and finished, confirmed but stopped, as
    // here, and not confirmed.
    EXPECT_TRUE(r.confirmada);
    EXPECT_FALSE(r.terminada);
    ASSERT_EQ(prompter.errors.size(), 1);
    EXPECT_EQ(prompter.errors[0].procedure, QStringLiteral("Importar"));
    // Each row stands or falls on its own: the first is kept, while the failing one loses its file
    // number along with its entry. Undoing the whole run would lose good work, and keeping half a
    // row would leave a number without its entry.
    EXPECT_EQ(sol(kOtro, "FSOLNUMEXP").toString(), QStringLiteral("124"));
    EXPECT_EQ(de2(kOtro, 1, "FDE2FECPAC").toString(), QStringLiteral("2013-03-05 09:15:02"));
    // The applicant's file number went with the failed application's entry.
    EXPECT_EQ(sol(kCif, "FSOLNUMEXP").toString(), QString());
    // The lock is gone after the failure too; a mark left behind would block the applicant for the
    // next import.
    EXPECT_EQ(sol(kCif, "Bloqueo").toString(), QString());
    // The run says what it did and did not do, never that it finished; only the row written is listed.
    EXPECT_EQ(prompter.texts().mid(1), QStringList{QStringLiteral("La importación se ha detenido: se ha importado 1 "
                                                                  "de las 2 elegidas y las demás no.")});
    ASSERT_EQ(r.listado.size(), 1);
    EXPECT_EQ(r.listado.value(0, QStringLiteral("CifNif")).toString(), kOtro);
    EXPECT_EQ(r.cabeceras.size(), 1);
}

TEST_F(RespuestasExpedientes, CancellingTheConfirmationWritesNothing)
{
    remitida(kCif, 1, 4, 456);
    prompter.answers = {Answer::Cancel};
    const ResultadoRespuesta r =
        importa(Respuesta::Expedientes,
                fichero({lineaExpediente(kCif, QStringLiteral("00456"), QStringLiteral("0000123"), kFecha)}));
    // Both flags are false, which sets a refusal by the user apart from a run that started and
    // broke off.
    EXPECT_FALSE(r.confirmada);
    EXPECT_FALSE(r.terminada);
    EXPECT_EQ(sol(kCif, "FSOLNUMEXP").toString(), QString());
    EXPECT_EQ(de2(kCif, 1, "FDE2FECPAC").toString(), QString());
}

TEST_F(RespuestasExpedientes, TheListingPrintsTheEntryAsDayMonthYearAndHourMinutes)
{
    remitida(kCif, 1, 4, 456);
    // The code is the one the test lines carry as their entity, so the report can find the office
    // and the person responsible.
    t.exec(QStringLiteral("INSERT INTO M00ENT (Id, FENTCODIGO, FENTNOMBRE, FENTRESPON) VALUES (1, '103010001', "
                          "'OFICINA CENTRAL', 'ANA RESPONSABLE')"));
    const ResultadoRespuesta r =
        importa(Respuesta::Expedientes,
                fichero({lineaExpediente(kCif, QStringLiteral("00456"), QStringLiteral("0000123"), kFecha)}));
    // The day passed in fills the signature fields fldDia, fldMes and fldAno, here 14, JUNIO and
    // 2013. It is separate from the entry date, which comes from the imported line.
    ImprimeListado(Respuesta::Expedientes, datos, prompter, sink, r, QDate(2013, 6, 14));
    ASSERT_EQ(sink.shown.size(), 1u);
    EXPECT_EQ(sink.shown[0].report, QStringLiteral("rptListadoCertificadoRemesa"));
    // A single certificate has no caption of its own; with several, each one gets its remittance
    // number and its place in the series.
    EXPECT_EQ(sink.shown[0].caption, QString());
    const QString texto = ReportExport::dump(sink.shown[0].document);
    // Day, month and hour print without leading zeros and the seconds are dropped, so 09:15:02
    // shows as 9:15. The expected texts hold accented letters, hence the reading as UTF-8 before
    // the search.
    for (const char* v :
         {"fldFecha: 5-3-2013", "fldHora: 9:15", "fldRemesa: 0007", "fldRemesa2: 0007", "fldCodEntidad: 103010001",
          "fldResponsable: ANA RESPONSABLE", "fldResponsable2: ANA RESPONSABLE", "fldEntidad: OFICINA CENTRAL",
          "fldRegistro: REG-2013-00000000000", "fldDia: 14", "fldMes: JUNIO", "fldAno: 2013", "fldExpediente: 123",
          "fldCIFNIF: 12345678Z", "fldNombre: GARCÍA PÉREZ JUAN", "fldDC: 00456", "fldIxen: IX0001"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(v))) << v;
}

// A file that answers several remittances: each remittance among the rows imported prints a certificate of its
// own, headed by its number, entry date and registration and listing its rows only, in the order the rows met them.
// A row left out of the selection heads none.
TEST_F(RespuestasExpedientes, EachRemittanceAmongTheImportedRowsPrintsItsOwnCertificate)
{
    t.exec(QStringLiteral("INSERT INTO M00ENT (Id, FENTCODIGO, FENTNOMBRE, FENTRESPON) VALUES (1, '103010001', "
                          "'OFICINA CENTRAL', 'ANA RESPONSABLE')"));
    // The source of one line and its stored application. The number dc serves twice: with 00 in
    // front it is the code, and with 1000 added it is the file number, so 456 gives 00456 and
    // 1456.
    struct Fila {
        QString cif;
        int dc;
        int remesa;
        const char* fechaHora;
        const char* registro;
    };
    // Remittance 12 appears at rows 1 and 3 with 13 between them, so its rows must be gathered
    // even when they are not neighbours. Remittance 7 comes last, which tells the order of meeting
    // from the order of number. Row 0 is the only one of remittance 9.
    const QList<Fila> filas = {
        {QStringLiteral("44444444A"), 455, 9, "010313080000", "REG-2013-00000000009"},  // not selected
        {kCif, 456, 12, "050313091502", "REG-2013-00000000012"},
        {QStringLiteral("33333333P"), 458, 13, "060313101500", "REG-2013-00000000013"},
        {kOtro, 457, 12, "050313091502", "REG-2013-00000000012"},
        {QStringLiteral("55555555K"), 459, 7, "010213120000", "REG-2013-00000000007"},
    };
    QStringList lineas;
    for (const Fila& f : filas) {
        // The fixture's own two applicants are used elsewhere without being created, so only the
        // additional ones are stored here.
        if (f.cif != kCif && f.cif != kOtro) solicitante(f.cif);
        remitida(f.cif, 1, 4, f.dc, f.remesa);
        lineas << lineaExpediente(
            f.cif, QStringLiteral("00%1").arg(f.dc), QString::number(f.dc + 1000), QLatin1String(f.fechaHora), 236,
            {137, 139}, QStringLiteral("%1").arg(f.remesa, 4, 10, QLatin1Char('0')), QLatin1String(f.registro));
    }
    // The last argument picks rows by their position in the list, starting at 0. Leaving out 0
    // removes the only row of remittance 9, which must then print no certificate.
    const ResultadoRespuesta r = importa(Respuesta::Expedientes, fichero(lineas), QList<int>{1, 2, 3, 4});
    ASSERT_TRUE(r.terminada);

    ImprimeListado(Respuesta::Expedientes, datos, prompter, sink, r, QDate(2013, 6, 14));

    struct Certificado {
        const char* remesa;
        const char* fecha;
        const char* hora;
        const char* registro;
        QStringList cifs;
    };
    // Given in the order the selected rows first name a remittance: 12, 13, 7. The first lists two
    // applicants, the others one each.
    const Certificado esperados[] = {
        {"0012", "5-3-2013", "9:15", "REG-2013-00000000012", {kCif, kOtro}},
        {"0013", "6-3-2013", "10:15", "REG-2013-00000000013", {QStringLiteral("33333333P")}},
        {"0007", "1-2-2013", "12:00", "REG-2013-00000000007", {QStringLiteral("55555555K")}},
    };
    // Stops the test if the number of certificates is wrong, since the loop reads both lists with
    // the same index.
    ASSERT_EQ(sink.shown.size(), std::size(esperados));
    for (size_t i = 0; i < std::size(esperados); ++i) {
        const Certificado& c = esperados[i];
        SCOPED_TRACE(c.remesa);
        EXPECT_EQ(sink.shown[i].report, QStringLiteral("rptListadoCertificadoRemesa"));
        EXPECT_EQ(
            sink.shown[i].caption,
            QStringLiteral("Certificado de envío de la remesa %1 (%2 de 3)").arg(QLatin1String(c.remesa)).arg(i + 1));
        const QString texto = ReportExport::dump(sink.shown[i].document);
        // Each value is searched together with the line break after it, so a longer value that
        // merely starts the same does not pass.
        for (const QString& v : {QStringLiteral("fldRemesa: ") + QLatin1String(c.remesa),
                                 QStringLiteral("fldRemesa2: ") + QLatin1String(c.remesa),
                                 QStringLiteral("fldFecha: ") + QLatin1String(c.fecha),
                                 QStringLiteral("fldHora: ") + QLatin1String(c.hora),
                                 QStringLiteral("fldRegistro: ") + QLatin1String(c.registro)})
            EXPECT_TRUE(texto.contains(v + QLatin1Char('\n'))) << v.toStdString() << "\n" << texto.toStdString();
        // The count catches an applicant printed under the wrong remittance; the search below then
        // confirms that the right ones are there.
        EXPECT_EQ(texto.count(QStringLiteral("fldCIFNIF: ")), c.cifs.size()) << texto.toStdString();
        for (const QString& cif : c.cifs)
            EXPECT_TRUE(texto.contains(QStringLiteral("fldCIFNIF: ") + cif + QLatin1Char('\n'))) << cif.toStdString();
    }
}

TEST_F(RespuestasFichas, ThePreLoadRefusesUnknownApplicantsSheetsAndDatesAndKeepsTheRowsBefore)
{
    // Only sheet 1 exists, in state 4 and remittance 3. Every line naming another sheet has to be
    // reported.
    ficha(kCif, 1, 4, 3);
    // A blank sheet number reads as 0 and a date of zeros counts as no date. The last line is just
    // five characters long: in this kind of file it is not refused for its length, but reported as
    // an applicant 12345 that does not exist.
    const QString ruta =
        fichero({lineaFicha(kCif, QStringLiteral("01"), QStringLiteral("100613")),
                 lineaFicha(kCif, QStringLiteral("  "), QStringLiteral("100613")),
                 lineaFicha(kCif, QStringLiteral("01"), QStringLiteral("000000")),
                 lineaFicha(QStringLiteral("99999999R"), QStringLiteral("01"), QStringLiteral("100613")),
                 lineaFicha(kCif, QStringLiteral("02"), QStringLiteral("100613")), kCif.left(5)},
                QStringLiteral("NFI.TXT"));
    const ListaRespuesta l = precarga(Respuesta::Fichas, ruta);
    ASSERT_EQ(l.filas, 1);
    EXPECT_EQ(
        mensajes(prompter),
        QStringList{QStringLiteral("La ficha de incidencias (0) del solicitante 12345678Z no existe: 1 línea (2)\r\n"
                                   "La ficha de incidencias (1) del solicitante 12345678Z no tiene fecha de registro: "
                                   "1 línea (3)\r\n"
                                   "Solicitante (99999999R) no encontrado: 1 línea (4)\r\n"
                                   "La ficha de incidencias (2) del solicitante 12345678Z no existe: 1 línea (5)\r\n"
                                   "Solicitante (12345) no encontrado: 1 línea (6)")});
    // Sheet lines left out come with no icon at all, unlike those of the application files.
    EXPECT_EQ(prompter.log.value(0).icon, Icon::None);
    EXPECT_EQ(l.valor(0, kFicRemesa).toString(), QStringLiteral("0003"));
    EXPECT_EQ(l.valor(0, kFicSolicitante).toString(), QStringLiteral("APELLIDO PÉREZ JUAN"));
    EXPECT_EQ(l.valor(0, kFicFicha).toInt(), 1);
    // Sheet files carry a date without a time: 100613 is 10 June 2013.
    EXPECT_EQ(l.valor(0, kFicFecha).toDate(), QDate(2013, 6, 10));
    EXPECT_EQ(l.valor(0, kFicIdReg).toString(), QStringLiteral("REGFIC-0000000000077"));
    EXPECT_EQ(l.valor(0, kFicNumIxen).toString(), QStringLiteral("FX0042"));
    EXPECT_EQ(l.valor(0, kFicDC).toString(), QStringLiteral("01234"));
}

TEST_F(RespuestasFichas, TheChosenSheetGetsItsRegistrationAndItsOwnRemittanceTheIdentifier)
{
    // Sheet 1 has no remittance and sheet 2 belongs to remittance 3. Remittance 5 exists as well,
    // so a write that followed the line's own field would have a row to land in and be noticed.
    ficha(kCif, 1, 0, 0);
    ficha(kCif, 2, 4, 3);
    remesaFichas(3);
    remesaFichas(5);
    // The user picks sheet 2 although the line names sheet 1, and the choice wins over the line.
    respuestaDialogo = 2;
    // The line names sheet 1 and a remittance field that is not the sheet's.
    const QString ruta =
        fichero({lineaFicha(kCif, QStringLiteral("01"), QStringLiteral("100613"), QStringLiteral("'5'X"))},
                QStringLiteral("NFI.TXT"));
    const ResultadoRespuesta r = importa(Respuesta::Fichas, ruta);
    ASSERT_TRUE(r.terminada);
    ASSERT_EQ(dialogos.size(), 1);
    EXPECT_EQ(dialogos[0].second, (QList<int>{1, 2}));
    EXPECT_EQ(prompter.texts().first(), QStringLiteral("Se ha seleccionado 1 ficha para importar fecha de registro"));
    EXPECT_EQ(prompter.texts().last(), QStringLiteral("Proceso de importación de fecha de registro finalizado"));
    // The registration date and number go to the chosen sheet, whose state stays at 4; sheet 1
    // remains untouched. The identifier goes to the remittance stored with the chosen sheet, 3,
    // and not to 5.
    EXPECT_EQ(fic(kCif, 2, "FFICFECREG").toString(), QStringLiteral("2013-06-10"));
    EXPECT_EQ(fic(kCif, 2, "FFICIXEN").toString(), QStringLiteral("FX0042"));
    EXPECT_EQ(fic(kCif, 2, "FFICESTADO").toInt(), 4);
    EXPECT_EQ(fic(kCif, 1, "FFICFECREG").toString(), QString());
    EXPECT_EQ(rfi(3).toString(), QStringLiteral("REGFIC-0000000000077"));
    EXPECT_EQ(rfi(5).toString(), QString());
    EXPECT_EQ(sol(kCif, "Bloqueo").toString(), QString());
    ASSERT_EQ(r.listado.size(), 1);
    EXPECT_EQ(r.listado.value(0, QStringLiteral("ID_Reg")).toString(), QStringLiteral("REGFIC-0000000000077"));
    ASSERT_EQ(r.cabeceras.size(), 1);
    // The heading holds a date and time even though the line has only a date, so the time is
    // midnight.
    EXPECT_EQ(r.cabeceras[0].fecha, QDateTime(QDate(2013, 6, 10), QTime(0, 0)));

    // The same file again writes the same values.
    importa(Respuesta::Fichas, ruta);
    EXPECT_EQ(fic(kCif, 2, "FFICFECREG").toString(), QStringLiteral("2013-06-10"));
    EXPECT_EQ(rfi(3).toString(), QStringLiteral("REGFIC-0000000000077"));
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT count(*) FROM D00RFI")).toInt(), 2);
}

TEST_F(RespuestasFichas, ASheetOfNoRemittanceGetsItsDateAndNumberAndNoRemittanceChanges)
{
    ficha(kCif, 1, 0, 0);
    // A remittance row numbered 0 exists on purpose: a sheet without remittance also holds 0, and
    // its identifier must not be written there by a plain match of the numbers.
    remesaFichas(0);
    remesaFichas(3);
    importa(Respuesta::Fichas,
            fichero({lineaFicha(kCif, QStringLiteral("01"), QStringLiteral("100613"))}, QStringLiteral("NFI.TXT")));
    EXPECT_TRUE(dialogos.isEmpty());
    EXPECT_EQ(fic(kCif, 1, "FFICFECREG").toString(), QStringLiteral("2013-06-10"));
    EXPECT_EQ(fic(kCif, 1, "FFICIXEN").toString(), QStringLiteral("FX0042"));
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT count(*) FROM D00RFI WHERE FRFIIDREG <> ''")).toInt(), 0);
}

TEST_F(RespuestasFichas, TheSheetListingTakesTheFileNumberOfTheApplicantsFirstIncidence)
{
    ficha(kCif, 1, 4, 3);
    ficha(kOtro, 1, 4, 3);
    remesaFichas(3);
    // Both incidences share the first number and differ in the second, 1 and 2. The listing has to
    // show 4321, that of the first, and print the applicant once. The other applicant gets no
    // incidence at all.
    t.exec(QStringLiteral("INSERT INTO D00INC (FINCNUMVAL, fIncNumDia, fIncCifNif, NU_EXPTE) VALUES (1, 1, ?, 4321)"),
           {kCif});
    t.exec(QStringLiteral("INSERT INTO D00INC (FINCNUMVAL, fIncNumDia, fIncCifNif, NU_EXPTE) VALUES (1, 2, ?, 9999)"),
           {kCif});
    const ResultadoRespuesta r =
        importa(Respuesta::Fichas, fichero({lineaFicha(kCif, QStringLiteral("01"), QStringLiteral("100613")),
                                            lineaFicha(kOtro, QStringLiteral("01"), QStringLiteral("100613"))},
                                           QStringLiteral("NFI.TXT")));
    ImprimeListado(Respuesta::Fichas, datos, prompter, sink, r, QDate(2013, 6, 14));
    // Both sheets belong to remittance 3, so they share one certificate.
    ASSERT_EQ(sink.shown.size(), 1u);
    EXPECT_EQ(sink.shown[0].report, QStringLiteral("rptListadoCertificadoFicha"));
    const QString texto = ReportExport::dump(sink.shown[0].document);
    // No M00ENT row: only the remittance number is filled.
    EXPECT_TRUE(texto.contains(QStringLiteral("fldRemesa: 0003"))) << texto.toStdString();
    // The entry date was imported, yet it stays off the heading without the entity's row.
    EXPECT_FALSE(texto.contains(QStringLiteral("fldFecha: 10-6-2013")));
    // The second applicant has no incidence row: an empty number after a line that had one.
    const qsizetype primera = texto.indexOf(QStringLiteral("fldExpediente: 4321\n"));
    // indexOf gives -1 when the text is absent, so this check has to hold before the next one
    // means anything. The second then proves that the empty number comes after 4321 and that the
    // first applicant's number is not carried over to the next line.
    EXPECT_GE(primera, 0) << texto.toStdString();
    EXPECT_GT(texto.indexOf(QStringLiteral("fldExpediente: \n")), primera) << texto.toStdString();
}
