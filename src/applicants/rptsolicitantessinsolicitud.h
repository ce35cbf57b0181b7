#pragma once

#include "shell/report/report_listing.h"

class cClaseDatosADO;

// Applicants without any application, with the user who last wrote them (landscape).
class rptSolicitantesSinSolicitud : public ListingReport {
public:
    explicit rptSolicitantesSinSolicitud(cClaseDatosADO& datos);

protected:
    void reportStart() override;

private:
    cClaseDatosADO& datos_;
};
