#pragma once

#include <QDialog>

class Prompter;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QToolButton;
class cClaseDatosADO;

// "Obtener datos de Torvel": the livestock register's file of the applicant, or his holdings in other regions.
class frmDatosTorvel : public QDialog {
    Q_OBJECT
public:
    explicit frmDatosTorvel(QWidget* parent = nullptr);

    QString CifNif;
    QString Solicitante;
    cClaseDatosADO* oDatos = nullptr;
    Prompter* prompter = nullptr;

    int exec() override;
    void done(int result) override;

    QGroupBox* vseOrigen = nullptr;
    QLineEdit* txtFichero = nullptr;
    QToolButton* cmdFichero = nullptr;
    QCheckBox* chkReemplazar = nullptr;
    QPushButton* cmdAceptar = nullptr;
    QPushButton* cmdCancelar = nullptr;
    QPushButton* cmdCerrar = nullptr;
    QPushButton* btnOtrasCCAA = nullptr;
    QProgressBar* barTrabajando = nullptr;

    void Aceptar();
    void OtrasCCAA();
    // The open-file dialog of the file field (also F4 in it).
    void BuscarFichero();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool iniciado_ = false;
};
