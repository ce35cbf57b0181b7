#pragma once

#include "schemes/azucar.h"
#include "schemes/ui/ventana_lineas.h"

class QGroupBox;

// "Datos del Azúcar": the sugar delivery contracts of an application, at most four individual and two collective
// lines; a collective contract names the producer that signed it.
class frmAzucar : public VentanaLineas {
    Q_OBJECT
public:
    frmAzucar(cClaseDatosADO& datos, Prompter& prompter, QWidget* parent = nullptr);

    QGroupBox* fraContratos = nullptr;
    DataGrid* jgrAzucar = nullptr;

protected:
    void cargaDatos(Error& error) override;
    bool guarda() override;
    void borra() override;
    void herramientaPropia(const QString& id) override;
    ToolStates herramientasDatos() const override;

private:
    // The line's values; none for the new-row line.
    QVariantList linea(int fila) const;
};
