/*
 * Reads the listing page format from the settings and keeps one copy for the process. InitInformes
 * has LeeFormatoPagina start from the defaults, where a Reader overwrites each field whose key
 * holds a usable value, and stores the result in current(). formatoPagina hands out that same
 * object, so reports formatted after InitInformes see what it read.
 */
#include "shell/report/page_format.h"

#include <QSettings>

#include <cmath>
#include <optional>

#include "shell/text/spanish_text.h"
#include "shell/text/system_errors.h"

namespace Funciones {

namespace {

FormatoPagina& current()
{
    // Built on first use, so it does not depend on the initialisation order of other statics.
    static FormatoPagina format;
    return format;
}

// Half to even, as the integer conversion of the settings always did.
double roundHalfEven(double v)
{
    const double whole = std::floor(v);
    const double rest = v - whole;
    // 2.5 has the whole part 2, which is even, and gives 2; 3.5 has 3 and gives 4.
    if (rest > 0.5 || (rest == 0.5 && std::fmod(whole, 2.0) != 0.0)) return whole + 1.0;
    return whole;
}

// A number in the settings: the Spanish form, or a decimal point where there is no comma ("1.5").
std::optional<double> settingNumber(const QString& text)
{
    if (auto n = SpanishText::parseNumber(text)) return n;
    if (!text.contains(QLatin1Char(',')) && text.count(QLatin1Char('.')) == 1)
        return SpanishText::parseNumber(QString(text).replace(QLatin1Char('.'), QLatin1Char(',')));
    return std::nullopt;
}

// Each reading method leaves its value untouched when the key is absent, empty or, for numbers,
// unreadable, so the caller's default stands.
class Reader {
public:
    explicit Reader(Error* error) : error_(error) { settings_.beginGroup(QStringLiteral("Formato_Pagina")); }

    void text(const char* key, QString& value) const
    {
        const QString v = raw(key);
        if (!v.isEmpty()) value = v;
    }

    void flag(const char* key, bool& value) const
    {
        const QString v = raw(key);
        if (!v.isEmpty()) value = v == QLatin1String("V");
    }

    // A size, rounded to an integer.
    void size(const char* key, int& value) const
    {
        if (const auto n = number(key)) value = static_cast<int>(roundHalfEven(*n));
    }

    void margin(const char* key, int& value) const
    {
        if (const auto n = number(key)) value = MargenEnTwips(*n);
    }

private:
    QString raw(const char* key) const { return settings_.value(QLatin1String(key)).toString().trimmed(); }

    std::optional<double> number(const char* key) const
    {
        const QString v = raw(key);
        if (v.isEmpty()) return std::nullopt;
        const auto n = settingNumber(v);
        // Only the first bad value is reported: later ones must not replace it. A null error means
        // that the caller wants no report.
        if (!n && error_ && !error_->isSet())
            *error_ = SystemError::make(ErrorNumber::TypeMismatch,
                                        QStringLiteral("Formato_Pagina\\%1 = %2").arg(QLatin1String(key), v));
        return n;
    }

    QSettings settings_;
    Error* error_;
};

}  // namespace

int MargenEnTwips(double centimetres)
{
    // For 3 cm, 3 / 2.54 * 720 = 850.4, so 850 twips, the default bottom margin.
    return static_cast<int>(std::lround(roundHalfEven(centimetres) / 2.54 * 1440.0 / 2.0));
}

FormatoPagina LeeFormatoPagina(Error* error)
{
    FormatoPagina f;
    const Reader r(error);
    r.text("HeadFontName", f.sHeadFontName);
    r.size("HeadFontSize", f.iHeadFontSize);
    r.flag("HeadFontBold", f.bHeadFontBold);
    r.text("TitleFontName", f.sTitleFontName);
    r.text("FieldFontName", f.sFieldFontName);
    r.size("FieldFontSize", f.iFieldFontSize);
    r.flag("FieldFontBold", f.bFieldFontBold);
    r.text("FootFontName", f.sFootFontName);
    r.size("FootFontSize", f.iFootFontSize);
    r.flag("FootFontBold", f.bFootFontBold);
    r.margin("MargenTop", f.lMargenTop);
    r.margin("MargenBottom", f.lMargenBottom);
    r.margin("MargenLeft", f.lMargenLeft);
    r.margin("MargenRight", f.lMargenRight);
    return f;
}

Error InitInformes()
{
    Error error;
    // Stored even when a value was bad: the good settings apply and the bad ones stay at their
    // defaults.
    current() = LeeFormatoPagina(&error);
    if (error) error.at(QStringLiteral("Funciones"), QStringLiteral("InitInformes"));
    return error;
}

const FormatoPagina& formatoPagina() { return current(); }

}  // namespace Funciones
