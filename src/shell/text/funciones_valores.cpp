/*
 * Turns field values that may be Null into usable texts and numbers, and picks the lesser or
 * greater of two. Conversions go through SpanishText. Minimo and Maximo share compare, which first
 * rules out Null, then compares two texts as texts, and otherwise tries comparable on both sides.
 */
#include "shell/text/funciones_valores.h"

#include <QDateTime>

#include <optional>

#include "shell/text/spanish_text.h"

namespace Funciones {

namespace {

bool isNull(const QVariant& v) { return !v.isValid() || v.isNull(); }

bool isText(const QVariant& v) { return v.typeId() == QMetaType::QString; }

// Dates compare as the day count they stand for.
std::optional<double> comparable(const QVariant& v)
{
    if (v.typeId() == QMetaType::QDate) return static_cast<double>(v.toDate().toJulianDay());
    if (v.typeId() == QMetaType::QDateTime) {
        const QDateTime dt = v.toDateTime();
        // The time is added as a fraction of the day, so noon adds 0.5 and a date equals the same
        // date at midnight.
        return dt.date().toJulianDay() + dt.time().msecsSinceStartOfDay() / 86400000.0;
    }
    return SpanishText::toNumber(v);
}

// <0, 0 or >0; nothing when Null takes part.
std::optional<int> compare(const QVariant& a, const QVariant& b)
{
    if (isNull(a) || isNull(b)) return std::nullopt;
    // Comes before the numeric reading, so two texts of digits compare by character: "10" is below
    // "9". The number 9 against the text "10" goes on to comparable instead.
    if (isText(a) && isText(b)) {
        const int c = QString::compare(a.toString(), b.toString(), Qt::CaseSensitive);
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    const auto x = comparable(a);
    const auto y = comparable(b);
    if (x && y) return *x < *y ? -1 : (*x > *y ? 1 : 0);
    if (x) return -1;  // a number below a text
    if (y) return 1;
    const int c = QString::compare(SpanishText::valueText(a), SpanishText::valueText(b), Qt::CaseSensitive);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

}  // namespace

QString NuloACadena(const QVariant& value) { return isNull(value) ? QString() : SpanishText::valueText(value); }

QVariant NuloACero(const QVariant& value)
{
    if (SpanishText::isNumeric(value)) return value;
    return QVariant(0);
}

double NuloACeroDoble(const QVariant& value) { return SpanishText::toNumber(value).value_or(0.0); }

QVariant ValorDoble(double value) { return QVariant(value); }

QString QuitaEspacios(const QString& text)
{
    // Only the space character is removed; tabs and line ends stay, which QString::trimmed would
    // take. A text of spaces ends with begin equal to end and gives the empty text.
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin] == QLatin1Char(' ')) ++begin;
    while (end > begin && text[end - 1] == QLatin1Char(' ')) --end;
    return text.mid(begin, end - begin);
}

QVariant Minimo(const QVariant& a, const QVariant& b)
{
    const auto c = compare(a, b);
    // Without an order, as with Null, the answer is b, even if b is the Null one; equal values
    // give b too.
    return c && *c < 0 ? a : b;
}

QVariant Maximo(const QVariant& a, const QVariant& b)
{
    const auto c = compare(a, b);
    return c && *c > 0 ? a : b;
}

}  // namespace Funciones
