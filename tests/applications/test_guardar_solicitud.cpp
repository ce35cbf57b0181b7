/*
 * Exercises GuardarSolicitud against an SQLite database: what makes it refuse a header, which rows
 * it writes and which dependent data it clears. A typical test creates an application with crea,
 * adds dependent rows with fila, saves a header that lacks some of the marks, with change flags
 * and Pend bits set, and reads the tables back with q or cuenta. Tests of a refused or failed save
 * compare a snapshot of the whole database from before and after. The prompter gathers messages
 * across calls, so its log is emptied before messages are counted.
 */
#include <gtest/gtest.h>

#include "applications/controles_cabecera.h"
#include "applications/guardar_solicitud.h"
#include "shell/ado_fixture.h"
#include "shell/db_snapshot.h"

using namespace Solicitudes;

namespace {

const QString kCifGuarda = QStringLiteral("55555555K");
// The day handed to the saves as today. It differs from the 2013-02-01 that crea leaves in the
// row, so a test can tell a stamped date from an untouched one.
const QDate kHoyGuarda(2013, 4, 5);

class GuardarCabecera : public ::testing::Test, public AdoFixture {
protected:
    // Builds a header in memory and saves nothing. Marks that are not listed are left out of
    // marcas, and saving such a header over an existing application turns them off: that is how
    // the tests give up a line.
    static CabeceraSolicitud cabecera(int solicitud, std::initializer_list<const char*> marcas, bool nueva = false)
    {
        CabeceraSolicitud c;
        c.cifNif = kCifGuarda;
        c.solicitud = solicitud;
        c.nueva = nueva;
        for (const char* m : marcas) c.marcas.insert(QLatin1String(m), true);
        return c;
    }
    // A saved application with these marks, then put in the state given, last changed on 01/02/2013.
    void crea(int solicitud, std::initializer_list<const char*> marcas, int estado = 0)
    {
        CabeceraSolicitud c = cabecera(solicitud, marcas, true);
        // A failed ASSERT leaves crea but not the test that called it, which would carry on
        // without the application.
        ASSERT_TRUE(GuardarSolicitud(datos, prompter, c, kHoyGuarda));
        // State and date are set by SQL because saving a new application writes state 0 and the
        // date of the save.
        t.exec(QStringLiteral("UPDATE D00DE2 SET FDE2ESTPAC=?, FDE2FECMOD='2013-02-01' WHERE FDE2CODSOL=?"),
               {estado, solicitud});
        // Drops what the setup save may have logged, so that a test counts its own messages.
        prompter.log.clear();
    }
    // Inserts a bare row for application 1 of the test applicant. The names in extra and the
    // values in valores must match in number and order.
    void fila(const QString& tabla, int id, const QString& extra = {}, const QVariantList& valores = {})
    {
        // Column prefixes come from characters 4 to 6 of the table name: D00ICR gives FICR, so the
        // key columns are FICRCIFNIF and FICRCODSOL.
        const QString pre = QStringLiteral("F") + tabla.mid(3, 3);
        QVariantList v{id, kCifGuarda, 1};
        v.append(valores);
        QString columnas = QStringLiteral("Id, %1CIFNIF, %1CODSOL").arg(pre);
        QString marcas = QStringLiteral("?, ?, ?");
        // Each extra column adds one placeholder. "FTSUCOLSUB, FTSUMEDIDA" makes five columns and
        // five question marks; an empty text adds none, and the blank after the comma is trimmed.
        for (const QString& c : extra.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            columnas += QStringLiteral(", ") + c.trimmed();
            marcas += QStringLiteral(", ?");
        }
        t.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(tabla, columnas, marcas), v);
    }
    // Gives one text per row, its cells joined by bars and prefixed with their type (i, r or t) or
    // shown as NULL. A comparison therefore also tells 0 from an empty text and from NULL.
    QStringList q(const QString& sql) { return DbSnapshot::rows(t.db(), sql); }
    // Another workstation's data object on the same file.
    struct OtroPuesto {
        // Declared before datos, which is given its address, so it is destroyed after it. Having
        // its own prompter keeps this workstation's messages apart from the fixture's.
        FakePrompter prompter;
        cClaseDatosADO datos;
        explicit OtroPuesto(const QString& ruta)
        {
            SqliteDatabase db;
            EXPECT_FALSE(db.open(ruta));
            EXPECT_FALSE(db.applySharedFileSettings());
            datos.Conexion(std::move(db));
            datos.Usuario(QStringLiteral("0002"));
            datos.setPrompter(&prompter);
            // Any wait the data object asks for returns at once, so the tests don't sleep.
            datos.setSleeper([](int) {});
        }
    };
    int cuenta(const QString& tabla) { return t.scalar(QStringLiteral("SELECT count(*) FROM ") + tabla).toInt(); }
    QStringList todo() { return DbSnapshot::everything(t.db()); }
};

TEST_F(GuardarCabecera, ChecksStopTheSaveWithTheirMessageAndWriteNothing)
{
    const QString anio = QStringLiteral("Debe indicar el año de la campaña anterior para la documentación presentada "
                                        "en campañas anteriores.");
    struct Caso {
        std::initializer_list<const char*> marcas;
        const char* sinAnio;  // documentation mark whose year is blank
        QString texto;
        Icon icono;
    };
    // The first case has neither an aid line nor the declaration mark. The third stops at the
    // control body, while the fourth, which has FDECNELP, gets as far as the API message. The last
    // two carry FDECNINGUN to get past the first check, and fail because cabecera fills in no
    // years.
    const Caso casos[] = {
        {{"FDECRES204"},
         "",
         QStringLiteral("Debe solicitar algún régimen de ayuda o indicar que sólo es una "
                        "declaración"),
         Icon::Critical},
        {{"FDECSOLAMB"}, "", QStringLiteral("Indique que medida o medidas agroambientales solicita"), Icon::Warning},
        {{"FDECSOLAMB", "FDECSOLS9B"}, "", QStringLiteral("Debe indicar un Organismo de Control"), Icon::Critical},
        {{"FDECSOLAMB", "FDECSOLSM7", "FDECNELP"},
         "",
         QStringLiteral("Tiene marcada alguna de las medidas: SM5, SM7, SM13 y no ha marcado la casilla de la API."),
         Icon::Critical},
        {{"FDECNINGUN", "FDECANTCIF"}, "FDECANTCIF", anio, Icon::Critical},
        {{"FDECNINGUN", "FDECANTREP"},
         "FDECANTREP",
         QStringLiteral("Debe indicar el año de la campaña anterior para la Documentación justificativa de la "
                        "representación legal."),
         Icon::Critical},
    };
    // One snapshot serves all the cases, since none of them may write.
    const QStringList antes = todo();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto.toStdString());
        prompter.log.clear();
        CabeceraSolicitud cab = cabecera(1, c.marcas, true);
        EXPECT_FALSE(GuardarSolicitud(datos, prompter, cab, kHoyGuarda));
        ASSERT_EQ(prompter.log.size(), 1);
        EXPECT_EQ(prompter.log[0].text, c.texto);
        EXPECT_EQ(prompter.log[0].icon, c.icono);
        // A refused header stays marked as new, so once corrected it can be saved as a new
        // application.
        EXPECT_TRUE(cab.nueva);
    }
    EXPECT_EQ(todo(), antes);
}

// Counterparts of the refused cases: FDECSOLAMB passes when FDECGANDEC comes with it, and
// FDECANTCIF passes once its year is in anios under FDECCAMFOT.
TEST_F(GuardarCabecera, MeasuresThatNeedNoBodyOrYearPass)
{
    // Only "GAN efectos declarativos"; sub-measure 9 without its premium needs no body; a year given.
    CabeceraSolicitud c = cabecera(1, {"FDECSOLAMB", "FDECGANDEC"}, true);
    EXPECT_TRUE(GuardarSolicitud(datos, prompter, c, kHoyGuarda));
    c = cabecera(2, {"FDECSOLAMB", "FDECSOLS9A", "FDECANTCIF"}, true);
    c.anios.insert(QStringLiteral("FDECCAMFOT"), 2011);
    EXPECT_TRUE(GuardarSolicitud(datos, prompter, c, kHoyGuarda));
    EXPECT_EQ(q(QStringLiteral("SELECT FDECCAMFOT FROM D00DEC WHERE FDECCODSOL=2")), QStringList{"i:2011"});
    EXPECT_TRUE(prompter.errors.isEmpty());
}

TEST_F(GuardarCabecera, ANewDeclarationOnlyApplicationIsSixRowsWithItsDerivedMarks)
{
    CabeceraSolicitud c = cabecera(1, {"FDECNINGUN"}, true);
    c.observaciones = QStringLiteral("nota");
    c.modificacion = true;
    ASSERT_TRUE(GuardarSolicitud(datos, prompter, c, kHoyGuarda));
    // A successful save clears the flag, so saving the same header again updates the application
    // instead of creating another.
    EXPECT_FALSE(c.nueva);
    for (const char* tabla : {"D00DEC", "D00DE1", "D00DE2", "D00DE3", "D00ASR", "D00IMP"})
        EXPECT_EQ(cuenta(QLatin1String(tabla)), 1) << tabla;
    // The four tables are joined without a condition, which gives a single row because each holds
    // exactly one. FDECSOLPAC and FDE1SUPERFI come out as 1 although the header set just
    // FDECNINGUN: the save derives them.
    EXPECT_EQ(q(QStringLiteral("SELECT FDECNINGUN, FDECSOLPAC, FDE1SUPERFI, FDE1GANADE, FDE1MODIFI, FDE2ESTPAC, "
                               "FDE2FECMOD, FDE3OBSERV FROM D00DEC, D00DE1, D00DE2, D00DE3")),
              QStringList{"i:1|i:1|i:1|i:0|i:1|i:0|t:2013-04-05|t:nota"});
}

// States 2, 3 and 4 all count as closed, so there is one application in each.
TEST_F(GuardarCabecera, AClosedApplicationRefusesAContentChangeAndWritesNothing)
{
    crea(1, {"FDECNINGUN"}, 2);
    crea(2, {"FDECNINGUN"}, 3);
    crea(3, {"FDECNINGUN"}, 4);
    const QStringList antes = todo();
    for (int solicitud = 1; solicitud <= 3; ++solicitud) {
        SCOPED_TRACE(solicitud);
        // Marks flagged as changed, and a sub-measure changed without the flag: both are content.
        CabeceraSolicitud flagged = cabecera(solicitud, {"FDECNINGUN", "FDECALGODO"});
        flagged.marcasCambiadas = true;
        // No flag announces this change, so the save can notice it only by comparing the header
        // with the stored marks.
        CabeceraSolicitud silent = cabecera(solicitud, {"FDECNINGUN", "FDECSOLS9A"});
        for (CabeceraSolicitud* c : {&flagged, &silent}) {
            prompter.log.clear();
            EXPECT_FALSE(GuardarSolicitud(datos, prompter, *c, kHoyGuarda));
            ASSERT_EQ(prompter.log.size(), 1);
            EXPECT_EQ(prompter.log[0].text, QStringLiteral("La declaración está cerrada"));
            EXPECT_EQ(prompter.log[0].icon, Icon::Information);
        }
    }
    // The refusal is a message to the user, not an error, so it appears in the log and leaves the
    // error list empty.
    EXPECT_TRUE(prompter.errors.isEmpty());
    EXPECT_EQ(todo(), antes);
}

TEST_F(GuardarCabecera, FreeTextsOfAClosedApplicationAreSavedWithoutReopeningIt)
{
    crea(1, {"FDECNINGUN"}, 2);
    // Sets FDECANTCIF in the table to agree with the header below, so that the marks match and
    // just the year differs, 2012 stored against 2010 in the header.
    t.exec(QStringLiteral("UPDATE D00DEC SET FDECANTCIF=1, FDECCAMFOT=2012"));
    t.exec(QStringLiteral("INSERT INTO D00PGR (Id, FPGRCIFNIF, FPGRCODSOL) VALUES (90, ?, 1)"), {kCifGuarda});
    // An allowance row added since the close does not change the closed application's marks.
    fila(QStringLiteral("D00ICR"), 91);
    CabeceraSolicitud c = cabecera(1, {"FDECNINGUN", "FDECANTCIF"});
    c.anios.insert(QStringLiteral("FDECCAMFOT"), 2010);
    c.observaciones = QStringLiteral("revisada");
    c.motivo = QStringLiteral("motivo");
    c.modificacion = false;
    ASSERT_TRUE(GuardarSolicitud(datos, prompter, c, kHoyGuarda));
    // The texts and the year are written, while state 2 and the date 2013-02-01 stay: saving these
    // fields neither reopens nor stamps the application.
    EXPECT_EQ(q(QStringLiteral("SELECT FDE2ESTPAC, FDE2FECMOD, FDE2OBSMOD, FDE3OBSERV, FDECCAMFOT FROM D00DE2, "
                               "D00DE3, D00DEC")),
              QStringList{"i:2|t:2013-02-01|t:motivo|t:revisada|i:2010"});
    EXPECT_EQ(q(QStringLiteral("SELECT FDE1CONIC FROM D00DE1")), QStringList{"i:0"});
    // The premium form's row survives because modificacion is false; a save with it true deletes
    // the row, as the last test shows.
    EXPECT_EQ(cuenta(QStringLiteral("D00PGR")), 1);
}

// The marks are the same as those saved, so the otrosCambiados flag by itself takes the state from
// 1 back to 0 and stamps the date.
TEST_F(GuardarCabecera, AChangedOpenApplicationIsReopenedAndStamped)
{
    crea(1, {"FDECNINGUN"}, 1);
    CabeceraSolicitud c = cabecera(1, {"FDECNINGUN"});
    c.otrosCambiados = true;
    ASSERT_TRUE(GuardarSolicitud(datos, prompter, c, kHoyGuarda));
    EXPECT_EQ(q(QStringLiteral("SELECT FDE2ESTPAC, FDE2FECMOD FROM D00DE2")), QStringList{"i:0|t:2013-04-05"});
    // Without a flag the state and date stay.
    t.exec(QStringLiteral("UPDATE D00DE2 SET FDE2ESTPAC=1, FDE2FECMOD='2013-02-01'"));
    c.otrosCambiados = false;
    ASSERT_TRUE(GuardarSolicitud(datos, prompter, c, kHoyGuarda));
    EXPECT_EQ(q(QStringLiteral("SELECT FDE2ESTPAC, FDE2FECMOD FROM D00DE2")), QStringList{"i:1|t:2013-02-01"});
}

// The save has to be all or nothing: rows cleared before the failing step must come back together
// with the header.
TEST_F(GuardarCabecera, AFailureInADependentStepLeavesEveryRowAsItWas)
{
    crea(1, {"FDECNINGUN", "FDECSOLAMB", "FDECSOLSM3", "FDECNELP"}, 1);
    fila(QStringLiteral("D00GAN"), 70);
    fila(QStringLiteral("D00CTA"), 71);
    // Makes any delete from D00GAN fail, which stops the save while it is removing the data of the
    // given-up request, after the header's own checks have passed.
    t.exec(QStringLiteral("CREATE TRIGGER falla_gan BEFORE DELETE ON D00GAN BEGIN SELECT RAISE(ABORT, 'bloqueo'); "
                          "END"));
    const QStringList antes = todo();
    CabeceraSolicitud c = cabecera(1, {"FDECNINGUN"});
    c.marcasCambiadas = true;
    // Two pieces of work are pending, with a D00GAN row for one and a D00CTA row for the other.
    // The trigger blocks just the first table, so the snapshot also shows that the D00CTA row is
    // still there.
    c.pendientes = PendAgro | PendAzucar;
    EXPECT_FALSE(GuardarSolicitud(datos, prompter, c, kHoyGuarda));
    EXPECT_EQ(prompter.errors.size(), 1);
    // The pending bits are kept after a failure, so a repeated save still knows what to clear. A
    // successful save sets them to 0.
    EXPECT_EQ(c.pendientes, unsigned(PendAgro | PendAzucar));
    EXPECT_EQ(todo(), antes);
}

TEST_F(GuardarCabecera, GivenUpLinesClearTheirData)
{
    crea(1, {"FDECNINGUN", "FDECPAGAZU", "FDECFRUCAS", "FDECCALLEG", "FDECAPI", "FDECSOLIC", "FDECPAGEXP", "FDECSOLAMB",
             "FDECSOLS1A", "FDECSOLS1B", "FDECSOLSM2", "FDECSOLSM4", "FDECSUBROG", "FDECNELP"});
    // Fills the columns with values other than blank or zero, so that finding them blank or zero
    // later proves the save cleared them.
    t.exec(QStringLiteral("UPDATE D00DE1 SET FDE1CIFOPC='B1', FDE1NOMOPC='OPC', FDE1CIFCES='B2', FDE1NOMCES='CES', "
                          "FDE1LEGTIP=3, FDE1LEGNIF='B3', FDE1LEGRAZ='LEG'"));
    // The amounts have a third decimal to show the rounding of the totals, worked out at the end
    // of this test.
    t.exec(QStringLiteral("UPDATE D00DE3 SET FDE3IMPSUP=10.004, FDE3IMPVCN=2, FDE3IMPIC=5, FDE3IMPM13=7.125"));
    fila(QStringLiteral("D00CTA"), 80);
    fila(QStringLiteral("D00DAP"), 81);
    fila(QStringLiteral("D00PRO"), 82);
    fila(QStringLiteral("D00ICR"), 83);
    fila(QStringLiteral("D00SM1"), 84);
    fila(QStringLiteral("D00TSU"), 85, QStringLiteral("FTSUCOLSUB, FTSUMEDIDA"), {QStringLiteral("X"), "1A"});
    fila(QStringLiteral("D00TSU"), 86, QStringLiteral("FTSUCOLSUB, FTSUMEDIDA"), {QStringLiteral("X"), "1B"});
    fila(QStringLiteral("D00TSU"), 87, QStringLiteral("FTSUCOLSUB, FTSUMEDIDA"), {QStringLiteral("X"), "4"});
    fila(QStringLiteral("D00RAZ"), 88, QStringLiteral("FRAZMEDIDA"), {"S2"});
    fila(QStringLiteral("D00RAZ"), 89, QStringLiteral("FRAZMEDIDA"), {"S4"});
    fila(QStringLiteral("D00SM4"), 90);
    fila(QStringLiteral("D00EX4"), 91);
    fila(QStringLiteral("D00GAN"), 92, QStringLiteral("FGANTRHSM4"), {1});
    // Application 2 keeps everything.
    t.exec(QStringLiteral("INSERT INTO D00CTA (Id, FCTACIFNIF, FCTACODSOL) VALUES (99, ?, 2)"), {kCifGuarda});

    // FDECSOLAMB stays, with another sub-measure, so the agri-environmental request as a whole
    // still stands. PendAgro is left out below for that reason: with it the D00GAN row would be
    // deleted, not just changed.
    CabeceraSolicitud c = cabecera(1, {"FDECNINGUN", "FDECSOLAMB", "FDECSOLS9A"});
    c.marcasCambiadas = true;
    c.pendientes = PendAzucar | PendCascara | PendLegumbres | PendAPI | PendPRO | PendIC | PendSubmedida1 |
                   PendSubmedida2 | PendSubmedida4 | PendSubrog;
    ASSERT_TRUE(GuardarSolicitud(datos, prompter, c, kHoyGuarda));
    EXPECT_EQ(c.pendientes, 0u);
    for (const char* tabla : {"D00DAP", "D00PRO", "D00ICR", "D00SM1", "D00SM4", "D00EX4"})
        EXPECT_EQ(cuenta(QLatin1String(tabla)), 0) << tabla;
    // The row of application 2 has the same applicant, so its survival shows that the delete also
    // goes by application number.
    EXPECT_EQ(q(QStringLiteral("SELECT FCTACODSOL FROM D00CTA")), QStringList{"i:2"});
    // Given-up texts become empty and the number becomes 0, not NULL.
    EXPECT_EQ(q(QStringLiteral("SELECT FDE1CIFOPC, FDE1NOMOPC, FDE1CIFCES, FDE1NOMCES, FDE1LEGTIP, FDE1LEGNIF, "
                               "FDE1LEGRAZ FROM D00DE1")),
              QStringList{"t:|t:|t:|t:|i:0|t:|t:"});
    // Sub-measure 1 covers both 1A and 1B: their rows stay but lose the two columns. The row for
    // measure 4 is untouched even though PendSubmedida4 is set.
    EXPECT_EQ(q(QStringLiteral("SELECT Id, FTSUCOLSUB, FTSUMEDIDA FROM D00TSU ORDER BY Id")),
              (QStringList{"i:85|NULL|NULL", "i:86|NULL|NULL", "i:87|t:X|t:4"}));
    // Here the S2 row is deleted outright, and the S4 row stays although sub-measure 4 was given
    // up as well.
    EXPECT_EQ(q(QStringLiteral("SELECT FRAZMEDIDA FROM D00RAZ")), QStringList{"t:S4"});
    EXPECT_EQ(q(QStringLiteral("SELECT FGANTRHSM4 FROM D00GAN")), QStringList{"NULL"});
    // The totals follow the amounts; the allowance is gone with its data.
    EXPECT_EQ(q(QStringLiteral("SELECT FDE3IMPIC, FDE3IMPORT, FDE3IMPTAM = 7.13 FROM D00DE3")),
              QStringList{"r:0|r:12|i:1"});
}

TEST_F(GuardarCabecera, GivingUpTheAgriEnvironmentalRequestRemovesItsData)
{
    crea(1, {"FDECNINGUN", "FDECSOLAMB", "FDECSOLSM3", "FDECNELP", "FDECSOLMF"});
    t.exec(QStringLiteral("UPDATE D00DEC SET FDECDESOTR='otro'"));
    t.exec(QStringLiteral("UPDATE D00DE3 SET FDE3IMPM13=4"));
    // Of the two D00ALE rows, the one with type 99 goes with the request and the one with type 1
    // stays.
    fila(QStringLiteral("D00ALE"), 60, QStringLiteral("FALETIPO"), {99});
    fila(QStringLiteral("D00ALE"), 61, QStringLiteral("FALETIPO"), {1});
    fila(QStringLiteral("D00GAN"), 62);
    fila(QStringLiteral("D00PAG"), 63, QStringLiteral("FPAGNUMIMP, FPAGNUMPA, FPAGAMB1, FPAGAMB2"),
         {1, 1, QStringLiteral("S3"), QStringLiteral("MF")});
    CabeceraSolicitud c = cabecera(1, {"FDECNINGUN"});
    c.marcasCambiadas = true;
    c.pendientes = PendAgro;
    ASSERT_TRUE(GuardarSolicitud(datos, prompter, c, kHoyGuarda));
    EXPECT_EQ(q(QStringLiteral("SELECT FDECSOLSM3, FDECNELP, FDECSOLMF, FDECDESOTR FROM D00DEC")),
              QStringList{"i:0|i:0|i:0|t:"});
    EXPECT_EQ(q(QStringLiteral("SELECT FDE3IMPM13, FDE3IMPTAM FROM D00DE3")), QStringList{"r:0|r:0"});
    EXPECT_EQ(q(QStringLiteral("SELECT Id FROM D00ALE")), QStringList{"i:61"});
    EXPECT_EQ(cuenta(QStringLiteral("D00GAN")), 0);
    // The payment row itself is kept; just its two measure codes are emptied.
    EXPECT_EQ(q(QStringLiteral("SELECT FPAGAMB1, FPAGAMB2 FROM D00PAG")), QStringList{"t:|t:"});
}

TEST_F(GuardarCabecera, AnApplicationWithoutAreasLosesItsDeclarationWithoutAQuestion)
{
    crea(1, {"FDECNINGUN", "FDECOVPCAL"});
    t.exec(QStringLiteral("UPDATE D00ASR SET FASRRPUSEC=5"));
    t.exec(QStringLiteral("UPDATE D00DE3 SET FDE3IMPSUP=10, FDE3IMPIC=5, FDE3IMPVCN=1"));
    fila(QStringLiteral("D00PAG"), 63, QStringLiteral("FPAGNUMIMP, FPAGNUMPA"), {1, 1});
    fila(QStringLiteral("D00PAC"), 64, QStringLiteral("FPACNUMIMP, FPACNUMPA"), {1, 1});
    fila(QStringLiteral("T00REI"), 65);
    fila(QStringLiteral("T00REM"), 66);
    // Dropping FDECNINGUN leaves the application with a livestock line but no areas. FDECOVPCAL is
    // still needed, since a header without any aid line or declaration mark is refused.
    CabeceraSolicitud c = cabecera(1, {"FDECOVPCAL"});
    c.marcasCambiadas = true;
    ASSERT_TRUE(GuardarSolicitud(datos, prompter, c, kHoyGuarda));
    // No pending bit is set in this test: the lack of areas is enough for the save to delete these
    // rows.
    for (const char* tabla : {"D00PAG", "D00PAC", "T00REI", "T00REM"})
        EXPECT_EQ(cuenta(QLatin1String(tabla)), 0) << tabla;
    // D00ASR keeps its single row with the same key, but its content goes back to the start, 5
    // becoming 0.
    EXPECT_EQ(q(QStringLiteral("SELECT FASRCIFNIF, FASRCODSOL, FASRRPUSEC FROM D00ASR")),
              QStringList{"t:55555555K|i:1|r:0"});
    // The area and allowance amounts are zeroed and FDE3IMPVCN stays, so the total is 0 + 0 + 1 =
    // 1.
    EXPECT_EQ(q(QStringLiteral("SELECT FDE3IMPSUP, FDE3IMPIC, FDE3IMPORT FROM D00DE3")), QStringList{"r:0|r:0|r:1"});
    EXPECT_EQ(q(QStringLiteral("SELECT FDE1SUPERFI FROM D00DE1")), QStringList{"i:0"});
}

TEST_F(GuardarCabecera, LivestockFormsFollowTheirAidLines)
{
    // Suckler cows: the form comes with the line; ovine and dairy forms only with a premium form.
    crea(1, {"FDECPRIVNO", "FDECOVPCAL", "FDECLACCAL"});
    EXPECT_EQ(q(QStringLiteral("SELECT FVN0NUMMAX, FVN0VULMAX, FVN0NUMVLE FROM D00VN0")), QStringList{"i:1|i:0|i:0"});
    EXPECT_EQ(cuenta(QStringLiteral("D00OVC")), 0);
    EXPECT_EQ(cuenta(QStringLiteral("D00LAC")), 0);

    // With this premium form row present, the next save creates the D00OVC and D00LAC forms that
    // the first one left out, although their marks were already set.
    fila(QStringLiteral("D00PGR"), 40);
    CabeceraSolicitud c = cabecera(1, {"FDECPRIVNO", "FDECPAGEXP", "FDECOVPCAL", "FDECLACCAL"});
    c.marcasCambiadas = true;
    ASSERT_TRUE(GuardarSolicitud(datos, prompter, c, kHoyGuarda));
    EXPECT_EQ(q(QStringLiteral("SELECT FVN0NUMMAX, FVN0VULMAX FROM D00VN0")), QStringList{"i:1|i:1"});
    EXPECT_EQ(q(QStringLiteral("SELECT FOVCMAXCAL, FOVCMAXDES, FOVCCAPMAX FROM D00OVC")), QStringList{"i:1|i:0|i:0"});
    EXPECT_EQ(q(QStringLiteral("SELECT FLACMAXDES, FLACMAXCAL, FLACCEROFI FROM D00LAC")), QStringList{"i:0|i:1|i:0"});

    // Giving up the dairy quality line; suckler cows given up while compensation stays keeps the form.
    t.exec(QStringLiteral("UPDATE D00LAC SET FLACCEROFI=1"));
    // These columns are set to 1 so that the zeros read after the save show they were cleared, not
    // that they had been 0 all along.
    t.exec(QStringLiteral("UPDATE D00OVC SET FOVCCERLEC=1"));
    t.exec(QStringLiteral("UPDATE D00VN0 SET FVN0VENLEC=1"));
    t.exec(QStringLiteral("UPDATE D00DE3 SET FDE3IMPVCN=3"));
    // The CAL marks give way to their VUL counterparts, so the ovine and dairy forms are updated
    // rather than deleted: FOVCMAXCAL goes from 1 to 0 and FOVCMAXDES from 0 to 1, and the dairy
    // pair likewise. FDECPAGEXP keeps the suckler cow form alive with FVN0NUMMAX at 0.
    c = cabecera(1, {"FDECPAGEXP", "FDECOVPVUL", "FDECLACVUL"});
    c.marcasCambiadas = true;
    c.pendientes = PendVacas | PendLacCal | PendOvpCal;
    ASSERT_TRUE(GuardarSolicitud(datos, prompter, c, kHoyGuarda));
    EXPECT_EQ(q(QStringLiteral("SELECT FVN0NUMMAX, FVN0VULMAX, FVN0VENLEC FROM D00VN0")), QStringList{"i:0|i:1|i:0"});
    EXPECT_EQ(q(QStringLiteral("SELECT FDE3IMPVCN FROM D00DE3")), QStringList{"r:0"});
    EXPECT_EQ(q(QStringLiteral("SELECT FOVCMAXCAL, FOVCCERLEC, FOVCMAXDES FROM D00OVC")), QStringList{"i:0|i:0|i:1"});
    EXPECT_EQ(q(QStringLiteral("SELECT FLACMAXDES, FLACMAXCAL, FLACCEROFI FROM D00LAC")), QStringList{"i:1|i:0|i:0"});

    // Every line given up: the forms go.
    c = cabecera(1, {"FDECNINGUN"});
    c.marcasCambiadas = true;
    // The bits now name the VUL lines, because those are the ones the previous save left in place.
    c.pendientes = PendVacas | PendLacVul | PendOvpVul;
    ASSERT_TRUE(GuardarSolicitud(datos, prompter, c, kHoyGuarda));
    for (const char* tabla : {"D00PGR", "D00VN0", "D00OVC", "D00LAC"})
        EXPECT_EQ(cuenta(QLatin1String(tabla)), 0) << tabla;
}

// The allowance mark is computed after the dependent data: the row the same save removed no longer counts.
TEST_F(GuardarCabecera, TheAllowanceMarkFollowsTheRowTheSaveRemoved)
{
    crea(1, {"FDECNINGUN", "FDECSOLIC"});
    fila(QStringLiteral("D00ICR"), 60);
    CabeceraSolicitud c = cabecera(1, {"FDECNINGUN", "FDECSOLIC"});
    // The D00ICR row was inserted after crea, so this is the first save to see it. It sets the
    // mark although the header has no change flag.
    ASSERT_TRUE(GuardarSolicitud(datos, prompter, c, kHoyGuarda));
    EXPECT_EQ(q(QStringLiteral("SELECT FDE1CONIC FROM D00DE1")), QStringList{"i:1"});
    c = cabecera(1, {"FDECNINGUN"});
    c.marcasCambiadas = true;
    c.pendientes = PendIC;
    ASSERT_TRUE(GuardarSolicitud(datos, prompter, c, kHoyGuarda));
    EXPECT_EQ(cuenta(QStringLiteral("D00ICR")), 0);
    EXPECT_EQ(q(QStringLiteral("SELECT FDE1CONIC FROM D00DE1")), QStringList{"i:0"});
}

// Two workstations that both showed number 2 for the applicant's new application: both are saved, the second under
// the next number.
TEST_F(GuardarCabecera, TwoWorkstationsCreatingApplicationsForOneApplicantBothSucceed)
{
    crea(1, {"FDECNINGUN"});
    OtroPuesto otro(t.path());
    // The two headers ask for the same number but carry different marks, so the rows read later
    // show which header ended up under which number.
    CabeceraSolicitud a = cabecera(2, {"FDECNINGUN"}, true);
    CabeceraSolicitud b = cabecera(2, {"FDECPUNICO"}, true);
    ASSERT_TRUE(GuardarSolicitud(datos, prompter, a, kHoyGuarda));
    // The error text is added to the failure output; value(0) gives an empty error when the list
    // has none, so building it can't go out of range.
    ASSERT_TRUE(GuardarSolicitud(otro.datos, otro.prompter, b, kHoyGuarda))
        << otro.prompter.errors.value(0).description.toStdString();
    EXPECT_EQ(a.solicitud, 2);
    // The number actually used is written back into the header. A caller must take it from there
    // after the save and not rely on the one it asked for.
    EXPECT_EQ(b.solicitud, 3);
    EXPECT_EQ(q(QStringLiteral("SELECT FDECCODSOL, FDECPUNICO FROM D00DEC ORDER BY FDECCODSOL")),
              (QStringList{"i:1|i:0", "i:2|i:0", "i:3|i:1"}));
    // Three rows in each table mean that the renumbered save wrote its complete set and left
    // nothing behind under number 2.
    for (const char* tabla : {"D00DE1", "D00DE2", "D00DE3", "D00ASR", "D00IMP"})
        EXPECT_EQ(cuenta(QLatin1String(tabla)), 3) << tabla;
    EXPECT_TRUE(prompter.errors.isEmpty());
}

// The header is written over what the window read: a change another workstation made since then refuses the save
// (the data object's 9001) and nothing is written; read again, the header saves.
TEST_F(GuardarCabecera, AHeaderChangedSinceTheWindowReadItIsNotOverwritten)
{
    crea(1, {"FDECNINGUN"});
    CabeceraSolicitud c;
    // The header comes from a read and not from cabecera, because the conflict is judged against
    // the rows as they were read. Reading has to come before the other workstation's change.
    ASSERT_FALSE(CargaDatosSolicitudes(datos, kCifGuarda, 1, false, c));
    ASSERT_FALSE(c.nueva);
    OtroPuesto otro(t.path());
    Error e;
    // LeerFila returns true when it succeeds, unlike the calls around it, which return an error;
    // hence ASSERT_TRUE here and ASSERT_FALSE next to it.
    ASSERT_TRUE(otro.datos.LeerFila(QStringLiteral("D00DE3"), QStringLiteral("FDE3CIFNIF=?"), {kCifGuarda}, e));
    otro.datos.Campo(QStringLiteral("D00DE3"), QStringLiteral("FDE3OBSERV"), QStringLiteral("del otro puesto"));
    ASSERT_FALSE(otro.datos.Actualizar(QStringLiteral("D00DE3"), true));
    // Taken after the other workstation's update, so an equal snapshot later also proves that its
    // text was not overwritten.
    const QStringList antes = todo();

    c.observaciones = QStringLiteral("mía");
    EXPECT_FALSE(GuardarSolicitud(datos, prompter, c, kHoyGuarda));
    // A conflict is reported as an error with its number, whereas the refusal for a closed
    // application is a plain message.
    ASSERT_EQ(prompter.errors.size(), 1);
    EXPECT_EQ(prompter.errors[0].number, ErrorNumber::RowChanged);
    EXPECT_EQ(todo(), antes);

    // Reading again picks up the other workstation's row, so the user's text has to be entered
    // once more before the second save.
    ASSERT_FALSE(CargaDatosSolicitudes(datos, kCifGuarda, 1, false, c));
    c.observaciones = QStringLiteral("mía");
    EXPECT_TRUE(GuardarSolicitud(datos, prompter, c, kHoyGuarda));
    EXPECT_EQ(q(QStringLiteral("SELECT FDE3OBSERV FROM D00DE3")), QStringList{"t:mía"});
}

TEST_F(GuardarCabecera, EverySaveOfAModificationRemovesItsPremiumForm)
{
    crea(1, {"FDECNINGUN"});
    fila(QStringLiteral("D00PGR"), 40);
    t.exec(QStringLiteral("UPDATE D00DE3 SET FDE3IMPVCN=3, FDE3IMPIC=4, FDE3IMPSUP=1"));
    CabeceraSolicitud c = cabecera(1, {"FDECNINGUN"});
    // This is the sole reason for the clearing: the marks are unchanged and neither a change flag
    // nor a pending bit is set.
    c.modificacion = true;
    ASSERT_TRUE(GuardarSolicitud(datos, prompter, c, kHoyGuarda));
    EXPECT_EQ(cuenta(QStringLiteral("D00PGR")), 0);
    // The amounts 3 and 4 go with the form while the area amount stays, so the total is 0 + 0 + 1
    // = 1.
    EXPECT_EQ(q(QStringLiteral("SELECT FDE3IMPVCN, FDE3IMPIC, FDE3IMPORT FROM D00DE3")), QStringList{"r:0|r:0|r:1"});
}

}  // namespace
