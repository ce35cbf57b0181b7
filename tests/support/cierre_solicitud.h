#pragma once

#include <QString>

class Prompter;
class cClaseDatosADO;

// Closes an application as the final print will: its block written with Remesar::Exportar into a working file of
// the folder, its code from Funciones::CalculaDC, the verification without comparing codes; then, in one
// transaction, state 2, the code, the version date and number, the printed version and code, and the print date
// (the data object's today). The code; -1, with the failure added to the test, when a step refused.
long CierraSolicitud(cClaseDatosADO& datos, Prompter& prompter, const QString& cifNif, int solicitud,
                     const QString& carpeta, bool modificacion = false);
