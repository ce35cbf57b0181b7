#pragma once

#include "shell/report/counted_listing.h"

class cClaseDatosADO;

// Applicants with a bank account, grouped by bank and branch with the number of applicants of each (portrait).
class rptSolicitantesBanco : public CountedListing {
public:
    explicit rptSolicitantesBanco(cClaseDatosADO& datos);

protected:
    void reportStart() override;

private:
    cClaseDatosADO& datos_;
};
