#pragma once

#include "incidences/rejilla_impresa.h"

// "1.- USOS Y SUPERFICIES": a sheet's parcel lines, each on as many rows as it has proposals.
class rptSuperficie : public RejillaImpresa {
public:
    rptSuperficie(cClaseDatosADO& datos, Prompter* prompter);

protected:
    void rellena(const ReportRow& linea, const ReportRow& propuesta, bool actual) override;
};
