/*
 * Pads trimmed texts to a width on either side. The QVariant overloads turn the value into text
 * and add what fillFor builds, while the QChar overloads use Qt's justification. The type of the
 * fill picks between them, and the named helpers below end in the QVariant ones.
 */
#include "shell/text/funciones_relleno.h"

#include "shell/text/funciones_valores.h"

namespace Funciones {

namespace {

QString fillFor(const QString& text, int width, const QString& fill)
{
    const qsizetype missing = width - text.size();
    // One copy of fill goes in per missing character, so only a one-character fill meets the
    // width: "x" to 3 with "ab" gives five characters.
    return missing > 0 ? fill.repeated(missing) : QString();
}

}  // namespace

QString RellenarDerecha(const QVariant& value, int width, const QString& fill)
{
    const QString text = QuitaEspacios(NuloACadena(value));
    return text + fillFor(text, width, fill);
}

QString RellenarIzquierda(const QVariant& value, int width, const QString& fill)
{
    const QString text = QuitaEspacios(NuloACadena(value));
    return fillFor(text, width, fill) + text;
}

QString RellenarDerecha(const QString& text, int width, QChar fill)
{
    const QString t = QuitaEspacios(text);
    return t.size() < width ? t.leftJustified(width, fill) : t;
}

QString RellenarIzquierda(const QString& text, int width, QChar fill)
{
    const QString t = QuitaEspacios(text);
    return t.size() < width ? t.rightJustified(width, fill) : t;
}

QString RellenaEspacios(const QVariant& value, int width) { return RellenarDerecha(value, width, QStringLiteral(" ")); }

QString RellenaCeros(const QVariant& value, int width) { return RellenarIzquierda(value, width, QStringLiteral("0")); }

QString RellenaCerosCopia(const QVariant& value, int width) { return RellenaCeros(value, width); }

QString FormateaVariedad(const QVariant& value)
{
    QString code = NuloACadena(value);
    // The "00" is then padded like any other code, to "000"; Null ends as "000" too.
    if (code == QLatin1String("...")) code = QStringLiteral("00");
    return RellenaCeros(code, 3);
}

}  // namespace Funciones
