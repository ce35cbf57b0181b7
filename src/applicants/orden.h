#pragma once

#include <QString>
#include <optional>

class cClaseDatosADO;

namespace Solicitantes {

// The next order number of an applicant's rows from a named query that gives the largest one for "[CIFNIF]"
// ("[Ultima explotacion]", "[Ultimo derecho]"): that number + 1, or 1 when the applicant has none. Nothing when
// the query failed (the data-access class has told the user).
std::optional<int> SiguienteOrden(cClaseDatosADO& datos, const QString& consulta, const QString& cifNif);

}  // namespace Solicitantes
