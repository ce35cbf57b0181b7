/*
 * Turns variants into plain numbers, texts and flags, putting zero, the empty text or false where
 * the value cannot be read.
 */
#include "applicants/detalle_comun.h"

#include "shell/text/spanish_text.h"

namespace Solicitantes::Detalle {

qint64 Entero(const QVariant& v)
{
    const auto n = SpanishText::toNumber(v);
    // The cast drops the fraction: 2.9 gives 2.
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
