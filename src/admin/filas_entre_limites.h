#pragma once

#include <QString>

#include "shell/report/report.h"

class cClaseDatosADO;

namespace Administracion {

// The rows of a listing's named query between two bounds (its parameters desde and hasta written first); none when
// the query failed (the data object has told the user).
ReportRows FilasEntreLimites(cClaseDatosADO& datos, const QString& consulta, const QString& desde,
                             const QString& hasta);

}  // namespace Administracion
