#pragma once

#include "shell/db/rowlist.h"
#include "shell/text/error.h"
#include "validation/ejecucion.h"

// The controls over whole parcels, enclosures and the whole declaration that follow the first pass.
namespace ResumenSuperficies {

// 57 (no aid line) and 115 (parcel area against the sum of its lines, both rounded with halves to even).
void Errores115(Ejecucion& run, const RowList& lineas);
// 3100 and 3102, 816 over groups of adjacent lines of one enclosure; a failed SIGPAC read is returned.
[[nodiscard]] Error Errores3100(Ejecucion& run, const RowList& lineas);
[[nodiscard]] Error Errores816(Ejecucion& run, const RowList& lineas);
// 130 and 7901, once per parcel.
void Errores130(Ejecucion& run, const RowList& lineas);
void Errores7901(Ejecucion& run, const RowList& lineas);
// The whole step: 3100/3102, 816, 130, and 7901 unless the application is complementary sugar beet.
[[nodiscard]] Error ControlesRecintoYParcela(Ejecucion& run, const RowList& lineas);
// The notice on crops 059 and 060 with zero requested area on an alleged enclosure, once.
void AvisoCAPSolicitadaCero(Ejecucion& run, const RowList& lineas);
// The first-pass totals control 31 reads, rounded half up to two decimals.
void RedondeaTotalesCultivos(Ejecucion& run);
// 961 and 3015: cotton and single-payment areas below 0.1 ha.
void Errores961y3015(Ejecucion& run);
// 72000: the area of each measure and crop class against its minimum.
[[nodiscard]] Error ControlSobreSuperficieMinima(Ejecucion& run);
// 73000: sub-measures asked for in the run's header (after control 31) without their integrated-production group.
[[nodiscard]] Error Errores73000(Ejecucion& run);

}  // namespace ResumenSuperficies
