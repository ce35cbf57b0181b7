#pragma once

#include "shell/text/error.h"

// Readers of the complementary scheme records of a remittance block: the natural-handicap allowance and its
// administrative checklist, the subrogations, the documents form with its tobacco contracts and integrated-production
// groups, the checking lists of documents and their plans, and the applicant's e-mail and mobile.
namespace Importar {

class LineaRemesa;
struct EstadoBloque;

// ICR: the allowance form; the applicant's birth date (none when not a valid date) saved at once.
[[nodiscard]] Error ImportaICR(EstadoBloque& b, const LineaRemesa& l);
// SUB and SFO: a subrogated holder, numbered after the block's earlier ones.
[[nodiscard]] Error ImportaSUB(EstadoBloque& b, const LineaRemesa& l);
[[nodiscard]] Error ImportaSFO(EstadoBloque& b, const LineaRemesa& l);
// PSU: the agri-environment codes of the parcel and the subrogated area and holder of its enclosure line with the
// SIGPAC reference the line carries; nothing when the block declared no such parcel or line.
[[nodiscard]] Error ImportaPSU(EstadoBloque& b, const LineaRemesa& l);
// DSU: subrogated livestock units of a breed, the species that of the breed of its code whose name the line carries;
// when none has it, that of the first breed of the code (none when the code has none), and the line is noted to be
// told at the end of the run.
[[nodiscard]] Error ImportaDSU(EstadoBloque& b, const LineaRemesa& l);
[[nodiscard]] Error ImportaESU(EstadoBloque& b, const LineaRemesa& l);
[[nodiscard]] Error ImportaPSF(EstadoBloque& b, const LineaRemesa& l);
// DOC: the documents form into the application's and the applicant's rows, all four saved.
[[nodiscard]] Error ImportaDOC(EstadoBloque& b, const LineaRemesa& l);
[[nodiscard]] Error ImportaCTR(EstadoBloque& b, const LineaRemesa& l);
[[nodiscard]] Error ImportaDAP(EstadoBloque& b, const LineaRemesa& l);
// LCO, SLC and LC7: one document row per "S" or "N" mark of the list the type names, leaving the documents the
// application has as they are; SLS has no list and stores nothing.
[[nodiscard]] Error ImportaLCO(EstadoBloque& b, const LineaRemesa& l);
[[nodiscard]] Error ImportaCLC(EstadoBloque& b, const LineaRemesa& l);
[[nodiscard]] Error ImportaADI(EstadoBloque& b, const LineaRemesa& l);
// AED: the applicant's e-mail and mobile replaced, empty values too.
[[nodiscard]] Error ImportaAED(EstadoBloque& b, const LineaRemesa& l);

}  // namespace Importar
