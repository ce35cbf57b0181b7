#pragma once

#include <QList>
#include <QSet>
#include <QString>

#include "shell/text/error.h"
#include "validation/ejecucion.h"

// Province and municipality of the declaration, as the print data keep them.
namespace ResumenSuperficies {

struct LugarDeclaracion {
    QString provincia;      // 2 characters, "" when none
    QString municipio;      // INE province + municipality, 5 characters, "" when none
    double superficie = 0;  // running sum of the areas of the provinces chosen in turn
};

// Among the provinces of `deLaComunidad`, in their order, each one whose area beats the largest so far becomes the
// choice and its area adds to the figure.
void EligeProvincia(const QList<SuperficieLugar>& provincias, const QSet<QString>& deLaComunidad,
                    LugarDeclaracion& lugar);
// The province + cadastral municipality key with the largest area under measures; "" when no line carries any.
QString EligeMunicipio(const QList<SuperficieLugar>& municipios);

// The province of the run's community with its area figure.
[[nodiscard]] Error ProvinciaDeclaracion(Ejecucion& run, LugarDeclaracion& lugar);
// The province among those of the community with its area figure, as EligeProvincia picks it; provinces without an
// M00PRV row take no part.
[[nodiscard]] Error ProvinciaDeLaComunidad(cClaseDatosADO& datos, const QList<SuperficieLugar>& provincias,
                                           const QString& comunidad, LugarDeclaracion& lugar);
// The municipality of the declaration as its INE code.
[[nodiscard]] Error MunicipioDeclaracion(Ejecucion& run, LugarDeclaracion& lugar);

}  // namespace ResumenSuperficies
