#pragma once

#include "shell/report/report_listing.h"
#include "shell/db/rowlist.h"

// A list of ear-tag findings handed to it (columns TIPO, CROTAL and LINEA), grouped by kind and by ear tag, one
// line per finding.
class rptCtrlCrotales : public ListingReport {
public:
    rptCtrlCrotales();
    RowList LetrsCrotales;

protected:
    void reportStart() override;
    QVariant groupKey(int level, const ReportRow& row) const override;
    void formatGroupHeader(int level, const ReportRow& row) override;
};
