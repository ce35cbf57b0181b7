#pragma once

#include "applicants/listados.h"

// The applicant's livestock holdings by province name and holding code (portrait).
class rptExplotacionesGanaderas : public ListadoDeSolicitante {
public:
    explicit rptExplotacionesGanaderas(cClaseDatosADO& datos);
};
