#pragma once

#include "shell/text/error.h"
#include "validation/ejecucion.h"
#include "validation/importes_rpu.h"

namespace ResumenSuperficies {

inline const QString kAvisoDerSinDerechos =
    QStringLiteral("Ha marcado en el impreso DER la casilla A2 o B3 pero no ha declarado derechos para cumplimentar "
                   "el impreso DERDE");
inline const QString kAvisoMantenimientoQ =
    QStringLiteral("Por cada parcela agrícola solicitada con línea de ayuda Q debe rellenar alguna certificación de "
                   "mantenimiento R 2080/1992 y R 1257/1999.");

// The amounts the closing steps compute and finally write to D00DE3.
struct ImportesCierre {
    ImportesRPU rpu;
    double ayudasSuperficie = 0;
    double indemnizacion = 0;
};

// The summary totals, the entitlement spread, the DER box check, the allowance and the saving of the summaries.
// `sigue` is false when a step stopped the run (its error or message has been shown).
[[nodiscard]] Error TotalizaResumenes(Ejecucion& run, ImportesCierre& importes, bool& sigue);

// The afforestation maintenance check and the expected amounts written to D00DE3 (which the check's stop leaves
// as they were).
[[nodiscard]] Error GrabaImportes(Ejecucion& run, const ImportesCierre& importes, bool& sigue);

// Writes the area-aid, allowance and entitlement amounts and their sum into the D00DE3 buffer.
[[nodiscard]] Error PonImportesDE3(cClaseDatosADO& datos, const QString& cifNif, const ImportesCierre& importes);

}  // namespace ResumenSuperficies
