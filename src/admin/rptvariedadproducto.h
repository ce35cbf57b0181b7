#pragma once

#include "shell/report/counted_listing.h"

class cClaseDatosADO;

// The varieties of the crops whose code lies between sDesde and sHasta, one group per crop with its count
// (portrait).
class rptVariedadProducto : public CountedListing {
public:
    explicit rptVariedadProducto(cClaseDatosADO& datos);

    QString sDesde;
    QString sHasta;

protected:
    void reportStart() override;

private:
    cClaseDatosADO& datos_;
};
