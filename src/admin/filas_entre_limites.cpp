/*
 * Writes both bounds into the query's parameters before running it, so the rows returned are those
 * of this interval.
 */
#include "admin/filas_entre_limites.h"

#include "shell/db/cclasedatosado.h"

namespace Administracion {

ReportRows FilasEntreLimites(cClaseDatosADO& datos, const QString& consulta, const QString& desde, const QString& hasta)
{
    datos.ParamQuery(QStringLiteral("[DESDE]"), desde);
    datos.ParamQuery(QStringLiteral("[HASTA]"), hasta);
    return ReportRows::fromNamedQuery(datos, consulta);
}

}  // namespace Administracion
