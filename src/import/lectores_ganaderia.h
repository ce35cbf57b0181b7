#pragma once

#include "shell/text/error.h"

// Readers of the livestock records of a remittance block: PGR, DPG, PPG, RPG, VN0, OVC, LAC, GAA, ES2 and ES4.
namespace Importar {

class LineaRemesa;
struct EstadoBloque;

// A PGR line in a block whose lines made no header rows yet makes them first.
[[nodiscard]] Error ImportaPGR(EstadoBloque& b, const LineaRemesa& l);
// The applicant's holding found by its code, or created with his next order number; its province, municipality
// and type become the line's.
[[nodiscard]] Error ImportaDPG(EstadoBloque& b, const LineaRemesa& l);
[[nodiscard]] Error ImportaPPG(EstadoBloque& b, const LineaRemesa& l);
[[nodiscard]] Error ImportarRPG(EstadoBloque& b, const LineaRemesa& l);
// Also the two flags of the application's PGR row, when it has one.
[[nodiscard]] Error ImportaVN0(EstadoBloque& b, const LineaRemesa& l);
[[nodiscard]] Error ImportaOVC(EstadoBloque& b, const LineaRemesa& l);
[[nodiscard]] Error ImportaLAC(EstadoBloque& b, const LineaRemesa& l);
// A measure holding numbered after the application's others, when the line names one; then the measure row.
[[nodiscard]] Error ImportaGAA(EstadoBloque& b, const LineaRemesa& l);
[[nodiscard]] Error ImportaES2(EstadoBloque& b, const LineaRemesa& l);
[[nodiscard]] Error ImportaES4(EstadoBloque& b, const LineaRemesa& l);

}  // namespace Importar
