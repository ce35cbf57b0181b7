/*
 * Wraps SQLite connections and prepared statements for Qt values and turns SQLite's result codes
 * into the program's errors. A database prepares a statement, which is then bound, stepped and
 * read column by column, and reset if it is to run again; the cached ones are shared by their SQL
 * text. Statements keep the connection's plain pointer, which they also need for reading error
 * messages. Comparison and binding follow the same view of types, so values sort in memory as
 * SQLite would sort them once stored.
 */
#include "shell/db/sqlite.h"

#include "shell/db/rowlist.h"

#include "shell/text/spanish_collation.h"
#include "shell/text/system_errors.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QThread>
#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace {
// Error numbers of busy and locked results, kept apart from the other SQLite codes.
constexpr int kBusyNumber = ErrorNumber::Locked;
}  // namespace

namespace Sqlite {

bool isBusy(int rc)
{
    // The low byte of an extended code is its primary code: SQLITE_BUSY_SNAPSHOT is 517, and 517 &
    // 0xff gives 5, SQLITE_BUSY.
    const int primary = rc & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

namespace {
// Returns a reference that toError keeps while it builds the text, so each case must name a
// constant that outlives the call.
const QString& sentenceFor(int extendedCode)
{
    // Extended codes whose class says otherwise than their primary code's.
    if (extendedCode == SQLITE_IOERR_NOMEM) return kSinMemoria;
    if (extendedCode == SQLITE_READONLY_DBMOVED) return kMovida;
    switch (extendedCode & 0xff) {
    case SQLITE_CANTOPEN: return kNoSeAbre;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB: return kDanada;
    case SQLITE_IOERR: return kErrorDisco;
    case SQLITE_FULL: return kDiscoLleno;
    case SQLITE_READONLY:
    case SQLITE_PERM: return kSinPermiso;
    case SQLITE_NOMEM:
    case SQLITE_TOOBIG: return kSinMemoria;
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return kOcupada;
    case SQLITE_INTERRUPT: return kInterrumpida;
    case SQLITE_CONSTRAINT: return kNoCumpleReglas;
    default: return kErrorBaseDatos;
    }
}
}  // namespace

// Undoes the joining done by toError: "S (no such table: T)" gives "no such table: T". The cut is
// at the first " (", so brackets inside the message survive, but a sentence holding " (" itself
// would be split too early. A description without a bracketed ending gives an empty text.
QString ownWords(const Error& e)
{
    const qsizetype open = e.description.indexOf(QStringLiteral(" ("));
    if (open < 0 || !e.description.endsWith(QLatin1Char(')'))) return {};
    return e.description.mid(open + 2, e.description.size() - open - 3);
}

// Joins the user's sentence with SQLite's own message and chooses the error number. It needs the
// extended code: a repeated key shares its primary code, SQLITE_CONSTRAINT, with the other broken
// constraints, and only the extended one tells them apart. Codes without a number of their own
// keep the extended code as their number.
Error toError(int extendedCode, const QString& message)
{
    Error e;
    const QString& sentence = sentenceFor(extendedCode);
    e.description = message.isEmpty() ? sentence : sentence + QStringLiteral(" (") + message + QLatin1Char(')');
    const int primary = extendedCode & 0xff;
    if (extendedCode == SQLITE_CONSTRAINT_UNIQUE || extendedCode == SQLITE_CONSTRAINT_PRIMARYKEY) {
        e.number = ErrorNumber::DuplicateKey;
    } else if (isBusy(extendedCode)) {
        e.number = kBusyNumber;
    } else if (primary == SQLITE_CANTOPEN) {
        e.number = ErrorNumber::FileNotFound;
    } else {
        // Code 0 becomes 1, so that the error still carries a number other than zero.
        e.number = extendedCode == 0 ? 1 : extendedCode;
    }
    return e;
}

bool isBusyError(const Error& e) { return e.number == kBusyNumber; }

// Tells failures of the disk, folder or permissions from errors in the data or the SQL. toError
// gives SQLITE_CANTOPEN the number FileNotFound, which is not in the list below; that case is
// recognised by its sentence.
bool isDriveFailure(const Error& e)
{
    switch (e.number) {
    case ErrorNumber::FileNotFoundText:
    case ErrorNumber::DeviceIo:
    case ErrorNumber::PermissionDenied:
    case ErrorNumber::PathFileAccess:
    case ErrorNumber::PathNotFoundText:
    case ErrorNumber::PathNotFound: return true;
    default: break;
    }
    // The number alone may be another's (SQLITE_FULL is 13, as a type mismatch): the sentence says whose it is,
    // wherever a caller put it in its own text.
    for (const QString* s : {&kNoSeAbre, &kErrorDisco, &kDiscoLleno, &kSinPermiso, &kMovida})
        if (e.description.contains(*s)) return true;
    return false;
}

// toError passes the code of an interrupt on unchanged, so its primary code can be read back from
// the number.
bool isInterrupted(const Error& e) { return (e.number & 0xff) == SQLITE_INTERRUPT; }

namespace {
// SQLite's storage classes in its order of values.
int storageClass(const QVariant& v)
{
    // Ranks are 0 for null, 1 for numbers, 2 for text and 3 for blobs. A QString ranks as text
    // even when null, because bind stores it as ''; types not listed, such as dates, rank as text
    // too.
    switch (v.typeId()) {
    case QMetaType::QString: return 2;
    case QMetaType::QByteArray: return 3;
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Bool: return 1;
    default: return v.isValid() && !v.isNull() ? 2 : 0;
    }
}

template <typename T>
int sign(T a, T b)
{
    // Compares instead of subtracting, which could overflow for distant 64-bit values.
    return a < b ? -1 : (b < a ? 1 : 0);
}

// Texts in the order of their characters, as the bytes of UTF-8 are: UTF-16 units are in that order too but for the
// characters past U+FFFF (surrogates), which come after U+E000 .. U+FFFF.
int compareTexts(QStringView x, QStringView y)
{
    const qsizetype n = std::min(x.size(), y.size());
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = x[i].unicode(), v = y[i].unicode();
        if (u == v) continue;
        // Swaps the two upper ranges: surrogates D800..DFFF move up to F800..FFFF, and E000..FFFF
        // move down to D800..F7FF. U+1F600 starts with unit D83D, which becomes F83D, while U+FF01
        // becomes F701, so U+1F600 rightly comes second.
        const auto order = [](char16_t c) {
            return c >= 0xD800 && c < 0xE000 ? int(c) + 0x2000 : (c >= 0xE000 ? int(c) - 0x800 : int(c));
        };
        return order(u) < order(v) ? -1 : 1;
    }
    // One text begins with the other, so the shorter goes first: "ab" before "abc".
    return sign(x.size(), y.size());
}
}  // namespace

int compare(const QVariant& a, const QVariant& b)
{
    // The values a statement gives, most often of one type, first.
    if (a.typeId() == b.typeId()) {
        if (a.typeId() == QMetaType::LongLong)
            return sign(*static_cast<const qlonglong*>(a.constData()), *static_cast<const qlonglong*>(b.constData()));
        if (a.typeId() == QMetaType::QString)
            return compareTexts(*static_cast<const QString*>(a.constData()),
                                *static_cast<const QString*>(b.constData()));
    }
    const int ca = storageClass(a), cb = storageClass(b);
    // Different classes are settled by rank alone: the number 10 comes before the text "9", with
    // no conversion between them.
    if (ca != cb) return ca < cb ? -1 : 1;
    switch (ca) {
    case 0: return 0;
    case 1:
        if (a.typeId() != QMetaType::Double && b.typeId() != QMetaType::Double)
            return sign(a.toLongLong(), b.toLongLong());
        // An integer against a real: in a wider type that holds every 64-bit integer exactly.
        return sign(static_cast<long double>(a.typeId() == QMetaType::Double ? a.toDouble() : a.toLongLong()),
                    static_cast<long double>(b.typeId() == QMetaType::Double ? b.toDouble() : b.toLongLong()));
    case 3: {
        const QByteArray& x = *static_cast<const QByteArray*>(a.constData());
        const QByteArray& y = *static_cast<const QByteArray*>(b.constData());
        // Bytes compare as unsigned over the common length; if they are equal there, the shorter
        // blob goes first, so 01 02 comes before 01 02 00.
        const int c = std::memcmp(x.constData(), y.constData(), size_t(std::min(x.size(), y.size())));
        return c != 0 ? (c < 0 ? -1 : 1) : sign(x.size(), y.size());
    }
    default: return compareTexts(a.toString(), b.toString());
    }
}

}  // namespace Sqlite

// ---- SqliteStatement

SqliteStatement::~SqliteStatement()
{
    if (stmt_) sqlite3_finalize(stmt_);
}

SqliteStatement::SqliteStatement(SqliteStatement&& other) noexcept
    : db_(other.db_),
      stmt_(other.stmt_),
      header_(std::move(other.header_)),
      headerPreparation_(other.headerPreparation_)
{
    // The handle has one owner. Emptying the source keeps its destructor from finalizing the
    // statement a second time, and -1 makes it forget which preparation its header belonged to.
    other.stmt_ = nullptr;
    other.headerPreparation_ = -1;
}

SqliteStatement& SqliteStatement::operator=(SqliteStatement&& other) noexcept
{
    if (this != &other) {
        // The statement held so far is finalized first, since its handle would be lost on the next
        // lines.
        if (stmt_) sqlite3_finalize(stmt_);
        db_ = other.db_;
        stmt_ = other.stmt_;
        header_ = std::move(other.header_);
        headerPreparation_ = other.headerPreparation_;
        other.stmt_ = nullptr;
        other.headerPreparation_ = -1;
    }
    return *this;
}

// Binds one value to the parameter at index, which SQLite counts from 1. The common numeric types
// take a short path; the switch further down serves the rest.
Error SqliteStatement::bind(int index, const QVariant& value)
{
    int rc = SQLITE_OK;
    // The numbers the program writes most (never null), read where they lie instead of through Qt's conversions.
    const int tipo = value.typeId();
    const bool nulo =
        tipo != QMetaType::LongLong && tipo != QMetaType::Int && tipo != QMetaType::Double && value.isNull();
    if (tipo == QMetaType::LongLong) {
        rc = sqlite3_bind_int64(stmt_, index, *static_cast<const qlonglong*>(value.constData()));
    } else if (tipo == QMetaType::Int) {
        rc = sqlite3_bind_int64(stmt_, index, *static_cast<const int*>(value.constData()));
    } else if (tipo == QMetaType::Double) {
        rc = sqlite3_bind_double(stmt_, index, *static_cast<const double*>(value.constData()));
    } else if (nulo && tipo != QMetaType::QString) {
        // Reached by a QVariant with no type, or with a type but no value. QString is left out so
        // that it goes on to the text case.
        rc = sqlite3_bind_null(stmt_, index);
    } else {
        switch (value.typeId()) {
        case QMetaType::Bool: rc = sqlite3_bind_int(stmt_, index, value.toBool() ? 1 : 0); break;
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::LongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Char:
        case QMetaType::SChar:
        case QMetaType::UChar: rc = sqlite3_bind_int64(stmt_, index, value.toLongLong()); break;
        case QMetaType::ULong:
        case QMetaType::ULongLong:
            // SQLite integers are signed, so a value of 2^63 or more keeps its bits but not its
            // sign: 18446744073709551615 is stored as -1.
            rc = sqlite3_bind_int64(stmt_, index, static_cast<sqlite3_int64>(value.toULongLong()));
            break;
        case QMetaType::Double:
        case QMetaType::Float: rc = sqlite3_bind_double(stmt_, index, value.toDouble()); break;
        case QMetaType::QByteArray: {
            const QByteArray b = value.toByteArray();
            // SQLITE_TRANSIENT makes SQLite take its own copy during the call; the array here is
            // gone by the time the statement is stepped. The same holds for the temporary texts in
            // the cases below.
            rc = sqlite3_bind_blob(stmt_, index, b.constData(), static_cast<int>(b.size()), SQLITE_TRANSIENT);
            break;
        }
        case QMetaType::QDate:
            rc = sqlite3_bind_text(stmt_, index, value.toDate().toString(Qt::ISODate).toUtf8().constData(), -1,
                                   SQLITE_TRANSIENT);
            break;
        case QMetaType::QDateTime: {
            const QDateTime dt = value.toDateTime();
            // Midnight is written as the date alone, while half past two adds " 14:30:00". A time
            // of exactly 00:00 therefore cannot be told from a plain date afterwards, and
            // fractions of a second are dropped.
            const QString text = dt.time() == QTime(0, 0) ? dt.date().toString(Qt::ISODate)
                                                          : dt.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
            rc = sqlite3_bind_text(stmt_, index, text.toUtf8().constData(), -1, SQLITE_TRANSIENT);
            break;
        }
        default: {
            // An empty QString binds as '' (the Empty value), never as NULL.
            const QByteArray u = value.toString().toUtf8();
            // The length is passed explicitly, so the text does not end at a zero character inside
            // it.
            rc = sqlite3_bind_text(stmt_, index, u.constData(), static_cast<int>(u.size()), SQLITE_TRANSIENT);
            break;
        }
        }
    }
    if (rc != SQLITE_OK) return Sqlite::toError(rc, QString::fromUtf8(sqlite3_errmsg(db_)));
    return {};
}

Error SqliteStatement::bindAll(const QVariantList& values)
{
    // Too many values are refused, too few are not: parameters left unbound count as NULL in
    // SQLite.
    if (values.size() > parameterCount())
        return Error::make(SQLITE_RANGE, QStringLiteral("Demasiados parámetros para la sentencia"));
    for (int i = 0; i < values.size(); ++i) {
        // The list counts from 0 and SQLite's parameters from 1. The first failure stops the loop
        // with the earlier values already bound.
        if (Error e = bind(i + 1, values[i])) return e;
    }
    return {};
}

int SqliteStatement::step() { return sqlite3_step(stmt_); }

void SqliteStatement::reset()
{
    // sqlite3_reset alone keeps the bound values. Clearing them too stops a later run that binds
    // fewer values from using those of the previous one. The result is not needed, as it only
    // repeats the failure of the last step.
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
}

int SqliteStatement::columnCount() const { return sqlite3_column_count(stmt_); }

QString SqliteStatement::columnName(int i) const { return QString::fromUtf8(sqlite3_column_name(stmt_, i)); }

QString SqliteStatement::columnDeclType(int i) const
{
    // SQLite gives no declared type for an expression such as count(*), which then yields an empty
    // text.
    const char* t = sqlite3_column_decltype(stmt_, i);
    return t ? QString::fromUtf8(t) : QString();
}

namespace {

// Short ASCII texts (codes, letters, marks) come back row after row. Each is made once, kept for the life of the
// process with its terminating zero and handed out as raw data: copying and dropping such a value then touches no
// reference count, which costs more than the copy itself. The table is the thread's own and bounded; once full,
// texts are made as usual.
class TextosCortos {
public:
    // Eight bytes are what fits in the 64-bit key of an entry, so this cannot grow without
    // changing the packing in busca.
    static constexpr int kLargo = 8;

    // Null when the text is not kept.
    const char16_t* busca(const char* p, int n)
    {
        quint64 bytes = 0;
        // Packs the bytes with the first one lowest: "AB" (41 42 in hex) gives 0x4241. The length
        // is hashed and compared as well, because "A" with and without a trailing zero byte packs
        // to the same number.
        for (int k = n - 1; k >= 0; --k) bytes = bytes << 8 | static_cast<unsigned char>(p[k]);
        if (bytes & 0x8080808080808080ULL) return nullptr;  // not ASCII
        // The multiplication spreads the key over the upper bits, and the shift keeps the top 14
        // of them as an index from 0 to 16383.
        size_t i = size_t(((bytes ^ quint64(n)) * 0x9E3779B97F4A7C15ULL) >> (64 - kBits));
        // Tries up to eight neighbouring slots, going round at the end of the table through the
        // mask. Entries are never removed, so the first free slot proves that the text is not kept
        // yet.
        for (int paso = 0; paso < kSondeos; ++paso, i = (i + 1) & (kEntradas - 1)) {
            Entrada& e = entradas_[i];
            if (e.texto) {
                if (e.bytes == bytes && e.largo == n) return e.texto;
                continue;
            }
            // No text is added once half the slots, 8192, are taken, which keeps the searches
            // short; those already kept are still found.
            if (usadas_ >= kEntradas / 2) return nullptr;
            e = {bytes, n, guarda(p, n)};
            ++usadas_;
            return e.texto;
        }
        return nullptr;
    }

    static TextosCortos& delHilo()
    {
        // Never freed: texts handed out may outlive the thread.
        static thread_local TextosCortos* tabla = nullptr;
        if (!tabla) tabla = new TextosCortos;
        return *tabla;
    }

private:
    static constexpr int kBits = 14;
    static constexpr size_t kEntradas = size_t(1) << kBits;
    static constexpr int kSondeos = 8;
    static constexpr size_t kBloque = 4096;

    struct Entrada {
        quint64 bytes = 0;
        int largo = 0;
        const char16_t* texto = nullptr;
    };

    const char16_t* guarda(const char* p, int n)
    {
        // A new block starts when the text and its terminating zero do not fit in the current one.
        // Full blocks stay where they are, as the vector moves only its pointers to them, so texts
        // handed out earlier remain valid.
        if (bloques_.empty() || libre_ + size_t(n) + 1 > kBloque) {
            bloques_.push_back(std::make_unique<char16_t[]>(kBloque));
            libre_ = 0;
        }
        char16_t* t = bloques_.back().get() + libre_;
        for (int k = 0; k < n; ++k) t[k] = char16_t(static_cast<unsigned char>(p[k]));
        t[n] = 0;
        libre_ += size_t(n) + 1;
        return t;
    }

    // Made at full size at once and never resized. The size must stay a power of two for the mask
    // in busca to work.
    std::vector<Entrada> entradas_ = std::vector<Entrada>(kEntradas);
    size_t usadas_ = 0;
    std::vector<std::unique_ptr<char16_t[]>> bloques_;
    size_t libre_ = 0;
};

// Hands a column's value to `da` as the arguments of its QVariant, so that a list can make it in place. The value is
// read through sqlite3_column_value once: its connection has no mutex of its own (SQLITE_OPEN_NOMUTEX) and is used
// by one thread, where the value needs no protection, and each sqlite3_column_* call would look the column up again.
template <typename Da>
auto leeColumna(sqlite3_stmt* stmt, int i, Da da)
{
    sqlite3_value* valor = sqlite3_column_value(stmt, i);
    switch (sqlite3_value_type(valor)) {
    case SQLITE_INTEGER: return da(static_cast<qlonglong>(sqlite3_value_int64(valor)));
    case SQLITE_FLOAT: return da(sqlite3_value_double(valor));
    case SQLITE_TEXT: {
        // The text is asked for before its size, so that the size counts the bytes of the UTF-8
        // form.
        const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(valor));
        const int n = sqlite3_value_bytes(valor);
        // Short texts point straight into the kept table without a copy. Empty, longer or
        // non-ASCII ones, and those the table has no room for, are converted below.
        if (n > 0 && n <= TextosCortos::kLargo)
            if (const char16_t* corto = TextosCortos::delHilo().busca(p, n))
                return da(QString::fromRawData(reinterpret_cast<const QChar*>(corto), n));
        return da(QString::fromUtf8(p, n));
    }
    case SQLITE_BLOB: {
        const auto* p = static_cast<const char*>(sqlite3_value_blob(valor));
        // Copied, because SQLite's memory for a column lasts only until the next step or reset.
        return da(QByteArray(p, sqlite3_value_bytes(valor)));
    }
    default: return da(QVariant());
    }
}

}  // namespace

QVariant SqliteStatement::column(int i) const
{
    // The return type of leeColumna is deduced, so the function passed in must give the same type
    // for each kind of value; wrapping them all in a QVariant does that.
    return leeColumna(stmt_, i, [](auto&& v) { return QVariant(std::forward<decltype(v)>(v)); });
}

// The target must hold a null QVariant: its destructor is not run, so any value in it that owns
// memory would leak.
void SqliteStatement::columnInto(QVariant* nulo, int i) const
{
    // A null value holds nothing to release: the new one is made over it.
    leeColumna(stmt_, i, [&](auto&& v) { new (nulo) QVariant(std::forward<decltype(v)>(v)); });
}

std::shared_ptr<const RowHeader> SqliteStatement::header()
{
    // Counts how often SQLite has recompiled the statement by itself after a schema change, which
    // can alter the columns of a SELECT *. The names are read again only when the count moves;
    // otherwise the same header is shared. Recompiling happens inside step, so a header taken
    // before stepping may describe the old columns.
    const int preparation = sqlite3_stmt_status(stmt_, SQLITE_STMTSTATUS_REPREPARE, 0);
    if (!header_ || preparation != headerPreparation_) {
        QStringList names;
        const int n = columnCount();
        names.reserve(n);
        for (int i = 0; i < n; ++i) names.append(columnName(i));
        header_ = RowHeader::make(names);
        headerPreparation_ = preparation;
    }
    return header_;
}

int SqliteStatement::parameterCount() const { return sqlite3_bind_parameter_count(stmt_); }

Error SqliteStatement::execute()
{
    // Runs the statement to its end and throws away any rows. The error is read from the
    // connection at once, before another call can replace it.
    for (;;) {
        const int rc = step();
        if (rc == SQLITE_ROW) continue;
        if (rc == SQLITE_DONE) return {};
        return Sqlite::toError(sqlite3_extended_errcode(db_), QString::fromUtf8(sqlite3_errmsg(db_)));
    }
}

// ---- SqliteDatabase

SqliteDatabase::~SqliteDatabase() { close(); }

// SQLite keeps the plain address of the cancel checks. They live on the heap and only their owner
// changes here, so the registered callbacks stay valid after the move.
SqliteDatabase::SqliteDatabase(SqliteDatabase&& other) noexcept
    : db_(other.db_),
      path_(std::move(other.path_)),
      cache_(std::move(other.cache_)),
      cancelCheck_(std::move(other.cancelCheck_))
{
    other.db_ = nullptr;
}

SqliteDatabase& SqliteDatabase::operator=(SqliteDatabase&& other) noexcept
{
    if (this != &other) {
        close();
        db_ = other.db_;
        path_ = std::move(other.path_);
        cache_ = std::move(other.cache_);
        cancelCheck_ = std::move(other.cancelCheck_);
        other.db_ = nullptr;
    }
    return *this;
}

// Installs a check that SQLite calls after each `steps` instructions of its virtual machine; when
// it answers true, the running statement fails with an interrupt, which isInterrupted recognises.
// It belongs to the open connection: without one the call does nothing, and closing or reopening
// drops it.
void SqliteDatabase::setCancelCheck(std::function<bool()> check, std::function<void()> ended, int steps)
{
    if (!db_) return;
    if (!check) {
        // Both callbacks are taken out before their data is released, since SQLite would otherwise
        // keep a dangling pointer.
        sqlite3_progress_handler(db_, 0, nullptr, nullptr);
        sqlite3_trace_v2(db_, 0, nullptr, nullptr);
        cancelCheck_.reset();
        return;
    }
    auto checks = std::make_unique<CancelChecks>(CancelChecks{std::move(check), std::move(ended)});
    // By default about every few milliseconds of work: often enough to answer the user at once, rarely enough to cost
    // nothing.
    sqlite3_progress_handler(
        db_, steps, [](void* c) { return static_cast<CancelChecks*>(c)->check() ? 1 : 0; }, checks.get());
    if (checks->ended)
        sqlite3_trace_v2(
            db_, SQLITE_TRACE_PROFILE,
            [](unsigned, void* c, void*, void*) {
                // SQLITE_TRACE_PROFILE fires when a statement finishes, which is when the caller's
                // ended function has to run.
                static_cast<CancelChecks*>(c)->ended();
                return 0;
            },
            checks.get());
    else
        sqlite3_trace_v2(db_, 0, nullptr, nullptr);
    // The assignment frees the previous checks, so it comes after SQLite has been given the new
    // ones.
    cancelCheck_ = std::move(checks);
}

Error SqliteDatabase::open(const QString& path, Mode mode)
{
    // The previous connection goes first, so after a failed open the object is closed, not still
    // on the old file.
    close();
    const QFileInfo info(path);
    // Checked beforehand to tell a missing file from a missing folder, which SQLite's own "cannot
    // open" does not do.
    if (mode != Mode::Create && !info.exists())
        return SystemError::ofFile(info.absoluteDir().exists() ? ErrorNumber::FileNotFound : ErrorNumber::PathNotFound,
                                   path, 0);
    // A connection is only ever used by the thread that opened it: SQLite need not lock it on every call (which
    // cost the validation run a twentieth of its time, three locks for each value read).
    int flags = SQLITE_OPEN_NOMUTEX;
    switch (mode) {
    case Mode::ExistingReadWrite: flags |= SQLITE_OPEN_READWRITE; break;
    case Mode::ExistingReadOnly: flags |= SQLITE_OPEN_READONLY; break;
    case Mode::Create: flags |= SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE; break;
    }
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite usually returns a handle even when opening fails. It holds the detailed message,
        // so it is read first and closed afterwards.
        Error e = Sqlite::toError(db ? sqlite3_extended_errcode(db) : rc,
                                  db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc)));
        if (db) sqlite3_close_v2(db);
        return e;
    }
    // Makes the calls return extended codes directly; bind hands its result straight to toError,
    // which needs them.
    sqlite3_extended_result_codes(db, 1);
    // Names sort the Spanish way on every connection, the template's and the auxiliary databases' included.
    SpanishCollation::registerOn(db);
    db_ = db;
    path_ = path;
    return {};
}

void SqliteDatabase::close()
{
    // The cached statements are released before the connection. One still held elsewhere does not
    // make closing fail: sqlite3_close_v2 puts off the real closing until the last statement is
    // finalized.
    clearCache();
    if (db_) {
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }
    // Released after the connection, whose callbacks hold a plain pointer to it.
    cancelCheck_.reset();
}

// With busyRetries at 2 the script runs at most three times, with a pause of busyTimeoutMs between
// runs, on top of the waiting SQLite does itself within each run. Any error other than busy ends
// the loop at once. Write-ahead logging needs memory shared by all users of the file, which
// separate workstations do not have, so the rollback journal is set.
Error SqliteDatabase::applySharedFileSettings(int busyTimeoutMs, int busyRetries)
{
    sqlite3_busy_timeout(db_, busyTimeoutMs);
    // The journal mode reads the file, which other workstations may hold for a moment while they write: waited on
    // and tried again like any other statement. The first read tells a file that is not a database.
    Error e;
    for (int attempt = 0; attempt <= busyRetries; ++attempt) {
        if (attempt > 0) QThread::msleep(static_cast<unsigned long>(busyTimeoutMs));
        e = execScript(
            QStringLiteral("PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL; SELECT count(*) FROM sqlite_master;"));
        if (!e || !Sqlite::isBusyError(e)) break;
    }
    return e;
}

Error SqliteDatabase::errorFor(int rc) const
{
    // The code and the message come from the connection's last failure, not from rc, so this must
    // be called before anything else uses the connection.
    Q_UNUSED(rc);
    return Sqlite::toError(sqlite3_extended_errcode(db_), QString::fromUtf8(sqlite3_errmsg(db_)));
}

Error SqliteDatabase::execScript(const QString& sql)
{
    char* msg = nullptr;
    // Runs the statements in turn and stops at the first that fails; outside a transaction the
    // earlier ones remain done. The message belongs to SQLite and is copied before being freed.
    const int rc = sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, &msg);
    if (rc != SQLITE_OK) {
        Error e = Sqlite::toError(sqlite3_extended_errcode(db_), msg ? QString::fromUtf8(msg) : QString());
        sqlite3_free(msg);
        return e;
    }
    return {};
}

SqliteStatement SqliteDatabase::prepare(const QString& sql, Error* error)
{
    sqlite3_stmt* stmt = nullptr;
    const QByteArray u = sql.toUtf8();
    // Compiles only the first statement of the text and ignores the rest. Blank text is no error
    // but yields no statement, so callers must test isValid as well.
    const int rc = sqlite3_prepare_v2(db_, u.constData(), static_cast<int>(u.size()), &stmt, nullptr);
    if (rc != SQLITE_OK) {
        if (error) *error = errorFor(rc);
        if (stmt) sqlite3_finalize(stmt);
        return {};
    }
    if (error) *error = {};
    return SqliteStatement(db_, stmt);
}

namespace {
// Blanks, semicolons and comments only.
bool isBlankTail(const char* p)
{
    // Accepts what can follow a single statement: "; -- end" passes, "; DELETE FROM T" does not.
    while (p && *p) {
        const char c = *p;
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == ';') {
            ++p;
        } else if (c == '-' && p[1] == '-') {
            while (*p && *p != '\n') ++p;
        } else if (c == '/' && p[1] == '*') {
            const char* end = std::strstr(p + 2, "*/");
            // SQLite reads an unclosed comment as running to the end of the text, so nothing more
            // can follow.
            if (!end) return true;
            p = end + 2;
        } else {
            return false;
        }
    }
    return true;
}
}  // namespace

SqliteStatement SqliteDatabase::prepareSingle(const QString& sql, Error* error)
{
    sqlite3_stmt* stmt = nullptr;
    const QByteArray u = sql.toUtf8();
    const char* tail = nullptr;
    // The extra byte is the array's terminating zero, which spares SQLite a copy of the text. The
    // tail points into u, which must therefore live until it has been examined.
    const int rc = sqlite3_prepare_v2(db_, u.constData(), static_cast<int>(u.size()) + 1, &stmt, &tail);
    if (rc != SQLITE_OK) {
        if (error) *error = errorFor(rc);
        if (stmt) sqlite3_finalize(stmt);
        return {};
    }
    if (!isBlankTail(tail)) {
        if (stmt) sqlite3_finalize(stmt);
        if (error) *error = Error::make(SQLITE_MISUSE, QStringLiteral("La sentencia contiene más de una orden SQL"));
        return {};
    }
    if (error) *error = {};
    return SqliteStatement(db_, stmt);
}

std::shared_ptr<SqliteStatement> SqliteDatabase::cached(const QString& sql, Error* error)
{
    // Looked up by the exact text, so a different blank makes another entry. Everyone asking for
    // the same text gets the same statement, with its position and bindings: it must be reset
    // after use and not be run again while its rows are still being read.
    auto it = cache_.constFind(sql);
    if (it != cache_.constEnd()) {
        if (error) *error = {};
        return it.value();
    }
    Error e;
    SqliteStatement st = prepareSingle(sql, &e);
    if (e || !st.isValid()) {
        if (error) *error = e ? e : Error::make(SQLITE_MISUSE, QStringLiteral("La sentencia está vacía"));
        return {};
    }
    // Statements still in use elsewhere survive the clearing through their shared pointers.
    if (cache_.size() >= 512) cache_.clear();
    auto shared = std::make_shared<SqliteStatement>(std::move(st));
    cache_.insert(sql, shared);
    if (error) *error = {};
    return shared;
}

void SqliteDatabase::clearCache() { cache_.clear(); }

int SqliteDatabase::schemaVersion(Error* error)
{
    Error e;
    auto st = cached(QStringLiteral("PRAGMA schema_version"), &e);
    int version = 0;
    if (!e) {
        const int rc = st->step();
        if (rc == SQLITE_ROW)
            version = static_cast<int>(st->column(0).toLongLong());
        else
            e = errorFor(rc);
        // The cached statement is left ready for its next user and stops holding the file for
        // reading. errorFor comes before this, while the failure is still the connection's latest.
        st->reset();
    }
    if (error) *error = e;
    return version;
}

Error SqliteDatabase::exec(const QString& sql, const QVariantList& params)
{
    Error e;
    SqliteStatement st = prepare(sql, &e);
    if (e) return e;
    if (!st.isValid()) return {};  // empty statement
    if ((e = st.bindAll(params))) return e;
    return st.execute();
}

// Gives the first column of the first row and never reads further. No row and a NULL value both
// give an invalid QVariant without an error.
QVariant SqliteDatabase::scalar(const QString& sql, const QVariantList& params, Error* error)
{
    Error e;
    SqliteStatement st = prepare(sql, &e);
    if (!e && st.isValid()) e = st.bindAll(params);
    QVariant result;
    if (!e && st.isValid()) {
        const int rc = st.step();
        if (rc == SQLITE_ROW)
            result = st.column(0);
        else if (rc != SQLITE_DONE)
            e = errorFor(rc);
    }
    if (error) *error = e;
    return result;
}

QList<QVariantList> SqliteDatabase::rows(const QString& sql, const QVariantList& params, Error* error)
{
    Error e;
    SqliteStatement st = prepare(sql, &e);
    if (!e && st.isValid()) e = st.bindAll(params);
    QList<QVariantList> result;
    if (!e && st.isValid()) {
        int rc;
        while ((rc = st.step()) == SQLITE_ROW) {
            QVariantList fila;
            for (int i = 0; i < st.columnCount(); ++i) fila << st.column(i);
            result << fila;
        }
        // The loop also ends on failure. The rows read so far are still returned then, so the
        // caller has to look at the error before trusting the list to be complete.
        if (rc != SQLITE_DONE) e = errorFor(rc);
    }
    if (error) *error = e;
    return result;
}

qint64 SqliteDatabase::lastInsertRowId() const { return sqlite3_last_insert_rowid(db_); }

int SqliteDatabase::changes() const { return sqlite3_changes(db_); }

// SQLite switches autocommit off between BEGIN and the COMMIT or ROLLBACK. A closed database
// answers false.
bool SqliteDatabase::inTransaction() const { return db_ && sqlite3_get_autocommit(db_) == 0; }

// Ignores the case of ASCII letters, as SQLite does in table names. sqlite_master covers the main
// database only, not attached or temporary ones, and a failed query also answers false.
bool SqliteDatabase::tableExists(const QString& name)
{
    return scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type='table' AND name=? COLLATE NOCASE"),
                  {name})
               .toLongLong() > 0;
}

bool SqliteDatabase::viewExists(const QString& name)
{
    return scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type='view' AND name=? COLLATE NOCASE"),
                  {name})
               .toLongLong() > 0;
}

QStringList SqliteDatabase::columns(const QString& table)
{
    QStringList out;
    SqliteStatement st = prepare(QStringLiteral("SELECT name FROM pragma_table_info(?)"));
    if (!st.isValid() || st.bindAll({table})) return out;
    while (st.step() == SQLITE_ROW) out << st.column(0).toString();
    return out;
}
