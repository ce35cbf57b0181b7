#pragma once

#include <QString>

#include "shell/text/error.h"
#include "validation/ejecucion.h"

class DataAccess;
class cClaseDatosADO;

namespace ResumenSuperficies {

// Added or changed parcels of an application are renumbered from here by the validation.
inline constexpr int kPrimeraParcelaModificada = 601;

// Numbers the parcels of each form 1, 2, 3 ... (added or changed ones from 601), their lines and other child rows
// following. A failure is reported and the run goes on with the numbers as they are.
void Renumerando(Ejecucion& run);

// Deletes the application's findings of type "S".
[[nodiscard]] Error BorrarHallazgosValidacion(cClaseDatosADO& datos, const QString& cifNif, int solicitud);
// Deletes the application's findings of type "S" and its summary rows of the previous run, in one transaction.
[[nodiscard]] Error BorrarResultadosValidacion(cClaseDatosADO& datos, const QString& cifNif, int solicitud);

// The ASR list of a parcel from its crop's row buffered in M00PRD; aid line "X" or none gives an empty list.
QString CuadroASRParcela(const DataAccess& datos, const QString& lineasAyuda, bool medida, bool zonaZM, bool zonaZD);

// Gives every parcel of the application whose ASR list is "0" or empty its list, in one transaction.
[[nodiscard]] Error CompletarCuadrosASR(cClaseDatosADO& datos, const QString& cifNif, int solicitud);

}  // namespace ResumenSuperficies
