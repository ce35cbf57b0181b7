#pragma once

#include <QDate>

#include "shell/report/report.h"

class cClaseDatosADO;

// The certificate of a remittance of applications: the office's responsible person certifies the remittance, its
// first and last application and the file; one page.
class rptCertificadoRemesa : public Report {
public:
    explicit rptCertificadoRemesa(cClaseDatosADO& datos);

    int LetNumRem = 0;
    bool LetDisco = true;          // a file target (not the telematic one)
    bool LetModificacion = false;  // the run held a modification
    bool LetEspecial = false;      // a remittance of incomplete applications
    QDate fecha;                   // of issue; today when not set

    // The subtitle: the special remittance's wins over the modification's.
    static QString Subtitulo(bool modificacion, bool especial);

protected:
    void reportStart() override;
    Line formatDetail(const ReportRow& row) override;

private:
    // One application's line: order number, name, the CIF/NIF boxes, code and pages.
    void lineaSolicitud(const QString& prefijo, double top);
    void rellenaSolicitud(const QString& prefijo, int fila, int orden);

    cClaseDatosADO& datos_;
};
