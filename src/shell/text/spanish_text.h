#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <QVariant>

#include <optional>

// Numbers, dates and flags as text in the formats of Spain (decimal comma, dd/mm/yyyy), fixed here and never taken
// from the machine's locale. Every text a user sees or a file carries goes through these.
namespace SpanishText {

// The text form of a field value: a text is itself; an integer its digits; a double in full (up to 15 significant
// digits, decimal comma, no grouping: 1234,56); a date dd/mm/yyyy (a date-time adds " hh:mm:ss" when its time is
// not midnight); a Boolean "Verdadero" or "Falso"; Null and Empty the empty text.
QString valueText(const QVariant& value);

QString number(double value);
QString number(qlonglong value);
QString boolean(bool value);

// A number through a picture of "#", "0", "," (thousands, written ".") and "." (decimal point, written ","), as in
// "#####0.00" or "###,##0.00"; "0" forces a digit, "#" shows one when there is one. Rounds half away from zero on
// the number's 15-digit decimal form. Other characters before or after the digits are copied.
QString format(double value, const QString& picture);

// Reads "1234,56", "-0,5", ",5", "1.234,56" (points only between groups of three), blanks around allowed.
std::optional<double> parseNumber(const QString& text);
// True for a value that is a number, a Boolean or a text that reads as a number.
bool isNumeric(const QVariant& value);
// A value as a number: numbers, Booleans (1 and 0, as the database keeps them) and numeric texts; nothing for
// anything else (Null, Empty, dates, other texts).
std::optional<double> toNumber(const QVariant& value);
// A value as a flag: Booleans, numbers (non-zero is true), the texts "Verdadero"/"Falso"/"True"/"False" in any
// letter case and numeric texts; nothing for anything else (Null, Empty, other texts, dates).
std::optional<bool> toBoolean(const QVariant& value);

QString date(const QDate& date);              // 01/02/2013
QString time(const QTime& time);              // 09:05:00
QString dateTime(const QDateTime& dateTime);  // 01/02/2013 09:05:00
QString ddmmyy(const QDate& date);            // 010213

// Reads d/m/yy, d/m/yyyy (also with "-"); two-digit years fall in 1930-2029. An invalid date when it is none.
QDate parseDate(const QString& text);
// Reads "dd/mm/yyyy hh:mm:ss" (seconds optional); an invalid date-time when it is none.
QDateTime parseDateTime(const QString& text);
// Reads a date held by a value: a date, a date-time, or a text in ISO (as the database keeps dates) or Spanish form.
QDate toDate(const QVariant& value);
// The year of a two-digit year (30 -> 1930, 29 -> 2029); other years as they are.
int fullYear(int year);

// "enero" ... "diciembre" (month 1-12); the empty text for any other number.
QString monthName(int month);
// "lunes" ... "domingo" (Qt's day of week 1-7).
QString dayName(int dayOfWeek);
// "martes, 5 de marzo de 2013"
QString longDate(const QDate& date);

// A count and its noun as Spanish writes them, the noun agreeing with the number: "1 solicitud", "3 solicitudes",
// "0 solicitudes". Status bars and count labels show their rows so.
QString count(qsizetype n, const QString& singular, const QString& plural);

// How a question about the selected rows begins, the verb and the noun agreeing with the count: "Se ha seleccionado
// 1 solicitud", "Se han seleccionado 3 solicitudes". One row takes the singular as Spanish writes it, never "Se han
// seleccionado 1 solicitud": nothing stored or sent depends on these words, so they follow the language.
QString selected(int n, const QString& singular, const QString& plural);

// A field value through a report field's picture. A number picture (one with "#" or "0") formats numbers and numeric
// values with format() and leaves other values as their text; a date picture is made of "d", "dd", "m", "mm",
// "mmmm" (month name), "yy", "yyyy", "hh", "nn" (or "mm" after "hh"), "ss" and other characters copied, and formats
// dates, date-times and date texts; a text picture of "@" (one character each, filled from the right, blanks
// where the text runs out) formats the value's text; "Short Date" is "dd/mm/yyyy" and "General Number" a number in
// full (number()); no picture gives valueText(). Null and Empty give the empty text.
QString formatValue(const QVariant& value, const QString& picture);

}  // namespace SpanishText
