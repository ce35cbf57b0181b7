#pragma once

#include <QList>
#include <QString>
#include <QVariant>

#include "shell/error.h"
#include "shell/tabparams.h"

class SqliteDatabase;

// What the catalogue texts are filled with: the logged-on user's code ({u}) and the code of the region's own
// autonomous community ({r}). The log-on sets the user; an empty region code means the setting's value.
struct QueryContext {
    QString userCode;
    QString regionCode;
};

namespace Funciones {

// The driver's number for a command without statement text: a name the catalogue does not hold.
inline constexpr int NoQueryText = -2147217908;

// The context of this process's session.
QueryContext& contextoConsultas();

// Text of a named query: brackets the caller's name in place, finds its entry (exact name, or one of the
// letter-case forms callers use) and fills in {u} and {r}. Empty for a name without entry, an entry with an
// empty text, or a context whose codes are not plain letters and digits.
QString DameConsulta(QString& nombre);  // with the session's context
QString DameConsulta(QString& nombre, const QueryContext& contexto);

// Creates TABPARAMS + code with its one row and the nine per-user views, all or nothing; does nothing when the
// table already exists.
Error CrearTablaParametros(SqliteDatabase& db, const QString& codigo);

// Writes every parameter of the list into the user's parameter row in one statement, values bound.
Error GuardaParametros(SqliteDatabase& db, const QString& usuario, const TabParams::Parameters& parametros);

// All rows of a query, field by row: datos[field][row]. No rows: an empty array.
using RowArray = QList<QVariantList>;

// Runs the named query on the connection and copies its rows into datos. The name is bracketed in place.
Error CargaDatosArray(SqliteDatabase& db, QString& nombre, RowArray& datos);
Error CargaDatosArray(SqliteDatabase& db, QString& nombre, RowArray& datos, const QueryContext& contexto);

}  // namespace Funciones
