#pragma once

#include "shell/text/error.h"

// Readers of the diagnostic, allegation and amount records of a remittance block: ERR, ALE, IMP and I38.
namespace Importar {

class LineaRemesa;
struct EstadoBloque;

// A finding numbered after the block's earlier ones, its text from the catalogue M00ERR (a code it lacks: "ERROR NO
// ENCONTRADO EN LA TABLA DE ERRORES"); a province or municipality of zeros is stored empty.
[[nodiscard]] Error ImportaERR(EstadoBloque& b, const LineaRemesa& l);
// An allegation of type 97 ("P"), 98 ("I") or 99 ("A"); a line of another letter stores nothing.
[[nodiscard]] Error ImportaALE(EstadoBloque& b, const LineaRemesa& l);
// The expected single-payment amount into the application's D00DE3 row.
[[nodiscard]] Error ImportaIMP(EstadoBloque& b, const LineaRemesa& l);
// An enclosure of the previous campaign not declared now; its new holder " 00000000 " is stored empty.
[[nodiscard]] Error ImportaI38(EstadoBloque& b, const LineaRemesa& l);

}  // namespace Importar
