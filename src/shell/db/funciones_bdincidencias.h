#pragma once

#include <QString>

class Prompter;
class cClaseDatosDAO;

namespace Funciones {

// Opens the agency's incidences database (the database folder's "Incidencias.mdb") into the global data object.
// Failures are told to the user through the prompter; the global then stays as it was.
void AbreBDIncidencias(Prompter& prompter, const QString& path = QString());
// Closes it; nothing happens when it is not open.
void CierraBDIncidencias();
// The open incidences database, or nullptr. Its connection is the object's Conexion().
cClaseDatosDAO* oDatosIncidencias();

}  // namespace Funciones
