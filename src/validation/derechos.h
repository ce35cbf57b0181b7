#pragma once

#include "validation/ejecucion.h"

namespace ResumenSuperficies {

inline const QString kAvisoDerechosSinPGR =
    QStringLiteral("Se ha marcado en el impreso DER que solicita, respecto a los derechos especiales, las casillas "
                   "B.1 o B.3 y ") +
    QStringLiteral("no incluye explotación en el impreso PGR.");

// The applicant's DER boxes against the entitlements, the single-payment request, the parcels with aid line U and
// the holdings of the PGR form (3025, 3026, 3027, 3030, 3031, 3032 and an information). A failure is reported; what
// was written stays.
void ErroresDerechos(Ejecucion& run);

// Error 31 with the aid's subcode for every aid the application asks for, when it declares no parcel.
[[nodiscard]] Error Errores31SinParcelas(Ejecucion& run);

}  // namespace ResumenSuperficies
