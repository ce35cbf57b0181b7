#pragma once

#include "remittance/bloque.h"

// The writers of the complementary scheme records and the checking lists.
namespace Remesar {

Error ExportarICR(Bloque& b);  // ICR
Error ExportarSUB(Bloque& b);  // SUB
Error ExportarPSU(Bloque& b);  // PSU
Error ExportarDSU(Bloque& b);  // DSU (module "RemesarAmb")
Error ExportarESU(Bloque& b);  // ESU (module "RemesarAmb")
Error ExportarSFO(Bloque& b);  // SFO
Error ExportarPSF(Bloque& b);  // PSF
Error ExportarDOC(Bloque& b);  // DOC
Error ExportarCTR(Bloque& b);  // CTR
Error ExportarDAP(Bloque& b);  // DAP
// LCO or LC7 when the application has checking-list pages: reads fImpNListC and FDE1COMREM from the D00IMP and
// D00DE1 rows that the block writer left in the data object's buffers.
Error ExportarDOCUMENTOSLISTADOCOMPROBACION(Bloque& b);
// The checking list of letter "L" (LCO, documents with FLCOORDLCO) or "R" (LC7, FLCOORDREM).
Error ExportarLCySLC(Bloque& b, QChar lista);
Error ExportarCLC(Bloque& b);  // CLC
Error ExportarADI(Bloque& b);  // ADI

}  // namespace Remesar
