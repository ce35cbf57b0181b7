/*
 * Converts between dates and the texts used for them, leaving parsing and month names to
 * SpanishText. Reading rebuilds the text with slashes first: "050313" and "05032013" both become
 * "05/03/13".
 */
#include "shell/text/funciones_fechas.h"

#include "shell/text/funciones_valores.h"
#include "shell/text/spanish_text.h"

namespace Funciones {

bool TextoAFecha(const QString& text, QDate& date)
{
    const QString dd = text.left(2);
    const QString mm = text.mid(2, 2);
    const QString yy = text.right(2);
    const QDate d = SpanishText::parseDate(dd + QLatin1Char('/') + mm + QLatin1Char('/') + yy);
    if (!d.isValid()) return false;
    date = d;
    return true;
}

QDate FechaDesdeTexto(const QString& text)
{
    QDate d;
    // The result can be ignored: on failure d keeps its initial invalid date.
    TextoAFecha(text, d);
    return d;
}

QString FechaDDMMAA(const QVariant& value)
{
    if (QuitaEspacios(NuloACadena(value)).isEmpty()) return QStringLiteral("000000");
    const QDate d = SpanishText::toDate(value);
    if (d.isValid()) return SpanishText::ddmmyy(d);
    // Text that is no date passes through unchanged, so the result is not always six characters
    // long.
    return NuloACadena(value);
}

QString FechaConMesEnLetra(const QDate& date)
{
    if (!date.isValid()) return {};
    return QString::number(date.day()) + QStringLiteral(" de ") + SpanishText::monthName(date.month()).toUpper() +
           QStringLiteral(" de ") + QString::number(date.year());
}

}  // namespace Funciones
