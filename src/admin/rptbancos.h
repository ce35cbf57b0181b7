#pragma once

#include "shell/report/report_listing.h"

class cClaseDatosADO;

// Every bank with its entity code.
class rptBancos : public ListingReport {
public:
    explicit rptBancos(cClaseDatosADO& datos);

protected:
    void reportStart() override;

private:
    cClaseDatosADO& datos_;
};
