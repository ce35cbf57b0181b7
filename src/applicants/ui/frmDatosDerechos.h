#pragma once

#include <QDialog>

#include "applicants/datos_derechos.h"

class DataGrid;
class Prompter;
class RowEditor;
class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QToolButton;
class QWidget;
class cClaseDatosADO;

// "Importar derechos desde una Base de Datos": the applicant's entitlements from the agency's database or a "DPU"
// file; another farmer's file shows its entitlements for picking.
class frmDatosDerechos : public QDialog {
    Q_OBJECT
public:
    explicit frmDatosDerechos(QWidget* parent = nullptr);

    QString CifNif;
    QString Solicitante;
    cClaseDatosADO* oDatos = nullptr;
    Prompter* prompter = nullptr;
    // The current user's entitlement folder, where the file dialog starts when it exists.
    QString carpetaDerechos;

    int exec() override;
    void done(int result) override;

    QRadioButton* optBaseDatos = nullptr;  // optOrigen(0)
    QRadioButton* optFichero = nullptr;    // optOrigen(1)
    QLineEdit* txtFichero = nullptr;
    QToolButton* cmdFichero = nullptr;
    QCheckBox* chkReemplazar = nullptr;
    QCheckBox* chkArrendados = nullptr;
    QPushButton* cmdAceptar = nullptr;
    QPushButton* cmdCancelar0 = nullptr;  // cmdCancelar(0): closes the window
    QPushButton* cmdCerrar = nullptr;
    QProgressBar* barTrabajando = nullptr;
    // Shown while another farmer's entitlements are picked.
    QWidget* vsePrecarga = nullptr;
    DataGrid* jgrAddDerechos = nullptr;
    QLabel* lblSeleccion = nullptr;
    QPushButton* cmdAnadir = nullptr;
    QPushButton* cmdCancelar1 = nullptr;  // cmdCancelar(1): gives up the picking

    void Aceptar();
    void Anadir();
    void CancelarSeleccion();
    void BuscarFichero();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void muestraSeleccion(bool visible);
    void cargaSeleccion(const RowList& derechos);
    RowEditor* derechos_ = nullptr;  // the rows of jgrAddDerechos: only the tick may be changed
    bool iniciado_ = false;
};
