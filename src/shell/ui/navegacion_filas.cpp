/*
 * Moves a grid's current row in the order shown on screen, which can differ from the order of the
 * data. FilasEnOrden lists the data rows as displayed, MoverRegistro picks a position in that
 * list, and the position is turned back into a data row.
 */
#include "shell/ui/navegacion_filas.h"

#include <QAction>
#include <QMenu>

#include "shell/text/tool_state.h"
#include "shell/ui/datagrid.h"

namespace Funciones {

QList<int> FilasEnOrden(const DataGrid* grid)
{
    QList<int> orden;
    if (!grid) return orden;
    for (QModelIndex i = grid->model()->firstDataIndex(); i.isValid(); i = grid->view()->indexBelow(i))
        if (grid->model()->dataRow(i) >= 0) orden << grid->model()->dataRow(i);
    return orden;
}

bool MueveFilaGrid(DataGrid* grid, const QString& herramienta)
{
    if (!grid) return false;
    const QList<int> orden = FilasEnOrden(grid);
    // Without a current row indexOf gives -1. With the order 4, 2, 7 and row 2 current, the
    // position is 1 of 3; a destination of 2 selects data row 7.
    const int destino =
        MoverRegistro(herramienta, static_cast<int>(orden.indexOf(grid->currentRow())), static_cast<int>(orden.size()));
    if (destino < 0) return false;
    grid->setCurrentRow(orden.at(destino));
    return true;
}

void MenusFilas(QWidget* ventana, const QHash<QString, QAction*>& herramientas)
{
    const struct {
        const char* boton;
        const char* menu;
        const char* entradas[2];
    } menus[] = {{"ID_Fila_Anterior", "ID_mnu_Anterior", {"ID_Filaanterior", "ID_Primerafila"}},
                 {"ID_Fila_Siguiente", "ID_mnuSiguiente", {"ID_Siguientefila", "ID_Ultimafila"}}};
    for (const auto& m : menus) {
        QAction* boton = herramientas.value(QLatin1String(m.boton));
        if (!boton) continue;
        auto* menu = new QMenu(ventana);
        menu->setObjectName(QLatin1String(m.menu));
        for (const char* id : m.entradas)
            if (QAction* a = herramientas.value(QLatin1String(id))) menu->addAction(a);
        // setMenu does not take ownership; the menu belongs to ventana.
        boton->setMenu(menu);
    }
}

}  // namespace Funciones
