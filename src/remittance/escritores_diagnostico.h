#pragma once

#include "remittance/bloque.h"

// The writers of the diagnostic, allegation and amount records, which close an application's block and do not
// enter its control code.
namespace Remesar {

Error ExportarDIAGNOSTICO(Bloque& b);  // ERR: one per main finding
Error ExportarALEGACIONES(Bloque& b);  // ALE: one per allegation of type 97, 98 or 99
Error ExportarIMP(Bloque& b);          // IMP
Error ExportarI38(Bloque& b);          // I38

// The type letter of an allegation (97 "P", 98 "I", 99 "A"); empty for any other type, which is not sent.
QString LetraAlegacion(const QVariant& tipo);

}  // namespace Remesar
