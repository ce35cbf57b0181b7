/*
 * Turns the largest order number the query finds into the next one: 7 gives 8.
 */
#include "applicants/orden.h"

#include "shell/cclasedatosado.h"

namespace Solicitantes {

std::optional<int> SiguienteOrden(cClaseDatosADO& datos, const QString& consulta, const QString& cifNif)
{
    datos.ParamQuery(QStringLiteral("[CIFNIF]"), cifNif);
    const std::optional<RowList> lista = datos.EjecutaQuery(consulta);
    if (!lista) return std::nullopt;
    // No row and a null maximum both count as none, giving 1.
    const QVariant ultimo = lista->hasRow() ? lista->value(0) : QVariant();
    return ultimo.isNull() ? 1 : ultimo.toInt() + 1;
}

}  // namespace Solicitantes
