#pragma once

#include "livestock/rptcomunicacion.h"

// The deregistration notice on its official form.
class rptBajas : public rptComunicacion {
public:
    explicit rptBajas(cClaseDatosADO& datos);

protected:
    void reportStart() override;
};
