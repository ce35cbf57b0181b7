#pragma once

#include "shell/report/report_listing.h"

class cClaseDatosADO;

// Every breed with its species, in the table's order.
class rptRazas : public ListingReport {
public:
    explicit rptRazas(cClaseDatosADO& datos);

protected:
    void reportStart() override;

private:
    cClaseDatosADO& datos_;
};
