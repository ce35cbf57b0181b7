#include "validation/entradas_validacion.h"

#include "shell/session/entry_points.h"

namespace Validacion {

void RegistraEntradas()
{
    EntryPoints::add(kResumenSup, QStringLiteral("Validación de la declaración de superficies"));
    EntryPoints::add(kResumenComun, QStringLiteral("Controles comunes de la solicitud"));
    EntryPoints::add(kFrmResumenSuperficies, QStringLiteral("Resumen de la declaración de superficies"));
}

}  // namespace Validacion
