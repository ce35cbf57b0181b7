#pragma once

#include <QString>
#include <QVariant>

// Guards for field values that may be Null (a null QVariant) or Empty (an empty QString).
namespace Funciones {

// The empty text for Null, else the value's Spanish text form (SpanishText::valueText).
QString NuloACadena(const QVariant& value);
// The value unchanged when it is numeric (a number, a Boolean or a text that reads as a number, which stays a
// text); 0 for Null, Empty, dates and other texts. Never fails.
QVariant NuloACero(const QVariant& value);
// The value as a double: 0 when Null or not numeric.
double NuloACeroDoble(const QVariant& value);
// A double as a value.
QVariant ValorDoble(double value);
// The text without leading and trailing blanks (spaces only, as the fixed-width fields pad).
QString QuitaEspacios(const QString& text);
// a when a < b (a > b for Maximo), else b; b as well when an operand is Null. Numbers compare numerically, texts by
// character codes, a number is below a text that does not read as a number.
QVariant Minimo(const QVariant& a, const QVariant& b);
QVariant Maximo(const QVariant& a, const QVariant& b);

}  // namespace Funciones
