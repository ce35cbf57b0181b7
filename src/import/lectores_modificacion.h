#pragma once

#include "shell/text/error.h"

// Readers of the modification records of a remittance block. They adjust the parcels and history that the DG0 reader
// copied from the application the modification replaces: MI lines the history (the initial state), MF lines the
// parcels (the final state), MCI and MCF touch lines of form 2. MRA is read as RAS is; MDC lines store nothing.
namespace Importar {

class LineaRemesa;
struct EstadoBloque;

// MI1-MI3: at a parcel's first line its history row D00HPA; on every line the applicant's enclosure (created with
// his next order number when he lacks it) and the history line D00HPC. A history row the copy lacks refuses the
// block, naming the line.
[[nodiscard]] Error ImportaMODPAC_Inicial(EstadoBloque& b, const LineaRemesa& l);
// MF1-MF3: at a parcel's first line the parcel that replaces its origin (named by the MI ordinal) or a new one;
// on every line the applicant's enclosure and the enclosure line, renumbered to the final form and parcel.
[[nodiscard]] Error ImportaMODPAC_Final(EstadoBloque& b, const LineaRemesa& l);
// MCI and MCF: the line of form 2 saved unchanged when it exists.
[[nodiscard]] Error ImportaMODCOL_Inicial(EstadoBloque& b, const LineaRemesa& l);
[[nodiscard]] Error ImportaMODCOL_Final(EstadoBloque& b, const LineaRemesa& l);

}  // namespace Importar
