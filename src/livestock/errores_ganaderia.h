#pragma once

#include <QString>

#include "shell/text/error.h"

class Prompter;
class cClaseDatosADO;

// The writer of the livestock findings: rows of type "G" of D00ERR, numbered by a counter of their own that each
// livestock run starts at 0. The rows carry no location.
namespace ResumenGanaderas {

inline const QString kTipoErrorGanaderia = QStringLiteral("G");
inline const QString kErrorNoEncontrado = QStringLiteral("ERROR NO ENCONTRADO EN LA TABLA DE ERRORES");

// The text of a finding in the error catalogue M00ERR: its name, a blank and its sub-name (a missing part counts
// as empty); kErrorNoEncontrado when the catalogue has no such code and subcode.
[[nodiscard]] Error TextoCatalogo(cClaseDatosADO& datos, long codigo, int subcodigo, QString& texto);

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
