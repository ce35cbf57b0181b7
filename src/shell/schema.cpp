/*
 * Builds a new SQLite database from SQL scripts embedded in the program as Qt resources.
 * createFile opens the new file and hands it to create, which runs the scripts in the order
 * scriptFiles gives, inside one transaction. When a script is missing or fails, create rolls back
 * and createFile deletes the file.
 */
#include "shell/schema.h"

#include <QFile>
#include <QFileInfo>

#include "schema_files.h"
#include "shell/sqlite.h"

namespace Schema {

QStringList scriptFiles()
{
    QStringList out;
    // The table ends at a null pointer, so no count is kept.
    for (const char* const* p = SchemaFiles::kFiles; *p; ++p) out << QString::fromUtf8(*p);
    return out;
}

// An empty script and a missing one both give an empty string; only found tells them apart.
QString resourceText(const QString& relativePath, bool* found)
{
    QFile f(QStringLiteral(":/surcano/") + relativePath);
    const bool ok = f.open(QIODevice::ReadOnly);
    if (found) *found = ok;
    return ok ? QString::fromUtf8(f.readAll()) : QString();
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
    return db.execScript(QStringLiteral("COMMIT"));
}

Error createFile(const QString& path)
{
    if (QFileInfo::exists(path))
        return Error::make(ErrorNumber::DuplicateKey, QStringLiteral("El archivo ya existe: ") + path);
    SqliteDatabase db;
    if (Error e = db.open(path, SqliteDatabase::Mode::Create)) return e;
    if (Error e = create(db)) {
        // Closed before the removal, since Windows does not delete a file SQLite still holds open.
        db.close();
        QFile::remove(path);
        return e;
    }
    return {};
}

}  // namespace Schema
