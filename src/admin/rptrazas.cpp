/*
 * Prints the list of breeds in portrait: the constructor sets out the three columns from one
 * table, and reportStart lets the base class start before handing it the rows of a named query
 * read through datos_.
 */
#include "admin/rptrazas.h"

namespace {
const ListingReport::Column kColumnasRazas[] = {{"Código ", "Raza", 1000, Align::Left, ""},
                                                {"Raza", "NomRaza", 5000, Align::Left, ""},
                                                {"Especie", "Especie", 3600, Align::Left, ""}};
}  // namespace

rptRazas::rptRazas(cClaseDatosADO& datos)
    : ListingReport(QStringLiteral("rptRazas"), Orientation::Portrait, QStringLiteral("Ficheros Maestros"),
                    QStringLiteral("Listado de Razas")),
      datos_(datos)
{
    addColumns(kColumnasRazas, 0, 40, 40);
}

void rptRazas::reportStart()
{
    ListingReport::reportStart();
    setRows(ReportRows::fromNamedQuery(datos_, QStringLiteral("[Listado de Razas]")));
}
