#pragma once

#include <QDate>

#include "shell/report/report.h"

class cClaseDatosADO;

// The sheets of a remittance of incidence sheets, in the order of their applicants' names, as both of its papers
// read them; the "PAC" or "IC" box follows the first sheet's type.
ReportRows FichasDeRemesa(cClaseDatosADO& datos, int remesa);
// "[ X ] PAC" / "[   ] IC" for the first sheet's type ("01" PAC, "02" IC).
QString CasillaTipoFicha(const ReportRows& fichas, const QString& tipo);

// The certificate of a remittance of incidence sheets: the office's responsible person certifies the remittance of
// the campaign, its first and last sheet, how many sheets it holds and the file; one page.
class rptCertificadoRemesaIncidencias : public Report {
public:
    explicit rptCertificadoRemesaIncidencias(cClaseDatosADO& datos);

    int LetNumRem = 0;
    QDate fecha;  // of issue; today when not set

protected:
    void reportStart() override;
    Line formatDetail(const ReportRow& row) override;

private:
    // A sheet's line: order number (the first only), name, the CIF/NIF boxes and code.
    void lineaFicha(const QString& prefijo, double top, bool conOrden);
    void rellenaFicha(const QString& prefijo, int fila);

    cClaseDatosADO& datos_;
};
