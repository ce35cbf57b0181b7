/*
 * Prints the comarcas between two codes, with province and indices. The constructor lays out the
 * columns, and the rows are fetched when the report starts, through the data object it refers to,
 * which must outlive it.
 */
#include "admin/rptcomarcas.h"

#include "admin/filas_entre_limites.h"
#include "shell/db/cclasedatosado.h"

namespace {
const ListingReport::Column kColumnasComarcas[] = {{"Código", "Codigo", 900, Align::Left, ""},
                                                   {"Nombre", "FCOMNOMBRE", 4000, Align::Left, ""},
                                                   {"Provincia", "FPRVNOMBRE", 2600, Align::Left, ""},
                                                   {"Ind. Rend. Com.", "FCOMIRC", 1300, Align::Right, ""},
                                                   {"Ind. Barb. Simp.", "FCOMIBS", 1300, Align::Right, ""}};
}  // namespace

rptComarcas::rptComarcas(cClaseDatosADO& datos)
    : ListingReport(QStringLiteral("rptComarcas"), Orientation::Portrait, QStringLiteral("Ficheros Maestros"),
                    QStringLiteral("Listado de Comarcas")),
      datos_(datos)
{
    addColumns(kColumnasComarcas, 0, 40, 40);
}

void rptComarcas::reportStart()
{
    ListingReport::reportStart();
    // The bounds are read at this moment, so LetDesde and LetHasta have to be called before the
    // report starts.
    setRows(Administracion::FilasEntreLimites(datos_, QStringLiteral("[Listado de comarcas]"), desde_, hasta_));
}
