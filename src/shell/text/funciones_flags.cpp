/*
 * Converts between stored flags, check-box values and the letters S and N, keeping no state.
 * Reading a value as a flag is left to SpanishText::toBoolean, and the functions that start from a
 * QVariant differ in what they answer when it yields nothing.
 */
#include "shell/text/funciones_flags.h"

#include "shell/text/funciones_valores.h"
#include "shell/text/spanish_text.h"
#include "shell/text/system_errors.h"

namespace Funciones {

QString BooleanoSN(const QVariant& value)
{
    const auto b = SpanishText::toBoolean(value);
    if (!b) return {};
    return *b ? QStringLiteral("S") : QStringLiteral("N");
}

QString ValorSN(const QVariant& value, Error* error)
{
    // Tested before toBoolean so that Null and a text of spaces give a plain N; past this point an
    // unreadable value is an error.
    if (QuitaEspacios(NuloACadena(value)).isEmpty()) return QStringLiteral("N");
    const auto b = SpanishText::toBoolean(value);
    if (!b) {
        if (error) *error = SystemError::make(ErrorNumber::TypeMismatch, NuloACadena(value));
        return QStringLiteral("N");
    }
    return *b ? QStringLiteral("S") : QStringLiteral("N");
}

QString ValorSNBlanco(const QVariant& value)
{
    // Nothing is trimmed here, so a text of spaces goes on to BooleanoSN.
    if (NuloACadena(value).isEmpty()) return QStringLiteral(" ");
    return BooleanoSN(value);
}

bool CheckABooleano(long value) { return value == 1; }

int BooleanoACheck(long value) { return value != 0 ? 1 : 0; }

bool EnteroABooleano(long value) { return value == 1; }

bool SNABooleano(const QString& text) { return text == QLatin1String("S"); }

QString SNASiNo(const QString& text) { return SNABooleano(text) ? QStringLiteral("Si") : QStringLiteral("No"); }

}  // namespace Funciones
