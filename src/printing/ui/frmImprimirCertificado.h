#pragma once

#include "printing/ui/ventana_certificados.h"

// "Imprimir": certificates of presentation of the remitted applications that have their file number and date.
class frmImprimirCertificado : public VentanaCertificados {
    Q_OBJECT
public:
    explicit frmImprimirCertificado(cClaseDatosADO& datos, Prompter* prompter = nullptr,
                                    PrinterChoice* impresora = nullptr, QWidget* parent = nullptr);
};
