/*
 * Drives the application window as a clerk would and checks the list, the header pages, the tools
 * and the database behind them. The fixture stores three applicants and their applications; a test
 * adjusts data and session, opens the window with abre, picks a row with elige and triggers tools
 * by id. Windows opened from it are replaced by handlers in the shared entry table, which record
 * what they receive, and a test that sets such a handler puts the plain entry back afterwards.
 * Results are read from the window, from the prompter's log and errors, and directly from the
 * tables, above all the applicant's lock in Bloqueo.
 */
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QToolBar>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QSettings>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

#include "applications/entradas_solicitudes.h"
#include "applications/guardar_solicitud.h"
#include "applications/lista_solicitudes.h"
#include "applications/ui/frmEstSolPAC.h"
#include "applications/ui/frmListadoComprobacionPAC.h"
#include "applications/ui/frmNuevaSolicitud.h"
#include "applications/ui/frmSolicitudes.h"
#include "applications/ui/paginas_solicitud.h"
#include "shell/db/solicitud_cerrada.h"
#include "declaration/entradas_declaracion.h"
#include "declaration/guardar_declaracion.h"
#include "printing/entradas_impresion.h"
#include "livestock/entradas_ganaderia.h"
#include "validation/entradas_validacion.h"
#include "schemes/entradas_complementarias.h"
#include "shell/ado_fixture.h"
#include "shell/db/dataaccess.h"
#include "shell/session/entry_points.h"
#include "shell/text/presence.h"
#include "shell/session/sesion.h"
#include "shell/ui/datagrid.h"
#include "support/campaign_db.h"
#include "support/fake_printer_choice.h"
#include "support/fake_report_sink.h"
#include "support/ventanas_test.h"

namespace {

// With SURCANO_SHOTS set to a folder, the window's picture is kept there for a look.
void retrata(QWidget* w, const QString& nombre)
{
    // An unset variable reads as empty, so an ordinary run stops here and writes no files.
    const QString carpeta = qEnvironmentVariable("SURCANO_SHOTS");
    if (carpeta.isEmpty()) return;
    QDir().mkpath(carpeta);
    // Pending layout and paint events are handled first, so that the picture shows the window in
    // its present state.
    QApplication::processEvents();
    w->grab().save(QDir(carpeta).filePath(nombre + QStringLiteral(".png")));
}

const QString kSinSolicitudes = QStringLiteral("11111111H");  // ARROYO BLANCO, PEDRO: no application
const QString kUna = QStringLiteral("22222222J");             // BENÍTEZ CANO, ROSA: application 1, open
const QString kDos = QStringLiteral("33333333P");             // CASTRO DÍAZ, JUAN: 1 remitted, 2 open

// The application window over three applicants, shown so that tests can click.
class VentanaSolicitudes : public ::testing::Test, public AdoFixture {
protected:
    // Empty until abre: the tests change tables, settings and session first, and the window then
    // reads them as it opens.
    std::unique_ptr<frmSolicitudes> w;

    void SetUp() override
    {
        // Settings outlive a test, and the window takes label texts from them; a value left behind
        // would change what later tests see.
        QSettings().clear();
        // Sesion is shared by the whole program, so each test sets it anew. 0001 is also the code
        // the window writes into Bloqueo. Type S sees the three applicants; a test that needs a
        // restricted user changes it to U before abre.
        Sesion.sCodigoUsuario = QStringLiteral("0001");
        Sesion.sTipoUsuario = QStringLiteral("S");
        Sesion.sNombreUsuario = QStringLiteral("ADMINISTRADOR");
        Sesion.sCifNifActual.clear();
        // Without data folders the offers to recover data from another declaration do not appear.
        // The tests about recovery set the folder they need before they open the window.
        Sesion.sDirDatosActuales.clear();
        Sesion.sDirDatosAnteriores.clear();
        const struct {
            QString cif;
            const char *ap1, *ap2, *nombre;
        } sol[] = {{kSinSolicitudes, "ARROYO", "BLANCO", "PEDRO"},
                   {kUna, "BENÍTEZ", "CANO", "ROSA"},
                   {kDos, "CASTRO", "DÍAZ", "JUAN"}};
        int id = 10;
        // The applicants belong to user 0001 and start with a blank Bloqueo, which means free. The
        // Ids run from 11 to 13, since id is raised before it is used.
        for (const auto& s : sol)
            t.exec(QStringLiteral("INSERT INTO D00SOL (Id, FSOLCIFNIF, FSOLAPELL1, FSOLAPELL2, FSOLNOMBRE, Usuario, "
                                  "Bloqueo) VALUES (?, ?, ?, ?, ?, '0001', '')"),
                   {++id, s.cif, QString::fromUtf8(s.ap1), QString::fromUtf8(s.ap2), QString::fromUtf8(s.nombre)});
        // The last argument is the state: 0 open, 2 closed, 3 remitted. With these three
        // applications and the applicant who has none, the list starts with four rows.
        crea(kUna, 1, 0);
        crea(kDos, 1, 3);
        crea(kDos, 2, 0);
    }
    void TearDown() override
    {
        // The window goes first, while the data and the prompter it refers to still exist; the
        // fixture's base is destroyed only after this. The settings are cleared afterwards, so
        // that nothing the window stores on its way out remains.
        w.reset();
        QSettings().clear();
    }
    void crea(const QString& cif, int numero, int estado)
    {
        // The application is written by the program's own save, so that its rows in the several
        // tables agree. The cotton mark is the one aid set, and later tests look for it in
        // chkAlgodon.
        Solicitudes::CabeceraSolicitud c;
        c.cifNif = cif;
        c.solicitud = numero;
        c.nueva = true;
        c.marcas.insert(QStringLiteral("FDECALGODO"), true);
        // A failed assertion here leaves crea only; SetUp goes on, and the test is still marked as
        // failed.
        ASSERT_TRUE(Solicitudes::GuardarSolicitud(datos, prompter, c, QDate(2013, 4, 5)));
        // State and modification date are forced afterwards. The date, 2013-04-01, differs from
        // the 2013-04-05 given to the save, so a test can tell whether a later save touched
        // FDE2FECMOD.
        t.exec(QStringLiteral("UPDATE D00DE2 SET FDE2ESTPAC=?, FDE2FECMOD='2013-04-01' WHERE FDE2CIFNIF=? AND "
                              "FDE2CODSOL=?"),
               {estado, cif, numero});
        // Tests count messages from zero, so whatever the preparation said is dropped.
        prompter.log.clear();
    }
    void abre()
    {
        // The new window is built before the assignment destroys the previous one, so for a moment
        // both exist when a test calls abre again.
        w = std::make_unique<frmSolicitudes>(datos, &prompter);
        w->resize(1100, 720);
        w->show();
        (void)QTest::qWaitForWindowExposed(w.get());
    }
    // The id must be one the window has, since the returned action is used without a check.
    bool activa(const char* id) { return w->herramienta(QLatin1String(id))->isEnabled(); }
    void herramienta(const char* id)
    {
        QAction* a = w->herramienta(QLatin1String(id));
        // Triggering a disabled action does nothing and raises no error, so the state is checked
        // first. The assertion ends only this helper; the calling test goes on.
        ASSERT_TRUE(a->isEnabled()) << id;
        a->trigger();
    }
    // The list's row of an application (or the applicant's only row when numero is 0).
    int fila(const QString& cif, int numero) const
    {
        // Rows are counted as data rows, without the group rows above them. An applicant with no
        // application has a row with a blank number, which only numero 0 can find by its CIF; -1
        // means there is no such row.
        GridModel* m = w->jgrSolicitudes->model();
        for (int r = 0; r < m->dataRowCount(); ++r)
            if (m->value(r, Solicitudes::kColCifNif).toString() == cif &&
                (numero == 0 || m->value(r, Solicitudes::kColSolicitud).toInt() == numero))
                return r;
        return -1;
    }
    void elige(const QString& cif, int numero)
    {
        const int r = fila(cif, numero);
        // Stops before -1 is passed on as a row. As in the other helpers, the test itself
        // continues after a failure.
        ASSERT_GE(r, 0);
        w->jgrSolicitudes->setCurrentRow(r);
    }
    QString bloqueo(const QString& cif)
    {
        // Reads the table and not the window: blank means that nobody holds the applicant,
        // otherwise it is the code of the user who does.
        return t.scalar(QStringLiteral("SELECT Bloqueo FROM D00SOL WHERE FSOLCIFNIF=?"), {cif}).toString();
    }
    // value gives a null pointer for a name that is not in the map, so the name must match the box
    // exactly.
    QCheckBox* casilla(const char* nombre) { return w->pagAyudas->casillas.value(QLatin1String(nombre)); }
};

TEST_F(VentanaSolicitudes, AnApplicantWithoutApplicationsIsOneRowWithItsToolsDisabled)
{
    abre();
    // One row for the applicant without applications, one for the second and two for the third.
    // The status text counts those rows, so it says 4 although only three applications exist.
    EXPECT_EQ(w->jgrSolicitudes->rowCount(), 4);
    EXPECT_EQ(w->mensajeEstado(), QStringLiteral("4 Solicitudes "));
    elige(kSinSolicitudes, 0);
    EXPECT_TRUE(w->solicitudActual().toString().isEmpty());
    for (const char* id : {"ID_Borrar", "ID_Tabaco", "ID_PrepImprimir", "ID_ConsultaErrLCPAC", "ID_CuadernoExplotacion",
                           "ID_ImpDeclaracionGrafica"})
        EXPECT_FALSE(activa(id)) << id;
    // Page 0 is the list; pages 1 to 4 belong to an application and stay shut while the row has
    // none.
    for (int p = 1; p <= 4; ++p) EXPECT_FALSE(w->vstSolicitudes->isTabEnabled(p)) << p;
    EXPECT_TRUE(activa("ID_Insertarnuevo"));
    elige(kUna, 1);
    EXPECT_TRUE(activa("ID_Borrar"));
    EXPECT_TRUE(activa("ID_PrepImprimir"));
    EXPECT_TRUE(w->vstSolicitudes->isTabEnabled(1));
    EXPECT_EQ(w->txtNumsolicitudes->text(), QStringLiteral("1"));
}

TEST_F(VentanaSolicitudes, ANewApplicationIsCreatedSavedAndReopenedWithItsState)
{
    abre();
    // 0 asks for the applicant's only row, since there is no application number to look for yet.
    elige(kSinSolicitudes, 0);
    herramienta("ID_Insertarnuevo");
    // The first application may be a complementary sugar-beet one: the default answer is No.
    ASSERT_EQ(prompter.texts(),
              QStringList{QStringLiteral("¿ Desea crear una solicitud complementaria de remolacha ?")});
    ASSERT_EQ(w->pestana(), 1);
    EXPECT_TRUE(w->editor().nuevo);
    EXPECT_FALSE(activa("ID_Insertarnuevo"));
    casilla("chkAlgodon")->click();
    EXPECT_TRUE(activa("ID_Guardar_Cerrar"));
    // Until this save the application exists only in the editor; afterwards nuevo is false and
    // D00DEC has its row.
    herramienta("ID_Guardar_Cerrar");
    EXPECT_FALSE(w->editor().nuevo);
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT count(*) FROM D00DEC WHERE FDECCIFNIF=?"), {kSinSolicitudes}).toInt(), 1);
    // The applicant's row became the application's.
    EXPECT_EQ(w->jgrSolicitudes->rowCount(), 4);
    const int r = fila(kSinSolicitudes, 1);
    ASSERT_GE(r, 0);
    EXPECT_EQ(w->jgrSolicitudes->model()->value(r, Solicitudes::kColEstado).toString(), QStringLiteral("ABIERTA"));

    // Going back to the list gives the lock back. Entering the page again then reads the
    // application from the tables, so the tick seen below comes from what was saved, and the save
    // tool is off because nothing has been edited since.
    w->vstSolicitudes->setCurrentIndex(0);
    EXPECT_TRUE(bloqueo(kSinSolicitudes).isEmpty());
    w->vstSolicitudes->setCurrentIndex(1);
    ASSERT_EQ(w->pestana(), 1);
    EXPECT_TRUE(casilla("chkAlgodon")->isChecked());
    EXPECT_FALSE(activa("ID_Guardar_Cerrar"));
}

// A new application, the first or another, blank or copied, or the next one after a save, opens with the focus on
// its page's first box: the space bar ticks it at once.
TEST_F(VentanaSolicitudes, ANewApplicationGivesItsFirstFieldTheFocus)
{
    const struct {
        const char* caso;
        QString cif;
        int copiando;
        bool guardaYOtra;
    } casos[] = {
        {"first", kSinSolicitudes, 0, false},
        {"blank", kUna, 0, false},
        {"copied", kUna, 1, false},
        {"saved, then another", kSinSolicitudes, 0, true},
    };
    // Each turn starts from what the earlier ones saved. The first two leave their application
    // unsaved, so application 1 is still the second applicant's only one when "copied" runs, and
    // the first applicant still has none when the last case begins.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        abre();
        // Qt reports a focus widget only while one of the program's windows is active.
        VentanasTest::muestraActiva(w.get());
        // Answers in place of the dialog: 1 stands for accepted, 0 for rejected, as exec would
        // return. The reference to c is valid for this turn only, which suffices because the next
        // turn builds a new window with its own answer.
        w->muestraDialogo = [&c](QDialog& d) {
            auto* n = qobject_cast<frmNuevaSolicitud*>(&d);
            if (!n) return 0;
            n->LetCopiando = c.copiando;
            n->LetModifi = false;
            n->LetComplementariaRemolacha = false;
            return 1;
        };
        elige(c.cif, c.cif == kUna ? 1 : 0);
        herramienta("ID_Insertarnuevo");
        if (c.guardaYOtra) {
            casilla("chkAlgodon")->click();
            // Saves the application and opens the next new one straight away, so the focus checked
            // below is that of the second.
            herramienta("ID_Guardar_Nuevo");
            ASSERT_TRUE(w->editor().nuevo);
        }
        ASSERT_EQ(w->pestana(), 1);
        QCheckBox* primera = casilla("chkPUnico");
        EXPECT_EQ(QApplication::focusWidget(), primera);
        const bool antes = primera->isChecked();
        // The key goes to the window and not to the box, so Qt must deliver it through the focus.
        // The test compares with the earlier state because a copied application may bring the box
        // already ticked.
        QTest::keyClick(w->windowHandle(), Qt::Key_Space);
        EXPECT_NE(primera->isChecked(), antes);
    }
}

TEST_F(VentanaSolicitudes, ANewApplicationMayTakeItsAidMarksFromThePreviousCampaign)
{
    // A database of the previous campaign in which this applicant asked for SOL_IC_ZM. The session
    // must point to its folder for the recovery to be offered.
    CampaignDb anterior{t.folder(), Funciones::Campana::Anterior};
    anterior.solicitud(
        {{QStringLiteral("CIFNIF"), kSinSolicitudes}, {QStringLiteral("SOL_IC_ZM"), QStringLiteral("S")}});
    Sesion.sDirDatosAnteriores = t.folder();
    abre();
    elige(kSinSolicitudes, 0);
    // Answers are used in the order of the questions: the sugar-beet one comes first, then the
    // recovery.
    prompter.answers = {Answer::No, Answer::Yes};  // not complementary sugar beet; recover
    herramienta("ID_Insertarnuevo");
    const QStringList textos = prompter.texts();
    ASSERT_GE(textos.size(), 2);
    EXPECT_TRUE(textos.at(1).startsWith(QStringLiteral("RECUPERACIÓN DEL AÑO ANTERIOR: ")))
        << textos.at(1).toStdString();
    // Written at once and shown as a saved application, not a new one.
    EXPECT_EQ(
        t.scalar(QStringLiteral("SELECT FDECSOLIC FROM D00DEC WHERE FDECCIFNIF=? AND FDECCODSOL=1"), {kSinSolicitudes})
            .toInt(),
        1);
    EXPECT_FALSE(w->editor().nuevo);
    ASSERT_EQ(w->pestana(), 1);
    EXPECT_EQ(w->editor().solicitud, 1);
    EXPECT_EQ(w->jgrSolicitudes->rowCount(), 4);
    const int r = fila(kSinSolicitudes, 1);
    ASSERT_GE(r, 0);
    EXPECT_EQ(w->jgrSolicitudes->model()->value(r, Solicitudes::kColEstado).toString(), QStringLiteral("ABIERTA"));
}

TEST_F(VentanaSolicitudes, DeletingTheOnlyApplicationKeepsTheApplicantsRow)
{
    abre();
    elige(kUna, 1);
    // The delete asks before it acts, and the queue must hold the Yes before the tool is
    // triggered.
    prompter.answers = {Answer::Yes};
    herramienta("ID_Borrar");
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT count(*) FROM D00DEC WHERE FDECCIFNIF=?"), {kUna}).toInt(), 0);
    EXPECT_EQ(w->jgrSolicitudes->rowCount(), 4);
    // The row survives without a number, so it has to be looked up with 0 and not with 1.
    const int r = fila(kUna, 0);
    ASSERT_GE(r, 0);
    EXPECT_TRUE(w->jgrSolicitudes->model()->value(r, Solicitudes::kColSolicitud).toString().isEmpty());
    EXPECT_TRUE(bloqueo(kUna).isEmpty());
    // One of two goes with its row.
    elige(kDos, 2);
    prompter.answers = {Answer::Yes};
    herramienta("ID_Borrar");
    // Four rows become three, because the applicant still has application 1 and needs no blank
    // row.
    EXPECT_EQ(w->jgrSolicitudes->rowCount(), 3);
    EXPECT_LT(fila(kDos, 2), 0);
    EXPECT_GE(fila(kDos, 1), 0);
    // Answered No, nothing goes.
    elige(kDos, 1);
    // No answer is queued this time, so the question falls back to its default, which is No.
    herramienta("ID_Borrar");
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT count(*) FROM D00DEC WHERE FDECCIFNIF=?"), {kDos}).toInt(), 1);
}

TEST_F(VentanaSolicitudes, ASubWindowFromTheListHoldsTheApplicantsLockWhileItIsOpen)
{
    // The tobacco mark enables the tool; it is set before abre so that the list already reads it.
    t.exec(QStringLiteral("UPDATE D00DEC SET FDECCALTAB=1 WHERE FDECCIFNIF=?"), {kUna});
    QString durante;
    QVariantMap recibido;
    // The handler takes the place of the tobacco window and runs while the tool waits for it. That
    // is the only moment at which the lock can be seen held, so it is copied into durante there.
    EntryPoints::add(Complementarias::kFrmTabaco, QStringLiteral("Datos del Tabaco"), [&](EntryCall& c) {
        durante = bloqueo(kUna);
        recibido = c.propiedades;
        return true;
    });
    abre();
    elige(kUna, 1);
    herramienta("ID_Tabaco");
    // Registering the entry without a handler removes the one above. The table outlives the test,
    // and the handler refers to local variables that do not.
    EntryPoints::add(Complementarias::kFrmTabaco, QStringLiteral("Datos del Tabaco"));
    EXPECT_FALSE(durante.isEmpty());
    EXPECT_TRUE(bloqueo(kUna).isEmpty());
    EXPECT_EQ(recibido.value(QStringLiteral("LetCifNif")).toString(), kUna);
    EXPECT_EQ(recibido.value(QStringLiteral("LetSolicitud")).toString(), QStringLiteral("1"));

    // Another user's lock keeps the window shut.
    HeldFile otro = Presence::take(t.folder(), QStringLiteral("0002"), nullptr);
    ASSERT_TRUE(otro.isHeld());
    t.exec(QStringLiteral("UPDATE D00SOL SET Bloqueo='0002' WHERE FSOLCIFNIF=?"), {kUna});
    // Cleared so that any text in it later can only come from the second handler, that is, from
    // the window having been opened.
    durante.clear();
    prompter.log.clear();
    EntryPoints::add(Complementarias::kFrmTabaco, QStringLiteral("Datos del Tabaco"), [&](EntryCall&) {
        durante = QStringLiteral("abierta");
        return true;
    });
    herramienta("ID_Tabaco");
    EntryPoints::add(Complementarias::kFrmTabaco, QStringLiteral("Datos del Tabaco"));
    EXPECT_TRUE(durante.isEmpty());
}

TEST_F(VentanaSolicitudes, TheAreaButtonOpensTheDeclarationThroughTheGateway)
{
    // The area mark is set before the window opens, because it is what makes cmdSuperficies
    // available.
    t.exec(QStringLiteral("UPDATE D00DE1 SET FDE1SUPERFI=1 WHERE FDE1CIFNIF=?"), {kUna});
    Sesion.sRutaSigpac.clear();
    Sesion.bModoMsDos = false;
    // With the folder of the current campaign set, the gateway can offer to recover a declaration
    // into the empty one.
    Sesion.sDirDatosActuales = t.folder();
    QVariantMap recibido;
    QString durante;
    // -1 would mean that the handler never ran. The handler stores how many questions had been
    // asked by then, so 1 proves that the recovery was offered before the window opened and not
    // after it.
    int preguntasAntes = -1;
    EntryPoints::add(Declaracion::kFrmDeclaracionSuperficies, QStringLiteral("Declaración de superficies"),
                     [&](EntryCall& c) {
                         recibido = c.propiedades;
                         durante = bloqueo(kUna);
                         preguntasAntes = int(prompter.log.size());
                         return true;
                     });
    abre();
    elige(kUna, 1);
    ASSERT_TRUE(w->cmdSuperficies->isEnabled());
    // Declines the recovery, so the declaration opens still empty.
    prompter.answers = {Answer::No};
    w->cmdSuperficies->click();
    EntryPoints::add(Declaracion::kFrmDeclaracionSuperficies, QStringLiteral("Declaración de superficies"));
    Sesion.sDirDatosActuales.clear();
    // The gateway offered the recovery into the empty declaration, then opened the window to be renumbered
    // under the applicant's lock, which it gave back.
    ASSERT_EQ(preguntasAntes, 1);
    EXPECT_TRUE(prompter.log[0].text.startsWith(QStringLiteral("RECUPERACIÓN DE LA DECLARACIÓN DE LA CAMPAÑA ACTUAL")));
    // The property is passed as the text True, while LetSolicitud is the number 1; the name is
    // given name first, then surnames, unlike the order of the applicant's columns.
    EXPECT_EQ(recibido.value(QStringLiteral("LetRenumerar")).toString(), QStringLiteral("True"));
    EXPECT_EQ(recibido.value(QStringLiteral("LetNombreSolicitante")).toString(), QStringLiteral("ROSA BENÍTEZ CANO"));
    EXPECT_EQ(recibido.value(QStringLiteral("LetSolicitud")), QVariant(1));
    // During the call the lock carries the code of the session's user; after it the field is blank
    // again.
    EXPECT_EQ(durante, QStringLiteral("0001"));
    EXPECT_TRUE(bloqueo(kUna).isEmpty());
    EXPECT_EQ(w->cifNifActual(), kUna);
}

TEST_F(VentanaSolicitudes, AToolOfAWindowNotBuiltAnswersThatItIsNotAvailable)
{
    abre();
    elige(kDos, 1);
    // The annexes entry without its window, whatever other tests have registered.
    EntryPoints::add(Complementarias::kFrmAnexos, EntryPoints::caption(Complementarias::kFrmAnexos));
    herramienta("ID_Anexos");
    ASSERT_EQ(prompter.log.size(), 1);
    EXPECT_TRUE(prompter.log[0].text.contains(QStringLiteral("no está disponible")));
}

TEST_F(VentanaSolicitudes, AClosedApplicationTakesOnlyObservationsAndItsEntryDate)
{
    // State 2 is set before the window opens. The box can still be clicked on the page: it is the
    // save that refuses.
    t.exec(QStringLiteral("UPDATE D00DE2 SET FDE2ESTPAC=2 WHERE FDE2CIFNIF=? AND FDE2CODSOL=1"), {kDos});
    abre();
    elige(kDos, 1);
    w->vstSolicitudes->setCurrentIndex(1);
    ASSERT_EQ(w->pestana(), 1);
    // A change of the aid marks of a closed application is refused.
    casilla("chkForraj")->click();
    herramienta("ID_Guardar_Cerrar");
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("La declaración está cerrada")});
    EXPECT_EQ(
        t.scalar(QStringLiteral("SELECT FDECFORRAJ FROM D00DEC WHERE FDECCIFNIF=? AND FDECCODSOL=1"), {kDos}).toInt(),
        0);
    // Undo asks for confirmation. It also clears the refused mark, which would otherwise go into
    // the next save and have it refused again.
    prompter.answers = {Answer::Yes};
    herramienta("ID_Deshacer");
    EXPECT_FALSE(casilla("chkForraj")->isChecked());
    // An observation is saved without reopening it.
    w->vstSolicitudes->setCurrentIndex(2);
    w->pagOtrosDatos->memos.value(QStringLiteral("txtObservaciones"))->setPlainText(QStringLiteral("Falta el DNI"));
    herramienta("ID_Guardar_Cerrar");
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT FDE3OBSERV FROM D00DE3 WHERE FDE3CIFNIF=? AND FDE3CODSOL=1"), {kDos}),
              QStringLiteral("Falta el DNI"));

    // A remitted application: its lines are closed and its entry date takes typing.
    w->vstSolicitudes->setCurrentIndex(0);
    // Changed while the list is showing, so that entering a page reads the new state 3.
    t.exec(QStringLiteral("UPDATE D00DE2 SET FDE2ESTPAC=3 WHERE FDE2CIFNIF=? AND FDE2CODSOL=1"), {kDos});
    w->vstSolicitudes->setCurrentIndex(2);
    ASSERT_EQ(w->pestana(), 2);
    EXPECT_FALSE(w->pagAyudas->contenedores.value(QStringLiteral("vsLineas"))->isEnabled());
    QLineEdit* fecha = w->pagOtrosDatos->txtFecPAC;
    EXPECT_FALSE(fecha->isReadOnly());
    // Typed key by key, because the rule under test is that the box accepts the keyboard in this
    // state.
    QTest::keyClicks(fecha, QStringLiteral("20/05/2013"));
    herramienta("ID_Guardar_Cerrar");
    // The typed 20/05/2013 is stored as 2013-05-20, the state stays at 3, and FDE2FECMOD keeps the
    // 2013-04-01 set in crea: entering the date does not count as a modification.
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT FDE2FECPAC || '|' || FDE2ESTPAC || '|' || FDE2FECMOD FROM D00DE2 WHERE "
                                      "FDE2CIFNIF=? AND FDE2CODSOL=1"),
                       {kDos}),
              QStringLiteral("2013-05-20|3|2013-04-01"));
}

TEST_F(VentanaSolicitudes, NavigationOnADetailPageMovesTheLock)
{
    abre();
    elige(kUna, 1);
    w->vstSolicitudes->setCurrentIndex(1);
    ASSERT_EQ(w->pestana(), 1);
    // Entering a detail page takes the applicant's lock, whereas a mere selection in the list does
    // not hold it.
    EXPECT_FALSE(bloqueo(kUna).isEmpty());
    // The next row belongs to another applicant, so the first lock must be freed and the second
    // taken. The search below makes the same change in the other direction.
    herramienta("ID_Fila_Siguiente");
    EXPECT_TRUE(bloqueo(kUna).isEmpty());
    EXPECT_EQ(w->cifNifActual(), kDos);
    EXPECT_FALSE(bloqueo(kDos).isEmpty());
    w->AplicaBusqueda(kUna);
    EXPECT_TRUE(bloqueo(kDos).isEmpty());
    EXPECT_EQ(w->cifNifActual(), kUna);
    w->vstSolicitudes->setCurrentIndex(0);
    EXPECT_TRUE(bloqueo(kUna).isEmpty());
}

TEST_F(VentanaSolicitudes, ClosingTheWindowOnADetailPageGivesTheLockBack)
{
    // Two ways to end: close leaves the object alive until the next abre replaces it, while reset
    // runs only the destructor. The lock must come back either way, and without a question, since
    // nothing was edited.
    for (const bool cierra : {true, false}) {
        SCOPED_TRACE(cierra ? "closed" : "destroyed");
        abre();
        elige(kUna, 1);
        w->vstSolicitudes->setCurrentIndex(1);
        ASSERT_EQ(w->pestana(), 1);
        ASSERT_FALSE(bloqueo(kUna).isEmpty());
        if (cierra)
            w->close();
        else
            w.reset();
        EXPECT_TRUE(bloqueo(kUna).isEmpty());
        EXPECT_TRUE(prompter.log.empty());
    }
}

TEST_F(VentanaSolicitudes, OnADetailPageASubWindowUsesTheLockTheWindowHolds)
{
    t.exec(QStringLiteral("UPDATE D00DEC SET FDECCALTAB=1 WHERE FDECCIFNIF=?"), {kUna});
    int llamadas = 0;
    // The handler only counts. One call shows that the window's own lock does not keep its
    // sub-window shut.
    EntryPoints::add(Complementarias::kFrmTabaco, QStringLiteral("Datos del Tabaco"), [&](EntryCall&) {
        ++llamadas;
        return true;
    });
    abre();
    elige(kUna, 1);
    w->vstSolicitudes->setCurrentIndex(1);
    ASSERT_EQ(w->pestana(), 1);
    herramienta("ID_Tabaco");
    EntryPoints::add(Complementarias::kFrmTabaco, QStringLiteral("Datos del Tabaco"));
    EXPECT_EQ(llamadas, 1);
    // From the list the lock would be given back after the call; here the page is still open and
    // must keep it.
    EXPECT_FALSE(bloqueo(kUna).isEmpty());
}

TEST_F(VentanaSolicitudes, ACopyBecomesANewRowOfTheApplicant)
{
    abre();
    elige(kUna, 1);
    // Stands in for the dialog and picks application 1 as the source.
    w->muestraDialogo = [](QDialog& d) {
        auto* n = qobject_cast<frmNuevaSolicitud*>(&d);
        if (!n) return 0;
        n->LetCopiando = 1;
        n->LetModifi = false;
        n->LetComplementariaRemolacha = false;
        return 1;
    };
    herramienta("ID_Insertarnuevo");
    ASSERT_EQ(w->pestana(), 1);
    // A copy is written at once, so it opens as saved application 2 and not as a new one. The list
    // grows from four rows to five, and the cotton mark set in crea comes along.
    EXPECT_FALSE(w->editor().nuevo);
    EXPECT_EQ(w->editor().solicitud, 2);
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT count(*) FROM D00DEC WHERE FDECCIFNIF=?"), {kUna}).toInt(), 2);
    EXPECT_EQ(w->jgrSolicitudes->rowCount(), 5);
    EXPECT_GE(fila(kUna, 2), 0);
    EXPECT_TRUE(casilla("chkAlgodon")->isChecked());
    // A dialog left without a choice loads nothing.
    w->vstSolicitudes->setCurrentIndex(0);
    // 0 is the rejected result: the window stays on the list and the count in D00DEC remains 2.
    w->muestraDialogo = [](QDialog&) { return 0; };
    herramienta("ID_Insertarnuevo");
    EXPECT_EQ(w->pestana(), 0);
    EXPECT_FALSE(w->editor().nuevo);
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT count(*) FROM D00DEC WHERE FDECCIFNIF=?"), {kUna}).toInt(), 2);
}

TEST_F(VentanaSolicitudes, AUserSeesHisApplicantsAndTheSearchKeepsToThem)
{
    // The third applicant passes to user 0002 and the session becomes an ordinary user's, both
    // before the list is read. That leaves the rows of the first two applicants.
    t.exec(QStringLiteral("UPDATE D00SOL SET Usuario='0002' WHERE FSOLCIFNIF=?"), {kDos});
    Sesion.sTipoUsuario = QStringLiteral("U");
    abre();
    EXPECT_EQ(w->jgrSolicitudes->rowCount(), 2);
    elige(kUna, 1);
    // A search for an applicant outside the user's own leaves the current row where it is; one for
    // an applicant in the list moves it.
    w->AplicaBusqueda(kDos);
    EXPECT_EQ(w->cifNifActual(), kUna);
    w->AplicaBusqueda(kSinSolicitudes);
    EXPECT_EQ(w->cifNifActual(), kSinSolicitudes);
}

TEST_F(VentanaSolicitudes, TheNaturalAreaAndTheCertificationBodiesAreSettings)
{
    abre();
    // SetUp cleared the settings, so these are the texts used when none is set.
    EXPECT_EQ(w->pagAgro->casillas.value(QStringLiteral("chkSolMF"))->text(),
              QStringLiteral("Medida F: Retirada de producción del entorno Parque Natural de la Sierra de Valdemora"));
    EXPECT_EQ(w->pagOtrosAgro->casillas.value(QStringLiteral("chkOrg(1)"))->text(), QStringLiteral("CERTIVALLE"));
    // The settings are changed with no window open, and the next one is built with them.
    w.reset();
    QSettings().setValue(QStringLiteral("General/EspacioNatural"), QStringLiteral("Laguna de Peñalba"));
    // The bar separates the names and the boxes count from 0: chkOrg(0) gets Uno, chkOrg(1) gets
    // Dos and chkOrg(2) stays blank. Box 6 keeps its fixed text whatever the setting holds.
    QSettings().setValue(QStringLiteral("General/OrganismosCertificacion"), QStringLiteral("Uno|Dos"));
    abre();
    EXPECT_EQ(w->pagAgro->casillas.value(QStringLiteral("chkSolMF"))->text(),
              QStringLiteral("Medida F: Retirada de producción del entorno Laguna de Peñalba"));
    EXPECT_EQ(w->pagOtrosAgro->casillas.value(QStringLiteral("chkOrg(1)"))->text(), QStringLiteral("Dos"));
    EXPECT_TRUE(w->pagOtrosAgro->casillas.value(QStringLiteral("chkOrg(2)"))->text().isEmpty());
    EXPECT_EQ(w->pagOtrosAgro->casillas.value(QStringLiteral("chkOrg(6)"))->text(), QStringLiteral("OTROS"));
}

// ---- the window on a 1280 x 1024 screen

// The window fits the screen: it can be shrunk to it, it opens inside it and every page shows its buttons and
// boxes inside it.
TEST_F(VentanaSolicitudes, EveryPageFitsA1280By1024Screen)
{
    // The two agri-environmental marks open pages 3 and 4, which the loop below could not enter
    // otherwise.
    t.exec(QStringLiteral("UPDATE D00DEC SET FDECSOLAMB=1, FDECSOLSM2=1 WHERE FDECCIFNIF=?"), {kUna});
    // Built here and not through abre, which would set 1100 x 720 and hide the size the window
    // chooses for itself.
    w = std::make_unique<frmSolicitudes>(datos, &prompter);
    w->show();
    (void)QTest::qWaitForWindowExposed(w.get());
    const QRect pantalla = w->screen()->availableGeometry();
    // The measurements below hold for this screen only, so the test ends here on another size.
    ASSERT_EQ(pantalla.size(), QSize(1280, 1024));
    EXPECT_TRUE(pantalla.contains(w->frameGeometry())) << w->frameGeometry().width();
    // The minimum leaves 80 pixels of width and 64 of height for the frame and the screen's own
    // bars: 1280 - 1200 and 1024 - 960.
    EXPECT_LE(w->minimumSize().width(), 1200);
    EXPECT_LE(w->minimumSize().height(), 960);
    // Starting at 30 with a height of 990, the window ends at 1020, inside the 1024 available.
    w->setGeometry(0, 30, 1280, 990);
    elige(kUna, 1);
    for (int p = 0; p < w->vstSolicitudes->count(); ++p) {
        SCOPED_TRACE(p);
        w->vstSolicitudes->setCurrentIndex(p);
        // If a page refused to open, the boxes of another one would be measured, so the test stops
        // at once.
        ASSERT_EQ(w->pestana(), p);
        QApplication::processEvents();
        retrata(w.get(), QStringLiteral("frmSolicitudes_%1").arg(p));
        QWidget* pagina = w->vstSolicitudes->widget(p);
        for (QWidget* control : pagina->findChildren<QWidget*>()) {
            if (!qobject_cast<QAbstractButton*>(control) && !qobject_cast<QLineEdit*>(control)) continue;
            // Boxes a page hides on purpose have no place to check; visibility is asked relative
            // to the page.
            if (!control->isVisibleTo(pagina)) continue;
            // The position is translated into the window's coordinates, because a box can lie
            // inside its container and still fall outside the window.
            const QRect r(control->mapTo(w.get(), QPoint(0, 0)), control->size());
            EXPECT_TRUE(w->rect().contains(r)) << control->objectName().toStdString();
        }
    }
    // Every tool has its button on the bar: none hides behind the bar's overflow arrow.
    for (QAction* a : w->tlbSolicitudes->actions()) {
        if (!a->isVisible() || a->isSeparator()) continue;
        // A tool bar hides the buttons that do not fit and offers them behind its arrow, so a
        // hidden button of a visible action means that the bar is too full.
        QWidget* boton = w->tlbSolicitudes->widgetForAction(a);
        ASSERT_NE(boton, nullptr) << a->objectName().toStdString();
        EXPECT_TRUE(boton->isVisible()) << a->objectName().toStdString();
    }
}

// The user's name at the end of the status bar stays clear of the size grip the window is resized by.
TEST_F(VentanaSolicitudes, TheUserNameInTheStatusBarClearsTheSizeGrip)
{
    abre();
    QApplication::processEvents();
    retrata(w.get(), QStringLiteral("frmSolicitudes_barra"));
    auto* nombre = w->stbSolicitudes->findChild<QLabel*>(QStringLiteral("parte2"));
    ASSERT_NE(nombre, nullptr);
    // Makes sure that the label found is the one with the user's name, as SetUp put it in the
    // session, before its place is judged.
    ASSERT_EQ(nombre->text(), QStringLiteral("ADMINISTRADOR"));
    VentanasTest::compruebaAsidero(*w, w->stbSolicitudes);
}

// "Nueva Solicitud" opens centred on the application window and inside the screen, its buttons in sight, even when
// the window has been moved partly off the screen.
TEST_F(VentanaSolicitudes, TheNewApplicationDialogOpensInsideTheScreen)
{
    abre();
    const QRect pantalla = w->screen()->availableGeometry();
    // On a screen 1280 wide that starts at 0, right() is 1279 and the window begins at 779. Being
    // 1100 wide, its centre lies at 1329, beyond the edge, so plain centring would put the dialog
    // partly out of sight.
    w->move(pantalla.right() - 500, 40);
    elige(kUna, 1);
    QRect marco, cancelar;
    w->muestraDialogo = [&](QDialog& d) {
        // exec blocks until the dialog closes, so the measuring is queued beforehand and runs
        // inside its event loop. reject then ends exec; without it the test would hang.
        QTimer::singleShot(0, &d, [&] {
            QApplication::processEvents();
            marco = d.frameGeometry();
            auto* b = d.findChild<QPushButton*>(QStringLiteral("cmdCancelar"));
            cancelar = QRect(b->mapToGlobal(QPoint(0, 0)), b->size());
            retrata(&d, QStringLiteral("frmNuevaSolicitud"));
            d.reject();
        });
        return d.exec();
    };
    herramienta("ID_Insertarnuevo");
    // The rectangle is invalid until the queued step fills it, so this also proves that the dialog
    // was shown and measured.
    ASSERT_TRUE(marco.isValid());
    EXPECT_TRUE(pantalla.contains(marco)) << marco.x() << "," << marco.y();
    EXPECT_TRUE(pantalla.contains(cancelar));
}

// ---- saving

// An agri-environmental application is completed in the window: the refusal for want of a sub-measure opens the
// sub-measure pages, one is chosen there and the application saves.
TEST_F(VentanaSolicitudes, AnAgriEnvironmentalApplicationIsCompletedInTheWindow)
{
    abre();
    elige(kSinSolicitudes, 0);
    herramienta("ID_Insertarnuevo");
    ASSERT_EQ(w->pestana(), 1);
    casilla("chkSolAmb")->click();
    // Drops the sugar-beet question, so that the list compared below holds only the refusal.
    prompter.log.clear();
    herramienta("ID_Guardar_Cerrar");
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("Indique que medida o medidas agroambientales solicita")});
    // The refusal leads the clerk to the page that lacks an answer, and nothing has been written
    // yet, as the count of 0 shows.
    EXPECT_EQ(w->pestana(), 3);
    EXPECT_TRUE(w->vstSolicitudes->isTabEnabled(3));
    EXPECT_TRUE(w->vstSolicitudes->isTabEnabled(4));
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT count(*) FROM D00DEC WHERE FDECCIFNIF=?"), {kSinSolicitudes}).toInt(), 0);

    QCheckBox* sm2 = w->pagAgro->casillas.value(QStringLiteral("chkSolMedAgro(2)"));
    ASSERT_TRUE(sm2->isEnabled());
    sm2->click();
    herramienta("ID_Guardar_Cerrar");
    // The two marks are joined as text, so 11 means that both the general mark and the sub-measure
    // were stored.
    EXPECT_EQ(
        t.scalar(QStringLiteral("SELECT FDECSOLAMB || FDECSOLSM2 FROM D00DEC WHERE FDECCIFNIF=?"), {kSinSolicitudes}),
        QStringLiteral("11"));
    EXPECT_FALSE(w->editor().nuevo);
    EXPECT_TRUE(w->vstSolicitudes->isTabEnabled(3));
    EXPECT_TRUE(activa("ID_CuadernoExplotacion"));
}

// Every save applies the pages' and tools' rules to what it saved.
TEST_F(VentanaSolicitudes, EverySaveFollowsTheSavedMarksWithTheTools)
{
    abre();
    elige(kUna, 1);
    w->vstSolicitudes->setCurrentIndex(1);
    ASSERT_EQ(w->pestana(), 1);
    // The saved application has only the cotton mark, so the tools for tobacco and pulses start
    // disabled.
    EXPECT_FALSE(activa("ID_Tabaco"));
    EXPECT_FALSE(activa("ID_Legumbres"));
    casilla("chkCalTab")->click();
    casilla("chkCalLeg")->click();
    herramienta("ID_Guardar_Cerrar");
    EXPECT_TRUE(activa("ID_Tabaco"));
    EXPECT_TRUE(activa("ID_Legumbres"));
    EXPECT_FALSE(activa("ID_ICR"));
    // The second save removes one mark and adds another, so the tools must be able to go off as
    // well as on.
    casilla("chkCalTab")->click();
    casilla("chkSolIC1")->click();
    herramienta("ID_Guardar_Cerrar");
    EXPECT_FALSE(activa("ID_Tabaco"));
    EXPECT_TRUE(activa("ID_ICR"));
}

// ---- edit state, labels and list

TEST_F(VentanaSolicitudes, TheSaveAndUndoToolsWaitForAChange)
{
    abre();
    // The same three tools are checked at three moments: on the list, on a page just opened and
    // after one click. Opening a page fills its boxes, and that must not count as a change.
    for (const char* id : {"ID_Guardar_Cerrar", "ID_Guardar_Nuevo", "ID_Deshacer"}) EXPECT_FALSE(activa(id)) << id;
    elige(kUna, 1);
    w->vstSolicitudes->setCurrentIndex(1);
    ASSERT_EQ(w->pestana(), 1);
    for (const char* id : {"ID_Guardar_Cerrar", "ID_Guardar_Nuevo", "ID_Deshacer"}) EXPECT_FALSE(activa(id)) << id;
    casilla("chkForraj")->click();
    for (const char* id : {"ID_Guardar_Cerrar", "ID_Guardar_Nuevo", "ID_Deshacer"}) EXPECT_TRUE(activa(id)) << id;
}

TEST_F(VentanaSolicitudes, ANewApplicationShowsOnlyThatNoIncidencesArePending)
{
    abre();
    elige(kSinSolicitudes, 0);
    // Takes the default answer to the sugar-beet question, so a plain new application opens.
    herramienta("ID_Insertarnuevo");
    w->vstSolicitudes->setCurrentIndex(2);
    ASSERT_EQ(w->pestana(), 2);
    QWidget* pagina = w->pagOtrosDatos;
    EXPECT_FALSE(w->pagOtrosDatos->txtAlePen->isVisibleTo(pagina));
    EXPECT_TRUE(w->pagOtrosDatos->txtNoAlePen->isVisibleTo(pagina));
}

// The group rows keep their "CIF/NIF:" across the list after a header page, a copy and a delete, and a delete
// leaves the list open on the applicant.
TEST_F(VentanaSolicitudes, TheListKeepsItsGroupsThroughHeaderPagesCopiesAndDeletes)
{
    abre();
    QTreeView* v = w->jgrSolicitudes->view();
    GridModel* m = w->jgrSolicitudes->model();
    // Collects the labels of the group rows at fault, so an empty list is the good result and a
    // failure shows which groups are wrong. Whether a row spans the columns is kept by the view
    // and not by the model, so it must be set again whenever the rows are rebuilt.
    auto grupos = [&] {
        QStringList sinAncho;
        for (int r = 0; r < m->rowCount({}); ++r) {
            const QModelIndex g = m->index(r, 0, {});
            if (!m->isGroupRow(g)) continue;
            if (!g.data().toString().contains(QStringLiteral("CIF/NIF: ")) || !v->isFirstColumnSpanned(r, {}))
                sinAncho << g.data().toString();
        }
        return sinAncho;
    };
    // Application 2 is the open one of the two, so its changed mark can be saved.
    elige(kDos, 2);
    w->vstSolicitudes->setCurrentIndex(1);
    casilla("chkForraj")->click();
    herramienta("ID_Guardar_Cerrar");
    w->vstSolicitudes->setCurrentIndex(0);
    EXPECT_EQ(grupos(), QStringList());

    w->muestraDialogo = [](QDialog& d) {
        auto* n = qobject_cast<frmNuevaSolicitud*>(&d);
        if (!n) return 0;
        n->LetCopiando = 1;
        return 1;
    };
    elige(kUna, 1);
    herramienta("ID_Insertarnuevo");
    ASSERT_GE(fila(kUna, 2), 0);
    w->vstSolicitudes->setCurrentIndex(0);
    EXPECT_EQ(grupos(), QStringList());

    elige(kDos, 1);
    // Used only before the delete. The model changes with it, so the groups are looked up afresh
    // afterwards.
    const QModelIndex grupoDos = m->indexOfDataRow(fila(kDos, 1)).parent();
    ASSERT_TRUE(v->isExpanded(grupoDos));
    const QModelIndex grupoUna = m->indexOfDataRow(fila(kUna, 1)).parent();
    ASSERT_TRUE(v->isExpanded(grupoUna));
    prompter.answers = {Answer::Yes};
    herramienta("ID_Borrar");
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT count(*) FROM D00DEC WHERE FDECCIFNIF=?"), {kDos}).toInt(), 1);
    EXPECT_EQ(grupos(), QStringList());
    EXPECT_EQ(w->cifNifActual(), kDos);
    // The deleted row was the current one, and the selection falls on the same applicant's
    // remaining application.
    EXPECT_EQ(w->solicitudActual().toInt(), 2);
    EXPECT_TRUE(v->isExpanded(m->indexOfDataRow(fila(kDos, 2)).parent()));
    EXPECT_TRUE(v->isExpanded(m->indexOfDataRow(fila(kUna, 1)).parent()));
}

// ---- errors the window reports

TEST_F(VentanaSolicitudes, DeletingAnApplicationAnotherWorkstationDeletedSaysSo)
{
    abre();
    elige(kDos, 2);
    // Removes the row behind the window's back: the list still shows the application when the
    // delete is asked for.
    t.exec(QStringLiteral("DELETE FROM D00DEC WHERE FDECCIFNIF=? AND FDECCODSOL=2"), {kDos});
    prompter.answers = {Answer::Yes};
    herramienta("ID_Borrar");
    ASSERT_EQ(prompter.errors.size(), 1);
    EXPECT_EQ(prompter.errors[0].description, kTextoFilaBorrada);
    EXPECT_EQ(prompter.errors[0].procedure, QStringLiteral("toolclick"));
    EXPECT_TRUE(bloqueo(kDos).isEmpty());
    // Both D00DE1 rows are still there, so the failed delete took nothing from this table.
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT count(*) FROM D00DE1 WHERE FDE1CIFNIF=?"), {kDos}).toInt(), 2);
}

TEST_F(VentanaSolicitudes, AFailedReadOfTheListRefreshIsReported)
{
    abre();
    elige(kUna, 1);
    // With the table renamed, the query of the refresh fails as a real read error would.
    t.exec(QStringLiteral("ALTER TABLE D00DEC RENAME TO D00DECX"));
    w->RefrescaSolicitudes(frmSolicitudes::Refresco::Fila);
    // Renamed back before any check: a failed assertion ends the test at once, and the window
    // still has to close on a complete database.
    t.exec(QStringLiteral("ALTER TABLE D00DECX RENAME TO D00DEC"));
    ASSERT_FALSE(prompter.errors.isEmpty());
    EXPECT_EQ(prompter.errors[0].module, QStringLiteral("frmSolicitudes"));
    EXPECT_EQ(prompter.errors[0].procedure, QStringLiteral("Refresca Solicitudes"));
}

// ---- what sub-windows write

// The declaration window saves a parcel; back on the header, its save is not refused as a change of another user.
TEST_F(VentanaSolicitudes, AHeaderSavedAfterTheDeclarationSavedAParcelIsNotRefused)
{
    // The parcel saved below refers to product 101, so the product and a variety for it must exist
    // first.
    t.exec(QStringLiteral("INSERT INTO M00PRD (FPRDCODIGO, FPRDNOMBRE, FPRDIMPRES, FPRDCEREAL, FPRDOLEAGI) VALUES "
                          "('101', 'OLIVAR', 1, 0, 0)"));
    t.exec(QStringLiteral("INSERT INTO M00VAR (Id, FVARCODPRD, FVARCODIGO) VALUES (9003, '101', '...')"));
    // A result that tests as false means success here. The table is made for the session's user,
    // 0001.
    ASSERT_FALSE(Funciones::CrearTablaParametros(t.db(), QStringLiteral("0001")));
    Sesion.sRutaSigpac.clear();
    Sesion.bModoMsDos = false;
    // The parcel's save may open further windows. These replacements do nothing, so it runs
    // through without waiting for a clerk.
    struct SinDialogos : Declaracion::VentanasGuardar {
        Declaracion::ParcelaOriginal NuevaParcela(const QString&, int) override { return {}; }
        void Tabaco(const QString&, int) override {}
        void OPCascara(const QString&, int) override {}
    };
    bool guardada = false;
    EntryPoints::add(Declaracion::kFrmDeclaracionSuperficies, QStringLiteral("Declaración de superficies"),
                     [&](EntryCall& c) {
                         // The areas agree with one another: of the 2 in the cadastre 1.0 is used
                         // and 1.0 free, and the parcel declares the same 1.0 as its area.
                         Declaracion::RecintoLista r;
                         r.provincia = QStringLiteral("03");
                         r.municipio = QStringLiteral("001");
                         r.poligono = 1;
                         r.parcela = 1;
                         r.recinto = 1;
                         r.superficieCatastral = 2;
                         r.superficieUsada = 1.0;
                         r.superficieLibre = 1.0;
                         r.codUso = QStringLiteral("TA");
                         r.cap = 100;
                         r.autoev = 100;
                         Declaracion::DeclaracionVentana d;
                         d.cifNif = kUna;
                         d.solicitud = 1;
                         d.insertando = true;
                         d.editado = true;
                         d.parcela.impreso = 1;
                         d.parcela.numero = 1;
                         d.parcela.impresoOriginal = 1;
                         d.parcela.parcelaOriginal = 1;
                         d.parcela.codPrd = QStringLiteral("101");
                         d.parcela.secReg = QStringLiteral("S");
                         d.parcela.linAyu = QStringLiteral("R");
                         d.parcela.tipCam = QStringLiteral("C");
                         d.parcela.superficie = 1.0;
                         d.recintos = {r};
                         SinDialogos dialogos;
                         // Saved with the data and the prompter of the call, as the real window
                         // would, while the header page stays open behind it.
                         guardada = Declaracion::GuardarParcela(c.datos, c.prompter, dialogos, d).guardado;
                         return true;
                     });
    abre();
    elige(kUna, 1);
    w->vstSolicitudes->setCurrentIndex(2);
    ASSERT_EQ(w->pestana(), 2);
    // Calls the tool's handler directly, so the test does not depend on whether the tool is
    // enabled for this application.
    w->tlbSolicitudes_ToolClick(QStringLiteral("ID_Superficie"));
    EntryPoints::add(Declaracion::kFrmDeclaracionSuperficies, QStringLiteral("Declaración de superficies"));
    // Without a saved parcel the rest would prove nothing, so the test stops and shows the
    // messages that explain the refusal.
    ASSERT_TRUE(guardada) << prompter.texts().join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(w->pestana(), 2);
    w->pagOtrosDatos->memos.value(QStringLiteral("txtObservaciones"))->setPlainText(QStringLiteral("Con olivar"));
    herramienta("ID_Guardar_Cerrar");
    EXPECT_TRUE(prompter.errors.isEmpty()) << prompter.errors.value(0).description.toStdString();
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT FDE3OBSERV FROM D00DE3 WHERE FDE3CIFNIF=?"), {kUna}),
              QStringLiteral("Con olivar"));
}

// A scheme window that stamps the application, opened from a header page: the header is read again when it closes,
// so the header's save that follows is not refused; another user's change meanwhile still refuses it.
TEST_F(VentanaSolicitudes, AHeaderSavedAfterASchemeWindowWroteTheApplicationIsNotRefused)
{
    t.exec(QStringLiteral("UPDATE D00DEC SET FDECCALTAB=1 WHERE FDECCIFNIF=?"), {kUna});
    // The handler only stamps application 1 as changed. The negation turns the stamp's false,
    // meaning no error, into the true that reports success.
    EntryPoints::add(Complementarias::kFrmTabaco, QStringLiteral("Datos del Tabaco"),
                     [&](EntryCall& c) { return !Funciones::SellaCambio(c.datos, kUna, 1); });
    abre();
    elige(kUna, 1);
    w->vstSolicitudes->setCurrentIndex(2);
    ASSERT_EQ(w->pestana(), 2);
    herramienta("ID_Tabaco");
    EntryPoints::add(Complementarias::kFrmTabaco, QStringLiteral("Datos del Tabaco"));
    // The text is typed after the sub-window has closed, so it is a change made on the header as
    // read again.
    w->pagOtrosDatos->memos.value(QStringLiteral("txtObservaciones"))->setPlainText(QStringLiteral("Con tabaco"));
    herramienta("ID_Guardar_Cerrar");
    EXPECT_TRUE(prompter.errors.isEmpty()) << prompter.errors.value(0).description.toStdString();
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT FDE3OBSERV FROM D00DE3 WHERE FDE3CIFNIF=?"), {kUna}),
              QStringLiteral("Con tabaco"));

    // Another user's change to the header since the window read it.
    t.exec(QStringLiteral("UPDATE D00DE3 SET FDE3OBSERV='otro', Fecha_Modificacion='31/12/2099 00:00:00' WHERE "
                          "FDE3CIFNIF=?"),
           {kUna});
    w->pagOtrosDatos->memos.value(QStringLiteral("txtObservaciones"))->setPlainText(QStringLiteral("mía"));
    herramienta("ID_Guardar_Cerrar");
    ASSERT_EQ(prompter.errors.size(), 1);
    EXPECT_EQ(prompter.errors[0].number, ErrorNumber::RowChanged);
    // The refused save leaves the other user's text in place.
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT FDE3OBSERV FROM D00DE3 WHERE FDE3CIFNIF=?"), {kUna}),
              QStringLiteral("otro"));
}

}  // namespace

// The notebook prints from the list on the window's printer: twelve reports, the bar hidden after them and the
// applicant free again.
TEST_F(VentanaSolicitudes, TheFarmNotebookPrintsItsTwelveReportsOnTheChosenPrinter)
{
    // Registers the printing handlers themselves, because this test needs the reports to be
    // produced.
    Impresion::RegistraEntradas();
    // The agri-environmental marks enable the notebook tool and must be there before the list is
    // read.
    t.exec(QStringLiteral("UPDATE D00DEC SET FDECSOLAMB=1, FDECSOLS1A=1 WHERE FDECCIFNIF=?"), {kUna});
    abre();
    FakePrinterChoice impresora;
    // The window keeps a pointer to a local object, so nothing may print once the test body has
    // ended.
    w->impresora = &impresora;
    elige(kUna, 1);
    herramienta("ID_CuadernoExplotacion");
    // The printer is asked for once and then serves the twelve reports.
    EXPECT_EQ(impresora.dialogs, 1);
    ASSERT_EQ(impresora.received.size(), 12u);
    EXPECT_EQ(impresora.received[0].settings.jobName, QStringLiteral("(Cuaderno Explotacion 1)"));
    EXPECT_TRUE(impresora.received[0].dump.contains(QStringLiteral("fCifNif: ") + kUna));
    // The holder's name is compared with the text of the list's own row, so print and list must
    // agree on its form.
    EXPECT_TRUE(impresora.received[0].dump.contains(
        QStringLiteral("fTitular: ") +
        w->jgrSolicitudes->model()->value(fila(kUna, 1), Solicitudes::kColSolicitante).toString()));
    EXPECT_FALSE(w->barTrabajando->isVisible());
    EXPECT_TRUE(bloqueo(kUna).isEmpty());
    EXPECT_TRUE(prompter.log.empty());
}

// The list's tools answer their keys on every page: on a detail page Alt+P (Alt+I) goes back to the list and prepares
// the row's application (imports its graphic declaration) there; unsaved changes are saved first, or left, as the
// clerk answers, or nothing happens.
TEST_F(VentanaSolicitudes, PreparingAndImportingTheGraphicDeclarationAnswerTheirKeysOnEveryPage)
{
    int llamadas = 0;
    int pagina = -1;
    // Serves both commands. It records the page at the moment of the call: 0 means that the window
    // was back on the list before the entry ran.
    const auto llega = [&](EntryCall&) {
        ++llamadas;
        pagina = w->pestana();
        return false;  // the import's file is not chosen
    };
    // The checks before the preparation find nothing.
    for (const QString& e : {Validacion::kResumenSup, Ganaderia::kResumen, Validacion::kResumenComun})
        EntryPoints::add(e, EntryPoints::caption(e), [](EntryCall&) { return true; });
    EntryPoints::add(Impresion::kFrmPrepImprimir, QStringLiteral("Preparar para imprimir"), llega);
    EntryPoints::add(Solicitudes::kImportaDelimitador, EntryPoints::caption(Solicitudes::kImportaDelimitador), llega);
    abre();
    elige(kUna, 1);
    const auto observaciones = [&] {
        return t.scalar(QStringLiteral("SELECT FDE3OBSERV FROM D00DE3 WHERE FDE3CIFNIF=? AND FDE3CODSOL=1"), {kUna})
            .toString();
    };
    const struct {
        const char* id;
        Qt::Key tecla;
        const char* pregunta;
    } comandos[] = {
        {"ID_PrepImprimir", Qt::Key_P,
         "No ha guardado los cambios realizados. ¿Quiere guardarlos antes de preparar para imprimir?"},
        {"ID_ImpDeclaracionGrafica", Qt::Key_I,
         "No ha guardado los cambios realizados. ¿Quiere guardarlos antes de importar la declaración gráfica?"},
    };
    for (const auto& k : comandos) {
        SCOPED_TRACE(k.id);
        const auto pulsa = [&] {
            // Shortcuts reach a window only while it is active.
            QApplication::setActiveWindow(w.get());
            QTest::keyClick(w->windowHandle(), k.tecla, Qt::AltModifier);
        };
        // Each command counts from zero. The three clean pages give three calls, and the cases
        // that follow go on from that 3.
        llamadas = 0;
        for (int p = 0; p < 3; ++p) {
            SCOPED_TRACE(w->vstSolicitudes->tabText(p).toStdString());
            w->vstSolicitudes->setCurrentIndex(p);
            ASSERT_EQ(w->pestana(), p);
            EXPECT_TRUE(activa(k.id));
            pulsa();
            // On page p the count must be p + 1: one call for each press, none lost and none
            // doubled.
            EXPECT_EQ(llamadas, p + 1);
            EXPECT_EQ(pagina, 0);
        }
        // Unsaved changes on "Otros Datos": Cancel keeps them on their page, No leaves them and goes on, Yes saves
        // them and goes on. The question names what is about to happen.
        const struct {
            Answer respuesta;
            const char* texto;
            int llamadas;
            int pagina;
            bool guardado;
        } casos[] = {
            {Answer::Cancel, "Falta el DNI", 3, 2, false},
            {Answer::No, "Falta el NIF", 4, 0, false},
            {Answer::Yes, "Falta la firma", 5, 0, true},
        };
        for (const auto& c : casos) {
            SCOPED_TRACE(c.texto);
            w->vstSolicitudes->setCurrentIndex(2);
            ASSERT_EQ(w->pestana(), 2);
            // Read anew for each case: in the second command the table already holds the text
            // saved by the first one's Yes.
            const QString antes = observaciones();
            // The command's id goes in front, so that the second command never writes the text the
            // first one saved. An equal text would leave nothing to change and no question to ask.
            const QString texto = QLatin1String(k.id) + QLatin1Char(' ') + QLatin1String(c.texto);
            w->pagOtrosDatos->memos.value(QStringLiteral("txtObservaciones"))->setPlainText(texto);
            // Both the log and the answers are set anew, so exactly one question per press can be
            // demanded.
            prompter.log.clear();
            prompter.answers = {c.respuesta};
            pulsa();
            ASSERT_EQ(prompter.log.size(), 1);
            EXPECT_EQ(prompter.log[0].text, QString::fromUtf8(k.pregunta));
            EXPECT_TRUE(prompter.log[0].question);
            EXPECT_EQ(llamadas, c.llamadas);
            EXPECT_EQ(w->pestana(), c.pagina);
            EXPECT_EQ(observaciones(), c.guardado ? texto : antes);
        }
    }
    EXPECT_TRUE(prompter.errors.isEmpty()) << prompter.errors.value(0).description.toStdString();
    // The handlers refer to local variables of this test, so the entries are put back without them
    // before it ends.
    EntryPoints::add(Impresion::kFrmPrepImprimir, QStringLiteral("Preparar para imprimir"));
    EntryPoints::add(Solicitudes::kImportaDelimitador, EntryPoints::caption(Solicitudes::kImportaDelimitador));
    for (const QString& e : {Validacion::kResumenSup, Ganaderia::kResumen, Validacion::kResumenComun})
        EntryPoints::add(e, EntryPoints::caption(e));
}

// Every tool of the application windows is reached from the keyboard.
TEST_F(VentanaSolicitudes, EveryToolOfTheApplicationWindowsAnswersItsKey)
{
    FakeReportSink informes;
    // Each item names a window and a function that builds it, so the windows are created inside
    // the check. The first one also states the key expected for a tool: Ctrl+G for
    // ID_Guardar_Cerrar.
    VentanasTest::compruebaTeclas({
        {"frmSolicitudes",
         [&] {
             auto v = std::make_unique<frmSolicitudes>(datos, &prompter);
             v->resize(1100, 720);
             return v;
         },
         {{"ID_Guardar_Cerrar", QKeySequence(Qt::CTRL | Qt::Key_G)}}},
        {"frmEstSolPAC", [&] { return std::make_unique<frmEstSolPAC>(datos, &prompter, &informes); }},
        {"frmListadoComprobacionPAC",
         [&] {
             auto v = std::make_unique<frmListadoComprobacionPAC>(datos, &prompter);
             // The applicant and the application are given before Carga, which loads the window
             // for them.
             v->LetCifNif = kUna;
             v->LetSolicitud = QStringLiteral("1");
             v->Carga();
             return v;
         }},
    });
}
