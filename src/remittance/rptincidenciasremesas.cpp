/*
 * Turns the incidences of a remittance run into rows and prints them as a portrait listing. The
 * error window and the report share FilasIncidencias, whose column names are the ones the
 * listing's columns read, so both must change together.
 */
#include "remittance/rptincidenciasremesas.h"

namespace Remesar {

ReportRows FilasIncidencias(const QList<IncidenciaRemesa>& incidencias, bool filaVacia)
{
    ReportRows filas({QStringLiteral("CifNif"), QStringLiteral("Solicitud"), QStringLiteral("Incidencia")}, {});
    for (const IncidenciaRemesa& i : incidencias) filas.append({i.cifNif, i.solicitud, i.texto});
    if (incidencias.isEmpty() && filaVacia)
        filas.append({QStringLiteral("..."), QStringLiteral("-"), QStringLiteral("No hay ninguna incidencia")});
    return filas;
}

}  // namespace Remesar

namespace {
const ListingReport::Column kColumnasIncidencias[] = {
    {"CIF/NIF", "CifNif", 1300, Align::Left, ""},
    {"Solicitud", "Solicitud", 1000, Align::Center, ""},
    {"Incidencia", "Incidencia", 8300, Align::Left, ""},
};
}  // namespace

rptIncidenciasRemesas::rptIncidenciasRemesas()
    : ListingReport(QStringLiteral("rptIncidenciasRemesas"), Orientation::Portrait,
                    QStringLiteral("Informe de Incidencias en el Proceso de Remesado"), QString())
{
    addColumns(kColumnasIncidencias, 0, 40, 20);
    // The field exists only after addColumns has made it from the table; an incidence text may
    // need more than one line.
    detail[QStringLiteral("txtIncidencia")].wrapped(true);
}

void rptIncidenciasRemesas::SetIncidencias(const QList<Remesar::IncidenciaRemesa>& incidencias)
{
    setRows(Remesar::FilasIncidencias(incidencias, false));
}
