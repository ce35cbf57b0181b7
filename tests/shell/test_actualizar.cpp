#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QSet>
#include <QSettings>
#include <QTemporaryDir>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <optional>
#include <gtest/gtest.h>

#include "ado_fixture.h"  // failure messages that show texts
#include "applicants/guardar_solicitante.h"
#include "consultas_anteriores.h"
#include "db_snapshot.h"
#include "declaration/referencia_cultivo.h"
#include "declaration/rejilla_parcelas.h"
#include "incidences/composicion.h"
#include "incidences/diagnostico.h"
#include "incidences/edicion_lineas.h"
#include "incidences/fichas.h"
#include "incidences/guardar_ficha.h"
#include "incidences/importar_diagnostico.h"
#include "incidences/lineas_ficha.h"
#include "livestock/formularios_ganaderos.h"
#include "livestock/guardar_ganaderas.h"
#include "shell/upgrade/actualizacion_propia.h"
#include "shell/upgrade/funciones_actualizar.h"
#include "shell/session/funciones_globales.h"
#include "shell/db/schema.h"
#include "shell/text/system_errors.h"
#include "shell/text/settings.h"
#include "shell/text/text_file.h"
#include "shell/text/value_readers.h"
#include "shell/upgrade/actualizacion_propia.h"
#include "support/fake_prompter.h"
#include "support/fichero_diagnostico.h"
#include "support/solicitudes_impresion.h"
#include "support/bases_anteriores.h"
#include "support/test_db.h"

using namespace Funciones;
using namespace BasesAnteriores;
using DbSnapshot::rows;

namespace {

const QString kProgramFolder = QStringLiteral(SURCANO_SHARE_DIR);

// A database with a capture post at some version, the empty incidences database beside it, and the upgrade's
// surroundings recorded.
struct Upgrade {
    std::optional<TestDb> propia;
    TestDb& t;
    FakePrompter prompter;
    QList<int> steps;
    int aloneChecks = 0;
    int exclusiveEnds = 0;
    bool alone = true;
    EntornoActualizacion env;

    explicit Upgrade(const QVariant& version = QStringLiteral("1400"), bool withPost = true)
        : propia(std::in_place), t(*propia)
    {
        prepara(version, withPost);
    }
    // A database made elsewhere; an incidences database already beside it stays.
    Upgrade(TestDb& db, const QVariant& version) : t(db) { prepara(version, true); }
    void prepara(const QVariant& version, bool withPost)
    {
        if (!QFile::exists(incidences())) {
            const Error e = Schema::createAuxFile(QStringLiteral("incidences/aux/Incidencias.mdb.sql"), incidences());
            EXPECT_FALSE(e) << e.description.toStdString();
        }
        if (withPost) {
            t.exec(QStringLiteral("INSERT INTO M00ENT (Id, FENTCODIGO, FENTNOMBRE, FENTRESPON, FENTNIFRES, FENTCARGO, "
                                  "FENTNENVIO, FENTREMAMB, FENTREMINC, FENTREMSIP, FENTIXENWEB, FENTVERSION) VALUES "
                                  "(1, '203100001', 'OFICINA', 'RESPONSABLE', '12345678Z', 'JEFE', 0, 0, 0, 0, '', ?)"),
                   {version});
        }
        env.prompter = &prompter;
        env.carpetaPrograma = kProgramFolder;
        env.carpetaDatos = t.folder();
        env.estaSoloEnRed = [this] {
            ++aloneChecks;
            if (!alone) prompter.message(QStringLiteral("Debe estar solo en la red"), Icon::Warning, {});
            return alone;
        };
        env.finProcesoExclusivo = [this] { ++exclusiveEnds; };
        env.pasoTerminado = [this](int n) { steps << n; };
    }
    QString incidences() const { return t.folder() + QStringLiteral("/Incidencias.mdb"); }
    bool run() { return ActualizarBD(t.db(), env); }
    QString version() { return t.scalar(QStringLiteral("SELECT FENTVERSION FROM M00ENT")).toString(); }
};

// Texts one a line, as a failure shows them.
std::string lineas(const QStringList& textos) { return textos.join(QLatin1Char('\n')).toStdString(); }

QStringList templateStructure()
{
    TestDb fresh;
    return DbSnapshot::structure(fresh.db());
}

// A copy of the program folder without one file.
struct ProgramFolderWithout {
    QTemporaryDir dir;
    explicit ProgramFolderWithout(const QString& missing)
    {
        const QDir share(kProgramFolder);
        for (const QString& f : share.entryList(QDir::Files)) {
            if (f != missing) QFile::copy(share.filePath(f), dir.filePath(f));
        }
    }
};

}  // namespace

TEST(ActualizarBD, UpgradingTheTemplateChangesNothing)
{
    Upgrade u;
    SqliteDatabase inc;
    ASSERT_FALSE(inc.open(u.incidences()));
    const QStringList before = DbSnapshot::everything(u.t.db(), {QStringLiteral("M00ENT")});
    const QStringList incBefore = DbSnapshot::everything(inc);

    ASSERT_TRUE(u.run());
    EXPECT_EQ(u.steps, PasosActualizacion());
    EXPECT_EQ(u.version(), QStringLiteral("1450"));
    EXPECT_EQ(sVersionBD, QStringLiteral("1450"));
    EXPECT_TRUE(u.prompter.log.isEmpty()) << u.prompter.texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(u.aloneChecks, 1);
    EXPECT_EQ(u.exclusiveEnds, 1);

    const QStringList after = DbSnapshot::everything(u.t.db(), {QStringLiteral("M00ENT")});
    EXPECT_EQ(before.size(), after.size());
    for (qsizetype i = 0; i < qMin(before.size(), after.size()); ++i)
        ASSERT_EQ(before[i].toStdString(), after[i].toStdString()) << "first difference at line " << i;
    EXPECT_EQ(incBefore, DbSnapshot::everything(inc));
}

TEST(ActualizarBD, RunsTheStepsAboveTheRecordedVersion)
{
    const QList<int> all = PasosActualizacion();
    struct Case {
        QVariant version;
        QList<int> steps;
    } cases[] = {
        {QStringLiteral("1420"), {1421, 1430, 1440, 1441, 1450}},
        {QStringLiteral("1410"), {1411, 1420, 1421, 1430, 1440, 1441, 1450}},
        {QStringLiteral("1441"), {1450}},
        {QStringLiteral(""), all},
    };
    for (const Case& c : cases) {
        Upgrade u(c.version);
        EXPECT_TRUE(u.run()) << c.version.toString().toStdString();
        EXPECT_EQ(u.steps, c.steps) << c.version.toString().toStdString();
        EXPECT_EQ(u.version(), QStringLiteral("1450"));
    }
}

TEST(ActualizarBD, CurrentDatabaseOrNoCapturePostNeedsNothing)
{
    for (bool withPost : {true, false}) {
        Upgrade u(QStringLiteral("1450"), withPost);
        const QStringList before = DbSnapshot::everything(u.t.db());
        EXPECT_TRUE(u.run());
        EXPECT_TRUE(u.steps.isEmpty());
        EXPECT_EQ(u.aloneChecks, 0);
        EXPECT_TRUE(u.prompter.log.isEmpty());
        EXPECT_EQ(before, DbSnapshot::everything(u.t.db()));
    }
}

TEST(ActualizarBD, NewerDatabaseIsRefused)
{
    Upgrade u(QStringLiteral("1460"));
    const QStringList before = DbSnapshot::everything(u.t.db());
    EXPECT_FALSE(u.run());
    ASSERT_EQ(u.prompter.log.size(), 1);
    EXPECT_EQ(
        u.prompter.log[0].text,
        QStringLiteral("La versión de la base de datos (1460) es más moderna que la versión del programa (1450)\r\n"
                       "Para trabajar con esta base de datos es necesario que actualice el programa a la versión "
                       "1460"));
    EXPECT_EQ(u.prompter.log[0].icon, Icon::Critical);
    EXPECT_EQ(before, DbSnapshot::everything(u.t.db()));
}

// A database of an older version is told the version it would be brought to; one already at the program's version
// whose cut step's work is left to finish, that work.
TEST(ActualizarBD, AnotherUserConnectedRefusesAndLeavesTheDatabaseAlone)
{
    const struct {
        const char* version;
        bool copiaCortada;
        QString mensaje;
    } casos[] = {
        {"1401", false,
         QStringLiteral(
             "Para actualizar el programa SURCANO a la versión 1450 no debe haber ningún usuario conectado a "
             "la base de datos. Asegúrese de que no hay usuarios conectados e inténtelo de nuevo.")},
        {"1450", true,
         QStringLiteral("Hay que terminar una actualización de la base de datos que quedó interrumpida, y para ello no "
                        "debe haber ningún otro usuario conectado a la base de datos. Asegúrese de que no hay usuarios "
                        "conectados e inténtelo de nuevo.")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.version);
        Upgrade u{QString::fromLatin1(c.version)};
        if (c.copiaCortada) {
            tablaDe1401(u.t, QStringLiteral("M00API"));
            reconstruccionCortada(u.t, QStringLiteral("M00API"), 3);
        }
        u.alone = false;
        const QStringList before = DbSnapshot::everything(u.t.db());
        EXPECT_FALSE(u.run());
        EXPECT_EQ(lineas(u.prompter.texts()), lineas({QStringLiteral("Debe estar solo en la red"), c.mensaje}));
        ASSERT_EQ(u.prompter.log.size(), 2);
        EXPECT_EQ(u.prompter.log[1].icon, Icon::Critical);
        EXPECT_TRUE(u.steps.isEmpty());
        EXPECT_EQ(before, DbSnapshot::everything(u.t.db()));
    }
}

TEST(ActualizarBD, TheTemplateOfAnEarlierReleaseUpgradesToTheTemplatePieceByPiece)
{
    // Kept as that release delivered it: what has changed in the template since must come with its upgrade step.
    QFile dump(QStringLiteral(SURCANO_TESTS_DIR "/shell/fixtures/plantilla_nivel10.sql"));
    ASSERT_TRUE(dump.open(QIODevice::ReadOnly)) << dump.fileName().toStdString();
    Upgrade u(QStringLiteral("1450"), false);
    SqliteDatabase earlier;
    ASSERT_FALSE(earlier.open(u.t.emptyFile(QStringLiteral("anterior.db3")), SqliteDatabase::Mode::Create));
    const Error e = earlier.execScript(QString::fromUtf8(dump.readAll()));
    ASSERT_FALSE(e) << e.description.toStdString();

    ASSERT_TRUE(ActualizarBD(earlier, u.env)) << u.prompter.texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(u.prompter.log.isEmpty()) << u.prompter.texts().join(QLatin1Char('\n')).toStdString();
    const QMap<QString, QString> upgraded = DbSnapshot::pieces(earlier);
    const QMap<QString, QString> expected = DbSnapshot::pieces(u.t.db());
    for (const char* kind : {"table ", "column ", "index ", "view ", "row of "}) {
        const QStringList read = expected.keys();
        ASSERT_TRUE(std::any_of(read.begin(), read.end(), [&](const QString& n) { return n.startsWith(kind); }))
            << kind;
    }
    QStringList names = upgraded.keys() + expected.keys();
    names.removeDuplicates();
    names.sort();
    for (const QString& name : names) EXPECT_EQ(upgraded.value(name), expected.value(name)) << name.toStdString();
}

TEST(ActualizarBD, Structure1401UpgradesToTheTemplateStructure)
{
    const QStringList expected = templateStructure();
    Upgrade u(QStringLiteral("1401"));
    // Such a database had none of the program's own steps either: they run after the release's.
    ASSERT_NO_FATAL_FAILURE(aNivel(u.t, 0));
    toStructure1401(u.t);
    ASSERT_NE(DbSnapshot::structure(u.t.db()), expected);
    ASSERT_TRUE(u.run()) << u.prompter.texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(u.steps.first(), 1402);
    const QStringList after = DbSnapshot::structure(u.t.db());
    EXPECT_EQ(after.join(QLatin1Char('\n')).toStdString(), expected.join(QLatin1Char('\n')).toStdString());
    EXPECT_EQ(u.t.scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
}

TEST(ActualizarBD, StepsConvertTheRowsOfAnOlderDatabase)
{
    Upgrade u(QStringLiteral("1401"));
    toStructure1401(u.t);
    TestDb& t = u.t;
    t.exec(QStringLiteral("INSERT INTO M00962 VALUES ('03', '001', '7', '12')"));
    t.exec(QStringLiteral("UPDATE M00ERR SET FERRCODERR = 2436 WHERE Id = 129"));  // an older text of 2436
    t.exec(QStringLiteral("DELETE FROM M00ERR WHERE Id = 2015"));
    t.exec(
        QStringLiteral("UPDATE M00ERR SET FERRNOMBRE = 'viejo', FERRNOMSUB = 'viejo' WHERE FERRCODERR IN (848, 815)"));
    t.exec(QStringLiteral("DELETE FROM M00VAR WHERE Id IN (4554, 4566)"));
    t.exec(QStringLiteral("UPDATE M00VAR SET FVARNOMBRE = 'LIDIA' WHERE FVARCODPRD = '081' AND FVARCODIGO = '189'"));
    t.exec(QStringLiteral("DELETE FROM M00VAL WHERE FVALNUMINC IN (953, 954)"));
    t.exec(QStringLiteral("INSERT INTO M00PHF (Id, FPHFNUMREG, FPHFNOMBRE) VALUES (70, 3102, 'DESAPARECIDA')"));
    t.exec(QStringLiteral("INSERT INTO D00INC VALUES (1, 'X', 204)"));
    // Areas of more than two decimals, and history lines of enclosures with and without a current line.
    t.exec(
        QStringLiteral("INSERT INTO D00PAG (Id, FPAGCIFNIF, FPAGCODSOL, FPAGNUMIMP, FPAGNUMPA, FPAGSUPPA, FPAGCODPRD, "
                       "FPAGCODVAR) VALUES (1, 'A', 1, 1, 1, 1.23456, '001', '000'), "
                       "(2, 'A', 1, 1, 2, NULL, '003', '000')"));
    t.exec(
        QStringLiteral("INSERT INTO D00PCA (Id, FPCACIFNIF, FPCACODPRV, FPCACODMUN, FPCAPOLIGO, FPCAPARCE, FPCARECINT, "
                       "FPCASUPCAT, FPCACAP, FPCACOEAUT) VALUES (1, 'A', '03', '001', 1, 2, 3, 4.5678, 80, NULL)"));
    t.exec(
        QStringLiteral("INSERT INTO D00PAC (Id, FPACCIFNIF, FPACCODSOL, FPACNUMIMP, FPACNUMPA, FPACNUMPAC, FPACCODPRV, "
                       "FPACCODMUN, FPACPOLIGO, FPACPARCE, FPACRECINT, FPACSUPSEM, FPACSUPSOL) VALUES "
                       "(1, 'A', 1, 1, 1, 1, '03', '001', 1, 2, 3, 1.111, 2.35)"));
    t.exec(
        QStringLiteral("INSERT INTO D00HPC (Id, FHPCCIFNIF, FHPCCODSOL, FHPCCODPRV, FHPCCODMUN, FHPCPOLIGO, FHPCPARCE, "
                       "FHPCRECINT) VALUES (1, 'A', 1, '03', '001', 1, 2, 3), (2, 'A', 1, '03', '001', 1, 2, 9)"));

    ASSERT_TRUE(u.run()) << u.prompter.texts().join(QLatin1Char('\n')).toStdString();
    SqliteDatabase& db = t.db();
    EXPECT_EQ(rows(db, QStringLiteral("SELECT * FROM M00962")), QStringList({"t:03|t:001|i:7|i:12"}));
    EXPECT_EQ(
        rows(db, QStringLiteral("SELECT Id, FERRCODERR FROM M00ERR WHERE FERRCODERR IN (2436, 2445) ORDER BY Id")),
        QStringList({"i:129|i:2445", "i:2015|i:2436"}));
    EXPECT_EQ(rows(db, QStringLiteral("SELECT FERRNOMBRE FROM M00ERR WHERE FERRCODERR = 848")),
              QStringList({"t:Superficie declarada de FBªAA de Frutos de Cáscara en la campaña 2013"}));
    EXPECT_EQ(rows(db, QStringLiteral("SELECT FVARNOMBRE, FVARLINAYU FROM M00VAR WHERE Id IN (4400, 4554, 4566) "
                                      "ORDER BY Id")),
              QStringList({"t:LYDIA|t:KLRU", "t:ASTERIX|t:AORU", "t:SIN VARIEDAD|t:RU"}));
    EXPECT_EQ(rows(db, QStringLiteral("SELECT Id, FVALNUMINC FROM M00VAL WHERE Id = 2188 ORDER BY FVALNUMINC")),
              QStringList({"i:2188|i:953", "i:2188|i:954"}));
    EXPECT_EQ(rows(db, QStringLiteral("SELECT count(*) FROM M00PHF WHERE FPHFNUMREG = 3102")), QStringList({"i:0"}));
    // The old diagnostic table is replaced by the present one: its rows must be imported again.
    EXPECT_EQ(rows(db, QStringLiteral("SELECT count(*) FROM D00INC")), QStringList({"i:0"}));
    EXPECT_EQ(rows(db, QStringLiteral("SELECT FPAGSUPPA, FPAGCODVAR FROM D00PAG ORDER BY Id")),
              QStringList({"r:1.23|t:...", "NULL|t:000"}));
    EXPECT_EQ(rows(db, QStringLiteral("SELECT FPCASUPCAT FROM D00PCA")), QStringList({"r:4.5700000000000003"}));
    EXPECT_EQ(rows(db, QStringLiteral("SELECT FPACSUPSEM FROM D00PAC")), QStringList({"r:1.1100000000000001"}));
    EXPECT_EQ(rows(db, QStringLiteral("SELECT Id, FHPCCAP, FHPCCOEAUT, FHPCSUPSOL FROM D00HPC ORDER BY Id")),
              QStringList({"i:1|i:80|i:0|r:2.3500000000000001", "i:2|i:0|i:0|r:0"}));
    EXPECT_EQ(rows(db, QStringLiteral("SELECT FMUNCODPRV || FMUNCODMUN FROM M00MUN WHERE FMUNCOLDES = 'S' ORDER BY 1")),
              QStringList({"t:03001", "t:16001", "t:30001", "t:44001"}));
    EXPECT_FALSE(db.tableExists(QStringLiteral("MUN_COL_TOTAL_2013")));

    // A second run finds nothing to do.
    t.exec(QStringLiteral("UPDATE M00ENT SET FENTVERSION = '1401'"));
    const QStringList before = DbSnapshot::everything(db, {QStringLiteral("M00ENT")});
    ASSERT_TRUE(u.run());
    EXPECT_EQ(before, DbSnapshot::everything(db, {QStringLiteral("M00ENT")}));
}

// An earlier release ran its steps outside a transaction: one cut in its middle left its work table, or the copy of a
// table it was rebuilding, which the step once recorded kept for good. The next start finishes that work, whether the
// step is recorded or not: the rows of the copy that the rebuilt table lacks are added, the copy and the work table
// dropped, and the structure is the template's.
TEST(ActualizarBD, WhatACutStepLeftIsFinishedByTheNextStartWhetherOrNotItIsRecorded)
{
    const QStringList esperada = templateStructure();
    const QStringList filas = {"t:03|t:001|i:7|i:12", "t:03|t:001|i:7|i:12", "t:44|t:002|r:1.5|i:5"};
    const struct {
        const char* caso;
        const char* version;
        int sentencias;  // of the rebuild of M00962 that ran; 0: step 1411's work table instead
    } casos[] = {
        {"sólo la copia", "1401", 1},
        {"la tabla nueva vacía", "1401", 2},
        {"las filas copiadas", "1401", 3},
        {"sólo la copia, paso anotado", "1450", 1},
        {"la tabla nueva vacía, paso anotado", "1450", 2},
        {"las filas copiadas, paso anotado", "1450", 3},
        {"tabla de trabajo", "1410", 0},
        {"tabla de trabajo, paso anotado", "1411", 0},
        {"tabla de trabajo de una versión actual", "1450", 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        Upgrade u{QString::fromLatin1(c.version)};
        if (c.sentencias > 0) {
            if (QLatin1String(c.version) == QLatin1String("1401")) {
                ASSERT_NO_FATAL_FAILURE(aNivel(u.t, 0));
                toStructure1401(u.t);
            } else {
                tablaDe1401(u.t, QStringLiteral("M00962"));
            }
            u.t.exec(QStringLiteral("INSERT INTO M00962 VALUES ('03', '001', '7', '12'), ('03', '001', '7', '12'), "
                                    "('44', '002', '1.5', 5)"));
            reconstruccionCortada(u.t, QStringLiteral("M00962"), c.sentencias);
            ASSERT_TRUE(u.t.db().tableExists(QStringLiteral("M00962vieja")));
        } else {
            ASSERT_FALSE(
                EjecutaScript(u.t.db(), kProgramFolder, QStringLiteral("\\Surcanov1411_script.sql"), u.prompter));
            ASSERT_TRUE(u.t.db().tableExists(QStringLiteral("MUN_COL_TOTAL_2013")));
        }
        if (!u.run()) {
            ADD_FAILURE() << "the start failed: " << u.prompter.texts().join(QLatin1Char('\n')).toStdString();
            continue;
        }
        EXPECT_EQ(u.version(), QStringLiteral("1450"));
        EXPECT_EQ(DbSnapshot::structure(u.t.db()).join(QLatin1Char('\n')).toStdString(),
                  esperada.join(QLatin1Char('\n')).toStdString());
        if (c.sentencias > 0) {
            EXPECT_EQ(rows(u.t.db(), QStringLiteral("SELECT * FROM M00962 ORDER BY rowid")), filas);
        }
        // Nothing is left for a later start.
        const QStringList despues = DbSnapshot::everything(u.t.db());
        u.steps.clear();
        ASSERT_TRUE(u.run());
        EXPECT_EQ(u.steps, QList<int>());
        EXPECT_EQ(DbSnapshot::everything(u.t.db()), despues);
    }
}

TEST(ActualizarBD, DiagnosticTableOfThePresentFormKeepsItsRows)
{
    Upgrade u(QStringLiteral("1430"));
    u.t.exec(QStringLiteral("INSERT INTO D00INC (FINCNUMVAL, fIncCifNif, CD_CRITERI) VALUES (3, 'A', 204)"));
    ASSERT_TRUE(u.run());
    EXPECT_EQ(u.t.scalar(QStringLiteral("SELECT count(*) FROM D00INC")).toInt(), 1);
}

TEST(ActualizarBD, MissingScriptStopsAtTheLastFinishedStep)
{
    ProgramFolderWithout folder(QStringLiteral("Surcanov1450_script.sql"));
    Upgrade u(QStringLiteral("1430"));
    u.env.carpetaPrograma = folder.dir.path();
    EXPECT_FALSE(u.run());
    EXPECT_EQ(u.version(), QStringLiteral("1441"));
    EXPECT_EQ(u.steps, QList<int>({1440, 1441}));
    EXPECT_EQ(u.prompter.texts(),
              QStringList({QStringLiteral("No se encuentra el archivo \\Surcanov1450_script.sql.")}));
    ASSERT_EQ(u.prompter.errors.size(), 1);
    EXPECT_EQ(u.prompter.errors[0].number, 53);
    EXPECT_EQ(u.prompter.errors[0].module, QStringLiteral("Funciones.bas"));
    EXPECT_EQ(u.prompter.errors[0].procedure, QStringLiteral("ActualizarBD"));
    EXPECT_EQ(u.exclusiveEnds, 1);

    // The next start resumes with that step.
    u.env.carpetaPrograma = kProgramFolder;
    u.steps.clear();
    EXPECT_TRUE(u.run());
    EXPECT_EQ(u.steps, QList<int>({1450}));
}

TEST(ActualizarBD, MissingUpdateDatabaseIsNamed)
{
    ProgramFolderWithout folder(QStringLiteral("Surcanov1404.mdb"));
    Upgrade u(QStringLiteral("1401"));
    u.env.carpetaPrograma = folder.dir.path();
    EXPECT_FALSE(u.run());
    EXPECT_EQ(u.version(), QStringLiteral("1403"));
    EXPECT_EQ(u.prompter.texts(), QStringList({QStringLiteral("No se encontró la base de datos \\Surcanov1404.mdb, "
                                                              "debe colocarla en el mismo lugar que el ejecutable de "
                                                              "la Pac")}));
    EXPECT_EQ(u.prompter.errors.size(), 1);
}

TEST(ActualizarBD, FailedStepLeavesNothingOfItsOwn)
{
    Upgrade u(QStringLiteral("1401"));
    toStructure1401(u.t);
    // Two lines with the same key: the unique index cannot be made.
    u.t.exec(QStringLiteral("INSERT INTO D00DEC (Id, FDECCIFNIF, FDECCODSOL) VALUES (1, 'A', 1), (2, 'A', 1)"));
    EXPECT_FALSE(u.run());
    EXPECT_EQ(u.version(), QStringLiteral("1401"));
    EXPECT_EQ(u.prompter.errors.size(), 1);
    // The rebuilds of the step were undone with it.
    EXPECT_EQ(rows(u.t.db(), QStringLiteral("SELECT type FROM pragma_table_info('M00962')")),
              QStringList({"t:", "t:", "t:", "t:"}));
    EXPECT_FALSE(u.t.db().tableExists(QStringLiteral("M00962vieja")));
}

TEST(ActualizarBD, UpdateDatabaseTableIsCopiedIntoTheIncidencesDatabase)
{
    ProgramFolderWithout folder(QStringLiteral("Surcanov1404.mdb"));
    {
        SqliteDatabase update;
        ASSERT_FALSE(
            update.open(folder.dir.filePath(QStringLiteral("SURCANOV1404.MDB")), SqliteDatabase::Mode::Create));
        ASSERT_FALSE(update.execScript(QStringLiteral(
            "CREATE TABLE M00847 (CD_PROVINCIA TEXT, CD_MUNICIPIO TEXT, CD_POLIGONO INTEGER, CD_PARCELA INTEGER, "
            "CD_RECINTO INTEGER, NU_SUPVAL INTEGER, CD_NUEVO TEXT);"
            "INSERT INTO M00847 VALUES ('03', '001', 1, 2, 3, 150, 'X'), ('03', '001', 1, 2, 3, 150, 'X');")));
    }
    // The program's files are only read: another process writing to one (or a folder the user cannot write to)
    // does not stop the upgrade.
    SqliteDatabase writer;
    ASSERT_FALSE(writer.open(folder.dir.filePath(QStringLiteral("SURCANOV1404.MDB"))));
    ASSERT_FALSE(writer.execScript(QStringLiteral("BEGIN IMMEDIATE")));
    Upgrade u(QStringLiteral("1403"));
    u.env.carpetaPrograma = folder.dir.path();
    ASSERT_TRUE(u.run()) << u.prompter.texts().join(QLatin1Char('\n')).toStdString();
    writer.execScript(QStringLiteral("ROLLBACK"));
    SqliteDatabase inc;
    ASSERT_FALSE(inc.open(u.incidences()));
    EXPECT_EQ(rows(inc, QStringLiteral("SELECT * FROM M00847")),
              QStringList({"t:03|t:001|i:1|i:2|i:3|i:150|t:X", "t:03|t:001|i:1|i:2|i:3|i:150|t:X"}));
    // The other incidence tables were left as they were.
    EXPECT_TRUE(inc.tableExists(QStringLiteral("ConvSigPac")));
}

TEST(ActualizarBD, UpdateDatabaseWithAnUnusableColumnIsRefusedBeforeAnySql)
{
    ProgramFolderWithout folder(QStringLiteral("Surcanov1404.mdb"));
    {
        SqliteDatabase update;
        ASSERT_FALSE(
            update.open(folder.dir.filePath(QStringLiteral("Surcanov1404.mdb")), SqliteDatabase::Mode::Create));
        // A name that would close the column list of the copy's definition.
        ASSERT_FALSE(update.execScript(
            QStringLiteral("CREATE TABLE M00847 (\"CD_PROVINCIA\"\" TEXT) --\" TEXT, CD_MUNICIPIO TEXT);"
                           "INSERT INTO M00847 VALUES ('03', '001');")));
    }
    Upgrade u(QStringLiteral("1403"));
    u.env.carpetaPrograma = folder.dir.path();
    EXPECT_FALSE(u.run());
    EXPECT_EQ(u.version(), QStringLiteral("1403"));
    ASSERT_EQ(u.prompter.errors.size(), 1);
    EXPECT_TRUE(u.prompter.errors[0].description.contains(QStringLiteral("columna no válida en la tabla M00847")))
        << u.prompter.errors[0].description.toStdString();
}

TEST(ColumnProcedures, AddChangeAndDropColumns)
{
    TestDb t;
    FakePrompter p;
    SqliteDatabase& db = t.db();
    t.exec(QStringLiteral("CREATE TABLE T (Id INTEGER, A TEXT, B INTEGER)"));
    t.exec(QStringLiteral("INSERT INTO T VALUES (1, '', 5), (2, 'x', NULL)"));

    EXPECT_TRUE(
        AñadeCampoMDB(db, QStringLiteral("T"), QStringLiteral("a"), TipoCampo::Texto, 50, QString(), true, 0, p));
    EXPECT_EQ(db.columns(QStringLiteral("T")), QStringList({"Id", "A", "B"}));
    EXPECT_TRUE(
        AñadeCampoMDB(db, QStringLiteral("T"), QStringLiteral("C"), TipoCampo::Texto, 150, QString(), true, 0, p));
    EXPECT_EQ(rows(db, QStringLiteral("SELECT C FROM T")), QStringList({"t:", "t:"}));

    // A text column keeps its values, an empty text becomes one blank, and the column goes last.
    EXPECT_TRUE(
        ModificaCampoMDB(db, QStringLiteral("T"), QStringLiteral("A"), TipoCampo::Texto, 10, QVariant(), false, p));
    EXPECT_EQ(db.columns(QStringLiteral("T")), QStringList({"Id", "B", "C", "A"}));
    EXPECT_EQ(rows(db, QStringLiteral("SELECT A FROM T ORDER BY Id")), QStringList({"t: ", "t:x"}));
    EXPECT_TRUE(ModificaCampoMDB(db, QStringLiteral("T"), QStringLiteral("B"), TipoCampo::Doble, 0, 0, true, p));
    EXPECT_EQ(rows(db, QStringLiteral("SELECT B FROM T ORDER BY Id")), QStringList({"r:5", "NULL"}));

    EXPECT_TRUE(BorraCampoMDB(db, QStringLiteral("T"), QStringLiteral("C"), p));
    EXPECT_EQ(db.columns(QStringLiteral("T")), QStringList({"Id", "A", "B"}));
    EXPECT_TRUE(p.errors.isEmpty());

    // A name that is not a plain identifier never reaches the statement.
    EXPECT_FALSE(AñadeCampoMDB(db, QStringLiteral("T; DROP TABLE T"), QStringLiteral("D"), TipoCampo::Texto, 1,
                               QString(), true, 0, p));
    EXPECT_FALSE(BorraCampoMDB(db, QStringLiteral("T"), QStringLiteral("nada"), p));
    EXPECT_EQ(p.errors.size(), 2);
    EXPECT_TRUE(db.tableExists(QStringLiteral("T")));
}

TEST(ColumnProcedures, ExisteCampoIgnoresLetterCase)
{
    EXPECT_TRUE(ExisteCampo({QStringLiteral("FUSUDIRPSU")}, QStringLiteral("fUsuDirPsu")));
    EXPECT_FALSE(ExisteCampo({QStringLiteral("FUSUDIRPSU")}, QStringLiteral("FUSUDIRPS")));
    EXPECT_FALSE(ExisteCampo({}, QString()));
}

TEST(EjecutaScript, RunsTheFileAsOneBatch)
{
    TestDb t;
    FakePrompter p;
    QTemporaryDir folder;
    QFile f(folder.filePath(QStringLiteral("Prueba.SQL")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("CREATE TABLE X (A TEXT);\r\nINSERT INTO X VALUES ('\xe1');\r\nINSERT INTO Y VALUES (1);\r\n");
    f.close();
    // A failing statement undoes the whole batch.
    const Error e = EjecutaScript(t.db(), folder.path(), QStringLiteral("\\prueba.sql"), p);
    EXPECT_TRUE(e.isSet());
    EXPECT_FALSE(t.db().tableExists(QStringLiteral("X")));

    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("CREATE TABLE X (A TEXT);\r\nINSERT INTO X VALUES ('\xe1');\r\n");
    f.close();
    EXPECT_FALSE(EjecutaScript(t.db(), folder.path(), QStringLiteral("\\prueba.sql"), p));
    EXPECT_EQ(rows(t.db(), QStringLiteral("SELECT A FROM X")), QStringList({QStringLiteral("t:á")}));
    EXPECT_TRUE(p.log.isEmpty());

    // A script that is not there is told by name, and its error names the file where it was looked for.
    const Error falta = EjecutaScript(t.db(), folder.path(), QStringLiteral("\\falta.sql"), p);
    EXPECT_EQ(p.texts(), QStringList{QStringLiteral("No se encuentra el archivo \\falta.sql.")});
    EXPECT_EQ(falta.number, ErrorNumber::FileNotFoundText);
    EXPECT_EQ(falta.description.toStdString(),
              (SystemError::sentence(SystemError::Kind::NotFound, folder.filePath(QStringLiteral("falta.sql"))) +
               QStringLiteral(" (") + QString::fromLocal8Bit(std::strerror(ENOENT)) + QLatin1Char(')'))
                  .toStdString());
}

namespace {
class FakeWorking : public ProgressWindow {
public:
    struct Sink : ProgressSink {
        int cancelAt = -1;
        int value = 0;
        int maximum = 0;
        QList<int> values;
        QStringList texts;
        // Each value with the text shown when it came.
        QList<QPair<QString, int>> valuesWithText;
        // Each text with the value the bar had when it came, which the window repaints with it.
        QList<QPair<QString, int>> textsWithValue;
        void setRange(int, int max) override { maximum = max; }
        void setValue(int v) override
        {
            value = v;
            values << v;
            valuesWithText.append({texts.isEmpty() ? QString() : texts.last(), v});
        }
        void setText(const QString& t) override
        {
            texts << t;
            textsWithValue.append({t, value});
        }
        bool cancelled() const override { return cancelAt >= 0 && value >= cancelAt; }
    } sink;
    QStringList shown;
    int hidden = 0;
    int valueWhenHidden = -1;
    ProgressSink& Muestra(const QString& titulo, const QString& etiqueta, bool cancelable) override
    {
        shown << titulo + QLatin1Char('|') + etiqueta + (cancelable ? QStringLiteral("|cancelable") : QString());
        return sink;
    }
    void Oculta() override
    {
        ++hidden;
        valueWhenHidden = sink.value;
    }
};
}  // namespace

TEST(RellenarTabla, ReplacesTheRowsAndACancelKeepsTheOldOnes)
{
    TestDb t;
    FakePrompter p;
    FakeWorking w;
    QTemporaryDir folder;
    SqliteDatabase ref;
    ASSERT_FALSE(ref.open(folder.filePath(QStringLiteral("ref.db3")), SqliteDatabase::Mode::Create));
    ASSERT_FALSE(ref.execScript(QStringLiteral(
        "CREATE TABLE M00TUS (FTUSCODIGO TEXT, FTUSNOMBRE TEXT, Fecha_Modificacion TEXT);"
        "INSERT INTO M00TUS VALUES ('S', 'Supervisor', 'x'), ('N', 'Normal', 'x'), ('N', 'Otra vez', 'x');")));
    const QStringList columns = t.db().columns(QStringLiteral("M00TUS"));
    ASSERT_TRUE(columns.contains(QStringLiteral("FTUSCODIGO"), Qt::CaseInsensitive));
    const QStringList before = rows(t.db(), QStringLiteral("SELECT * FROM M00TUS ORDER BY rowid"));

    w.sink.cancelAt = 2;
    EXPECT_FALSE(RellenarTabla(t.db(), ref, QStringLiteral("TUS"), w, p));
    EXPECT_EQ(p.texts(), QStringList({QStringLiteral("El proceso ha sido cancelado por el usuario")}));
    EXPECT_EQ(rows(t.db(), QStringLiteral("SELECT * FROM M00TUS ORDER BY rowid")), before);

    w.sink.cancelAt = -1;
    EXPECT_TRUE(RellenarTabla(t.db(), ref, QStringLiteral("TUS"), w, p));
    EXPECT_EQ(rows(t.db(), QStringLiteral("SELECT FTUSCODIGO, FTUSNOMBRE FROM M00TUS ORDER BY rowid")),
              QStringList({"t:S|t:Supervisor", "t:N|t:Normal", "t:N|t:Otra vez"}));
    // Matching on the key, a repeated key updates the row it added.
    EXPECT_TRUE(PonerAlDiaTabla(t.db(), ref, QStringLiteral("TUS"), {QStringLiteral("CODIGO")}, w, p));
    EXPECT_EQ(rows(t.db(), QStringLiteral("SELECT FTUSCODIGO, FTUSNOMBRE FROM M00TUS ORDER BY rowid")),
              QStringList({"t:S|t:Supervisor", "t:N|t:Otra vez"}));
    EXPECT_EQ(w.shown.first(), QStringLiteral("|Actualizando tabla M00TUS|cancelable"));
    EXPECT_EQ(w.shown.last(), QStringLiteral("|TUS|cancelable"));
}

TEST(ActualizarBD, UnusableAuxiliaryFilesStopTheStepThatNeedsThem)
{
    // An update database left in the old Jet format is named as such.
    {
        ProgramFolderWithout folder(QStringLiteral("Surcanov1410.mdb"));
        QFile jet(folder.dir.filePath(QStringLiteral("Surcanov1410.mdb")));
        ASSERT_TRUE(jet.open(QIODevice::WriteOnly));
        jet.write(QByteArray("\x00\x01\x00\x00Standard Jet DB\x00", 20) + QByteArray(2000, '\0'));
        jet.close();
        Upgrade u(QStringLiteral("1406"));
        u.env.carpetaPrograma = folder.dir.path();
        EXPECT_FALSE(u.run());
        EXPECT_EQ(u.version(), QStringLiteral("1406"));
        ASSERT_EQ(u.prompter.errors.size(), 1);
        EXPECT_EQ(u.prompter.errors[0].number, ErrorNumber::NotSqliteDatabase);
        EXPECT_TRUE(u.prompter.errors[0].description.contains(QStringLiteral("Surcanov1410.mdb")));
    }
    // Without the incidences database beside the application database the opener says so.
    {
        Upgrade u(QStringLiteral("1406"));
        ASSERT_TRUE(QFile::remove(u.incidences()));
        EXPECT_FALSE(u.run());
        EXPECT_EQ(u.version(), QStringLiteral("1406"));
        EXPECT_EQ(u.prompter.texts(),
                  QStringList({QStringLiteral("No se encontró la base de datos, debe colocar la BD de "
                                              "incidencias en el mismo lugar que la BD de "
                                              "surcano.db3")}));
        EXPECT_EQ(u.prompter.errors.size(), 1);
        EXPECT_FALSE(QFile::exists(u.incidences()));
    }
}

namespace {

// The program's data object on the test's database, user 0001's, its clock at the office's day.
void conecta(cClaseDatosADO& datos, FakePrompter& prompter, TestDb& t)
{
    SqliteDatabase db;
    ASSERT_FALSE(db.open(t.path()));
    datos.Conexion(std::move(db));
    datos.directorio(t.folder());
    datos.Usuario(QStringLiteral("0001"));
    datos.setPrompter(&prompter);
    datos.setClock([] { return QDateTime(OficinaImpresion::kHoy, QTime(10, 0)); });
}

// An open application of an applicant with one parcel of crop 210, whose variety table holds only "000", saved as
// the program saves them now.
void lineaDeVariedadUnica(TestDb& t)
{
    FakePrompter prompter;
    cClaseDatosADO datos;
    ASSERT_NO_FATAL_FAILURE(conecta(datos, prompter, t));
    Solicitantes::Contexto contexto;
    contexto.codigoEntidad = QStringLiteral("103010001");
    contexto.incidencias = t.folder() + QStringLiteral("/Incidencias.mdb");
    Solicitantes::DatosSolicitante solicitante = OficinaImpresion::persona();
    Solicitantes::EstadoSolicitante estado;
    ASSERT_TRUE(Solicitantes::GuardarSolicitante(datos, prompter, solicitante, estado, contexto).guardado)
        << prompter.texts().join(QLatin1Char('\n')).toStdString();
    Solicitudes::CabeceraSolicitud cabecera = OficinaImpresion::cabecera(OficinaImpresion::kPersona, 1, {"FDECPUNICO"});
    ASSERT_TRUE(Solicitudes::GuardarSolicitud(datos, prompter, cabecera, OficinaImpresion::kHoy))
        << prompter.texts().join(QLatin1Char('\n')).toStdString();
    ASSERT_TRUE(OficinaImpresion::GuardaParcela(
        datos, prompter, OficinaImpresion::kPersona, 1, 1, 1, QStringLiteral("210"), QStringLiteral("000"),
        {{OficinaImpresion::recinto(1, 1, 1, 5), 1}}, QString(), OficinaImpresion::kHoy))
        << prompter.texts().join(QLatin1Char('\n')).toStdString();
}

// Incidence sheets made in a database as the sheet window makes them now: the agency's diagnostic imported, a new
// sheet and, for each incidence, its surface line with one proposal of a crop.
class TallerFichas {
public:
    FakePrompter prompter;
    cClaseDatosADO datos;

    explicit TallerFichas(TestDb& t) { conecta(datos, prompter, t); }

    // A surface incidence of the applicant on parcel p, on a crop reported without variety, under his file number.
    static FicheroDiagnostico::Registro incidencia(const QString& cif, int parcela, const char* cultivo,
                                                   const char* expediente)
    {
        FicheroDiagnostico::Registro r = FicheroDiagnostico::registro(cif.left(8), cif.right(1), parcela);
        r.insert(QStringLiteral("CD_CRITERI"), QStringLiteral("122"));
        r.insert(QStringLiteral("CD_CULTIVO"), QLatin1String(cultivo));
        r.insert(QStringLiteral("CD_VARIEDA"), QStringLiteral("0"));
        r.insert(QStringLiteral("NU_EXPTE"), QLatin1String(expediente));
        return r;
    }
    void importa(const QList<FicheroDiagnostico::Registro>& registros)
    {
        QTemporaryDir dir;
        const QString ruta = FicheroDiagnostico::escribe(dir.filePath(QStringLiteral("diag1.dbf")), registros);
        bool troceado = false, existe = false;
        prompter.answers = {Answer::Ok};
        ASSERT_TRUE(Incidencias::NumValCorrecto(datos, prompter, ruta, 1, troceado, existe));
        prompter.answers.clear();
        Ventana ventana;
        ASSERT_EQ(Incidencias::ImportarDiagnostico(datos, prompter, ventana, ruta, 1, troceado, existe).estado,
                  Incidencias::ResultadoImportacion::Estado::Importado);
    }
    // A new sheet of the applicant, saved from its details; its number.
    int ficha(const QString& cif)
    {
        Incidencias::FichaEnCurso f;
        f.cifNif = cif;
        f.nuevo = true;
        bool hay = false;
        EXPECT_FALSE(Incidencias::DatosNuevaFicha(datos, cif, Settings::provinciasRegion(), hay, f.provinciaNueva,
                                                  f.validacionNueva));
        EXPECT_EQ(Incidencias::GuardaDetalles(datos, prompter, f, QStringLiteral("ALEGO"), QString()),
                  Incidencias::ResultadoGuardar::Guardado)
            << prompter.texts().join(QLatin1Char('|')).toStdString();
        return f.numero;
    }
    // The incidence of parcel p solved on the sheet with a proposal of the crop: of the variety given, or of none
    // as the grid's variety list leaves a crop without a choice.
    void propuesta(const QString& cif, int numero, int parcela, const QString& cultivo, const QString& variedad = {})
    {
        using Incidencias::RejillaFicha;
        Incidencias::IncidenciaMarcada m;
        m.cifNif = cif;
        const auto inc = [&](const char* campo) {
            Error e;
            const RowList l =
                datos.LeerLista(QStringLiteral("SELECT %1 FROM D00INC WHERE fIncCifNif = ? AND CD_PARCELA = ?")
                                    .arg(QLatin1String(campo)),
                                {cif, parcela}, e);
            EXPECT_FALSE(e);
            return l.value(0, 0).toLongLong();
        };
        m.numVal = inc("FINCPRIVAL");
        m.numDia = inc("fIncNumDia");
        m.codigo = inc("CD_CRITERI");
        const Incidencias::Composicion c =
            Incidencias::SolucionarIncidencia(datos, prompter, m, numero, [](RejillaFicha) { return -1; });
        ASSERT_TRUE(c.nueva) << prompter.texts().join(QLatin1Char('|')).toStdString();
        Incidencias::FilaLinea p = Incidencias::NuevaPropuesta(RejillaFicha::Actual, c.linea);
        Incidencias::PonValorLinea(RejillaFicha::Propuesta, p, QStringLiteral("SupSem"), 1.1);
        Incidencias::PonValorLinea(RejillaFicha::Propuesta, p, QStringLiteral("CodPrd"), cultivo);
        bool variedades = false;
        ASSERT_FALSE(
            Incidencias::DerivaPropuesta(datos, RejillaFicha::Propuesta, cif, p, QStringLiteral("CodPrd"), variedades));
        Incidencias::PonValorLinea(RejillaFicha::Propuesta, p, QStringLiteral("CodVar"), variedad);
        Incidencias::PonValorLinea(RejillaFicha::Propuesta, p, QStringLiteral("Tiene variedad"),
                                   variedad.isEmpty() ? 0 : 1);
        Incidencias::FichaEnCurso f;
        f.cifNif = cif;
        f.numero = numero;
        f.nuevo = true;
        ASSERT_EQ(Incidencias::GuardaSuperficie(datos, prompter, f, RejillaFicha::Actual, c.linea, p),
                  Incidencias::ResultadoGuardar::Guardado)
            << prompter.texts().join(QLatin1Char('|')).toStdString();
    }

private:
    class Ventana : public ProgressWindow {
    public:
        NullProgress barra;
        ProgressSink& Muestra(const QString&, const QString&, bool) override { return barra; }
        void Oculta() override {}
    };
};

// A sheet of the applicant of lineaDeVariedadUnica with a proposal of crop 105, whose variety table holds only
// "100", made as the program makes it now. His file number's first digit 9 names no province: the sheet takes his
// own, 03.
void fichaDeVariedadUnica(TestDb& t)
{
    TallerFichas o(t);
    ASSERT_NO_FATAL_FAILURE(o.importa({TallerFichas::incidencia(OficinaImpresion::kPersona, 1, "105", "900001")}));
    const int numero = o.ficha(OficinaImpresion::kPersona);
    ASSERT_NO_FATAL_FAILURE(o.propuesta(OficinaImpresion::kPersona, numero, 1, QStringLiteral("105")));
}

}  // namespace

TEST(ActualizarPropia, TheTemplateIsAtTheProgramsLevelAndEveryLevelHasAnOlderDatabase)
{
    TestDb t;
    EXPECT_EQ(NivelPropioBD(t.db()), NivelPropioPrograma());
    EXPECT_GE(NivelPropioPrograma(), 1);
    for (int n = 1; n <= NivelPropioPrograma(); ++n) EXPECT_TRUE(nivelAnterior().contains(n)) << n;
}

TEST(ActualizarPropia, AnOlderDatabaseOfEachLevelUpgradesToTheTemplateExactly)
{
    for (int nivel = 0; nivel < NivelPropioPrograma(); ++nivel) {
        SCOPED_TRACE(nivel);
        // Both with an application and a sheet whose lines steps change.
        Upgrade plantilla(QStringLiteral("1450"));
        ASSERT_NO_FATAL_FAILURE(lineaDeVariedadUnica(plantilla.t));
        ASSERT_NO_FATAL_FAILURE(fichaDeVariedadUnica(plantilla.t));
        const QStringList esperado = DbSnapshot::everything(plantilla.t.db());

        Upgrade u(QStringLiteral("1450"));
        ASSERT_NO_FATAL_FAILURE(lineaDeVariedadUnica(u.t));
        ASSERT_NO_FATAL_FAILURE(fichaDeVariedadUnica(u.t));
        ASSERT_EQ(DbSnapshot::everything(u.t.db()), esperado);
        ASSERT_NO_FATAL_FAILURE(aNivel(u.t, nivel));
        ASSERT_EQ(NivelPropioBD(u.t.db()), nivel);
        ASSERT_NE(DbSnapshot::everything(u.t.db()), esperado);
        QList<int> niveles;
        u.env.nivelTerminado = [&](int n) { niveles << n; };

        ASSERT_TRUE(u.run()) << u.prompter.texts().join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(u.steps.isEmpty());
        QList<int> todos;
        for (int n = nivel + 1; n <= NivelPropioPrograma(); ++n) todos << n;
        EXPECT_EQ(niveles, todos);
        EXPECT_EQ(u.aloneChecks, 1);
        EXPECT_EQ(u.exclusiveEnds, 1);
        EXPECT_EQ(u.version(), QStringLiteral("1450"));
        const QStringList despues = DbSnapshot::everything(u.t.db());
        for (qsizetype i = 0; i < qMin(esperado.size(), despues.size()); ++i)
            ASSERT_EQ(despues[i].toStdString(), esperado[i].toStdString()) << "first difference at line " << i;
        EXPECT_EQ(despues.size(), esperado.size());

        // Nothing left to do.
        niveles.clear();
        ASSERT_TRUE(u.run());
        EXPECT_TRUE(niveles.isEmpty());
    }
}

TEST(ActualizarPropia, EntryDatesTypedAsDayMonthYearAreStoredAsDates)
{
    Upgrade u(QStringLiteral("1450"));
    ASSERT_NO_FATAL_FAILURE(aNivel(u.t, 1));
    const struct {
        QVariant antes;
        QVariant despues;
    } casos[] = {
        {QStringLiteral("5/6/13"), QStringLiteral("2013-06-05")},
        {QStringLiteral("20/05/2013"), QStringLiteral("2013-05-20")},
        {QStringLiteral("1/2/29"), QStringLiteral("2029-02-01")},
        {QStringLiteral("1/2/30"), QStringLiteral("1930-02-01")},
        {QStringLiteral("2013-05-20"), QStringLiteral("2013-05-20")},
        {QStringLiteral("31/02/2013"), QStringLiteral("31/02/2013")},
        {QStringLiteral(""), QStringLiteral("")},
        {QVariant(), QVariant()},
    };
    int id = 0;
    for (const auto& c : casos)
        u.t.exec(
            QStringLiteral("INSERT INTO D00DE2 (Id, FDE2CIFNIF, FDE2CODSOL, FDE2FECPAC) VALUES (?, '12345678Z', ?, ?)"),
            {++id, id, c.antes});
    ASSERT_TRUE(u.run()) << u.prompter.texts().join(QLatin1Char('\n')).toStdString();
    id = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.antes.toString().toStdString());
        EXPECT_EQ(u.t.scalar(QStringLiteral("SELECT FDE2FECPAC FROM D00DE2 WHERE Id = ?"), {++id}), c.despues);
    }
}

TEST(ActualizarPropia, AnOlderReleaseRunsItsVersionStepsAndThenTheOwnOnes)
{
    Upgrade u(QStringLiteral("1441"));
    ASSERT_NO_FATAL_FAILURE(aNivel(u.t, 0));
    QList<int> niveles;
    u.env.nivelTerminado = [&](int n) { niveles << n; };
    ASSERT_TRUE(u.run()) << u.prompter.texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(u.steps, QList<int>({1450}));
    EXPECT_EQ(niveles.size(), NivelPropioPrograma());
    EXPECT_EQ(NivelPropioBD(u.t.db()), NivelPropioPrograma());
    EXPECT_EQ(u.aloneChecks, 1);
}

TEST(ActualizarPropia, TrueLivestockFlagsStoredAsMinusOneBecomeOne)
{
    Upgrade u(QStringLiteral("1450"));
    ASSERT_NO_FATAL_FAILURE(aNivel(u.t, 1));
    // Every flag the livestock form saves write: -1 in the row of application 1, 0 or 1 in that of application 2.
    QStringList marcas;  // "table.column"
    int id = 0;
    for (Ganaderia::Pestana p :
         {Ganaderia::kPGR, Ganaderia::kVN, Ganaderia::kSM4, Ganaderia::kOVICAP, Ganaderia::kLAC}) {
        const QString tabla = Ganaderia::TablaFormulario(p);
        for (int sol : {1, 2}) {
            QStringList columnas{QStringLiteral("Id"), QLatin1Char('F') + tabla.mid(3, 3) + QStringLiteral("CODSOL")};
            QVariantList valores{++id, sol};
            for (const QString& c : Ganaderia::CamposFormulario(p)) {
                if (!Ganaderia::EsMarca(c)) continue;
                columnas << c;
                valores << (sol == 1 ? -1 : int(valores.size() % 2));
                if (sol == 1) marcas << tabla + QLatin1Char('.') + c;
            }
            u.t.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                         .arg(tabla, columnas.join(QLatin1Char(',')),
                              QStringList(columnas.size(), QStringLiteral("?")).join(QLatin1Char(','))),
                     valores);
        }
    }
    ASSERT_EQ(marcas.size(), 18);
    const auto valoresDe = [&](int sol) {
        QStringList out;
        for (const QString& m : marcas)
            out << rows(u.t.db(),
                        QStringLiteral("SELECT %1 FROM %2 WHERE F%3CODSOL = ?")
                            .arg(m.section(QLatin1Char('.'), 1), m.section(QLatin1Char('.'), 0, 0), m.mid(3, 3)),
                        {sol});
        return out;
    };
    const QStringList otros = valoresDe(2);
    ASSERT_TRUE(u.run()) << u.prompter.texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(valoresDe(1), QStringList(marcas.size(), QStringLiteral("i:1")));
    EXPECT_EQ(valoresDe(2), otros);
}

TEST(ActualizarPropia, RemittancesRecordedBeforeTheSpecialMarkAreNormal)
{
    Upgrade u(QStringLiteral("1450"));
    ASSERT_NO_FATAL_FAILURE(aNivel(u.t, 7));
    ASSERT_FALSE(
        u.t.db().columns(QStringLiteral("D00REM")).contains(QStringLiteral("FREMESPECI"), Qt::CaseInsensitive));
    u.t.exec(QStringLiteral("INSERT INTO D00REM (Id, FREMCODIGO, FREMCODENT) VALUES (1, 7, '103010001'), "
                            "(2, 8, '103010001')"));
    ASSERT_TRUE(u.run()) << u.prompter.texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(rows(u.t.db(), QStringLiteral("SELECT FREMCODIGO, FREMESPECI FROM D00REM ORDER BY Id")),
              QStringList({QStringLiteral("i:7|i:0"), QStringLiteral("i:8|i:0")}));
    // A database that has the column keeps its marks when the step runs again.
    u.t.exec(QStringLiteral("UPDATE D00REM SET FREMESPECI = 1 WHERE Id = 2"));
    u.t.exec(QStringLiteral("UPDATE M00NIV SET FNIVNIVEL = 7"));
    ASSERT_TRUE(u.run()) << u.prompter.texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(rows(u.t.db(), QStringLiteral("SELECT FREMCODIGO, FREMESPECI FROM D00REM ORDER BY Id")),
              QStringList({QStringLiteral("i:7|i:0"), QStringLiteral("i:8|i:1")}));
    EXPECT_EQ(NivelPropioBD(u.t.db()), NivelPropioPrograma());
}

TEST(ActualizarPropia, RepeatedLivestockLineNumbersTakeTheNextOneAndEachLineKeepsItsData)
{
    Upgrade u(QStringLiteral("1450"));
    ASSERT_NO_FATAL_FAILURE(aNivel(u.t, 2));
    // Application 1 of A holds lines 1, 2, 2, 3 and 2 again, written in this order (their Ids in another); its
    // application 2 and applicant B a line 2 each; two lines without number are no repeat.
    const QList<QVariantList> lineas = {{"A", 1, 1, "X1"}, {"A", 1, 2, "X2"},          {"A", 1, 2, "X3"},
                                        {"A", 1, 3, "X4"}, {"A", 1, 2, "X5"},          {"A", 2, 2, "X6"},
                                        {"B", 1, 2, "X7"}, {"A", 1, QVariant(), "X8"}, {"A", 1, QVariant(), "X9"}};
    const QStringList tablas{"DPG", "SM1", "RAZ", "EX4", "SM2", "SM4"};
    // A text column of each table, to follow the lines.
    const auto texto = [](const QString& c) {
        return QStringLiteral("F%1%2").arg(c, c.startsWith(QLatin1String("SM")) && c != QLatin1String("SM1")
                                                  ? QStringLiteral("NIFSUB")
                                                  : QStringLiteral("CODEXP"));
    };
    for (const QString& c : tablas) {
        int id = 100;
        for (const QVariantList& l : lineas)
            u.t.exec(
                QStringLiteral("INSERT INTO D00%1 (Id, F%1CIFNIF, F%1CODSOL, F%1NUMORD, %2) VALUES (?, ?, ?, ?, ?)")
                    .arg(c, texto(c)),
                QVariantList{--id} + l);
    }
    ASSERT_TRUE(u.run()) << u.prompter.texts().join(QLatin1Char('\n')).toStdString();
    for (const QString& c : tablas) {
        EXPECT_EQ(rows(u.t.db(), QStringLiteral("SELECT F%1CIFNIF, F%1CODSOL, F%1NUMORD, %2 FROM D00%1 ORDER BY rowid")
                                     .arg(c, texto(c))),
                  QStringList({"t:A|i:1|i:1|t:X1", "t:A|i:1|i:2|t:X2", "t:A|i:1|i:4|t:X3", "t:A|i:1|i:3|t:X4",
                               "t:A|i:1|i:5|t:X5", "t:A|i:2|i:2|t:X6", "t:B|i:1|i:2|t:X7", "t:A|i:1|NULL|t:X8",
                               "t:A|i:1|NULL|t:X9"}))
            << c.toStdString();
        // The index holds from now on.
        EXPECT_TRUE(u.t.db().exec(
            QStringLiteral("INSERT INTO D00%1 (F%1CIFNIF, F%1CODSOL, F%1NUMORD) VALUES ('A', 1, 3)").arg(c)))
            << c.toStdString();
    }
}

TEST(ActualizarPropia, ADatabaseOfANewerLevelIsRefusedAndLeftAlone)
{
    Upgrade u(QStringLiteral("1450"));
    u.t.exec(QStringLiteral("UPDATE M00NIV SET FNIVNIVEL = ?"), {NivelPropioPrograma() + 1});
    const QStringList before = DbSnapshot::everything(u.t.db());
    EXPECT_FALSE(u.run());
    EXPECT_EQ(u.prompter.texts(), QStringList({MensajeNivelMasModerno()}));
    EXPECT_EQ(u.prompter.log[0].icon, Icon::Critical);
    EXPECT_EQ(u.aloneChecks, 0);
    EXPECT_EQ(before, DbSnapshot::everything(u.t.db()));
}

TEST(ActualizarPropia, AFailedStepLeavesNothingOfItsOwnAndTheLevelAsItWas)
{
    Upgrade u(QStringLiteral("1450"));
    ASSERT_NO_FATAL_FAILURE(aNivel(u.t, 0));
    // A table where the step's last index goes: the index cannot be made.
    u.t.exec(QStringLiteral("CREATE TABLE M00IAD_CDN (x)"));
    EXPECT_FALSE(u.run());
    EXPECT_EQ(u.prompter.errors.size(), 1);
    EXPECT_EQ(NivelPropioBD(u.t.db()), 0);
    EXPECT_FALSE(u.t.db().tableExists(QStringLiteral("M00NIV")));
    EXPECT_EQ(rows(u.t.db(), QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = 'D00GAN_Solicitud'")),
              QStringList({"i:0"}));
    EXPECT_EQ(u.exclusiveEnds, 1);
}

TEST(ActualizarPropia, AnotherUserConnectedRefusesTheOwnSteps)
{
    Upgrade u(QStringLiteral("1450"));
    ASSERT_NO_FATAL_FAILURE(aNivel(u.t, 0));
    u.alone = false;
    const QStringList before = DbSnapshot::everything(u.t.db());
    EXPECT_FALSE(u.run());
    EXPECT_EQ(before, DbSnapshot::everything(u.t.db()));
}

// The MS-DOS-style window saved a parcel of a crop without a choice of varieties with the variety "...", which a crop
// such as 210 (only "000") does not have: the grid, the checks and the agency's file lost the line.
TEST(ActualizarPropia, LinesOfOpenApplicationsTakeTheOnlyVarietyTheirCropHas)
{
    OficinaImpresion o;
    const QString abierta = OficinaImpresion::kPersona, preparada = OficinaImpresion::kGanadero,
                  cerrada = OficinaImpresion::kEmpresa;
    // A parcel of 210 as the program saves it now, in three applications.
    for (const QString& cif : {abierta, preparada, cerrada})
        ASSERT_TRUE(o.guardaParcela(cif, 1, 1, 1, QStringLiteral("210"), QStringLiteral("000"),
                                    {{OficinaImpresion::recinto(1, 1, 1, 5), 1}}));
    // The open application holds that line once for every crop of the tables, with the variety "..." as the old save
    // wrote it.
    const QStringList cultivos =
        rows(o.t.db(), QStringLiteral("SELECT FPRDCODIGO FROM M00PRD WHERE FPRDCODIGO <> '210' ORDER BY FPRDCODIGO"));
    for (qsizetype i = 0; i < cultivos.size(); ++i) {
        for (const QString& tabla : {QStringLiteral("D00PAG"), QStringLiteral("D00PAC")}) {
            const QString f = QLatin1Char('F') + tabla.mid(3);
            QStringList valores;
            for (const QString& c : o.t.db().columns(tabla))
                valores << (c == QLatin1String("Id") ? QStringLiteral("(SELECT max(Id) + 1 FROM %1)").arg(tabla)
                            : c == f + QStringLiteral("NUMPA") ? QString::number(i + 2)
                            : c == QLatin1String("FPAGCODPRD") ? QStringLiteral("'%1'").arg(cultivos[i].mid(2))
                                                               : c);
            o.t.exec(QStringLiteral("INSERT INTO %1 SELECT %2 FROM %1 WHERE %3CIFNIF = ? AND %3CODSOL = 1 AND "
                                    "%3NUMPA = 1")
                         .arg(tabla, valores.join(QLatin1Char(',')), f),
                     {abierta});
        }
    }
    o.t.exec(QStringLiteral("UPDATE D00PAG SET FPAGCODVAR = '...'"));
    o.t.exec(QStringLiteral("UPDATE D00DE2 SET FDE2ESTPAC = ? WHERE FDE2CIFNIF = ?"),
             {int(EstadoSolicitud::ListaParaImprimir), preparada});
    o.cierra(cerrada, 1, 4711, QStringLiteral("1"));
    const auto deCerrada = [&] {
        return rows(o.t.db(), QStringLiteral("SELECT * FROM D00PAG WHERE FPAGCIFNIF = ?"), {cerrada}) +
               rows(o.t.db(), QStringLiteral("SELECT * FROM D00DE2 WHERE FDE2CIFNIF = ?"), {cerrada});
    };
    const QStringList cerradaAntes = deCerrada();

    // The grid of the open application: crop and variety of each line it reads.
    const auto rejilla = [&] {
        RowEditor editor;
        Declaracion::RejillaParcelas r(o.datos, o.prompter, editor);
        Declaracion::SolicitudRejilla s;
        s.cifNif = abierta;
        s.solicitud = 1;
        EXPECT_FALSE(Declaracion::LeeSolicitudRejilla(o.datos, s));
        EXPECT_FALSE(r.Carga(s));
        QStringList lineas;
        for (int i = 0; i < editor.rowCount(); ++i)
            lineas << Values::asText(editor.value(i, Declaracion::ColPag::CodCultivo)) + QLatin1Char(':') +
                          Values::asText(editor.value(i, Declaracion::ColPag::CodVariedad));
        return lineas;
    };
    ASSERT_FALSE(rejilla().contains(QStringLiteral("210:000")));

    ASSERT_NO_FATAL_FAILURE(aNivel(o.t, kNivelVariedadUnica - 1));
    Upgrade u(o.t, QStringLiteral("1450"));
    ASSERT_TRUE(u.run()) << u.prompter.texts().join(QLatin1Char('\n')).toStdString();
    const QStringList despues = DbSnapshot::everything(o.t.db());
    // A second run changes nothing.
    o.t.exec(QStringLiteral("UPDATE M00NIV SET FNIVNIVEL = ?"), {kNivelVariedadUnica - 1});
    ASSERT_TRUE(u.run()) << u.prompter.texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(DbSnapshot::everything(o.t.db()), despues);

    // Each line carries the variety the declaration gives its crop when the clerk has none to choose, and the grid
    // reads it; a crop with a choice keeps "..." for the clerk.
    QStringList leidas;
    for (const QString& fila :
         rows(o.t.db(),
              QStringLiteral("SELECT FPAGCODPRD, FPAGCODVAR FROM D00PAG WHERE FPAGCIFNIF = ? ORDER BY "
                             "FPAGNUMPA"),
              {abierta})) {
        const QString cultivo = fila.section(QLatin1Char('|'), 0, 0).mid(2);
        Declaracion::VariedadesCultivo v;
        ASSERT_FALSE(Declaracion::LeeVariedadesCultivo(o.datos, cultivo, v));
        const QString unica = v.unica();
        EXPECT_EQ(fila.section(QLatin1Char('|'), 1).mid(2), unica.isEmpty() ? QStringLiteral("...") : unica)
            << cultivo.toStdString();
        if (std::any_of(v.filas.begin(), v.filas.end(), [&](const auto& f) { return f.first == unica; }))
            leidas << cultivo + QLatin1Char(':') + (unica == QLatin1String("...") ? QString() : unica);
    }
    EXPECT_EQ(rejilla(), leidas);
    for (const char* l : {"210:000", "040:000", "105:100"}) EXPECT_TRUE(leidas.contains(QLatin1String(l))) << l;
    EXPECT_EQ(rows(o.t.db(), QStringLiteral("SELECT FPAGCODVAR FROM D00PAG WHERE FPAGCODPRD = '097'")),
              QStringList({QStringLiteral("t:...")}));

    // The prepared application is opened again with its line; the closed one is left as its code covers it.
    EXPECT_EQ(rows(o.t.db(),
                   QStringLiteral("SELECT FDE2ESTPAC, FPAGCODVAR FROM D00DE2 JOIN D00PAG ON FPAGCIFNIF = FDE2CIFNIF "
                                  "AND FPAGCODSOL = FDE2CODSOL WHERE FDE2CIFNIF = ?"),
                   {preparada}),
              QStringList({QStringLiteral("i:0|t:000")}));
    EXPECT_EQ(deCerrada(), cerradaAntes);
}

// Whether a line's variety is one its crop has is judged on the variety the line stores, whatever it is.
TEST(ActualizarPropia, EachLineIsJudgedByTheVarietyItStores)
{
    struct Caso {
        const char* cultivo;
        const char* guardada;  // nullptr: none
        const char* esperada;  // nullptr: none
    };
    // clang-format off
    const Caso casos[] = {
        // A crop of one variety: a line without it takes it.
        {"210", "...", "000"}, {"210", "000", "000"}, {"210", "999", "000"}, {"210", "", "000"}, {"210", nullptr, "000"},
        // A crop whose variety is "..." beside a "000": a line of either keeps it.
        {"020", "000", "000"}, {"020", "...", "..."}, {"020", "999", "..."}, {"020", nullptr, "..."},
        // A crop with a choice: the clerk chooses at the next save.
        {"081", "...", "..."}, {"081", nullptr, nullptr},
    };
    // clang-format on
    OficinaImpresion o;
    const auto guarda = [&](const QString& cif, int numero, const QString& cultivo) {
        ASSERT_TRUE(o.guardaParcela(cif, 1, 1, numero, cultivo, cultivo == QLatin1String("081") ? "189" : "000",
                                    {{OficinaImpresion::recinto(1, numero, 1, 5), 1}}))
            << o.prompter.texts().join(QLatin1Char('\n')).toStdString();
    };
    const auto guardada = [&](const QString& cif, int numero, const char* variedad) {
        o.t.exec(QStringLiteral("UPDATE D00PAG SET FPAGCODVAR = ? WHERE FPAGCIFNIF = ? AND FPAGNUMPA = ?"),
                 {variedad ? QVariant(QString::fromLatin1(variedad)) : QVariant(), cif, numero});
    };
    int numero = 0;
    for (const Caso& c : casos)
        ASSERT_NO_FATAL_FAILURE(guarda(OficinaImpresion::kPersona, ++numero, QLatin1String(c.cultivo)));
    // Two prepared applications: one whose line has its crop's variety stays prepared, one whose line has none is
    // opened again.
    for (const QString& cif : {OficinaImpresion::kGanadero, OficinaImpresion::kEmpresa})
        ASSERT_NO_FATAL_FAILURE(guarda(cif, 1, QStringLiteral("210")));
    o.t.exec(QStringLiteral("UPDATE D00DE2 SET FDE2ESTPAC = ? WHERE FDE2CIFNIF IN (?, ?)"),
             {int(EstadoSolicitud::ListaParaImprimir), OficinaImpresion::kGanadero, OficinaImpresion::kEmpresa});
    ASSERT_NO_FATAL_FAILURE(aNivel(o.t, kNivelVariedadUnica - 1));
    numero = 0;
    for (const Caso& c : casos) guardada(OficinaImpresion::kPersona, ++numero, c.guardada);
    guardada(OficinaImpresion::kGanadero, 1, "000");
    guardada(OficinaImpresion::kEmpresa, 1, nullptr);

    Upgrade u(o.t, QStringLiteral("1450"));
    ASSERT_TRUE(u.run()) << u.prompter.texts().join(QLatin1Char('\n')).toStdString();

    QStringList esperadas;
    numero = 0;
    for (const Caso& c : casos)
        esperadas << QStringLiteral("i:%1|t:%2|%3")
                         .arg(++numero)
                         .arg(QLatin1String(c.cultivo),
                              c.esperada ? QStringLiteral("t:") + QLatin1String(c.esperada) : QStringLiteral("NULL"));
    EXPECT_EQ(rows(o.t.db(),
                   QStringLiteral("SELECT FPAGNUMPA, FPAGCODPRD, FPAGCODVAR FROM D00PAG WHERE FPAGCIFNIF = ? ORDER BY "
                                  "FPAGNUMPA"),
                   {OficinaImpresion::kPersona}),
              esperadas);
    EXPECT_EQ(rows(o.t.db(),
                   QStringLiteral("SELECT FDE2CIFNIF, FDE2ESTPAC FROM D00DE2 WHERE FDE2CIFNIF IN (?, ?) ORDER BY 1"),
                   {OficinaImpresion::kGanadero, OficinaImpresion::kEmpresa}),
              QStringList({QStringLiteral("t:%1|i:1").arg(OficinaImpresion::kGanadero),
                           QStringLiteral("t:%1|i:0").arg(OficinaImpresion::kEmpresa)}));
}

// A statement of a step may run for seconds on a large office: while it runs, the window is told again and again and
// the bar creeps within the step's share, so that it repaints. A version step and two of the program's own, each
// going over every line of the office.
TEST(ActualizarBD, TheBarMovesWithinAStepWhileItsStatementsRun)
{
    Upgrade u(QStringLiteral("1440"));
    ASSERT_NO_FATAL_FAILURE(lineaDeVariedadUnica(u.t));
    // The application's parcel copied into thousands of its own.
    for (const QString& tabla : {QStringLiteral("D00PAG"), QStringLiteral("D00PAC")}) {
        const QString numero = QLatin1Char('F') + tabla.mid(3) + QStringLiteral("NUMPA");
        QStringList valores;
        for (const QString& c : u.t.db().columns(tabla))
            valores << (c == QLatin1String("Id") ? QStringLiteral("Id + copia")
                        : c == numero            ? QStringLiteral("copia")
                                                 : c);
        u.t.exec(QStringLiteral("WITH RECURSIVE copias (copia) AS (SELECT 2 UNION ALL SELECT copia + 1 FROM copias "
                                "WHERE copia < 20000) INSERT INTO %1 SELECT %2 FROM %1, copias")
                     .arg(tabla, valores.join(QLatin1Char(','))));
    }
    ASSERT_NO_FATAL_FAILURE(aNivel(u.t, kNivelVariedadUnica - 1));
    FakeWorking w;
    u.env.trabajando = &w;
    ASSERT_TRUE(u.run()) << u.prompter.texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(u.steps, QList<int>({1441, 1450}));

    QStringList pasos = {QStringLiteral("Actualizando a la versión 14.4.1")};
    for (const Actualizacion::PasoPropio& p : Actualizacion::PasosPropios())
        if (p.nivel == kNivelVariedadUnica || p.nivel == kNivelVariedadUnica + 1) pasos << p.nombre;
    const int porPaso = w.sink.maximum / (2 + NivelPropioPrograma() - kNivelVariedadUnica + 1);
    for (const QString& paso : pasos) {
        SCOPED_TRACE(paso.toStdString());
        QList<int> valores;
        for (const auto& [texto, valor] : w.sink.valuesWithText)
            if (texto == paso) valores << valor;
        ASSERT_GE(valores.size(), 2);
        // Its end fills its share, which its creeping never reaches.
        const int fin = valores.takeLast();
        EXPECT_EQ(fin, valores.first() + porPaso);
        EXPECT_GT(*std::max_element(valores.begin(), valores.end()), valores.first());
        EXPECT_LT(*std::max_element(valores.begin(), valores.end()), valores.first() + porPaso);
    }
    EXPECT_TRUE(std::is_sorted(w.sink.values.begin(), w.sink.values.end()));
}

// The sheets' step makes a few statements for each sheet, each too short to beat the bar while it runs: the bar moves
// between them, so that the window repaints through the thousands of sheets of a large office.
TEST(ActualizarBD, TheBarMovesBetweenTheShortStatementsOfTheSheetsStep)
{
    Upgrade u(QStringLiteral("1450"));
    ASSERT_NO_FATAL_FAILURE(lineaDeVariedadUnica(u.t));
    ASSERT_NO_FATAL_FAILURE(fichaDeVariedadUnica(u.t));
    // The applicant's sheet copied into thousands of his own, its proposal with each.
    constexpr int kFichas = 3000;
    for (const QString& tabla : {QStringLiteral("D00FIC"), QStringLiteral("D00FIP")}) {
        const QString numero = QLatin1Char('F') + tabla.mid(3) + QStringLiteral("NUMERO");
        QStringList valores;
        for (const QString& c : u.t.db().columns(tabla))
            valores << (c == QLatin1String("Id") || c == numero ? c + QStringLiteral(" + copia") : c);
        u.t.exec(QStringLiteral("WITH RECURSIVE copias (copia) AS (SELECT 1 UNION ALL SELECT copia + 1 FROM copias "
                                "WHERE copia < %3) INSERT INTO %1 SELECT %2 FROM %1, copias")
                     .arg(tabla, valores.join(QLatin1Char(',')))
                     .arg(kFichas - 1));
    }
    ASSERT_NO_FATAL_FAILURE(aNivel(u.t, kNivelFichas - 1));
    FakeWorking w;
    u.env.trabajando = &w;
    ASSERT_TRUE(u.run()) << u.prompter.texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(rows(u.t.db(), QStringLiteral("SELECT count(*) FROM D00FIC WHERE FFICPROFIC = '03'")),
              QStringList{QStringLiteral("i:%1").arg(kFichas)});

    QString paso;
    for (const Actualizacion::PasoPropio& p : Actualizacion::PasosPropios())
        if (p.nivel == kNivelFichas) paso = p.nombre;
    const int porPaso = w.sink.maximum;  // the one step's share
    QList<int> valores;
    for (const auto& [texto, valor] : w.sink.valuesWithText)
        if (texto == paso) valores << valor;
    // Once at least for each proposal and for each sheet, within the step's share.
    EXPECT_GE(valores.size(), 2 * kFichas);
    ASSERT_FALSE(valores.isEmpty());
    EXPECT_LE(valores.last(), valores.first() + porPaso);
    EXPECT_TRUE(std::is_sorted(w.sink.values.begin(), w.sink.values.end()));
}

// Sheets as the release before stored them: "..." for a proposal of a crop the grid offered no variety of, and the
// first digit of a file number that names no province. The upgrade gives them what a save and a new sheet give them
// now; a sheet whose applicant gives no province either is left as it was and named in the error log.
TEST(ActualizarPropia, SheetsOfTheReleaseBeforeHoldWhatASheetStoredNowHolds)
{
    Upgrade u(QStringLiteral("1450"));
    const QString otro = OficinaImpresion::kGanadero;
    {
        TallerFichas o(u.t);
        for (const QString& cif : {OficinaImpresion::kPersona, otro}) {
            Solicitantes::DatosSolicitante d = OficinaImpresion::persona();
            d.cifNif = cif;
            Solicitantes::EstadoSolicitante estado;
            Solicitantes::Contexto contexto;
            contexto.codigoEntidad = QStringLiteral("103010001");
            contexto.incidencias = u.incidences();
            ASSERT_TRUE(Solicitantes::GuardarSolicitante(o.datos, o.prompter, d, estado, contexto).guardado)
                << o.prompter.texts().join(QLatin1Char('|')).toStdString();
        }
        const struct {
            const char* cultivo;
            const char* variedad;  // chosen in the grid
        } propuestas[] = {{"105", ""}, {"111", ""}, {"210", ""}, {"021", ""}, {"003", "027"}};
        QList<FicheroDiagnostico::Registro> registros;
        for (int p = 1; p <= int(std::size(propuestas)); ++p)
            registros << TallerFichas::incidencia(OficinaImpresion::kPersona, p, "105", "900001");
        registros << TallerFichas::incidencia(otro, 9, "105", "900002");
        ASSERT_NO_FATAL_FAILURE(o.importa(registros));
        const int numero = o.ficha(OficinaImpresion::kPersona);
        for (int p = 1; p <= int(std::size(propuestas)); ++p)
            ASSERT_NO_FATAL_FAILURE(o.propuesta(OficinaImpresion::kPersona, numero, p,
                                                QLatin1String(propuestas[p - 1].cultivo),
                                                QLatin1String(propuestas[p - 1].variedad)));
        ASSERT_NO_FATAL_FAILURE(o.propuesta(otro, o.ficha(otro), 9, QStringLiteral("105")));
    }
    const auto fichas = [&] {
        return rows(u.t.db(), QStringLiteral("SELECT FFICCIFNIF, FFICPROFIC FROM D00FIC ORDER BY rowid")) +
               rows(u.t.db(), QStringLiteral("SELECT FFIPCIFNIF, FFIPCODPRD, FFIPCODVAR FROM D00FIP ORDER BY rowid"));
    };
    const QStringList hoy = fichas();
    ASSERT_EQ(hoy, QStringList({QStringLiteral("t:12345678Z|t:03"), QStringLiteral("t:11111111H|t:03"),
                                QStringLiteral("t:12345678Z|t:105|t:100"), QStringLiteral("t:12345678Z|t:111|t:100"),
                                QStringLiteral("t:12345678Z|t:210|t:000"), QStringLiteral("t:12345678Z|t:021|t:..."),
                                QStringLiteral("t:12345678Z|t:003|t:027"), QStringLiteral("t:11111111H|t:105|t:100")}));

    // As the release before stored them; the other applicant's province taken away since.
    u.t.exec(QStringLiteral("UPDATE D00FIP SET FFIPCODVAR = '...' WHERE FFIPCODPRD IN ('105', '111', '210')"));
    u.t.exec(QStringLiteral("UPDATE D00FIC SET FFICPROFIC = '9'"));
    u.t.exec(QStringLiteral("UPDATE D00SOL SET FSOLCODPRV = '' WHERE FSOLCIFNIF = ?"), {otro});
    u.t.exec(QStringLiteral("UPDATE M00NIV SET FNIVNIVEL = ?"), {kNivelFichas - 1});
    QTemporaryDir registro;
    QSettings ajustes;
    const QVariant carpetaErrores = ajustes.value(QStringLiteral("General/PathErrores"));
    ajustes.setValue(QStringLiteral("General/PathErrores"), registro.path());
    const bool hecho = u.run();
    ajustes.setValue(QStringLiteral("General/PathErrores"), carpetaErrores);
    ASSERT_TRUE(hecho) << u.prompter.texts().join(QLatin1Char('\n')).toStdString();

    QStringList esperado = hoy;
    esperado[1] = QStringLiteral("t:11111111H|t:9");
    EXPECT_EQ(fichas(), esperado);
    EXPECT_TRUE(u.prompter.log.isEmpty());
    QStringList log;
    EXPECT_FALSE(TextFile::readLines(QDir(registro.path()).filePath(QStringLiteral("Errores.log")), log));
    ASSERT_EQ(log.size(), 7);
    EXPECT_EQ(log[2], Actualizacion::SinProvinciaFichaAnterior(otro, 1, QStringLiteral("9")));
    EXPECT_EQ(log[2], QStringLiteral("La ficha 1 del solicitante 11111111H conserva su provincia \"9\": ni su número "
                                     "de expediente ni la provincia de su domicilio corresponden a una provincia de la "
                                     "tabla de provincias."));
    EXPECT_EQ(log[3], QStringLiteral("Formulario o módulo: Funciones.bas"));
    EXPECT_EQ(log[4], QStringLiteral("Procedimiento o función: ActualizarBD"));
}

// An office one or two of the program's own levels behind, where only those steps run: the bar shows the share of the
// whole upgrade done. A step that ends shows its whole share, painted as the next one is named, and the window shows the
// full bar before it goes; the bar never goes back.
TEST(ActualizarBD, TheBarShowsTheShareOfTheUpgradeDoneAndIsFullBeforeTheWindowGoes)
{
    for (const int atras : {1, 2}) {
        SCOPED_TRACE(atras);
        Upgrade u(QStringLiteral("1450"));
        ASSERT_NO_FATAL_FAILURE(aNivel(u.t, NivelPropioPrograma() - atras));
        FakeWorking w;
        u.env.trabajando = &w;
        ASSERT_TRUE(u.run()) << u.prompter.texts().join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(w.hidden, 1);
        ASSERT_GT(w.sink.maximum, 0);
        ASSERT_FALSE(w.sink.values.isEmpty());
        EXPECT_EQ(w.sink.values.first(), 0);
        EXPECT_TRUE(std::is_sorted(w.sink.values.begin(), w.sink.values.end()));
        EXPECT_EQ(w.valueWhenHidden, w.sink.maximum);
        // Each step named over the whole shares of the steps before it.
        const QList<Actualizacion::PasoPropio> propios =
            Actualizacion::PasosPropios().mid(NivelPropioPrograma() - atras);
        for (int i = 0; i < atras; ++i) {
            SCOPED_TRACE(propios[i].nombre.toStdString());
            int alNombrarlo = -1;
            for (const auto& [texto, valor] : w.sink.textsWithValue)
                if (texto == propios[i].nombre && alNombrarlo < 0) alNombrarlo = valor;
            EXPECT_EQ(alNombrarlo, w.sink.maximum / atras * i);
        }
    }
}

// An upgrade with work to do shows one window from its first step to its last, naming each step as it starts, its bar
// moving forward only (a step with progress of its own moves within its share); nothing is shown otherwise.
TEST(ActualizarBD, OneWindowShowsTheWholeUpgradeStepByStepAndNoneWhenThereIsNothingToDo)
{
    // A database of release 14.2.1 with none of the program's own steps, and a history line for step 1430 to convert.
    Upgrade u(QStringLiteral("1421"));
    ASSERT_NO_FATAL_FAILURE(aNivel(u.t, 0));
    u.t.exec(
        QStringLiteral("INSERT INTO D00PCA (Id, FPCACIFNIF, FPCACODPRV, FPCACODMUN, FPCAPOLIGO, FPCAPARCE, FPCARECINT, "
                       "FPCASUPCAT, FPCACAP, FPCACOEAUT) VALUES (1, 'A', '03', '001', 1, 2, 3, 4.5, 80, 100)"));
    u.t.exec(
        QStringLiteral("INSERT INTO D00PAC (Id, FPACCIFNIF, FPACCODSOL, FPACNUMIMP, FPACNUMPA, FPACNUMPAC, FPACCODPRV, "
                       "FPACCODMUN, FPACPOLIGO, FPACPARCE, FPACRECINT, FPACSUPSEM, FPACSUPSOL) VALUES "
                       "(1, 'A', 1, 1, 1, 1, '03', '001', 1, 2, 3, 1.1, 2.35)"));
    u.t.exec(
        QStringLiteral("INSERT INTO D00HPC (Id, FHPCCIFNIF, FHPCCODSOL, FHPCCODPRV, FHPCCODMUN, FHPCPOLIGO, FHPCPARCE, "
                       "FHPCRECINT) VALUES (1, 'A', 1, '03', '001', 1, 2, 3), (2, 'A', 1, '03', '001', 1, 2, 9)"));
    FakeWorking w;
    u.env.trabajando = &w;
    // What the window had been shown when each step ended.
    int mostradaAlTerminar = 0;
    u.env.nivelTerminado = [&](int) { mostradaAlTerminar += int(w.shown.size()); };
    ASSERT_TRUE(u.run()) << u.prompter.texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(u.steps, QList<int>({1430, 1440, 1441, 1450}));
    EXPECT_EQ(w.shown, QStringList({QStringLiteral("Actualizando la base de datos|")}));
    EXPECT_EQ(mostradaAlTerminar, NivelPropioPrograma());
    EXPECT_EQ(w.hidden, 1);

    ASSERT_EQ(w.sink.texts.size(), 5 + NivelPropioPrograma());
    EXPECT_EQ(w.sink.texts.mid(0, 5), QStringList({QStringLiteral("Actualizando a la versión 14.3.0"),
                                                   QStringLiteral("Actualizando históricos..."),
                                                   QStringLiteral("Actualizando a la versión 14.4.0"),
                                                   QStringLiteral("Actualizando a la versión 14.4.1"),
                                                   QStringLiteral("Actualizando a la versión 14.5.0")}));
    // Each of the program's own steps by a name of its own.
    QStringList propios = w.sink.texts.mid(5);
    EXPECT_FALSE(propios.contains(QString()));
    propios.removeDuplicates();
    EXPECT_EQ(propios.size(), NivelPropioPrograma());

    const int pasos = 4 + NivelPropioPrograma();
    ASSERT_GT(w.sink.maximum, 0);
    EXPECT_TRUE(std::is_sorted(w.sink.values.begin(), w.sink.values.end()));
    EXPECT_EQ(w.sink.values.last(), w.sink.maximum);
    // Every step moves it, and the history conversion within the first step's share.
    EXPECT_GE(QSet<int>(w.sink.values.begin(), w.sink.values.end()).size(), pasos);
    EXPECT_TRUE(std::any_of(w.sink.values.begin(), w.sink.values.end(),
                            [&](int v) { return v > 0 && v < w.sink.maximum / pasos; }));

    // Nothing to do, or the upgrade refused: no window.
    for (const bool solo : {true, false}) {
        Upgrade otra(solo ? QStringLiteral("1450") : QStringLiteral("1441"));
        otra.alone = solo;
        FakeWorking nada;
        otra.env.trabajando = &nada;
        EXPECT_EQ(otra.run(), solo);
        EXPECT_TRUE(nada.shown.isEmpty()) << solo;
        EXPECT_TRUE(nada.sink.texts.isEmpty()) << solo;
    }
}

namespace {

const QStringList kReconstruidas = {QStringLiteral("M00962"), QStringLiteral("M00963"), QStringLiteral("M00API")};

// An office of release 14.0.1 with rows in the three tables step 1402 rebuilds, as that release stored them: texts
// in untyped columns, a parcel listed twice, an area row without ID, and the integrated-production groups under the
// names and the type steps 1409 and 1411 put right.
void oficina1401ConTablasReconstruidas(TestDb& t)
{
    ASSERT_NO_FATAL_FAILURE(aNivel(t, 0));
    toStructure1401(t);
    t.exec(QStringLiteral("INSERT INTO M00962 VALUES ('03', '001', '7', '12'), ('03', '001', '7', '12'), "
                          "('44', '002', '1.5', '5')"));
    t.exec(QStringLiteral("INSERT INTO M00963 VALUES ('1', '03', '001', '7', '12', '3', '1.5'), "
                          "('2', '44', '002', '1', '1', '1', '0.25'), (NULL, '03', '005', '1', '1', '1', '60')"));
    t.exec(QStringLiteral("UPDATE M00API SET TIPO = CAST(TIPO AS TEXT), "
                          "NOMBRE = replace(NOMBRE, ' DE MERIDANIA S.COOP.', ' MERIDANIA')"));
    t.exec(QStringLiteral("UPDATE M00API SET TIPO = '0', NOMBRE = 'OTRAS' WHERE ID = '999'"));
}

// The release before ran step 1402 over a rebuild cut before its drop as over a done one: the table had its columns,
// so it kept the copy for good, and its later steps (today's) ran on the table. The copies are set aside meanwhile.
void pasosDeLaVersionAnterior(Upgrade& u)
{
    for (const QString& tabla : kReconstruidas)
        if (u.t.db().tableExists(tabla + QStringLiteral("vieja")))
            u.t.exec(QStringLiteral("ALTER TABLE %1vieja RENAME TO aparte%1").arg(tabla));
    ASSERT_TRUE(u.run()) << u.prompter.texts().join(QLatin1Char('\n')).toStdString();
    for (const QString& tabla : kReconstruidas)
        if (u.t.db().tableExists(QStringLiteral("aparte") + tabla))
            u.t.exec(QStringLiteral("ALTER TABLE aparte%1 RENAME TO %1vieja").arg(tabla));
}

// A table's rows in no order, each as often as it is there, one a line.
std::string multiconjunto(SqliteDatabase& db, const QString& tabla)
{
    QStringList filas = rows(db, QStringLiteral("SELECT * FROM ") + tabla);
    filas.sort();
    return lineas(filas);
}

}  // namespace

// A rebuild of step 1402 that an older program cut is finished as an uncut upgrade of the same office would have left
// its table: whether today's start runs the step itself, or finds the step recorded by the release before, which kept
// the copy and put the table's rows right in its later steps (each group would otherwise come back under its old name,
// twice with one ID).
TEST(ActualizarBD, ACutRebuildEndsAsAnUncutUpgradeOfTheSameOfficeLeavesIt)
{
    Upgrade sinCortar{QStringLiteral("1401")};
    ASSERT_NO_FATAL_FAILURE(oficina1401ConTablasReconstruidas(sinCortar.t));
    ASSERT_TRUE(sinCortar.run()) << sinCortar.prompter.texts().join(QLatin1Char('\n')).toStdString();
    QMap<QString, std::string> esperadas;
    for (const QString& tabla : kReconstruidas) esperadas[tabla] = multiconjunto(sinCortar.t.db(), tabla);
    // Every group once, as steps 1409 and 1411 left it.
    ASSERT_EQ(
        sinCortar.t.scalar(QStringLiteral("SELECT count(DISTINCT ID) || ' ' || count(*) FROM M00API WHERE NOMBRE "
                                          "LIKE '% DE MERIDANIA S.COOP.' OR (ID = '999' AND TIPO = 2 AND NOMBRE = "
                                          "'OTRAS ...')")),
        QStringLiteral("34 34"));
    const QStringList estructura = DbSnapshot::structure(sinCortar.t.db());

    const struct {
        const char* caso;
        int sentencias;  // of each rebuild, as reconstruccionCortada counts them
        bool versionAnterior;
    } casos[] = {
        {"sólo la copia", 1, false},
        {"la tabla nueva vacía", 2, false},
        {"las filas copiadas", 3, false},
        {"la tabla nueva vacía, con los pasos de la versión anterior", 2, true},
        {"las filas copiadas, con los pasos de la versión anterior", 3, true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        Upgrade u{QStringLiteral("1401")};
        ASSERT_NO_FATAL_FAILURE(oficina1401ConTablasReconstruidas(u.t));
        for (const QString& tabla : kReconstruidas) reconstruccionCortada(u.t, tabla, c.sentencias);
        if (c.versionAnterior) {
            ASSERT_NO_FATAL_FAILURE(pasosDeLaVersionAnterior(u));
            ASSERT_EQ(u.version(), QStringLiteral("1450"));
            ASSERT_TRUE(u.t.db().tableExists(QStringLiteral("M00APIvieja")));
        }
        FakeWorking w;
        u.env.trabajando = &w;
        u.steps.clear();
        ASSERT_TRUE(u.run()) << u.prompter.texts().join(QLatin1Char('\n')).toStdString();
        if (c.versionAnterior) {
            EXPECT_EQ(u.steps, QList<int>());
            EXPECT_EQ(lineas(w.sink.texts), "Terminando una actualización interrumpida");
        }
        for (const QString& tabla : kReconstruidas)
            EXPECT_EQ(multiconjunto(u.t.db(), tabla), esperadas[tabla]) << tabla.toStdString();
        EXPECT_EQ(lineas(DbSnapshot::structure(u.t.db())), lineas(estructura));
    }
}

// A copy and a table that share a key with other values (an archive edited by hand) keep the table's row alone; a row
// the copy alone holds comes as the steps recorded since left the table's, and a row without a key by its whole value.
// A row of M00963 or M00API is known by its ID alone: under one ID the table's row and the copy's differ in their
// province or CIF, and a row the table lacks comes from the copy though the table holds its province.
TEST(ActualizarBD, ARowTheRebuiltTableHoldsNeverComesFromTheCopyAgainInAnotherForm)
{
    Upgrade u{QStringLiteral("1450")};
    for (const QString& tabla : kReconstruidas) {
        u.t.exec(QStringLiteral("DELETE FROM ") + tabla);
        tablaDe1401(u.t, tabla);
    }
    u.t.exec(QStringLiteral("INSERT INTO M00962 VALUES ('03', '001', '7', '12'), ('44', '002', '1', '5')"));
    u.t.exec(QStringLiteral("INSERT INTO M00963 VALUES ('1', '03', '001', '7', '12', '3', '1.5'), "
                            "('2', '03', '001', '7', '13', '1', '0.5'), (NULL, '03', '005', '1', '1', '1', '60'), "
                            "(NULL, '03', '005', '1', '1', '1', '20')"));
    u.t.exec(QStringLiteral("INSERT INTO M00API VALUES ('001', 'F03000015', '2', 'API ARROZ 01 MERIDANIA'), "
                            "('005', 'F30000053', '2', 'API ARROZ 05 MERIDANIA'), ('999', '', '0', 'OTRAS')"));
    for (const QString& tabla : kReconstruidas) reconstruccionCortada(u.t, tabla, 3);
    // The rebuilt tables as edited afterwards: other values under the copy's keys, rows taken away.
    u.t.exec(QStringLiteral("DELETE FROM M00962 WHERE COD_PROV = '44'"));
    u.t.exec(QStringLiteral("UPDATE M00963 SET SUP_SEM = 2.5, COD_PROV = '44' WHERE ID = '1'"));
    u.t.exec(QStringLiteral("DELETE FROM M00963 WHERE SUP_SEM = 20 OR ID = '2'"));
    u.t.exec(QStringLiteral("UPDATE M00API SET NOMBRE = 'ARROCEROS DEL LLANO', CIF = 'F03000999' WHERE ID = '001'"));
    u.t.exec(QStringLiteral("DELETE FROM M00API WHERE ID <> '001'"));

    ASSERT_TRUE(u.run()) << u.prompter.texts().join(QLatin1Char('\n')).toStdString();
    SqliteDatabase& db = u.t.db();
    EXPECT_EQ(multiconjunto(db, QStringLiteral("M00962")), lineas({"t:03|t:001|i:7|i:12", "t:44|t:002|i:1|i:5"}));
    EXPECT_EQ(multiconjunto(db, QStringLiteral("M00963")),
              lineas({"NULL|t:03|t:005|i:1|i:1|i:1|r:20", "NULL|t:03|t:005|i:1|i:1|i:1|r:60",
                      "t:1|t:44|t:001|i:7|i:12|i:3|r:2.5", "t:2|t:03|t:001|i:7|i:13|i:1|r:0.5"}));
    EXPECT_EQ(multiconjunto(db, QStringLiteral("M00API")),
              lineas({"t:001|t:F03000999|i:2|t:ARROCEROS DEL LLANO",
                      "t:005|t:F30000053|i:2|t:API ARROZ 05 DE MERIDANIA S.COOP.", "t:999|t:|i:2|t:OTRAS ..."}));
    for (const QString& tabla : kReconstruidas)
        EXPECT_FALSE(db.tableExists(tabla + QStringLiteral("vieja"))) << tabla.toStdString();
}
