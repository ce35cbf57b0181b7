#pragma once

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>
#include <functional>
#include <memory>
#include <optional>

#include "shell/text/error.h"
#include "shell/text/nocase.h"
#include "shell/db/rowlist.h"
#include "shell/db/sqlite.h"

class Prompter;

// Gives successive integers for row identifiers and starts again when reset.
class RowCounter {
public:
    explicit RowCounter(qint64 last = 0) : value_(last) {}
    virtual ~RowCounter() = default;
    virtual qint64 next() { return ++value_; }
    virtual void reset() { value_ = 0; }

private:
    qint64 value_;
};

// 9000 of Borrar: the row to delete is gone.
inline const QString kTextoFilaBorrada =
    QStringLiteral("La fila que intenta borrar ha sido eliminada por otro usuario");
// 9001 of Actualizar: the row was changed since it was read.
inline const QString kTextoFilaCambiada = QStringLiteral("Los datos han sido previamente modificados por otro usuario");

// The row model shared by the two data-access classes: per-table row buffers, reads and writes of a whole row
// with the writer's stamp, the optimistic check, row locks, retries of busy and locked errors and lists held in
// memory. cClaseDatosADO (the application database) and cClaseDatosDAO (auxiliary databases) differ in a few
// rules, given by Rules.
class DataAccess {
public:
    virtual ~DataAccess();
    DataAccess(const DataAccess&) = delete;
    DataAccess& operator=(const DataAccess&) = delete;

    // The open connection, owned from here on; buffers and caches start afresh.
    void Conexion(SqliteDatabase&& db);
    SqliteDatabase& Conexion() { return db_; }

    void directorio(const QString& folder) { directorio_ = folder; }
    const QString& directorio() const { return directorio_; }
    // A user who logs on (again) starts without kept parameter values.
    void Usuario(const QString& code)
    {
        usuario_ = code;
        forgetParams();
    }
    const QString& Usuario() const { return usuario_; }

    // Reads the first row of `tabla` that meets the condition (SQL with ? placeholders for params) into the
    // table's buffer. False when there is none: the table then has no buffer.
    [[nodiscard]] bool LeerFila(const QString& tabla, const QString& condicion, const QVariantList& params,
                                Error& error);
    [[nodiscard]] bool LeerFila(const QString& tabla, const QString& condicion, Error& error)
    {
        return LeerFila(tabla, condicion, {}, error);
    }

    // A value of the table's buffer: 9005 (FieldNotInBuffer) when the table has no buffer or no such value.
    QVariant Campo(const QString& tabla, const QString& campo, Error& error) const;
    // The same, null when the value is missing.
    QVariant Campo(const QString& tabla, const QString& campo) const;
    // Sets or replaces a value, creating the table's buffer when missing.
    void Campo(const QString& tabla, const QString& campo, const QVariant& valor);

    // Sets every column of the table in its buffer to the empty value of its type.
    [[nodiscard]] Error InicializaTabla(const QString& tabla);

    // Inserts the table's buffer as a new row with a new Id (or rowId), stamped with the user and time.
    [[nodiscard]] Error Nuevo(const QString& tabla, bool transaccion, std::optional<bool> bloquear = std::nullopt,
                              std::optional<qint64> rowId = std::nullopt);
    // Inserts `filas` as new rows of `tabla`, each with a new Id and stamped with the user and time as Nuevo does,
    // the values of each in the order of `columnas`; the table's buffer is left as it was. `escritas` tells how many
    // went in: on an error, the row after them is the one that failed.
    [[nodiscard]] Error FilasNuevas(const QString& tabla, const QStringList& columnas, const QList<QVariantList>& filas,
                                    qsizetype& escritas);
    // Writes the changed values of the buffer over the stored row with the buffer's Id, after the optimistic
    // check and, with bloquear, the lock rules.
    [[nodiscard]] Error Actualizar(const QString& tabla, bool transaccion, std::optional<bool> bloquear = std::nullopt);
    // The refusal of the optimistic check (9001), for a writer that finds the change by other means.
    Error FilaCambiada() const;
    // Deletes the stored row with the buffer's Id unless a connected user locks it.
    [[nodiscard]] Error Borrar(const QString& tabla, bool transaccion);
    // Runs one statement with bound values.
    [[nodiscard]] Error Ejecutar(const QString& sql, bool transaccion, const QVariantList& params = {});
    // The same for a statement that gives a row of `tabla` the new identifier params[posicionId]: when another row
    // holds it, the next one is taken, as Nuevo does.
    [[nodiscard]] Error EjecutarConId(const QString& tabla, const QString& sql, bool transaccion, QVariantList params,
                                      qsizetype posicionId = 0);

    // Runs a query into a list held in memory, on its first row.
    RowList LeerLista(const QString& sql, const QVariantList& params, Error& error);
    RowList LeerLista(const QString& sql, Error& error) { return LeerLista(sql, {}, error); }

    // The value last given to a query parameter; null when never given.
    QVariant ParamQuery(const QString& nombre) const;

    // Whether the user's presence file is held by a running session (a leftover file is deleted on the way).
    bool UsuarioConectado(const QString& usuario, Error& error);
    // The same; when the test itself fails the user counts as connected, so that nothing is taken from him.
    bool UsuarioConectado(const QString& usuario);

    // Number and text of the connection's last error; 0 and an empty text when there is none.
    int NumeroError() const;
    QString TextoError() const;

    // Seams for tests: the clock, the wait between retries, the row counter and who answers the retry question
    // (without one the question counts as answered No).
    void setClock(std::function<QDateTime()> clock) { clock_ = std::move(clock); }
    // Today by that clock: the date of the forms and of the closing.
    QDate hoy() const { return now().date(); }
    QDateTime ahora() const { return now(); }
    void setSleeper(std::function<void(int ms)> sleeper) { sleeper_ = std::move(sleeper); }
    void setCounter(std::shared_ptr<RowCounter> counter) { counter_ = std::move(counter); }
    void setPrompter(Prompter* prompter) { prompter_ = prompter; }
    Prompter* prompter() const { return prompter_; }

    // "dd/mm/yyyy hh:mm:ss"
    static QString stampText(const QDateTime& when);

protected:
    // Where the two classes differ.
    struct Rules {
        bool roundDoubles = true;      // doubles written rounded to two decimals, null as 0
        bool compareLastRowId = true;  // a new Id never repeats the last one
        bool exemptD00DEC = true;      // delete ignores the lock of D00DEC rows
        bool memoIsText = false;       // InicializaTabla empties MEMO columns too
        int limitLeerFila = 10;
        int limitNuevo = 10;
        int limitActualizar = 5;
        int limitOther = 5;
        int lockedNumber = ErrorNumber::RowChanged;  // update of a row a connected user locks
        QString rowGoneUpdateText;                   // 9000 of Actualizar
        QString changedText;                         // 9001 of Actualizar
    };
    explicit DataAccess(Rules rules);

    // Retry state of one member call: busy and locked errors are waited on and tried again up to the limit, then
    // the user is asked; Yes starts the count again.
    struct Retry {
        int limit;
        int failures = 0;
    };
    template <typename Step>
    Error retrying(Retry& retry, Step&& step)
    {
        for (;;) {
            Error e = step();
            if (!e || !Sqlite::isBusyError(e) || !tryAgain(retry, e)) return e;
        }
    }
    // After a busy or locked error: waits, counts, and past the limit asks the user. False to give up.
    bool tryAgain(Retry& retry, const Error& e);
    // Runs a write that gives a new row of `table` the identifier `id`, retried while busy. Identifiers leave 99
    // free values after each: when another row holds it (another workstation took its identifiers in the same
    // second), `id` becomes the next one and the write runs again, up to 100 times; other clashes are errors.
    template <typename Write>
    Error withFreeId(const QString& table, qint64& id, Retry& retry, Write&& write)
    {
        for (int clashes = 0;; ++clashes) {
            Error e = retrying(retry, write);
            if (!e || clashes == 100 || !isIdDuplicate(e, table)) return e;
            ++id;
        }
    }

    qint64 CalculaRowIdImpl() { return rowIdAt(now()); }
    qint64 rowIdAt(const QDateTime& when);
    QString stampAt(qint64 wallSecond);

    // Transactions counted so that only the outermost begins (IMMEDIATE) and ends; an inner cancel dooms the whole.
    Error begin(Retry& retry);
    Error commit(Retry& retry);
    Error rollback();
    int depth() const { return depth_; }
    // A savepoint inside the open transaction: released, or rolled back to (and released) so that only the writes
    // made since it are undone.
    Error savepoint();
    Error releaseSavepoint();
    void rollbackToSavepoint();

    // Values known to be in the user's parameter row, by column, as SQLite was given them. A value written inside
    // the counted transaction is kept apart until the transaction commits and forgotten when it does not; one
    // written inside a transaction that was not begun here is not kept at all.
    const QVariant* keptParam(const QString& column) const;
    void keepParam(const QString& column, const QVariant& stored);
    void forgetParam(const QString& column);
    void forgetParams();

    RowList readList(const QString& sql, const QVariantList& params, Retry& retry, Error& error);
    QDateTime now() const;

    static bool isSafeName(const QString& name);
    static QString quoted(const QString& name);
    static Error sourced(Error e, const QString& source);

    std::shared_ptr<RowCounter> counter_ = std::make_shared<RowCounter>();
    QDate counterDay_;

    enum class Kind { Integer, Real, Date, Boolean, Text, Memo, Other };
    // Names of a buffer's values, shared between buffers read by the same statement.
    struct Names {
        QStringList list;
        QHash<NoCase, int> index;
        // The spellings callers used, so that a name is folded to find it only the first time it is written so.
        mutable QHash<QString, int> spelled;
        mutable int next = 0;  // where the next name is looked for first
        struct Recent {
            const QChar* text = nullptr;
            int position = -1;
        };
        mutable std::array<Recent, 16> recents{};  // by where the caller's text lies
        quint64 generation = nextGeneration();     // changes with every name added; plans made for it are kept by it
        int find(const QString& name) const;
        static quint64 nextGeneration();
    };
    struct Buffer {
        std::shared_ptr<Names> names;
        QVariantList values;
        int find(const QString& name) const { return names ? names->find(name) : -1; }
        void set(const QString& name, const QVariant& value);
    };
    // The UPDATE of Actualizar for one set of changed columns; a table keeps those of its last few sets.
    static constexpr qsizetype kUpdatePlans = 4;
    struct UpdatePlan {
        QList<int> columns;
        std::shared_ptr<SqliteStatement> statement;
    };
    // A stored row as read by its Id: numbers as they are, texts as UTF-8 in one buffer, compared with the values
    // to write where they lie.
    struct StoredRow {
        struct Cell {
            int type = 0;  // SQLite's fundamental type
            qint64 integer = 0;
            double real = 0;
            qsizetype offset = 0;
            int size = 0;
        };
        QList<Cell> cells;
        QByteArray bytes;
        QVariant value(int c) const;  // as the statement would give it
        bool same(int c, const QVariant& written) const;
    };
    // The INSERT of Nuevo for one set of buffer names, and where each of its values comes from.
    struct InsertPlan {
        quint64 generation = 0;
        QStringList names;  // the names it was made for, when not a buffer's
        std::shared_ptr<SqliteStatement> statement;
        QList<int> from;    // buffer position of each bound value
        QList<Kind> kinds;  // kind of its column
        QByteArray utf8;    // the texts of the row being written, bound without a copy
    };
    struct TableInfo {
        QString name;  // as the database spells it
        QStringList columns;
        QList<Kind> kinds;
        QHash<NoCase, int> index;
        int id = -1, usuario = -1, fecha = -1, bloqueo = -1;
        QString selectById;  // SELECT * ... WHERE Id=?
        InsertPlan insert;
        InsertPlan insertRows;         // FilasNuevas's
        quint64 updateGeneration = 0;  // the buffer names updateFrom was made for
        QList<int> updateFrom;         // buffer position of each column, -1 when the buffer lacks it
        QList<UpdatePlan> updates;     // the column sets written last, the latest first
        // The row InicializaTabla leaves in a buffer of its own: the names of the columns it empties and their
        // empty values, made once and shared by every buffer it starts afresh (an import empties a row per line).
        std::shared_ptr<Names> emptyNames;
        QVariantList emptyValues;
    };
    // The statement of a LeerFila, with the names its rows give.
    struct ReadPlan {
        std::shared_ptr<SqliteStatement> statement;
        int reprepared = -1;  // times SQLite had made the statement again when the names were taken
        std::shared_ptr<Names> names;
    };
    enum class Scope { None, Counted, Own };

    TableInfo* tableInfo(const QString& tabla, Error& error);
    // The same, with busy and locked errors waited on and retried.
    TableInfo* tableInfo(const QString& tabla, Retry& retry, Error& error);
    // The table's buffer, found by the name as last written without folding it again; null when there is none.
    Buffer* findBuffer(const QString& tabla) const;
    Buffer& bufferFor(const QString& tabla);
    void dropBuffer(const QString& tabla);
    // The statement of a LeerFila of the table under the condition.
    ReadPlan* readPlan(const QString& tabla, const QString& condicion, Error& error);
    // Runs one cached statement with bound values, retried while busy.
    Error execute(const QString& sql, const QVariantList& values, Retry& retry);
    static Error missingId(const QString& tabla);
    Error beginImmediate(Retry& retry);
    // COMMIT, retried while busy; a failed commit is rolled back.
    Error commitOrRollback(Retry& retry);
    static Kind kindOf(const QString& declType, bool memoIsText);
    QVariant storedForm(const QVariant& v, Kind kind) const;
    static bool sameValue(const QVariant& stored, const QVariant& written);
    static bool isIdDuplicate(const Error& e, const QString& table);
    Error beginWrite(bool transaccion, bool atomic, Scope& scope, Retry& retry);
    Error endWrite(Scope scope, Retry& retry);
    void abortWrite(Scope scope);
    Error readById(const TableInfo& info, const QVariant& id, Retry& retry, StoredRow& row, bool& found);
    // Binds the values, runs the statement to its end and resets it.
    static Error run(SqliteStatement& st, const QVariantList& values);
    // The INSERT of a new row of the table with the values of `names` it has a column for.
    Error planInsert(const TableInfo& info, InsertPlan& plan, const QStringList& names);
    // Runs the plan's INSERT with the value valueAt(i) for each name i it writes.
    template <typename ValueAt>
    Error insertRow(InsertPlan& plan, ValueAt&& valueAt);
    Error lockRule(const QString& holder, bool& refused);

    Rules rules_;
    SqliteDatabase db_;
    QString directorio_;
    QString usuario_;
    QHash<NoCase, Buffer> buffers_;
    mutable QString lastTable_;             // the name findBuffer last looked up, as written
    mutable Buffer* lastBuffer_ = nullptr;  // its buffer; forgotten whenever buffers_ gains or loses one
    QHash<NoCase, QVariant> params_;
    QHash<NoCase, std::shared_ptr<TableInfo>> tables_;
    int tablesSchema_ = -1;
    QHash<QString, std::shared_ptr<ReadPlan>> readPlans_;  // by statement text
    QString lastReadTable_, lastReadCondition_;            // the LeerFila of lastRead_, as written
    std::shared_ptr<ReadPlan> lastRead_;
    StoredRow stored_;  // the row Actualizar or Borrar reads, its room kept from call to call
    qint64 lastRowId_ = 0;
    qint64 stampSecond_ = -1;  // the wall-clock second stampText_ was made for
    QString stampText_;
    mutable qint64 nowSecond_ = -1;  // the local time is worked out again only when the second changes
    mutable QDateTime nowValue_;
    int depth_ = 0;
    bool doomed_ = false;
    QHash<QString, QVariant> paramsKept_;
    QHash<QString, QVariant> paramsPending_;  // written in the open transaction
    std::function<QDateTime()> clock_;
    std::function<void(int)> sleeper_;
    Prompter* prompter_ = nullptr;
};
