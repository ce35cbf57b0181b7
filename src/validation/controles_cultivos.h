#pragma once

#include <QString>

#include "shell/db/rowlist.h"
#include "shell/text/error.h"
#include "validation/ejecucion.h"

// The controls of each declared line against the land use SIGPAC records and against the crop catalogue, with
// the allegation questions, and the stop on a crop still to be defined.
namespace ResumenSuperficies {

inline const QString kNoPodraImprimir = QStringLiteral("No podrá preparar para imprimir");
inline const QString kCultivosADefinir = QStringLiteral(
    "Existe algún cultivo que no se encuentra entre los admisibles para la campaña 2013. Deberá cambiarlo y "
    "consignar alguno de los cultivos permitidos para la campaña.");
inline const QString kPreguntaAlegacion = QStringLiteral(
    "¿Desea marcar en el impreso PAC que presenta alegaciones al SIGPAC en esta campaña para los recintos afectados?");

// The SIGPAC uses the aid-line letters allow, each followed by "-"; letters without a row add nothing.
QString DevuelveUsosLineaAyuda(Ejecucion& run, const QString& lineas);
// The name of a SIGPAC use, "Desconocido" when M00USS lacks it.
QString NombreUsoSigpac(Ejecucion& run, const QString& uso);

// A chestnut density as error 9600 shows it: rounded half up to two decimals, decimal comma, no grouping and no
// trailing zeros ("33333,33", "2000000", "25,5").
QString TextoDensidad(double densidad);

// From 264 to the crops to be defined, in order. `sigue` is false when the user refused an allegation or a crop
// is to be defined: the user is then told, and the run must end with False (its caller, which holds the
// applicant's lock, then leaves and gives it back).
[[nodiscard]] Error ControlesCultivos(Ejecucion& run, const RowList& lineas, bool& sigue);

}  // namespace ResumenSuperficies
