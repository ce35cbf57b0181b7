#pragma once

#include <QString>

class Prompter;

namespace Funciones {

// The one save confirmation of the editing windows: the warnings collected by the save's checks (each followed by
// two line breaks) and "¿Desea guardar los datos?", question icon, Yes/No/Cancel. True only for Yes.
bool ConfirmaGuardarDatos(Prompter& prompter, const QString& avisos);

}  // namespace Funciones
