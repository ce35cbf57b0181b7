#pragma once

// The declaration windows built so far take their entries in the registry (after the core registered them all).
namespace Declaracion {

void RegistraVentanas();

}  // namespace Declaracion
