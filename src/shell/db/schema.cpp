#include "shell/db/schema.h"

#include <QFile>
#include <QFileInfo>
#include <functional>
#include <sqlite3.h>

#include "schema_files.h"
#include "shell/db/funciones_consultas.h"
#include "shell/db/sqlite.h"

namespace Schema {

QStringList scriptFiles()
{
    QStringList out;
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
    name.chop(4);  // ".sql"
    return name;
}

Error create(SqliteDatabase& db)
{
    if (Error e = db.execScript(QStringLiteral("BEGIN IMMEDIATE"))) return e;
    for (const QString& file : scriptFiles()) {
        bool found = false;
        const QString sql = resourceText(file, &found);
        Error e = found ? db.execScript(sql)
                        : Error::make(ErrorNumber::FileNotFound, QStringLiteral("Falta el recurso ") + file);
        if (e) {
            db.execScript(QStringLiteral("ROLLBACK"));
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
    if (QFileInfo::exists(path))
        return Error::make(ErrorNumber::DuplicateKey, QStringLiteral("El archivo ya existe: ") + path);
    SqliteDatabase db;
    if (Error e = db.open(path, SqliteDatabase::Mode::Create)) return e;
    if (Error e = fill(db)) {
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

const QSet<QString>& programTables()
{
    static const QSet<QString> tables = [] {
        QSet<QString> out;
        SqliteDatabase db;
        if (db.open(QStringLiteral(":memory:"), SqliteDatabase::Mode::Create) || create(db)) return out;
        SqliteStatement st = db.prepare(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"));
        while (st.isValid() && st.step() == SQLITE_ROW) out.insert(st.column(0).toString().toLower());
        return out;
    }();
    return tables;
}

bool holdsProgramTables(SqliteDatabase& db)
{
    for (const char* table : {"M00USU", "M00TUS", "M00ENT", "M00IMP", "D00SOL", "D00DEC"})
        if (!db.tableExists(QLatin1String(table))) return false;
    return true;
}

QString programTableAsView(SqliteDatabase& db, Error* error)
{
    Error e;
    SqliteStatement st =
        db.prepare(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'view' ORDER BY name"), &e);
    int rc = SQLITE_DONE;
    QString found;
    while (!e && found.isEmpty() && (rc = st.step()) == SQLITE_ROW) {
        const QString name = st.column(0).toString();
        if (programTables().contains(name.toLower())) found = name;
    }
    if (!e && rc != SQLITE_ROW && rc != SQLITE_DONE) e = db.errorFor(rc);
    if (error) *error = e;
    return found;
}

}  // namespace Schema
