/*
 * Opens the shared certificates window on incidence sheets, passing the other arguments on
 * unchanged.
 */
#include "printing/ui/frmImprimirFicha.h"

frmImprimirFicha::frmImprimirFicha(cClaseDatosADO& datos, Prompter* prompter, PrinterChoice* impresora, QWidget* parent)
    : VentanaCertificados(Impresion::CertificadoDe::Fichas, datos, prompter, impresora, parent)
{
}
