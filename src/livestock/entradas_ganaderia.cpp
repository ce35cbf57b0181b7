/*
 * Publishes the livestock names of the header in the shell's registry. The checks entry comes with
 * a handler that unpacks the call's properties into typed arguments for ResumenGanaderas::Resumen,
 * while the six forms are registered with a name and a caption alone.
 */
#include "livestock/entradas_ganaderia.h"

#include "livestock/resumen_ganaderas.h"
#include "shell/session/entry_points.h"
#include "shell/text/barra_progreso.h"

namespace Ganaderia {

void RegistraEntradas()
{
    EntryPoints::add(kResumen, QStringLiteral("Controles de las primas ganaderas"), [](EntryCall& llamada) {
        Funciones::BarraProgreso barra(llamada.progreso);
        // A property missing from the call reads as an empty CIF/NIF or as application 0.
        return ResumenGanaderas::Resumen(llamada.datos, llamada.prompter,
                                         llamada.propiedades.value(QStringLiteral("CifNif")).toString(),
                                         llamada.propiedades.value(QStringLiteral("Solicitud")).toInt(), barra);
    });
    EntryPoints::add(kFrmPrimasGanaderas, QStringLiteral("Primas Ganaderas"));
    EntryPoints::add(kFrmBajas, QStringLiteral("Comunicación de bajas y/o sustituciones"));
    EntryPoints::add(kFrmTraslados, QStringLiteral("Comunicación de traslados"));
    EntryPoints::add(kFrmAgricultores, QStringLiteral("Profesionales"));
    EntryPoints::add(kFrmRecintosPGR3, QStringLiteral("PGR Reverso"));
    EntryPoints::add(kFrmResumenGanaderas, QStringLiteral("Resumen de primas ganaderas"));
}

}  // namespace Ganaderia
