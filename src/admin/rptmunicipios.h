#pragma once

#include "shell/report/report_listing.h"

class cClaseDatosADO;

// A block per municipality whose province + municipality code lies between the two bounds: its name in a framed
// band, then its codes, comarca, province and the allowance's values.
class rptMunicipios : public ListingReport {
public:
    explicit rptMunicipios(cClaseDatosADO& datos);

    void LetDesde(const QString& desde) { desde_ = desde; }
    void LetHasta(const QString& hasta) { hasta_ = hasta; }

protected:
    void reportStart() override;
    Line formatDetail(const ReportRow& row) override;

private:
    cClaseDatosADO& datos_;
    QString desde_;
    QString hasta_;
};
