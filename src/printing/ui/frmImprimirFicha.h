#pragma once

#include "printing/ui/ventana_certificados.h"

// "Imprimir": certificates of presentation of the remitted incidence sheets that have their registration date.
class frmImprimirFicha : public VentanaCertificados {
    Q_OBJECT
public:
    explicit frmImprimirFicha(cClaseDatosADO& datos, Prompter* prompter = nullptr, PrinterChoice* impresora = nullptr,
                              QWidget* parent = nullptr);
};
