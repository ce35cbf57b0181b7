/*
 * Recognises the toolbar's navigation identifiers and works out the 0-based row each leads to,
 * from the current row and the row count. It moves nothing itself.
 */
#include "shell/text/tool_state.h"

#include <QStringList>

namespace Funciones {

bool EsNavegacion(const QString& h)
{
    static const QStringList ids = {
        QStringLiteral("ID_Primerregistro"), QStringLiteral("ID_Anterior"),      QStringLiteral("ID_Siguiente"),
        QStringLiteral("ID_Ultimo"),         QStringLiteral("ID_Fila_Anterior"), QStringLiteral("ID_Fila_Siguiente"),
        QStringLiteral("ID_Primerafila"),    QStringLiteral("ID_Filaanterior"),  QStringLiteral("ID_Siguientefila"),
        QStringLiteral("ID_Ultimafila"),
    };
    return ids.contains(h);
}

int MoverRegistro(const QString& h, int actual, int filas)
{
    if (filas <= 0 || !EsNavegacion(h)) return -1;
    if (h == QLatin1String("ID_Primerregistro") || h == QLatin1String("ID_Primerafila")) return 0;
    if (h == QLatin1String("ID_Ultimo") || h == QLatin1String("ID_Ultimafila")) return filas - 1;
    // First and last are settled above and need no current row: with 5 rows and actual -1,
    // ID_Ultimo gives 4 but ID_Siguiente gives 0. Steps stop at the ends, so next on row 4 stays
    // there.
    if (actual < 0 || actual >= filas) return 0;
    if (h == QLatin1String("ID_Anterior") || h == QLatin1String("ID_Fila_Anterior") ||
        h == QLatin1String("ID_Filaanterior"))
        return actual > 0 ? actual - 1 : 0;
    return actual + 1 < filas ? actual + 1 : actual;
}

}  // namespace Funciones
