#pragma once

#include "shell/report/report_listing.h"

class cClaseDatosADO;

// Applicants with a bank account, grouped by bank and branch with the number of applicants of each (portrait).
class rptSolicitantesBanco : public ListingReport {
public:
    explicit rptSolicitantesBanco(cClaseDatosADO& datos);

protected:
    void reportStart() override;
    QVariant groupKey(int level, const ReportRow& row) const override;
    void formatGroupHeader(int level, const ReportRow& row) override;
    Line formatDetail(const ReportRow& row) override;
    void formatGroupFooter(int level, const ReportRow& lastRow) override;

private:
    cClaseDatosADO& datos_;
    int lineasSucursal_ = 0;
    int lineasBanco_ = 0;
};
