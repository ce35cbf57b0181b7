#pragma once

#include <QString>
#include <QVariant>

#include "shell/text/error.h"

namespace Funciones {

// 10 to the power n, as std::pow gives it: read from a table where it is exact (n from 0 to 22), as rounding to a
// number of decimals wants it on every value.
double PotenciaDiez(int n);

// floor(v * 10^n + 0.5) / 10^n in double precision; 0 for Null. 1.005 with 2 decimals gives 1.00. A text reads as
// a Spanish number ("12,5") or, failing that, in the C form ("12.5").
double Redondea(const QVariant& value, int decimals);

// The text form of a number with its decimal comma turned into a point (12,5 -> 12.5); a text that is empty, worth
// zero or without a comma comes back unchanged (0,0 stays 0,0). A text that is not a number sets error 13 and comes
// back unchanged.
QString ComaAPunto(const QString& text, Error* error = nullptr);
QString ComaAPuntoDosDecimales(const QString& text, Error* error = nullptr);

// A whole number right-aligned in width columns with blanks on the left (never cut); Null gives width blanks; a
// value that is not a number is written as its text.
QString FormateaNumero(const QVariant& value, int width);

// For p >= 0: p / (100 + p) * 100 (with p - 10 in place of p when minusTen is set) rounded to 2 decimals, never
// below 0; for p < 0: 0.
double PorcentajeSobreTotal(double p, bool minusTen);

// Requested area of a declared line: round2(round2(sown) x round2(CAP/100 x review/100)).
double SuperficieSolicitada(double supSem, double cap, double autoev);

}  // namespace Funciones
