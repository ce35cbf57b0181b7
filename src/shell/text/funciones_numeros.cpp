/*
 * Rounds, formats and converts numbers, reading texts through SpanishText. Redondea carries the
 * arithmetic: it takes its scale from PotenciaDiez, and PorcentajeSobreTotal and
 * SuperficieSolicitada round through it. ComaAPunto edits the text itself, so the decimals stay as
 * written, while FormateaNumero leaves the padding to RellenarIzquierda.
 */
#include "shell/text/funciones_numeros.h"

#include <cmath>
#include <iterator>

#include "shell/text/funciones_relleno.h"
#include "shell/text/funciones_valores.h"
#include "shell/text/spanish_text.h"
#include "shell/text/system_errors.h"

namespace Funciones {

double PotenciaDiez(int n)
{
    static constexpr double kPotencias[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                            1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    // The range test also guards the array index; a negative n goes to std::pow.
    return n >= 0 && n < static_cast<int>(std::size(kPotencias)) ? kPotencias[n] : std::pow(10.0, n);
}

double Redondea(const QVariant& value, int decimals)
{
    if (value.isNull() || !value.isValid()) return 0.0;
    // A text is read in its Spanish form first ("12,5"), then in the C form SQLite may hand back ("12.5").
    const double v = SpanishText::toNumber(value).value_or(value.toDouble());
    const double scale = PotenciaDiez(decimals);
    // Halves go upwards, also below zero: with 0 decimals 2.5 gives 3 and -2.5 gives -2.
    return std::floor(v * scale + 0.5) / scale;
}

QString ComaAPunto(const QString& text, Error* error)
{
    if (text.isEmpty()) return text;
    const auto v = SpanishText::parseNumber(text);
    if (!v) {
        if (error) *error = SystemError::make(ErrorNumber::TypeMismatch, text);
        return text;
    }
    const qsizetype comma = text.indexOf(QLatin1Char(','));
    if (*v == 0.0 || comma < 0) return text;
    // A grouped text that parseNumber accepts loses its points before the new one is added:
    // "1.234,50" gives "1234.50".
    QString whole = text.left(comma);
    whole.remove(QLatin1Char('.'));  // thousands points, should a caller pass a grouped text
    return whole + QLatin1Char('.') + text.mid(comma + 1);
}

QString ComaAPuntoDosDecimales(const QString& text, Error* error) { return ComaAPunto(text, error); }

QString FormateaNumero(const QVariant& value, int width)
{
    QString text;
    if (const auto n = SpanishText::toNumber(value)) {
        // Width 5 builds the pattern "####0"; max keeps the repeat count from going negative when
        // width is 0.
        text = SpanishText::format(*n, QString(std::max(0, width - 1), QLatin1Char('#')) + QLatin1Char('0'));
    } else {
        text = QuitaEspacios(NuloACadena(value));
    }
    return RellenarIzquierda(text, width, QStringLiteral(" "));
}

double PorcentajeSobreTotal(double p, bool minusTen)
{
    if (p < 0) return 0.0;
    const double q = minusTen ? p - 10.0 : p;
    // A p of 25 gives 25 / 125 * 100 = 20; with minusTen, 15 / 115 * 100 = 13.04.
    const double r = Redondea(q / (100.0 + q) * 100.0, 2);
    // Reached with minusTen when p is below 10, as q is then negative.
    return r < 0 ? 0.0 : r;
}

double SuperficieSolicitada(double supSem, double cap, double autoev)
{
    const auto r2 = [](double v) { return Redondea(v, 2); };
    // The factors are rounded before the product, which can change the result. With 10.256, 80 and
    // 90: 10.26 * 0.72 = 7.3872, so 7.39.
    return r2(r2(supSem) * r2(cap / 100.0 * autoev / 100.0));
}

}  // namespace Funciones
