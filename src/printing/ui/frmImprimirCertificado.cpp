/*
 * Opens the shared certificates window on applications; the constructor's other arguments go to
 * VentanaCertificados unchanged.
 */
#include "printing/ui/frmImprimirCertificado.h"

frmImprimirCertificado::frmImprimirCertificado(cClaseDatosADO& datos, Prompter* prompter, PrinterChoice* impresora,
                                               QWidget* parent)
    : VentanaCertificados(Impresion::CertificadoDe::Solicitudes, datos, prompter, impresora, parent)
{
}
