#include "livestock/entradas_ganaderia.h"

#include "shell/session/entry_points.h"

namespace Ganaderia {

void RegistraEntradas()
{
    EntryPoints::add(kResumen, QStringLiteral("Controles de las primas ganaderas"));
    EntryPoints::add(kFrmPrimasGanaderas, QStringLiteral("Primas Ganaderas"));
    EntryPoints::add(kFrmBajas, QStringLiteral("Comunicación de bajas y/o sustituciones"));
    EntryPoints::add(kFrmTraslados, QStringLiteral("Comunicación de traslados"));
}

}  // namespace Ganaderia
