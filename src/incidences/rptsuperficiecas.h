#pragma once

#include "incidences/rejilla_impresa.h"

// "3.- SUPERFICIES DE FRUTOS DE CÁSCARA" of the complementary sheet: the nut-crop lines, each on as many rows as it
// has proposals.
class rptSuperficieCas : public RejillaImpresa {
public:
    rptSuperficieCas(cClaseDatosADO& datos, Prompter* prompter);

protected:
    void rellena(const ReportRow& linea, const ReportRow& propuesta, bool actual) override;
};
