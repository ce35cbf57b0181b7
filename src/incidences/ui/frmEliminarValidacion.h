#pragma once

#include <QDialog>
#include <memory>

class Prompter;
class QLineEdit;
class QPushButton;
class cClaseDatosADO;

// "Eliminar validación": removes the last imported validation, the number the caller gives.
class frmEliminarValidacion : public QDialog {
    Q_OBJECT
public:
    explicit frmEliminarValidacion(cClaseDatosADO& datos, Prompter* prompter = nullptr, QWidget* parent = nullptr);
    ~frmEliminarValidacion() override;

    // The validation to remove, as text; the box shows it.
    void LetNumVal(const QString& numero);
    QString sNumVal;

    QLineEdit* txtNumVal = nullptr;
    QPushButton* btnAceptar = nullptr;
    QPushButton* btnSalir = nullptr;

protected:
    void done(int r) override;

private:
    void btnAceptar_Click();

    cClaseDatosADO& datos_;
    std::unique_ptr<Prompter> propio_;
    Prompter* prompter_ = nullptr;
};
