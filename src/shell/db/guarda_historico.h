#pragma once

#include <QString>

#include "shell/text/error.h"

class cClaseDatosADO;

// The parcel history of an application at its last final print: its parcels into D00HPA, its enclosure lines into
// D00HPC. The print run's closing and the import of applications call these inside their own transaction; a
// failure is returned, nothing is shown, and the caller rolls back before it reports.
namespace Importar {

// Copies the application's D00PAG rows into D00HPA, each column FPAG + suffix into FHPA + the same suffix (columns
// the history lacks are passed over).
[[nodiscard]] Error GuardaHPA(cClaseDatosADO& datos, const QString& cifNif, int solicitud);
// Copies the application's enclosure lines whose enclosure the applicant still has into D00HPC, each FPAC + suffix
// into FHPC + suffix; the area and coefficients of the applicant's enclosure replace the line's own.
[[nodiscard]] Error GuardaHPC(cClaseDatosADO& datos, const QString& cifNif, int solicitud);

}  // namespace Importar
