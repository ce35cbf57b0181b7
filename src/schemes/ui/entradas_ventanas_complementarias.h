#pragma once

namespace Complementarias {

// Registers the scheme windows built so far in place of their "not available" entries.
void RegistraVentanas();

}  // namespace Complementarias
