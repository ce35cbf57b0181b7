/*
 * Reads through datos what the livestock summary shows: the findings of one type, turned row by
 * row into display records in the order the query returns them, and one amount, which a rounding
 * test then accepts or rejects for display.
 */
#include "livestock/resumen_primas.h"

#include <cmath>

#include "shell/db/cclasedatosado.h"
#include "shell/db/rowlist.h"
#include "shell/text/funciones_valores.h"

namespace Ganaderia {

std::vector<FilaErrorGanaderia> ErroresDeTipo(cClaseDatosADO& datos, const QString& tipo, const QString& cifNif,
                                              int solicitud, Error& error)
{
    std::vector<FilaErrorGanaderia> out;
    datos.ParamQuery(QStringLiteral("[Tipo]"), tipo);
    datos.ParamQuery(QStringLiteral("[CIFNIF]"), cifNif);
    datos.ParamQuery(QStringLiteral("[Solicitud]"), solicitud);
    const RowList filas = datos.EjecutaQuery(QStringLiteral("[Errores en primas ganaderas]"), error);
    for (int i = 0; i < filas.rowCount(); ++i) {
        FilaErrorGanaderia f;
        f.orden = filas.value(i, 3).toInt();
        const qint64 codigo = filas.value(i, 0).toLongLong();
        // Order 0 with code 1224 gives "1224"; order 1 with the same code leaves the text empty,
        // so a continuation row does not repeat it.
        if (f.orden == 0 && codigo != 0) f.criterio = QString::number(codigo);
        f.descripcion = filas.value(i, 1).toString();
        f.crotal = filas.value(i, 2).toString();
        out.push_back(f);
    }
    return out;
}

double ImporteGanaderia(cClaseDatosADO& datos, const QString& cifNif, int solicitud, Error& error)
{
    const RowList filas =
        datos.LeerLista(QStringLiteral("SELECT FDE3IMPVCN FROM D00DE3 WHERE FDE3CIFNIF = ? AND FDE3CODSOL = ?"),
                        {cifNif, solicitud}, error);
    return filas.isEmpty() ? 0 : Funciones::NuloACeroDoble(filas.value(0, 0));
}

// Under the default rounding mode 0.5 becomes 0 and gives false, while 0.51 becomes 1 and gives
// true.
bool HayImporteGanaderia(double importe) { return std::nearbyint(importe) != 0; }

}  // namespace Ganaderia
