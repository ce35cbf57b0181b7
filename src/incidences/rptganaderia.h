#pragma once

#include "incidences/rejilla_impresa.h"

// "2.- GANADERÍA": a sheet's livestock lines, one row each.
class rptGanaderia : public RejillaImpresa {
public:
    rptGanaderia(cClaseDatosADO& datos, Prompter* prompter);

protected:
    void rellena(const ReportRow& linea, const ReportRow& propuesta, bool actual) override;
};
