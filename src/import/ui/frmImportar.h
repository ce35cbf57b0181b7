#pragma once

#include "import/ui/ventana_origen_bd.h"

// "Importar": applications, incidence sheets or both from another copy of the database or from a backup archive;
// the source is pre-loaded into the grid, the chosen rows imported by the database import engine.
class frmImportar : public VentanaOrigenBD {
    Q_OBJECT
public:
    explicit frmImportar(cClaseDatosADO& datos, Prompter* prompter = nullptr, QWidget* parent = nullptr);

    void pulsaHerramienta(const QString& id);
    void FiltraPrecarga();
    void ImportarSeleccion();

    QRadioButton* optSolicitudes = nullptr;
    QRadioButton* optIncidencias = nullptr;
    QRadioButton* optAmbas = nullptr;
    DataGrid* jgrImportar = nullptr;

protected:
    QList<Importar::FilaPrecarga> leePrecarga(ProgressSink& barra, Error& error) override;
    void muestra() override { FiltraPrecarga(); }

private:
    Importar::TipoImportacionBD tipo() const;
};
