#pragma once

#include <QString>

class Prompter;
class cClaseDatosADO;

namespace Funciones {
class BarraProgreso;
}

namespace ResumenGanaderas {

using Funciones::BarraProgreso;

// The livestock amount of the application: always 0, written to FDE3IMPVCN of its D00DE3 row (when the row exists)
// after the unit amounts have been read. The row stays in the data object's buffer for the caller to go on with.
// False after an error, which has been reported.
bool GuardaImporteGanaderia(cClaseDatosADO& datos, Prompter& prompter, const QString& cifNif, int solicitud,
                            BarraProgreso& barra);

// Reads the livestock unit amounts (M00IAG, CLAVE "1") and the application's D00GAN row into the data object's
// buffers; no livestock amount is computed from them. Always 0; an error is reported.
int CalculaImportesGanaderia(cClaseDatosADO& datos, Prompter& prompter, const QString& cifNif, int solicitud,
                             BarraProgreso& barra);

}  // namespace ResumenGanaderas
