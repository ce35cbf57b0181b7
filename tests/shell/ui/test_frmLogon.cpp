/*
 * Plays a clerk at the log-on window, over a temporary database that also holds an ordinary user
 * ANA with code 0002, and checks the fields, the messages and what the log-on leaves behind. The
 * window works on the fixture's datos and sesion, so the outcome is read there once exec() has
 * returned: the user's code, the name and the held presence file. The steps run from inside the
 * modal loop through run(), while messages and password questions go to a FakePrompter instead of
 * the screen. Names and positions to be proposed go into the settings before the window is built.
 */
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QTimer>
#include <functional>

#include <gtest/gtest.h>

#include "shell/db/cclasedatosado.h"
#include "shell/session/form_settings.h"
#include "support/passwords_test.h"
#include "shell/text/presence.h"
#include "shell/session/sesion.h"
#include "shell/text/settings.h"
#include "shell/ui/frmLogon.h"
#include "support/fake_prompter.h"
#include "support/test_db.h"

namespace {

// Database, prompter and session are new for each test, as the framework builds a fixture object
// per test. QSettings outlives them, so it is cleared both before and after.
class LogonWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A user name or window position left in the settings would change what the window
        // proposes and where it opens.
        QSettings().clear();
        // The row holds a hash and not the word itself, so typing "clave" passes only if the
        // window verifies it against the hash.
        t.exec(QStringLiteral("INSERT INTO M00USU (Id, FUSUCODIGO, FUSUNOMBRE, FUSUPASS, FUSUTIPUSU) "
                              "VALUES (200, '0002', 'ANA', ?, 'N')"),
               {Passwords::hashAtLowCost(QStringLiteral("clave"))});
        // The window gets its own connection to the file t works on: rows put in with t.exec() are
        // there for the log-on, and t.scalar() reads what the log-on wrote.
        SqliteDatabase db;
        ASSERT_FALSE(db.open(t.path()));
        ASSERT_FALSE(db.applySharedFileSettings());
        datos.Conexion(std::move(db));
        datos.directorio(t.folder());
        datos.setPrompter(&prompter);
    }
    void TearDown() override { QSettings().clear(); }

    // Runs the steps on the window once it is up, then lets exec() return.
    int run(frmLogon& window, std::function<void(frmLogon&)> steps)
    {
        // A zero timer fires only once an event loop runs, here the one exec() starts, so the
        // steps find the window up. With the window as context, the call is dropped if the window
        // goes first.
        QTimer::singleShot(0, &window, [&window, steps] {
            steps(window);
            // Keeps exec() from waiting for ever when the steps, or an ASSERT that left them
            // early, did not close the window. After an accepted log-on the window is hidden, so
            // the result stays Accepted.
            if (window.isVisible()) window.reject();
        });
        return window.exec();
    }

    // Members are destroyed in reverse order: datos goes before the prompter it was given and
    // before the database it has open.
    TestDb t;
    FakePrompter prompter;
    cClaseDatosADO datos;
    tSesion sesion;
};

}  // namespace

TEST_F(LogonWindowTest, LogsOnWithTheProposedNameAndTheTypedPassword)
{
    Settings::setUid(QStringLiteral("ANA"));
    frmLogon window(datos, sesion, &prompter);
    bool accepted = false;
    const int result = run(window, [&](frmLogon& w) {
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Inicio de sesión"));
        EXPECT_EQ(w.txtUsuario->text(), QStringLiteral("ANA"));
        EXPECT_EQ(w.txtPassword->echoMode(), QLineEdit::Password);
        // One letter short of "clave", so the first attempt fails on the password alone.
        QTest::keyClicks(w.txtPassword, QStringLiteral("clav"));
        QTest::mouseClick(w.cmdAceptar, Qt::LeftButton);
        EXPECT_TRUE(w.isVisible());  // wrong password: the window stays
        EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("Contraseña incorrecta")});
        // The password is typed again where the focus is, over the wrong one.
        EXPECT_EQ(w.focusWidget(), w.txtPassword);
        // The selection is what makes the next typing replace the wrong password; without it the
        // box would hold "clavclave".
        EXPECT_EQ(w.txtPassword->selectedText(), QStringLiteral("clav"));
        QTest::keyClicks(w.focusWidget(), QStringLiteral("clave"));
        QTest::keyClick(w.focusWidget(), Qt::Key_Return);
        // Noted inside the steps, because run() closes a window left open and afterwards it is
        // hidden in either case.
        accepted = !w.isVisible();
    });
    EXPECT_TRUE(accepted);
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(datos.Usuario(), QStringLiteral("0002"));
    EXPECT_EQ(sesion.sNombreUsuario, QStringLiteral("ANA"));
    EXPECT_TRUE(sesion.iFicheroRed.isHeld());
    EXPECT_FALSE(
        t.scalar(QStringLiteral("SELECT Ultimo_Login FROM M00USU WHERE FUSUCODIGO = '0002'")).toString().isEmpty());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(LogonWindowTest, AnEmptyNameIsAskedForAndCancelLeavesNoUser)
{
    frmLogon window(datos, sesion, &prompter);
    const int result = run(window, [&](frmLogon& w) {
        // Emptied by hand, so the test does not depend on a name being proposed.
        w.txtUsuario->clear();
        QTest::mouseClick(w.cmdAceptar, Qt::LeftButton);
        EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("Debe indicar su nombre")});
        EXPECT_EQ(prompter.log[0].icon, Icon::Critical);
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(w.focusWidget(), w.txtUsuario);
        QTest::mouseClick(w.cmdCancelar, Qt::LeftButton);
    });
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_TRUE(datos.Usuario().isEmpty());
    // Cancelling only refuses the log-on; the request to end the program is kept for the case
    // where another session holds the exclusive mark.
    EXPECT_FALSE(window.salirAplicacion());
}

TEST_F(LogonWindowTest, TheFirstLoadOnANewDatabaseProposesTheBuiltInAdministrator)
{
    // With the row of code 0001 gone and no name in the settings, the log-on must still propose
    // the administrator and end with that code.
    t.exec(QStringLiteral("DELETE FROM M00USU WHERE FUSUCODIGO = '0001'"));
    frmLogon window(datos, sesion, &prompter);
    // Answers to the two questions for the new password, the second being the repetition.
    prompter.inputs = {QStringLiteral("nueva"), QStringLiteral("nueva")};
    const int result = run(window, [&](frmLogon& w) {
        EXPECT_EQ(w.txtUsuario->text(), QStringLiteral("Administrador"));
        QTest::keyClick(w.txtPassword, Qt::Key_Return);  // Enter is the accept button
    });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(datos.Usuario(), QStringLiteral("0001"));
    EXPECT_EQ(Settings::uid(), QStringLiteral("Administrador"));
}

TEST_F(LogonWindowTest, TheNameFieldTellsANewcomerTheFirstUserAndThatNameLogsOn)
{
    Settings::setUid(QStringLiteral("otro"));  // nothing proposes the administrator
    frmLogon window(datos, sesion, &prompter);
    prompter.inputs = {QStringLiteral("nueva"), QStringLiteral("nueva")};
    const int result = run(window, [&](frmLogon& w) {
        const QString help = w.txtUsuario->toolTip();
        EXPECT_TRUE(help.contains(QStringLiteral("ADMINISTRADOR"))) << help.toStdString();
        EXPECT_TRUE(help.contains(QStringLiteral("contraseña"))) << help.toStdString();
        w.txtUsuario->clear();
        QTest::keyClicks(w.txtUsuario, QStringLiteral("ADMINISTRADOR"));
        QTest::keyClick(w.txtPassword, Qt::Key_Return);
    });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(datos.Usuario(), QStringLiteral("0001"));
    EXPECT_TRUE(prompter.inputs.empty());  // the password was chosen, typed twice
}

// The name proposed is the last user's: another clerk who reaches the box by a click, its letter or Shift+Tab types his
// own name over it; its letter, pressed in the box, selects what was typed there.
TEST_F(LogonWindowTest, AnotherClerksNameReplacesTheProposedOneHoweverTheBoxIsReached)
{
    // Each entry puts the focus in the name box its own way. In the first three the proposed name
    // must give way to the typed one: if it were not selected, typing ANA would leave both names
    // in the box.
    const struct {
        const char* como;
        std::function<void(frmLogon&)> llega;
    } formas[] = {
        {"clic", [](frmLogon& w) { QTest::mouseClick(w.txtUsuario, Qt::LeftButton); }},
        {"Alt+N", [](frmLogon& w) { QTest::keyClick(w.windowHandle(), Qt::Key_N, Qt::AltModifier); }},
        {"Mayús+Tab", [](frmLogon& w) { QTest::keyClick(w.txtPassword, Qt::Key_Backtab, Qt::ShiftModifier); }},
        // Already in the box, with a name begun.
        {"clic, otro nombre y Alt+N",
         [](frmLogon& w) {
             // Alt+N is pressed when the box already has the focus and holds LUIS. It has to
             // select that text again, or the ANA typed next would give LUISANA.
             QTest::mouseClick(w.txtUsuario, Qt::LeftButton);
             QApplication::processEvents();
             QTest::keyClicks(w.txtUsuario, QStringLiteral("LUIS"));
             QTest::keyClick(w.windowHandle(), Qt::Key_N, Qt::AltModifier);
         }},
    };
    for (const auto& f : formas) {
        SCOPED_TRACE(f.como);
        // Stored anew for each way, as a log-on can change the name kept in the settings.
        Settings::setUid(QStringLiteral("ADMINISTRADOR"));
        prompter.log.clear();
        frmLogon window(datos, sesion, &prompter);
        QString nombre;
        const int result = run(window, [&](frmLogon& w) {
            QApplication::setActiveWindow(&w);
            // QApplication::focusWidget() is null while no window of the program is active, so the
            // focus checks need this wait. A failed ASSERT leaves only this lambda, and run() then
            // rejects the window.
            ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
            ASSERT_EQ(w.txtUsuario->text(), QStringLiteral("ADMINISTRADOR"));
            ASSERT_EQ(QApplication::focusWidget(), w.txtPassword);
            f.llega(w);
            QApplication::processEvents();
            ASSERT_EQ(QApplication::focusWidget(), w.txtUsuario);
            QTest::keyClicks(w.txtUsuario, QStringLiteral("ANA"));
            nombre = w.txtUsuario->text();
            QTest::keyClicks(w.txtPassword, QStringLiteral("clave"));
            QTest::keyClick(w.txtPassword, Qt::Key_Return);
        });
        EXPECT_EQ(nombre, QStringLiteral("ANA"));
        EXPECT_EQ(result, QDialog::Accepted) << prompter.texts().join('|').toStdString();
        EXPECT_EQ(datos.Usuario(), QStringLiteral("0002"));
        sesion.iFicheroRed.release();  // the session ends before the next log-on
    }
}

TEST_F(LogonWindowTest, WhileAnotherSessionHoldsTheExclusiveMarkTheProgramMustEnd)
{
    // Another workstation's mark, in this process: a separate open of the marker file.
    HeldFile mark = Presence::takeExclusiveMark(t.folder(), nullptr);
    ASSERT_TRUE(mark.isHeld());
    frmLogon window(datos, sesion, &prompter);
    bool shown = false;
    // Should exec() return without starting a loop, this timer fires in the processEvents() below;
    // in both cases it would see a window that was shown.
    QTimer::singleShot(0, &window, [&] { shown = window.isVisible(); });
    EXPECT_EQ(window.exec(), QDialog::Rejected);
    QApplication::processEvents();
    EXPECT_FALSE(shown);
    EXPECT_TRUE(window.salirAplicacion());
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral(
                                    "El programa esta bloqueado por otro usuario. Vuelva a intentarlo pasados unos "
                                    "instantes")});
    EXPECT_EQ(prompter.log[0].icon, Icon::Information);
    EXPECT_TRUE(datos.Usuario().isEmpty());
}

TEST_F(LogonWindowTest, OpensWhereItWasLeftAndKeepsWhereItIsClosed)
{
    // Positions are stored as left, top, width and height in twips, 15 to the pixel here: 1500,
    // 3000, 6000 and 3000 give the rectangle 100, 200, 400, 200.
    FormSettings::savePosition(QStringLiteral("frmLogon"), {1500, 3000, 6000, 3000});
    frmLogon window(datos, sesion, &prompter);
    run(window, [&](frmLogon& w) {
        EXPECT_EQ(w.geometry(), QRect(100, 200, 400, 200));
        w.setGeometry(150, 120, 420, 210);
        QTest::mouseClick(w.cmdCancelar, Qt::LeftButton);
    });
    const FormSettings::WindowPosition saved = FormSettings::position(QStringLiteral("frmLogon"), {});
    EXPECT_EQ(saved.left, FormSettings::toTwips(window.geometry().x()));
    // 420 pixels by 15.
    EXPECT_EQ(saved.width, 6300);
}
