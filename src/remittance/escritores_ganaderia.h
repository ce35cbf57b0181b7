#pragma once

#include "remittance/bloque.h"

// The writers of the livestock records (module "Remesar", the agri-environmental ones "RemesarAmb").
namespace Remesar {

Error ExportarPGR(Bloque& b);  // PGR, from the first row of [Consulta Linea PGR]
Error ExportarDPG(Bloque& b);  // DPG, one per holding line
Error ExportarPPG(Bloque& b);  // PPG, one per professional partner
Error ExportarRPG(Bloque& b);  // RPG, one per pasture enclosure
Error ExportarVN(Bloque& b);   // VN0, always one line
Error ExportarOVC(Bloque& b);  // OVC
Error ExportarLAC(Bloque& b);  // LAC
Error ExportarGAA(Bloque& b);  // GAA, one per measure-1 holding, or one without holding
Error ExportarES2(Bloque& b);  // ES2
Error ExportarES4(Bloque& b);  // ES4

}  // namespace Remesar
