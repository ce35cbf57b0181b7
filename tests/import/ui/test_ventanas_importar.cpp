/*
 * Checks the windows that import from another database or from a zipped backup, with or without a
 * table of workstations to find the source. The tests prepare a source, open a window on the local
 * database, pre-load or list, and then compare the grid, the recorded messages and what was
 * stored. The source has to be complete before it is read, since the list comes from that reading
 * until the next one. Messages pile up in local.prompter during a test, so a test clears them
 * between steps or counts how often one appears.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QProgressBar>
#include <QRadioButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <zip.h>

#include "admin/copia_seguridad.h"
#include "import/base_datos_fixture.h"
#include "import/ui/frmImportar.h"
#include "import/ui/frmImportarIncidencias.h"
#include "import/ui/frmImportarporPuesto.h"
#include "import/ui/frmImportarporSolicitud.h"
#include "import/ui/frmImportarSolicitudesPAC.h"
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include "shell/ui/campo_ruta.h"
#include "shell/ui/datagrid.h"
#include "shell/ui/edit_fields.h"
#include "support/ventana_lecturas.h"
#include "support/ventanas_test.h"

namespace {

const QString kCifVentana = QStringLiteral("12345678Z");

// local is the database that the windows import into and origen the one they read from; a test
// fills them apart, so what arrives in local can be put down to the import.
class VentanaImportarTest : public ::testing::Test, public BaseDatosFixture {
protected:
    // Holds the archives and the altered copies of the source, so that a test can spoil or delete
    // a file without touching origen; the folder goes with its contents when the test ends.
    QTemporaryDir copias;

    std::unique_ptr<frmImportar> ventana()
    {
        auto w = std::make_unique<frmImportar>(local.datos, &local.prompter);
        w->resize(w->sizeHint().expandedTo(QSize(980, 640)));
        VentanasTest::muestraActiva(w.get());
        return w;
    }
    // copia chooses between the two kinds of source, a zipped backup or a database file, before
    // the path is set. The tool is checked first because triggering a disabled action does
    // nothing.
    static void precarga(frmImportar& w, const QString& ruta, bool copia = false)
    {
        (copia ? w.optCopia : w.optBaseDatos)->click();
        w.txtOrigen->setText(ruta);
        ASSERT_TRUE(w.herramienta(QStringLiteral("ID_Precargar"))->isEnabled());
        w.herramienta(QStringLiteral("ID_Precargar"))->trigger();
    }
    // Compresses origen as it stands at the call, so a test has to finish changing the source
    // first. The false that is expected from Comprime means no error, the convention of open and
    // exec here too.
    QString copiaDeSeguridad()
    {
        NullProgress p;
        EXPECT_FALSE(CopiaSeguridad::Comprime(origen.t.path(), copias.path(), p));
        return QDir(copias.path()).filePath(CopiaSeguridad::kFicheroZip);
    }
    // The subquery sorts the numbers before group_concat joins them: applications 101 and 1 read
    // as "1,101". With no rows group_concat gives NULL, which becomes an empty string.
    QString numeros()
    {
        return enLocal(
                   QStringLiteral("SELECT group_concat(FDECCODSOL) FROM (SELECT FDECCODSOL FROM D00DEC ORDER BY 1)"))
            .toString();
    }
};

// The list of the source's applications (and sheets) is one key away from the boxes above it, in the database import
// and in "Importar solicitudes": its label's letter, one no tool or other control of the window answers.
TEST_F(VentanaImportarTest, TheListIsReachedByItsLabelsLetter)
{
    auto w = ventana();
    EXPECT_EQ(VentanasTest::listaPorSuLetra(w.get(), w->jgrImportar->view(), w->optBaseDatos), QStringList());
    VentanasTest::guardaImagen(w.get(), "frmImportar");
    // TODAS opens the same class in its database and backup mode, in which the remittance state
    // box isn't visible, so the letter is tried from the path box instead.
    frmImportarSolicitudesPAC solicitudes(local.datos, &local.prompter, nullptr, QStringLiteral("TODAS"));
    solicitudes.resize(solicitudes.sizeHint().expandedTo(QSize(1000, 680)));
    EXPECT_EQ(VentanasTest::listaPorSuLetra(&solicitudes, solicitudes.jgrImportarSolicitudesPac->view(),
                                            solicitudes.txtOrigen->edit()),
              QStringList());
    VentanasTest::guardaImagen(&solicitudes, "frmImportarSolicitudesPAC_todas");
}

TEST_F(VentanaImportarTest, ASourceOfAnotherVersionListsNothingAndDropsTheEarlierCandidates)
{
    solicitudCon(origen, kCifVentana, 1);
    RemesaFixture otra;
    entidad(otra, QStringLiteral("1404"));
    auto w = ventana();
    precarga(*w, origen.t.path());
    ASSERT_EQ(w->jgrImportar->rowCount(), 1);
    VentanasTest::guardaImagen(w.get(), "frmImportar");
    w->jgrImportar->view()->selectAll();
    EXPECT_TRUE(w->herramienta(QStringLiteral("ID_Importar"))->isEnabled());

    w->txtOrigen->setText(otra.t.path());
    w->herramienta(QStringLiteral("ID_Precargar"))->trigger();

    EXPECT_EQ(local.prompter.texts(),
              QStringList{QStringLiteral("No se puede importar porque la versión de la base de datos origen (1404) no "
                                         "coincide con la versión de su base de datos (1450)")});
    // The rows of the first source have to go: left in place they could be chosen and imported
    // while the box names the refused one.
    EXPECT_EQ(w->jgrImportar->rowCount(), 0);
    EXPECT_FALSE(w->herramienta(QStringLiteral("ID_Importar"))->isEnabled());

    // A database of an earlier version lacks what later versions added: its version is what is told.
    otra.t.exec(QStringLiteral("ALTER TABLE D00PAG DROP COLUMN FPAGANCHUR"));
    local.prompter.log.clear();
    w->herramienta(QStringLiteral("ID_Precargar"))->trigger();
    EXPECT_EQ(local.prompter.texts(),
              QStringList{QStringLiteral("No se puede importar porque la versión de la base de datos origen (1404) no "
                                         "coincide con la versión de su base de datos (1450)")});
    EXPECT_TRUE(local.prompter.errors.isEmpty());
}

TEST_F(VentanaImportarTest, ABackupWithoutTheDatabaseIsRefusedAndOneWithItLoadsTwiceAndIsRemovedOnClosing)
{
    solicitudCon(origen, kCifVentana, 1);
    // An archive that holds another file only.
    const QString sinMiembro = QDir(copias.path()).filePath(QStringLiteral("otra.zip"));
    {
        int error = 0;
        zip_t* za = zip_open(QFile::encodeName(sinMiembro).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
        ASSERT_NE(za, nullptr);
        // zip_source_buffer keeps a pointer and doesn't copy, and the bytes are read when
        // zip_close writes the archive, so they must live until then. The size leaves out the
        // closing zero: 4 bytes for "nada".
        static const char texto[] = "nada";
        zip_source_t* s = zip_source_buffer(za, texto, sizeof texto - 1, 0);
        ASSERT_GE(zip_file_add(za, "otro.txt", s, ZIP_FL_ENC_UTF_8), 0);
        ASSERT_EQ(zip_close(za), 0);
    }
    auto w = ventana();
    precarga(*w, sinMiembro, true);
    EXPECT_EQ(local.prompter.texts(), QStringList{CopiaSeguridad::MensajeErrorUnzip(CopiaSeguridad::kUnzipSinMiembro)});
    // The check above gets its text from the program's own function, so it would hold for any
    // wording; this one fixes how the message begins.
    EXPECT_TRUE(local.prompter.texts().value(0).startsWith(QStringLiteral("Error al descomprimir: ")));
    EXPECT_EQ(w->jgrImportar->rowCount(), 0);

    const QString zip = copiaDeSeguridad();
    const QString extraida = Importar::CopiaExtraida(QStringLiteral("0001"));
    // The second round finds the file that the first one unpacked still in its place, and has to
    // load without a message about it.
    for (int vez = 0; vez < 2; ++vez) {
        local.prompter.log.clear();
        precarga(*w, zip, true);
        EXPECT_EQ(local.prompter.texts(), QStringList()) << vez;
        EXPECT_EQ(w->jgrImportar->rowCount(), 1) << vez;
        EXPECT_TRUE(QFile::exists(extraida));
    }
    // The unpacked file outlives the pre-load and goes when the window is closed.
    w->pulsaHerramienta(QStringLiteral("ID_Salir"));
    EXPECT_FALSE(QFile::exists(extraida));
}

// A backup's views are never read as it brought them (an earlier release's, or any text): the list is what this
// release's views give of its rows.
TEST_F(VentanaImportarTest, ABackupsViewsAreWrittenAgainBeforeItsListIsRead)
{
    solicitudCon(origen, kCifVentana, 1);
    ASSERT_FALSE(origen.t.db().exec(QStringLiteral("DROP VIEW \"Importar solicitudes de base de datos\"")));
    // The planted view gives one fixed row whatever the tables hold, so a list read through it
    // would show 99999999R.
    ASSERT_FALSE(origen.t.db().exec(QStringLiteral(
        "CREATE VIEW \"Importar solicitudes de base de datos\" AS SELECT '99999999R' AS \"CIF/NIF\", 'AJENO' AS "
        "Solicitante, 7 AS Numero, 'S' AS Tipo, 0 AS Existe, '' AS \"Codigo entidad\", 0 AS Estado, 0 AS Superficie, "
        "0 AS Ganaderia, 0 AS FDECSOLPAC, 0 AS FDECSOLAMB, 0 AS IC, 0 AS \"Solo CAL\", 0 AS Modificacion, 0 AS "
        "\"Solo REM\", '' AS FIMPPRODEC, '' AS FSOLCODPRV, 0 AS FDE2DC, 0 AS NumRem")));
    const QString zip = copiaDeSeguridad();
    auto w = ventana();

    precarga(*w, zip, true);

    EXPECT_TRUE(local.prompter.log.isEmpty()) << local.prompter.texts().join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(w->jgrImportar->rowCount(), 1);
    const int cif = w->jgrImportar->columnIndex(QStringLiteral("CIFNIF"));
    // The row count can't tell the two views apart, as the planted one gives one row as well; the
    // identifier can.
    EXPECT_EQ(w->jgrImportar->model()->value(0, cif).toString(), kCifVentana);
}

TEST_F(VentanaImportarTest, ABackupBeingUnpackedStopsAtTheProgressWindowsCancelLeavingNothing)
{
    solicitudCon(origen, kCifVentana, 1);
    const QString zip = copiaDeSeguridad();
    // Has to exist before the pre-load, since it takes the place of the progress window and
    // answers that the user cancelled. It counts the questions in preguntas and logs the window's
    // opening and hiding.
    VentanaLecturasCancelada lecturas;
    auto w = ventana();

    precarga(*w, zip, true);

    // More than three questions show that the unpacking asks as it goes and isn't stopped at its
    // very start; the log shows one window, hidden at the end.
    EXPECT_GT(lecturas.preguntas, 3);
    EXPECT_EQ(lecturas.log,
              (QStringList{QStringLiteral("Leyendo surcano.zip (cancelable)"), QStringLiteral("oculta")}));
    EXPECT_TRUE(local.prompter.log.isEmpty());
    EXPECT_EQ(w->jgrImportar->rowCount(), 0);
    EXPECT_FALSE(QFile::exists(Importar::CopiaExtraida(QStringLiteral("0001"))));
}

TEST_F(VentanaImportarTest, TheKindFilterWorksOnThePreloadWithoutReadingTheSourceAgain)
{
    solicitudCon(origen, kCifVentana, 1);
    // A copy that goes away after the pre-load.
    const QString ruta = QDir(copias.path()).filePath(QStringLiteral("copia.db3"));
    ASSERT_TRUE(QFile::copy(origen.t.path(), ruta));
    auto w = ventana();
    precarga(*w, ruta);
    ASSERT_EQ(w->jgrImportar->rowCount(), 1);
    // With the file gone, whatever the filter lists from here on has to come from memory. Where
    // open files can't be removed, this also shows that the pre-load has closed it.
    ASSERT_TRUE(QFile::remove(ruta));

    w->optIncidencias->click();
    // The source has one application and no incidents, so this filter leaves an empty list and the
    // message that names the file; going back below brings the row again without a second message.
    EXPECT_EQ(local.prompter.texts(), QStringList{Importar::MensajeSinDatosValidos(ruta)});
    EXPECT_EQ(w->jgrImportar->rowCount(), 0);

    w->optSolicitudes->click();
    EXPECT_EQ(w->jgrImportar->rowCount(), 1);
    EXPECT_EQ(local.prompter.texts().size(), 1);
}

TEST_F(VentanaImportarTest, ImportingTheSameRowsAgainTakesTheNextFreeNumbers)
{
    solicitudCon(origen, kCifVentana, 1);
    auto w = ventana();
    // By keyboard alone: F4 chooses the file, F5 pre-loads, Ctrl+A selects and Ctrl+I imports.
    w->eligeFichero = [&](const QString&, const QString&, const QString&) { return origen.t.path(); };
    w->txtOrigen->edit()->setFocus();
    QTest::keyClick(w->txtOrigen->edit(), Qt::Key_F4);
    EXPECT_EQ(QDir::fromNativeSeparators(w->txtOrigen->text()), origen.t.path());
    QTest::keyClick(w->txtOrigen->edit(), Qt::Key_F5);
    ASSERT_EQ(w->jgrImportar->rowCount(), 1);
    // Ctrl+A in the path box would select its text, so the focus moves to the list first.
    w->jgrImportar->view()->setFocus();
    QTest::keyClick(w->jgrImportar->view(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(w->jgrImportar->view(), Qt::Key_I, Qt::ControlModifier);
    EXPECT_EQ(numeros(), QStringLiteral("1"));
    w->jgrImportar->view()->selectAll();
    w->herramienta(QStringLiteral("ID_Importar"))->trigger();
    // Number 1 is taken by the first import, and the second copy of the same application is stored
    // as 101 beside it.
    EXPECT_EQ(numeros(), QStringLiteral("1,101"));
    EXPECT_EQ(local.prompter.texts().count(QStringLiteral("Se ha seleccionado 1 fila para importar")), 2);
    EXPECT_EQ(local.prompter.texts().count(Importar::kImportacionCompletada), 2);
    EXPECT_TRUE(w->Importado());
    EXPECT_FALSE(w->barTrabajando->isVisible());
}

TEST_F(VentanaImportarTest, AFileThatIsNotADatabaseOfTheProgramIsRefusedNamingIt)
{
    solicitudCon(origen, kCifVentana, 1);
    // One case is one unacceptable file. The number of statements decides how it is made: none
    // gives an empty file, one a new database that holds just that table, and more than one a
    // changed copy of the source.
    struct Caso {
        const char* nombre;
        QStringList sentencias;  // run on a copy of the source; none: an empty file
        QString despues;         // what the message says after the file's path
    };
    // In the last case D00PAG is replaced by a view whose recursion counts up from 1 while its
    // filter wants i below 0, so it gives no row and doesn't end. It has to be recognised as a
    // view without being read, or the test would hang.
    const QList<Caso> casos = {
        {"vacio.db3", {}, QStringLiteral(" no es una base de datos del programa: falta la tabla M00ENT.")},
        {"ajena.db3",
         {QStringLiteral("CREATE TABLE clientes (nombre TEXT)")},
         QStringLiteral(" no es una base de datos del programa: falta la tabla M00ENT.")},
        // A read of its parcels would never end.
        {"vista.db3",
         {QStringLiteral("DROP TABLE D00PAG"),
          QStringLiteral("CREATE VIEW D00PAG AS WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n) "
                         "SELECT '12345678Z' AS FPAGCIFNIF, 1 AS FPAGCODSOL FROM n WHERE i < 0")},
         QStringLiteral(" no es una base de datos del programa: D00PAG es una vista.")},
    };
    auto w = ventana();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const QString ruta = QDir(copias.path()).filePath(QLatin1String(c.nombre));
        if (c.sentencias.isEmpty()) {
            QFile vacio(ruta);
            ASSERT_TRUE(vacio.open(QIODevice::WriteOnly));
        } else {
            // A case that needs the source's tables must have at least two statements; with one,
            // Mode::Create starts an empty database at the path.
            if (c.sentencias.size() > 1) {
                ASSERT_TRUE(QFile::copy(origen.t.path(), ruta));
            }
            SqliteDatabase db;
            ASSERT_FALSE(db.open(ruta, SqliteDatabase::Mode::Create));
            for (const QString& sql : c.sentencias) ASSERT_FALSE(db.exec(sql)) << sql.toStdString();
        }
        // The window is shared by the cases and the prompter keeps its errors, so they are cleared
        // to leave one per case.
        local.prompter.errors.clear();

        precarga(*w, ruta);

        ASSERT_EQ(local.prompter.errors.size(), 1);
        EXPECT_EQ(local.prompter.errors[0].number, ErrorNumber::NotSqliteDatabase);
        EXPECT_EQ(local.prompter.errors[0].description, QStringLiteral("El archivo ") + ruta + c.despues);
        EXPECT_EQ(local.prompter.errors[0].module, QStringLiteral("frmImportar"));
        EXPECT_EQ(local.prompter.errors[0].procedure, QStringLiteral("PreCargarBaseDatos"));
        EXPECT_EQ(w->jgrImportar->rowCount(), 0);
    }
}

TEST_F(VentanaImportarTest, AReadOfTheSourceThatNeverEndsIsStoppedFromTheProgressWindow)
{
    solicitudCon(origen, kCifVentana, 1);
    const QString ruta = QDir(copias.path()).filePath(QStringLiteral("copia.db3"));
    ASSERT_TRUE(QFile::copy(origen.t.path(), ruta));
    {
        SqliteDatabase db;
        ASSERT_FALSE(db.open(ruta));
        ASSERT_FALSE(db.exec(QStringLiteral("DROP VIEW \"Importar solicitudes de base de datos\"")));
        // The view has the name that the pre-load reads. n counts up from 1 without a limit and i
        // < 0 rejects each row, so a read gives nothing and goes on until it is interrupted.
        ASSERT_FALSE(db.exec(QStringLiteral(
            "CREATE VIEW \"Importar solicitudes de base de datos\" AS WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL "
            "SELECT i + 1 FROM n) SELECT 'X' || i AS \"CIF/NIF\", 'X' AS Solicitante, 0 AS Numero, 'S' AS Tipo, "
            "0 AS Existe, '' AS \"Codigo entidad\", 0 AS Estado, 0 AS Superficie, 0 AS Ganaderia, 0 AS FDECSOLPAC, "
            "0 AS FDECSOLAMB, 0 AS IC, 0 AS \"Solo CAL\", 0 AS Modificacion, 0 AS \"Solo REM\", '' AS FIMPPRODEC, "
            "'' AS FSOLCODPRV, 0 AS FDE2DC, 0 AS NumRem FROM n WHERE i < 0")));
    }
    VentanaLecturasCancelada lecturas;
    auto w = ventana();

    precarga(*w, ruta);

    // Since no row ever arrives, the cancel has to be asked for while the query runs and not
    // between rows.
    EXPECT_GT(lecturas.preguntas, 3);
    EXPECT_EQ(lecturas.log, (QStringList{QStringLiteral("Leyendo copia.db3 (cancelable)"), QStringLiteral("oculta")}));
    EXPECT_TRUE(local.prompter.errors.isEmpty());
    EXPECT_TRUE(local.prompter.log.isEmpty());
    EXPECT_EQ(w->jgrImportar->rowCount(), 0);
}

TEST_F(VentanaImportarTest, EveryRowShowsItsStateByName)
{
    solicitudCon(origen, kCifVentana, 1);
    // State 3 of the application is expected as REMESADA and state 4 of the incident as REMESADA
    // TELEMATICAMENTE.
    origen.pon("D00DE2", {{QStringLiteral("FDE2ESTPAC"), 3}}, kCifVentana, 1);
    origen.fila(QStringLiteral("D00FIC"), {{QStringLiteral("FFICCIFNIF"), kCifVentana},
                                           {QStringLiteral("FFICNUMERO"), 1},
                                           {QStringLiteral("FFICESTADO"), 4}});
    auto w = ventana();
    precarga(*w, origen.t.path());
    w->optAmbas->click();

    ASSERT_EQ(w->jgrImportar->rowCount(), 2);
    const int tipo = w->jgrImportar->columnIndex(QStringLiteral("TIPO"));
    const int estado = w->jgrImportar->columnIndex(QStringLiteral("ESTADO"));
    QStringList filas;
    for (int r = 0; r < 2; ++r)
        filas << w->jgrImportar->model()->value(r, tipo).toString() + QLatin1Char(' ') +
                     w->jgrImportar->model()->value(r, estado).toString();
    // Sorted so that the grid's own order doesn't matter: Incidencia comes before Solicitud.
    filas.sort();
    EXPECT_EQ(filas, (QStringList{QStringLiteral("Incidencia REMESADA TELEMATICAMENTE"),
                                  QStringLiteral("Solicitud REMESADA")}));
    VentanasTest::guardaImagen(w.get(), "frmImportar_estados");
}

// Adds one workstation whose folder is the source's, so the windows reach origen through the table
// of workstations and not through a path typed in a box.
class VentanasPuestoTest : public VentanaImportarTest {
protected:
    void SetUp() override
    {
        local.fila(QStringLiteral("M00PGB"), {{QStringLiteral("FPGBCODIGO"), QStringLiteral("0001")},
                                              {QStringLiteral("FPGBNOMBRE"), QStringLiteral("PUESTO 1")},
                                              {QStringLiteral("FPGBDIRPUE"), origen.t.folder()}});
        for (int sol : {1, 2}) {
            solicitudCon(origen, kCifVentana, sol);
            // The windows by workstation take finished applications, which FDECSOLGRB = 1 marks.
            origen.pon("D00DEC", {{QStringLiteral("FDECSOLGRB"), 1}}, kCifVentana, sol);
        }
    }
};

TEST_F(VentanasPuestoTest, ByWorkstationImportsTheChosenWorkstationsAndMarksItsRow)
{
    frmImportarporPuesto w(local.datos, &local.prompter);
    VentanasTest::muestraActiva(&w);
    ASSERT_EQ(w.jgrImportar->rowCount(), 1);
    EXPECT_EQ(w.stbImportar->findChild<QLabel*>(QStringLiteral("parte1"))->text(), QStringLiteral(" 1 puesto"));
    EXPECT_FALSE(w.herramienta(QStringLiteral("ID_Importar"))->isEnabled());
    w.jgrImportar->view()->setFocus();
    w.jgrImportar->view()->selectAll();
    ASSERT_TRUE(w.herramienta(QStringLiteral("ID_Importar"))->isEnabled());
    w.herramienta(QStringLiteral("ID_Importar"))->trigger();

    EXPECT_EQ(local.prompter.texts(),
              (QStringList{QStringLiteral("Se ha seleccionado 1 puesto"), Importar::kImportacionFinalizada}));
    // One row was chosen, and the two finished applications of that workstation were brought in.
    EXPECT_EQ(numeros(), QStringLiteral("1,2"));
    EXPECT_EQ(w.jgrImportar->model()->value(0, w.jgrImportar->columnIndex(QStringLiteral("Correcto"))).toString(),
              QStringLiteral("Correcto"));
    VentanasTest::guardaImagen(&w, "frmImportarporPuesto");
}

TEST_F(VentanasPuestoTest, ByApplicationListsTheFinishedOnesOfTheChosenWorkstation)
{
    frmImportarporSolicitud w(local.datos, &local.prompter);
    VentanasTest::muestraActiva(&w);
    ASSERT_EQ(w.jgrImportar->rowCount(), 1);
    VentanasTest::guardaImagen(&w, "frmImportarporSolicitud_puestos");
    // Changing to the second tab is what reads the applications of the current workstation; there
    // is no tool to trigger first.
    w.tabImportar->setCurrentIndex(1);
    ASSERT_EQ(w.jgrSolicitudes->rowCount(), 2);
    VentanasTest::guardaImagen(&w, "frmImportarporSolicitud_solicitudes");
    w.jgrSolicitudes->setCurrentRow(1);
    w.jgrSolicitudes->view()->selectionModel()->select(w.jgrSolicitudes->view()->currentIndex(),
                                                       QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    w.herramienta(QStringLiteral("ID_Importar"))->trigger();
    w.herramienta(QStringLiteral("ID_Importar"))->trigger();

    EXPECT_EQ(local.prompter.texts().count(QStringLiteral("Se ha seleccionado 1 solicitud")), 2);
    // The source's number isn't kept: application 2 goes in first as 1 and then as 2, the next
    // free numbers of the local database.
    EXPECT_EQ(numeros(), QStringLiteral("1,2"));
    // Both copies are the workstation's application 2, which stays finished there.
    EXPECT_EQ(origen.t.scalar(QStringLiteral("SELECT FDECSOLGRB FROM D00DEC WHERE FDECCODSOL = 2")).toInt(), 1);

    // Nothing chosen: told so.
    w.jgrSolicitudes->view()->clearSelection();
    local.prompter.log.clear();
    // Called directly, so that the message is reached even if the tool is disabled without a
    // selection.
    w.ImportarporSolicitud();
    EXPECT_EQ(local.prompter.texts(), QStringList{Importar::MensajeSinTerminadas(QStringLiteral("PUESTO 1"))});
}

TEST_F(VentanasPuestoTest, ARefusedSourceIsToldWithTheWindowAndTheProcedureThatRefusedIt)
{
    // A copy of the source without its parcel lines, which is the workstation's database too.
    QTemporaryDir puesto;
    const QString ruta = QDir(puesto.path()).filePath(QStringLiteral("surcano.db3"));
    ASSERT_TRUE(QFile::copy(origen.t.path(), ruta));
    {
        SqliteDatabase db;
        ASSERT_FALSE(db.open(ruta));
        ASSERT_FALSE(db.exec(QStringLiteral("DROP TABLE D00PAG")));
    }
    // SetUp pointed the workstation at the source's folder; it now points at the copy, so the
    // windows by workstation meet the same refused file as the others.
    local.t.exec(QStringLiteral("UPDATE M00PGB SET FPGBDIRPUE = ?"), {puesto.path()});
    // Takes the base class shared by the three windows that are given a path here. A null opcion
    // leaves the window's own choice of source as it is.
    const auto precarga = [&](VentanaOrigenBD& w, QRadioButton* opcion) {
        VentanasTest::muestraActiva(&w);
        if (opcion) opcion->click();
        w.txtOrigen->setText(QDir::toNativeSeparators(ruta));
        w.herramienta(QStringLiteral("ID_Precargar"))->trigger();
    };
    // abre goes through one whole life of a window, which is gone before the checks; what they
    // read was left in local.prompter.
    struct Caso {
        const char* modulo;
        const char* procedimiento;
        std::function<void()> abre;
    };
    // The first three refuse on pre-loading a typed path, the fourth on changing to its
    // applications tab and the fifth on importing the chosen row. The names are compared with
    // case, so the last module is expected exactly as frmImportarporpuesto.
    const QList<Caso> casos = {
        {"frmImportar", "PreCargarBaseDatos",
         [&] {
             frmImportar w(local.datos, &local.prompter);
             precarga(w, nullptr);
         }},
        {"frmImportarSolicitudesPAC", "PreCargarBaseDatos",
         [&] {
             frmImportarSolicitudesPAC w(local.datos, &local.prompter);
             precarga(w, nullptr);
         }},
        {"frmImportarIncidencias", "PreCargarBaseDatos",
         [&] {
             frmImportarIncidencias w(local.datos, &local.prompter);
             precarga(w, w.optBaseDatos);
         }},
        {"frmImportarporSolicitud", "PreCargarSolicitudes",
         [&] {
             frmImportarporSolicitud w(local.datos, &local.prompter);
             VentanasTest::muestraActiva(&w);
             w.tabImportar->setCurrentIndex(1);
         }},
        {"frmImportarporpuesto", "ImportarporPuesto",
         [&] {
             frmImportarporPuesto w(local.datos, &local.prompter);
             VentanasTest::muestraActiva(&w);
             w.jgrImportar->view()->selectAll();
             w.herramienta(QStringLiteral("ID_Importar"))->trigger();
         }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.modulo);
        local.prompter.errors.clear();
        c.abre();
        ASSERT_EQ(local.prompter.errors.size(), 1);
        EXPECT_EQ(local.prompter.errors[0].number, ErrorNumber::NotSqliteDatabase);
        EXPECT_EQ(local.prompter.errors[0].description,
                  Importar::MensajeNoEsBaseDatosPrograma(ruta, QStringLiteral("falta la tabla D00PAG")));
        EXPECT_EQ(local.prompter.errors[0].module, QLatin1String(c.modulo));
        EXPECT_EQ(local.prompter.errors[0].procedure, QLatin1String(c.procedimiento));
    }
    EXPECT_EQ(numeros(), QString());
}

}  // namespace

namespace {

// Adds nothing to its base; it gives the test of this window's criteria a suite name of its own.
class VentanaSolicitudesPacTest : public VentanaImportarTest {};

TEST_F(VentanaSolicitudesPacTest, TheCriteriaNarrowThePreloadOfADatabase)
{
    const QString otro = QStringLiteral("87654321X");
    solicitudCon(origen, kCifVentana, 1);
    solicitudCon(origen, otro, 1);
    // The two applications differ in what the criteria look at: the first has areas, the second
    // belongs to province 09 and has none.
    origen.pon("D00DE1", {{QStringLiteral("FDE1SUPERFI"), 1}}, kCifVentana, 1);
    origen.pon("D00IMP", {{QStringLiteral("FIMPPRODEC"), QStringLiteral("09")}}, otro, 1);
    origen.pon("D00DE2", {{QStringLiteral("FDE2DC"), 12345}}, kCifVentana, 1);
    // The local database gets the first application with the same FDE2DC as in the source, so it
    // should be flagged as existing and the other not.
    solicitudCon(local, kCifVentana, 1);
    local.pon("D00DE2", {{QStringLiteral("FDE2DC"), 12345}}, kCifVentana, 1);
    const QString prv03 = enLocal(QStringLiteral("SELECT FPRVNOMBRE FROM M00PRV WHERE FPRVCODPRV = '03'")).toString();
    const QString prv09 = enLocal(QStringLiteral("SELECT FPRVNOMBRE FROM M00PRV WHERE FPRVCODPRV = '09'")).toString();

    frmImportarSolicitudesPAC w(local.datos, &local.prompter);
    w.resize(w.sizeHint().expandedTo(QSize(1000, 680)));
    VentanasTest::muestraActiva(&w);
    EXPECT_FALSE(w.chkSuperficie->isEnabled());
    // Databases and backups only: no remittance state, no folder mode.
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Importar solicitudes"));
    EXPECT_TRUE(w.optBaseDatos->isChecked());
    EXPECT_FALSE(w.cboImportar->isVisible());
    EXPECT_FALSE(w.herramienta(QStringLiteral("ID_ImportarVarias"))->isVisible());
    EXPECT_TRUE(w.chkPAC->isVisible());
    w.txtOrigen->setText(origen.t.path());
    w.herramienta(QStringLiteral("ID_Precargar"))->trigger();

    ASSERT_EQ(w.jgrImportarSolicitudesPac->rowCount(), 2);
    EXPECT_TRUE(w.chkSuperficie->isEnabled());
    QStringList provincias;
    for (int i = 0; i < w.cbPrv->count(); ++i) provincias << w.cbPrv->itemText(i);
    // Rows by the applicant's name: both are "APELLIDO", then the number; the source orders them.
    EXPECT_EQ(provincias.size(), 3);
    EXPECT_TRUE(provincias.contains(prv03) && provincias.contains(prv09));
    EXPECT_EQ(provincias.last(), QStringLiteral("TODAS"));
    const int existe = w.jgrImportarSolicitudesPac->columnIndex(QStringLiteral("EXISTE"));
    const int cif = w.jgrImportarSolicitudesPac->columnIndex(QStringLiteral("CIFNIF"));
    // Each row's flag is compared with its own identifier, so the order of the rows doesn't
    // matter.
    for (int r = 0; r < 2; ++r)
        EXPECT_EQ(w.jgrImportarSolicitudesPac->model()->value(r, existe).toBool(),
                  w.jgrImportarSolicitudesPac->model()->value(r, cif).toString() == kCifVentana);
    VentanasTest::guardaImagen(&w, "frmImportarSolicitudesPAC");

    // Superficie checked: only the application with areas.
    w.chkSuperficie->setCheckState(Qt::PartiallyChecked);
    QTest::mouseClick(w.chkSuperficie, Qt::LeftButton);
    ASSERT_EQ(w.chkSuperficie->checkState(), Qt::Checked);
    w.cmdAplicarCriterio->click();
    ASSERT_EQ(w.jgrImportarSolicitudesPac->rowCount(), 1);
    EXPECT_EQ(w.jgrImportarSolicitudesPac->model()->value(0, cif).toString(), kCifVentana);
    EXPECT_TRUE(w.lblCriterio->text().startsWith(
        QStringLiteral("Listado de DECLARACIONES para la Provincia de TODAS, CON SUPERFICIES")));

    // The other province alone: nothing with areas there.
    w.cbPrv->setCurrentText(prv09);
    // Criteria add up: areas are still asked for, and the application of province 09 has none, so
    // the list is empty and the message is shown.
    w.cmdAplicarCriterio->click();
    EXPECT_EQ(w.jgrImportarSolicitudesPac->rowCount(), 0);
    EXPECT_EQ(local.prompter.texts().last(), Importar::MensajeSinDatosValidos(origen.t.path()));
    // The areas box stays checked but is left out here, and the application without areas comes
    // back under its province alone.
    w.cmdTodos->click();
    EXPECT_EQ(w.jgrImportarSolicitudesPac->rowCount(), 1);
    EXPECT_EQ(w.lblCriterio->text(), Importar::TextoCriterioProvincia(prv09));

    w.jgrImportarSolicitudesPac->view()->selectAll();
    w.herramienta(QStringLiteral("ID_Importar"))->trigger();
    EXPECT_TRUE(local.prompter.texts().contains(QStringLiteral("Se ha seleccionado 1 solicitud para importar")));
    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM D00DEC WHERE FDECCIFNIF = ?"), {otro}), 1);
}

// Every tool of the import windows is reached from the keyboard.
TEST_F(VentanasPuestoTest, EveryToolOfTheImportWindowsAnswersItsKey)
{
    // Each entry gives a name and a way to build the window, so that the helper can open its own.
    // For frmImportar the key of ID_Importar is also fixed as Ctrl+I.
    VentanasTest::compruebaTeclas({
        {"frmImportar",
         [&] { return std::make_unique<frmImportar>(local.datos, &local.prompter); },
         {{"ID_Importar", QKeySequence(Qt::CTRL | Qt::Key_I)}}},
        {"frmImportarSolicitudesPAC",
         [&] { return std::make_unique<frmImportarSolicitudesPAC>(local.datos, &local.prompter); }},
        {"frmImportarIncidencias",
         [&] { return std::make_unique<frmImportarIncidencias>(local.datos, &local.prompter); }},
        {"frmImportarporPuesto", [&] { return std::make_unique<frmImportarporPuesto>(local.datos, &local.prompter); }},
        {"frmImportarporSolicitud",
         [&] { return std::make_unique<frmImportarporSolicitud>(local.datos, &local.prompter); }},
    });
}

}  // namespace
