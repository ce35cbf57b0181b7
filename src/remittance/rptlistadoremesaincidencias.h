#pragma once

#include <QDate>

#include "shell/report/report_listing.h"

class cClaseDatosADO;

// The listing of a remittance of incidence sheets: one line per sheet with its order number, CIF/NIF boxes, name
// and code; the responsible person signs it.
class rptListadoRemesaIncidencias : public ListingReport {
public:
    explicit rptListadoRemesaIncidencias(cClaseDatosADO& datos);

    int LetRemesa = 0;
    QDate fecha;  // today when not set

    static QString Titulo() { return QStringLiteral("Listado de remesa de fichas de incidencias"); }

protected:
    void reportStart() override;
    Line formatDetail(const ReportRow& row) override;

private:
    cClaseDatosADO& datos_;
    int orden_ = 0;
};
