#pragma once

#include <QString>

#include "printing/forms/formulario_oficial.h"
#include "shell/text/error.h"

class cClaseDatosADO;

namespace Impresion {

// What the print run hands every form of one application, read under the applicant's lock: the applicant's name
// (surnames and name), the place of the date line ("[Municipio de solicitante]"), the CIF/NIF's three boxes, the
// file number, the control code of a final run (none in a draft), the total pages and the page counts of D00IMP,
// the applicant's option B.3 and whether the application is a modification.
[[nodiscard]] Error LeePropiedadesFormulario(cClaseDatosADO& datos, const QString& cifNif, int solicitud, bool borrador,
                                             PropiedadesFormulario& p);

}  // namespace Impresion
