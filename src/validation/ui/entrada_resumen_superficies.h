#pragma once

namespace Validacion {

// The area summary window behind its entry (the declaration windows' "Resumen PAC").
void RegistraResumenSuperficies();

}  // namespace Validacion
