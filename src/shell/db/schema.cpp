/*
 * Builds databases from the SQL scripts in the resources and compares other databases with the
 * result. create runs the scripts; createFile and createAuxFile wrap such a run in a new file that
 * is removed on failure. delivered runs create once more in memory and keeps the table names and
 * view texts, on which programTables, programViews, rebuildViews and programTableAsView rest.
 * columnsUsed and firstMissing work as a pair: the first lists what statements touch, the second
 * looks for it in a database.
 */
#include "shell/db/schema.h"

#include <QFile>
#include <QFileInfo>
#include <functional>
#include <sqlite3.h>

#include "schema_files.h"
#include "shell/db/funciones_consultas.h"
#include "shell/db/sqlite.h"
#include "shell/text/funciones_sql.h"

namespace Schema {

QStringList scriptFiles()
{
    QStringList out;
    // The list ends with a null pointer, not with a count.
    for (const char* const* p = SchemaFiles::kFiles; *p; ++p) out << QString::fromUtf8(*p);
    return out;
}

QStringList auxScriptFiles()
{
    QStringList out;
    for (const char* const* p = SchemaFiles::kAuxFiles; *p; ++p) out << QString::fromUtf8(*p);
    return out;
}

QString auxFileName(const QString& script)
{
    QString name = QFileInfo(script).fileName();
    // Takes the last four characters off unchecked, so the script's name must end in ".sql":
    // "incidences/aux/Incidencias.mdb.sql" gives "Incidencias.mdb".
    name.chop(4);  // ".sql"
    return name;
}

Error create(SqliteDatabase& db)
{
    // One transaction spans all the scripts and the parameter table, so a failure half way leaves
    // nothing of them behind.
    if (Error e = db.execScript(QStringLiteral("BEGIN IMMEDIATE"))) return e;
    for (const QString& file : scriptFiles()) {
        bool found = false;
        const QString sql = resourceText(file, &found);
        Error e = found ? db.execScript(sql)
                        : Error::make(ErrorNumber::FileNotFound, QStringLiteral("Falta el recurso ") + file);
        if (e) {
            db.execScript(QStringLiteral("ROLLBACK"));
            // The failing script's path goes in front of the message, as the SQL error by itself
            // would not tell which script it came from.
            e.description = file + QStringLiteral(": ") + e.description;
            return e.at(QStringLiteral("Schema"), QStringLiteral("create"));
        }
    }
    // The built-in administrator's parameter table and views, made by the same code as any new user's.
    if (Error e = Funciones::CrearTablaParametros(db, QStringLiteral("0001"))) {
        db.execScript(QStringLiteral("ROLLBACK"));
        return e.at(QStringLiteral("Schema"), QStringLiteral("create"));
    }
    return db.execScript(QStringLiteral("COMMIT"));
}

namespace {
Error createWith(const QString& path, const std::function<Error(SqliteDatabase&)>& fill)
{
    // An existing file is refused before anything is opened: the failure path below deletes
    // whatever is at path, which must therefore be a file made here.
    if (QFileInfo::exists(path))
        return Error::make(ErrorNumber::DuplicateKey, QStringLiteral("El archivo ya existe: ") + path);
    SqliteDatabase db;
    if (Error e = db.open(path, SqliteDatabase::Mode::Create)) return e;
    if (Error e = fill(db)) {
        // Closed before the removal, because Windows does not delete a file that is still open.
        db.close();
        QFile::remove(path);
        return e;
    }
    return {};
}
}  // namespace

Error createAuxFile(const QString& script, const QString& path)
{
    return createWith(path, [&](SqliteDatabase& db) {
        bool found = false;
        const QString sql = resourceText(script, &found);
        if (!found) return Error::make(ErrorNumber::FileNotFound, QStringLiteral("Falta el recurso ") + script);
        return db.execScript(sql);
    });
}

Error createFile(const QString& path)
{
    return createWith(path, [](SqliteDatabase& db) { return create(db); });
}

namespace {
// The delivered database's tables, by their names in lower case, and its views but the per-user ones, with their
// creating statements.
struct Delivered {
    QSet<QString> tables;
    QList<std::pair<QString, QString>> views;
};

const Delivered& delivered()
{
    // Built on the first call and kept for the life of the program. If the database in memory
    // cannot be made, the empty result is kept too, which rebuildViews checks for.
    static const Delivered d = [] {
        Delivered out;
        SqliteDatabase db;
        // An Error counts as true when it holds a failure, so create runs only after a successful
        // open.
        if (db.open(QStringLiteral(":memory:"), SqliteDatabase::Mode::Create) || create(db)) return out;
        SqliteStatement st = db.prepare(
            QStringLiteral("SELECT type, name, sql FROM sqlite_master WHERE type IN ('table', 'view') ORDER BY name"));
        while (st.isValid() && st.step() == SQLITE_ROW) {
            const QString name = st.column(1).toString();
            if (st.column(0).toString() == QLatin1String("table"))
                out.tables.insert(name.toLower());
            else if (!TabParams::isUserViewName(name))
                out.views.append({name, st.column(2).toString()});
        }
        return out;
    }();
    return d;
}
}  // namespace

const QSet<QString>& programTables() { return delivered().tables; }

QSet<QString> programViews()
{
    QSet<QString> out;
    for (const auto& [name, sql] : delivered().views) out.insert(name.toLower());
    return out;
}

Error rebuildViews(SqliteDatabase& db)
{
    // Without this check, a failed build of the delivered views would lead to dropping the file's
    // views with nothing to put in their place.
    if (delivered().views.isEmpty())
        return Error::make(ErrorNumber::FileNotFound, QStringLiteral("No se pueden leer las vistas del programa"));
    Error e;
    QStringList views, users;
    {
        // The names are gathered first and the statement ends with this block, so no read of
        // sqlite_master is still open when the views are dropped.
        SqliteStatement st = db.prepare(QStringLiteral("SELECT type, name FROM sqlite_master WHERE type = 'view' OR "
                                                       "(type = 'table' AND name LIKE 'TABPARAMS%')"),
                                        &e);
        int rc = SQLITE_DONE;
        while (!e && (rc = st.step()) == SQLITE_ROW) {
            const QString name = st.column(1).toString();
            if (st.column(0).toString() == QLatin1String("view"))
                views << name;
            else if (TabParams::isValidUserCode(name.mid(9)))
                users << name.mid(9);
        }
        if (!e && rc != SQLITE_DONE) e = db.errorFor(rc);
    }
    // No transaction is open yet if either step fails, so this return needs no rollback.
    if (e || (e = db.execScript(QStringLiteral("BEGIN IMMEDIATE"))))
        return e.at(QStringLiteral("Schema"), QStringLiteral("rebuildViews"));
    // From here on the first error stops the remaining work: each later step runs only while e is
    // empty, down to the COMMIT.
    for (const QString& view : views)
        if (!e) e = db.exec(QStringLiteral("DROP VIEW ") + Funciones::NombreSQL(view));
    for (const auto& [name, sql] : delivered().views)
        if (!e) e = db.exec(sql);
    for (const QString& user : users)
        if (!e) e = Funciones::CreaVistasUsuario(db, user);
    if (!e) e = db.execScript(QStringLiteral("COMMIT"));
    if (e) {
        // Also reached when the COMMIT itself fails. The rollback's own result is dropped so that
        // e keeps the first error.
        db.execScript(QStringLiteral("ROLLBACK"));
        return e.at(QStringLiteral("Schema"), QStringLiteral("rebuildViews"));
    }
    return {};
}

QString missingKeyTable(SqliteDatabase& db)
{
    for (const char* table : {"M00USU", "M00TUS", "M00ENT", "M00IMP", "D00SOL", "D00DEC"})
        if (!db.tableExists(QLatin1String(table))) return QLatin1String(table);
    return {};
}

QString programTableAsView(SqliteDatabase& db, Error* error)
{
    Error e;
    SqliteStatement st =
        db.prepare(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'view' ORDER BY name"), &e);
    int rc = SQLITE_DONE;
    QString found;
    // The test of found comes before step(), so a match ends the loop with rc still SQLITE_ROW;
    // that is why the check below accepts that value as well as SQLITE_DONE.
    while (!e && found.isEmpty() && (rc = st.step()) == SQLITE_ROW) {
        const QString name = st.column(0).toString();
        if (programTables().contains(name.toLower())) found = name;
    }
    if (!e && rc != SQLITE_ROW && rc != SQLITE_DONE) e = db.errorFor(rc);
    if (error) *error = e;
    return found;
}

namespace {

// The list keeps the order in which uses are first met, and the set makes the test for repeats
// quick. Names are compared here with their letter case.
struct UsedColumns {
    QList<TableColumn> list;
    QSet<TableColumn> seen;
    void add(const char* table, const char* column)
    {
        const TableColumn c{QString::fromUtf8(table), column ? QString::fromUtf8(column) : QString()};
        // SQLite's own tables and the table-valued pragma functions are no table of a database; the rowid, which
        // every table of the program has (SQLite names any read of it so), is no column a database can lack.
        if (c.first.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive) ||
            c.first.startsWith(QLatin1String("pragma_"), Qt::CaseInsensitive) ||
            c.second.compare(QLatin1String("ROWID"), Qt::CaseInsensitive) == 0 || seen.contains(c))
            return;
        seen.insert(c);
        list.append(c);
    }
};

// SQLite calls this while it prepares a statement. For a read or an update, a is the table and b
// the column; for an insert or a delete only the table is given, noted with an empty column. It
// must return SQLITE_OK, as any other answer would deny or alter the access.
int noteUse(void* used, int action, const char* a, const char* b, const char*, const char*)
{
    switch (action) {
    case SQLITE_READ:
    case SQLITE_UPDATE: static_cast<UsedColumns*>(used)->add(a, b); break;
    case SQLITE_INSERT:
    case SQLITE_DELETE: static_cast<UsedColumns*>(used)->add(a, nullptr); break;
    default: break;
    }
    return SQLITE_OK;
}

}  // namespace

QList<TableColumn> columnsUsed(SqliteDatabase& db, const QStringList& statements, Error* error)
{
    UsedColumns used;
    Error e;
    sqlite3_set_authorizer(db.handle(), noteUse, &used);
    for (const QString& sql : statements) {
        sqlite3_stmt* st = nullptr;
        const QByteArray text = sql.toUtf8();
        const int rc = sqlite3_prepare_v2(db.handle(), text.constData(), int(text.size()), &st, nullptr);
        // Preparing is enough to have the uses reported, so the statement is never stepped. After
        // a failed prepare st is null, which sqlite3_finalize accepts.
        sqlite3_finalize(st);
        if (rc != SQLITE_OK) {
            e = db.errorFor(rc);
            break;
        }
    }
    // Runs after a failed prepare too, since the loop is left with break: the authorizer holds a
    // pointer to the local used, which must not outlive this call.
    sqlite3_set_authorizer(db.handle(), nullptr, nullptr);
    if (error) *error = e;
    return e ? QList<TableColumn>() : used.list;
}

// Follows the order of used and stops at the first gap, be it table or column: for (A, x), (B, "")
// where A lacks x, it returns (A, x) without looking at B.
TableColumn firstMissing(SqliteDatabase& db, const QList<TableColumn>& used, Error* error)
{
    Error e;
    // Each table is looked up in the database once; its further columns are checked against this
    // list.
    QHash<QString, QStringList> columns;  // of each table held, by its name in lower case
    TableColumn missing;
    for (const TableColumn& c : used) {
        const QString table = c.first.toLower();
        auto it = columns.find(table);
        if (it == columns.end()) {
            // A view the statements read through is held as a view.
            const bool held = db.scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type IN ('table', "
                                                       "'view') AND name = ? COLLATE NOCASE"),
                                        {c.first}, &e)
                                  .toLongLong() > 0;
            // Tested before held, because a failed query also gives a count of 0 and would pass
            // for a missing table.
            if (e) break;
            if (!held) {
                missing = {c.first, QString()};
                break;
            }
            it = columns.insert(table, db.columns(c.first));
        }
        // An empty column asks for the table alone, which the look-up above has already settled.
        if (!c.second.isEmpty() && !it->contains(c.second, Qt::CaseInsensitive)) {
            missing = c;
            break;
        }
    }
    if (error) *error = e;
    return e ? TableColumn() : missing;
}

}  // namespace Schema
