#pragma once

#include <QString>
#include <array>

class Prompter;
class cClaseDatosADO;

namespace ResumenSuperficies {

// aCuadroASR: rows 1 to 16 (index 0 unused), columns dry and other regime.
using CuadroASR = std::array<std::array<double, 2>, 17>;

// Writes the boxes into the application's D00ASR row (already in the data object's buffer) and updates it. An
// error is reported and the caller goes on.
void ActualizaASR(cClaseDatosADO& datos, Prompter& prompter, const CuadroASR& cuadro);

}  // namespace ResumenSuperficies
