/*
 * Opens SQLite files after checking what they are, reads lists by a table's key, runs queries by
 * name and copies a table from a template file. The reading and copying methods share a pattern:
 * strip the brackets, check the name before it enters SQL text, run under a Retry, and label a
 * failure through sourced(). LeerListaFast() and OrdenPrimerIndice() both rest on the columns that
 * ClavePrimerIndice() finds. Query texts registered here are shared by the whole process under a
 * mutex, while parameter values belong to one object and must be set before EjecutaQuery() runs.
 */
#include "shell/db/cclasedatosdao.h"

#include "shell/db/lecturas_exteriores.h"
#include "shell/text/paths.h"
#include "shell/text/system_errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <sqlite3.h>

// Unlike cClaseDatosADO::adoRules(), the rounding, row-id and D00DEC flags are off, memoIsText is
// on, limitActualizar is 10 instead of 5, and a locked row is reported as RowLockedAux.
DataAccess::Rules cClaseDatosDAO::daoRules()
{
    DataAccess::Rules r;
    r.roundDoubles = false;
    r.compareLastRowId = false;
    r.exemptD00DEC = false;
    r.memoIsText = true;
    r.limitLeerFila = 10;
    r.limitNuevo = 10;
    r.limitActualizar = 10;
    r.limitOther = 5;
    r.lockedNumber = ErrorNumber::RowLockedAux;
    r.rowGoneUpdateText = QStringLiteral("La fila que ha modificado ha sido borrada por otro usuario");
    r.changedText = kTextoFilaCambiada;
    return r;
}

namespace {

// Removes one outer pair of brackets: "[Mis datos]" gives "Mis datos", while a lone "[" stays as
// it is.
QString bareName(const QString& name)
{
    const QString t = name.trimmed();
    if (t.size() >= 2 && t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']'))) return t.mid(1, t.size() - 2);
    return t;
}

// The map is handed out unlocked, so storedQueriesMutex() must be held for as long as the
// reference is used.
QHash<NoCase, QString>& storedQueries()
{
    static QHash<NoCase, QString> queries;
    return queries;
}

QMutex& storedQueriesMutex()
{
    static QMutex mutex;
    return mutex;
}

Error notSqlite(const QString& path, bool jet)
{
    return Error::make(ErrorNumber::NotSqliteDatabase,
                       jet ? QStringLiteral("El archivo %1 es una base de datos de Access (Jet); debe suministrarse "
                                            "en formato SQLite.")
                                 .arg(QDir::toNativeSeparators(path))
                           : QStringLiteral("El archivo %1 no es una base de datos SQLite; debe suministrarse en "
                                            "formato SQLite.")
                                 .arg(QDir::toNativeSeparators(path)));
}

}  // namespace

cClaseDatosDAO::cClaseDatosDAO() : DataAccess(daoRules()) {}

bool cClaseDatosDAO::isJetFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return false;
    const QByteArray head = f.read(20);
    // The mark is 15 characters from offset 4, hence the minimum of 19 bytes; a shorter file is
    // simply not Jet.
    return head.size() >= 19 && (head.mid(4, 15) == "Standard Jet DB" || head.mid(4, 15) == "Standard ACE DB");
}

Error cClaseDatosDAO::openFile(const QString& path, bool readOnly, SqliteDatabase& db)
{
    const QString actual = Paths::findIgnoringCase(path);
    const QFileInfo info(actual);
    // The folder is tested first so that a missing folder and a missing file get different errors.
    // The messages carry the path as the caller gave it, not the spelling found on disk.
    if (!info.absoluteDir().exists()) return SystemError::ofFile(ErrorNumber::PathNotFound, path, 0);
    if (!info.exists()) return SystemError::ofFile(ErrorNumber::FileNotFound, path, 0);
    if (!info.isReadable() || (!readOnly && !info.isWritable()))
        return SystemError::ofFile(ErrorNumber::PermissionDenied, path, 0);
    if (isJetFile(actual)) return notSqlite(actual, true);

    // Work goes on in a local connection that is moved into db only at the end, so a failure
    // leaves the caller's object as it was.
    SqliteDatabase opened;
    if (Error e = opened.open(actual, readOnly ? SqliteDatabase::Mode::ExistingReadOnly
                                               : SqliteDatabase::Mode::ExistingReadWrite))
        return e;
    if (!readOnly) {
        if (Error e = opened.applySharedFileSettings()) {
            // The low byte of an extended SQLite code is its primary code: 517 & 0xff is 5,
            // SQLITE_BUSY. Masking thus recognises SQLITE_NOTADB in either form.
            if ((e.number & 0xff) == SQLITE_NOTADB) return notSqlite(actual, false);
            return e;
        }
    } else {
        // This branch skips applySharedFileSettings(), so the wait for a locked file is set here,
        // in milliseconds.
        sqlite3_busy_timeout(opened.handle(), 1000);
        // A file from outside, read only: its reads can be stopped.
        Funciones::VigilaLecturas(opened);
    }
    // A file that is not a database opens fine and fails at the first read.
    Error e;
    opened.scalar(QStringLiteral("SELECT count(*) FROM sqlite_master"), {}, &e);
    if (e) {
        if ((e.number & 0xff) == SQLITE_NOTADB) return notSqlite(actual, false);
        return e;
    }
    db = std::move(opened);
    return {};
}

void cClaseDatosDAO::registerStoredQuery(const QString& name, const QString& sql)
{
    QMutexLocker lock(&storedQueriesMutex());
    storedQueries().insert(NoCase(bareName(name)), sql);
}

void cClaseDatosDAO::ParamQuery(const QString& nombre, const QVariant& valor)
{
    // Kept in memory only, where cClaseDatosADO also writes a table. EjecutaQuery() later looks
    // the value up by the parameter's name, which has no brackets, so they are removed here.
    params_.insert(NoCase(bareName(nombre)), valor);
}

QStringList cClaseDatosDAO::ClavePrimerIndice(const QString& tabla, Error& error)
{
    static const QString source = QStringLiteral("LeerLista");
    error = {};
    // LeerListaFast() puts this same name into its SELECT and relies on this check having passed.
    if (!isSafeName(tabla)) {
        error = sourced(Error::make(ErrorNumber::ItemNotFound, QStringLiteral("Nombre de tabla no válido: ") + tabla),
                        source);
        return {};
    }
    const QString bare = bareName(tabla);
    Retry retry{rules_.limitOther};
    QStringList keyColumns;
    error = retrying(retry, [&]() -> Error {
        // A retry runs the whole block again, so columns gathered by an earlier attempt must go or
        // they would appear twice.
        keyColumns.clear();
        Error e;
        // The primary key, in its own order.
        auto pk =
            Conexion().cached(QStringLiteral("SELECT name FROM pragma_table_info(?) WHERE pk > 0 ORDER BY pk"), &e);
        if (e) return e;
        if (!(e = pk->bindAll({bare}))) {
            while (pk->step() == SQLITE_ROW) keyColumns << pk->column(0).toString();
        }
        // A cached statement left in mid-read would keep its read transaction open, so it is reset
        // before anything else runs, also after a failed bind.
        pk->reset();
        if (e || !keyColumns.isEmpty()) return e;
        // Else the index made first.
        const QString index = Conexion()
                                  .scalar(QStringLiteral("SELECT name FROM sqlite_master WHERE type='index' AND "
                                                         "tbl_name=? COLLATE NOCASE ORDER BY rowid LIMIT 1"),
                                          {bare}, &e)
                                  .toString();
        // A table with neither key nor index is no error here: the list comes back empty, and
        // LeerListaFast() makes error 3019 of it.
        if (e || index.isEmpty()) return e;
        auto cols = Conexion().cached(QStringLiteral("SELECT name FROM pragma_index_info(?) ORDER BY seqno"), &e);
        if (e) return e;
        if (!(e = cols->bindAll({index}))) {
            while (cols->step() == SQLITE_ROW) keyColumns << cols->column(0).toString();
        }
        cols->reset();
        return e;
    });
    if (error) error = sourced(error, source);
    return keyColumns;
}

QString cClaseDatosDAO::OrdenPrimerIndice(const QString& tabla, Error& error)
{
    QStringList orden;
    // An empty result can mean a failure or a table without an index; error tells which.
    for (const QString& c : ClavePrimerIndice(tabla, error)) orden << quoted(c);
    return orden.join(QLatin1Char(','));
}

// Filters on the first key column only but sorts by the whole key. With a key of Pedido and Linea,
// clave "7" returns the rows of Pedido 7 ordered by Pedido, then Linea.
RowList cClaseDatosDAO::LeerListaFast(const QString& tabla, const QString& clave, Error& error)
{
    static const QString source = QStringLiteral("LeerLista");
    const QStringList keyColumns = ClavePrimerIndice(tabla, error);
    if (error) return {};
    const QString bare = bareName(tabla);
    if (keyColumns.isEmpty()) {
        error =
            sourced(Error::make(3019, QStringLiteral("La tabla ") + bare + QStringLiteral(" no tiene índice")), source);
        return {};
    }
    QString order;
    for (const QString& c : keyColumns) order += (order.isEmpty() ? QString() : QStringLiteral(",")) + quoted(c);
    const QString sql = QStringLiteral("SELECT * FROM ") + quoted(bare) + QStringLiteral(" WHERE ") +
                        quoted(keyColumns.first()) + QStringLiteral("=? ORDER BY ") + order;
    Retry listRetry{rules_.limitOther};
    RowList list = readList(sql, {clave}, listRetry, error);
    if (error) error = sourced(error, source);
    return list;
}

RowList cClaseDatosDAO::EjecutaQuery(QString nombre, Error& error)
{
    static const QString source = QStringLiteral("EjecutaQuery");
    error = {};
    const QString bare = bareName(nombre);
    QString sql;
    {
        // The lock covers just the copying of the text, so a slow query does not hold up other
        // threads that register or look up one.
        QMutexLocker lock(&storedQueriesMutex());
        sql = storedQueries().value(NoCase(bare));
    }
    // A registered text comes before a view of the same name; an empty text counts as not
    // registered.
    if (sql.isEmpty()) {
        if (isSafeName(bare) && Conexion().viewExists(bare)) {
            sql = QStringLiteral("SELECT * FROM ") + quoted(bare);
        } else {
            error = sourced(Error::make(ErrorNumber::ItemNotFound, QStringLiteral("No existe la consulta ") + nombre),
                            source);
            return {};
        }
    }
    // Each declared parameter gets the value kept under its name.
    Error e;
    // Prepared here first because the parameter names can be read only from a compiled statement.
    auto st = Conexion().cached(sql, &e);
    if (e) {
        error = sourced(e, source);
        return {};
    }
    QVariantList values;
    for (int i = 1; i <= st->parameterCount(); ++i) {
        // SQLite numbers parameters from 1 and returns the name with its prefix, so ":Desde" is
        // looked up as "Desde". A plain "?" has no name and gets a null value.
        const char* name = sqlite3_bind_parameter_name(st->handle(), i);
        values.append(name ? ParamQuery(QString::fromUtf8(name + 1)) : QVariant());
    }
    Retry retry{rules_.limitOther};
    RowList list = readList(sql, values, retry, error);
    if (error) error = sourced(error, source);
    return list;
}

Error cClaseDatosDAO::copiaTablaDePlantilla(const QString& tabla, const QString& plantilla)
{
    static const QString source = QStringLiteral("CDatos: CopiaTabla");
    if (!isSafeName(tabla))
        return sourced(Error::make(ErrorNumber::ItemNotFound, QStringLiteral("Nombre de tabla no válido: ") + tabla),
                       source);
    const QString bare = bareName(tabla);
    SqliteDatabase& db = Conexion();
    // A table already present is left untouched and counts as success, so the call can be
    // repeated.
    if (db.tableExists(bare)) return {};
    // The copy begins its own transaction, and SQLite does not nest BEGIN, so an open one is
    // refused before anything is attached. Both the counted depth and the connection's own state
    // are asked.
    if (depth() > 0 || db.inTransaction())
        return sourced(Error::make(ErrorNumber::NoTransaction,
                                   QStringLiteral("No se puede copiar una tabla dentro de una transacción")),
                       source);
    const QString file = Paths::findIgnoringCase(plantilla);
    if (!QFileInfo::exists(file))
        return sourced(
            Error::make(ErrorNumber::FileNotFound, QStringLiteral("No se encuentra el archivo '%1'.").arg(plantilla)),
            source);
    if (isJetFile(file)) return sourced(notSqlite(file, true), source);

    const QString schema = QStringLiteral("surcano_plantilla");
    Retry retry{rules_.limitOther};
    Error e = retrying(retry, [&] { return db.exec(QStringLiteral("ATTACH DATABASE ? AS ") + schema, {file}); });
    if (e) return sourced(e, source);
    e = beginImmediate(retry);
    if (!e) {
        // CREATE TABLE AS takes the column names and the rows but no primary key, defaults or
        // indexes, so ClavePrimerIndice() finds nothing on the copy until an index is made.
        e = db.exec(QStringLiteral("CREATE TABLE main.") + quoted(bare) + QStringLiteral(" AS SELECT * FROM ") +
                    schema + QLatin1Char('.') + quoted(bare));
        if (!e) e = commitOrRollback(retry);
        // The transaction has to be closed before the DETACH, since SQLite will not detach a
        // database still in use. The results of ROLLBACK and DETACH are dropped so that e keeps
        // the error that came first.
        if (e && db.inTransaction()) (void)db.exec(QStringLiteral("ROLLBACK"));
    }
    (void)db.exec(QStringLiteral("DETACH DATABASE ") + schema);
    if (e) return sourced(e, source);
    return {};
}
