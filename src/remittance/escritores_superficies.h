#pragma once

#include "remittance/bloque.h"

// The writers of the area declaration records.
namespace Remesar {

Error ExportarRAS(Bloque& b);      // RAS
Error ExportarPAC(Bloque& b);      // PC1, PC3, PC4, PC5: the enclosure lines of those forms
Error ExportarREM(Bloque& b);      // PC7: the enclosure lines of the sugar-beet form
Error ExportarCER(Bloque& b);      // CER, always one line
Error ExportarPCE(Bloque& b);      // PCE
Error ExportarCROQUIS(Bloque& b);  // CRQ
Error ExportarCRS(Bloque& b);      // CRS

// A coordinate as the sketch records carry it: the digits of its plain decimal text without the separator, and
// how many of them are decimals.
void DigitosCoordenada(const QVariant& valor, QString& digitos, int& decimales);

}  // namespace Remesar
