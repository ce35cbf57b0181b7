#pragma once

#include <QString>
#include <QVariant>

#include "shell/text/error.h"

// Stored flags, check boxes and the "S"/"N" of forms and files.
namespace Funciones {

// "S" for a true value, "N" for a false one; the empty text when the value does not read as a flag.
QString BooleanoSN(const QVariant& value);
// "N" for Null or a blank text; otherwise "S" or "N" as the value reads as a flag. A text that is no flag gives "N"
// and sets error 13.
QString ValorSN(const QVariant& value, Error* error = nullptr);
// A blank when the value's text is empty, else BooleanoSN.
QString ValorSNBlanco(const QVariant& value);
// True only for a checked box (1); 0 and grey (2) are False.
bool CheckABooleano(long value);
// 1 when the stored flag is non-zero, else 0.
int BooleanoACheck(long value);
// True only for 1.
bool EnteroABooleano(long value);
// True only for "S".
bool SNABooleano(const QString& text);
// "Si" for "S", "No" for any other text.
QString SNASiNo(const QString& text);

}  // namespace Funciones
