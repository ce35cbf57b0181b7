#pragma once

#include <QString>

#include "shell/text/error.h"
#include "validation/saca_error.h"

class Prompter;
class cClaseDatosADO;

// The writer of the livestock findings: rows of type "G" of D00ERR, numbered by a counter of their own that each
// livestock run starts at 0. The rows carry no location.
namespace ResumenGanaderas {

inline const QString kTipoErrorGanaderia = QStringLiteral("G");
// The catalogue text is the area checks' own: one rule for both writers.
using ResumenSuperficies::kErrorNoEncontrado;
using ResumenSuperficies::TextoCatalogo;

class EscritorErrores {
public:
    EscritorErrores(cClaseDatosADO& datos, Prompter& prompter) : datos_(datos), prompter_(prompter) {}

    // Starts the numbering of a new run.
    void reinicia() { numero_ = 0; }
    int numero() const { return numero_; }

    // Writes one finding; with an extra text a second row (order 1) follows holding it. A failure is reported and
    // the caller goes on with its next check.
    void SacaError(const QString& cifNif, int solicitud, long codigo, int subcodigo, const QString& extra = {});

private:
    Error inserta(const QString& cifNif, int solicitud, long codigo, int subcodigo, int orden, const QString& texto);

    cClaseDatosADO& datos_;
    Prompter& prompter_;
    int numero_ = 0;
};

}  // namespace ResumenGanaderas
