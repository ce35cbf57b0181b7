#pragma once

#include <QDialog>

class Prompter;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class TextField;
class cClaseDatosADO;

// "Identificación del puesto de captura": records once per database which office of which entity captures in it.
// Accepted: the capture post is in the database and in the process-wide values. Rejected: the program must end.
class frmPideEntidad : public QDialog {
    Q_OBJECT
public:
    frmPideEntidad(cClaseDatosADO& datos, Prompter& prompter, QWidget* parent = nullptr);

    int exec() override;
    // Closing keeps the window's position for the next time.
    void done(int result) override;

    QComboBox* cboTipoEntidad = nullptr;
    TextField* txtNenCodPrv = nullptr;
    QToolButton* cmdNenCodPrv = nullptr;
    QLabel* lblPrvNombre = nullptr;
    TextField* txtNenCodigo = nullptr;
    QToolButton* cmdNenCodigo = nullptr;
    QLabel* lblNenNombre = nullptr;
    TextField* txtEntCodOfi = nullptr;
    QLineEdit* txtCodigo = nullptr;
    TextField* txtEntNombre = nullptr;
    TextField* txtEntRespon = nullptr;
    TextField* txtEntNifRes = nullptr;
    TextField* txtEntCargo = nullptr;
    QPushButton* cmdAceptar = nullptr;
    QPushButton* cmdCancelar = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ComponeCodigoEntidad();
    // Look-up list of a code field, then its check.
    void Busca(QLineEdit* campo, const QString& consulta, QLabel* nombre);
    // The check made when the field is left; false keeps the focus in it.
    bool Comprueba(QLineEdit* campo);
    void cmdAceptar_Click();

    cClaseDatosADO& datos_;
    Prompter& prompter_;
    bool comprobando_ = false;
};
