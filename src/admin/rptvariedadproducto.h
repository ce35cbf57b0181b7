#pragma once

#include "shell/report/report_listing.h"

class cClaseDatosADO;

// The varieties of the crops whose code lies between sDesde and sHasta, one group per crop with its count
// (portrait).
class rptVariedadProducto : public ListingReport {
public:
    explicit rptVariedadProducto(cClaseDatosADO& datos);

    QString sDesde;
    QString sHasta;

protected:
    void reportStart() override;
    QVariant groupKey(int level, const ReportRow& row) const override;
    void formatGroupHeader(int level, const ReportRow& row) override;
    Line formatDetail(const ReportRow& row) override;
    void formatGroupFooter(int level, const ReportRow& lastRow) override;

private:
    cClaseDatosADO& datos_;
    int lineasCultivo_ = 0;  // lines of the crop being printed
};
