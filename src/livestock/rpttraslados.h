#pragma once

#include "livestock/rptcomunicacion.h"

// The transfer notice on its official form: the first three receiving holdings in the header.
class rptTraslados : public rptComunicacion {
public:
    explicit rptTraslados(cClaseDatosADO& datos);

    static constexpr int kExplotaciones = 3;

protected:
    void reportStart() override;
};
