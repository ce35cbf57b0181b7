#pragma once

#include "shell/report/report_listing.h"

class cClaseDatosADO;

// Applicants grouped by province and municipality, with the number of applicants of each (portrait).
class rptSolicitantesMunicipio : public ListingReport {
public:
    explicit rptSolicitantesMunicipio(cClaseDatosADO& datos);
    const Error& errorInicio() const { return error_; }

protected:
    void reportStart() override;
    QVariant groupKey(int level, const ReportRow& row) const override;
    void formatGroupHeader(int level, const ReportRow& row) override;
    Line formatDetail(const ReportRow& row) override;
    void formatGroupFooter(int level, const ReportRow& lastRow) override;

private:
    cClaseDatosADO& datos_;
    Error error_;
    int lineasMunicipio_ = 0;
    int lineasProvincia_ = 0;
};
