#pragma once

#include <QString>

#include "shell/text/error.h"
#include "validation/ejecucion.h"

namespace ResumenSuperficies {

// The nut crop's species name and minimum trees per hectare; false for any other crop.
bool DensidadMinimaFruto(const QString& cultivo, QString* especie, double* minima);

// The nut-tree controls of a line with aid line G or H (not for a modification): 810 and 801 on every such line
// of a nut crop; 811, 812 and 818 only on the first enclosure line of the parcel, 811 and 818 only with SIGPAC.
// An enclosure that gets 818 is remembered for the run. A failed SIGPAC read is returned.
[[nodiscard]] Error ControlesFrutos(Ejecucion& run, const LineaResumen& linea);

// Whether the enclosure got 818 earlier in the run.
bool EnRecintos818(const Ejecucion& run, const RecintoRef& recinto);

}  // namespace ResumenSuperficies
