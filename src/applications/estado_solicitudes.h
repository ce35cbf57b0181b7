#pragma once

#include <QString>
#include <QStringList>

#include "shell/text/error.h"

class cClaseDatosADO;

// Applications listed by their state: every application of the database, whoever captured it.
namespace Solicitudes {

// The five state names in state order (list index = state value).
QStringList NombresEstados();
// State value of a state name; any other text is 0.
int ValorEstado(const QString& nombre);
// Writes [Estado] for "[Consulta estado solicitudes PAC]".
[[nodiscard]] Error ParametroEstado(cClaseDatosADO& datos, int estado);
// Status-bar text of the listed rows: "12 solicitudes".
QString TextoSolicitudesEstado(int filas);
// Record source of the search window over the applications in that state.
QString BusquedaEstado(int estado);

inline const QString kConsultaEstado = QStringLiteral("[Consulta estado solicitudes PAC]");

}  // namespace Solicitudes
