#pragma once

#include <QString>
#include <QVariant>

#include <vector>

#include "shell/text/error.h"

class cClaseDatosADO;

// What the livestock summary shows of an application after its checks: the findings of one type and the
// livestock amount.
namespace Ganaderia {

inline const QString kTextoErrores =
    QStringLiteral("Estos errores pueden ser motivo de denegación o minoración de la ayuda. Si Ud. se ratifica en la "
                   "declaración efectuada, debe acompañar escrito de alegaciones y la documentación que considere "
                   "oportuna. En caso contrario deberá rectificar los posibles errores.");
inline const QString kTextoImportes = QStringLiteral(
    "Las cantidades resultantes son ORIENTATIVAS estando sujetas a variaciones por: \r\n"
    "     - Aplicación de penalizaciones por rendimiento de superficie de base o límites de animales.\r\n"
    "     - Resultado de los controles efectuados en las explotaciones.\r\n"
    "     - Publicación de los importes unitarios definitivos por parte de la Comisión Europea.");

// One finding as the grid and the listing show it: the code is empty on a continuation row (order not 0) and
// when it is 0.
struct FilaErrorGanaderia {
    QString criterio;
    QString descripcion;
    QString crotal;
    int orden = 0;
};
std::vector<FilaErrorGanaderia> ErroresDeTipo(cClaseDatosADO& datos, const QString& tipo, const QString& cifNif,
                                              int solicitud, Error& error);

// FDE3IMPVCN of the application, 0 when its D00DE3 row is missing.
double ImporteGanaderia(cClaseDatosADO& datos, const QString& cifNif, int solicitud, Error& error);

// The amounts page is offered unless the amount, as a whole number (halves to even), is 0.
bool HayImporteGanaderia(double importe);

}  // namespace Ganaderia
