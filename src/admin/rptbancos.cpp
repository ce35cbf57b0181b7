/*
 * Prints the banks in two columns: the constructor lays them out and reportStart loads the rows
 * from the named query when the report starts, so the data object must outlive the report.
 */
#include "admin/rptbancos.h"

namespace {
const ListingReport::Column kColumnasBancos[] = {
    {"Código ", "FBANCODIGO", 1000, Align::Left, ""},
    {"Nombre de la Entidad Bancaria", "FBANNOMBRE", 7000, Align::Left, ""}};
}  // namespace

rptBancos::rptBancos(cClaseDatosADO& datos)
    : ListingReport(QStringLiteral("rptBancos"), Orientation::Portrait, QStringLiteral("Ficheros Maestros"),
                    QStringLiteral("Listado de Entidades Bancarias")),
      datos_(datos)
{
    addColumns(kColumnasBancos, 0, 40, 40);
}

void rptBancos::reportStart()
{
    ListingReport::reportStart();
    setRows(ReportRows::fromNamedQuery(datos_, QStringLiteral("[Listado de bancos]")));
}
