/*
 * Builds the list of rows from the aid-line letters first, in the order given, then the fixed
 * rows, with 15 ahead of 14.
 */
#include "shell/db/cuadro_asr.h"

#include "shell/db/dataaccess.h"
#include "shell/text/value_readers.h"

namespace Funciones {

QString CuadroASR(const DataAccess& datos, const QString& tabla, const QString& sufijo, const QString& lineasAyuda,
                  bool medida, bool zonaZM, bool zonaZD)
{
    QString cuadro;
    const QString prefijo = QStringLiteral("f") + sufijo + QStringLiteral("AAyud");
    for (const QChar letra : lineasAyuda) {
        const QString filas = Values::asText(datos.Campo(tabla, prefijo + letra));
        if (!filas.isEmpty()) cuadro += filas + QLatin1Char('-');
    }
    if (medida) cuadro += QStringLiteral("6-");
    if (zonaZD) cuadro += QStringLiteral("15-");
    if (zonaZM) cuadro += QStringLiteral("14-");
    // Each part brought its own dash, so the last one goes: "6-15-" becomes "6-15".
    if (cuadro.size() > 1) cuadro.chop(1);
    return cuadro;
}

}  // namespace Funciones
