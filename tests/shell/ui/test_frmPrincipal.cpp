/*
 * Runs the main window over a temporary database and checks its menus, keys, counters, help and
 * closing. Prompts, reports and file choices go to recorders in the fixture, so a command's answer
 * is read from lists and not from the screen. ventana() builds the window from a contexto() whose
 * callbacks close and reopen the database and count exits in salidas; a tool's trigger() then
 * leads to the command table that comandosPrincipal() gives. That table, QSettings and
 * Principal::bSaliendo are shared by the whole process, so a change to them must not outlast its
 * test. Rows are inserted through t, and the window counts them when it is first shown or on
 * Form_Activate().
 */
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QSettings>
#include <QStatusBar>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <QMenuBar>
#include <QToolBar>
#include <QUrl>
#include <gtest/gtest.h>

#include "shell/db/cclasedatosado.h"
#include "shell/db/cclasedatosdao.h"
#include "shell/session/funciones_sesion.h"
#include "shell/session/menu_principal.h"
#include "shell/text/paths.h"
#include "shell/text/presence.h"
#include "shell/session/sesion.h"
#include "shell/text/settings.h"
#include "shell/ui/comandos_principal.h"
#include "shell/ui/frmAyuda.h"
#include "shell/ui/frmPrincipal.h"
#include "support/fake_prompter.h"
#include "support/fake_report_sink.h"
#include "support/test_db.h"
#include "support/ventanas_test.h"

namespace {

// A window start-up loads hidden; it notes whether the exit flag was up when it was closed.
class VentanaOculta : public QWidget {
public:
    // Belongs to the test and must outlive this window, which writes to it while closing.
    bool* saliendo;
    explicit VentanaOculta(bool* s) : saliendo(s) {}

protected:
    // The flag is copied at the moment of closing, because it is down again by the time the exit
    // command returns and the test could no longer see it.
    void closeEvent(QCloseEvent* e) override
    {
        *saliendo = Principal::bSaliendo;
        QWidget::closeEvent(e);
    }
};

// Replaces one entry of the command table for the length of a test.
class ComandoDePrueba {
public:
    // The entry is saved before the body replaces it. A replacement may capture locals of the test
    // by reference, so it has to be declared after them: it is then destroyed, and the old command
    // restored, while they still exist.
    ComandoDePrueba(const QString& id, ComandoPrincipal c) : id_(id), antes_(comandosPrincipal().value(id))
    {
        comandosPrincipal()[id] = std::move(c);
    }
    ~ComandoDePrueba() { comandosPrincipal()[id_] = antes_; }

private:
    QString id_;
    ComandoPrincipal antes_;
};

// Starts each test as if user 0001 had just logged on: connection open, user set in datos and
// sesion, presence file held.
class PrincipalTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QSettings().clear();
        Settings::setDatabasePath(t.folder());
        conecta();
        datos.setPrompter(&prompter);
        // Waits return at once, so a command that pauses between attempts does not slow the tests.
        datos.setSleeper([](int) {});
        datos.Usuario(QStringLiteral("0001"));
        sesion.sCodigoUsuario = QStringLiteral("0001");
        sesion.sNombreUsuario = QStringLiteral("ADMINISTRADOR");
        Error e;
        // Held in the test folder like a real session's. The closing test adds a second user's
        // file beside it to be no longer alone.
        sesion.iFicheroRed = Presence::take(t.folder(), sesion.sCodigoUsuario, &e);
        ASSERT_TRUE(sesion.iFicheroRed.isHeld());
    }
    void TearDown() override { QSettings().clear(); }

    // Also serves as the reopening step of AbreBD, so it builds a new connection each time and
    // moves it into datos in place of the previous one.
    void conecta()
    {
        SqliteDatabase db;
        ASSERT_FALSE(db.open(t.path()));
        ASSERT_FALSE(db.applySharedFileSettings());
        datos.Conexion(std::move(db));
        datos.directorio(t.folder());
    }

    // Returned by value: a test changes the entity, the flags or a callback in its own copy and
    // then passes it to ventana(). The callbacks capture the fixture, which outlives the windows
    // the tests hold.
    Principal::Contexto contexto()
    {
        Principal::Contexto c;
        c.datos = &datos;
        c.sesion = &sesion;
        c.sCodigoEntidad = QStringLiteral("103010012");
        c.sNombreEntidad = QStringLiteral("OFICINA COMARCAL DE VALDEMORA");
        c.sVersionBD = QStringLiteral("1450");
        // The connection is closed last because ending the session still works through datos.
        c.bd.CierraBD = [this] {
            Funciones::FinProcesoExclusivo(sesion);
            Funciones::endSession(datos, sesion);
            datos.Conexion().close();
        };
        // Brings back the connection only; the presence file is not taken again.
        c.bd.AbreBD = [this] {
            conecta();
            return true;
        };
        // Counts the request instead of ending the process, so that tests can check that an exit
        // is asked for exactly once.
        c.bd.SalirAplicacion = [this] { ++salidas; };
        return c;
    }

    // The recorders are put in after construction and before the window is shown or a tool is
    // triggered. A window built without this method would ask the real user.
    std::unique_ptr<frmPrincipal> ventana(const Principal::Contexto& c)
    {
        auto w = std::make_unique<frmPrincipal>(c);
        w->prompter = &prompter;
        w->informes = &sink;
        // Notes the request and hands out the prepared choices in order. With none left it returns
        // nullopt, as if the user had cancelled, so a test that prepares nothing still goes on.
        w->eligeFicheroCopia = [this](QWidget*, const SaveFileRequest& r) {
            peticiones << r;
            std::optional<QString> e = elecciones.empty() ? std::nullopt : elecciones.front();
            if (!elecciones.empty()) elecciones.pop_front();
            return e;
        };
        return w;
    }
    std::unique_ptr<frmPrincipal> ventana() { return ventana(contexto()); }

    // Adds up everything a command can answer with: messages, errors, reports, the visible help,
    // file requests and modal windows. Callers compare the sum before and after a command; if it
    // stays at 7, say, the command did nothing the user could see. The help adds one only while it
    // is visible, so opening it a second time does not raise the sum.
    int respuestas(const frmPrincipal& w) const
    {
        const bool ayuda = w.ventanaAyuda() && w.ventanaAyuda()->isVisible();
        return static_cast<int>(prompter.log.size() + prompter.errors.size() + sink.shown.size() + (ayuda ? 1 : 0) +
                                peticiones.size() + modales.size());
    }

    // Puts in one application as three rows, one per table, tied together by the id written as
    // text and the application code 1. The state goes to the third table, the PAC and AMB marks to
    // the first, and the second always gets an area of 1 and no livestock, so each application
    // counts once as an area application.
    void solicitud(int id, int estado, bool pac, bool amb)
    {
        t.exec(QStringLiteral("INSERT INTO D00DEC (Id, FDECCIFNIF, FDECCODSOL, FDECSOLPAC, FDECSOLAMB) "
                              "VALUES (?, ?, 1, ?, ?)"),
               {id, QString::number(id), pac ? 1 : 0, amb ? 1 : 0});
        t.exec(QStringLiteral("INSERT INTO D00DE1 (Id, FDE1CIFNIF, FDE1CODSOL, FDE1SUPERFI, FDE1GANADE) "
                              "VALUES (?, ?, 1, 1, 0)"),
               {id, QString::number(id)});
        t.exec(QStringLiteral("INSERT INTO D00DE2 (Id, FDE2CIFNIF, FDE2CODSOL, FDE2ESTPAC) VALUES (?, ?, 1, ?)"),
               {id, QString::number(id), estado});
    }

    QString texto(frmPrincipal& w, const char* campo) { return w.contador(QLatin1String(campo))->text(); }
    // parte is the object name of a label in the status bar, parte1 for the folder or the copy's
    // progress and parte2 for the user.
    QString barra(frmPrincipal& w, const char* parte)
    {
        return w.stbPrincipal->findChild<QLabel*>(QLatin1String(parte))->text();
    }

    // Declared before datos and so destroyed after it, when the connection to its file is already
    // gone.
    TestDb t;
    FakePrompter prompter;
    FakeReportSink sink;
    cClaseDatosADO datos;
    tSesion sesion;
    int salidas = 0;
    QList<SaveFileRequest> peticiones;
    // An empty optional in the queue stands for a cancelled dialog, which lets a test cancel in
    // the middle of several choices.
    std::deque<std::optional<QString>> elecciones;
    QStringList modales;
};

// The tools expected to start a command: those of the menus, without the ones marked as having
// none, followed by those found only on the bar. The exit is among them, and callers that loop
// over the list have to leave it for the end.
QStringList herramientasConComando()
{
    QStringList ids;
    for (const auto& t : MenuPrincipal::herramientas())
        if (!MenuPrincipal::sinComando(t.id)) ids << t.id;
    for (const auto& t : MenuPrincipal::soloBarra()) ids << t.id;
    return ids;
}

}  // namespace

// The toolbar's commands are reached from the keyboard too, by the keys of the program's table; a menu whose letter
// one of them answers marks another ("Imprimir" is Alt+I in every window), the others keep the letters clerks know.
// The two maintenance tools tell by their tips which is which.
TEST_F(PrincipalTest, EveryToolAnswersItsKey)
{
    auto w = ventana();
    // The two keys the test insists on, besides whatever the helper checks of the window's other
    // tools.
    VentanasTest::compruebaTeclas(w.get(), {{"ID_MantenimientoSolicitantes", QKeySequence(Qt::ALT | Qt::Key_M)},
                                            {"ID_Imprimir", QKeySequence(Qt::ALT | Qt::Key_I)}});
    QStringList menus;
    for (QAction* m : w->menuBar()->actions()) menus << m->text();
    EXPECT_EQ(menus, QStringList({"&Solicitantes", "Solici&tudes", "&Ficheros maestros", "&Utilidades", "I&ncidencias",
                                  "&Puestos Grabación", "&Ayuda", "Sa&lir"}));
    for (QAction* m : w->menuBar()->actions())
        if (const QKeySequence k = QKeySequence::mnemonic(m->text()); !k.isEmpty()) {
            for (QAction* a : w->atbPrincipal->actions())
                EXPECT_FALSE(a->shortcuts().contains(k)) << m->text().toStdString();
        }
    EXPECT_EQ(w->herramienta(QStringLiteral("ID_MantenimientoSolicitantes"))->toolTip(),
              QStringLiteral("Mantenimiento de solicitantes (Alt+M)"));
    EXPECT_EQ(w->herramienta(QStringLiteral("ID_MantenimientoSolicitudes"))->toolTip(),
              QStringLiteral("Mantenimiento de solicitudes (Alt+O)"));
}

// Alt+S opens the applicants' menu, as it always has, and the program goes on; the exit is Alt+L and then S, as its
// tool's tip says.
TEST_F(PrincipalTest, AltSOpensTheApplicantsMenuAndAltLThenSEnds)
{
    auto w = ventana();
    VentanasTest::muestraActiva(w.get());
    // Sent to the window's handle and not to a widget, so the key finds the menu bar the way a
    // real one does.
    QTest::keyClick(w->windowHandle(), Qt::Key_S, Qt::AltModifier);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->objectName(), QStringLiteral("ID_Solicitantes_menu"));
    // Escape may leave a popup open, and an open popup would take the keys of the second half; the
    // loop closes whatever remains.
    QTest::keyClick(menu, Qt::Key_Escape);
    while (QWidget* abierto = QApplication::activePopupWidget()) abierto->close();
    QApplication::processEvents();
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(salidas, 0);
    EXPECT_EQ(w->herramienta(QStringLiteral("ID_Salir"))->toolTip(), QStringLiteral("Salir (Alt+L, S)"));

    // The window is made active again after the popups, since Alt+L works only in the active one.
    QApplication::setActiveWindow(w.get());
    QTest::keyClick(w->windowHandle(), Qt::Key_L, Qt::AltModifier);
    menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->objectName(), QStringLiteral("ID_MenuSalir_menu"));
    // Goes to the open menu, where the letter alone is enough. Typed with Alt in the window, the
    // same letter opened the applicants' menu above.
    QTest::keyClick(menu, Qt::Key_S);
    QApplication::processEvents();
    EXPECT_EQ(salidas, 1);
}

TEST_F(PrincipalTest, EveryToolIsAnswered)
{
    auto w = ventana();
    w->show();
    // Modal windows are closed as soon as they are up.
    QTimer cierra;
    // Titles are kept beside the object names because the import window serves two commands: only
    // its title tells in which mode it opened.
    QStringList titulos;
    // trigger() does not return while a modal window is up, but that window's own loop still
    // serves timers. So this one closes the window from within and the loop over the tools goes
    // on; without it the test would hang at the first modal command.
    QObject::connect(&cierra, &QTimer::timeout, [this, &titulos] {
        if (QWidget* m = QApplication::activeModalWidget()) {
            modales << m->objectName();
            titulos << m->windowTitle();
            m->close();
        }
    });
    cierra.start(10);

    QStringList sinRespuesta;
    for (const QString& id : herramientasConComando()) {
        EXPECT_TRUE(comandosPrincipal().contains(id)) << id.toStdString();
        ASSERT_NE(w->herramienta(id), nullptr) << id.toStdString();
        // The exit closes the window the remaining tools need, so it is tried last, at the end of
        // the test.
        if (id == QLatin1String("ID_Salir")) continue;
        const int antes = respuestas(*w);
        w->herramienta(id)->trigger();
        if (respuestas(*w) == antes) sinRespuesta << id;
        // An entry may be in the table with an empty function. Such a command counts as
        // unavailable, and its answer must be the message saying so.
        const bool disponible = static_cast<bool>(comandosPrincipal().value(id));
        if (!disponible) {
            ASSERT_FALSE(prompter.log.isEmpty());
            EXPECT_TRUE(
                prompter.log.last().text.endsWith(QStringLiteral("no está disponible en esta versión del programa.")))
                << id.toStdString();
        }
    }
    EXPECT_TRUE(sinRespuesta.isEmpty()) << sinRespuesta.join(QLatin1Char(' ')).toStdString();
    for (const char* ventana :
         {"frmComarcas", "frmMunicipios", "frmProductos", "frmVariedades", "frmRazas", "frmBancos", "frmImportes"})
        EXPECT_TRUE(modales.contains(QLatin1String(ventana))) << ventana;
    for (const char* ventana : {"frmCertificadoEnvioRemesa", "frmCertificadoEnvioFicha", "frmImportarNumeroFechaPAC",
                                "frmImportarFechaIncidencias", "frmImprimirCertificado", "frmImprimirFicha"})
        EXPECT_TRUE(modales.contains(QLatin1String(ventana))) << ventana;
    // The application import window in both of its modes.
    for (const char* titulo : {"Importar solicitudes", "Importar remesas PAC"})
        EXPECT_TRUE(titulos.contains(QLatin1String(titulo))) << titulo;
    EXPECT_TRUE(modales.contains(QStringLiteral("frmAcerca")));
    ASSERT_NE(w->ventanaAyuda(), nullptr);
    EXPECT_EQ(w->ventanaAyuda()->txtAyuda->source(), frmAyuda::contenido());
    // One command alone asks for a file. No choice was prepared, so it was cancelled and did not
    // ask again.
    EXPECT_EQ(peticiones.size(), 1);
    EXPECT_TRUE(prompter.texts().contains(QStringLiteral("¿Está seguro de compactar la base de datos?")));
    EXPECT_TRUE(
        prompter.texts().contains(QStringLiteral("No se han encontrado solicitudes con problemas de integridad")));
    EXPECT_TRUE(prompter.texts().contains(QStringLiteral("No se han encontrado parcelas con problemas de integridad")));
    // The file's name is built from the entity's code in contexto(), here 103010012.
    EXPECT_TRUE(prompter.texts().contains(
        QStringLiteral("Se ha generado un archivo con los datos de esta consulta en ") +
        QDir::toNativeSeparators(QDir(t.folder()).filePath(QStringLiteral("d5_103010012.txt")))));
    EXPECT_TRUE(prompter.errors.isEmpty());

    // Tools that start no command, and menus, do nothing.
    const int antes = respuestas(*w);
    // Calls the handler directly, as a click on these ids would not get this far: one starts no
    // command and the other is a menu.
    w->atbPrincipal_ToolClick(QStringLiteral("ID_Citricos"));
    w->atbPrincipal_ToolClick(QStringLiteral("ID_Solicitudes"));
    EXPECT_EQ(respuestas(*w), antes);

    w->herramienta(QStringLiteral("ID_Salir"))->trigger();
    EXPECT_EQ(salidas, 1);
    EXPECT_FALSE(w->isVisible());
}

TEST_F(PrincipalTest, RestrictedEntityHidesTheNineToolsCollaboratingEntityDoesNot)
{
    struct Caso {
        const char* codigo;
        bool colaboradora, restringida;
    };
    // The test gives the flags itself next to each code. The third code also has 98 in fourth and
    // fifth place but begins with 2, and goes with a collaborating entity, which must keep all
    // nine tools; the last is neither kind.
    for (const Caso caso : {Caso{"103980012", false, true}, Caso{"103990012", false, true},
                            Caso{"203980012", true, false}, Caso{"103970012", false, false}}) {
        Principal::Contexto c = contexto();
        c.sCodigoEntidad = QLatin1String(caso.codigo);
        c.bEntidadColaboradora = caso.colaboradora;
        c.bEntidadRestringida = caso.restringida;
        // Debug mode is on in all four cases, which shows that it does not bring back what a
        // restricted entity must not see.
        c.bDepuracion = true;
        auto w = ventana(c);
        w->show();
        // An action's own visibility is checked here; below, the bar's button is looked at too, as
        // that one is visible only in a window that is shown.
        for (const QString& id : MenuPrincipal::ocultasEntidadRestringida())
            EXPECT_EQ(w->herramienta(id)->isVisible(), !caso.restringida) << caso.codigo << " " << id.toStdString();
        // The toolbar's tools of a hidden menu go with it; the others stay.
        QWidget* imprimir = w->atbPrincipal->widgetForAction(w->herramienta(QStringLiteral("ID_Imprimir")));
        ASSERT_NE(imprimir, nullptr);
        EXPECT_EQ(imprimir->isVisible(), !caso.restringida) << caso.codigo;
        EXPECT_TRUE(w->atbPrincipal->widgetForAction(w->herramienta(QStringLiteral("ID_Salir")))->isVisible());
        EXPECT_TRUE(w->herramienta(QStringLiteral("ID_Comarcas"))->isVisible());
        // The last four digits of the entity's code.
        EXPECT_EQ(w->lblPuesto->text(), QStringLiteral("0012"));
    }
}

// The bar shows a separator only between two groups it shows a tool of, once; a restricted entity's bar, whose first
// groups it does not see, begins with a tool.
TEST_F(PrincipalTest, TheBarSeparatesOnlyTheGroupsItShows)
{
    for (const bool restringida : {true, false}) {
        Principal::Contexto c = contexto();
        c.sCodigoEntidad = QLatin1String(restringida ? "103980012" : "103010012");
        c.bEntidadRestringida = restringida;
        auto w = ventana(c);
        w->show();
        // "|" a separator, "h" a tool, as the bar shows them.
        QString vista;
        // Separators count only if the bar really draws them, so the widget's visibility is asked
        // and not the action's.
        for (QAction* a : w->atbPrincipal->actions())
            if (QWidget* b = w->atbPrincipal->widgetForAction(a); b && b->isVisible())
                vista += a->isSeparator() ? QLatin1Char('|') : QLatin1Char('h');
        // The ordinary bar has 12 tools in six groups with five separators. The restricted one
        // keeps 6 tools in four groups with three, and has none at either end.
        EXPECT_EQ(vista, restringida ? QStringLiteral("h|hh|h|hh") : QStringLiteral("hh|hh|hhh|hh|h|hh"))
            << (restringida ? "restringida" : "ordinaria");
    }
}

// The incidences menu, with its tooltip, for every entity that is not restricted, with or without debug mode.
TEST_F(PrincipalTest, IncidencesMenuShowsToEveryEntityThatIsNotRestricted)
{
    struct Caso {
        const char* arranque;
        const char* codigo;
        bool restringida, depuracion, visible;
    };
    // The third case matters most: restricted and in debug mode at once, the menu stays hidden.
    // The fourth shows that debug mode takes nothing from an ordinary entity.
    for (const Caso caso :
         {Caso{"ordinario", "103010012", false, false, true}, Caso{"restringido", "103980012", true, false, false},
          Caso{"restringido en depuración", "103990012", true, true, false},
          Caso{"depuración", "103010012", false, true, true}}) {
        SCOPED_TRACE(caso.arranque);
        Principal::Contexto c = contexto();
        c.sCodigoEntidad = QLatin1String(caso.codigo);
        c.bEntidadRestringida = caso.restringida;
        c.bDepuracion = caso.depuracion;
        auto w = ventana(c);
        w->show();
        QAction* menu = w->herramienta(QStringLiteral("ID_Incidencias"));
        EXPECT_EQ(menu->isVisible(), caso.visible);
        EXPECT_EQ(menu->toolTip(), QStringLiteral("Se habilitará en el periodo de incidencias"));
        // The menu's own entries are checked as well, because an action left visible would still
        // answer its shortcut or a button outside the menu.
        EXPECT_EQ(w->herramienta(QStringLiteral("ID_FichasDeIncidencias"))->isVisible(), caso.visible);
        EXPECT_EQ(w->herramienta(QStringLiteral("ID_ImportarDiagnostico"))->isVisible(), caso.visible);
    }
}

TEST_F(PrincipalTest, CountersOnActivationAndKeptWhileStatisticsAreOff)
{
    // The states run from 0 open, 1 ready and 2 closed to 3 sent. Application 1 is PAC and open, 2
    // is PAC and AMB and ready, 3 is AMB and sent. That gives 3 in all, 2 PAC, 2 AMB, 1 open, 1
    // AMB ready and 1 AMB sent, with no PAC sent because the third is not PAC.
    solicitud(1, 0, true, false);
    solicitud(2, 1, true, true);
    solicitud(3, 3, false, true);
    auto w = ventana();
    w->Form_Activate();
    EXPECT_EQ(texto(*w, "txtNumsolicitudes"), QStringLiteral("3"));
    EXPECT_EQ(texto(*w, "txtNumsolicitudesPAC"), QStringLiteral("2"));
    EXPECT_EQ(texto(*w, "txtNumsolicitudesAMB"), QStringLiteral("2"));
    EXPECT_EQ(texto(*w, "txtNumSuperficie"), QStringLiteral("3"));
    EXPECT_EQ(texto(*w, "txtNumAbiertas"), QStringLiteral("1"));
    EXPECT_EQ(texto(*w, "txtNumListasAMB"), QStringLiteral("1"));
    EXPECT_EQ(texto(*w, "txtNumRemesadasPAC"), QStringLiteral("0"));
    EXPECT_EQ(texto(*w, "txtNumRemesadasAMB"), QStringLiteral("1"));
    EXPECT_TRUE(w->chkEstadisticas->isChecked());

    // Off: stored, and the counters keep their values.
    QTest::mouseClick(w->chkEstadisticas, Qt::LeftButton);
    EXPECT_FALSE(w->bEstadisticas);
    EXPECT_FALSE(Settings::estadisticas());
    // A fourth application, PAC and closed, added while the statistics are off: the total must
    // stay at 3 through the next activation.
    solicitud(4, 2, true, false);
    w->Form_Activate();
    EXPECT_EQ(texto(*w, "txtNumsolicitudes"), QStringLiteral("3"));
    // On again: refreshed at once.
    QTest::mouseClick(w->chkEstadisticas, Qt::LeftButton);
    EXPECT_TRUE(Settings::estadisticas());
    // No activation comes between the click and this check, so ticking the box must itself do the
    // count.
    EXPECT_EQ(texto(*w, "txtNumsolicitudes"), QStringLiteral("4"));
    EXPECT_EQ(texto(*w, "txtNumcerradas"), QStringLiteral("1"));

    // The other two boxes are settings.
    QTest::mouseClick(w->chkCopia, Qt::LeftButton);
    QTest::mouseClick(w->chkCompactar, Qt::LeftButton);
    EXPECT_TRUE(Settings::copiaSeguridad());
    EXPECT_TRUE(Settings::compactar());
    // A second window shows that the boxes are read back from the settings and not just kept in
    // the first one.
    auto otra = ventana();
    EXPECT_TRUE(otra->chkCopia->isChecked());
    EXPECT_TRUE(otra->chkCompactar->isChecked());
}

TEST_F(PrincipalTest, SigpacAndPreaddressedPrintingFollowTheFiles)
{
    auto w = ventana();
    w->Form_Activate();
    EXPECT_EQ(w->lblSigpac->text(), QStringLiteral("SIGPAC NO Disponible"));
    EXPECT_EQ(w->imgCD->toolTip(),
              QStringLiteral("Asegúrese de que ha indicado correctamente la ubicación de la información SIGPAC"));
    // The window is never shown in this test, so isVisible() would be false for every label.
    // isHidden() tells whether the label itself was hidden.
    EXPECT_TRUE(w->lblImpresion->isHidden());
    EXPECT_FALSE(sesion.bImpresionPredireccionada);

    const QString sigpac = QDir(t.folder()).filePath(QStringLiteral("sigpac13.mdb"));
    // An empty file is enough, as this check goes by the file being there. The temporary QFile
    // closes it at the end of the statement.
    QFile(sigpac).open(QIODevice::WriteOnly);
    sesion.sRutaSigpac = sigpac;
    const QString impresion = QDir(t.folder()).filePath(QStringLiteral("Impresion.txt"));
    QFile(impresion).open(QIODevice::WriteOnly);
    w->Form_Activate();
    EXPECT_EQ(w->lblSigpac->text(), QStringLiteral("SIGPAC Disponible"));
    EXPECT_EQ(w->imgCD->toolTip(), QDir::toNativeSeparators(sigpac));
    EXPECT_FALSE(w->lblImpresion->isHidden());
    EXPECT_EQ(w->imgImpresion->toolTip(), QDir::toNativeSeparators(impresion));
    EXPECT_TRUE(sesion.bImpresionPredireccionada);

    // The files are looked for on each activation, so one that disappears takes back both the
    // label and the session's flag.
    QFile::remove(impresion);
    w->Form_Activate();
    EXPECT_TRUE(w->lblImpresion->isHidden());
    EXPECT_FALSE(sesion.bImpresionPredireccionada);
}

TEST_F(PrincipalTest, TheFirstShowRefreshesTheWindowBeforeAnyActivation)
{
    solicitud(1, 0, true, false);
    solicitud(2, 2, true, true);
    auto w = ventana();
    // Nothing activates it: no window manager, or another window keeps the focus.
    w->setAttribute(Qt::WA_ShowWithoutActivating);
    w->show();
    // Makes sure the values below come from the show and not from an activation that happened
    // after all.
    EXPECT_FALSE(w->isActiveWindow());
    EXPECT_EQ(texto(*w, "txtNumsolicitudes"), QStringLiteral("2"));
    // Only the second application counts: it is PAC and in state 2, while the first is still open.
    EXPECT_EQ(texto(*w, "txtNumcerradasPAC"), QStringLiteral("1"));
    EXPECT_TRUE(w->lblImpresion->isHidden());
    EXPECT_EQ(w->lblSigpac->text(), QStringLiteral("SIGPAC NO Disponible"));
    EXPECT_FALSE(w->lblfecha->text().isEmpty());
}

TEST_F(PrincipalTest, WindowShowsWhoWorksWhere)
{
    auto w = ventana();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Surcano"));
    EXPECT_EQ(w->lblUsuario->text(), QStringLiteral("ADMINISTRADOR"));
    EXPECT_EQ(w->lblEntidad->text(), QStringLiteral("OFICINA COMARCAL DE VALDEMORA"));
    EXPECT_EQ(w->lblVersion->text(), w->lblSombraVersion->text());
    EXPECT_TRUE(w->lblVersion->text().startsWith(QStringLiteral("Versión ")));
    // The bar puts a blank before the folder, and the check includes it.
    EXPECT_EQ(barra(*w, "parte1"), QLatin1Char(' ') + QDir::toNativeSeparators(t.folder()));
    EXPECT_EQ(barra(*w, "parte2"), QStringLiteral("ADMINISTRADOR"));
    EXPECT_FALSE(w->Image1->isHidden());

    // With bOptimiza set the picture is both hidden and disabled; the other window, built without
    // it, keeps the picture.
    Principal::Contexto c = contexto();
    c.bOptimiza = true;
    auto reducida = ventana(c);
    EXPECT_TRUE(reducida->Image1->isHidden());
    EXPECT_FALSE(reducida->Image1->isEnabled());
}

// Clicks the first link whose text is the given one in the help window's page.
static void clickHelpLink(QTextBrowser* browser, const QString& text)
{
    // find() takes the first match from the top of the page and does not scroll. The link has to
    // lie in the part the browser shows, or the click would land outside the viewport.
    const QTextCursor found = browser->document()->find(text);
    ASSERT_FALSE(found.isNull()) << text.toStdString();
    ASSERT_TRUE(found.charFormat().isAnchor()) << text.toStdString();
    QTextCursor inside(browser->document());
    // One character into the link and two pixels to the right puts the point on the second letter;
    // the very edge could fall outside the anchor. cursorRect() is in the viewport's coordinates,
    // so the click goes to the viewport.
    inside.setPosition(found.selectionStart() + 1);
    const QRect at = browser->cursorRect(inside);
    QTest::mouseClick(browser->viewport(), Qt::LeftButton, {}, QPoint(at.left() + 2, at.center().y()));
}

TEST_F(PrincipalTest, ContentsShowsTheProgramsOwnHelpAndItsLinksWork)
{
    auto w = ventana();
    w->show();
    // Returns at once with the help open, so the help is a window of its own beside this one and
    // not a modal dialog.
    w->herramienta(QStringLiteral("ID_Contenido"))->trigger();
    frmAyuda* ayuda = w->ventanaAyuda();
    ASSERT_NE(ayuda, nullptr);
    EXPECT_TRUE(ayuda->isVisible());
    EXPECT_TRUE(ayuda->isWindow());
    EXPECT_TRUE(prompter.log.isEmpty());
    QTextBrowser* browser = ayuda->txtAyuda;
    EXPECT_EQ(browser->source(), QUrl(QStringLiteral("qrc:/surcano/help/index.html")));
    EXPECT_EQ(ayuda->windowTitle(), QStringLiteral("Ayuda de Surcano"));
    EXPECT_TRUE(browser->toPlainText().contains(QStringLiteral("Qué es Surcano")));

    clickHelpLink(browser, QStringLiteral("Cómo empezar"));
    EXPECT_EQ(browser->source(), QUrl(QStringLiteral("qrc:/surcano/help/primeros_pasos.html")));
    EXPECT_EQ(ayuda->windowTitle(), QStringLiteral("Cómo empezar - Ayuda de Surcano"));
    EXPECT_TRUE(browser->toPlainText().contains(QStringLiteral("ADMINISTRADOR")));
    clickHelpLink(browser, QStringLiteral("Ventana principal"));
    EXPECT_EQ(browser->source(), QUrl(QStringLiteral("qrc:/surcano/help/ventana_principal.html")));

    // The command again brings the same window back to the contents page.
    w->herramienta(QStringLiteral("ID_Contenido"))->trigger();
    // The pointer taken at the first opening must still be the current one: the command reuses the
    // window and leads it back from the page reached by the links.
    EXPECT_EQ(w->ventanaAyuda(), ayuda);
    EXPECT_EQ(browser->source(), frmAyuda::contenido());

    // Every link of every page leads to a page the program carries.
    const QStringList pages = QDir(QStringLiteral(":/surcano/help")).entryList({QStringLiteral("*.html")});
    ASSERT_FALSE(pages.isEmpty());
    for (const QString& page : pages) {
        const QUrl url(QStringLiteral("qrc:/surcano/help/") + page);
        browser->setSource(url);
        int links = 0;
        // Qt keeps a link as the character format of a text fragment, so the blocks of the page
        // are walked fragment by fragment. A link split over two fragments counts twice, which
        // does no harm: the count only has to be above zero.
        for (QTextBlock b = browser->document()->begin(); b.isValid(); b = b.next()) {
            for (auto f = b.begin(); !f.atEnd(); ++f) {
                const QString href = f.fragment().charFormat().anchorHref();
                if (href.isEmpty()) continue;
                ++links;
                // A relative link is resolved against its page: primeros_pasos.html in the index
                // becomes qrc:/surcano/help/primeros_pasos.html. Its path with a colon in front is
                // the name by which QFile finds the resource.
                const QUrl target = url.resolved(QUrl(href));
                EXPECT_TRUE(QFile::exists(QLatin1Char(':') + target.path()))
                    << page.toStdString() << " -> " << href.toStdString();
            }
        }
        EXPECT_GT(links, 0) << page.toStdString();
    }
}

TEST_F(PrincipalTest, ExitUnloadsTheHiddenWindowsFirstTheCloseBoxDoesNot)
{
    bool saliendo = false;
    bool ocultaAlTerminar = false;
    // A QPointer turns null when its object is destroyed, so the test can ask whether the window
    // is gone without touching it.
    QPointer<VentanaOculta> oculta = new VentanaOculta(&saliendo);
    Principal::Contexto c = contexto();
    // Looks at the hidden window at the very moment of the exit request, since checking afterwards
    // would not show which of the two came first.
    c.bd.SalirAplicacion = [&] {
        ++salidas;
        ocultaAlTerminar = !oculta.isNull();
    };
    auto w = ventana(c);
    // From here on the exit command destroys the hidden window, and the test must not delete it.
    w->VentanasOcultas({oculta.data()});
    w->show();
    w->herramienta(QStringLiteral("ID_Salir"))->trigger();
    EXPECT_TRUE(oculta.isNull());
    EXPECT_TRUE(saliendo);
    // The flag is static and would otherwise reach the windows of the tests that follow.
    EXPECT_FALSE(Principal::bSaliendo);
    EXPECT_FALSE(ocultaAlTerminar);
    EXPECT_EQ(salidas, 1);

    QPointer<VentanaOculta> otra = new VentanaOculta(&saliendo);
    // The same look with the close box, where the result is the reverse: the hidden window is
    // still alive when the exit is requested.
    c.bd.SalirAplicacion = [&] { ocultaAlTerminar = !otra.isNull(); };
    auto w2 = ventana(c);
    w2->VentanasOcultas({otra.data()});
    w2->show();
    w2->close();
    EXPECT_TRUE(ocultaAlTerminar);
    // Closing did not unload it, so here the test still owns the window.
    delete otra.data();
}

TEST_F(PrincipalTest, ClosingCopiesOnlyWhenAlone)
{
    Settings::setCopiaSeguridad(true);
    const QString copia = QDir(t.folder()).filePath(QStringLiteral("CopiaBD/Copia_surcano.db3"));
    {
        // Another user connected: closed without a copy and without a word.
        t.exec(QStringLiteral(
            "INSERT INTO M00USU (Id, FUSUCODIGO, FUSUNOMBRE, FUSUTIPUSU) VALUES (300, '0002', 'ANA', 'N')"));
        Error e;
        // Holds the second user's presence until the end of the block. Locals go in reverse order,
        // so the main window is destroyed first and the other user leaves after it.
        HeldFile otro = Presence::take(t.folder(), QStringLiteral("0002"), &e);
        auto w = ventana();
        w->show();
        w->close();
        EXPECT_FALSE(QFile::exists(copia));
        EXPECT_TRUE(prompter.log.isEmpty());
        EXPECT_EQ(salidas, 1);
    }
    // The session is shared by both halves, so any exclusive process it still holds is ended
    // before the second window closes with nobody else connected.
    Funciones::FinProcesoExclusivo(sesion);
    auto w = ventana();
    w->show();
    w->close();
    EXPECT_TRUE(QFile::exists(copia));
    // The check box turns green once the copy is made, and the bar still names the folder it went
    // to.
    EXPECT_EQ(w->chkCopia->styleSheet(), QStringLiteral("color: #008000;"));
    EXPECT_EQ(barra(*w, "parte1"), QStringLiteral(" Copiando base de datos a ") +
                                       QDir::toNativeSeparators(QDir(t.folder()).filePath(QStringLiteral("CopiaBD"))));
    EXPECT_EQ(salidas, 2);
    EXPECT_TRUE(prompter.errors.isEmpty());
}

TEST_F(PrincipalTest, DispatchAsksTheLongProcessQuestionAndOpensSigpacFirst)
{
    const QString sigpac = t.emptyFile(QStringLiteral("SIGPAC13.MDB"));
    {
        // The inner block closes this connection before the window opens the same file as SIGPAC.
        SqliteDatabase db;
        ASSERT_FALSE(db.open(sigpac, SqliteDatabase::Mode::Create));
        ASSERT_FALSE(db.exec(QStringLiteral("CREATE TABLE SigPac2013 (x TEXT)")));
    }
    sesion.sRutaSigpac = sigpac;
    int veces = 0;
    bool conSigpac = false;
    // Stands in for the real check and records only that it was reached and whether the dispatcher
    // had opened SIGPAC for it.
    ComandoDePrueba error204(QStringLiteral("ID_Error204"), [&](frmPrincipal&, BasesAbiertas& b) {
        ++veces;
        conSigpac = b.sigpac != nullptr;
    });
    auto w = ventana();
    // Both ways of declining must stop the dispatch before the command; veces stays at 0.
    for (Answer a : {Answer::No, Answer::Cancel}) {
        prompter.answers = {a};
        w->herramienta(QStringLiteral("ID_Error204"))->trigger();
    }
    EXPECT_EQ(veces, 0);
    prompter.answers = {Answer::Yes};
    w->herramienta(QStringLiteral("ID_Error204"))->trigger();
    EXPECT_EQ(veces, 1);
    EXPECT_TRUE(conSigpac);
    // Three triggers, three equal questions: each run asks again, whatever was answered before.
    EXPECT_EQ(prompter.texts(),
              QStringList(3, QStringLiteral("El proceso puede durar varios minutos.\r\n¿Desea continuar?")));

    // The applicant window: SIGPAC unusable and the user stops; then the other two databases are not configured.
    bool anteriores = true;
    ComandoDePrueba solicitantes(QStringLiteral("ID_MantenimientoSolicitantes"), [&](frmPrincipal&, BasesAbiertas& b) {
        ++veces;
        conSigpac = b.sigpac != nullptr;
        anteriores = b.anteriores != nullptr;
    });
    // The folder "no" does not exist, so SIGPAC cannot be opened. The dispatcher then asks: Cancel
    // leaves veces at 1, and Ok runs the command without the database, giving 2.
    sesion.sRutaSigpac = QDir(t.folder()).filePath(QStringLiteral("no/SIGPAC13.MDB"));
    prompter.log.clear();
    prompter.answers = {Answer::Cancel};
    w->herramienta(QStringLiteral("ID_MantenimientoSolicitantes"))->trigger();
    EXPECT_EQ(veces, 1);
    prompter.answers = {Answer::Ok};
    w->herramienta(QStringLiteral("ID_MantenimientoSolicitantes"))->trigger();
    EXPECT_EQ(veces, 2);
    EXPECT_FALSE(conSigpac);
    EXPECT_FALSE(anteriores);
}

TEST_F(PrincipalTest, OpenCopyFromTheWindow)
{
    auto w = ventana();
    const QString ruta = QDir(t.folder()).filePath(QStringLiteral("abierta.mdb"));
    // The first choice is only blanks: it brings the message and a second request, and the second
    // choice is accepted. Hence two requests and two messages.
    elecciones = {QStringLiteral("   "), ruta};
    w->herramienta(QStringLiteral("ID_CopiaAbierta"))->trigger();
    ASSERT_EQ(peticiones.size(), 2);
    EXPECT_EQ(peticiones[0].title,
              QStringLiteral("Selección de la ubicacion de la copia en access de la base de datos"));
    EXPECT_EQ(peticiones[0].suffix, QStringLiteral("mdb"));
    EXPECT_EQ(prompter.texts(), (QStringList{QStringLiteral("Debe escribir o seleccionar un nombre de archivo"),
                                             QStringLiteral("La copia abierta de la base de datos se encuentra en ") +
                                                 QDir::toNativeSeparators(ruta)}));
    // Opened read-only and searched for a table, which shows that the copy is a usable database
    // and not just a file of that name.
    SqliteDatabase c;
    ASSERT_FALSE(c.open(ruta, SqliteDatabase::Mode::ExistingReadOnly));
    EXPECT_TRUE(c.tableExists(QStringLiteral("M00USU")));
}

TEST_F(PrincipalTest, PictureOfTheWindowOnAFreshDatabase)
{
    auto w = ventana();
    w->resize(900, 660);
    w->show();
    w->Form_Activate();
    QApplication::processEvents();
    const QImage imagen = w->grab().toImage();
    ASSERT_FALSE(imagen.isNull());
    // The picture is measured in device pixels: on a screen with ratio 2 it is 1800 by 1320.
    EXPECT_EQ(imagen.size(), QSize(900, 660) * imagen.devicePixelRatio());
    // The counters of a fresh database are all zero.
    EXPECT_EQ(texto(*w, "txtNumsolicitudes"), QStringLiteral("0"));
    // The picture is saved only when the environment names a file for it; an ordinary run leaves
    // nothing behind.
    const QString destino = qEnvironmentVariable("SURCANO_CAPTURA");
    if (!destino.isEmpty()) imagen.save(destino);
}

namespace {

TEST_F(PrincipalTest, TheOfficeChecksRunFromTheirToolsAndShowTheirWindowWhenTheyFindSomething)
{
    // Hides the fixture's list of the same name, so only windows this test's own timer closed are
    // counted here.
    QStringList modales;
    QTimer cierra;
    QObject::connect(&cierra, &QTimer::timeout, [&modales] {
        if (QWidget* m = QApplication::activeModalWidget()) {
            modales << m->objectName();
            m->close();
        }
    });
    cierra.start(10);
    auto w = ventana();
    // Nothing declared yet; no SIGPAC configured.
    const struct {
        const char* id;
        const char* mensaje;
    } casos[] = {{"ID_Error204", "No se encontraron errores"},
                 {"ID_Error310", "El cd del SIGPAC no está disponible"},
                 {"ID_Error313", "El cd del SIGPAC no está disponible"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.id);
        prompter.log.clear();
        // One answer per check, for the question about the long process. The outcome comes as the
        // last message, with no window.
        prompter.answers = {Answer::Yes};
        w->herramienta(QLatin1String(c.id))->trigger();
        ASSERT_FALSE(prompter.log.isEmpty());
        EXPECT_EQ(prompter.log.first().text,
                  QStringLiteral("El proceso puede durar varios minutos.\r\n¿Desea continuar?"));
        EXPECT_EQ(prompter.log.last().text, QString::fromUtf8(c.mensaje));
    }
    EXPECT_TRUE(modales.isEmpty());

    // One applicant sows 1.2 ha on an enclosure of 1.00 catastral ha: without SIGPAC, a 204 finding.
    t.exec(QStringLiteral("INSERT INTO D00SOL (Id, FSOLCIFNIF, FSOLNOMBRE) VALUES (1, '22222222J', 'ANA')"));
    t.exec(QStringLiteral("INSERT INTO D00DEC (Id, FDECCIFNIF, FDECCODSOL) VALUES (2, '22222222J', 1)"));
    t.exec(
        QStringLiteral("INSERT INTO D00PAG (Id, FPAGCIFNIF, FPAGCODSOL, FPAGNUMIMP, FPAGNUMPA, FPAGCODPRD, FPAGCODVAR, "
                       "FPAGLINAYU) VALUES (3, '22222222J', 1, 1, 1, '001', '...', 'A')"));
    t.exec(
        QStringLiteral("INSERT INTO D00PAC (Id, FPACCIFNIF, FPACCODSOL, FPACNUMIMP, FPACNUMPA, FPACNUMPAC, FPACCODPRV, "
                       "FPACCODMUN, FPACPOLIGO, FPACPARCE, FPACRECINT, FPACSUPSEM) VALUES (4, '22222222J', 1, 1, 1, "
                       "1, '03', '005', 1, 7, 2, 1.2)"));
    // The same province, municipality, polygon, parcel and enclosure as in the sown row, 03, 005,
    // 1, 7 and 2, so the two areas are compared: 1.2 sown is more than 1 catastral.
    t.exec(
        QStringLiteral("INSERT INTO D00PCA (Id, FPCACIFNIF, FPCACODPRV, FPCACODMUN, FPCAPOLIGO, FPCAPARCE, FPCARECINT, "
                       "FPCASUPCAT) VALUES (5, '22222222J', '03', '005', 1, 7, 2, 1)"));
    prompter.log.clear();
    prompter.answers = {Answer::Yes};
    w->herramienta(QStringLiteral("ID_Error204"))->trigger();
    EXPECT_EQ(modales, QStringList{QStringLiteral("frmError204")});
    // Only the question is in the log: a finding is shown in its window and adds no message.
    EXPECT_EQ(prompter.log.size(), 1);
    EXPECT_TRUE(prompter.errors.isEmpty());
}

}  // namespace
