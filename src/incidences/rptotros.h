#pragma once

#include "incidences/rejilla_impresa.h"

// "3.- OTRAS INCIDENCIAS": a sheet's other lines, one row each, in a box of at least ten rows.
class rptOtros : public RejillaImpresa {
public:
    rptOtros(cClaseDatosADO& datos, Prompter* prompter);

protected:
    void rellena(const ReportRow& linea, const ReportRow& propuesta, bool actual) override;
};
