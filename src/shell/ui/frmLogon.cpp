/*
 * Asks for the user's name and password and opens the session. exec() loads the name to propose,
 * places the window and runs the dialog; the accept button passes both texts to Logon::accept,
 * whose result decides whether to close or which box gets the focus. Every refusal by the user
 * passes through reject(), which empties the user name held by the data object. The data object
 * and the session are shared with the caller by reference and must outlive the dialog.
 */
#include "shell/ui/frmLogon.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTimer>
#include <QVBoxLayout>

#include "shell/db/cclasedatosado.h"
#include "shell/session/logon.h"
#include "shell/session/sesion.h"
#include "shell/ui/cursor_espera.h"
#include "shell/ui/formularios.h"
#include "shell/ui/registro_ventanas.h"
#include "shell/ui/window_prompter.h"

frmLogon::frmLogon(cClaseDatosADO& datos, tSesion& sesion, Prompter* prompter, QWidget* parent)
    : QDialog(parent), datos_(datos), sesion_(sesion)
{
    prompter_ = WindowPrompter::givenOrOwn(prompter, this, ownPrompter_);

    setObjectName(QStringLiteral("frmLogon"));
    setWindowTitle(QStringLiteral("Inicio de sesión"));

    auto* frame = new QGroupBox(QStringLiteral("Valores de la conexión:"), this);
    txtUsuario = new QLineEdit(frame);
    txtUsuario->setObjectName(QStringLiteral("txtUsuario"));
    // A newcomer has no other way to learn the first name.
    txtUsuario->setToolTip(
        QStringLiteral("Escriba su nombre de usuario. En una base de datos nueva el único usuario es "
                       "ADMINISTRADOR: la primera vez que entre elegirá su contraseña."));
    // The name proposed is the last user's: another clerk's name replaces it, however the box is reached.
    txtUsuario->installEventFilter(this);
    txtPassword = new QLineEdit(frame);
    txtPassword->setObjectName(QStringLiteral("txtPassword"));
    txtPassword->setEchoMode(QLineEdit::Password);
    auto* lblUsuario = new QLabel(QStringLiteral("&Nombre:"), frame);
    // The buddies give the labels' letters a target: Alt+N goes to the name and Alt+O to the
    // password. LetrasSeleccionanTexto, called at the end, makes them select the text as well.
    lblUsuario->setBuddy(txtUsuario);
    auto* lblPassword = new QLabel(QStringLiteral("C&ontraseña:"), frame);
    lblPassword->setBuddy(txtPassword);
    auto* form = new QFormLayout(frame);
    form->addRow(lblUsuario, txtUsuario);
    form->addRow(lblPassword, txtPassword);

    cmdAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    cmdAceptar->setObjectName(QStringLiteral("cmdAceptar"));
    cmdAceptar->setDefault(true);
    cmdCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    cmdCancelar->setObjectName(QStringLiteral("cmdCancelar"));
    connect(cmdAceptar, &QPushButton::clicked, this, &frmLogon::cmdAceptar_Click);
    connect(cmdCancelar, &QPushButton::clicked, this, &frmLogon::cmdCancelar_Click);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdAceptar);
    buttons->addWidget(cmdCancelar);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addLayout(buttons);
    Funciones::LetrasSeleccionanTexto(this);
}

frmLogon::~frmLogon() = default;

int frmLogon::exec()
{
    QString name;
    const Error e = Logon::load(datos_, sesion_, name);
    // Here the window is never shown: the user gets the message, the user name is emptied as
    // reject() would do, and salir_ is set, which an ordinary cancel does not do.
    if (e.number == ErrorNumber::ExclusiveHeld) {
        prompter_->message(e.description, Icon::Information);
        datos_.Usuario(QString());
        salir_ = true;
        return QDialog::Rejected;
    }
    // Any other failure of the load leaves the name proposed so far.
    txtUsuario->setText(name);
    // With a name proposed only the password is left to type; without one the focus starts in the
    // name box, the first in the tab order.
    if (!name.isEmpty()) txtPassword->setFocus();
    // Where it was left; the first time, where the layout puts it.
    Funciones::InicializaFormulario(this, !QSettings().childGroups().contains(objectName()));
    // Accepted comes only from a successful logon. Override cursors still set when the dialog ends
    // are removed before returning.
    const int result = QDialog::exec();
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
    return result;
}

void frmLogon::cmdAceptar_Click()
{
    CursorEspera espera;
    const Logon::Result r = Logon::accept(datos_, sesion_, *prompter_, txtUsuario->text(), txtPassword->text());
    espera.quita();
    // Only LoggedOn closes the dialog; the other results leave it open for another attempt.
    switch (r) {
    case Logon::Result::LoggedOn:
        // The password is wiped from the box as soon as it has served, and NuevaSesion runs before
        // accept(), while exec() has not yet returned to the caller.
        txtPassword->clear();
        VentanasRegistradas::NuevaSesion(datos_, sesion_, *prompter_);
        accept();
        break;
    case Logon::Result::EmptyName: txtUsuario->setFocus(); break;
    case Logon::Result::WrongPassword:
        // What the user types next replaces the wrong one.
        txtPassword->selectAll();
        txtPassword->setFocus();
        break;
    // The window stays as it is, with both texts and the focus untouched.
    case Logon::Result::Refused: break;
    }
}

void frmLogon::cmdCancelar_Click() { reject(); }

bool frmLogon::eventFilter(QObject* watched, QEvent* event)
{
    // After the click that gave the focus has placed the cursor; not back from the box's own context menu.
    if (watched == txtUsuario && event->type() == QEvent::FocusIn &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
        QTimer::singleShot(0, txtUsuario, [this] { txtUsuario->selectAll(); });
    // The filter only watches: the focus event is not consumed here, so the box still handles it.
    return QDialog::eventFilter(watched, event);
}

// Reached from accept() and reject() alike, but not from the early return in exec(), where there
// is no position to store.
void frmLogon::done(int result)
{
    Funciones::GuardaPosicionFormulario(this);
    QDialog::done(result);
}

// Esc and the title bar's close arrive here without passing through cmdCancelar_Click(), so the
// user name is emptied here to cover them too.
void frmLogon::reject()
{
    datos_.Usuario(QString());
    QDialog::reject();
}
