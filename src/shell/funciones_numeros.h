#pragma once

#include <QVariant>

namespace Funciones {

// floor(v * 10^n + 0.5) / 10^n in double precision; 0 for Null. 1.005 with 2 decimals gives 1.00.
double Redondea(const QVariant& value, int decimals);

}  // namespace Funciones
