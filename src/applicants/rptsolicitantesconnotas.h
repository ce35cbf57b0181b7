#pragma once

#include "shell/report/report_listing.h"

class cClaseDatosADO;

// Applicants whose note is not empty, with the note (landscape).
class rptSolicitantesConNotas : public ListingReport {
public:
    explicit rptSolicitantesConNotas(cClaseDatosADO& datos);

protected:
    void reportStart() override;

private:
    cClaseDatosADO& datos_;
};
