#pragma once

#include "shell/report/report_listing.h"

class cClaseDatosADO;

// The applications in one state, by applicant's name and application number, with their count.
class rptConsultaSolicitudes : public ListingReport {
public:
    explicit rptConsultaSolicitudes(cClaseDatosADO& datos);

    QString Estado;  // the state's name

protected:
    void reportStart() override;
    void formatReportFooter() override;

private:
    cClaseDatosADO& datos_;
};
