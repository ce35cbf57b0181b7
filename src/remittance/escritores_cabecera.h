#pragma once

#include "remittance/bloque.h"

// The writers of the applicant and application header records. Each writes its lines at the end of the block and
// returns the error that stopped it, with the module and its own name.
namespace Remesar {

Error ExportarDG(Bloque& b);                // DG0, from the first row of [Consulta Linea DG]
Error ExportarDG7(Bloque& b);               // DG7, from the first row of [Consulta Linea DG6]
Error ExportarDER(Bloque& b);               // DER
Error ExportarDED(Bloque& b, bool parSup);  // DED: with FSOLPARSUP only the type-3 entitlements justified by area
Error ExportarCOM(Bloque& b);               // COM
Error ExportarCTA(Bloque& b);               // CTA
Error ExportarAUT(Bloque& b);               // AUT

}  // namespace Remesar
