/*
 * Opens the shared certificate window for incidence sheets by passing CertificadoDe::Fichas to its
 * base class.
 */
#include "remittance/ui/frmCertificadoEnvioFicha.h"

frmCertificadoEnvioFicha::frmCertificadoEnvioFicha(cClaseDatosADO& datos, Prompter* prompter, ReportSink* sink,
                                                   QWidget* parent)
    : frmCertificadoEnvioRemesa(Remesar::CertificadoDe::Fichas, datos, prompter, sink, parent)
{
}
