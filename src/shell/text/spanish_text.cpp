/*
 * Turns variant values into Spanish text and reads such text back, with its own handling of digits
 * and separators. Doubles first become a string of decimal digits, and number() and format() then
 * cut, round, pad and punctuate that string, so no binary arithmetic takes part in rounding. The
 * readers check the whole shape of a text before converting it and report failure by an empty
 * optional or an invalid date. formatValue() sits on top: it picks the text, number or date path
 * from the picture's characters and falls back to valueText() when the value does not suit the
 * picture. Nothing is kept between calls except the compiled regular expressions.
 */
#include "shell/text/spanish_text.h"

#include <QRegularExpression>

#include <array>
#include <cmath>

namespace SpanishText {

namespace {

// A double as decimal digits with 15 significant digits, the precision a double holds reliably.
struct Decimal {
    bool negative = false;
    QString intDigits;   // at least one digit
    QString fracDigits;  // no trailing zeros
};

// Prints the number in scientific form and moves the point by the exponent. 1234.5 prints as
// "1.23450000000000e+03", so point is 4 and the 15 digits split into "1234" and "50000000000",
// trimmed to "5". Zero, infinities and NaN all give a plain "0" without a sign.
Decimal decimalOf(double value)
{
    Decimal d;
    d.intDigits = QStringLiteral("0");
    if (value == 0.0 || !std::isfinite(value)) return d;
    d.negative = value < 0;
    // One digit before the point and 14 after it make the 15. The noise beyond them disappears
    // here: 0.1 + 0.2 gives "3.00000000000000e-01" and so "0,3".
    const QString e = QString::number(std::fabs(value), 'e', 14);  // d.dddddddddddddde+XX
    const qsizetype ePos = e.indexOf(QLatin1Char('e'));
    QString digits = e.left(ePos);
    digits.remove(QLatin1Char('.'));
    const int point = e.mid(ePos + 1).toInt() + 1;  // digits before the decimal point
    // The number is below 1 and needs zeros after the point: 0.05 has exponent -2, point is -1,
    // and one zero goes in front of the digits to give "05".
    if (point <= 0) {
        d.fracDigits = QString(-point, QLatin1Char('0')) + digits;
    } else if (point >= digits.size()) {
        // The integer part is longer than the digits held: 1e20 has point 21, so six zeros follow
        // the 15 digits.
        d.intDigits = digits + QString(point - digits.size(), QLatin1Char('0'));
    } else {
        d.intDigits = digits.left(point);
        d.fracDigits = digits.mid(point);
    }
    while (d.fracDigits.endsWith(QLatin1Char('0'))) d.fracDigits.chop(1);
    return d;
}

bool allZeros(const QString& digits)
{
    for (QChar c : digits) {
        if (c != QLatin1Char('0')) return false;
    }
    return true;
}

// Adds one to a string of decimal digits.
QString increment(QString digits)
{
    qsizetype i = digits.size() - 1;
    for (; i >= 0; --i) {
        if (digits[i] == QLatin1Char('9')) {
            digits[i] = QLatin1Char('0');
        } else {
            digits[i] = QChar(digits[i].unicode() + 1);
            return digits;
        }
    }
    // Reached only when no digit could absorb the carry: "999" has become "000" here and leaves as
    // "1000", one digit longer. format() allows for that growth.
    return QLatin1Char('1') + digits;
}

// A point goes before a digit when the digits left, itself included, are a multiple of three:
// "1234567" gets one with six left and one with three left, giving "1.234.567". An empty string
// stays empty.
QString grouped(const QString& digits)
{
    QString out;
    const qsizetype n = digits.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) out += QLatin1Char('.');
        out += digits[i];
    }
    return out;
}

bool isPictureChar(QChar c)
{
    return c == QLatin1Char('#') || c == QLatin1Char('0') || c == QLatin1Char(',') || c == QLatin1Char('.');
}

bool isNumberType(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Double:
    case QMetaType::Float: return true;
    default: return false;
    }
}

bool isIntegerType(const QVariant& v)
{
    return isNumberType(v) && v.typeId() != QMetaType::Double && v.typeId() != QMetaType::Float;
}

// Covers both a variant that holds no value at all and a typed one marked null. Empty texts are a
// separate matter, which formatValue() tests by itself.
bool isNull(const QVariant& v) { return !v.isValid() || v.isNull(); }

QString twoDigits(int n) { return QString::number(n).rightJustified(2, QLatin1Char('0')); }

constexpr std::array<const char*, 12> kMonths = {"enero", "febrero", "marzo",      "abril",   "mayo",      "junio",
                                                 "julio", "agosto",  "septiembre", "octubre", "noviembre", "diciembre"};
// Monday comes first because Qt numbers the days from Monday as 1. The accented names are UTF-8
// bytes, so dayName() has to read them with fromUtf8().
constexpr std::array<const char*, 7> kDays = {"lunes", "martes", "miércoles", "jueves", "viernes", "sábado", "domingo"};

}  // namespace

QString valueText(const QVariant& value)
{
    if (isNull(value)) return {};
    switch (value.typeId()) {
    case QMetaType::QString: return value.toString();
    case QMetaType::Bool: return boolean(value.toBool());
    case QMetaType::Double:
    case QMetaType::Float: return number(value.toDouble());
    // Taken before the signed path below, which cannot hold values above 2^63 - 1.
    case QMetaType::ULongLong: return QString::number(value.toULongLong());
    case QMetaType::QDate: return date(value.toDate());
    case QMetaType::QTime: return time(value.toTime());
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        // A date-time at exactly midnight comes out just like a plain date, so the text alone does
        // not tell the two apart.
        return dt.time() == QTime(0, 0) ? date(dt.date()) : dateTime(dt);
    }
    default: break;
    }
    if (isIntegerType(value)) return number(value.toLongLong());
    return value.toString();
}

QString number(double value)
{
    // Infinities and NaN have to leave before decimalOf(), which would turn them into "0".
    if (!std::isfinite(value)) return QString::number(value);
    const Decimal d = decimalOf(value);
    QString text = d.negative ? QStringLiteral("-") : QString();
    text += d.intDigits;
    if (!d.fracDigits.isEmpty()) text += QLatin1Char(',') + d.fracDigits;
    return text;
}

QString number(qlonglong value) { return QString::number(value); }

QString boolean(bool value) { return value ? QStringLiteral("Verdadero") : QStringLiteral("Falso"); }

// Works on digit strings throughout. 1234.567 through "###,##0.00" has minInt 1, minFrac and
// maxFrac 2: the digits kept are "123456", the next one is 7, so they become "123457" and are
// split again into "1234" and "57", giving "1.234,57".
QString format(double value, const QString& picture)
{
    qsizetype first = -1;
    qsizetype last = -1;
    for (qsizetype i = 0; i < picture.size(); ++i) {
        if (isPictureChar(picture[i])) {
            if (first < 0) first = i;
            last = i;
        }
    }
    // With no picture character there is no place for the number, and the picture itself is the
    // result.
    if (first < 0) return picture;
    // Only what lies before the first and after the last picture character is copied. Other
    // characters between them are neither counted nor written.
    const QString prefix = picture.left(first);
    const QString suffix = picture.mid(last + 1);
    const QString body = picture.mid(first, last - first + 1);
    const qsizetype dot = body.indexOf(QLatin1Char('.'));
    const QString intPicture = dot < 0 ? body : body.left(dot);
    const QString fracPicture = dot < 0 ? QString() : body.mid(dot + 1);
    const bool grouping = intPicture.contains(QLatin1Char(','));
    // The zeros are counted wherever they stand, so "0##" and "##0" ask for the same minimum of
    // one digit.
    const qsizetype minInt = intPicture.count(QLatin1Char('0'));
    const qsizetype minFrac = fracPicture.count(QLatin1Char('0'));
    const qsizetype maxFrac = minFrac + fracPicture.count(QLatin1Char('#'));

    // format() has no text for infinities or NaN and shows them as zero.
    const Decimal d = decimalOf(std::isfinite(value) ? value : 0.0);
    // Padded to one place more than is kept, so that the digit deciding the rounding exists even
    // when the fraction is short or empty.
    QString frac = d.fracDigits.leftJustified(maxFrac + 1, QLatin1Char('0'));
    QString digits = d.intDigits + frac.left(maxFrac);
    // Rounding looks at the decimal digit, not at the binary value: 1.005 through "0.00" becomes
    // "1,01", although the double is slightly below 1.005.
    if (frac[maxFrac] >= QLatin1Char('5')) digits = increment(digits);
    // Split by counting from the right, because a carry may have lengthened the integer part:
    // 9.995 with two decimals goes from "999" to "1000", and so to "10" and "00".
    QString intPart = digits.left(digits.size() - maxFrac);
    QString fracPart = digits.right(maxFrac);
    // The sign is decided after rounding: -0.001 through "0.00" leaves the digits "000" and is
    // written "0,00", without a minus.
    const bool negative = d.negative && !allZeros(digits);

    while (fracPart.size() > minFrac && fracPart.endsWith(QLatin1Char('0'))) fracPart.chop(1);
    while (!intPart.isEmpty() && intPart.startsWith(QLatin1Char('0'))) intPart.remove(0, 1);
    // Leading zeros are gone by now, so only the picture's "0" brings them back: 0.5 gives ",5"
    // through "#.##" and "0,5" through "0.##".
    if (intPart.size() < minInt) intPart = intPart.rightJustified(minInt, QLatin1Char('0'));
    // Comes after the padding so that forced zeros are grouped too: 5 through "0,000" is "0.005".
    if (grouping) intPart = grouped(intPart);

    // The minus goes before the copied prefix, not next to the digits: -5 through "x0" is "-x5".
    QString text = negative ? QStringLiteral("-") : QString();
    text += prefix + intPart;
    if (!fracPart.isEmpty()) text += QLatin1Char(',') + fracPart;
    return text + suffix;
}

std::optional<double> parseNumber(const QString& text)
{
    const QString s = text.trimmed();
    qsizetype i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == QLatin1Char('-') || s[i] == QLatin1Char('+'))) {
        negative = s[i] == QLatin1Char('-');
        ++i;
    }
    const qsizetype comma = s.indexOf(QLatin1Char(','), i);
    const QString intText = comma < 0 ? s.mid(i) : s.mid(i, comma - i);
    const QString fracText = comma < 0 ? QString() : s.mid(comma + 1);
    // Refuses a blank text, a lone sign and a lone comma. One side of the comma may be missing:
    // ",5" and "5," both read.
    if (intText.isEmpty() && fracText.isEmpty()) return std::nullopt;

    QString intDigits;
    if (intText.contains(QLatin1Char('.'))) {
        const QStringList groups = intText.split(QLatin1Char('.'));
        for (qsizetype g = 0; g < groups.size(); ++g) {
            const qsizetype len = groups[g].size();
            // The first group has one to three digits and the others exactly three, so "1.234" is
            // 1234 while "1.5" is refused instead of being taken for a decimal point.
            if (g == 0 ? (len < 1 || len > 3) : len != 3) return std::nullopt;
        }
        intDigits = groups.join(QString());
    } else {
        intDigits = intText;
    }
    for (QChar c : intDigits + fracText) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
    }
    const QString plain = (intDigits.isEmpty() ? QStringLiteral("0") : intDigits) +
                          (fracText.isEmpty() ? QString() : QLatin1Char('.') + fracText);
    bool ok = false;
    const double v = plain.toDouble(&ok);  // QString::toDouble always reads the C form
    if (!ok) return std::nullopt;
    return negative ? -v : v;
}

bool isNumeric(const QVariant& value) { return toNumber(value).has_value(); }

std::optional<double> toNumber(const QVariant& value)
{
    // The database's numbers first, read without Qt's conversions: the checks read thousands of them a run.
    if (value.typeId() == QMetaType::LongLong)
        return static_cast<double>(*static_cast<const qlonglong*>(value.constData()));
    // Reading through the pointer is valid only because the type was checked just before; the cast
    // must match that type exactly.
    if (value.typeId() == QMetaType::Double) return *static_cast<const double*>(value.constData());
    if (isNull(value)) return std::nullopt;
    if (value.typeId() == QMetaType::Bool) return value.toBool() ? 1.0 : 0.0;
    if (isNumberType(value)) return value.toDouble();
    if (value.typeId() == QMetaType::QString) return parseNumber(value.toString());
    return std::nullopt;
}

std::optional<bool> toBoolean(const QVariant& value)
{
    if (value.typeId() == QMetaType::LongLong) return *static_cast<const qlonglong*>(value.constData()) != 0;
    if (value.typeId() == QMetaType::Double) return *static_cast<const double*>(value.constData()) != 0.0;
    if (isNull(value)) return std::nullopt;
    if (value.typeId() == QMetaType::Bool) return value.toBool();
    if (isNumberType(value)) return value.toDouble() != 0.0;
    if (value.typeId() != QMetaType::QString) return std::nullopt;
    const QString s = value.toString().trimmed();
    if (s.compare(QStringLiteral("Verdadero"), Qt::CaseInsensitive) == 0 ||
        s.compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (s.compare(QStringLiteral("Falso"), Qt::CaseInsensitive) == 0 ||
        s.compare(QStringLiteral("False"), Qt::CaseInsensitive) == 0)
        return false;
    // Reached only by texts that are none of the four words: "0,0" is false, "2" is true.
    if (const auto n = parseNumber(s)) return *n != 0.0;
    return std::nullopt;
}

QString date(const QDate& d)
{
    if (!d.isValid()) return {};
    return twoDigits(d.day()) + QLatin1Char('/') + twoDigits(d.month()) + QLatin1Char('/') +
           QString::number(d.year()).rightJustified(4, QLatin1Char('0'));
}

QString time(const QTime& t)
{
    if (!t.isValid()) return {};
    return twoDigits(t.hour()) + QLatin1Char(':') + twoDigits(t.minute()) + QLatin1Char(':') + twoDigits(t.second());
}

QString dateTime(const QDateTime& dt)
{
    if (!dt.isValid()) return {};
    return date(dt.date()) + QLatin1Char(' ') + time(dt.time());
}

QString ddmmyy(const QDate& d)
{
    if (!d.isValid()) return {};
    return twoDigits(d.day()) + twoDigits(d.month()) + twoDigits(d.year() % 100);
}

int fullYear(int year)
{
    if (year >= 0 && year < 100) return year < 30 ? 2000 + year : 1900 + year;
    return year;
}

QDate parseDate(const QString& text)
{
    static const QRegularExpression re(QStringLiteral("^\\s*(\\d{1,2})[/-](\\d{1,2})[/-](\\d{2}|\\d{4})\\s*$"));
    const QRegularExpressionMatch m = re.match(text);
    if (!m.hasMatch()) return {};
    const QString y = m.captured(3);
    // The length of the text decides, not its value: "13" becomes 2013, while "0013" stays the
    // year 13.
    const int year = y.size() == 2 ? fullYear(y.toInt()) : y.toInt();
    // The pattern does not check ranges. An impossible day such as 31/02 gives an invalid QDate,
    // which is how callers learn of it.
    return QDate(year, m.captured(2).toInt(), m.captured(1).toInt());
}

QDateTime parseDateTime(const QString& text)
{
    // The first part is any run without blanks, since parseDate() judges it afterwards. It wants
    // the day first, so an ISO date fails here.
    static const QRegularExpression re(QStringLiteral("^\\s*(\\S+)\\s+(\\d{1,2}):(\\d{2})(?::(\\d{2}))?\\s*$"));
    const QRegularExpressionMatch m = re.match(text);
    if (!m.hasMatch()) return {};
    const QDate d = parseDate(m.captured(1));
    const QTime t(m.captured(2).toInt(), m.captured(3).toInt(), m.captured(4).isEmpty() ? 0 : m.captured(4).toInt());
    // Both are checked because QDateTime puts midnight in place of an invalid time when the date
    // is valid, which would let "25:00" through.
    if (!d.isValid() || !t.isValid()) return {};
    return QDateTime(d, t);
}

QDate toDate(const QVariant& value)
{
    if (isNull(value)) return {};
    switch (value.typeId()) {
    case QMetaType::QDate: return value.toDate();
    case QMetaType::QDateTime: return value.toDateTime().date();
    case QMetaType::QString: break;
    default: return {};
    }
    // A time after the date is allowed but not captured, so it has no effect on the result.
    static const QRegularExpression iso(
        QStringLiteral("^\\s*(\\d{4})-(\\d{2})-(\\d{2})(?:[ T]\\d{2}:\\d{2}(?::\\d{2})?)?\\s*$"));
    const QString s = value.toString();
    const QRegularExpressionMatch m = iso.match(s);
    // A text in ISO shape is settled here, even when its date is impossible; the Spanish forms are
    // not tried after it.
    if (m.hasMatch()) return QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    const QDate d = parseDate(s);
    if (d.isValid()) return d;
    return parseDateTime(s).date();
}

QString monthName(int month)
{
    if (month < 1 || month > 12) return {};
    return QString::fromUtf8(kMonths[month - 1]);
}

QString dayName(int dayOfWeek)
{
    if (dayOfWeek < 1 || dayOfWeek > 7) return {};
    return QString::fromUtf8(kDays[dayOfWeek - 1]);
}

QString longDate(const QDate& d)
{
    if (!d.isValid()) return {};
    return dayName(d.dayOfWeek()) + QStringLiteral(", ") + QString::number(d.day()) + QStringLiteral(" de ") +
           monthName(d.month()) + QStringLiteral(" de ") + QString::number(d.year());
}

QString count(qsizetype n, const QString& singular, const QString& plural)
{
    return QString::number(n) + QLatin1Char(' ') + (n == 1 ? singular : plural);
}

QString selected(int n, const QString& singular, const QString& plural)
{
    return (n == 1 ? QStringLiteral("Se ha seleccionado ") : QStringLiteral("Se han seleccionado ")) +
           count(n, singular, plural);
}

namespace {

// "," and "." alone do not make a number picture, so "dd.mm.yyyy" still reaches the date path.
bool isNumberPicture(const QString& picture)
{
    return picture.contains(QLatin1Char('#')) || picture.contains(QLatin1Char('0'));
}

// Walks the picture in runs of one repeated letter, in either case. There is no way to quote a
// letter: a "d", "m", "y", "h", "n" or "s" meant as plain text is replaced too.
QString formatDate(const QDateTime& dt, const QString& picture)
{
    QString out;
    // Tells minutes from months. An hour sets it, ":" and blanks keep it, anything else clears it:
    // in "dd/mm/yyyy hh:mm" the first "mm" follows "/" and is the month, the second follows "hh:"
    // and is the minutes.
    bool afterHour = false;
    qsizetype i = 0;
    while (i < picture.size()) {
        const QChar c = picture[i].toLower();
        qsizetype n = 1;
        while (i + n < picture.size() && picture[i + n].toLower() == c) ++n;
        const QDate d = dt.date();
        const QTime t = dt.time();
        switch (c.unicode()) {
        case 'd': out += n >= 2 ? twoDigits(d.day()) : QString::number(d.day()); break;
        case 'm':
            // Minutes have two digits even for a single "m". Three letters are not taken as
            // minutes and give the month number without padding.
            if (afterHour && n <= 2)
                out += twoDigits(t.minute());
            else if (n >= 4)
                out += monthName(d.month());
            else
                out += n == 2 ? twoDigits(d.month()) : QString::number(d.month());
            break;
        case 'y': out += n >= 4 ? QString::number(d.year()) : twoDigits(d.year() % 100); break;
        case 'h': out += n >= 2 ? twoDigits(t.hour()) : QString::number(t.hour()); break;
        case 'n': out += twoDigits(t.minute()); break;
        case 's': out += twoDigits(t.second()); break;
        // Copied from the picture and not from c, which has been lowered, so the letter case
        // survives.
        default: out += picture.mid(i, n); break;
        }
        if (c == QLatin1Char('h'))
            afterHour = true;
        else if (c != QLatin1Char(':') && c != QLatin1Char(' '))
            afterHour = false;
        i += n;
    }
    return out;
}

// "@" stands for one character: the text fills the placeholders from the right, the ones left over show blanks,
// and a text longer than the placeholders keeps its first characters in front.
QString formatText(const QString& text, const QString& picture)
{
    QString out;
    qsizetype next = text.size();
    for (qsizetype i = picture.size() - 1; i >= 0; --i) {
        if (picture[i] != QLatin1Char('@'))
            out.prepend(picture[i]);
        else
            out.prepend(next > 0 ? text[--next] : QLatin1Char(' '));
    }
    // next is now the number of characters that found no place: "12345" through "@@-@@" leaves one
    // and gives "123-45", while "1234" leaves none and gives "12-34".
    return text.left(next) + out;
}

}  // namespace

QString formatValue(const QVariant& value, const QString& pattern)
{
    if (isNull(value)) return {};
    // Without this, a picture of "@" would turn an empty text into blanks.
    if (value.typeId() == QMetaType::QString && value.toString().isEmpty()) return {};
    if (pattern.isEmpty()) return valueText(value);
    // The named formats the layouts use.
    if (pattern.compare(QLatin1String("General Number"), Qt::CaseInsensitive) == 0) {
        const std::optional<double> n = toNumber(value);
        // Booleans also convert to a number, so they are held back here to keep their word. A
        // number picture further down does show them as 1 or 0.
        return n && value.typeId() != QMetaType::Bool ? number(*n) : valueText(value);
    }
    const QString picture =
        pattern.compare(QLatin1String("Short Date"), Qt::CaseInsensitive) == 0 ? QStringLiteral("dd/mm/yyyy") : pattern;
    // Tested before the number picture, so one with both "@" and "0" is treated as text and its
    // "0" is copied.
    if (picture.contains(QLatin1Char('@'))) return formatText(valueText(value), picture);
    if (isNumberPicture(picture)) {
        const std::optional<double> n = toNumber(value);
        return n ? format(*n, picture) : valueText(value);
    }
    QDateTime dt;
    if (value.typeId() == QMetaType::QDateTime) {
        dt = value.toDateTime();
    } else if (value.typeId() == QMetaType::QTime) {
        // A time needs a day to become a date-time. This fixed one shows up if the picture also
        // asks for a date.
        dt = QDateTime(QDate(1899, 12, 30), value.toTime());
    } else if (value.typeId() == QMetaType::QString && value.toString().size() > 10) {
        const QString s = value.toString();
        // The first 19 characters are the whole "yyyy-MM-dd HH:mm:ss", so a fraction after the
        // seconds does not spoil the reading.
        dt = QDateTime::fromString(s.left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        if (!dt.isValid()) dt = parseDateTime(s);
    }
    // Plain dates and texts with a date alone end up here and get midnight as their time.
    if (!dt.isValid()) {
        const QDate d = toDate(value);
        if (d.isValid()) dt = QDateTime(d, QTime(0, 0));
    }
    return dt.isValid() ? formatDate(dt, picture) : valueText(value);
}

}  // namespace SpanishText
