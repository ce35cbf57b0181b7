#pragma once

#include "shell/report/report_listing.h"

class cClaseDatosADO;

// Every applicant with the address, ordered by name (landscape).
class rptSolicitantesAlfabetico : public ListingReport {
public:
    explicit rptSolicitantesAlfabetico(cClaseDatosADO& datos);
    // The error of the query, when it failed (the listing then has no lines).
    const Error& errorInicio() const { return error_; }

protected:
    void reportStart() override;

private:
    cClaseDatosADO& datos_;
    Error error_;
};
