#pragma once

#include <QString>

#include "shell/text/error.h"

namespace Funciones {

// A file name built from values of the data (a province, an entity code, a number) must be letters and digits, with
// one extension of them: it then names a file in the folder it is built in and no other place. The error
// (ErrorNumber::PathFileAccess) names it.
Error CompruebaNombreFichero(const QString& carpeta, const QString& nombre);

}  // namespace Funciones
