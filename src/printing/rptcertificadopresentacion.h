#pragma once

#include <QDate>
#include <QString>

#include "shell/report/report.h"

// What a certificate of presentation says: the capture post's responsible person and name, and the certified
// document's date, applicant, CIF/NIF, control code and file number, each as it prints; the day of issue.
struct ValoresCertificado {
    QString responsable;
    QString entidad;
    QString fecha;  // dd/mm/yyyy
    QString solicitante;
    QString cifNif;
    QString dc;  // five digits
    QString expediente;
    QDate hoy;
};

// The certificate of presentation of an application: one page on which the office's responsible person, for the
// collaborating entity, certifies the date the document was registered, its control code and its file number. The
// layout only; the caller sets every value.
class rptCertificadoPresentacion : public Report {
public:
    rptCertificadoPresentacion();

    void asigna(const ValoresCertificado& v);

protected:
    // The sheet's variant: its title, what was presented and the words before the file number.
    rptCertificadoPresentacion(const QString& nombre, const QString& titulo, const QString& documento,
                               const QString& antesExpediente);

private:
    QString documento_;
    QString antesExpediente_;
};

// The same certificate for an incidence sheet (an error-revision sheet).
class rptCertificadoPresentacionFicha : public rptCertificadoPresentacion {
public:
    rptCertificadoPresentacionFicha();
};
