/*
 * Writes values, texts and names as pieces of SQL text. ValorSQL settles Null itself, has sqlText
 * write the rest according to its type and passes that to EntreComillas, which doubles the
 * apostrophes through DuplicaComillas. NombreSQL works alike for identifiers, with double quotes.
 */
#include "shell/text/funciones_sql.h"

#include <QDateTime>

#include "shell/text/spanish_text.h"

namespace Funciones {

namespace {

QString isoDate(const QDate& d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }

// A value as SQL text before quoting.
QString sqlText(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Bool: return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::Double:
    case QMetaType::Float: return SpanishText::number(value.toDouble()).replace(QLatin1Char(','), QLatin1Char('.'));
    case QMetaType::QDate: return isoDate(value.toDate());
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        // Milliseconds are dropped, so two times within one second give the same text.
        return isoDate(dt.date()) + QLatin1Char(' ') + dt.time().toString(QStringLiteral("HH:mm:ss"));
    }
    default: return SpanishText::valueText(value);
    }
}

}  // namespace

QString ValorSQL(const QVariant& value)
{
    // Must come before the quoting, since 'Null' in quotes would be an ordinary text.
    if (!value.isValid() || value.isNull()) return QStringLiteral("Null");
    return EntreComillas(sqlText(value));
}

QString DuplicaComillas(const QString& text)
{
    QString out = text;
    out.replace(QLatin1Char('\''), QStringLiteral("''"));
    return out;
}

QString EntreComillas(const QString& text) { return QLatin1Char('\'') + DuplicaComillas(text) + QLatin1Char('\''); }

QString NombreSQL(const QString& name)
{
    // replace changes the string in place, so it works on a copy of the constant argument.
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

}  // namespace Funciones
