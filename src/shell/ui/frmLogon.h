#pragma once

#include <QDialog>
#include <memory>

class cClaseDatosADO;
class Prompter;
class QLineEdit;
class QPushButton;
struct tSesion;

// "Inicio de sesión": asks the user's name and password and starts his session. Afterwards datos.Usuario() holds
// the user's code, or nothing when the user cancelled.
class frmLogon : public QDialog {
    Q_OBJECT
public:
    // Without a prompter the window answers with its own message boxes.
    frmLogon(cClaseDatosADO& datos, tSesion& sesion, Prompter* prompter = nullptr, QWidget* parent = nullptr);
    ~frmLogon() override;

    // Loads (proposed name, built-in administrator) and shows the window modally. While another session holds the
    // exclusive mark it only says so and returns at once, with salirAplicacion() set: the program must end.
    int exec() override;
    bool salirAplicacion() const { return salir_; }
    // Cancel, Escape or closing the window: no user.
    void reject() override;
    // Closing keeps where the window was for the next log-on.
    void done(int result) override;

    QLineEdit* txtUsuario = nullptr;
    QLineEdit* txtPassword = nullptr;
    QPushButton* cmdAceptar = nullptr;
    QPushButton* cmdCancelar = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void cmdAceptar_Click();
    void cmdCancelar_Click();

    cClaseDatosADO& datos_;
    tSesion& sesion_;
    std::unique_ptr<Prompter> ownPrompter_;
    Prompter* prompter_;
    bool salir_ = false;
};
