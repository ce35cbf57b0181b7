#pragma once

#include "remittance/ui/frmCertificadoEnvioRemesa.h"

// "Certificado de envio de Ficha": the same for the telematic remittances of incidence sheets.
class frmCertificadoEnvioFicha : public frmCertificadoEnvioRemesa {
    Q_OBJECT
public:
    explicit frmCertificadoEnvioFicha(cClaseDatosADO& datos, Prompter* prompter = nullptr, ReportSink* sink = nullptr,
                                      QWidget* parent = nullptr);
};
