#pragma once

#include <QHash>
#include <QList>
#include <QString>

class DataGrid;
class QAction;
class QWidget;

namespace Funciones {

// The grid's data rows in the order it shows them (grouped and sorted).
QList<int> FilasEnOrden(const DataGrid* grid);

// Runs a row tool (first, previous, next, last and their menu entries) on a grid, following the rows as the grid
// shows them (grouped and sorted); previous and next of a grid without a current row go to the first. False for a
// tool that is not a row tool or a grid without rows.
bool MueveFilaGrid(DataGrid* grid, const QString& herramienta);

// The drop-down menus of the two row tools: "ID_mnu_Anterior" (previous row, first row) under "ID_Fila_Anterior"
// and "ID_mnuSiguiente" (next row, last row) under "ID_Fila_Siguiente", made of the window's actions of those ids.
void MenusFilas(QWidget* ventana, const QHash<QString, QAction*>& herramientas);

}  // namespace Funciones
