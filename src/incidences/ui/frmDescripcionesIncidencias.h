#pragma once

#include <QDialog>
#include <memory>

class IntegerField;
class Prompter;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class cClaseDatosADO;

// "Descripción de incidencias": what an incidence code checks, its effect on the payment, the meanings of the
// diagnostic's fields for it and the fields the conversion table takes from them.
class frmDescripcionesIncidencias : public QDialog {
    Q_OBJECT
public:
    explicit frmDescripcionesIncidencias(cClaseDatosADO& datos, Prompter* prompter = nullptr,
                                         QWidget* parent = nullptr);
    ~frmDescripcionesIncidencias() override;

    // The code shown when the dialog opens; 0 opens it empty. Set before Carga.
    qint64 Incidencia = 0;
    void Carga();

    IntegerField* txtNuminc = nullptr;
    QPushButton* cmdAceptar = nullptr;
    QPushButton* cmdSalir = nullptr;
    QLineEdit* txtDescri = nullptr;
    QLineEdit* txtDesc_Efecto = nullptr;
    QPlainTextEdit* txtCVD = nullptr;
    QPlainTextEdit* txtConvCD = nullptr;

protected:
    void done(int r) override;

private:
    void cmdAceptar_Click();
    void vacia();

    cClaseDatosADO& datos_;
    std::unique_ptr<Prompter> propio_;
    Prompter* prompter_ = nullptr;
};
