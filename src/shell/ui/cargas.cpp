/*
 * Loads a query's rows into an array and shows them in a grid, if one is given. A failure is
 * reported through the prompter and returned as false, with datos, filas, columnas and the grid
 * left as they were.
 */
#include "shell/ui/cargas.h"

#include <QApplication>

#include "shell/db/cclasedatosado.h"
#include "shell/text/interaction.h"
#include "shell/ui/datagrid.h"

namespace Funciones {

bool CargaDatosOleDBGrid(DataGrid* grid, QString& nombre, int& filas, int& columnas, RowArray& datos,
                         cClaseDatosADO& oDatos, Prompter& prompter, const QVariantList& valores)
{
    RowArray loaded;
    int fields = 0;
    Error e = CargaDatosArray(oDatos, nombre, loaded, valores, &fields);
    if (e) {
        QWidget* active = QApplication::activeWindow();
        e.module = active ? active->objectName() : QString();
        e.procedure = QStringLiteral("CargaDatosGridEx");
        prompter.reportError(e);
        return false;
    }
    // The outer index is the field and the inner one the row: 3 fields of 10 rows give filas 10
    // and columnas 3. Without rows, columnas is the grid's own count, or 0 without a grid.
    const int rows = loaded.isEmpty() ? 0 : static_cast<int>(loaded.first().size());
    datos = loaded;
    filas = rows;
    columnas = rows > 0 ? fields : (grid ? grid->columnCount() : 0);
    if (grid) grid->setRows(datos, filas);
    return true;
}

bool CargaDatosGridEx(DataGrid* grid, QString& nombre, int& filas, int& columnas, RowArray& datos,
                      cClaseDatosADO& oDatos, Prompter& prompter)
{
    return CargaDatosOleDBGrid(grid, nombre, filas, columnas, datos, oDatos, prompter);
}

}  // namespace Funciones
