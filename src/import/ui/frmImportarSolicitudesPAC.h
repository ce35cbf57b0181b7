#pragma once

#include <functional>

#include "import/bloque_remesa.h"
#include "import/criterios_precarga.h"
#include "import/precarga_remesa.h"
#include "import/ui/ventana_origen_bd.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

// "Importar solicitudes": applications made elsewhere, from another copy of the database or a backup archive,
// imported by the database import engine; or, in the mode "REM" ("Importar remesas PAC"), from remittance files,
// imported by the remittance run (the chosen blocks of one file, or every file of its folder). The pre-load is
// narrowed by province and flags.
class frmImportarSolicitudesPAC : public VentanaOrigenBD {
    Q_OBJECT
public:
    // tipoImportacion "REM": remittance files; any other: databases and backups.
    explicit frmImportarSolicitudesPAC(cClaseDatosADO& datos, Prompter* prompter = nullptr, QWidget* parent = nullptr,
                                       const QString& tipoImportacion = QStringLiteral("TODAS"));

    void pulsaHerramienta(const QString& id);
    void AplicarFiltro(const Importar::CriteriosPrecarga& criterios);
    // Imports the chosen rows (a member named Importar would hide the namespace).
    void ImportarSolicitudes();
    // Every remittance file of the pre-loaded file's folder.
    void ImportarVarias();

    QComboBox* cboImportar = nullptr;  // "Abiertas" or "Cerradas": the state the remittance run gives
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
    bool precargaPropia(const QString& ruta) override;
    void buscaFichero() override;

private:
    void PreCargarRemesa(const QString& ruta);
    Importar::EstadoImportadas estado() const;
    void HabilitaCriterios(bool habilitar);
    void CargaProvincias();
    void MuestraCriterio(bool criterio);
    void marcaPulsada(QCheckBox* caja);
    void aplicarCriterio();
    void todos();
    static int valorCaja(const QCheckBox* caja);

    const bool remesa_;
    // The remittance pre-load: the file, its size and its candidates (aligned with filas_).
    QString rutaRemesa_;
    qint64 tamanoRemesa_ = 0;
    QList<Importar::Candidato> candidatos_;
};
