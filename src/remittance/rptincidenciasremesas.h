#pragma once

#include <QList>

#include "remittance/verificacion.h"
#include "shell/report/report_listing.h"

// The incidences of a remittance run: one line per incidence, in the order they arose.
class rptIncidenciasRemesas : public ListingReport {
public:
    rptIncidenciasRemesas();

    void SetIncidencias(const QList<Remesar::IncidenciaRemesa>& incidencias);
};

namespace Remesar {

// The rows of the run-error window and of its report: CIF/NIF, application number and text, in the order they arose.
// With none, the window shows the single row "...", "-", "No hay ninguna incidencia" (filaVacia); the report none.
ReportRows FilasIncidencias(const QList<IncidenciaRemesa>& incidencias, bool filaVacia);

}  // namespace Remesar
