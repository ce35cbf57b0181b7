#pragma once

#include "import/criterios_precarga.h"
#include "import/ui/ventana_origen_bd.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

// "Importar solicitudes": applications made elsewhere, from another copy of the database or a backup archive; the
// pre-load is narrowed by province and flags and the chosen applications are imported by the database import
// engine. Its remittance-file source comes with the remittance import.
class frmImportarSolicitudesPAC : public VentanaOrigenBD {
    Q_OBJECT
public:
    explicit frmImportarSolicitudesPAC(cClaseDatosADO& datos, Prompter* prompter = nullptr, QWidget* parent = nullptr);

    void Herramienta(const QString& id);
    void AplicarFiltro(const Importar::CriteriosPrecarga& criterios);
    // Imports the chosen rows (a member named Importar would hide the namespace).
    void ImportarSolicitudes();

    QGroupBox* vseCriterio = nullptr;
    QComboBox* cbPrv = nullptr;
    QCheckBox* chkSuperficie = nullptr;
    QCheckBox* chkGanaderia = nullptr;
    QCheckBox* chkIC = nullptr;
    QCheckBox* chkPAC = nullptr;
    QCheckBox* chkAMB = nullptr;
    QCheckBox* chkCOMREM = nullptr;
    QPushButton* cmdAplicarCriterio = nullptr;
    QPushButton* cmdTodos = nullptr;
    QLabel* lblCriterio = nullptr;
    DataGrid* jgrImportarSolicitudesPac = nullptr;

protected:
    QList<Importar::FilaPrecarga> leePrecarga(ProgressSink& barra, Error& error) override;
    void muestra() override { AplicarFiltro({}); }
    void origenCambiado() override { HabilitaCriterios(false); }
    void despuesDePrecargar() override;

private:
    void HabilitaCriterios(bool habilitar);
    void CargaProvincias();
    void MuestraCriterio(bool criterio);
    void marcaPulsada(QCheckBox* caja);
    void aplicarCriterio();
    void todos();
    static int valorCaja(const QCheckBox* caja);
};
