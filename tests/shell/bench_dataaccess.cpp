// Inserts, keyed reads and read-change-update through the data-access class against plain SQLite C loops
// (sqlite3_prepare_v2, bind, step) doing the same work on the same rows in the same run, on a small table and on
// full applicant rows (D00SOL, all its columns). The "ratio" counter is class time over plain time.
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <sqlite3.h>
#include <string>
#include <vector>

#include "shell/db/cclasedatosado.h"
#include "support/bench_support.h"
#include "support/test_db.h"

namespace {

// Runs both sides of each comparison in the same iteration on separate connections to one database
// file: the plain loop first, then an object made by connect. Both times are summed for report,
// but only the class's time reaches SetIterationTime. Value and PlainRow hold what the plain side
// binds and reads. The small-table cases create their own SmallDatabase, while the D00SOL cases
// share one Applicants object, so each of them empties the table before filling it. A failed step
// ends in die.
constexpr int kRows = 100000;
// The pool is built before any timing, so making the values costs neither side time. value() and
// the update loops take the row number modulo this size.
constexpr int kPool = 256;  // distinct value rows, taken in turn

// The default argument is evaluated where die is called, so the location passed on is the caller's
// and not this line. It must not return: callers go on as if the failed step had succeeded.
[[noreturn]] void die(const char* what, std::source_location donde = std::source_location::current())
{
    Bench::falla(QString::fromUtf8(what), donde);
}

// ---- plain SQLite, as a program of its own would use it

struct Plain {
    sqlite3* db = nullptr;
    explicit Plain(const QString& path)
    {
        if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) die("open");
        sqlite3_busy_timeout(db, 1000);
        exec("PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL;");
    }
    // The loops finalize their statements before this runs; with close_v2 a statement still open
    // would keep the connection alive behind the scenes.
    ~Plain() { sqlite3_close_v2(db); }
    void exec(const char* sql)
    {
        if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) die(sqlite3_errmsg(db));
    }
    sqlite3_stmt* prepare(const std::string& sql)
    {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) die(sqlite3_errmsg(db));
        return st;
    }
    // For statements that return no rows. The reset is needed before the next round of binds,
    // since SQLite refuses to bind to a statement that has been stepped and not reset. Bindings
    // survive the reset, so a loop has to bind again whatever changes.
    void done(sqlite3_stmt* st)
    {
        if (sqlite3_step(st) != SQLITE_DONE) die(sqlite3_errmsg(db));
        sqlite3_reset(st);
    }
};

// A value in both forms: as the class's callers hold it and as a plain program would.
enum class Kind { Integer, Real, Text };
// Both forms are made in advance, so the timed loops measure binding and storing, not conversion.
// The class gets variant; the plain side gets the one member that kind selects.
struct Value {
    QVariant variant;
    Kind kind = Kind::Text;
    sqlite3_int64 integer = 0;
    double real = 0;
    std::string text;

    // Fills all the forms whatever the kind. Those that do not suit it, such as the integer of a
    // text, are simply never bound.
    static Value of(const QVariant& v, Kind kind)
    {
        Value x;
        x.variant = v;
        x.kind = kind;
        x.integer = v.toLongLong();
        x.real = v.toDouble();
        x.text = v.toString().toStdString();
        return x;
    }
    void bind(sqlite3_stmt* st, int i) const
    {
        switch (kind) {
        case Kind::Integer: sqlite3_bind_int64(st, i, integer); break;
        case Kind::Real: sqlite3_bind_double(st, i, real); break;
        // SQLITE_STATIC makes SQLite keep the pointer without copying the text, so this Value must
        // stay alive and unchanged until the statement has been stepped. The values bound here
        // live in the vectors of Applicants, which are not altered after construction.
        case Kind::Text: sqlite3_bind_text(st, i, text.data(), static_cast<int>(text.size()), SQLITE_STATIC); break;
        }
    }
};

// What a plain program keeps of a row it reads: its values copied out of the statement.
struct PlainRow {
    // Three vectors of the same length, all indexed by column number; a value is stored in the one
    // that matches its type, so column 50 holding text is read as texts[50].
    std::vector<sqlite3_int64> integers;
    std::vector<double> reals;
    std::vector<std::string> texts;
    void read(sqlite3_stmt* st)
    {
        const int n = sqlite3_column_count(st);
        // From the second row on the sizes already match, so nothing is reallocated and the
        // strings reuse their buffers. That is why callers keep one PlainRow for the whole loop.
        integers.resize(n);
        reals.resize(n);
        texts.resize(n);
        for (int c = 0; c < n; ++c) {
            // Goes by the type of the value stored in this row, which in SQLite may differ from
            // the column's declared type.
            switch (sqlite3_column_type(st, c)) {
            case SQLITE_INTEGER: integers[c] = sqlite3_column_int64(st, c); break;
            case SQLITE_FLOAT: reals[c] = sqlite3_column_double(st, c); break;
            case SQLITE_TEXT:
                texts[c].assign(reinterpret_cast<const char*>(sqlite3_column_text(st, c)),
                                static_cast<size_t>(sqlite3_column_bytes(st, c)));
                break;
            // NULL comes here and leaves an empty text.
            default: texts[c].clear(); break;
            }
        }
    }
};

// Takes sums over all the iterations, not averages: with the three iterations registered below,
// class_ms is the time of three runs. The ratio is the same either way, and 0 stands for a plain
// time of zero.
void report(benchmark::State& state, double classMs, double plainMs)
{
    state.counters["class_ms"] = classMs;
    state.counters["plain_ms"] = plainMs;
    state.counters["ratio"] = plainMs > 0 ? classMs / plainMs : 0;
}

// Milliseconds; the callers divide by 1000 for SetIterationTime, which wants seconds.
double since(const QElapsedTimer& timer) { return timer.nsecsElapsed() / 1e6; }

// Opens a connection of its own and moves it into the object, which is returned ready for use.
// Callers do this before starting their timer, so opening is not measured; the plain side likewise
// constructs Plain first.
std::unique_ptr<cClaseDatosADO> connect(const QString& path)
{
    SqliteDatabase db;
    if (db.open(path) || db.applySharedFileSettings()) die("open");
    auto datos = std::make_unique<cClaseDatosADO>();
    datos->Conexion(std::move(db));
    datos->Usuario(QStringLiteral("0001"));
    return datos;
}

// The same user code in the two forms the two sides need, so that both work with equal values.
const QString kUser = QStringLiteral("0001");
const std::string kUserText = "0001";

// ---- the small table

const char* const kSchema = "CREATE TABLE T (Id INTEGER, Texto VARCHAR(30), Importe DOUBLE, Numero INTEGER, Alta DATE, "
                            "Usuario VARCHAR(10), Fecha_Modificacion VARCHAR(19), Bloqueo VARCHAR(10));"
                            "CREATE UNIQUE INDEX T_Id ON T (Id);";

// Each object has its own folder and a file holding only the empty table, so one case cannot find
// another's rows.
struct SmallDatabase {
    QTemporaryDir dir;
    QString path;
    SmallDatabase()
    {
        path = dir.filePath(QStringLiteral("bench.db3"));
        SqliteDatabase db;
        if (db.open(path, SqliteDatabase::Mode::Create) || db.execScript(QString::fromLatin1(kSchema))) die("schema");
    }
};

// Returns milliseconds from BEGIN to COMMIT, with preparing and finalizing included but opening
// the connection left out. BM_LeerFila also uses it just to fill the table and ignores the result.
double plainSmallInserts(const QString& path)
{
    Plain p(path);
    const std::string text = "fila";
    // One stamp for all the rows, made before the timer starts.
    const std::string stamp = DataAccess::stampText(QDateTime::currentDateTime()).toStdString();
    QElapsedTimer timer;
    timer.start();
    // Takes the write lock at once, and puts all the rows in one transaction; without it each
    // INSERT would commit, and sync, by itself.
    p.exec("BEGIN IMMEDIATE");
    sqlite3_stmt* st =
        p.prepare("INSERT INTO T (Id, Texto, Importe, Numero, Usuario, Fecha_Modificacion) VALUES (?, ?, ?, ?, ?, ?)");
    for (int i = 0; i < kRows; ++i) {
        // Ids go up in hundreds: i = 0 gives 100 and the last row 10,000,000. The keyed reads
        // compute their Ids with the same formula, so the two must change together.
        sqlite3_bind_int64(st, 1, sqlite3_int64(i + 1) * 100);
        sqlite3_bind_text(st, 2, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
        sqlite3_bind_double(st, 3, 1.25 * i);
        sqlite3_bind_int64(st, 4, i);
        sqlite3_bind_text(st, 5, kUserText.data(), static_cast<int>(kUserText.size()), SQLITE_STATIC);
        sqlite3_bind_text(st, 6, stamp.data(), static_cast<int>(stamp.size()), SQLITE_STATIC);
        p.done(st);
    }
    sqlite3_finalize(st);
    p.exec("COMMIT");
    return since(timer);
}

void BM_Nuevo(benchmark::State& state)
{
    double classMs = 0, plainMs = 0;
    for (auto _ : state) {
        SmallDatabase d;
        plainMs += plainSmallInserts(d.path);
        // The temporary connection closes at the end of this statement, before connect opens the
        // next one. The class then inserts into an empty table in the same file.
        Plain(d.path).exec("DELETE FROM T");
        auto datos = connect(d.path);
        const QString table = QStringLiteral("T");
        QElapsedTimer timer;
        timer.start();
        if (datos->AbrirTransaccion()) die("begin");
        for (int i = 0; i < kRows; ++i) {
            // The fields are set first and Nuevo then stores them as a row. No Id, user or stamp
            // is given in this loop, whereas the plain loop binds all three itself.
            datos->Campo(table, QStringLiteral("Texto"), QStringLiteral("fila"));
            datos->Campo(table, QStringLiteral("Importe"), 1.25 * i);
            datos->Campo(table, QStringLiteral("Numero"), i);
            if (datos->Nuevo(table, false)) die("Nuevo");
        }
        if (datos->ConfirmarTransaccion()) die("commit");
        const double ms = since(timer);
        classMs += ms;
        // Only the class's run counts as iteration time; the plain inserts and the emptying of the
        // table stay out of it.
        state.SetIterationTime(ms / 1000);
    }
    report(state, classMs, plainMs);
}

void BM_LeerFila(benchmark::State& state)
{
    SmallDatabase d;
    // Filled once, outside the loop: reading changes nothing, so every iteration can use the same
    // rows.
    plainSmallInserts(d.path);
    double classMs = 0, plainMs = 0;
    for (auto _ : state) {
        {
            // The inner block closes this connection before the class opens its own.
            Plain p(d.path);
            QElapsedTimer timer;
            timer.start();
            sqlite3_stmt* st = p.prepare("SELECT * FROM T WHERE Id=?");
            PlainRow row;
            for (int i = 0; i < kRows; ++i) {
                sqlite3_bind_int64(st, 1, sqlite3_int64(i + 1) * 100);
                if (sqlite3_step(st) != SQLITE_ROW) die("row");
                // Has to come before the reset, because the text pointers SQLite hands out are no
                // longer valid after it.
                row.read(st);
                sqlite3_reset(st);
            }
            sqlite3_finalize(st);
            plainMs += since(timer);
        }
        auto datos = connect(d.path);
        QElapsedTimer timer;
        timer.start();
        Error e;
        const QString table = QStringLiteral("T");
        const QString where = QStringLiteral("Id=?");
        for (int i = 0; i < kRows; ++i) {
            // Every Id exists, so a row not found means an error and stops the run.
            if (!datos->LeerFila(table, where, {qint64(i + 1) * 100}, e)) die("LeerFila");
        }
        const double ms = since(timer);
        classMs += ms;
        state.SetIterationTime(ms / 1000);
    }
    report(state, classMs, plainMs);
}

// ---- full applicant rows

// The applicant table of the real schema: its 48 data columns (all but Id, Usuario, Fecha_Modificacion and
// Bloqueo) with a pool of value rows, and a CIF/NIF per row for its unique index.
struct Applicants {
    TestDb t;
    QStringList names;
    std::vector<Kind> kinds;
    // Position within names, not within the table; -1 until the column is found.
    int cifColumn = -1;
    std::vector<std::vector<Value>> pool;
    std::vector<Value> cifs;
    std::vector<Value> newNames;

    Applicants()
    {
        SqliteStatement st = t.db().prepare(QStringLiteral("SELECT name, type FROM pragma_table_info('D00SOL')"));
        while (st.step() == SQLITE_ROW) {
            const QString name = st.column(0).toString();
            // Left out of names because these are not applicant data: the plain SQL adds the first
            // three by itself, and Bloqueo is not written by it.
            if (name == QLatin1String("Id") || name == QLatin1String("Usuario") ||
                name == QLatin1String("Fecha_Modificacion") || name == QLatin1String("Bloqueo"))
                continue;
            const QString type = st.column(1).toString();
            if (name == QLatin1String("FSOLCIFNIF")) cifColumn = static_cast<int>(names.size());
            names << name;
            // Any declared type other than INTEGER and REAL is treated as text.
            kinds.push_back(type == QLatin1String("INTEGER") ? Kind::Integer
                            : type == QLatin1String("REAL")  ? Kind::Real
                                                             : Kind::Text);
        }
        // Stops the run when the schema no longer has the expected columns, as the comparison and
        // the position of the stamp column depend on them.
        if (names.size() != 48 || cifColumn < 0) die("D00SOL columns");
        for (int r = 0; r < kPool; ++r) {
            std::vector<Value> row;
            for (int c = 0; c < names.size(); ++c) {
                switch (kinds[c]) {
                case Kind::Integer:
                    // Varies by row and column and stays below 1000: r = 3, c = 5 gives 26, and r
                    // = 255, c = 47 gives 1832, stored as 832.
                    row.push_back(Value::of(QVariant(qint64((r * 7 + c) % 1000)), Kind::Integer));
                    break;
                case Kind::Real: row.push_back(Value::of(QVariant(r * 0.25 + c), Kind::Real)); break;
                case Kind::Text:
                    // Drops the first four letters of the column name: FSOLNOMBRE in pool row 12
                    // becomes "NOMBRE 12 DE LA FILA".
                    row.push_back(
                        Value::of(QStringLiteral("%1 %2 DE LA FILA").arg(names[c].mid(4)).arg(r), Kind::Text));
                    break;
                }
            }
            pool.push_back(std::move(row));
            newNames.push_back(Value::of(QStringLiteral("NOMBRE NUEVO %1").arg(r), Kind::Text));
        }
        // One per row and not per pool row, since the pool repeats every 256 rows and the index
        // allows no duplicates. i = 42 gives "00000042Z".
        for (int i = 0; i < kRows; ++i)
            cifs.push_back(Value::of(QStringLiteral("%1Z").arg(i, 8, 10, QLatin1Char('0')), Kind::Text));
    }
    // Row 300 takes pool row 44 (300 % 256) for every column except the CIF/NIF, which comes from
    // cifs[300]. The column counts within names.
    const Value& value(int row, int column) const
    {
        return column == cifColumn ? cifs[row] : pool[row % kPool][column];
    }
    std::string insertSql() const
    {
        std::string sql = "INSERT INTO D00SOL (Id";
        for (const QString& n : names) sql += ", " + n.toStdString();
        sql += ", Usuario, Fecha_Modificacion) VALUES (?";
        // Adds one mark per data column and two more for Usuario and the stamp. With 48 names that
        // is 50, or 51 with the one for Id, which must agree with the binds in plainInserts.
        for (int c = 0; c <= names.size() + 1; ++c) sql += ", ?";
        return sql + ")";
    }

    // Inserts the rows with Ids 100, 200, ...
    double plainInserts(const QString& path) const
    {
        Plain p(path);
        const std::string stamp = DataAccess::stampText(QDateTime::currentDateTime()).toStdString();
        QElapsedTimer timer;
        timer.start();
        p.exec("BEGIN IMMEDIATE");
        sqlite3_stmt* st = p.prepare(insertSql());
        const int n = static_cast<int>(names.size());
        for (int i = 0; i < kRows; ++i) {
            sqlite3_bind_int64(st, 1, sqlite3_int64(i + 1) * 100);
            // Parameters count from 1 and the first is the Id, so data column 0 is parameter 2.
            // Usuario and the stamp follow at n + 2 and n + 3, that is 50 and 51.
            for (int c = 0; c < n; ++c) value(i, c).bind(st, c + 2);
            sqlite3_bind_text(st, n + 2, kUserText.data(), static_cast<int>(kUserText.size()), SQLITE_STATIC);
            sqlite3_bind_text(st, n + 3, stamp.data(), static_cast<int>(stamp.size()), SQLITE_STATIC);
            p.done(st);
        }
        sqlite3_finalize(st);
        p.exec("COMMIT");
        return since(timer);
    }
};

// Built at the first call and shared by the three D00SOL cases. They call it before any timer
// starts, so reading the schema and making the values is not measured.
Applicants& applicants()
{
    static Applicants a;
    return a;
}

void BM_NuevoSolicitante(benchmark::State& state)
{
    Applicants& a = applicants();
    const QString table = QStringLiteral("D00SOL");
    double classMs = 0, plainMs = 0;
    for (auto _ : state) {
        // Rows may be left from the previous iteration or from another case, and the same CIF/NIF
        // values would break the unique index.
        a.t.exec(QStringLiteral("DELETE FROM D00SOL"));
        plainMs += a.plainInserts(a.t.path());
        // Removes the plain rows for the same reason: the class inserts the same values again.
        a.t.exec(QStringLiteral("DELETE FROM D00SOL"));
        auto datos = connect(a.t.path());
        QElapsedTimer timer;
        timer.start();
        if (datos->AbrirTransaccion()) die("begin");
        for (int i = 0; i < kRows; ++i) {
            // The class takes each field by name, one call per column, where the plain loop binds
            // by position.
            for (int c = 0; c < a.names.size(); ++c) datos->Campo(table, a.names[c], a.value(i, c).variant);
            if (datos->Nuevo(table, false)) die("Nuevo");
        }
        if (datos->ConfirmarTransaccion()) die("commit");
        const double ms = since(timer);
        classMs += ms;
        state.SetIterationTime(ms / 1000);
    }
    report(state, classMs, plainMs);
}

void BM_LeerFilaSolicitante(benchmark::State& state)
{
    Applicants& a = applicants();
    a.t.exec(QStringLiteral("DELETE FROM D00SOL"));
    // The time returned is ignored; this only provides the rows with Ids 100, 200 and so on that
    // both loops look up.
    a.plainInserts(a.t.path());
    double classMs = 0, plainMs = 0;
    for (auto _ : state) {
        {
            Plain p(a.t.path());
            QElapsedTimer timer;
            timer.start();
            sqlite3_stmt* st = p.prepare("SELECT * FROM D00SOL WHERE Id=?");
            PlainRow row;
            for (int i = 0; i < kRows; ++i) {
                sqlite3_bind_int64(st, 1, sqlite3_int64(i + 1) * 100);
                if (sqlite3_step(st) != SQLITE_ROW) die("row");
                row.read(st);
                sqlite3_reset(st);
            }
            sqlite3_finalize(st);
            plainMs += since(timer);
        }
        auto datos = connect(a.t.path());
        const QString table = QStringLiteral("D00SOL");
        const QString where = QStringLiteral("Id=?");
        QElapsedTimer timer;
        timer.start();
        Error e;
        for (int i = 0; i < kRows; ++i) {
            if (!datos->LeerFila(table, where, {qint64(i + 1) * 100}, e)) die("LeerFila");
        }
        const double ms = since(timer);
        classMs += ms;
        state.SetIterationTime(ms / 1000);
    }
    report(state, classMs, plainMs);
}

// Each row read, its name changed and written back under the optimistic check, all in one transaction: the plain
// loop checks the stamp in its UPDATE.
void BM_ActualizarSolicitante(benchmark::State& state)
{
    Applicants& a = applicants();
    a.t.exec(QStringLiteral("DELETE FROM D00SOL"));
    a.plainInserts(a.t.path());
    // Closed before the file is copied and replaced below, so that no connection is left on a file
    // that has been removed. It is not reopened in this case.
    a.t.db().close();
    const QString original = a.t.path() + QStringLiteral(".original");
    // QFile::copy does not overwrite an existing file, so any old copy has to go first; fresh does
    // the same for the database.
    QFile::remove(original);
    if (!QFile::copy(a.t.path(), original)) die("copy");
    // Puts back the file as it was after the inserts. Updating changes names and stamps, so
    // without this the second side, and later iterations, would start from rows already changed.
    // It is called only while no connection is open here and outside the timers.
    auto fresh = [&] {
        QFile::remove(a.t.path());
        if (!QFile::copy(original, a.t.path())) die("copy");
    };
    double classMs = 0, plainMs = 0;
    for (auto _ : state) {
        fresh();
        {
            Plain p(a.t.path());
            // A day ahead, so the new stamp differs from the one the inserts stored moments
            // before.
            const std::string stamp = DataAccess::stampText(QDateTime::currentDateTime().addDays(1)).toStdString();
            QElapsedTimer timer;
            timer.start();
            p.exec("BEGIN IMMEDIATE");
            sqlite3_stmt* read = p.prepare("SELECT * FROM D00SOL WHERE Id=?");
            sqlite3_stmt* write = p.prepare("UPDATE D00SOL SET FSOLNOMBRE=?, Usuario=?, Fecha_Modificacion=? "
                                            "WHERE Id=? AND Fecha_Modificacion=?");
            // With 48 names this is 50: Id is column 0, the data columns are 1 to 48 and Usuario
            // is 49.
            const int stampColumn = static_cast<int>(a.names.size()) + 2;  // after Id, the data columns, Usuario
            PlainRow row;
            for (int i = 0; i < kRows; ++i) {
                const sqlite3_int64 id = sqlite3_int64(i + 1) * 100;
                sqlite3_bind_int64(read, 1, id);
                if (sqlite3_step(read) != SQLITE_ROW) die("row");
                row.read(read);
                // Ends the read before the same row is updated; row keeps its own copies of the
                // values.
                sqlite3_reset(read);
                a.newNames[i % kPool].bind(write, 1);
                sqlite3_bind_text(write, 2, kUserText.data(), static_cast<int>(kUserText.size()), SQLITE_STATIC);
                sqlite3_bind_text(write, 3, stamp.data(), static_cast<int>(stamp.size()), SQLITE_STATIC);
                sqlite3_bind_int64(write, 4, id);
                // Refers to the text inside row and is bound without a copy, so row must not be
                // read into again until the UPDATE has been stepped.
                const std::string& was = row.texts[stampColumn];
                sqlite3_bind_text(write, 5, was.data(), static_cast<int>(was.size()), SQLITE_STATIC);
                p.done(write);
                // An UPDATE whose stamp does not match changes no row and still finishes with
                // SQLITE_DONE, so only this count shows that the check failed.
                if (sqlite3_changes(p.db) != 1) die("changed");
            }
            sqlite3_finalize(read);
            sqlite3_finalize(write);
            p.exec("COMMIT");
            plainMs += since(timer);
        }
        fresh();
        auto datos = connect(a.t.path());
        const QString table = QStringLiteral("D00SOL");
        const QString where = QStringLiteral("Id=?");
        const QString name = QStringLiteral("FSOLNOMBRE");
        QElapsedTimer timer;
        timer.start();
        if (datos->AbrirTransaccion()) die("begin");
        Error e;
        for (int i = 0; i < kRows; ++i) {
            if (!datos->LeerFila(table, where, {qint64(i + 1) * 100}, e)) die("LeerFila");
            // Neither this call nor Actualizar is given an Id: the row meant is the one LeerFila
            // has just read, so the three calls must keep this order.
            datos->Campo(table, name, a.newNames[i % kPool].variant);
            if (datos->Actualizar(table, false)) die("Actualizar");
        }
        if (datos->ConfirmarTransaccion()) die("commit");
        const double ms = since(timer);
        classMs += ms;
        state.SetIterationTime(ms / 1000);
    }
    report(state, classMs, plainMs);
}

}  // namespace

// The number of iterations is fixed because each one handles 100,000 rows twice. Manual time makes
// the library use the value given to SetIterationTime, so the preparation inside the loops does
// not count.
BENCHMARK(BM_Nuevo)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LeerFila)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NuevoSolicitante)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LeerFilaSolicitante)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ActualizarSolicitante)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
