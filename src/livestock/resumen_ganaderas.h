#pragma once

#include <QString>

class Prompter;
class cClaseDatosADO;

namespace Funciones {
class BarraProgreso;
}

// The livestock checks of one application: the findings of type "G" against the aid lines its header asks for,
// the province of its livestock declaration and its livestock amount.
namespace ResumenGanaderas {

using Funciones::BarraProgreso;
class EscritorErrores;

// Runs the checks of an open application that is not a modification. True when the run reached its end or stopped
// at its state or modification gate; false after an unexpected error (reported) or a failed suckler-cow check.
bool Resumen(cClaseDatosADO& datos, Prompter& prompter, const QString& cifNif, int solicitud, BarraProgreso& barra);

// The suckler-cow check (1224), only when the application has both the premium form and the suckler-cow form:
// FPGRRENLEC set while FVN0VENLEC is not (an empty value in either raises nothing). False after an unexpected
// error (reported).
bool Contr_VN(cClaseDatosADO& datos, Prompter& prompter, EscritorErrores& errores, const QString& cifNif,
              int solicitud);

}  // namespace ResumenGanaderas
