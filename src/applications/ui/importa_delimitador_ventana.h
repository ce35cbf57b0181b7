#pragma once

// The application window's "Importar declaración gráfica": the question and the file, from the user's delimiter
// folder or from the open-file dialog, handed back as "sRutaDelimitador"; the gateway imports it and opens the
// declaration.
namespace Solicitudes {

void RegistraImportaDelimitador();

}  // namespace Solicitudes
