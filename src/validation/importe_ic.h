#pragma once

#include <QString>
#include <array>

#include "shell/session/funciones_globales.h"
#include "shell/text/error.h"

class cClaseDatosADO;

namespace ResumenSuperficies {

// The allowance zones of one application: type, euros per hectare and the weighted area accumulated so far.
using ZonasIC = std::array<Funciones::ZonaIC, 3>;

// The program's zones with no area.
ZonasIC ZonasICVacias();

// The weight of a line's sown area by its crop and variety (a plain substring test of the six characters against
// the lists), else by its regime.
double PesoIC(const QString& regimen, const QString& producto, const QString& variedad);

// Adds one line's weighted sown area to the zone of its municipality's zone type; an unlisted type adds nothing.
void CalcularUnImporteIC(ZonasIC& zonas, const QString& tipoZona, const QString& regimen, const QString& producto,
                         const QString& variedad, double sembrada);

// The allowance of zones already weighted: each zone's area banded (the banded area replaces it), times its rate
// and the factor (1 or 0), summed; a total other than 0 kept between 300 and 2000.
double ImporteFinalIC(ZonasIC& zonas, double factor);

// The allowance of the application: the factor is 1 when its D00ICR row marks an individual holding.
[[nodiscard]] Error CalculoFinalImporteIC(cClaseDatosADO& datos, const QString& cifNif, int solicitud, ZonasIC& zonas,
                                          double& importe);

}  // namespace ResumenSuperficies
