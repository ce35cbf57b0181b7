#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "shell/text/error.h"

class cClaseDatosADO;

// The province of an application's livestock declaration (D00IMP.FIMPPROGAN) and the holding area behind it
// (FIMPSUPGAN), from the holdings listed in its livestock premium form grouped by province and municipality.
namespace ResumenGanaderas {

// One group of holdings: its province and the sum of their areas.
struct GrupoExplotaciones {
    QString provincia;
    double superficie = 0;
};

// The group chosen among groups listed by descending area: the first when it lies in the region, or when the
// region's groups together (each rounded) have less area than it; otherwise the first group of the region. -1 for
// no group. Groups all of 0 ha, the first outside the region and none inside, give the first.
int EligeGrupo(const QList<GrupoExplotaciones>& grupos, const QStringList& provinciasRegion);

// Sets FIMPPROGAN and FIMPSUPGAN in the D00IMP buffer (which the caller has read and cleared) and writes the row.
// A failed query has been reported by the data object and takes its fallback: the capture post's province and
// 0 ha for the province query, 0 ha for the municipality one. The error of the write is returned.
[[nodiscard]] Error ProvinciaGanaderia(cClaseDatosADO& datos, const QString& cifNif, int solicitud);

}  // namespace ResumenGanaderas
