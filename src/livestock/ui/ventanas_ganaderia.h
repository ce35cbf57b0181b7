#pragma once

namespace Ganaderia {

// The livestock windows take their entries in the registry (after the core registered them as not built).
void RegistraVentanas();

}  // namespace Ganaderia
