/*
 * Shows messages, questions, prompts and errors as modal windows over parent_, with Spanish
 * captions from buttonText. A question travels as a set of Answer values: answersOf lists them,
 * standardButton maps each to a Qt button, and after the box closes the same map is searched to
 * turn the clicked button back into an Answer. The message boxes carry the SoloConAlt filter, so a
 * plain letter or digit does not answer them. Text prompts use QInputDialog instead and tell a
 * cancelled dialog from an empty text.
 */
#include "shell/ui/window_prompter.h"

#include <QApplication>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include "shell/session/registro_error.h"
#include "shell/session/sesion.h"
#include "shell/ui/formularios.h"
#include "shell/ui/frmError.h"

namespace {

QMessageBox::Icon boxIcon(Icon icon)
{
    switch (icon) {
    case Icon::Information: return QMessageBox::Information;
    case Icon::Warning: return QMessageBox::Warning;
    case Icon::Critical: return QMessageBox::Critical;
    case Icon::Question: return QMessageBox::Question;
    case Icon::None: break;
    }
    return QMessageBox::NoIcon;
}

QList<Answer> answersOf(Buttons buttons)
{
    // The order counts, since ask can fall back on the last entry; a value outside the enumeration
    // gets a lone Ok.
    switch (buttons) {
    case Buttons::Ok: return {Answer::Ok};
    case Buttons::OkCancel: return {Answer::Ok, Answer::Cancel};
    case Buttons::YesNo: return {Answer::Yes, Answer::No};
    case Buttons::YesNoCancel: return {Answer::Yes, Answer::No, Answer::Cancel};
    case Buttons::RetryCancel: return {Answer::Retry, Answer::Cancel};
    case Buttons::AbortRetryIgnore: return {Answer::Abort, Answer::Retry, Answer::Ignore};
    case Buttons::LocateRetryCancel: return {Answer::Locate, Answer::Retry, Answer::Cancel};
    }
    return {Answer::Ok};
}

QMessageBox::StandardButton standardButton(Answer a)
{
    // Each Answer needs a Qt button of its own, because ask reads the map backwards; Locate
    // borrows Open, whose caption is then replaced.
    switch (a) {
    case Answer::Ok: return QMessageBox::Ok;
    case Answer::Cancel: return QMessageBox::Cancel;
    case Answer::Yes: return QMessageBox::Yes;
    case Answer::No: return QMessageBox::No;
    case Answer::Retry: return QMessageBox::Retry;
    case Answer::Abort: return QMessageBox::Abort;
    case Answer::Ignore: return QMessageBox::Ignore;
    case Answer::Locate: return QMessageBox::Open;
    }
    return QMessageBox::NoButton;
}

// A message box presses the button whose caption marks a letter on that letter alone: a clerk still typing when a
// question comes up would answer it. Its buttons answer Alt and their letter only.
class SoloConAlt : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        // Enter, Escape, Tab and the arrows have no letter or digit as text and pass through; so
        // does Alt+S, by its modifier. Shift does not count as a modifier here, so a capital S is
        // swallowed like a small one.
        if (e->type() == QEvent::KeyPress) {
            const auto* k = static_cast<QKeyEvent*>(e);
            const bool conModificador = k->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier);
            if (!conModificador && !k->text().isEmpty() && k->text().at(0).isLetterOrNumber()) return true;
        }
        return QObject::eventFilter(o, e);
    }
};

// A box with its one button, "Aceptar", answering Alt and its letter only.
void muestraAceptar(QMessageBox::Icon icono, const QString& titulo, const QString& texto, QWidget* padre)
{
    QMessageBox box(icono, titulo, texto, QMessageBox::Ok, padre);
    box.button(QMessageBox::Ok)->setText(WindowPrompter::buttonText(Answer::Ok));
    SoloConAlt soloConAlt;
    box.installEventFilter(&soloConAlt);
    box.exec();
}

// A question's dialog sizes itself to its prompt; the frame's title is to show whole too. The dialog's layout
// replaces its minimum size, so the width is given as a size.
void anchoConTitulo(QInputDialog& dialog)
{
    Funciones::AnchoParaTitulo(&dialog);
    const QSize hint = dialog.sizeHint();
    // With a hint of 250 and a minimum width of 320 the dialog opens 320 wide.
    dialog.resize(std::max(hint.width(), dialog.minimumWidth()), hint.height());
}

}  // namespace

void WindowPrompter::message(const QString& text, Icon icon, const QString& title)
{
    if (icon == Icon::Critical || icon == Icon::Warning) QApplication::beep();
    muestraAceptar(boxIcon(icon), title, text, parent_);
}

Answer WindowPrompter::ask(const QString& text, Buttons buttons, Answer defaultAnswer, Icon icon, const QString& title)
{
    const QList<Answer> answers = answersOf(buttons);
    QString shownTitle = title;
    if (shownTitle.isEmpty() && answers.contains(Answer::Retry)) shownTitle = QStringLiteral("Sucesos");
    QMessageBox box(boxIcon(icon), shownTitle, text, QMessageBox::NoButton, parent_);
    for (Answer a : answers) box.addButton(standardButton(a))->setText(buttonText(a));
    SoloConAlt soloConAlt;
    box.installEventFilter(&soloConAlt);

    Answer preferred = defaultAnswer;
    // Ok named for a Yes/No box becomes No; Yes named for an Ok/Cancel box becomes Cancel, the
    // last entry, as that set has no No.
    if (!answers.contains(preferred)) preferred = answers.contains(Answer::No) ? Answer::No : answers.last();
    box.setDefaultButton(standardButton(preferred));
    // Escape gives the safe answer: Cancel where there is one, else No.
    if (answers.contains(Answer::Cancel))
        box.setEscapeButton(standardButton(Answer::Cancel));
    else if (answers.contains(Answer::No))
        box.setEscapeButton(standardButton(Answer::No));

    // The result can be read as a standard button because the box's buttons were all added as
    // standard ones.
    const auto clicked = static_cast<QMessageBox::StandardButton>(box.exec());
    for (Answer a : answers)
        if (standardButton(a) == clicked) return a;
    // Closed without a button.
    if (answers.contains(Answer::Cancel)) return Answer::Cancel;
    if (answers.contains(Answer::No)) return Answer::No;
    // Reached only by sets with neither Cancel nor No: the lone Ok and Abort/Retry/Ignore.
    return answers.last();
}

std::optional<QString> WindowPrompter::input(const QString& prompt, const QString& title, const QString& initial)
{
    QInputDialog dialog(parent_);
    dialog.setWindowTitle(title);
    dialog.setLabelText(prompt);
    dialog.setTextValue(initial);
    // Title and prompt are set first, since the size is worked out from both.
    anchoConTitulo(dialog);
    dialog.setOkButtonText(buttonText(Answer::Ok));
    dialog.setCancelButtonText(buttonText(Answer::Cancel));
    // A cancelled prompt gives nullopt and an accepted empty one an empty string, so callers can
    // tell them apart.
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.textValue();
}

std::optional<QString> WindowPrompter::inputSecret(const QString& prompt, const QString& title)
{
    QInputDialog dialog(parent_);
    dialog.setWindowTitle(title);
    dialog.setLabelText(prompt);
    dialog.setTextEchoMode(QLineEdit::Password);
    anchoConTitulo(dialog);
    dialog.setOkButtonText(buttonText(Answer::Ok));
    dialog.setCancelButtonText(buttonText(Answer::Cancel));
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.textValue();
}

void WindowPrompter::reportError(const Error& error)
{
    // Loading the window writes the log entry; the two errors a user causes in ordinary work show as a plain box.
    frmError window(tRegistroError::desde(error), Sesion.sNombreUsuario, parent_);
    // The window has to be built even when only the plain box shows; it then just lends its text.
    if (window.isPlainMessage())
        muestraAceptar(QMessageBox::Critical, QString(), window.shown().text, parent_);
    else
        window.exec();
}

QString WindowPrompter::buttonText(Answer a)
{
    // The marked letters must differ within a box: Yes, No and Cancel answer to S, N and C. No and
    // Abort both mark the N, which works because no set in answersOf holds the two together.
    switch (a) {
    case Answer::Ok: return QStringLiteral("&Aceptar");
    case Answer::Cancel: return QStringLiteral("&Cancelar");
    case Answer::Yes: return QStringLiteral("&Sí");
    case Answer::No: return QStringLiteral("&No");
    case Answer::Retry: return QStringLiteral("&Reintentar");
    case Answer::Abort: return QStringLiteral("A&nular");  // Alt+A is "Aceptar"'s everywhere
    case Answer::Ignore: return QStringLiteral("&Omitir");
    case Answer::Locate: return QStringLiteral("&Elegir ubicación...");
    }
    return {};
}

Prompter* WindowPrompter::givenOrOwn(Prompter* given, QWidget* window, std::unique_ptr<Prompter>& own)
{
    if (given) return given;
    // A given prompter stays the caller's; the window's own is freed with the pointer passed in,
    // and a second call returns the same one.
    if (!own) own = std::make_unique<WindowPrompter>(window);
    return own.get();
}
