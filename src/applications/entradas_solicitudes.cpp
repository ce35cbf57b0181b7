/*
 * Adds the four entry keys declared in the header to EntryPoints, pairing each with a Spanish
 * text.
 */
#include "applications/entradas_solicitudes.h"

#include "shell/session/entry_points.h"

namespace Solicitudes {

// Nothing is added at static initialisation, so this must be called before the keys are looked up.
void RegistraEntradas()
{
    EntryPoints::add(kFrmListadoComprobacionPAC, QStringLiteral("Consulta de errores y listado de comprobación"));
    EntryPoints::add(kFrmEstSolPAC, QStringLiteral("Solicitudes por estado"));
    EntryPoints::add(kImportaDelimitador, QStringLiteral("Importar declaración gráfica"));
    EntryPoints::add(kFrmAlegaciones, QStringLiteral("Alegaciones"));
}

}  // namespace Solicitudes
