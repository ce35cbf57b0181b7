#pragma once

#include <QString>
#include <QStringList>

#include "shell/text/settings.h"
#include "validation/conjunto_resumen.h"

class Prompter;
class cClaseDatosADO;

namespace ResumenSuperficies {

// The area-aid amounts summary t00REI, empty: no step adds rows to it.
ConjuntoResumen NuevoResumenREI();

// Stores every row of the summary as a new row of `tabla`, with the applicant and the application in its
// f<last three letters>CifNif and CodSol columns, in one transaction. An error is reported and gives false.
bool SalvaRecordset(cClaseDatosADO& datos, Prompter& prompter, const QString& cifNif, int solicitud,
                    const ConjuntoResumen& resumen, const QString& tabla);

// Appends the total row of regime "S" or "R" (over that regime's rows) or "A" (over the two regime totals) to the
// general summary t00ReM or the measure summary t00RMA, under the run's codes of total rows; nothing when there is
// no such row.
void SumaMunicipios(const QString& regimen, ConjuntoResumen& reM, const Settings::CodigosTotales& totales);
void SumaMunicipiosAMB(const QString& regimen, ConjuntoResumen& rMA, const Settings::CodigosTotales& totales);

// The area-aid amount: fREIEuros of the "AT" row of t00REI, 0 when there is none.
double ImporteAyudasSuperficie(const ConjuntoResumen& reI);

}  // namespace ResumenSuperficies
