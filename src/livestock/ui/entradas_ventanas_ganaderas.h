#pragma once

// The livestock windows built so far take over their entries of the registry.
namespace Ganaderia {
void RegistraVentanasGanaderas();
}
