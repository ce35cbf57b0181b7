#pragma once

namespace Incidencias {

// Registers the incidence windows built so far in place of their "not available" entries.
void RegistraVentanas();

}  // namespace Incidencias
