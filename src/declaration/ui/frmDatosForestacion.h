#pragma once

#include <QDialog>
#include <QList>

#include "declaration/datos_forestacion.h"

class DecimalField;
class Prompter;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QToolBar;
class cClaseDatosADO;

// "Parcela de forestación": the afforestation data of one parcel (read-only), its maintenance works of the year and
// the afforestation files taken over from other holders, both written at once.
class frmDatosForestacion : public QDialog {
    Q_OBJECT
public:
    explicit frmDatosForestacion(cClaseDatosADO& datos, Prompter& prompter, QWidget* parent = nullptr);

    QString LetCifNif;
    QString LetNombreSolicitante;
    int LetSolicitud = 0;
    int LetImpreso = 0;
    int letParcela = 0;
    QString letNumeroExpediente;
    QString LetVariedad;
    QString LetSiemOPlant;
    QString letTitularidad;
    QString letCodigosEspecies;
    QString letsPartiEspecies;
    QString letDensidad;
    QString letActuaciones;
    // Set by the caller exactly when the parcel requests the aid line Q.
    bool LetMantenimiento = false;

    QString GetNifSub() const;
    QString GetNumExpSub() const;
    double GetSupDecSub() const;

    int exec() override;
    void Carga();

    QToolBar* tlbDatosForestacion = nullptr;
    QLabel* lblTexto = nullptr;
    QLineEdit *txtExpediente = nullptr, *txtVariedad = nullptr, *txtSiemOPlant = nullptr, *txtTitularidad = nullptr;
    QLabel* lblVariedad = nullptr;
    QTableWidget* grdEspecies = nullptr;
    QTableWidget* grdActuaciones = nullptr;
    QGroupBox* fraMantenimiento = nullptr;
    QList<QLineEdit*> txtLabores;
    QLineEdit* txtOtros = nullptr;
    QPushButton* cmdGuardar = nullptr;
    QGroupBox* fraSubrogacion = nullptr;
    QComboBox* cboNifSub = nullptr;
    QComboBox* cboExpediente = nullptr;
    DecimalField* txtSupSub = nullptr;
    QPushButton *cmdAgregar = nullptr, *cmdActualizar = nullptr, *cmdBorrar = nullptr;
    QTableWidget* grdSubrogaciones = nullptr;

    void GuardarMantenimiento();
    void Agregar();
    void Actualizar();
    void Borrar();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Declaracion::ParcelaForestal parcela() const;
    void cargaMantenimiento();
    void eligeTitular(const QString& nif);
    void filaSubrogacion(int fila);
    void botonesSubrogacion(bool conFila);
    void ponFila(int fila, const Declaracion::Subrogacion& s);

    cClaseDatosADO& datos_;
    Prompter& prompter_;
    bool cargando_ = false;
    bool cerrada_ = false;  // the application is closed: nothing is written from here
};

namespace Declaracion {
// The dialog as the registry opens it (kFrmDatosForestacion): the properties above by their names.
void RegistraDatosForestacion();
}  // namespace Declaracion
