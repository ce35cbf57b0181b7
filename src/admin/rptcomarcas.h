#pragma once

#include "shell/report/report_listing.h"

class cClaseDatosADO;

// The comarcas whose province + comarca code lies between the two bounds, with their province and indices.
class rptComarcas : public ListingReport {
public:
    explicit rptComarcas(cClaseDatosADO& datos);

    void LetDesde(const QString& desde) { desde_ = desde; }
    void LetHasta(const QString& hasta) { hasta_ = hasta; }

protected:
    void reportStart() override;

private:
    cClaseDatosADO& datos_;
    QString desde_;
    QString hasta_;
};
