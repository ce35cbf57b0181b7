/*
 * Drives the applicants window through its own widgets and tool buttons against a test database,
 * then compares what the screen shows with what the rows hold. Most tests open the window, pick an
 * applicant in the list and switch tabs, which is the point where the applicant is read, locked or
 * released. A lock is the user's code in the Bloqueo column, so tests read it back with SQL-based
 * helpers. Questions and messages go to a scripted prompter: answers are queued before the action
 * that asks, and its log is checked afterwards. Session values and database changes that the list
 * must reflect are set before the window is shown, because showing is what reads it.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QMessageBox>
#include <QTimer>
#include <QTabWidget>
#include <QTreeView>

#include <functional>

#include "applicants/estado_edicion.h"
#include "applicants/lista_solicitantes.h"
#include "shell/db/busqueda.h"
#include "shell/session/form_settings.h"
#include "shell/session/passwords.h"
#include "shell/text/presence.h"
#include "shell/ui/edit_fields.h"
#include "shell/ui/formularios.h"
#include "shell/ui/frmLogon.h"
#include "support/unidad_perdida.h"
#include "support/unidad_prueba.h"
#include "ventana_fixture.h"

using namespace Solicitantes;

namespace {
// Reads one column from top to bottom in the grid's row order, so a test can check sorting by
// position as well as content. A grid without rows gives an empty list.
QStringList columna(DataGrid* g, int c)
{
    QStringList out;
    for (int r = 0; r < g->rowCount(); ++r) out << g->model()->value(r, c).toString();
    return out;
}
}  // namespace

using VentanaSolicitantes = VentanaTest;

namespace {
// A person that passes every check of the save.
void rellenaNuevo(frmSolicitantes* w)
{
    // The letter has to agree with the number: 88888888 divided by 23 leaves 6, which stands for
    // Y. Another number needs its own letter.
    w->txtSolCifNif->setText("88888888Y");
    w->cboSolTipSex->setCurrentIndex(1);
    w->txtSolApell1->setText("NAVARRO");
    w->txtSolApell2->setText("BLASCO");
    w->txtSolNombre->setText("PEDRO");
    w->txtSolDirecc->setText("Plaza Nueva, 3");
    w->txtSolCodPrv->setText("03");
    w->txtSolCodMun->setText("002");
    w->txtSolCodPos->setText("03020");
    w->txtSolTelefo->setText("975654321");
    w->txtBSOCodBan->setText("0001");
    w->txtBSOCodSuc->setText("0002");
    // These digits agree with the other three account fields: bank 0001 with branch 0002 gives 0,
    // and account 0000000001 gives 5. Changing any of those fields means working them out again.
    w->txtBSODigCon->setText("05");
    w->txtBSOCuenta->setText("0000000001");
}
}  // namespace

TEST_F(VentanaSolicitantes, ListsTheApplicantsAndOpensOne)
{
    abre();
    EXPECT_EQ(w->windowTitle(), "Mantenimiento de Solicitantes");
    // The administrator sees every applicant, ordered by name.
    ASSERT_EQ(w->jgrSolicitantes->rowCount(), 8);
    EXPECT_EQ(columna(w->jgrSolicitantes, 1).first(), "AGRÍCOLA VALLE DEL SOTO SL");
    EXPECT_EQ(w->mensajeEstado(), "8 solicitantes");

    eligeSolicitante(kAna);
    // Return on the list opens the current row, so the details tab is reached here without
    // touching the tab bar.
    QTest::keyClick(w->jgrSolicitantes->view(), Qt::Key_Return);
    ASSERT_EQ(w->pestana(), kDetalles);
    EXPECT_EQ(w->txtSolCifNif->text(), kAna);
    EXPECT_EQ(w->txtSolApell1->text(), "MARTÍNEZ");
    EXPECT_EQ(w->lblMunNombre->text(), "VILLANUEVA DE ALTAVERA");
    EXPECT_EQ(w->lblBanNombre->text(), "CAJA DE AHORROS DE ALTAVERA");
    EXPECT_EQ(w->jgrRecintos->rowCount(), 3);
    EXPECT_EQ(w->jgrExplotaciones->rowCount(), 2);
    EXPECT_EQ(w->jgrCrotales->rowCount(), 3);
    EXPECT_EQ(w->jgrDerechos->rowCount(), 4);
    EXPECT_TRUE(w->vstSolicitantes->isTabEnabled(kDerechosRPU));
    // An empty log shows that opening the applicant and filling the grids raised no message.
    EXPECT_TRUE(p.log.isEmpty());
}

TEST_F(VentanaSolicitantes, TheListIsReadAtTheFirstShowingAndAgainWhenTheDataChanged)
{
    // Loaded hidden, as start-up leaves it: the list is not read yet.
    w = std::make_unique<frmSolicitantes>(datos, &p, nullptr, &informes);
    // Construction alone leaves the grid empty; the first show() fills it.
    EXPECT_EQ(w->jgrSolicitantes->rowCount(), 0);
    w->show();
    ASSERT_EQ(w->jgrSolicitantes->rowCount(), 8);
    EXPECT_EQ(w->mensajeEstado(), "8 solicitantes");
    EXPECT_TRUE(w->vstSolicitantes->isTabEnabled(kDetalles));
    w->hide();

    // The row goes straight into the table, behind the window's back, so only a new read of the
    // list can bring it in.
    t.exec("INSERT INTO D00SOL (Id, FSOLCIFNIF, FSOLAPELL1, FSOLAPELL2, FSOLNOMBRE, Usuario, Bloqueo) "
           "VALUES (299, '99999999R', 'ÑÚÑEZ', 'ABAD', 'EVA', '0001', '')");
    // Shown again with nothing asked: the list stays as read.
    w->show();
    EXPECT_EQ(w->jgrSolicitantes->rowCount(), 8);
    w->hide();
    // Another window changed the data (an import, a log-on): the next showing reads it again.
    w->RefrescaGrid = true;
    w->show();
    // With nine rows, index 6 leaves two names after the new one. Ordering by character code would
    // put Ñ last, at index 8.
    ASSERT_EQ(w->jgrSolicitantes->rowCount(), 9);
    // The showing that reads the list also clears the request, so later showings do not read it
    // again.
    EXPECT_FALSE(w->RefrescaGrid);
    // In its place by name: "Ñ" between "M" and "R", not after every plain letter.
    EXPECT_EQ(columna(w->jgrSolicitantes, 0).indexOf("99999999R"), 6);
    EXPECT_TRUE(p.log.isEmpty());
}

TEST_F(VentanaSolicitantes, TheListTakesTheKeyboardWhenTheWindowOpens)
{
    abre();
    // This must stop the test on failure, since the next key is sent to whichever widget has the
    // focus, and that could be null.
    ASSERT_EQ(QApplication::focusWidget(), w->jgrSolicitantes->view());
    // Insert on the list starts a new applicant.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Insert);
    EXPECT_EQ(w->pestana(), kDetalles);
    EXPECT_TRUE(w->nuevo());
}

TEST_F(VentanaSolicitantes, ACompanyShowsNeitherSecondSurnameNorNameNorTheirLabels)
{
    abre();
    // The label of a field: the one the group puts beside it.
    auto etiqueta = [](QWidget* campo, const char* texto) -> QLabel* {
        // Searches the labels under the field's own parent, so an equal text in another group is
        // not picked up.
        for (QLabel* l : campo->parentWidget()->findChildren<QLabel*>())
            if (l->text() == QString::fromUtf8(texto)) return l;
        // A missing label gives null, which the test asserts against before it uses either
        // pointer.
        return nullptr;
    };
    eligeSolicitante(kEmpresa);
    w->vstSolicitantes->setCurrentIndex(kDetalles);
    // For a company the first surname field carries the whole company name, which is why the other
    // two name fields have nothing to show.
    ASSERT_EQ(w->txtSolApell1->text(), "AGRÍCOLA VALLE DEL SOTO SL");
    QLabel* segundo = etiqueta(w->txtSolApell2, "Segundo apellido:");
    QLabel* nombre = etiqueta(w->txtSolNombre, "Nombre:");
    ASSERT_TRUE(segundo && nombre);
    EXPECT_FALSE(w->txtSolApell2->isVisible());
    EXPECT_FALSE(segundo->isVisible());
    EXPECT_FALSE(nombre->isVisible());
    // The choice is made back on the list. The same label pointers are then checked again, so the
    // labels must be hidden and shown, not destroyed and rebuilt.
    w->vstSolicitantes->setCurrentIndex(kGeneral);
    eligeSolicitante(kAna);
    w->vstSolicitantes->setCurrentIndex(kDetalles);
    EXPECT_TRUE(w->txtSolApell2->isVisible());
    EXPECT_TRUE(segundo->isVisible());
    EXPECT_TRUE(nombre->isVisible());
}

TEST_F(VentanaSolicitantes, AnOrdinaryUserSeesHisOwnAndAMissingMunicipalityStillLists)
{
    // The session's type and code decide which rows are listed, so both are set before the window
    // opens.
    Sesion.sTipoUsuario = QStringLiteral("U");
    Sesion.sCodigoUsuario = QStringLiteral("0002");
    // No municipality has this code, so the name lookup finds nothing for the one applicant this
    // user sees.
    t.exec("UPDATE D00SOL SET FSOLCODMUN = '999' WHERE FSOLCIFNIF = '66666666Q'");
    abre();
    EXPECT_EQ(columna(w->jgrSolicitantes, 0), QStringList{"66666666Q"});
    // The row stays in the list with a blank name; a query that demanded a matching municipality
    // would have dropped it.
    EXPECT_EQ(columna(w->jgrSolicitantes, kColMunicipio), QStringList{""});
}

TEST_F(VentanaSolicitantes, LeavingTheListLocksTheApplicantAndComingBackReleasesIt)
{
    abre();
    eligeSolicitante(kLuis);
    w->vstSolicitantes->setCurrentIndex(kRecintos);
    EXPECT_EQ(w->pestana(), kRecintos);
    EXPECT_EQ(bloqueo(kLuis), "0001");
    EXPECT_EQ(w->mensajeEstado(), "LUIS GARCÍA PEÑA: 0 recintos");
    // With no rows in the grid there is no parcel to show, so the detail panel is disabled.
    EXPECT_FALSE(w->vseDetallesParcelas->isEnabled());
    // Moving from one detail tab to another keeps the lock; it is the return to the list that
    // frees it.
    w->vstSolicitantes->setCurrentIndex(kExplotaciones);
    EXPECT_EQ(bloqueo(kLuis), "0001");
    w->vstSolicitantes->setCurrentIndex(kGeneral);
    EXPECT_EQ(bloqueo(kLuis), "");
    EXPECT_EQ(w->mensajeEstado(), "8 solicitantes");
}

TEST_F(VentanaSolicitantes, AnApplicantLockedElsewhereCannotBeOpened)
{
    // The refusal names the user by name, not by code, so user 0002 needs a row here for MARÍA to
    // be found.
    t.exec("INSERT INTO M00USU (Id, FUSUCODIGO, FUSUNOMBRE) VALUES (101, '0002', 'MARÍA')");
    Error e;
    // Kept in a local until the test ends, so that user 0002 is still marked as present when the
    // window tries to open the applicant.
    HeldFile otra = Presence::take(t.folder(), "0002", &e);
    t.exec("UPDATE D00SOL SET Bloqueo = '0002' WHERE FSOLCIFNIF = ?", {kLuis});
    abre();
    eligeSolicitante(kLuis);
    w->vstSolicitantes->setCurrentIndex(kDetalles);
    // The refused switch puts the tab back on the list, and exactly one message explains why.
    EXPECT_EQ(w->pestana(), kGeneral);
    ASSERT_EQ(p.log.size(), 1);
    EXPECT_TRUE(p.log.first().text.contains("bloqueado por el usuario MARÍA"));
}

TEST_F(VentanaSolicitantes, UnsavedChangesAreAskedAboutOnATabSwitch)
{
    abre();
    eligeSolicitante(kAna);
    w->vstSolicitantes->setCurrentIndex(kDetalles);
    w->txtSolDirecc->setFocus();
    // Real keystrokes are sent so that the window notices the edit by itself, with no call to
    // MarcarModificado.
    QTest::keyClicks(w->txtSolDirecc, "X");
    EXPECT_TRUE(w->modificado());
    EXPECT_TRUE(w->herramienta("ID_Guardar_Cerrar")->isEnabled());
    // No means stay: the tab goes back to the details and the typed X is kept.
    p.answers = {Answer::No};
    w->vstSolicitantes->setCurrentIndex(kRecintos);
    EXPECT_EQ(w->pestana(), kDetalles);
    EXPECT_EQ(w->txtSolDirecc->text(), "C/ Mayor, 12X");
    // Yes means leave without saving: the switch goes through and the field shows the stored
    // address again, without the X.
    p.answers = {Answer::Yes};
    w->vstSolicitantes->setCurrentIndex(kRecintos);
    EXPECT_EQ(w->pestana(), kRecintos);
    EXPECT_EQ(w->txtSolDirecc->text(), "C/ Mayor, 12");
    // The log was not cleared in between, so the two attempts leave the question in it twice.
    EXPECT_EQ(p.texts(), QStringList(2, "No ha guardado los cambios realizados. ¿Quiere salir sin guardarlos?"));
}

// Every tab draws with the applicant's rows; with SURCANO_CAPTURAS set, each picture is also written there.
TEST_F(VentanaSolicitantes, EveryTabDrawsItsRows)
{
    abre();
    eligeSolicitante(kAna);
    const QString carpeta = qEnvironmentVariable("SURCANO_CAPTURAS");
    // Expected rows by tab index, with -1 where no grid is counted. It must have an entry for each
    // of the kNumPestanas tabs, in tab order, or the loop reads past its end.
    const int filas[] = {8, -1, 3, 2, 3, -1, 4};
    for (int i = 0; i < kNumPestanas; ++i) {
        SCOPED_TRACE(i);
        w->vstSolicitantes->setCurrentIndex(i);
        ASSERT_EQ(w->pestana(), i);
        // Lets pending layout and paint events run, so that the picture and the row rectangles are
        // those of the tab just opened.
        QApplication::processEvents();
        const QImage imagen = w->grab().toImage();
        ASSERT_FALSE(imagen.isNull());
        if (filas[i] >= 0) {
            DataGrid* g = w->findChild<DataGrid*>(i == 0   ? "jgrSolicitantes"
                                                  : i == 2 ? "jgrRecintos"
                                                  : i == 3 ? "jgrExplotaciones"
                                                  : i == 4 ? "jgrCrotales"
                                                           : "jgrDerechos");
            ASSERT_TRUE(g);
            EXPECT_EQ(g->rowCount(), filas[i]);
            // A valid rectangle for the first cell shows that the view has laid the row out, which
            // the model's row count alone does not prove.
            EXPECT_TRUE(g->view()->visualRect(g->model()->index(0, 0)).isValid());
        }
        if (!carpeta.isEmpty()) imagen.save(QStringLiteral("%1/solicitantes_%2.png").arg(carpeta).arg(i));
    }
}

TEST_F(VentanaSolicitantes, ANewApplicantIsAddedToTheListLocked)
{
    abre();
    herramienta("ID_Insertarnuevo");
    ASSERT_EQ(w->pestana(), kDetalles);
    EXPECT_TRUE(w->nuevo());
    // Until the new applicant is saved, the tabs from kRecintos to kDerechosRPU cannot be entered.
    for (int i = kRecintos; i <= kDerechosRPU; ++i) EXPECT_FALSE(w->vstSolicitantes->isTabEnabled(i)) << i;
    EXPECT_TRUE(w->herramienta("ID_Guardar_Cerrar")->isEnabled());
    rellenaNuevo(w.get());
    herramienta("ID_Guardar_Cerrar");
    EXPECT_TRUE(p.log.isEmpty()) << p.texts().join('\n').toStdString();
    EXPECT_FALSE(w->nuevo());
    ASSERT_EQ(w->jgrSolicitantes->rowCount(), 9);
    EXPECT_EQ(w->cifNifActual(), "88888888Y");
    // The list shows the municipality's name, found from the typed codes 03 and 002.
    EXPECT_EQ(Funciones::ValorCelda(w->jgrSolicitantes, "Municipio").toString(), "FUENTEALTA DE ALTAVERA");
    // After this save the details stay open on the same applicant, so the lock is held until the
    // return to the list.
    EXPECT_EQ(bloqueo("88888888Y"), "0001");
    EXPECT_EQ(w->mensajeEstado(), "9 solicitantes");
    for (int i = kDetalles; i <= kDer; ++i) EXPECT_TRUE(w->vstSolicitantes->isTabEnabled(i)) << i;
    w->vstSolicitantes->setCurrentIndex(kGeneral);
    EXPECT_EQ(bloqueo("88888888Y"), "");
}

TEST_F(VentanaSolicitantes, SearchMovesTheListOnlyToAnApplicantItShows)
{
    Sesion.sTipoUsuario = QStringLiteral("U");
    abre();
    // One of the eight applicants belongs to user 0002, so an ordinary user with the default code
    // sees seven.
    ASSERT_EQ(w->jgrSolicitantes->rowCount(), 7);
    // The search result is a shared object taken by reference, so it is cleared before each use;
    // otherwise an earlier search would still be in it.
    auto& r = Funciones::oResultadoBusqueda();
    r.clear();
    r.add("CIF/NIF", kLuis);
    w->AplicaBusqueda();
    EXPECT_EQ(w->cifNifActual(), kLuis);
    r.clear();
    r.add("CIF/NIF", "66666666Q");  // another user's applicant, not in this list
    w->AplicaBusqueda();
    EXPECT_EQ(w->cifNifActual(), kLuis);
}

TEST_F(VentanaSolicitantes, HidingReleasesTheLockAndTheNextShowingRepositions)
{
    // The window places the list on the session's current applicant when shown, so this is set
    // before it opens.
    Sesion.sCifNifActual = kEmpresa;
    abre();
    EXPECT_EQ(w->cifNifActual(), kEmpresa);
    w->vstSolicitantes->setCurrentIndex(kDetalles);
    EXPECT_EQ(bloqueo(kEmpresa), "0001");
    w->txtSolDirecc->setText("Otra");
    // The text was set by code and not typed, so the test marks the change itself.
    w->MarcarModificado();
    // No cancels the close: the window stays visible with its changes.
    p.answers = {Answer::No};
    w->close();
    EXPECT_TRUE(w->isVisible());
    // Yes hides the window, puts it back on the list and frees the lock, and the stored address is
    // left untouched.
    p.answers = {Answer::Yes};
    w->close();
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(w->pestana(), kGeneral);
    EXPECT_EQ(bloqueo(kEmpresa), "");
    EXPECT_EQ(t.scalar("SELECT FSOLDIRECC FROM D00SOL WHERE FSOLCIFNIF = ?", {kEmpresa}).toString(), "C/ Mayor, 12");
}

TEST_F(VentanaSolicitantes, SaveAndNewLeavesTheSavedApplicantUnlocked)
{
    abre();
    herramienta("ID_Insertarnuevo");
    rellenaNuevo(w.get());
    herramienta("ID_Guardar_Nuevo");
    EXPECT_EQ(cuenta("SELECT count(*) FROM D00SOL WHERE FSOLCIFNIF = '88888888Y'"), 1);
    // Unlike ID_Guardar_Cerrar, this save moves on to a blank applicant, so the one just saved
    // must not stay locked.
    EXPECT_EQ(bloqueo("88888888Y"), "");
    EXPECT_EQ(w->pestana(), kDetalles);
    EXPECT_TRUE(w->nuevo());
    EXPECT_TRUE(w->txtSolCifNif->text().isEmpty());
    EXPECT_FALSE(w->vstSolicitantes->isTabEnabled(kRecintos));
}

// However the applicant on the detail tabs is left, the user holds no lock but that of the applicant they show next.
TEST_F(VentanaSolicitantes, AnApplicantLeftByAnyWayIsUnlocked)
{
    const auto busca = [this](const QString& cifNif) {
        auto& r = Funciones::oResultadoBusqueda();
        r.clear();
        r.add("CIF/NIF", cifNif);
        w->AplicaBusqueda();
    };
    const QString kOtro = QStringLiteral("22222222J");
    // The cases share one database, so their order matters. Deleting kLuis comes last because the
    // earlier cases open him, and the change of code is made on kOtro, who can no longer be found
    // under the old code afterwards.
    const struct {
        const char* como;
        QString solicitante;
        std::function<void()> deja;
        bool otroMostrado;  // the detail tabs show another applicant afterwards
    } casos[] = {
        {"the list tab", kLuis, [this] { w->vstSolicitantes->setCurrentIndex(kGeneral); }, false},
        {"the next row", kLuis, [this] { w->tlbSolicitantes_ToolClick(QStringLiteral("ID_Siguiente")); }, true},
        {"a search", kLuis, [&] { busca(kAna); }, true},
        {"a new applicant", kLuis, [this] { herramienta("ID_Insertarnuevo"); }, false},
        {"hiding the window", kLuis, [this] { w->close(); }, false},
        {"destroying the window", kLuis, [this] { w.reset(); }, false},
        // The saved row carries the lock under its new code.
        {"a save under another code, then the list", kOtro,
         [this] {
             w->txtSolCifNif->setText("88888888Y");
             w->MarcarModificado();
             herramienta("ID_Guardar_Cerrar");
             // Inside a lambda a failed ASSERT only leaves the lambda, so the checks in the loop
             // below still run.
             ASSERT_EQ(bloqueo("88888888Y"), "0001");
             w->vstSolicitantes->setCurrentIndex(kGeneral);
         },
         false},
        {"deleting it", kLuis,
         [this] {
             p.answers = {Answer::Yes};
             herramienta("ID_Borrar");
         },
         true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.como);
        abre();
        eligeSolicitante(c.solicitante);
        w->vstSolicitantes->setCurrentIndex(kDetalles);
        ASSERT_EQ(w->pestana(), kDetalles);
        // Without a lock taken at this point, the final check could pass without proving that
        // anything was released.
        ASSERT_EQ(bloqueo(c.solicitante), "0001");
        c.deja();
        // The window is asked only when it should show another applicant, because one of the cases
        // has destroyed it.
        const QString mostrado = c.otroMostrado ? w->cifNifActual() : QString();
        if (c.otroMostrado) {
            EXPECT_NE(mostrado, c.solicitante);
        }
        // One query covers both outcomes. With no lock left, group_concat gives NULL, read as an
        // empty text that equals the empty mostrado. With a lock left behind besides the right
        // one, it gives two codes joined by a comma and the comparison fails.
        EXPECT_EQ(t.scalar("SELECT group_concat(FSOLCIFNIF) FROM D00SOL WHERE Bloqueo = '0001'").toString(), mostrado);
    }
}

// The tests on a small drive, in a suite of their own: ctest shows it skipped where none can be mounted.
using VentanaSolicitantesEnUnidad = VentanaTest;

// The database's drive goes while an applicant is open with changes: closing the window drops them and tells
// nothing of a lock, for the clerk is leaving it; the drive back holds the applicant as it was saved.
TEST_F(VentanaSolicitantesEnUnidad, ClosingTheWindowWithTheDriveGoneDropsTheChangesAndTellsNoLock)
{
    UnidadPequena unidad;
    if (!unidad.montada()) GTEST_SKIP() << unidad.motivo().toStdString();
    // Declared after unidad, so it is destroyed first, while the drive it works on still exists.
    UnidadPerdida acceso(unidad);
    if (!acceso.montada()) GTEST_SKIP() << acceso.motivo().toStdString();
    const QString carpeta = QDir(acceso.carpeta()).filePath(QStringLiteral("oficina"));
    const QString ruta = QDir(carpeta).filePath(QStringLiteral("surcano.db3"));
    ASSERT_TRUE(QDir().mkpath(carpeta));
    ASSERT_TRUE(QFile::copy(t.path(), ruta));
    // The result is an error, so false means success. The connection is moved to the copy before
    // the window opens, which makes the window read and lock on the drive that will go.
    ASSERT_FALSE(AbreBaseDatosEn(datos, ruta));
    abre();
    eligeSolicitante(kAna);
    w->vstSolicitantes->setCurrentIndex(kDetalles);
    ASSERT_EQ(w->pestana(), kDetalles);
    w->txtSolDirecc->setText("Otra");
    w->MarcarModificado();
    // The drive goes only now, after the lock has been written and the change marked, so the close
    // meets both an unsaved edit and a lock it cannot clear.
    ASSERT_TRUE(acceso.pierde());
    p.answers = {Answer::Yes};
    w->close();
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(p.texts(), QStringList{"No ha guardado los cambios realizados. ¿Quiere salir sin guardarlos?"});
    // Reports each recorded error as a failure of its own, with its text, and goes on with the
    // rest of the test.
    for (const Error& e : p.errors) ADD_FAILURE() << e.description.toStdString();
    // The window is destroyed while the drive is still away, so its destructor is tried in that
    // state too and cannot alter the file once it is back.
    w.reset();
    ASSERT_TRUE(acceso.vuelve());
    // A new connection reads the file itself, independent of the one that lost its drive.
    SqliteDatabase db;
    ASSERT_FALSE(db.open(ruta));
    EXPECT_EQ(db.scalar("SELECT FSOLDIRECC FROM D00SOL WHERE FSOLCIFNIF = ?", {kAna}).toString(), "C/ Mayor, 12");
}

namespace {
// Shows each message in a modal box that the clerk closes at once, so that the focus leaves the window as it does
// with the real messages; nothing gives the window its activation back (as with some window managers).
class PrompterModal : public FakePrompter {
public:
    void message(const QString& text, Icon icon, const QString& title) override
    {
        // Recorded first, so the log and texts() work as they do with the plain prompter.
        FakePrompter::message(text, icon, title);
        QMessageBox caja(QMessageBox::NoIcon, title, text, QMessageBox::Ok, QApplication::activeWindow());
        // Queued before exec(), which blocks: the timer fires inside the box's own event loop.
        // With the box as context, it cannot fire on a box already destroyed.
        QTimer::singleShot(0, &caja, [&caja] { caja.accept(); });
        caja.exec();
    }
};
}  // namespace

TEST_F(VentanaSolicitantes, EveryExitFromAFieldChecksItsCurrentValue)
{
    struct Caso {
        // A pointer to member, because each case builds a new window and the widget does not exist
        // yet when the table is written.
        TextField* frmSolicitantes::*campo;
        // For the tax numbers the letter is wrong: 88888888 calls for Y and 77777777 for B, so A
        // is refused in both. The second value shows that a refused exit does not switch off the
        // check of the next one.
        const char* primero;  // refused
        const char* segundo;
        const char* mensaje;  // of the second exit; empty when it passes
        std::function<bool(frmSolicitantes&)> efecto;
    } casos[] = {
        {&frmSolicitantes::txtSolCifNif, "88888888A", "77777777A",
         "NIF (77777777A) no parece correcto, debido a:\r\n* No cumplir el algoritmo.", nullptr},
        {&frmSolicitantes::txtSolCifNif, "88888888A", "B76543214", "",
         [](frmSolicitantes& v) { return v.lblSolApell1->text() == "Razón Social:" && !v.txtSolNombre->isVisible(); }},
        {&frmSolicitantes::txtSolCodMun, "999", "002", "",
         [](frmSolicitantes& v) {
             // The code is looked up under province 03, and a successful exit fills in the
             // postcode as well as the name.
             return v.lblMunNombre->text() == "FUENTEALTA DE ALTAVERA" && v.txtSolCodPos->text() == "03020";
         }},
        {&frmSolicitantes::txtSolTelefo, "12345678", "1234567", "El teléfono debe tener 9 dígitos", nullptr},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.primero + std::string(" then ") + c.segundo);
        PrompterModal modal;
        w = std::make_unique<frmSolicitantes>(datos, &modal, nullptr, &informes);
        w->resize(1180, 720);
        w->show();
        QApplication::setActiveWindow(w.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
        herramienta("ID_Insertarnuevo");
        ASSERT_EQ(w->pestana(), kDetalles);
        // A valid number and the province are filled in first, so the field under test is the one
        // that can raise a message.
        w->txtSolCifNif->setText("88888888Y");
        w->txtSolCodPrv->setText("03");
        QLineEdit* campo = (*w).*(c.campo);
        // The clerk types the value and goes on to the next field with the tab key.
        auto sale = [&](const char* valor) {
            campo->setFocus();
            QTest::qWait(20);
            // Cleared after the field has the focus, so a message caused by leaving the previous
            // field is not counted.
            modal.log.clear();
            // Selecting everything makes the typed value replace the refused one instead of being
            // added to it.
            campo->selectAll();
            QTest::keyClicks(campo, QString::fromUtf8(valor));
            QTest::keyClick(campo, Qt::Key_Tab);
            QTest::qWait(20);
        };
        sale(c.primero);
        ASSERT_EQ(modal.log.size(), 1);
        // The message box took the focus away, and the window has to bring it back to the refused
        // field, not to the next one.
        EXPECT_EQ(QApplication::focusWidget(), campo);
        sale(c.segundo);
        if (*c.mensaje) {
            EXPECT_EQ(modal.texts(), QStringList{QString::fromUtf8(c.mensaje)});
            EXPECT_EQ(QApplication::focusWidget(), campo);
        } else {
            EXPECT_TRUE(modal.log.isEmpty()) << modal.texts().join('|').toStdString();
            EXPECT_NE(QApplication::focusWidget(), campo);
        }
        if (c.efecto) {
            EXPECT_TRUE(c.efecto(*w));
        }
        // The window holds a pointer to modal, which ends with this turn of the loop, so the
        // window has to go first.
        w.reset();
    }
}

TEST_F(VentanaSolicitantes, ACifNifIsStoredAndComparedInCapitals)
{
    t.exec("UPDATE D00SOL SET FSOLCIFNIF = '55555555k' WHERE FSOLCIFNIF = '55555555K'");  // stored so before
    abre();
    herramienta("ID_Insertarnuevo");
    rellenaNuevo(w.get());
    w->txtSolCifNif->setText("88888888y");
    // The second tax number, in txtSolNifCon, is typed in small letters too, since the save must
    // turn both into capitals.
    w->txtSolNifCon->setText("77777777b");
    w->txtSolAp1Con->setText("SOTO");
    w->txtSolNomCon->setText("RAMÓN");
    w->cboSolTipSexRL->setCurrentIndex(1);
    herramienta("ID_Guardar_Cerrar");
    ASSERT_FALSE(w->nuevo()) << p.texts().join('|').toStdString();
    // The highest Id is the row just added.
    EXPECT_EQ(t.scalar("SELECT FSOLCIFNIF || ' ' || FSOLNIFCON FROM D00SOL WHERE Id = (SELECT max(Id) FROM D00SOL)"),
              "88888888Y 77777777B");
    EXPECT_EQ(w->txtSolCifNif->text(), "88888888Y");
    EXPECT_EQ(w->cifNifActual(), "88888888Y");

    // The same person typed again, in either case, is there already: when the field is left and when saved.
    for (const char* cif : {"88888888Y", "88888888y", "55555555K"}) {
        SCOPED_TRACE(cif);
        herramienta("ID_Insertarnuevo");
        ASSERT_TRUE(w->nuevo());
        rellenaNuevo(w.get());
        p.log.clear();
        w->txtSolCifNif->setFocus();
        w->txtSolCifNif->setText(cif);
        // Moving the focus away is what runs the check on the field.
        w->txtSolDirecc->setFocus();
        QTest::qWait(20);
        EXPECT_EQ(p.texts(), QStringList{"Ese CIF/NIF ya existe"});
        // The save compares too (typed while the field was not checked).
        w->txtSolCifNif->setText("99999999R");
        // 99999999R is valid and unused, so this exit passes without a message. The duplicate is
        // then set with the focus elsewhere, which leaves the save as the only check that can
        // catch it.
        w->txtSolDirecc->setFocus();
        QTest::qWait(20);
        w->txtSolCifNif->setText(cif);
        p.log.clear();
        herramienta("ID_Guardar_Cerrar");
        EXPECT_EQ(p.texts(), QStringList{"Ese CIF/NIF ya existe"});
        EXPECT_TRUE(w->nuevo());
        p.answers = {Answer::Yes};  // leave the new one unsaved
        w->vstSolicitantes->setCurrentIndex(kGeneral);
    }
    // Two rows are the one saved here and the one stored with a small k; upper() counts both, and
    // a duplicate let through would make it three.
    EXPECT_EQ(cuenta("SELECT count(*) FROM D00SOL WHERE upper(FSOLCIFNIF) IN ('88888888Y', '55555555K')"), 2);
}

// After a log-on (the start of a session, perhaps over another database file) the hidden window reads its list
// again at its next showing.
TEST_F(VentanaSolicitantes, ALogOnHasTheHiddenWindowReadItsListAgain)
{
    // The log-on below types the name ANA, not the code, and the password is stored as its hash.
    t.exec("INSERT INTO M00USU (Id, FUSUCODIGO, FUSUNOMBRE, FUSUPASS, FUSUTIPUSU) VALUES (200, '0002', 'ANA', ?, 'S')",
           {Passwords::hash("clave")});
    std::unique_ptr<frmSolicitantes> ventana(frmSolicitantes::Ventana(datos, nullptr));
    // The window made by Ventana is the one Cargada reports, which is how other code can reach it
    // while it is hidden.
    ASSERT_EQ(frmSolicitantes::Cargada(), ventana.get());
    ventana->show();
    ASSERT_EQ(ventana->jgrSolicitantes->rowCount(), 8);
    ventana->hide();
    solicitante("99999999R", "ZAPATA");  // what the other database holds besides
    ventana->show();
    EXPECT_EQ(ventana->jgrSolicitantes->rowCount(), 8);  // without a request the list stays as it was
    ventana->hide();

    tSesion sesion;
    frmLogon logon(datos, sesion, &p);
    // Queued before exec(), which blocks until the dialog ends. If the log-on is refused the
    // dialog stays visible, and reject() ends it so that the test fails instead of hanging.
    QTimer::singleShot(0, &logon, [&] {
        logon.txtUsuario->setText("ANA");
        logon.txtPassword->setText("clave");
        QTest::mouseClick(logon.cmdAceptar, Qt::LeftButton);
        if (logon.isVisible()) logon.reject();
    });
    ASSERT_EQ(logon.exec(), QDialog::Accepted) << p.texts().join('|').toStdString();
    // The log-on only leaves the request; the list is read when the window is next shown.
    EXPECT_TRUE(ventana->RefrescaGrid);
    ventana->show();
    EXPECT_EQ(ventana->jgrSolicitantes->rowCount(), 9);
    EXPECT_FALSE(ventana->RefrescaGrid);
    // Destroyed by hand, so the next line can check that Cargada no longer gives a pointer to a
    // deleted window.
    ventana.reset();
    EXPECT_EQ(frmSolicitantes::Cargada(), nullptr);
}

// The window shows whole inside a 1280 x 1024 screen, title bar included, whether it opens over a main window at the
// top of the screen or where it was left on a taller screen, and it can be shrunk to the screen.
TEST_F(VentanaSolicitantes, TheWindowOpensInsideA1280By1024Screen)
{
    QWidget principal;
    principal.setGeometry(0, 0, 880, 200);
    principal.show();
    for (const bool dejada : {false, true}) {
        SCOPED_TRACE(dejada);
        // A position left in the settings would be used in the first turn, which has to open
        // without one.
        QSettings().remove(QStringLiteral("frmSolicitantes"));
        // The second turn starts from a place that cannot fit: its top is at -250 and it is 1300
        // high on a screen of 1024. Positions are stored in twips, hence the conversions.
        if (dejada)
            FormSettings::savePosition(QStringLiteral("frmSolicitantes"),
                                       {FormSettings::toTwips(300), FormSettings::toTwips(-250),
                                        FormSettings::toTwips(1100), FormSettings::toTwips(1300)});
        auto* v = new frmSolicitantes(datos, &p, &principal, &informes);
        v->SetoSIGPAC(sigpac);
        QRect marco, pantalla;
        // Runs inside exec(), since the frame with its title bar can be measured only while the
        // window is on screen. Both rectangles are captured by reference and filled before
        // reject() ends the dialog.
        QTimer::singleShot(0, v, [&] {
            QApplication::processEvents();
            marco = v->frameGeometry();
            pantalla = v->screen()->availableGeometry();
            const QString carpeta = qEnvironmentVariable("SURCANO_SHOTS");
            if (!carpeta.isEmpty()) v->grab().save(carpeta + QStringLiteral("/frmSolicitantes.png"));
            v->reject();
        });
        v->exec();
        // The limits checked here mean something only on a screen of this size, so the test
        // platform has to provide one.
        EXPECT_EQ(pantalla.size(), QSize(1280, 1024));
        EXPECT_TRUE(pantalla.contains(marco))
            << marco.x() << "," << marco.y() << " " << marco.width() << "x" << marco.height();
        // Limits of 1200 and 960 leave 80 and 64 pixels of the screen for the frame and title bar.
        EXPECT_LE(v->minimumSize().width(), 1200);
        EXPECT_LE(v->minimumSize().height(), 960);
        delete v;
    }
    // Removes the position again, so that it does not affect where the window opens in later
    // tests.
    QSettings().remove(QStringLiteral("frmSolicitantes"));
}
