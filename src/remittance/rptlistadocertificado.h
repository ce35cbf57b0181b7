#pragma once

#include <QDate>
#include <QDateTime>

#include "shell/report/report.h"

class cClaseDatosADO;

// The certificate of sending of a telematic remittance: the entity's responsible person certifies that the remittance
// was sent and registered (date, time and registry identifier) and lists its applications with the file number the
// agency gave each. The rows (rsDatosRem) hold Expediente, CifNif, Nombre, DC and Ixen, one line each in their order;
// the heading fields are filled by the caller before it runs (RellenaCertificado).
class rptListadoCertificadoRemesa : public Report {
public:
    explicit rptListadoCertificadoRemesa(cClaseDatosADO& datos);

    // The detail's rows.
    void rsDatosRem(ReportRows filas) { setRows(std::move(filas)); }
    // A heading or footer field by name (fldRemesa, fldFecha, ...).
    void campo(const char* nombre, const QVariant& valor);

protected:
    rptListadoCertificadoRemesa(const QString& nombre, cClaseDatosADO& datos, const QString& titulo,
                                const QString& certifica, const QString& cabExpediente, const QString& cabIxen);
    void reportStart() override;
    void formatPageHeader() override;
    void formatPageFooter() override;
    Line formatDetail(const ReportRow& row) override;
    // The file number a line prints.
    virtual QVariant expediente(const ReportRow& row);

    cClaseDatosADO& datos_;
};

// The same for a remittance of incidence sheets: each line's file number is the agency's number of the applicant's
// first diagnosed incidence (D00INC), empty when he has none.
class rptListadoCertificadoFicha : public rptListadoCertificadoRemesa {
public:
    explicit rptListadoCertificadoFicha(cClaseDatosADO& datos);

protected:
    QVariant expediente(const ReportRow& row) override;
};

namespace Remesar {

// What the heading of a certificate of sending shows besides the entity's row of M00ENT.
struct DatosCertificado {
    QString remesa;      // fldRemesa and fldRemesa2
    QString codEntidad;  // fldCodEntidad when given; otherwise the entity's code (M00ENT)
    QString registro;    // fldRegistro
    QDateTime fecha;     // fldFecha "d-m-yyyy" and fldHora "h:mm"
    QDate hoy;           // fldDia, fldMes and fldAno; today when not set
};

// Fills the heading: the remittance number always (and the entity code when given); with the capture post's row of
// M00ENT also the responsible person, the entity, the registration, its date and time and today's date.
Error RellenaCertificado(rptListadoCertificadoRemesa& informe, cClaseDatosADO& datos, const DatosCertificado& d);

// A date or date-time as the database keeps it ("2013-03-05 09:05:00", "2013-03-05"): a date alone is at midnight.
QDateTime FechaHoraGuardada(const QVariant& valor);
// "5-3-2013" and "9:05".
QString FechaCertificado(const QDateTime& fecha);
QString HoraCertificado(const QDateTime& fecha);

}  // namespace Remesar
