#pragma once

#include "incidences/impreso_ficha.h"

// "IMPRESO COMPLEMENTARIO DE REVISIÓN DE ERRORES.": the applicant's identity boxes and the nut-crop grid, with the
// date line and the signer; its page footer holds only the DC box.
class rptIncidenciasComplementarias : public ImpresoFicha {
public:
    rptIncidenciasComplementarias(cClaseDatosADO& datos, Prompter* prompter);

protected:
    void reportStart() override;
    Line formatDetail(const ReportRow& row) override;

private:
    bool impresa_ = false;
};
