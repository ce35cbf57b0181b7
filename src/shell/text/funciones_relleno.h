#pragma once

#include <QString>
#include <QVariant>

// Fixed-width fields of the exchange files: the value's text, trimmed, padded to the width and never cut. Widths
// count characters.
namespace Funciones {

// The trimmed text followed by (width - its length) copies of fill.
QString RellenarDerecha(const QVariant& value, int width, const QString& fill);
// The trimmed text preceded by (width - its length) copies of fill; -5 to 4 with "0" gives "00-5".
QString RellenarIzquierda(const QVariant& value, int width, const QString& fill);
// The same for a text and a one-character fill, padded in place.
QString RellenarDerecha(const QString& text, int width, QChar fill);
QString RellenarIzquierda(const QString& text, int width, QChar fill);
// Blanks on the right; Null is empty.
QString RellenaEspacios(const QVariant& value, int width);
// Zeros on the left; Null is empty, so it gives width zeros.
QString RellenaCeros(const QVariant& value, int width);
QString RellenaCerosCopia(const QVariant& value, int width);
// A variety code in three digits; "..." (no variety) gives "000".
QString FormateaVariedad(const QVariant& value);

}  // namespace Funciones
