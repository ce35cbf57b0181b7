#pragma once

#include <QList>
#include <QString>
#include <optional>

class cClaseDatosADO;

// The application counters of the main window's statistics area: eight rows of three counters (all applications,
// those with the PAC line, those with the agri-environment line), each the first value of a named query.
namespace Estadisticas {

struct Contador {
    QString campo;     // the counter field: "txtNumsolicitudesPAC"
    QString consulta;  // the named query: "[Numero de Solicitudes PAC]"
};

struct Fila {
    QString etiqueta;  // "Solicitudes grabadas:"
    Contador todas, pac, amb;
};

inline const QString kTitulo = QStringLiteral("ESTADÍSTICAS SOLICITUDES PAC / AMB:");

// The eight rows in the order they show.
const QList<Fila>& filas();
// The 24 counters in the order they refresh: the three of each of the first four rows, row by row; then the four
// state counters of all applications, then those of PAC, then those of AMB.
const QList<Contador>& ordenActualizacion();

// The counters in refresh order, each the count its named query gives, read with three statements rather than one
// query per counter. A statement that cannot run is reported once and the refresh stops there: its counters and
// the ones after them have no value.
QList<std::optional<qint64>> Lee(cClaseDatosADO& datos);

}  // namespace Estadisticas
