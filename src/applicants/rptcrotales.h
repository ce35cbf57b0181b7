#pragma once

#include "applicants/listados.h"

// The applicant's ear tags of the sexes asked for: cows ("V"), bovine males ("T") or both (portrait).
class rptCrotales : public ListadoDeSolicitante {
public:
    explicit rptCrotales(cClaseDatosADO& datos);
    bool LetVacas = false;
    bool LetTerneros = false;

protected:
    void parametros() override;
};
