/*
 * Rounds a number to a given count of decimals, halves going upwards: -2.5 gives -2.
 */
#include "shell/funciones_numeros.h"

#include <cmath>

namespace Funciones {

double Redondea(const QVariant& value, int decimals)
{
    if (value.isNull() || !value.isValid()) return 0.0;
    const double scale = std::pow(10.0, decimals);
    return std::floor(value.toDouble() * scale + 0.5) / scale;
}

}  // namespace Funciones
