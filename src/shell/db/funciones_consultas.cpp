/*
 * Creates and drops a user's parameter table with its views, saves parameters, and loads the
 * result of a named query into an array of columns. The user code becomes part of object names,
 * which SQL cannot bind as values, so it is validated before any statement is built from it.
 * Failures come back as an Error, mostly marked with the function where they arose.
 */
#include "shell/db/funciones_consultas.h"

#include <sqlite3.h>
#include <utility>

#include "shell/db/cclasedatosado.h"
#include "shell/db/query_catalog.h"
#include "shell/db/sqlite.h"
#include "shell/text/funciones_sql.h"

namespace Funciones {

namespace {
Error missingQuery(const QString& nombre)
{
    Error e = ConsultaSinTexto();
    e.description = QStringLiteral("Consulta: ") + nombre + QStringLiteral(", ") + e.description;
    return e;
}
}  // namespace

Error CrearTablaParametros(SqliteDatabase& db, const QString& codigo)
{
    const QString where = QStringLiteral("CrearTablaParametros");
    if (!TabParams::isValidUserCode(codigo)) {
        return Error::make(TabParams::InvalidName, QStringLiteral("El código de usuario no es válido: ") + codigo,
                           QString(), where);
    }
    Error e;
    // SQLite treats table names without regard to case but compares texts exactly, hence NOCASE. A
    // table already there counts as success.
    const QVariant found =
        db.scalar(QStringLiteral("SELECT tbl_name FROM sqlite_master WHERE tbl_name = ? COLLATE NOCASE"),
                  {TabParams::tableName(codigo)}, &e);
    if (e) return e.at(QString(), where);
    if (found.isValid()) return {};

    // A table without its views would never be completed (the next call finds the table), so the objects are
    // created together or not at all.
    const bool outer = !db.inTransaction();
    // SQLite does not nest BEGIN, so inside a caller's transaction a savepoint takes its place.
    // IMMEDIATE takes the write lock now, not at the first write.
    const QString begin = outer ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("SAVEPOINT tabparams");
    if ((e = db.execScript(begin))) return e.at(QString(), where);
    e = db.execScript(TabParams::tableScript(codigo));
    if (!e) e = CreaVistasUsuario(db, codigo);
    if (e) {
        // ROLLBACK TO leaves the savepoint open, so it is released as well. The result is ignored
        // to keep the first error.
        db.execScript(outer ? QStringLiteral("ROLLBACK") : QStringLiteral("ROLLBACK TO tabparams; RELEASE tabparams"));
        return e.at(QString(), where);
    }
    if ((e = db.execScript(outer ? QStringLiteral("COMMIT") : QStringLiteral("RELEASE tabparams")))) {
        // A COMMIT that fails can leave the transaction open, which would make the next BEGIN
        // fail.
        if (outer) db.execScript(QStringLiteral("ROLLBACK"));
        return e.at(QString(), where);
    }
    return {};
}

// Stops at the first failure and opens no transaction: undoing the views already created is up to
// the caller, as CrearTablaParametros does.
Error CreaVistasUsuario(SqliteDatabase& db, const QString& codigo)
{
    if (!TabParams::isValidUserCode(codigo))
        return Error::make(TabParams::InvalidName, QStringLiteral("El código de usuario no es válido: ") + codigo);
    for (const TabParams::View& vista : TabParams::views(codigo))
        if (Error e = db.exec(vista.statement)) return e;
    return {};
}

Error BorraTablaParametros(SqliteDatabase& db, const QString& codigo)
{
    if (!TabParams::isValidUserCode(codigo))
        return Error::make(TabParams::InvalidName, QStringLiteral("El código de usuario no es válido: ") + codigo);
    // The views go before the table, and IF EXISTS lets a repeated call finish an interrupted one.
    for (const TabParams::View& vista : TabParams::views(codigo))
        if (Error e = db.exec(QStringLiteral("DROP VIEW IF EXISTS ") + NombreSQL(vista.name))) return e;
    return db.exec(QStringLiteral("DROP TABLE IF EXISTS ") + TabParams::tableName(codigo));
}

Error GuardaParametros(cClaseDatosADO& datos, const TabParams::Parameters& parametros)
{
    Error e = datos.EscribeParametros(parametros, false);
    if (e) e.at(QString(), QStringLiteral("GuardaParametros"));
    return e;
}

Error CargaDatosArray(cClaseDatosADO& datos, QString& nombre, RowArray& array)
{
    return CargaDatosArray(datos, nombre, array, {});
}

// The result is indexed by column, then row. array is replaced only on success; with no rows it
// becomes empty, without columns, so the column count is available only through columnas.
Error CargaDatosArray(cClaseDatosADO& datos, QString& nombre, RowArray& array, const QVariantList& valores,
                      int* columnas)
{
    const QString where = QStringLiteral("CargaDatosArray");
    const QString sql = DameConsulta(nombre, datos.Usuario());
    if (sql.trimmed().isEmpty()) return missingQuery(nombre).at(QString(), where);
    SqliteDatabase& db = datos.Conexion();
    Error e;
    SqliteStatement st = db.prepare(sql, &e);
    if (e) return e.at(QString(), where);
    // SQLite prepares a text of comments alone without error but yields no statement.
    if (!st.isValid()) return missingQuery(nombre).at(QString(), where);
    if (!valores.isEmpty() && (e = st.bindAll(valores))) return e.at(QString(), where);
    // The values are read row by row into one list, then dealt into columns whose size is known by then.
    const int n = st.columnCount();
    QVariantList celdas;
    for (;;) {
        const int rc = st.step();
        if (rc == SQLITE_DONE) break;
        if (rc != SQLITE_ROW) return db.errorFor(rc).at(QString(), where);
        for (int c = 0; c < n; ++c) celdas.append(st.column(c));
    }
    if (columnas) *columnas = n;
    RowArray out;
    if (!celdas.isEmpty()) {
        // n cannot be 0 here, as a row without columns would have added no cells.
        const qsizetype filas = celdas.size() / n;
        out.resize(n);
        for (QVariantList& columna : out) columna.reserve(filas);
        // With two columns, cell 3 goes to column 1 as its second row.
        for (qsizetype i = 0; i < celdas.size(); ++i) out[i % n].append(std::move(celdas[i]));
    }
    array = std::move(out);
    return {};
}

}  // namespace Funciones
