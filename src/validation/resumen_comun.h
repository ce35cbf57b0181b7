#pragma once

#include <QString>

class cClaseDatosADO;
class Prompter;
class ProgressSink;

namespace ResumenSuperficies {
class LoteErrores;
}

// The checks of an application as a whole (bank data, allowance, subrogation, certification body, identity
// document), written as findings of type "C" with a running number of their own.
namespace Resumen {

// One type "C" finding, written with the other findings of the checks; a failure is reported and the checks go
// on.
void SacaError(ResumenSuperficies::LoteErrores& hallazgos, const QString& cifNif, int solicitud, long codigo,
               int subcodigo);

// The checks; false when an unexpected error stopped them. An application that is not open is left as it is.
bool ResumenComun(cClaseDatosADO& datos, Prompter& prompter, ProgressSink& progreso, const QString& cifNif,
                  int solicitud);

}  // namespace Resumen
