#pragma once

#include "incidences/impreso_ficha.h"

// "IMPRESO DE REVISIÓN DE ERRORES.": the applicant's declaration, the parcel, livestock and other grids, the
// allegations and documents, the signature and the box of the agency's provincial office. Every page footer shows
// "Página: n de m" and the DC box; a final print adds the barcode of the CIF/NIF and the DC.
class rptIncidencias : public ImpresoFicha {
public:
    rptIncidencias(cClaseDatosADO& datos, Prompter* prompter);

    // The barcode's data: the CIF/NIF followed by the DC in five digits.
    static QString codigoBarras(const QString& cifNif, const QString& dc);

protected:
    void reportStart() override;
    Line formatDetail(const ReportRow& row) override;
    void afterDetail() override;
    void formatReportFooter() override;

private:
    int paso_ = 0;
};
