#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>
#include <functional>
#include <memory>

#include "shell/text/error.h"

struct sqlite3;
struct sqlite3_stmt;

// Thin RAII layer over the SQLite C API. Values travel as QVariant: a null QVariant is SQL NULL, booleans are
// stored 1/0, dates as ISO text, QByteArray as a BLOB.
struct RowHeader;

class SqliteStatement {
public:
    SqliteStatement() = default;
    SqliteStatement(sqlite3* db, sqlite3_stmt* stmt) : db_(db), stmt_(stmt) {}
    ~SqliteStatement();
    SqliteStatement(SqliteStatement&& other) noexcept;
    SqliteStatement& operator=(SqliteStatement&& other) noexcept;
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    bool isValid() const { return stmt_ != nullptr; }
    sqlite3_stmt* handle() const { return stmt_; }

    // Binds by 1-based position; values after the statement's parameter count are an error.
    Error bind(int index, const QVariant& value);
    Error bindAll(const QVariantList& values);

    // SQLITE_ROW, SQLITE_DONE or an SQLite error code.
    int step();
    void reset();

    int columnCount() const;
    QString columnName(int i) const;
    QString columnDeclType(int i) const;  // empty for expressions
    QVariant column(int i) const;
    // The same value made in place of a null one (a row's room, made null beforehand).
    void columnInto(QVariant* nulo, int i) const;
    int parameterCount() const;
    // The result columns' names, read once per preparation (a schema change prepares the statement again).
    std::shared_ptr<const RowHeader> header();

    // Runs to the end; the error of the failing step, if any.
    Error execute();

private:
    sqlite3* db_ = nullptr;
    sqlite3_stmt* stmt_ = nullptr;
    std::shared_ptr<const RowHeader> header_;
    int headerPreparation_ = -1;
};

class SqliteDatabase {
public:
    enum class Mode { ExistingReadWrite, ExistingReadOnly, Create };

    SqliteDatabase() = default;
    ~SqliteDatabase();
    SqliteDatabase(SqliteDatabase&& other) noexcept;
    SqliteDatabase& operator=(SqliteDatabase&& other) noexcept;
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    Error open(const QString& path, Mode mode = Mode::ExistingReadWrite);
    void close();
    bool isOpen() const { return db_ != nullptr; }
    sqlite3* handle() const { return db_; }
    const QString& path() const { return path_; }

    // Rollback journal, full sync and the busy timeout the shared file needs. While other connections hold the
    // file, each try waits busyTimeoutMs and, after a pause as long, is repeated up to busyRetries times.
    Error applySharedFileSettings(int busyTimeoutMs = 1000, int busyRetries = 5);

    // Several statements, no parameters (schema scripts).
    Error execScript(const QString& sql);
    // One statement with bound values.
    Error exec(const QString& sql, const QVariantList& params = {});
    SqliteStatement prepare(const QString& sql, Error* error = nullptr);
    // Like prepare, but text after the first statement is an error rather than silently left out.
    SqliteStatement prepareSingle(const QString& sql, Error* error = nullptr);
    // A single statement prepared once and kept for reuse, handed out reset and unbound. The caller resets it
    // again when done, so that it holds no lock. Kept until the connection closes (or too many pile up).
    std::shared_ptr<SqliteStatement> cached(const QString& sql, Error* error = nullptr);
    void clearCache();
    // Changes whenever any connection changes the schema.
    int schemaVersion(Error* error = nullptr);
    // First column of the first row, or a null QVariant.
    QVariant scalar(const QString& sql, const QVariantList& params = {}, Error* error = nullptr);
    // Every row, each as its columns' values; the statement is done with when it returns.
    QList<QVariantList> rows(const QString& sql, const QVariantList& params = {}, Error* error = nullptr);

    qint64 lastInsertRowId() const;
    int changes() const;
    bool inTransaction() const;

    bool tableExists(const QString& name);
    bool viewExists(const QString& name);
    // Column names of a table in their declared order (empty when the table is missing).
    QStringList columns(const QString& table);

    // The error value for an SQLite result code on this connection.
    Error errorFor(int rc) const;

    // Asked now and then while a statement runs, so that a read that never ends can be stopped: a true answer
    // interrupts the statement (its error is Sqlite::isInterrupted). An empty function asks nothing. `ended`, when
    // given, is told each time a statement ends (done, failed, stopped or reset), so that what the check showed
    // while the statement ran can go. It is asked each `steps` steps of a statement's work (some thousands a second
    // by default; fewer steps answer sooner where a single step may take long).
    void setCancelCheck(std::function<bool()> check, std::function<void()> ended = {}, int steps = 10000);

private:
    sqlite3* db_ = nullptr;
    QString path_;
    QHash<QString, std::shared_ptr<SqliteStatement>> cache_;
    struct CancelChecks {
        std::function<bool()> check;
        std::function<void()> ended;
    };
    std::unique_ptr<CancelChecks> cancelCheck_;  // kept where SQLite's handlers find it, across moves
};

namespace Sqlite {
// What a clerk reads for each class of SQLite result: what happened, then what can be done about it. None holds a
// parenthesis: SQLite's own words follow the sentence in one.
inline const QString kNoSeAbre = QStringLiteral(
    "No se puede abrir el fichero de la base de datos: compruebe que existe, que la unidad de red está conectada y que "
    "tiene permiso para abrirlo.");
inline const QString kDanada = QStringLiteral(
    "El fichero de la base de datos está dañado o no es una base de datos: restaure la última copia de seguridad.");
inline const QString kErrorDisco = QStringLiteral(
    "No se ha podido leer o escribir el fichero de la base de datos: compruebe que la unidad de red sigue conectada y "
    "vuelva a intentarlo.");
inline const QString kDiscoLleno =
    QStringLiteral("El disco de la base de datos está lleno: libere espacio en él y vuelva a intentarlo.");
inline const QString kSinPermiso = QStringLiteral(
    "No tiene permiso para modificar la base de datos: compruebe que ni el fichero ni su carpeta son de solo lectura "
    "y que tiene permiso de escritura en ellos.");
// The file was moved or deleted while open, or its drive went away: a write would go nowhere.
inline const QString kMovida = QStringLiteral(
    "El fichero de la base de datos ya no está donde se abrió: se ha movido o borrado, o su unidad se ha desconectado. "
    "Compruebe que la unidad de red está conectada y entre de nuevo al programa.");
inline const QString kSinMemoria = QStringLiteral(
    "No hay memoria suficiente para esta operación o los datos son demasiado grandes: cierre otros programas y "
    "vuelva a intentarlo.");
inline const QString kOcupada =
    QStringLiteral("Otro puesto está usando la base de datos: espere un momento antes de volver a intentarlo.");
inline const QString kInterrumpida =
    QStringLiteral("Se ha interrumpido la operación: vuelva a empezarla si la necesita.");
inline const QString kNoCumpleReglas = QStringLiteral(
    "Los datos no se pueden guardar porque repiten un registro que ya existe o no cumplen una regla de la base de "
    "datos: revíselos y vuelva a intentarlo.");
inline const QString kErrorBaseDatos =
    QStringLiteral("Se ha producido un error en la base de datos: si se repite, avise al servicio técnico.");

// True for the codes worth waiting on: SQLITE_BUSY and SQLITE_LOCKED.
bool isBusy(int rc);
// Maps an SQLite (extended) result code to the program's error numbers; its description is the sentence of the
// code's class, with SQLite's message in parentheses after it.
Error toError(int extendedCode, const QString& message);
// SQLite's own words in an error toError made (empty when it had none).
QString ownWords(const Error& e);
bool isBusyError(const Error& e);
// True for a failure of the drive rather than of the data: a database file that cannot be opened, read or written
// (disk error, disk full, no permission, moved), and any file or folder failure (SystemError's numbers). What comes
// next on that drive would fail alike, so a run stops there.
bool isDriveFailure(const Error& e);
// True for a statement stopped by the connection's cancel check.
bool isInterrupted(const Error& e);
// Orders two values as SQLite orders a column's values under the BINARY collation (ORDER BY, an index, DISTINCT):
// null first, then numbers by value (an integer and a real of the same value are equal), then texts by their
// characters, then blobs by their bytes. Negative, 0 or positive.
int compare(const QVariant& a, const QVariant& b);
}  // namespace Sqlite
