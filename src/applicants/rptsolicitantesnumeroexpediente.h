#pragma once

#include "shell/report/report_listing.h"

class cClaseDatosADO;

// Every applicant ordered by file number (portrait).
class rptSolicitantesNumeroExpediente : public ListingReport {
public:
    explicit rptSolicitantesNumeroExpediente(cClaseDatosADO& datos);

protected:
    void reportStart() override;

private:
    cClaseDatosADO& datos_;
};
