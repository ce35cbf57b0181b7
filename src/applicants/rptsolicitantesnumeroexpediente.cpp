/*
 * Lists applicants in three columns, taking the rows from a named query once the base class has
 * started.
 */
#include "applicants/rptsolicitantesnumeroexpediente.h"

rptSolicitantesNumeroExpediente::rptSolicitantesNumeroExpediente(cClaseDatosADO& datos)
    : ListingReport(QStringLiteral("rptSolicitantesNumeroExpediente"), Orientation::Portrait,
                    QStringLiteral("Fichero de Solicitantes"), QStringLiteral("Listado por número de expediente")),
      datos_(datos)
{
    addColumn(QStringLiteral("Apellidos y Nombre / Razón social"), QStringLiteral("Nombre"), 0, 6000);
    addColumn(QStringLiteral("CIF/NIF"), QStringLiteral("CIF/NIF"), 6100, 1400);
    // The field name is the query's own column name and differs from the heading. The rows are not
    // sorted here: their order is the query's.
    addColumn(QStringLiteral("Nº Expediente"), QStringLiteral("Número expediente"), 7600, 3100);
}

void rptSolicitantesNumeroExpediente::reportStart()
{
    ListingReport::reportStart();
    setRows(
        ReportRows::fromNamedQuery(datos_, QStringLiteral("[Listado de Solicitantes por numero de expediente PAC]")));
}
