#pragma once

#include <QString>

#include "shell/text/error.h"
#include "validation/lote_errores.h"

class Prompter;
class cClaseDatosADO;

// The writer of the livestock findings: rows of type "G" of D00ERR, numbered by a counter of their own that each
// livestock run starts at 0. The rows carry no location.
namespace ResumenGanaderas {

inline const QString kTipoErrorGanaderia = QStringLiteral("G");
// The catalogue text is the area checks' own: one rule for both writers.
using ResumenSuperficies::kErrorNoEncontrado;

class EscritorErrores {
public:
    EscritorErrores(cClaseDatosADO& datos, Prompter& prompter)
        : hallazgos_(datos, prompter, QStringLiteral("ResumenGanaderas"))
    {
    }

    // Starts the numbering of a new run.
    void reinicia() { numero_ = 0; }
    int numero() const { return numero_; }

    // Writes one finding; with an extra text a second row (order 1) follows holding it, and the two go in together.
    // Inside a step of the findings they are written when it ends. A failure is reported and the caller goes on with
    // its next check.
    void SacaError(const QString& cifNif, int solicitud, long codigo, int subcodigo, const QString& extra = {});

    // The findings on their way to the table, and the prompter that writes them before it tells or asks.
    ResumenSuperficies::LoteErrores& hallazgos() { return hallazgos_; }

private:
    ResumenSuperficies::FilaError fila(const QString& cifNif, int solicitud, long codigo, int subcodigo, int orden,
                                       const QString& texto);

    ResumenSuperficies::LoteErrores hallazgos_;
    int numero_ = 0;
};

}  // namespace ResumenGanaderas
