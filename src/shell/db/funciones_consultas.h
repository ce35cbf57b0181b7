#pragma once

#include <QList>
#include <QString>
#include <QVariant>

#include "shell/text/error.h"
#include "shell/db/tabparams.h"

class SqliteDatabase;
class cClaseDatosADO;

namespace Funciones {

// A named query without text (a name the catalogue does not hold, or an empty entry).
Error ConsultaSinTexto();

// Text of a named query: brackets the caller's name in place, finds its entry (exact name, or one of the
// letter-case forms callers use) and fills in {u} with the user's code and {r} with the region's community code
// (the setting when none is given). Empty for a name without entry, an entry with an empty text, or codes that
// are not plain letters and digits.
QString DameConsulta(QString& nombre, const QString& usuario, const QString& region = QString());
// The same for the logged-on user (Sesion.sCodigoUsuario).
QString DameConsulta(QString& nombre);

// Creates TABPARAMS + code with its one row and the nine per-user views, all or nothing; does nothing when the
// table already exists.
Error CrearTablaParametros(SqliteDatabase& db, const QString& codigo);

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
