/*
 * Puts the windows of the area declaration into the EntryPoints registry, pairing the key constant
 * of each with a Spanish title.
 */
#include "declaration/entradas_declaracion.h"

#include "shell/session/entry_points.h"

namespace Declaracion {

void RegistraEntradas()
{
    // The keys are the header's constants, so this list and the callers that use them share one
    // spelling.
    EntryPoints::add(kFrmDeclaracionSuperficies, QStringLiteral("Declaración de superficies"));
    EntryPoints::add(kFrmDeclaracionSuperficiesDOS, QStringLiteral("Declaración de superficies modo MS-DOS"));
    EntryPoints::add(kFrmDatosForestacion, QStringLiteral("Parcela de forestación"));
    EntryPoints::add(kFrmDistribucionCatastral, QStringLiteral("Distribución de cultivos sobre recinto"));
    EntryPoints::add(kFrmBalanceRetirada, QStringLiteral("Cálculo de barbecho"));
    EntryPoints::add(kFrmASR, QStringLiteral("RAS"));
    EntryPoints::add(kFrmCSigPAC, QStringLiteral("Consulta SIGPAC"));
    EntryPoints::add(kFrmLineaAyuda, QStringLiteral("Líneas de Ayuda que solicita para este cultivo"));
}

}  // namespace Declaracion
