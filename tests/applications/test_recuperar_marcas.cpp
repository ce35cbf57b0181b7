/*
 * Checks RecuperaDeclaracion and OfreceRecuperarMarcas, which take an applicant's aid answers from
 * a campaign file and store them as marks in a new application. A test fills the present or the
 * previous campaign's file, runs the recovery, and then reads the D00 tables of the test database
 * and what the prompter recorded. Both campaign files live in the fixture's folder, the one also
 * handed to the recovery. The prompter keeps messages and errors between calls, so loops that
 * compare messages clear its log before each run. Besides the mapping, the tests cover refusals,
 * failed writes, unreadable files, cancellation and the questions asked beforehand.
 */
#include <gtest/gtest.h>

#include "applications/recuperar_marcas.h"
#include "shell/ado_fixture.h"
#include "shell/db_snapshot.h"
#include "support/campaign_db.h"
#include "support/ventana_lecturas.h"

using namespace Solicitudes;
using Funciones::Campana;

namespace {

const QString kCifMarcas = QStringLiteral("12345678Z");
// Handed to the recovery as today's date; being fixed, it lets the date stored in FDE2FECMOD be
// compared literally.
const QDate kHoyMarcas(2013, 3, 4);

// Every aid mark a recovery may set, and the two it derives from them.
const char* const kTodasLasMarcas[] = {
    "FDECFRUCAS", "FDECFORRAJ", "FDECPRIVNO", "FDECSOLIC",  "FDECSOLIC2", "FDECALGODO", "FDECPAGALG", "FDECPAGCAR",
    "FDECPAGEXP", "FDECPAGAZU", "FDECPUNICO", "FDECROTSEC", "FDECCALLEG", "FDECCALTAB", "FDECSECCAS", "FDECOVPCAL",
    "FDECOVPVUL", "FDECCAPVUL", "FDECLACVUL", "FDECLACCAL", "FDECSOLMF",  "FDECSOLS1A", "FDECSOLS1B", "FDECSOLSM2",
    "FDECSOLSM3", "FDECSOLSM4", "FDECSOLSM5", "FDECSOLSM7", "FDECSOLS9A", "FDECSOLS9B", "FDECSOLS12", "FDECSOLS13",
    "FDECSOLS14", "FDECSOLP14", "FDECSOLS16", "FDECSUBROG", "FDECSUBFOR", "FDECFOR1",   "FDECFOR2",   "FDECFOR3",
    "FDECSOLAMB", "FDECAPI",    "FDECADMRPU", "FDECREMAZU"};

// Gives each test a fresh pair of campaign files beside the database. AdoFixture is a base class,
// so its t is already built when the members below ask it for the folder.
class RecuperaMarcas : public ::testing::Test, public AdoFixture {
protected:
    CampaignDb actual{t.folder(), Campana::Actual};
    CampaignDb anterior{t.folder(), Campana::Anterior};

    // The defaults describe an applicant with neither flag set. Tests that need FDECADMRPU or
    // FDE1MODIFI to come out as 1 pass admitido or modificacion as true.
    MarcasRecuperadas recupera(Campana campana, const QString& cif = kCifMarcas, bool admitido = false,
                               bool modificacion = false)
    {
        return RecuperaDeclaracion(datos, prompter, campana, t.folder(), cif, admitido, modificacion, kHoyMarcas);
    }
    // The marks set in the application's header, by name.
    QStringList marcasPuestas(const QString& cif, int solicitud)
    {
        // Asks for one mark per query and keeps those that are not zero, so a NULL mark counts as
        // unset. The result follows the order of kTodasLasMarcas, and the lists it is compared
        // with must be written in that same order.
        QStringList out;
        for (const char* m : kTodasLasMarcas)
            if (t.scalar(
                     QStringLiteral("SELECT %1 FROM D00DEC WHERE FDECCIFNIF=? AND FDECCODSOL=?").arg(QLatin1String(m)),
                     {cif, solicitud})
                    .toInt() != 0)
                out << QLatin1String(m);
        return out;
    }
    int filas(const QString& tabla, const QString& cif = kCifMarcas)
    {
        // The applicant's column is built from the table's name without its first three
        // characters: D00DEC gives FDECCIFNIF and D00VN0 gives FVN0CIFNIF. A table that breaks
        // this naming cannot be counted here.
        return t.scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE F%2CIFNIF=?").arg(tabla, tabla.mid(3)), {cif})
            .toInt();
    }
    int escritas(const QString& cif = kCifMarcas)
    {
        // Adds up the applicant's rows in the six header tables and in the suckler cow form, so
        // zero means that a refused or failed recovery left nothing in any of the seven. A new
        // table written by the recovery has to be added to this list to be covered.
        int n = 0;
        for (const char* tabla : {"D00DEC", "D00DE1", "D00DE2", "D00DE3", "D00ASR", "D00IMP", "D00VN0"})
            n += filas(QLatin1String(tabla), cif);
        return n;
    }
};

TEST_F(RecuperaMarcas, EachColumnSetsTheMarksItsFileMapsAndNothingElse)
{
    // One answer in one file, with the complete list of marks it must produce; an empty list means
    // that the answer sets none.
    struct Caso {
        Campana campana;
        const char* columna;
        const char* valor;
        QStringList marcas;
    };
    // Some answers set more than one mark: SOL_SM5 in the present file gives its own mark plus
    // FDECSOLAMB and FDECAPI. The three SOL_CAS rows show that only a capital S counts as yes,
    // since N, a blank and a small s leave every mark unset. SOL_OVPCAR sets two marks in the
    // present file, while the previous file has a separate column for each of them.
    const QList<Caso> casos = {
        {Campana::Actual, "SOL_OVPCAR", "S", {"FDECOVPVUL", "FDECCAPVUL"}},
        {Campana::Actual, "SOL_IC2", "S", {"FDECSOLIC2"}},
        {Campana::Actual, "SOL_PA14", "S", {"FDECSOLP14", "FDECSOLAMB"}},
        {Campana::Actual, "SOL_SM14", "S", {"FDECSOLS14", "FDECSOLAMB"}},
        {Campana::Actual, "SOL_MEDF", "S", {"FDECSOLMF", "FDECSOLAMB"}},
        {Campana::Actual, "SOL_SM5", "S", {"FDECSOLSM5", "FDECSOLAMB", "FDECAPI"}},
        {Campana::Actual, "SUBROGA_FOR", "S", {"FDECSUBFOR"}},
        {Campana::Actual, "SOL_REM", "S", {}},
        {Campana::Actual, "SOL_CAS", "N", {}},
        {Campana::Actual, "SOL_CAS", " ", {}},
        {Campana::Actual, "SOL_CAS", "s", {}},
        {Campana::Anterior, "SOL_IC_ZM", "S", {"FDECSOLIC"}},
        {Campana::Anterior, "SOL_IC_ZD", "S", {"FDECSOLIC2"}},
        {Campana::Anterior, "SOL_AGRO_FC", "S", {"FDECSECCAS"}},
        {Campana::Anterior, "SOL_OV_COMP", "S", {"FDECOVPVUL"}},
        {Campana::Anterior, "SOL_CAP_COMP", "S", {"FDECCAPVUL"}},
        {Campana::Anterior, "SOL_PA_VN", "S", {"FDECPAGEXP"}},
        {Campana::Anterior, "SOL_FOR1698", "S", {"FDECFOR3"}},
    };
    int n = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(QStringLiteral("%1 = '%2'").arg(QLatin1String(c.columna), QLatin1String(c.valor)).toStdString());
        // Each case gets its own applicant, 00000001A for the first and 00000002A for the second.
        // None has an earlier application, so the recovered one is number 1 every time and no
        // marks carry over between cases.
        const QString cif = QStringLiteral("%1A").arg(++n, 8, 10, QLatin1Char('0'));
        (c.campana == Campana::Actual ? actual : anterior)
            .solicitud({{QStringLiteral("CIFNIF"), cif}, {QLatin1String(c.columna), QLatin1String(c.valor)}});
        const MarcasRecuperadas r = recupera(c.campana, cif);
        ASSERT_EQ(r.solicitud, 1);
        // Compares the whole list, so a mark set by mistake fails the case just as a missing one
        // does.
        EXPECT_EQ(marcasPuestas(cif, 1), c.marcas);
        // The result's flag has to agree with the stored FDECSOLAMB: true for SOL_MEDF, false for
        // SOL_IC2.
        EXPECT_EQ(r.agroambientales, c.marcas.contains(QStringLiteral("FDECSOLAMB")));
    }
    EXPECT_TRUE(prompter.errors.isEmpty());
}

TEST_F(RecuperaMarcas, ThePresentFileNeverSetsTheMarksOnlyThePreviousOneMaps)
{
    // Answers S in every column listed below, so that a mark still unset afterwards is one the
    // present file has no way to set.
    QVariantMap fila{{QStringLiteral("CIFNIF"), kCifMarcas}};
    for (const char* c : {"SOL_CAS",       "SOL_SF",
                          "SOL_VN",        "SOL_IC2",
                          "SOL_AL",        "SOL_PA_AL",
                          "SOL_PA_CV_CAL", "SOL_PA_VN",
                          "SOL_PA_AZU",    "SOL_REM",
                          "SOL_PU",        "SOL_ROTSEC",
                          "SOL_CALLEG",    "SOL_CALTAB",
                          "SOL_OVPCAL",    "SOL_OVPCAR",
                          "SOL_LACVUL",    "SOL_LACCAL",
                          "SOL_MEDF",      "SOL_SM1A",
                          "SOL_SM1B",      "SOL_SM2",
                          "SOL_SM3",       "SOL_SM4",
                          "SOL_SM5",       "SOL_SM7",
                          "SOL_SM9A",      "SOL_SM9B",
                          "SOL_SM12",      "SOL_SM13",
                          "SOL_SM14",      "SOL_SM16",
                          "SOL_PA14",      "SUBROGA_MEDAGRO_SUBM",
                          "SUBROGA_FOR",   "SOL_FOR2080",
                          "SOL_FOR1257",   "SOL_FOR1698"})
        fila.insert(QLatin1String(c), QStringLiteral("S"));
    actual.solicitud(fila);
    // Runs with admitido as true because FDECADMRPU stays in the expected list, although no answer
    // in the file is named for it.
    const MarcasRecuperadas r = recupera(Campana::Actual, kCifMarcas, true);
    ASSERT_EQ(r.solicitud, 1);
    QStringList esperadas;
    for (const char* m : kTodasLasMarcas) esperadas << QLatin1String(m);
    // Starting from all 44 marks, these three are taken out and 41 remain. FDECREMAZU is among
    // them even though SOL_REM was answered S.
    for (const char* m : {"FDECSOLIC", "FDECSECCAS", "FDECREMAZU"}) esperadas.removeAll(QLatin1String(m));
    EXPECT_EQ(marcasPuestas(kCifMarcas, 1), esperadas);
    // Suckler cows asked for, but only the previous campaign writes their form.
    EXPECT_EQ(filas(QStringLiteral("D00VN0")), 0);
    // The notice appears once, however many agri-environment answers the file holds.
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral(
                                    "Ha importado ayudas líneas agroambientales, revise los organismos de control.")});
}

TEST_F(RecuperaMarcas, WritesTheSixHeaderRowsOfTheNextNumberOpenAndDatedToday)
{
    // Applications 1 and 2 already exist, so the recovery has to number its own 3.
    for (int n : {1, 2}) {
        t.exec(QStringLiteral("INSERT INTO D00DEC (Id, FDECCIFNIF, FDECCODSOL) VALUES (?, ?, ?)"), {n, kCifMarcas, n});
    }
    // A row numbered 3 in another table must not push the new application on to 4.
    t.exec(QStringLiteral("INSERT INTO D00ICR (Id, FICRCIFNIF, FICRCODSOL) VALUES (1, ?, 3)"), {kCifMarcas});
    actual.solicitud({{QStringLiteral("CIFNIF"), kCifMarcas}, {QStringLiteral("SOL_PU"), QStringLiteral("S")}});
    // Passes modificacion as true, which is what the leading 1 in the D00DE1 row below reflects.
    const MarcasRecuperadas r = recupera(Campana::Actual, kCifMarcas, false, true);
    ASSERT_EQ(r.solicitud, 3);
    // The snapshot writes each row as one string, with the kind of every value before it: i for
    // integers, t for text. FDE2ESTPAC at 0 is the open state.
    EXPECT_EQ(DbSnapshot::rows(
                  t.db(), QStringLiteral("SELECT FDE2ESTPAC, FDE2FECMOD, FDE2SOLIND FROM D00DE2 WHERE FDE2CODSOL=3")),
              QStringList{QStringLiteral("i:0|t:2013-03-04|i:0")});
    EXPECT_EQ(DbSnapshot::rows(t.db(), QStringLiteral("SELECT FDE1MODIFI, FDE1SUPERFI, FDE1CONIC, FDE1COMREM FROM "
                                                      "D00DE1 WHERE FDE1CODSOL=3")),
              QStringList{QStringLiteral("i:1|i:1|i:1|i:0")});
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT FDECSOLPAC FROM D00DEC WHERE FDECCODSOL=3")).toInt(), 1);
    // Applications 1 and 2 were inserted in D00DEC alone, so a single row in each of these tables
    // can only be the recovered one.
    for (const char* tabla : {"D00DE3", "D00ASR", "D00IMP"}) EXPECT_EQ(filas(QLatin1String(tabla)), 1) << tabla;
    // SOL_PU sets no agri-environment mark, so the notice about control bodies must not appear.
    EXPECT_TRUE(prompter.log.isEmpty());
}

TEST_F(RecuperaMarcas, ThePreviousFileWritesTheSucklerCowForm)
{
    // SOL_PA_VN is answered N so that the form can only come from SOL_VN.
    anterior.solicitud({{QStringLiteral("CIFNIF"), kCifMarcas},
                        {QStringLiteral("SOL_VN"), QStringLiteral("S")},
                        {QStringLiteral("SOL_PA_VN"), QStringLiteral("N")}});
    ASSERT_EQ(recupera(Campana::Anterior).solicitud, 1);
    // The form carries the new application's number and a 1 in FVN0NUMMAX; the other four columns
    // start at 0.
    EXPECT_EQ(DbSnapshot::rows(t.db(),
                               QStringLiteral("SELECT FVN0CODSOL, FVN0NUMMAX, FVN0VULMAX, FVN0NUMVLE, "
                                              "FVN0VENLEC, FVN0NOUSAD FROM D00VN0 WHERE FVN0CIFNIF=?"),
                               {kCifMarcas}),
              QStringList{QStringLiteral("i:1|i:1|i:0|i:0|i:0|i:0")});
}

TEST_F(RecuperaMarcas, SubMeasure14OfThePreviousCampaignIsRefusedAndNothingIsWritten)
{
    // Either column is enough for the refusal, so each applicant uses a different one. The second
    // also asks for suckler cows, which would otherwise add a D00VN0 row. In the present
    // campaign's file the same SOL_SM14 is accepted and becomes FDECSOLS14.
    anterior.solicitud({{QStringLiteral("CIFNIF"), kCifMarcas}, {QStringLiteral("SOL_SM14"), QStringLiteral("S")}});
    anterior.solicitud({{QStringLiteral("CIFNIF"), QStringLiteral("87654321X")},
                        {QStringLiteral("SOL_PSM14"), QStringLiteral("S")},
                        {QStringLiteral("SOL_VN"), QStringLiteral("S")}});
    for (const QString& cif : {kCifMarcas, QStringLiteral("87654321X")}) {
        prompter.log.clear();
        const MarcasRecuperadas r = recupera(Campana::Anterior, cif);
        EXPECT_EQ(r.solicitud, 0);
        EXPECT_TRUE(r.rechazadaSubmedida14);
        ASSERT_EQ(prompter.log.size(), 1);
        EXPECT_EQ(prompter.log[0].text, kAvisoSubmedida14);
        EXPECT_EQ(prompter.log[0].icon, Icon::Warning);
        EXPECT_EQ(escritas(cif), 0);
    }
}

TEST_F(RecuperaMarcas, AnApplicantMissingFromTheFileIsToldAndNothingIsWritten)
{
    // The present file holds only somebody else's application and the previous one holds none, so
    // the applicant is absent from both, and each campaign has its own wording.
    actual.solicitud(
        {{QStringLiteral("CIFNIF"), QStringLiteral("87654321X")}, {QStringLiteral("SOL_PU"), QStringLiteral("S")}});
    const QList<std::pair<Campana, QString>> casos = {
        {Campana::Actual,
         QStringLiteral("No se encuentran datos del solicitante en sus datos de la presente campaña.")},
        {Campana::Anterior, QStringLiteral("No se encuentran datos del solicitante, en sus datos anteriores.")}};
    for (const auto& [campana, texto] : casos) {
        prompter.log.clear();
        EXPECT_EQ(recupera(campana).solicitud, 0);
        ASSERT_EQ(prompter.log.size(), 1);
        EXPECT_EQ(prompter.log[0].text, texto);
        // The notice is put as a question, yet the recovery still returns 0 and writes nothing.
        EXPECT_TRUE(prompter.log[0].question);
        EXPECT_EQ(escritas(), 0);
    }
}

TEST_F(RecuperaMarcas, AFailureWhileWritingLeavesNoRowAndIsReportedUnderTheProcedure)
{
    anterior.solicitud({{QStringLiteral("CIFNIF"), kCifMarcas}, {QStringLiteral("SOL_VN"), QStringLiteral("S")}});
    // RAISE(ABORT) undoes only the insert that fired the trigger. Rows inserted earlier would
    // survive it, so the zero count below holds only if the recovery itself rolls everything back.
    t.exec(QStringLiteral("CREATE TRIGGER falla BEFORE INSERT ON D00DE3 BEGIN SELECT RAISE(ABORT, 'forzado'); END"));
    EXPECT_EQ(recupera(Campana::Anterior).solicitud, 0);
    EXPECT_EQ(escritas(), 0);
    ASSERT_EQ(prompter.errors.size(), 1);
    EXPECT_EQ(prompter.errors[0].module, QStringLiteral("frmSolicitudes"));
    EXPECT_EQ(prompter.errors[0].procedure, QStringLiteral("RecuperaDeclaracionAnnoAnterior"));
}

TEST_F(RecuperaMarcas, AFileThatCannotBeReadIsReportedUnderTheProcedure)
{
    // With the file gone the error is FileNotFound; with the file present but its table renamed it
    // is another failure. Both reach the prompter's errors, each under the procedure name of its
    // campaign.
    QFile::remove(actual.path());
    EXPECT_EQ(recupera(Campana::Actual).solicitud, 0);
    // A file without the marks' table.
    anterior.exec(QStringLiteral("ALTER TABLE CAP13_SOLIC RENAME TO OTRA"));
    EXPECT_EQ(recupera(Campana::Anterior).solicitud, 0);
    ASSERT_EQ(prompter.errors.size(), 2);
    EXPECT_EQ(prompter.errors[0].number, ErrorNumber::FileNotFound);
    EXPECT_EQ(prompter.errors[0].procedure, QStringLiteral("RecuperaDeclaracionPSU"));
    EXPECT_EQ(prompter.errors[1].procedure, QStringLiteral("RecuperaDeclaracionAnnoAnterior"));
    EXPECT_EQ(escritas(), 0);
}

TEST_F(RecuperaMarcas, AReadOfTheFileThatNeverEndsIsStoppedFromTheProgressWindow)
{
    // The file's applications are a view that never ends.
    actual.exec(QStringLiteral("DROP TABLE CAP13_SOLIC"));
    actual.exec(
        QStringLiteral("CREATE VIEW CAP13_SOLIC AS WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n) "
                       "SELECT 'X' || i AS CIFNIF, 'S' AS SOL_PU FROM n WHERE i < 0"));
    // Not passed to the recovery: it takes effect just by existing, so it has to be declared
    // before the call and outlive it.
    VentanaLecturasCancelada ventana;

    EXPECT_EQ(recupera(Campana::Actual).solicitud, 0);

    // The cancel is polled again and again while the query runs, since a query that yields no rows
    // gives no other point at which to stop.
    EXPECT_GT(ventana.preguntas, 3);
    EXPECT_EQ(ventana.log,
              (QStringList{QStringLiteral("Leyendo DatosCampañaActual.mdb (cancelable)"), QStringLiteral("oculta")}));
    // Stopping by choice is not a failure, so neither a message nor an error follows.
    EXPECT_TRUE(prompter.log.isEmpty());
    EXPECT_TRUE(prompter.errors.isEmpty());
    EXPECT_EQ(escritas(), 0);
}

TEST_F(RecuperaMarcas, TheOfferAsksThePresentCampaignFirstAndRunsTheRecoveryAnsweredYes)
{
    anterior.solicitud({{QStringLiteral("CIFNIF"), kCifMarcas}, {QStringLiteral("SOL_IC_ZM"), QStringLiteral("S")}});
    const QString actualP = QStringLiteral(
        "RECUPERACIÓN DE LA DECLARACIÓN DE LA CAMPAÑA ACTUAL: \r\n\r\n ¿Desea recuperar las marcas de ayudas del "
        "impreso DG de la declaración de la campaña actual?");
    const QString anteriorP = QStringLiteral(
        "RECUPERACIÓN DEL AÑO ANTERIOR: \r\n\r\n ¿Desea recuperar las marcas de ayudas del impreso DG de la campaña "
        "anterior?");
    const QString f = t.folder();
    // An empty folder stands for a campaign that cannot be offered. The questions must match
    // exactly, in order, and solicitud is the number of the application created, or 0.
    struct Caso {
        QString actual, anterior;
        std::deque<Answer> respuestas;
        QStringList preguntas;
        int solicitud;
    };
    // The cases depend on their order. The fourth accepts the previous campaign and creates
    // application 1, which stays in the database, so the fifth creates number 2. A yes is reached
    // only after the present campaign was declined or was not on offer.
    const QList<Caso> casos = {
        {{}, {}, {}, {}, 0},
        {f, {}, {Answer::No}, {actualP}, 0},
        {f, f, {Answer::No, Answer::No}, {actualP, anteriorP}, 0},
        {{}, f, {Answer::Yes}, {anteriorP}, 1},
        {f, f, {Answer::No, Answer::Yes}, {actualP, anteriorP}, 2},
    };
    for (const Caso& c : casos) {
        prompter.log.clear();
        prompter.answers = c.respuestas;
        const MarcasRecuperadas r =
            OfreceRecuperarMarcas(datos, prompter, c.actual, c.anterior, kCifMarcas, false, false, kHoyMarcas);
        EXPECT_EQ(prompter.texts(), c.preguntas);
        EXPECT_EQ(r.solicitud, c.solicitud);
        if (r.solicitud) {
            EXPECT_EQ(marcasPuestas(kCifMarcas, r.solicitud), QStringList{QStringLiteral("FDECSOLIC")});
        }
    }
}

}  // namespace
