#pragma once

#include "applicants/listados.h"

// The applicant's SIGPAC enclosures by province, comarca and municipality names (portrait).
class rptRecintosSIGPAC : public ListadoDeSolicitante {
public:
    explicit rptRecintosSIGPAC(cClaseDatosADO& datos);
};
