#pragma once

#include "import/bloque_remesa.h"
#include "import/criterios_precarga.h"
#include "import/importar_fichas.h"
#include "import/ui/ventana_origen_bd.h"

class QComboBox;
class QLabel;

// "Importar fichas de incidencias": incidence sheets made elsewhere, from a sheet remittance file (read by the
// record readers under the applicant's next sheet numbers), from another copy of the database or from a backup
// archive (copied by the database import engine). The pre-load is narrowed by province.
class frmImportarIncidencias : public VentanaOrigenBD {
    Q_OBJECT
public:
    explicit frmImportarIncidencias(cClaseDatosADO& datos, Prompter* prompter = nullptr, QWidget* parent = nullptr);

    void pulsaHerramienta(const QString& id);
    // Shows the rows of the province ("TODAS": every row).
    void AplicarFiltro(const QString& provincia);
    void ImportarFichas();

    QRadioButton* optRemesa = nullptr;
    QComboBox* cboImportar = nullptr;  // "Abiertas" or "Cerradas": the state of sheets read from a file
    QGroupBox* vseCriterio = nullptr;
    QComboBox* cbPrv = nullptr;
    DataGrid* jgrImportarIncidencias = nullptr;

protected:
    QList<Importar::FilaPrecarga> leePrecarga(ProgressSink& barra, Error& error) override;
    void muestra() override { AplicarFiltro(Importar::kTodasProvincias); }
    void origenCambiado() override;
    void despuesDePrecargar() override;
    bool precargaPropia(const QString& ruta) override;
    void buscaFichero() override;

private:
    void PreCargarRemesa(const QString& ruta);
    bool deFichero() const;
    void cambiaOrigen();

    // The remittance pre-load: the file and its sheets (aligned with filas_).
    QString rutaRemesa_;
    QList<Importar::FichaRemesa> fichas_;
};
