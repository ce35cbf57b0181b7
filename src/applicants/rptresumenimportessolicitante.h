#pragma once

#include "shell/report/report_listing.h"

class cClaseDatosADO;

// One line per application with its estimated amounts, by applicant name (portrait, ruled).
class rptResumenImportesSolicitante : public ListingReport {
public:
    explicit rptResumenImportesSolicitante(cClaseDatosADO& datos);

protected:
    void reportStart() override;

private:
    cClaseDatosADO& datos_;
};
