/*
 * Prints the list of users in portrait: the constructor places two columns, and reportStart lets
 * the base class start and then hands it the rows of a named query.
 */
#include "admin/rptusuarios.h"

rptUsuarios::rptUsuarios(cClaseDatosADO& datos)
    : ListingReport(QStringLiteral("rptUsuarios"), Orientation::Portrait, QStringLiteral("Ficheros Maestros"),
                    QStringLiteral("Listado de Usuarios")),
      datos_(datos)
{
    addColumn(QStringLiteral("Código"), QStringLiteral("Código INE"), 0, 1200);
    addColumn(QStringLiteral("Nombre del Usuario"), QStringLiteral("Nombre"), 1400, 6000);
}

void rptUsuarios::reportStart()
{
    ListingReport::reportStart();
    setRows(ReportRows::fromNamedQuery(datos_, QStringLiteral("[Listado de usuarios]")));
}
