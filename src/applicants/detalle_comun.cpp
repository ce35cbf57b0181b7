#include "applicants/detalle_comun.h"

#include "shell/cclasedatosado.h"
#include "shell/spanish_text.h"

namespace Solicitantes::Detalle {

Error Terminar(cClaseDatosADO& datos, const Error& e)
{
    if (e) {
        (void)datos.CancelarTransaccion();
        return e;
    }
    return datos.ConfirmarTransaccion();
}

qint64 Entero(const QVariant& v)
{
    const auto n = SpanishText::toNumber(v);
    return n ? static_cast<qint64>(*n) : 0;
}

double Doble(const QVariant& v)
{
    return SpanishText::toNumber(v).value_or(0.0);
}

QString Texto(const QVariant& v)
{
    return v.isNull() ? QString() : v.toString();
}

bool Marca(const QVariant& v)
{
    return SpanishText::toBoolean(v).value_or(false);
}

}  // namespace Solicitantes::Detalle
