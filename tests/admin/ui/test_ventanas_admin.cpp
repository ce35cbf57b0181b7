/*
 * Exercises the users, workstations, responsible person and backup windows through their own
 * boxes, buttons and tools, and compares the outcome with the database, the messages asked and the
 * files on disk. Small helpers show a window, type into a box and trigger a tool. Most tests build
 * one window on the Oficina fixture, act on it and then read the prompter's whole log, so the log
 * is cleared between steps where only the newest messages matter. File and folder dialogs are
 * replaced by functions that return a fixed path. The last test needs no window and checks the
 * main window's command table.
 */
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTest>
#include <cerrno>
#include <gtest/gtest.h>

#include "admin/copia_seguridad.h"
#include "shell/upgrade/juicio_copia.h"
#include "shell/ui/campo_ruta.h"
#include "admin/ui/frmCopiaSeguridad.h"
#include "admin/ui/frmPuestos.h"
#include "admin/ui/frmResponsable.h"
#include "admin/ui/frmUsuarios.h"
#include "admin/usuarios.h"
#include "admin/admin_fixture.h"
#include "shell/report/report_export.h"
#include "shell/session/funciones_sesion.h"
#include "shell/session/passwords.h"
#include "shell/text/system_errors.h"
#include "shell/ui/comandos_principal.h"
#include "shell/ui/datagrid.h"
#include "shell/ui/edit_fields.h"
#include "shell/ui/herramientas.h"
#include "support/fake_report_sink.h"
#include "support/ventanas_test.h"

using namespace Administracion;

namespace {

// With SURCANO_SHOTS set to a folder, each window's picture is kept there for a look.
void retrata(QWidget* w, const char* nombre)
{
    const QString carpeta = qEnvironmentVariable("SURCANO_SHOTS");
    if (carpeta.isEmpty()) return;
    // Saving a picture does not create missing folders, so the folder is made first. The pending
    // events are then run so that layout and painting are up to date in the picture.
    QDir().mkpath(carpeta);
    QApplication::processEvents();
    w->grab().save(QDir(carpeta).filePath(QLatin1String(nombre) + QStringLiteral(".png")));
}

void muestra(QWidget* w)
{
    w->show();
    QApplication::setActiveWindow(w);
    (void)QTest::qWaitForWindowActive(w);
}

// Selecting everything makes the typed text replace the old one. Setting the focus also takes it
// from the box that had it, so that box's checks on leaving run before the first key arrives.
void teclea(QLineEdit* e, const QString& texto)
{
    e->setFocus();
    e->selectAll();
    QTest::keyClicks(e, texto);
}

// Works as a press on the toolbar would: a missing or disabled tool fails the check instead of
// passing unnoticed, since trigger() has no effect on a disabled action. The ASSERT leaves only
// this helper, so the test itself goes on.
void dispara(QAction* a)
{
    ASSERT_TRUE(a);
    ASSERT_TRUE(a->isEnabled()) << a->objectName().toStdString();
    a->trigger();
}

QString filaDe(DataGrid* g, int fila, int col) { return g->model()->value(fila, col).toString(); }

using VentanaUsuariosTest = Oficina;

// Follows one new user from the empty form to the stored row, then tries a code already taken, and
// last prints the list.
TEST_F(VentanaUsuariosTest, AdministratorCreatesAUserWithPaddedCodeAndPassword)
{
    FakeReportSink informes;
    frmUsuarios w(*datos, sesion, &prompter, nullptr, &informes);
    muestra(&w);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Mantenimiento de Usuarios"));
    ASSERT_EQ(w.grid()->rowCount(), 2);
    EXPECT_EQ(w.txtUsuCodigo->text(), QStringLiteral("0001"));
    EXPECT_TRUE(w.txtUsuPass->isVisible());
    // The box for the password opens empty on an existing user, and it is emptied again after the
    // save below, so a stored password is not shown.
    EXPECT_TRUE(w.txtUsuPass->text().isEmpty());
    EXPECT_FALSE(w.herramienta(QStringLiteral("ID_Guardar_Cerrar"))->isEnabled());
    retrata(&w, "frmUsuarios");

    dispara(w.herramienta(QStringLiteral("ID_Insertarnuevo")));
    EXPECT_TRUE(w.Nuevo());
    EXPECT_TRUE(w.txtUsuCodigo->text().isEmpty());
    EXPECT_EQ(w.optUsuTipUsu->currentText(), QStringLiteral("NORMAL"));
    EXPECT_TRUE(w.optModoWindows->isChecked());
    EXPECT_FALSE(w.herramienta(QStringLiteral("ID_Borrar"))->isEnabled());
    teclea(w.txtUsuCodigo, QStringLiteral("7"));
    // Moving the focus is what completes the code: "7" becomes "0007" as the box is left, so the
    // padded text can only be read after this line.
    w.txtUsuNombre->setFocus();
    EXPECT_EQ(w.txtUsuCodigo->text(), QStringLiteral("0007"));
    QTest::keyClicks(w.txtUsuNombre, QStringLiteral("LUIS"));
    EXPECT_TRUE(w.Modificado());
    teclea(w.txtUsuPass, QStringLiteral("clave"));
    w.optModoMsDos->click();
    dispara(w.herramienta(QStringLiteral("ID_Guardar_Cerrar")));
    EXPECT_TRUE(prompter.log.isEmpty()) << prompter.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(usuario(QStringLiteral("0007"), "FUSUNOMBRE").toString(), QStringLiteral("LUIS"));
    EXPECT_EQ(usuario(QStringLiteral("0007"), "FUSUMSDOS").toInt(), 1);
    // The comparison goes through Passwords::matches, so the test does not depend on the form in
    // which the column keeps the password.
    EXPECT_TRUE(Passwords::matches(usuario(QStringLiteral("0007"), "FUSUPASS"), QStringLiteral("clave")));
    EXPECT_TRUE(w.txtUsuPass->text().isEmpty());
    EXPECT_EQ(w.grid()->rowCount(), 3);
    EXPECT_FALSE(w.Modificado());
    EXPECT_TRUE(w.herramienta(QStringLiteral("ID_Borrar"))->isEnabled());

    // A duplicate code is refused as the box is left; the focus stays there.
    dispara(w.herramienta(QStringLiteral("ID_Insertarnuevo")));
    // "2" is padded to "0002", a code that one of the fixture's two users already has.
    teclea(w.txtUsuCodigo, QStringLiteral("2"));
    w.txtUsuNombre->setFocus();
    // Lets anything queued by the focus change run, so that the message and the returned focus can
    // both be checked.
    QApplication::processEvents();
    EXPECT_EQ(prompter.texts(), QStringList{kCodigoRepetido});
    EXPECT_TRUE(w.txtUsuCodigo->hasFocus());

    // The listing.
    dispara(w.herramienta(QStringLiteral("ID_Deshacer")));
    w.grid()->setCurrentRow(0);
    dispara(w.herramienta(QStringLiteral("ID_Imprimir")));
    ASSERT_EQ(informes.shown.size(), 1u);
    EXPECT_EQ(informes.shown[0].caption, QStringLiteral("Listado de Usuarios"));
    // The dump turns the report into text, so these checks ask only that the title, a column
    // heading and the users' data appear, not where they stand.
    const QString texto = ReportExport::dump(informes.shown[0].document);
    for (const char* esperado : {"Listado de Usuarios", "Nombre del Usuario", "ADMINISTRADOR", "0007", "LUIS"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado;
}

// The fields a clerk comes back to are one key away: the letters their labels mark, those the toolbar leaves free.
TEST_F(VentanaUsuariosTest, TheFieldsAnswerTheLettersTheirLabelsMark)
{
    frmUsuarios w(*datos, sesion, &prompter, nullptr);
    const auto alt = [](Qt::Key k) { return QKeySequence(Qt::ALT | k); };
    // camposSinTecla gives back the boxes that did not answer their key, so an empty list is the
    // pass and a failure shows which ones are left.
    EXPECT_EQ(VentanasTest::camposSinTecla(&w, {{w.txtUsuCodigo, alt(Qt::Key_C)},
                                                {w.txtUsuNombre, alt(Qt::Key_N)},
                                                {w.optUsuTipUsu, alt(Qt::Key_R)},
                                                {w.txtUsuPass, alt(Qt::Key_E)},
                                                {w.txtUsuDirEnv, alt(Qt::Key_O)},
                                                {w.txtUsuDirDer, alt(Qt::Key_H)},
                                                {w.optModoWindows, alt(Qt::Key_W)}}),
              QStringList());
    EXPECT_EQ(Toolbar::teclasEnConflicto(&w), QStringList());
    EXPECT_TRUE(prompter.log.isEmpty()) << prompter.texts().join(QLatin1Char('|')).toStdString();
    retrata(&w, "frmUsuarios_letras");
}

TEST_F(VentanaUsuariosTest, OrdinaryUserSeesOnlyHisOwnPasswordAndNoTypes)
{
    // The session is switched to user 0002 with type N before the window is built, so the window
    // opens under that user.
    comoUsuario(QStringLiteral("0002"), QStringLiteral("N"));
    frmUsuarios w(*datos, sesion, &prompter, nullptr);
    muestra(&w);
    ASSERT_EQ(w.grid()->rowCount(), 2);
    // Both rows are visited because the password box must follow the current row: visible on 0002,
    // the user's own, and hidden on the other. The type list stays disabled on both.
    for (int r = 0; r < 2; ++r) {
        w.grid()->setCurrentRow(r);
        const bool propia = w.txtUsuCodigo->text() == QLatin1String("0002");
        EXPECT_EQ(w.txtUsuPass->isVisible(), propia) << r;
        EXPECT_FALSE(w.optUsuTipUsu->isEnabled());
    }
    retrata(&w, "frmUsuarios_normal");
    // The tool is enabled even for an ordinary user, or dispara would fail. The refusal comes as a
    // message once it is pressed, and no new row is started.
    dispara(w.herramienta(QStringLiteral("ID_Insertarnuevo")));
    EXPECT_EQ(prompter.texts(), QStringList{kSoloAdminAlta});
    EXPECT_FALSE(w.Nuevo());
}

TEST_F(VentanaUsuariosTest, ChosenFoldersFillTheBoxesAndUnsavedChangesAreAskedAbout)
{
    frmUsuarios w(*datos, sesion, &prompter, nullptr);
    // A real file dialog would wait for a person, so the window's chooser is replaced by a
    // function that answers at once.
    w.eligeFichero = [](const QString&, const QString&, const QString&) {
        return QStringLiteral("/datos/anterior/DatosAnteriores.mdb");
    };
    w.eligeCarpeta = [](const QString&) { return QStringLiteral("/datos/envio"); };
    muestra(&w);
    Q_EMIT w.txtUsuDirPAn->elegir();
    Q_EMIT w.txtUsuDirEnv->elegir();
    // The two boxes treat their choice differently. For the earlier data a file is chosen and only
    // its folder is kept, /datos/anterior, while the folder chosen for sending is taken as it is.
    EXPECT_EQ(w.txtUsuDirPAn->text(), QStringLiteral("/datos/anterior"));
    EXPECT_EQ(w.txtUsuDirEnv->text(), QStringLiteral("/datos/envio"));
    EXPECT_TRUE(w.Modificado());
    // No to the question about unsaved changes keeps the window open. Once the changes are saved,
    // the same tool closes it.
    prompter.answers = {Answer::No};
    dispara(w.herramienta(QStringLiteral("ID_Salir")));
    EXPECT_TRUE(w.isVisible());
    dispara(w.herramienta(QStringLiteral("ID_Guardar_Cerrar")));
    EXPECT_EQ(usuario(QStringLiteral("0001"), "FUSUDIRPAN").toString(), QStringLiteral("/datos/anterior"));
    dispara(w.herramienta(QStringLiteral("ID_Salir")));
    EXPECT_FALSE(w.isVisible());
}

using VentanaPuestosTest = Oficina;

// Takes a workstation through padding ("12" becomes "0012"), the choice of its database and the
// save, then checks that one without a name is refused.
TEST_F(VentanaPuestosTest, NewWorkstationKeepsTheFolderOfTheChosenDatabase)
{
    frmPuestos w(*datos, &prompter, nullptr);
    w.eligeFichero = [](const QString& titulo, const QString&, const QString&) {
        // The check inside the chooser makes sure the dialog would carry this box's title. It runs
        // only when elegir is emitted further down.
        EXPECT_EQ(titulo, QStringLiteral("Directorio del Puesto"));
        return QStringLiteral("/red/puesto2/surcano.mdb");
    };
    muestra(&w);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Mantenimiento de Puestos"));
    EXPECT_TRUE(w.Nuevo());  // an empty list starts a new workstation
    teclea(w.txtCodigoPuesto, QStringLiteral("12"));
    w.txtNombrePuesto->setFocus();
    EXPECT_EQ(w.txtCodigoPuesto->text(), QStringLiteral("0012"));
    QTest::keyClicks(w.txtNombrePuesto, QStringLiteral("MOSTRADOR"));
    Q_EMIT w.txtDirPuesto->elegir();
    EXPECT_EQ(w.txtDirPuesto->text(), QStringLiteral("/red/puesto2"));
    dispara(w.herramienta(QStringLiteral("ID_Guardar_Nuevo")));
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT FPGBDIRPUE FROM M00PGB WHERE FPGBCODIGO = '0012'")).toString(),
              QStringLiteral("/red/puesto2"));
    // The status text starts with a space and uses the singular for one record, and the comparison
    // covers both.
    EXPECT_EQ(w.barraEstado()->findChild<QLabel*>(QStringLiteral("parte1"))->text(), QStringLiteral(" 1 registro"));
    EXPECT_TRUE(w.Nuevo());
    EXPECT_TRUE(w.txtCodigoPuesto->text().isEmpty());

    // The name is required.
    teclea(w.txtCodigoPuesto, QStringLiteral("13"));
    // The name box gets the focus but no text, so the save that follows finds a code without a
    // name.
    w.txtNombrePuesto->setFocus();
    dispara(w.herramienta(QStringLiteral("ID_Guardar_Cerrar")));
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("El campo Nombre es obligatorio. Debe rellenarlo")});
    // The refused row must have reached neither the list nor the place of the first one: one row
    // is left, still MOSTRADOR.
    EXPECT_EQ(w.grid()->rowCount(), 1);
    EXPECT_EQ(filaDe(w.grid(), 0, 1), QStringLiteral("MOSTRADOR"));
    // The unfinished row is given up first, and then the move to the first record shows the stored
    // workstation again.
    dispara(w.herramienta(QStringLiteral("ID_Deshacer")));
    dispara(w.herramienta(QStringLiteral("ID_Primerregistro")));
    EXPECT_EQ(w.txtCodigoPuesto->text(), QStringLiteral("0012"));
    EXPECT_FALSE(w.Nuevo());
    retrata(&w, "frmPuestos");
}

// Each box is one key away, by the letter its label marks, which no tool answers.
TEST_F(VentanaPuestosTest, TheBoxesAnswerTheLettersTheirLabelsMark)
{
    frmPuestos w(*datos, &prompter, nullptr);
    const auto alt = [](Qt::Key k) { return QKeySequence(Qt::ALT | k); };
    // All three boxes must answer, the folder box included, whose letter is O here as it is for
    // the sending folder in the users window.
    EXPECT_EQ(VentanasTest::camposSinTecla(&w, {{w.txtCodigoPuesto, alt(Qt::Key_C)},
                                                {w.txtNombrePuesto, alt(Qt::Key_N)},
                                                {w.txtDirPuesto, alt(Qt::Key_O)}}),
              QStringList());
    EXPECT_EQ(Toolbar::teclasEnConflicto(&w), QStringList());
    EXPECT_TRUE(prompter.log.isEmpty()) << prompter.texts().join(QLatin1Char('|')).toStdString();
    retrata(&w, "frmPuestos_letras");
}

using VentanaResponsableTest = Oficina;

// The save reports one missing box at a time, in order. With both post and NIF empty it names the
// post, and only when that is filled does it name the NIF.
TEST_F(VentanaResponsableTest, RequiredBoxesAreNamedInOrderAndTheNifIsChecked)
{
    // The window edits an existing entity row, so one is put in the table before it opens.
    t.exec(QStringLiteral("INSERT INTO M00ENT (Id, FENTCODIGO, Fecha_Modificacion) VALUES (1, '101010001', "
                          "'01/01/2013 09:00:00')"));
    frmResponsable w(*datos, &prompter, nullptr);
    muestra(&w);
    EXPECT_FALSE(w.herramienta(QStringLiteral("ID_Guardar_Cerrar"))->isEnabled());
    teclea(w.txtEntRespon, QStringLiteral("MARTA RUIZ"));
    EXPECT_TRUE(w.Modificado());
    w.pulsaHerramienta(QStringLiteral("ID_Guardar_Cerrar"));
    EXPECT_EQ(prompter.texts(),
              QStringList{QStringLiteral("El campo Cargo  que ocupa es obligatorio. Debe rellenarlo")});
    teclea(w.txtEntCargo, QStringLiteral("JEFA DE OFICINA"));
    // texts() gives the whole log since it was last cleared. Without this the earlier message
    // would still be in the list and the comparison would fail.
    prompter.log.clear();
    w.pulsaHerramienta(QStringLiteral("ID_Guardar_Cerrar"));
    EXPECT_EQ(prompter.texts(),
              QStringList{QStringLiteral("El campo NIF del Responsable es obligatorio. Debe rellenarlo")});
    // The last character of a NIF is a check letter taken from the number modulo 23. 12345678
    // leaves 14, which stands for Z, so A is refused here and Z is accepted below.
    teclea(w.txtEntNifRes, QStringLiteral("12345678A"));
    w.txtEntCargo->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(w.txtEntNifRes->hasFocus());  // a wrong NIF cannot be left
    teclea(w.txtEntNifRes, QStringLiteral("12345678Z"));
    w.txtEntCargo->setFocus();
    retrata(&w, "frmResponsable");
    prompter.log.clear();
    w.pulsaHerramienta(QStringLiteral("ID_Guardar_Cerrar"));
    EXPECT_TRUE(prompter.log.isEmpty()) << prompter.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(
        t.scalar(QStringLiteral("SELECT FENTRESPON || '|' || FENTNIFRES || '|' || FENTCARGO FROM M00ENT")).toString(),
        QStringLiteral("MARTA RUIZ|12345678Z|JEFA DE OFICINA"));
    // A successful save also closes the dialog as accepted, which the caller can read from
    // result().
    EXPECT_EQ(w.result(), QDialog::Accepted);
}

// Gives the backup window procedures that count instead of ending the program. The three counters
// tell whether a run closed the database, left the application or asked for a new log-on, and each
// test compares them with what its case allows.
class VentanaCopiaTest : public Oficina {
protected:
    void SetUp() override
    {
        Oficina::SetUp();
        // Closing is done for real as far as the data object goes: its connection is replaced by a
        // default-built one. The failed backup test relies on this when it checks that the
        // connection is still open.
        bd.CierraBD = [this] {
            ++cierres;
            datos->Conexion(SqliteDatabase());
        };
        bd.SalirAplicacion = [this] { ++salidas; };
        // The exclusive mark is taken before any window opens, and the failed backup test expects
        // it to be held still at the end.
        ASSERT_TRUE(Funciones::EstaSoloEnRed(*datos, sesion, prompter, false));
        ASSERT_TRUE(QDir(t.folder()).mkdir(QStringLiteral("copias")));
    }
    Funciones::ProcedimientosBD bd;
    int cierres = 0;
    int salidas = 0;
    int reconexiones = 0;
};

TEST_F(VentanaCopiaTest, BackupFromTheWindowThenReconnects)
{
    frmCopiaSeguridad w(sesion, bd, t.folder(), &prompter, nullptr);
    // The two setters choose the mode, and with it the title, the caption of the group and whether
    // the format box is shown, so they are called before the window is shown.
    w.LetCopia(true);
    w.LetRestaura(false);
    w.Reconecta = [this] {
        ++reconexiones;
        return true;
    };
    w.eligeCarpeta = [this](const QString&) { return QDir(t.folder()).filePath(QStringLiteral("copias")); };
    muestra(&w);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Copia de seguridad"));
    EXPECT_EQ(w.vseSoporte->title(), QStringLiteral("Destino de la copia de seguridad..."));
    EXPECT_TRUE(w.chkFormatear->isVisible());
    EXPECT_FALSE(w.cmdInicio->isEnabled());
    // The start button stays disabled until a target is known, and choosing the folder is what
    // enables it.
    Q_EMIT w.txtDirectorio->elegir();
    EXPECT_TRUE(w.cmdInicio->isEnabled());
    retrata(&w, "frmCopiaSeguridad");
    w.cmdInicio->click();
    // The order counts: first the news that the copy is done, then the notice that a new
    // connection is needed, as the backup has closed the database.
    EXPECT_EQ(prompter.texts(),
              (QStringList{CopiaSeguridad::kCopiaHecha,
                           QStringLiteral("Antes de continuar debe conectarse de nuevo a la base de datos")}));
    EXPECT_TRUE(QFile::exists(QDir(t.folder()).filePath(QStringLiteral("copias/surcano.zip"))));
    EXPECT_EQ(cierres, 1);
    EXPECT_EQ(reconexiones, 1);
    // Reconecta returned true, so the application is not left. The one close is matched by one
    // reconnection.
    EXPECT_EQ(salidas, 0);
    EXPECT_FALSE(w.isVisible());
}

// A backup that failed leaves the session as it was: the window stays for another target, and closing it asks for no
// new log-on (a read-only database folder would refuse one) and closes nothing.
TEST_F(VentanaCopiaTest, AFailedBackupKeepsTheSessionAndAsksForNoNewLogOn)
{
    frmCopiaSeguridad w(sesion, bd, t.folder(), &prompter, nullptr);
    w.LetCopia(true);
    w.LetRestaura(false);
    w.Reconecta = [this] {
        ++reconexiones;
        return true;
    };
    // SetUp creates only "copias", so the "ida" folder inside it does not exist and the
    // compression has nowhere to write.
    const QString ida = QDir(t.folder()).filePath(QStringLiteral("copias/ida"));
    w.eligeCarpeta = [&](const QString&) { return ida; };
    muestra(&w);
    Q_EMIT w.txtDirectorio->elegir();
    w.cmdInicio->click();
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("Error 15 al comprimir. ") +
                                            SystemError::sentence(SystemError::Kind::Gone, ida)});
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(w.cmdInicio->isEnabled());
    w.cmdCancelar->click();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(prompter.texts().size(), 1);
    EXPECT_EQ(cierres, 0);
    EXPECT_EQ(reconexiones, 0);
    EXPECT_EQ(salidas, 0);
    EXPECT_TRUE(datos->Conexion().isOpen());
    EXPECT_TRUE(sesion.rsMarcaExclusiva.isHeld());
}

// The archive chosen is unpacked and checked under the window's own bars before the clerk is asked to confirm
// anything; while it is, "Total:" names it.
TEST_F(VentanaCopiaTest, RestoreChecksTheArchiveBeforeTheQuestionAndItsTotalNamesIt)
{
    NullProgress nada;
    // A real archive is made first, because the check before the question needs one that unpacks.
    // Comprime's result is tested for false, which is its success.
    ASSERT_FALSE(CopiaSeguridad::Comprime(t.path(), QDir(t.folder()).filePath(QStringLiteral("copias")), nada));
    // Runs a hook at the moment the word is asked for and then answers as the usual fake does. An
    // empty std::function throws when called, hence the test before the call.
    struct PrompterQueMira : FakePrompter {
        std::function<void()> alPedir;
        std::optional<QString> input(const QString& texto, const QString& titulo, const QString& inicial) override
        {
            if (alPedir) alPedir();
            return FakePrompter::input(texto, titulo, inicial);
        }
    } mira;
    frmCopiaSeguridad w(sesion, bd, t.folder(), &mira, nullptr);
    w.LetRestaura(true);
    muestra(&w);
    const QString archivo =
        QDir::toNativeSeparators(QDir(t.folder()).filePath(QStringLiteral("copias/") + CopiaSeguridad::kFicheroZip));
    w.txtDirectorio->setText(archivo);
    QStringList vistos;
    // The status labels are read from inside the question, because that is the moment at which
    // they must name the archive. Reading them after click() returns would show only the final
    // state.
    mira.alPedir = [&] {
        vistos << w.lblStatus1->text() << w.lblStatus2->text();
        retrata(&w, "frmCopiaSeguridad_comprobada");
    };
    mira.inputs = {QStringLiteral("correcto")};  // not the word: nothing is restored
    w.cmdInicio->click();
    EXPECT_EQ(vistos, (QStringList{Funciones::kComprobandoCopia, archivo}));
    EXPECT_EQ(mira.texts(), QStringList{CopiaSeguridad::TextoConfirmacion()});
    EXPECT_EQ(cierres, 0);
    // The copy unpacked for the check must not be left behind in the database folder when the
    // clerk does not confirm.
    EXPECT_FALSE(QFile::exists(QDir(t.folder()).filePath(CopiaSeguridad::kFicheroExtraido)));
}

TEST_F(VentanaCopiaTest, RestoreModeAsksForTheWordAndAFailedRunKeepsTheWindow)
{
    frmCopiaSeguridad w(sesion, bd, t.folder(), &prompter, nullptr);
    w.LetCopia(false);
    w.LetRestaura(true);
    // Returning false would make a reconnection fail, but the counter must stay at 0: no step of
    // this test may ask for one.
    w.Reconecta = [this] {
        ++reconexiones;
        return false;
    };
    muestra(&w);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Restaurar copia de seguridad"));
    EXPECT_EQ(w.vseSoporte->title(), QStringLiteral("Origen de la copia de seguridad..."));
    EXPECT_FALSE(w.chkFormatear->isVisible());
    // The archive is missing, so the confirmed run has to fail and leave both the window and the
    // database as they were.
    const QString noExiste = QDir(t.folder()).filePath(QStringLiteral("copias/no-existe.zip"));
    w.txtDirectorio->setText(noExiste);
    retrata(&w, "frmCopiaSeguridad_restaurar");
    prompter.inputs = {QStringLiteral("correcto")};
    w.cmdInicio->click();
    EXPECT_EQ(cierres, 0);
    prompter.inputs = {CopiaSeguridad::kPreguntaCorrecto};
    prompter.answers = {Answer::Yes};
    prompter.log.clear();
    w.cmdInicio->click();
    // Only the last message is compared, since the run may ask its questions before it. The
    // expected text is nested: the file error, inside the unzip error, inside the notice that
    // nothing was restored.
    EXPECT_EQ(prompter.texts().last(), CopiaSeguridad::MensajeNoRestaurada(CopiaSeguridad::MensajeErrorUnzip(
                                           9, SystemError::ofFile(ErrorNumber::FileNotFoundText, noExiste, ENOENT))));
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(w.cmdInicio->isEnabled());
    // The run failed before the database would be replaced: it was never closed.
    EXPECT_EQ(cierres, 0);
    // The backup's folder in place of its archive is refused before anything is asked.
    prompter.log.clear();
    w.txtDirectorio->setText(QDir::toNativeSeparators(QDir(t.folder()).filePath(QStringLiteral("copias"))));
    w.cmdInicio->click();
    EXPECT_EQ(prompter.texts(),
              QStringList{QStringLiteral("Indique el fichero surcano.zip de la copia de seguridad, no su "
                                         "carpeta.\nNo se ha restaurado nada.")});
    EXPECT_EQ(cierres, 0);
    // Closing: still connected, so no new log-on and no search for the database.
    prompter.log.clear();
    w.cmdCancelar->click();
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(prompter.log.isEmpty()) << prompter.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(reconexiones, 0);
    EXPECT_EQ(salidas, 0);
}

}  // namespace

namespace {

TEST_F(VentanaUsuariosTest, FolderSetOnTheWorkstationHidesItsBoxAndSavesKeepTheRowsOwn)
{
    // A path set for the workstation hides the user's own box for it. It has to be in the settings
    // before the window is built and shown.
    QSettings().setValue(QStringLiteral("General/PathSigPac"), QStringLiteral("/puesto/sigpac.mdb"));
    t.exec(QStringLiteral("UPDATE M00USU SET FUSUSIGPAC = '/propio/sig.mdb' WHERE FUSUCODIGO = '0001'"));
    frmUsuarios w(*datos, sesion, &prompter, nullptr);
    muestra(&w);
    EXPECT_FALSE(w.txtUsuSIGPAC->isVisible());
    EXPECT_TRUE(w.txtUsuDirPAn->isVisible());
    // The hidden box is still filled from the row. The save can then write the same path back,
    // where an empty box would wipe out the user's own value.
    EXPECT_EQ(w.txtUsuSIGPAC->text(), QStringLiteral("/propio/sig.mdb"));
    // Another field is changed so that there is something to save while the hidden one stays
    // untouched.
    teclea(w.txtUsuNombre, QStringLiteral("JEFE"));
    dispara(w.herramienta(QStringLiteral("ID_Guardar_Cerrar")));
    EXPECT_EQ(usuario(QStringLiteral("0001"), "FUSUNOMBRE").toString(), QStringLiteral("JEFE"));
    EXPECT_EQ(usuario(QStringLiteral("0001"), "FUSUSIGPAC").toString(), QStringLiteral("/propio/sig.mdb"));
}

TEST_F(VentanaUsuariosTest, FolderBoxLeftWithAFolderThatIsNotThereKeepsTheFocus)
{
    frmUsuarios w(*datos, sesion, &prompter, nullptr);
    muestra(&w);
    const QString falta = QDir(t.folder()).filePath(QStringLiteral("no-hay"));
    // The path box is a compound control, so the keys go to the line edit inside it, which is also
    // where the focus must come back.
    teclea(w.txtUsuDirDer->edit(), falta);
    w.txtUsuNombre->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("El directorio ") + falta + QStringLiteral(" no existe")});
    EXPECT_TRUE(w.txtUsuDirDer->edit()->hasFocus());
    // Another window taking the focus (the question of Escape, a message) is no leaving of the box: nothing is
    // stacked on what that window says.
    for (const Qt::FocusReason razon : {Qt::ActiveWindowFocusReason, Qt::PopupFocusReason}) {
        // The event is sent straight to the edit and the focus does not really move, so only the
        // reason differs from a true leaving. The log must stay at the one message from before.
        QFocusEvent sale(QEvent::FocusOut, razon);
        QApplication::sendEvent(w.txtUsuDirDer->edit(), &sale);
        QApplication::processEvents();
        EXPECT_EQ(prompter.log.size(), 1) << razon;
    }
    // With a folder that exists the box can be left: no second message appears and the name box
    // keeps the focus.
    teclea(w.txtUsuDirDer->edit(), t.folder());
    w.txtUsuNombre->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(prompter.log.size(), 1);
    EXPECT_TRUE(w.txtUsuNombre->hasFocus());
}

TEST(ComandosAdministracionTest, MainWindowOpensTheseWindowsInsteadOfSayingTheyAreMissing)
{
    const auto& tabla = comandosPrincipal();
    for (const char* id : {"ID_Usuarios", "ID_Responsable", "ID_MantenimientoPuestos", "ID_HacerCopiadeSeguridad",
                           "ID_RestaurarCopiadeSeguridad"}) {
        ASSERT_TRUE(tabla.contains(QLatin1String(id))) << id;
        // An id can be in the table with an empty function behind it, so being listed is not
        // enough. The conversion to bool tells whether there is something to call.
        EXPECT_TRUE(static_cast<bool>(tabla.value(QLatin1String(id)))) << id;
    }
}

}  // namespace
