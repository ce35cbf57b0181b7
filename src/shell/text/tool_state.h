#pragma once

#include <QList>
#include <QString>

// One step of a window's tool rule: a toolbar tool (by its "ID_" identifier) enabled or disabled. A rule answers a
// list of steps; later steps override earlier ones.
struct ToolState {
    QString id;
    bool enabled;
    bool operator==(const ToolState&) const = default;
};
using ToolStates = QList<ToolState>;

namespace Funciones {

// The row a navigation tool moves to: first, previous, next, last (previous and next of an empty grid: the first
// row); -1 for an identifier that is not a navigation tool or a grid without rows.
int MoverRegistro(const QString& herramienta, int actual, int filas);
bool EsNavegacion(const QString& herramienta);

}  // namespace Funciones
