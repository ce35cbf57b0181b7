#pragma once

#include "shell/report/report_listing.h"

class cClaseDatosADO;

// The livestock amounts of an application: the suckler-cow premium and the total in the first box, the
// rural-development measures printed without values in the second.
class rptResumenImportesGan : public ListingReport {
public:
    explicit rptResumenImportesGan(cClaseDatosADO& datos);

    QString LetCifNif;
    QString LetNombreSolicitante;
    int LetSolicitud = 0;

protected:
    void reportStart() override;
    Line formatDetail(const ReportRow& row) override;

private:
    cClaseDatosADO& datos_;
};
