#pragma once

#include <QDate>
#include <QString>
#include <QVariant>

namespace Funciones {

// Reads "ddmmyy": characters 1-2 the day, 3-4 the month, the last two the year (so "ddmmyyyy" reads the same);
// two-digit years fall in 1930-2029. On success sets date and returns true; otherwise leaves it untouched.
bool TextoAFecha(const QString& text, QDate& date);
// The date TextoAFecha reads, or an invalid date.
QDate FechaDesdeTexto(const QString& text);
// "ddmmyy" of a date value (a date, or a text holding one as the database keeps it); "000000" for Null or a blank
// text; any other value as its own text.
QString FechaDDMMAA(const QVariant& value);
// "5 de MARZO de 2013"
QString FechaConMesEnLetra(const QDate& date);

}  // namespace Funciones
