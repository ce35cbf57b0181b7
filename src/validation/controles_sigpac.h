#pragma once

#include <memory>

#include "shell/db/rowlist.h"
#include "shell/text/error.h"
#include "validation/ejecucion.h"

// The per-enclosure controls against SIGPAC: what this application and the latest applications of the other
// applicants declare on each enclosure the application uses, against the enclosure's SIGPAC row and the agency's
// lists.
namespace ResumenSuperficies {

// The lines of the application and of the other applicants' latest applications on its enclosures, in enclosure
// order ("[PAC para control 204]"); made once for these controls and control 310, the application's own from the
// run's line set `lineas` ("[Resumen de superficie]").
RowList LineasControl204(Ejecucion& run, const RowList& lineas, Error& e);
// The same over the line set as it stands.
RowList LineasControl204(Ejecucion& run, Error& e);

// 204/214, 226/227, 315, 967/968, 815, 963/964, 847, 206, 819, 202/203/208 and the nut-programme notice over
// those lines. The incidences database is opened once for the whole step, not per look-up.
[[nodiscard]] Error ControlesRecintosSigpac(Ejecucion& run, const RowList& lineas204);

inline const QString kAvisoFrutosCascara =
    QStringLiteral("En el período de aplicación (2012-2013)sólo se podrá realizar una solicitud para cada plantación, "
                   "independientemente de la ") +
    QStringLiteral("operación subvencionable que se haya elegido al solicitar la Ayuda al Programa Nacional al "
                   "Fomento de Actividades agrícolas ") +
    QStringLiteral("específicas que reporten mayores beneficios agroambientales en el sector de los frutos de "
                   "cáscara. ");

}  // namespace ResumenSuperficies
