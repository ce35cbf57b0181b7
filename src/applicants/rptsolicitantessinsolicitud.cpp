/*
 * Lists applicants in three columns across a landscape page, with rows from a named query set
 * after the base class has started.
 */
#include "applicants/rptsolicitantessinsolicitud.h"

rptSolicitantesSinSolicitud::rptSolicitantesSinSolicitud(cClaseDatosADO& datos)
    : ListingReport(QStringLiteral("rptSolicitantesSinSolicitud"), Orientation::Landscape,
                    QStringLiteral("Fichero de Solicitantes"),
                    QStringLiteral("Listado de solicitantes sin solicitud ")),
      datos_(datos)
{
    addColumn(QStringLiteral("Apellidos y Nombre / Razón social"), QStringLiteral("Nombre"), 0, 6500);
    addColumn(QStringLiteral("CIF/NIF"), QStringLiteral("FSOLCIFNIF"), 6600, 1400);
    // The last column ends at 8100 + 7600 = 15700, so widening an earlier one means taking the
    // width from here.
    addColumn(QStringLiteral("Usuario que grabó los datos del solicitante"), QStringLiteral("FUSUNOMBRE"), 8100, 7600);
}

void rptSolicitantesSinSolicitud::reportStart()
{
    ListingReport::reportStart();
    setRows(ReportRows::fromNamedQuery(datos_, QStringLiteral("[Solicitantes sin solicitud]")));
}
