#pragma once

#include "shell/report/counted_listing.h"

class cClaseDatosADO;

// Applicants grouped by province and municipality, with the number of applicants of each (portrait).
class rptSolicitantesMunicipio : public CountedListing {
public:
    explicit rptSolicitantesMunicipio(cClaseDatosADO& datos);
    const Error& errorInicio() const { return error_; }

protected:
    void reportStart() override;

private:
    cClaseDatosADO& datos_;
    Error error_;
};
