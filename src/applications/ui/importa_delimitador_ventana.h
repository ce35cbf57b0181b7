#pragma once

// The application window's "Importar declaración gráfica": the question, the file from the user's delimiter folder
// or from the open-file dialog, the import, then the declaration window when it is built.
namespace Solicitudes {

void RegistraImportaDelimitador();

}  // namespace Solicitudes
