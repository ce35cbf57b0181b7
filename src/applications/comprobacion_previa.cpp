#include "applications/comprobacion_previa.h"

namespace Solicitudes {

// Placeholder until the checks land: refuses, so nothing reaches the print preparation unchecked.
ResultadoPrevio ComprobacionesPrevias(cClaseDatosADO&, Prompter&, ProgressSink&, const EntradaPrevia&)
{
    ResultadoPrevio r;
    r.error = Error::make(1, QStringLiteral("Comprobaciones previas no disponibles"), QStringLiteral("IrAForm"),
                          QStringLiteral("ComprobacionesPrevias"));
    return r;
}

}  // namespace Solicitudes
