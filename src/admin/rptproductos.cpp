#include "admin/rptproductos.h"

rptProductos::rptProductos(cClaseDatosADO& datos)
    : ListingReport(QStringLiteral("rptProductos"), Orientation::Portrait, QStringLiteral("Ficheros Maestros"),
                    QStringLiteral("Listado de Cultivos")),
      datos_(datos)
{
    // The query names the code "Código", which the table of columns (Latin-1 names) cannot hold.
    addColumn(QStringLiteral("Código "), QStringLiteral("Código"), 40, 920);
    addColumn(QStringLiteral("Nombre del Cultivo"), QStringLiteral("Nombre"), 1040, 4520);
    addColumn(QStringLiteral("Grupo de Cultivo"), QStringLiteral("Grupo"), 5640, 3920);
}

void rptProductos::reportStart()
{
    ListingReport::reportStart();
    setRows(ReportRows::fromNamedQuery(datos_, QStringLiteral("[Listado de productos]")));
}
