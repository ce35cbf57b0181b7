#pragma once

#include <QString>

#include "shell/text/error.h"
#include "validation/ejecucion.h"

// Control 31: the aids the header asks for against the areas the declaration carries for them.
namespace ResumenSuperficies {

// One aid flag of D00DEC, the total of its area and the subcode of its finding.
struct ParAyuda {
    const char* bandera;
    int subcodigo;
    bool activaAmbiental;  // switching it on also switches FDECSOLAMB on (else FDECNINGUN off)
    bool sinEfecto;        // switching it on changes nothing else
};

// The 25 pairs in the order they are handled.
const QList<ParAyuda>& ParesAyuda();
// The total of pair `orden` (0-based) from the run's totals.
double TotalPar(const Ejecucion& run, int orden);

// The whole control over the D00DEC buffer; it writes findings 31 and switches flags on, never off.
[[nodiscard]] Error Errores31(Ejecucion& run);

}  // namespace ResumenSuperficies
