#pragma once

#include "import/ui/ventana_puestos.h"

// "Importar por puesto": the finished applications of the chosen capture workstations, each appended to its
// applicant and marked exported in its workstation.
class frmImportarporPuesto : public VentanaPuestos {
    Q_OBJECT
public:
    explicit frmImportarporPuesto(cClaseDatosADO& datos, Prompter* prompter = nullptr, QWidget* parent = nullptr);
    ~frmImportarporPuesto() override;

    void pulsaHerramienta(const QString& id) override;
    void CargaPuestos();
    void ImportarporPuesto();
};
