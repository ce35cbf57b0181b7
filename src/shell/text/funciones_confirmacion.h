#pragma once

#include <QString>

class Prompter;

namespace Funciones {

// The one save confirmation of the editing windows: the warnings collected by the save's checks (each followed by
// two line breaks) and "¿Desea guardar los datos?", question icon, Yes/No/Cancel. True only for Yes.
bool ConfirmaGuardarDatos(Prompter& prompter, const QString& avisos);

// The answer to an option whose window or procedure is not part of this version: "La opción «nombre» no está
// disponible en esta versión del programa." (information). Nothing else happens.
void NoDisponible(Prompter& prompter, const QString& nombre);

}  // namespace Funciones
