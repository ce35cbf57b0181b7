/*
 * Adds three incidence windows to the shell's EntryPoints registry, each under its key from the
 * header and with a Spanish title.
 */
#include "incidences/entradas_incidencias.h"

#include "shell/session/entry_points.h"

namespace Incidencias {

void RegistraEntradas()
{
    EntryPoints::add(kFrmConsultaCriterios, QStringLiteral("Consulta código de error"));
    EntryPoints::add(kFrmDescripcionesIncidencias, QStringLiteral("Descripción de incidencias"));
    EntryPoints::add(kFrmConsultaIncidencias, QStringLiteral("Consulta de Incidencias"));
}

}  // namespace Incidencias
