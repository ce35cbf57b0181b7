#pragma once

#include "shell/report/report_listing.h"

class cClaseDatosADO;

// Every crop with its group, by code.
class rptProductos : public ListingReport {
public:
    explicit rptProductos(cClaseDatosADO& datos);

protected:
    void reportStart() override;

private:
    cClaseDatosADO& datos_;
};
