#include <QApplication>
#include <QFile>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "shell/session/form_settings.h"
#include "shell/session/sesion.h"
#include "shell/ui/herramientas.h"
#include "shell/ui/frmError.h"
#include "shell/ui/window_prompter.h"

namespace {

// Runs once the next modal window is up: hands it to the check and closes it.
void whenModal(std::function<void(QWidget*)> check)
{
    QTimer::singleShot(0, [check = std::move(check)] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w) return whenModal(check);
        check(w);
    });
}

class ErrorWindowTest : public ::testing::Test {
protected:
    void SetUp() override { QSettings().setValue(QStringLiteral("General/PathErrores"), dir.path()); }
    void TearDown() override { QSettings().clear(); }
    QByteArray log() const
    {
        QFile f(dir.filePath(QStringLiteral("Errores.log")));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QTemporaryDir dir;
};

}  // namespace

TEST_F(ErrorWindowTest, ShowsWhereAndWhatAndContinues)
{
    Sesion.sNombreUsuario = QStringLiteral("ANA");
    QApplication::setOverrideCursor(Qt::WaitCursor);
    bool seen = false;
    whenModal([&](QWidget* w) {
        auto* window = qobject_cast<frmError*>(w);
        ASSERT_NE(window, nullptr);
        seen = true;
        EXPECT_EQ(window->windowTitle(), QStringLiteral("Sucesos"));
        EXPECT_EQ(window->lblModulo->text(), QStringLiteral("Funciones"));
        EXPECT_EQ(window->lblProcedimiento->text(), QStringLiteral("CheckUser"));
        EXPECT_EQ(window->lblNumero->text(), QStringLiteral("3044"));
        EXPECT_EQ(window->lblDescripcion->text(), QStringLiteral(" Ruta no válida"));
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        QTest::mouseClick(window->cmdContinuar, Qt::LeftButton);
    });
    WindowPrompter prompter;
    prompter.reportError(Error::make(3044, QStringLiteral("[SQLite] Ruta no válida"), QStringLiteral("Funciones"),
                                     QStringLiteral("CheckUser")));
    EXPECT_TRUE(seen);
    EXPECT_TRUE(log().contains("Usuario: ANA\r\n"));
    EXPECT_TRUE(log().contains("N\xFAmero: 3044\r\n"));
    Sesion = tSesion();
}

// The window keeps where and how large the clerk left it, but a size kept from a short message never cuts a longer
// one: the description is shown whole.
TEST_F(ErrorWindowTest, ASizeKeptFromAShortMessageNeverCutsALongerOne)
{
    {
        frmError corto(tRegistroError::desde(Error::make(57, QStringLiteral("Corto"))), QStringLiteral("ANA"));
        corto.show();
        corto.resize(corto.width(), corto.minimumSizeHint().height());
        corto.done(QDialog::Accepted);
    }
    QString largo;
    for (int i = 0; i < 12; ++i)
        largo += QStringLiteral("El disco de /srv/oficina/remesas está lleno: libere espacio en él o elija otro "
                                "destino, y vuelva a intentarlo. ");
    frmError w(tRegistroError::desde(Error::make(57, largo.trimmed())), QStringLiteral("ANA"));
    w.show();
    const QLabel* d = w.lblDescripcion;
    EXPECT_EQ(d->text(), largo.trimmed());
    EXPECT_GE(d->height(), d->heightForWidth(d->width()));
    EXPECT_GE(w.height(), w.layout()->totalHeightForWidth(w.width()));
    w.done(QDialog::Accepted);
}

TEST_F(ErrorWindowTest, ADuplicateKeyIsAPlainMessageAndStillLogged)
{
    bool seen = false;
    whenModal([&](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        ASSERT_NE(box, nullptr);
        seen = true;
        EXPECT_EQ(box->text(), QStringLiteral("Ese registro ya existe"));
        EXPECT_EQ(box->icon(), QMessageBox::Critical);
        EXPECT_TRUE(box->windowTitle().isEmpty());
        // Spanish like every other message box of the program.
        EXPECT_EQ(box->button(QMessageBox::Ok)->text(), QStringLiteral("&Aceptar"));
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (qobject_cast<frmError*>(top)) {
                EXPECT_FALSE(top->isVisible());
            }
        }
        // As every message box: a clerk still typing does not close it with the letter alone.
        QApplication::setActiveWindow(box);
        QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, Qt::Key_A);
        QTest::qWait(400);  // a pressed button clicks after its animation
        EXPECT_TRUE(box->isVisible());
        if (box->isVisible()) box->button(QMessageBox::Ok)->click();
    });
    WindowPrompter prompter;
    prompter.reportError(Error::make(3022, QStringLiteral("UNIQUE constraint failed: M00USU.FUSUCODIGO")));
    EXPECT_TRUE(seen);
    EXPECT_TRUE(log().contains("\r\nEse registro ya existe\r\n"));
}

TEST(WindowPrompterTest, TitlesAndDefaultButtons)
{
    struct Case {
        Buttons buttons;
        Answer preferred;
        QString title;
        QString shownTitle;
        QMessageBox::StandardButton defaultButton;
    };
    const Case cases[] = {
        {Buttons::YesNo, Answer::No, {}, {}, QMessageBox::No},
        {Buttons::YesNo, Answer::Yes, {}, {}, QMessageBox::Yes},
        {Buttons::YesNo, Answer::Ok, {}, {}, QMessageBox::No},  // a default the box lacks: the safe one
        {Buttons::RetryCancel, Answer::Retry, {}, QStringLiteral("Sucesos"), QMessageBox::Retry},
        {Buttons::YesNoCancel, Answer::Yes, QStringLiteral("Sucesos"), QStringLiteral("Sucesos"), QMessageBox::Yes},
    };
    for (const Case& c : cases) {
        QMessageBox::StandardButton seenDefault = QMessageBox::NoButton;
        QString seenTitle = QStringLiteral("?");
        whenModal([&](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            ASSERT_NE(box, nullptr);
            seenTitle = box->windowTitle();
            seenDefault = box->standardButton(box->defaultButton());
            QTest::keyClick(box, Qt::Key_Return);
        });
        WindowPrompter prompter;
        const Answer a = prompter.ask(QStringLiteral("¿Seguro?"), c.buttons, c.preferred, Icon::Question, c.title);
        EXPECT_EQ(seenTitle, c.shownTitle);
        EXPECT_EQ(seenDefault, c.defaultButton);
        // Enter presses the default button.
        const Answer expected = c.defaultButton == QMessageBox::No      ? Answer::No
                                : c.defaultButton == QMessageBox::Yes   ? Answer::Yes
                                : c.defaultButton == QMessageBox::Retry ? Answer::Retry
                                                                        : Answer::Ok;
        EXPECT_EQ(a, expected);
    }
}

// Every button of a question box answers Alt and the letter its caption marks, also when the focus went on to
// another button: a clerk who tabs on to "Sí" in a question whose default is No still answers No with Alt+N. Alt+A
// answers only an "Aceptar", Alt+C a "Cancelar".
TEST(WindowPrompterTest, EveryButtonAnswersAltAndItsLetter)
{
    struct Case {
        Buttons buttons;
        Answer preferred;
        Qt::Key letter;
        Answer expected;
    };
    const Case cases[] = {
        {Buttons::YesNo, Answer::No, Qt::Key_N, Answer::No},
        {Buttons::YesNo, Answer::No, Qt::Key_S, Answer::Yes},
        {Buttons::YesNoCancel, Answer::Yes, Qt::Key_C, Answer::Cancel},
        {Buttons::YesNoCancel, Answer::Yes, Qt::Key_N, Answer::No},
        {Buttons::OkCancel, Answer::Cancel, Qt::Key_A, Answer::Ok},
        {Buttons::RetryCancel, Answer::Cancel, Qt::Key_R, Answer::Retry},
        {Buttons::AbortRetryIgnore, Answer::Retry, Qt::Key_O, Answer::Ignore},
        {Buttons::AbortRetryIgnore, Answer::Retry, Qt::Key_N, Answer::Abort},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QKeySequence(c.letter).toString().toStdString());
        bool answered = false;
        whenModal([&](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            ASSERT_NE(box, nullptr);
            QApplication::setActiveWindow(box);
            EXPECT_EQ(Toolbar::teclasEnConflicto(box), QStringList());
            // The focus goes on from the default button to the first one, as Tab takes it.
            box->buttons().constFirst()->setFocus();
            QTest::keyClick(box, c.letter, Qt::AltModifier);
            for (int i = 0; i < 50 && box->isVisible(); ++i) QTest::qWait(10);
            answered = !box->isVisible();
            // A box the key left open is closed by another answer, not the one expected.
            if (box->isVisible()) box->buttons().constLast()->click();
        });
        WindowPrompter prompter;
        const Answer a =
            prompter.ask(QStringLiteral("No ha guardado los cambios realizados. ¿Quiere salir sin guardarlos?"),
                         c.buttons, c.preferred, Icon::Warning);
        EXPECT_TRUE(answered);
        if (answered) {
            EXPECT_EQ(a, c.expected);
        }
    }
    // A letter typed without Alt answers nothing: the box waits, its default still the one given.
    for (const Qt::Key letter : {Qt::Key_S, Qt::Key_N}) {
        SCOPED_TRACE(QKeySequence(letter).toString().toStdString());
        bool open = false;
        whenModal([&](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            ASSERT_NE(box, nullptr);
            QApplication::setActiveWindow(box);
            box->buttons().constFirst()->setFocus();
            QTest::keyClick(box->focusWidget(), letter);
            QTest::qWait(400);  // a pressed button clicks after its animation
            open = box->isVisible();
            if (open) QTest::keyClick(box, Qt::Key_Escape);
        });
        const Answer a = WindowPrompter().ask(QStringLiteral("¿Quiere salir sin guardarlos?"), Buttons::YesNo,
                                              Answer::No, Icon::Warning);
        EXPECT_TRUE(open);
        EXPECT_EQ(a, Answer::No);
    }
    // A message's only button and a text prompt's two answer theirs too.
    bool closed = false;
    whenModal([&](QWidget* w) {
        QApplication::setActiveWindow(w);
        QTest::keyClick(w, Qt::Key_A, Qt::AltModifier);
        for (int i = 0; i < 50 && w->isVisible(); ++i) QTest::qWait(10);
        closed = !w->isVisible();
        if (w->isVisible()) static_cast<QDialog*>(w)->done(0);
    });
    WindowPrompter().message(QStringLiteral("Proceso terminado"));
    EXPECT_TRUE(closed);
    for (const auto& [letter, given] : {std::pair{Qt::Key_A, true}, std::pair{Qt::Key_C, false}}) {
        whenModal([letter = letter, given = given](QWidget* w) {
            auto* dialog = qobject_cast<QInputDialog*>(w);
            ASSERT_NE(dialog, nullptr);
            QApplication::setActiveWindow(dialog);
            dialog->setTextValue(QStringLiteral("0042"));
            QTest::keyClick(dialog, letter, Qt::AltModifier);
            for (int i = 0; i < 50 && dialog->isVisible(); ++i) QTest::qWait(10);
            // Left open: closed with the other answer.
            if (dialog->isVisible()) given ? dialog->reject() : dialog->accept();
        });
        const std::optional<QString> typed = WindowPrompter().input(QStringLiteral("Puesto:"));
        EXPECT_EQ(typed.has_value(), given);
    }
}

TEST_F(ErrorWindowTest, OpensWhereItWasLeftAndKeepsWhereItIsClosed)
{
    FormSettings::savePosition(QStringLiteral("frmError"), {1500, 3000, 7500, 4500});
    whenModal([&](QWidget* w) {
        auto* window = qobject_cast<frmError*>(w);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->geometry(), QRect(100, 200, 500, 300));
        window->setGeometry(60, 90, 510, 300);
        QTest::mouseClick(window->cmdContinuar, Qt::LeftButton);
    });
    WindowPrompter prompter;
    prompter.reportError(
        Error::make(3044, QStringLiteral("Ruta no válida"), QStringLiteral("Funciones"), QStringLiteral("CheckUser")));
    const FormSettings::WindowPosition saved = FormSettings::position(QStringLiteral("frmError"), {});
    EXPECT_EQ(saved.left, 900);
    EXPECT_EQ(saved.width, 7650);
}

// A short prompt under a long title: the frame's bold title and its buttons fit the dialog as shown.
TEST(WindowPrompterTest, AQuestionsDialogShowsItsWholeTitle)
{
    const QString title = QStringLiteral("Nueva contrase\u00f1a de la entidad colaboradora");
    for (bool secreta : {true, false}) {
        bool seen = false;
        whenModal([&](QWidget* w) {
            auto* dialog = qobject_cast<QInputDialog*>(w);
            ASSERT_NE(dialog, nullptr);
            seen = true;
            QFont negrita = dialog->font();
            negrita.setBold(true);
            EXPECT_GE(dialog->width(), QFontMetrics(negrita).horizontalAdvance(title) + 140) << secreta;
            dialog->reject();
        });
        WindowPrompter prompter;
        const auto answer = secreta ? prompter.inputSecret(QStringLiteral("Otra vez:"), title)
                                    : prompter.input(QStringLiteral("Otra vez:"), title, QString());
        EXPECT_TRUE(seen);
        EXPECT_FALSE(answer.has_value());
    }
}
