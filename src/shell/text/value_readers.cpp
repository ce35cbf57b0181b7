#include "shell/text/value_readers.h"

#include "shell/text/spanish_text.h"

namespace Values {

qint64 asInteger(const QVariant& v)
{
    const auto n = SpanishText::toNumber(v);
    return n ? static_cast<qint64>(*n) : 0;
}

double asNumber(const QVariant& v) { return SpanishText::toNumber(v).value_or(0.0); }

QString asText(const QVariant& v)
{
    // A text, as the database gives most values, handed on without going through Qt's conversions (a variant
    // holding a text is never null).
    if (v.typeId() == QMetaType::QString) return *static_cast<const QString*>(v.constData());
    if (v.isNull()) return QString();
    return v.toString();
}

bool asFlag(const QVariant& v) { return SpanishText::toBoolean(v).value_or(false); }

}  // namespace Values
