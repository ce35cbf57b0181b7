#pragma once

#include <QDialog>
#include <functional>
#include <memory>

class CampoRuta;
class Prompter;
class QFormLayout;
class QPushButton;
class QVBoxLayout;

// What the dialogs over a diagnostic file share: the file box on the first row, the "Aceptar" and "Cancelar"
// buttons, the help line, the file dialog tests replace, and the position kept on closing.
class DialogoDiagnostico : public QDialog {
public:
    ~DialogoDiagnostico() override;

    QString GetFichero() const;

    // The file dialog (title, filter, starting folder): replaced by tests.
    std::function<QString(const QString&, const QString&, const QString&)> eligeFichero;

    CampoRuta* txtFichero = nullptr;
    QPushButton* cmdAceptar = nullptr;
    QPushButton* cmdCancelar = nullptr;

protected:
    // The window and its file row (filas_), the box's tooltip given.
    DialogoDiagnostico(Prompter* prompter, QWidget* parent, const QString& nombre, const QString& rotulo,
                       const QString& ayudaFichero);
    // After the window's own rows: the buttons, Aceptar answered by cmdAceptar_Click, and the help line.
    void termina();
    virtual void cmdAceptar_Click() = 0;
    void done(int r) override;

    QVBoxLayout* layout_ = nullptr;
    QFormLayout* filas_ = nullptr;
    std::unique_ptr<Prompter> propio_;
    Prompter* prompter_ = nullptr;
};
