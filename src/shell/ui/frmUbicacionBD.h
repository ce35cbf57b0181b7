#pragma once

#include <QDialog>
#include <functional>

class QPushButton;
class QToolButton;
class TextField;

namespace Funciones {
class UiSesion;
}

// "Ubicación de la Base de Datos": switches the running program to the database of another folder, with a new
// log-on. Afterwards salirAplicacion() tells the caller that the program must end. Shown while no database is open
// (at start-up, or when the program opens again the database it closed), it stores the folder for the opening.
class frmUbicacionBD : public QDialog {
    Q_OBJECT
public:
    enum class Momento { EnMarcha, AlIniciar, AlReabrir };
    explicit frmUbicacionBD(Funciones::UiSesion& ui, QWidget* parent = nullptr, Momento momento = Momento::EnMarcha);

    int exec() override;
    // Closing keeps the window's position for the next time.
    void done(int result) override;
    bool salirAplicacion() const { return salir_; }

    // The file dialog; a test may answer it. Gives the chosen file, empty when closed without one.
    std::function<QString(const QString& carpetaInicial)> eligeArchivo;

    TextField* txtBaseDatos = nullptr;
    QToolButton* cmdBaseDatos = nullptr;
    QPushButton* cmdAceptar = nullptr;
    QPushButton* cmdCancelar = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Localiza();
    void cmdAceptar_Click();

    Funciones::UiSesion& ui_;
    Momento momento_ = Momento::EnMarcha;
    bool salir_ = false;
};
