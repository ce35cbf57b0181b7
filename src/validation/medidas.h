#pragma once

#include <QString>

#include "validation/ejecucion.h"

namespace ResumenSuperficies {

// The crop-group code of the measure accumulator: "S3" by the crop's type, "AT" (taken as "17") by the crop itself,
// any other measure "000". An empty crop is "000". Fails when "S3" meets a crop that [Tipo de cultivo] lacks.
[[nodiscard]] Error GrupoSMA(Ejecucion& run, const QString& medida, const QString& producto, bool secano,
                             QString& clave);

// Adds the sown area to the measure accumulator under measure + crop group; a failure is reported and the line
// left out.
void AcumulaSMA(Ejecucion& run, const QString& medida, const QString& producto, bool secano, double sembrada);

// The line's measure areas: its t00RMA row (made when new) and the run's measure totals get the sown area for
// each measure code found in Medidas, and the subrogated total its subrogated area. Only for a line with
// measures or aid 2078.
void AcumulaMedidas(Ejecucion& run, const LineaResumen& linea);

}  // namespace ResumenSuperficies
