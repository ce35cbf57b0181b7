#pragma once

#include <QString>
#include <QVariantList>

#include "shell/db/funciones_consultas.h"

class DataGrid;
class Prompter;
class cClaseDatosADO;

namespace Funciones {

// Runs the named query (parameters already written) and holds all its rows for the grid: datos[field][row], the
// row count and the column count (the grid's own with no rows); the grid gets the rows and its first row becomes
// current. The name is bracketed in place. A failure is reported under "CargaDatosGridEx" with the active window's
// name and leaves the outputs and the grid as they were; false then.
bool CargaDatosGridEx(DataGrid* grid, QString& nombre, int& filas, int& columnas, RowArray& datos,
                      cClaseDatosADO& oDatos, Prompter& prompter);
// The same, with values bound in order to the placeholders of the query's text.
bool CargaDatosOleDBGrid(DataGrid* grid, QString& nombre, int& filas, int& columnas, RowArray& datos,
                         cClaseDatosADO& oDatos, Prompter& prompter, const QVariantList& valores = {});

}  // namespace Funciones
