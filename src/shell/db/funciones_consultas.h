#pragma once

#include <QList>
#include <QString>
#include <QVariant>

#include "shell/db/query_catalog.h"
#include "shell/db/tabparams.h"
#include "shell/text/error.h"

class SqliteDatabase;
class cClaseDatosADO;

namespace Funciones {

// Creates TABPARAMS + code with its one row and the nine per-user views, all or nothing; does nothing when the
// table already exists.
Error CrearTablaParametros(SqliteDatabase& db, const QString& codigo);
// Writes the user's nine per-user views from this release's texts (none of them may be there yet), without a
// transaction of its own; the caller names the procedure of an error.
Error CreaVistasUsuario(SqliteDatabase& db, const QString& codigo);
// Drops TABPARAMS + code and the user's nine views, those there are, without a transaction of its own.
[[nodiscard]] Error BorraTablaParametros(SqliteDatabase& db, const QString& codigo);

// Writes every parameter of the list into the data object's user's parameter row in one statement, values bound,
// without a transaction of its own.
Error GuardaParametros(cClaseDatosADO& datos, const TabParams::Parameters& parametros);

// All rows of a query, field by row: datos[field][row]. No rows: an empty array.
using RowArray = QList<QVariantList>;

// Runs the named query for the data object's user on its connection and copies its rows into the array. The name
// is bracketed in place; the array is left as it was when the query fails.
Error CargaDatosArray(cClaseDatosADO& datos, QString& nombre, RowArray& array);
// The same, with values bound in order to the placeholders of the query's text; *columnas receives the result's
// column count.
Error CargaDatosArray(cClaseDatosADO& datos, QString& nombre, RowArray& array, const QVariantList& valores,
                      int* columnas = nullptr);

}  // namespace Funciones
