/*
 * Reads and writes rows of SQLite tables through one buffer in memory per table, with stamp
 * checks, user locks and counted transactions. A read fills the buffer, the caller changes its
 * fields, and the row writes take their values from it by column name, so an update or a delete
 * needs a buffer that holds an Id. Writes open with beginWrite and close with endWrite or, after
 * an error, abortWrite. Table descriptions, statements and plans are kept between calls and
 * renewed when the schema version, the buffer's names or the connection change.
 */
#include "shell/db/dataaccess.h"

#include <QThread>
#include <QVarLengthArray>
#include <atomic>
#include <cstring>
#include <utility>
#include <sqlite3.h>

#include "shell/text/funciones_numeros.h"
#include "shell/text/interaction.h"
#include "shell/text/presence.h"

namespace {

// Columns the writes fill or check by themselves when a table has them. They are looked up through
// NoCase keys, like the other column names.
const QString kId = QStringLiteral("Id");
const QString kUsuario = QStringLiteral("Usuario");
const QString kFecha = QStringLiteral("Fecha_Modificacion");
const QString kBloqueo = QStringLiteral("Bloqueo");

// Null as the database means it; an empty text is a value (the Empty of the callers), not a null.
bool isNullValue(const QVariant& v) { return !v.isValid() || (v.isNull() && v.typeId() != QMetaType::QString); }

// Wider than isNullValue: a text of nothing but spaces is empty too. sameStamp relies on this to
// treat a null stamp and a blank one alike.
bool isEmptyValue(const QVariant& v) { return isNullValue(v) || v.toString().trimmed().isEmpty(); }

// Goes by the type, not the content: the text "12" is not numeric, so sameValue compares it as
// text.
bool isNumeric(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float: return true;
    default: return false;
    }
}

// One floating side makes sameValue compare doubles; otherwise numbers compare as 64-bit integers,
// which keeps values beyond 2^53 exact.
bool isFloating(const QVariant& v) { return v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float; }

// Text a date or time value is stored as (see the binding of the SQLite layer).
QString storedText(const QVariant& v)
{
    if (v.typeId() == QMetaType::QDate) return v.toDate().toString(Qt::ISODate);
    if (v.typeId() == QMetaType::QDateTime) {
        const QDateTime dt = v.toDateTime();
        // A time of midnight is left out, which gives the same text as a plain date: "2024-03-05"
        // and not "2024-03-05 00:00:00".
        return dt.time() == QTime(0, 0) ? dt.date().toString(Qt::ISODate)
                                        : dt.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    }
    return v.toString();
}

// Stamps are wall-clock texts, read and compared as such: a stamp is held as its count of seconds from the
// start of the Julian calendar, worked out by hand (no time zone, no format strings: this runs on every write).
qint64 wallSeconds(const QDate& date, int secondOfDay) { return date.toJulianDay() * 86400 + secondOfDay; }

qint64 wallSeconds(const QDateTime& when)
{
    // Milliseconds are cut, not rounded, so two moments within one second give the same count.
    return wallSeconds(when.date(), when.time().msecsSinceStartOfDay() / 1000);
}

// Reads one to max digits at p; -1 when there is none.
int digits(QStringView s, qsizetype& p, int max)
{
    int value = 0;
    int n = 0;
    // Code units are compared directly, so only ASCII digits count and digits of other scripts end
    // the number. The callers ask for four digits at most, so value cannot overflow.
    while (p < s.size() && n < max && s[p].unicode() >= '0' && s[p].unicode() <= '9') {
        value = value * 10 + (s[p].unicode() - '0');
        ++p;
        ++n;
    }
    return n == 0 ? -1 : value;
}

// Moves p past c only when it is there; otherwise p stays and the callers give up on the text.
bool expect(QStringView s, qsizetype& p, char c)
{
    if (p >= s.size() || s[p] != QLatin1Char(c)) return false;
    ++p;
    return true;
}

// "dd/mm/yyyy hh:mm:ss" as written, also "d/m/yyyy" and ISO "yyyy-mm-dd", with or without the time.
std::optional<qint64> stampSeconds(const QVariant& v)
{
    if (v.typeId() == QMetaType::QDateTime) return wallSeconds(v.toDateTime());
    if (v.typeId() == QMetaType::QDate) return wallSeconds(v.toDate(), 0);
    const QString text = v.toString();
    const QStringView s = QStringView(text).trimmed();
    qsizetype p = 0;
    int day, month, year;
    // The length of the first number tells the form. "2024-03-05" reads 2024 and stops at p = 4,
    // so it is ISO; "5/3/2024" reads 5 and stops at p = 1, so it is a day. Three digits fit
    // neither form and give nothing.
    const int first = digits(s, p, 4);
    if (first < 0 || p > 4) return std::nullopt;
    if (p == 4) {  // ISO
        year = first;
        if (!expect(s, p, '-') || (month = digits(s, p, 2)) < 0 || !expect(s, p, '-') || (day = digits(s, p, 2)) < 0)
            return std::nullopt;
    } else {
        day = first;
        if (p > 2 || !expect(s, p, '/') || (month = digits(s, p, 2)) < 0 || !expect(s, p, '/')) return std::nullopt;
        const qsizetype start = p;
        // The year needs all four digits: "5/3/24" is refused rather than read as the year 24.
        if ((year = digits(s, p, 4)) < 0 || p - start != 4) return std::nullopt;
    }
    const QDate date(year, month, day);
    // Month and day were only read as digits so far; this is where 31/02 or a month 13 is refused.
    if (!date.isValid()) return std::nullopt;
    // A date alone stands for its midnight.
    if (p == s.size()) return wallSeconds(date, 0);
    // A space or a T parts date and time, and a run of them is skipped. Anything else stuck to the
    // date makes the text no stamp.
    if (s[p] != QLatin1Char(' ') && s[p] != QLatin1Char('T')) return std::nullopt;
    while (p < s.size() && (s[p] == QLatin1Char(' ') || s[p] == QLatin1Char('T'))) ++p;
    int hour, minute, second;
    qsizetype start;
    // The hour may have one digit, but minutes and seconds need two and nothing may follow them:
    // "9:05:07" is read, while "9:5:7", "9:05" and "9:05:07.5" are not.
    if ((hour = digits(s, p, 2)) < 0 || !expect(s, p, ':')) return std::nullopt;
    start = p;
    if ((minute = digits(s, p, 2)) < 0 || p - start != 2 || !expect(s, p, ':')) return std::nullopt;
    start = p;
    if ((second = digits(s, p, 2)) < 0 || p - start != 2 || p != s.size()) return std::nullopt;
    if (hour > 23 || minute > 59 || second > 59) return std::nullopt;
    return wallSeconds(date, hour * 3600 + minute * 60 + second);
}

// Fills width places from the right, so a short number gets leading zeros (7 in two places is
// "07") and digits beyond the width are lost. Leaves out just past what it wrote.
void putDigits(QChar*& out, int value, int width)
{
    for (int i = width - 1; i >= 0; --i) {
        out[i] = QChar(u'0' + value % 10);
        value /= 10;
    }
    out += width;
}

// "dd/mm/yyyy hh:mm:ss"
QString stampTextOf(qint64 wall)
{
    // Undoes wallSeconds: the quotient is the Julian day, the remainder the second of the day. A
    // remainder of 32707 gives 32707 / 3600 = 9, 32707 / 60 % 60 = 5 and 32707 % 60 = 7, that is
    // 09:05:07.
    const QDate date = QDate::fromJulianDay(wall / 86400);
    const int t = static_cast<int>(wall % 86400);
    // Fourteen digits and five separators make 19. The text starts uninitialised, so each place
    // has to be written below.
    QString text(19, Qt::Uninitialized);
    QChar* out = text.data();
    putDigits(out, date.day(), 2);
    *out++ = QLatin1Char('/');
    putDigits(out, date.month(), 2);
    *out++ = QLatin1Char('/');
    putDigits(out, date.year(), 4);
    *out++ = QLatin1Char(' ');
    putDigits(out, t / 3600, 2);
    *out++ = QLatin1Char(':');
    putDigits(out, t / 60 % 60, 2);
    *out++ = QLatin1Char(':');
    putDigits(out, t % 60, 2);
    return text;
}

// The buffer's stamp against the stored one, as a date and time to the second. A buffer without a stamp (never
// read, or read from a row that had none) matches only a stored row without one.
bool sameStamp(const QVariant& mine, const QVariant& stored)
{
    const bool mineEmpty = isEmptyValue(mine);
    const bool storedEmpty = isEmptyValue(stored);
    if (mineEmpty || storedEmpty) return mineEmpty && storedEmpty;
    // Compared as moments when both can be read: "5/3/2024 09:05:07" and "2024-03-05 09:05:07" are
    // one stamp though the texts differ. When either cannot, only equal texts match, spaces at the
    // ends aside.
    const auto a = stampSeconds(mine);
    const auto b = stampSeconds(stored);
    if (a && b) return *a == *b;
    return mine.toString().trimmed() == stored.toString().trimmed();
}

// UTF-8 of a text, as SQLite stores it, written by hand onto the end of a buffer kept from row to row; its size.
int appendUtf8(QByteArray& out, const QString& text)
{
    // Adds to what is there rather than replacing it: insertRow lays the texts of a row end to end
    // in one buffer.
    const qsizetype start = out.size();
    out.resize(start + 3 * text.size());  // a unit takes at most three bytes, a pair of them four
    auto* const first = reinterpret_cast<unsigned char*>(out.data() + start);
    auto* o = first;
    const auto* p = reinterpret_cast<const char16_t*>(text.utf16());
    const char16_t* end = p + text.size();
    while (p < end) {
        // Four units at a time while they are ASCII, as codes and names nearly always are.
        if (end - p >= 4) {
            quint64 cuatro;
            std::memcpy(&cuatro, p, sizeof cuatro);
            // A unit is ASCII when its upper nine bits are clear; the mask tests that for four
            // units in one go.
            if ((cuatro & 0xFF80FF80FF80FF80ull) == 0) {
                for (int k = 0; k < 4; ++k) o[k] = static_cast<unsigned char>(p[k]);
                o += 4;
                p += 4;
                continue;
            }
        }
        char32_t c = *p++;
        if (c < 0x80) {
            *o++ = static_cast<unsigned char>(c);
            continue;
        }
        // Two bytes reach up to U+07FF. For é, U+00E9, they are 0xC0 | 3 = 0xC3 and 0x80 | 0x29 =
        // 0xA9.
        if (c < 0x800) {
            *o++ = static_cast<unsigned char>(0xC0 | (c >> 6));
            *o++ = static_cast<unsigned char>(0x80 | (c & 0x3F));
            continue;
        }
        // Both halves of a pair join into one character of four bytes, and p passes over both.
        // Testing p against end first keeps a text that ends in a high surrogate from being read
        // past its end.
        if (QChar::isHighSurrogate(c) && p < end && QChar::isLowSurrogate(*p)) {
            c = QChar::surrogateToUcs4(static_cast<char16_t>(c), *p++);
            *o++ = static_cast<unsigned char>(0xF0 | (c >> 18));
            *o++ = static_cast<unsigned char>(0x80 | ((c >> 12) & 0x3F));
            *o++ = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
            *o++ = static_cast<unsigned char>(0x80 | (c & 0x3F));
            continue;
        }
        if (QChar::isSurrogate(c)) c = QChar::ReplacementCharacter;  // a lone surrogate
        *o++ = static_cast<unsigned char>(0xE0 | (c >> 12));
        *o++ = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
        *o++ = static_cast<unsigned char>(0x80 | (c & 0x3F));
    }
    const int size = static_cast<int>(o - first);
    // Gives back the room the worst case did not need, so that the next text starts right behind
    // this one.
    out.resize(start + size);
    return size;
}

// Takes off one matching pair only: "[Campo]" gives "Campo", while "[Campo" stays as it is.
QString stripBrackets(const QString& name)
{
    if (name.size() >= 2 && name.startsWith(QLatin1Char('[')) && name.endsWith(QLatin1Char(']')))
        return name.mid(1, name.size() - 2);
    return name;
}

// The cached statement with its values bound; null, with the error, when it cannot be prepared or bound (a failed
// binding leaves the statement reset).
std::shared_ptr<SqliteStatement> bound(SqliteDatabase& db, const QString& sql, const QVariantList& params, Error& e)
{
    auto st = db.cached(sql, &e);
    if (e) return nullptr;
    if ((e = st->bindAll(params))) {
        st->reset();
        return nullptr;
    }
    return st;
}

}  // namespace

// ---- buffers

quint64 DataAccess::Names::nextGeneration()
{
    // One counter for the whole process, atomic so that threads can draw from it at once. The
    // writes compare these numbers to tell whether a kept plan still fits a buffer's names.
    static std::atomic<quint64> last{0};
    return ++last;
}

// Tries the cheapest way first: the place after the last hit, then the text's address, then the
// exact spelling, and last the NoCase index. A hit in the index is noted under its spelling, so
// the next request for it ends sooner. These caches change although the method is const.
int DataAccess::Names::find(const QString& name) const
{
    // Callers go through a row's columns in the same order every time: the one after the last found comes first.
    if (next >= list.size()) next = 0;
    // After a hit at position 3, next is 4, so asking for the columns in order costs one
    // comparison each.
    if (next < list.size() && list[next] == name) return next++;
    // Names the program keeps as constants come back as the same text: remembered by where it lies.
    Recent& recent = recents[(reinterpret_cast<quintptr>(name.constData()) >> 4) % recents.size()];
    // The address only suggests a position, as another text may lie there by now. The name at that
    // position is therefore compared before it is used.
    int i = recent.text == name.constData() ? recent.position : -1;
    if (i < 0 || i >= list.size() || list[i] != name) {
        if (const auto it = spelled.constFind(name); it != spelled.cend()) {
            i = *it;
        } else {
            i = index.value(NoCase(name), -1);
            // A miss is not noted anywhere, because set may add the name later.
            if (i < 0) return i;
            spelled.insert(name, i);
        }
        recent = {name.constData(), i};
    }
    next = i + 1;
    return i;
}

void DataAccess::Buffer::set(const QString& name, const QVariant& value)
{
    // A name already there keeps its position and only its value changes, so the plans made for
    // this buffer still fit.
    const int i = find(name);
    if (i >= 0) {
        QVariant& slot = values[i];
        // A text over a text, the common case, without going through the variant's type-erased copy.
        if (slot.typeId() == QMetaType::QString && value.typeId() == QMetaType::QString)
            *static_cast<QString*>(slot.data()) = *static_cast<const QString*>(value.constData());
        else
            slot = value;
        return;
    }
    // Names may be shared with other buffers read by the same statement: copy before adding.
    if (!names || names.use_count() > 1) names = names ? std::make_shared<Names>(*names) : std::make_shared<Names>();
    // Names and values grow together: position i in the list is position i in values.
    const int added = static_cast<int>(names->list.size());
    // A copied Names brings the number of its source along. Without a new one, Nuevo and
    // Actualizar would go on with plans made for fewer names.
    names->generation = Names::nextGeneration();
    names->index.insert(NoCase(name), added);
    names->spelled.insert(name, added);
    names->list.append(name);
    values.append(value);
}

// Remembers the last table found, so a run of Campo calls on one table skips the hash. The
// shortcut wants the same spelling; another one goes through NoCase. Null when the table has no
// buffer. The pointer holds only until buffers_ gains or loses an entry.
DataAccess::Buffer* DataAccess::findBuffer(const QString& tabla) const
{
    if (lastBuffer_ && tabla == lastTable_) return lastBuffer_;
    const auto it = buffers_.constFind(NoCase(tabla));
    if (it == buffers_.constEnd()) return nullptr;
    lastTable_ = tabla;
    lastBuffer_ = const_cast<Buffer*>(&it.value());  // the hash itself is not const
    return lastBuffer_;
}

DataAccess::Buffer& DataAccess::bufferFor(const QString& tabla)
{
    if (Buffer* b = findBuffer(tabla)) return *b;
    Buffer& b = buffers_[NoCase(tabla)];  // may move the other buffers
    // Replaces the remembered pointer at once, since the insertion may have moved the buffer it
    // led to.
    lastTable_ = tabla;
    lastBuffer_ = &b;
    return b;
}

void DataAccess::dropBuffer(const QString& tabla)
{
    buffers_.remove(NoCase(tabla));
    // Forgotten whichever table it was for, because a removal may move the other entries as well.
    lastBuffer_ = nullptr;
}

// ---- construction and connection

DataAccess::DataAccess(Rules rules) : rules_(std::move(rules)) { counterDay_ = QDate::currentDate(); }

DataAccess::~DataAccess() = default;

void DataAccess::Conexion(SqliteDatabase&& db)
{
    // From here on, what was learnt from the former file has to go: buffers, descriptions, plans,
    // kept parameters and the state of its transaction.
    db_ = std::move(db);
    buffers_.clear();
    lastBuffer_ = nullptr;
    tables_.clear();
    // No description is left, and -1 stands for no schema version read yet.
    tablesSchema_ = -1;
    readPlans_.clear();
    lastRead_.reset();
    depth_ = 0;
    doomed_ = false;
    forgetParams();  // another file has another parameter row
    counter_->reset();
    // Taken from now() and not from the system, so that a clock_ that has been set rules the
    // identifiers' day too.
    counterDay_ = now().date();
}

QString DataAccess::stampText(const QDateTime& when) { return stampTextOf(wallSeconds(when)); }

// ---- names

bool DataAccess::isSafeName(const QString& name)
{
    const QString bare = stripBrackets(name);
    if (bare.isEmpty() || bare.size() > 128) return false;
    for (const QChar c : bare) {
        // Letters and digits of any script pass, so accented names do. Quotes, dots and semicolons
        // do not, which leaves a table name nothing to end its quoting with.
        if (c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char(' ') || c == QLatin1Char('(') ||
            c == QLatin1Char(')') || c == QLatin1Char('-'))
            continue;
        return false;
    }
    return true;
}

// Quotes within the name are doubled, so it remains a single SQL identifier: a"b becomes "a""b".
// Brackets around the name are dropped first, so both spellings give the same SQL.
QString DataAccess::quoted(const QString& name)
{
    QString bare = stripBrackets(name);
    bare.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + bare + QLatin1Char('"');
}

// Number and source are fixed while the wording comes from the rules. Actualizar returns it when
// sameStamp says no.
Error DataAccess::FilaCambiada() const
{
    Error e = Error::make(ErrorNumber::RowChanged, rules_.changedText);
    e.source = QStringLiteral("CDatos: Actualizar");
    return e;
}

Error DataAccess::sourced(Error e, const QString& source)
{
    e.source = source;
    return e;
}

// ---- retries

bool DataAccess::tryAgain(Retry& retry, const Error& e)
{
    // The pause comes before the count is looked at, so the failure that leads to the question
    // waits a second too. A sleeper_, when set, takes the place of the real sleep.
    if (sleeper_)
        sleeper_(1000);
    else
        QThread::msleep(1000);
    ++retry.failures;
    // With a limit of 3, failures 1 to 3 are repeated unasked and the fourth asks the user. A Yes
    // starts the count again from 0; any other answer, or having no prompter_, gives up.
    if (retry.failures <= retry.limit) return true;
    const Answer answer = prompter_
                              ? prompter_->ask(e.description + QStringLiteral(" ¿Reintentar?"), Buttons::YesNoCancel,
                                               Answer::Yes, Icon::Question, QStringLiteral("Sucesos"))
                              : Answer::No;
    if (answer != Answer::Yes) return false;
    retry.failures = 0;
    return true;
}

// ---- table descriptions

DataAccess::Kind DataAccess::kindOf(const QString& declType, bool memoIsText)
{
    // The tests mostly look for parts of the declared type and the first that fits wins, so their
    // order matters: "LONGTEXT" has to meet the memo test before the text one, as it contains TEXT
    // as well.
    const QString t = declType.toUpper();
    if (t.contains(QLatin1String("BOOL")) || t == QLatin1String("BIT") || t.contains(QLatin1String("YESNO")) ||
        t.contains(QLatin1String("LOGICAL")))
        return Kind::Boolean;
    if (t.contains(QLatin1String("DATE")) || t.contains(QLatin1String("TIME"))) return Kind::Date;
    if (t.contains(QLatin1String("INT")) || t == QLatin1String("BYTE")) return Kind::Integer;
    if (t.contains(QLatin1String("REAL")) || t.contains(QLatin1String("FLOA")) || t.contains(QLatin1String("DOUB")) ||
        t.contains(QLatin1String("SINGLE")))
        return Kind::Real;
    if (t.contains(QLatin1String("MEMO")) || t.contains(QLatin1String("LONGTEXT")) || t.contains(QLatin1String("CLOB")))
        return memoIsText ? Kind::Text : Kind::Memo;
    if (t.contains(QLatin1String("CHAR")) || t.contains(QLatin1String("TEXT")) || t.contains(QLatin1String("STRING")))
        return Kind::Text;
    // DECIMAL, NUMERIC and BLOB, for example, end here. Their values are written as given, and
    // InicializaTabla passes them over.
    return Kind::Other;
}

// Gives the description kept for the table, or reads it from the file and works it out once. The
// pointer belongs to tables_ and ends when a schema change or Conexion clears them, so each
// operation asks again instead of keeping it.
DataAccess::TableInfo* DataAccess::tableInfo(const QString& tabla, Error& error)
{
    error = {};
    if (!isSafeName(tabla)) {
        error = Error::make(ErrorNumber::ItemNotFound, QStringLiteral("Nombre de tabla no válido: ") + tabla);
        return nullptr;
    }
    // Another connection may have changed the schema since the columns were read.
    const int version = db_.schemaVersion(&error);
    if (error) return nullptr;
    if (version != tablesSchema_) {
        // The insert and update plans live inside the descriptions and go with them; otherwise a
        // changed table would be written with its former list of columns.
        tables_.clear();
        tablesSchema_ = version;
    }
    const QString bare = stripBrackets(tabla);
    if (auto it = tables_.constFind(NoCase(bare)); it != tables_.constEnd()) return it->get();

    auto st = db_.cached(QStringLiteral("SELECT name, type FROM pragma_table_info(?)"), &error);
    if (error) return nullptr;
    auto info = std::make_shared<TableInfo>();
    info->name = bare;
    error = st->bindAll({bare});
    int rc = SQLITE_DONE;
    while (!error && (rc = st->step()) == SQLITE_ROW) {
        const QString column = st->column(0).toString();
        const int i = static_cast<int>(info->columns.size());
        info->columns.append(column);
        info->kinds.append(kindOf(st->column(1).toString(), rules_.memoIsText));
        info->index.insert(NoCase(column), i);
    }
    if (!error && rc != SQLITE_DONE) error = db_.errorFor(rc);
    // Comes before the returns: a statement left in the middle of its rows would keep its read
    // lock on the file.
    st->reset();
    if (error) return nullptr;
    if (info->columns.isEmpty()) {
        // Uses SQLite's own words for a missing table, so that toError gets the text a query on
        // that table would have produced.
        error = Sqlite::toError(SQLITE_ERROR, QStringLiteral("no such table: ") + bare);
        return nullptr;
    }
    // A -1 marks a column the table lacks; the writes test for it before they touch the column.
    info->id = info->index.value(NoCase(kId), -1);
    info->usuario = info->index.value(NoCase(kUsuario), -1);
    info->fecha = info->index.value(NoCase(kFecha), -1);
    info->bloqueo = info->index.value(NoCase(kBloqueo), -1);
    // Stays empty without an Id column: Actualizar and Borrar stop with missingId before they
    // would need it. For ordinary tables SELECT * gives the columns in the order read above, so a
    // position in columns is also the position in the StoredRow that readById fills.
    if (info->id >= 0)
        info->selectById = QStringLiteral("SELECT * FROM ") + quoted(info->name) + QStringLiteral(" WHERE ") +
                           quoted(info->columns[info->id]) + QStringLiteral("=?");
    // The empty row of InicializaTabla; MEMO and other columns are left out, as it leaves them alone.
    info->emptyNames = std::make_shared<Names>();
    for (int i = 0; i < info->columns.size(); ++i) {
        QVariant empty;
        switch (info->kinds[i]) {
        case Kind::Integer: empty = 0; break;
        case Kind::Real: empty = 0.0; break;
        // The empty date is null, so the invalid value stays.
        case Kind::Date: break;
        case Kind::Boolean: empty = false; break;
        case Kind::Text: empty = QStringLiteral(""); break;
        case Kind::Memo:
        case Kind::Other: continue;
        }
        const QString& column = info->columns[i];
        // Counts only the columns taken in. With a memo second of three columns, the third gets
        // position 1, in step with emptyValues.
        const int at = static_cast<int>(info->emptyNames->list.size());
        info->emptyNames->list.append(column);
        info->emptyNames->index.insert(NoCase(column), at);
        info->emptyNames->spelled.insert(column, at);
        info->emptyValues.append(empty);
    }
    // Kept only when complete: after an error above, the next call starts afresh.
    tables_.insert(NoCase(bare), info);
    return info.get();
}

DataAccess::TableInfo* DataAccess::tableInfo(const QString& tabla, Retry& retry, Error& error)
{
    TableInfo* info = nullptr;
    // The attempt's own error goes to retrying, which decides on another go; the caller gets the
    // last one, and a null pointer with it.
    error = retrying(retry, [&] {
        Error x;
        info = tableInfo(tabla, x);
        return x;
    });
    return error ? nullptr : info;
}

// Resets whatever the outcome, so the statement can be bound again on a retry and holds no lock
// while waiting.
Error DataAccess::run(SqliteStatement& st, const QVariantList& values)
{
    Error x = st.bindAll(values);
    if (!x) x = st.execute();
    st.reset();
    return x;
}

// The statement is fetched inside the retried part, so a failure to prepare it is repeated too and
// each attempt binds its values anew.
Error DataAccess::execute(const QString& sql, const QVariantList& values, Retry& retry)
{
    return retrying(retry, [&] {
        Error x;
        auto st = db_.cached(sql, &x);
        if (x) return x;
        return run(*st, values);
    });
}

// Given both when the table has no Id column and when the buffer holds none. Nuevo can do without
// it, Actualizar and Borrar cannot.
Error DataAccess::missingId(const QString& tabla)
{
    return Error::make(ErrorNumber::FieldNotInBuffer, QStringLiteral("El campo Id no existe en la tabla ") + tabla);
}

// The form in which a number or flag is written. Under roundDoubles a Real goes to two decimals,
// 12.346 to 12.35; a flag becomes 1 or 0, and a null flag stays null. Actualizar compares this
// form with the stored one, since the unrounded number would look changed at each update.
QVariant DataAccess::storedForm(const QVariant& v, Kind kind) const
{
    if (kind == Kind::Real && rules_.roundDoubles) return QVariant(Funciones::Redondea(v, 2));
    if (kind == Kind::Boolean && !isNullValue(v)) return QVariant(v.toBool() ? 1 : 0);
    return v;
}

// Null matches nothing, not even another null. Numbers compare by value, so 3 and 3.0 are the
// same.
bool DataAccess::sameValue(const QVariant& stored, const QVariant& written)
{
    if (isNullValue(stored) || isNullValue(written)) return false;
    if (isNumeric(stored) && isNumeric(written)) {
        if (isFloating(stored) || isFloating(written)) return stored.toDouble() == written.toDouble();
        return stored.toLongLong() == written.toLongLong();
    }
    if (stored.typeId() == QMetaType::QByteArray || written.typeId() == QMetaType::QByteArray)
        return stored.toByteArray() == written.toByteArray();
    // The rest compares as text: a written date takes its stored form first, and a stored 12
    // equals the text "12".
    return stored.toString() == storedText(written);
}

// Tells a clash on Id alone from the other duplicates. Only the first can be cured by another
// identifier; the others come from the caller's values.
bool DataAccess::isIdDuplicate(const Error& e, const QString& table)
{
    if (e.number != ErrorNumber::DuplicateKey) return false;
    // "UNIQUE constraint failed: D00SOL.Id"; an index over other columns names those columns.
    const QString words = Sqlite::ownWords(e);
    const int colon = words.lastIndexOf(QStringLiteral(": "));
    if (colon < 0) return false;
    const QString columns = words.mid(colon + 2).trimmed();
    // Several columns mean a compound index, even if Id is one of them.
    if (columns.contains(QLatin1Char(','))) return false;
    return columns.compare(table + QStringLiteral(".Id"), Qt::CaseInsensitive) == 0;
}

// ---- transactions

Error DataAccess::beginImmediate(Retry& retry)
{
    // IMMEDIATE takes the write lock at the start, so a busy database shows before anything is
    // read, and no other connection can write between a check and the write that rests on it.
    return retrying(retry, [&] { return db_.exec(QStringLiteral("BEGIN IMMEDIATE")); });
}

Error DataAccess::commitOrRollback(Retry& retry)
{
    Error e = retrying(retry, [&] { return db_.exec(QStringLiteral("COMMIT")); });
    // A COMMIT that fails can leave the transaction open; rolling back keeps the connection from
    // staying inside it. The error returned is the commit's.
    if (e && db_.inTransaction()) (void)db_.exec(QStringLiteral("ROLLBACK"));
    return e;
}

// Nesting is only counted; SQLite sees one transaction. For begin, begin, commit, commit the depth
// goes 1, 2, 1, 0, and just the last commit reaches the database.
Error DataAccess::begin(Retry& retry)
{
    if (depth_ > 0) {
        if (!db_.inTransaction()) doomed_ = true;  // the database ended it on its own after an error
        ++depth_;
        return {};
    }
    if (Error e = beginImmediate(retry)) return e;
    // Counted only once BEGIN went through, so a failed start leaves nothing to roll back.
    depth_ = 1;
    doomed_ = false;
    return {};
}

Error DataAccess::commit(Retry& retry)
{
    if (depth_ == 0)
        return Error::make(ErrorNumber::NoTransaction, QStringLiteral("No hay ninguna transacción abierta"));
    if (depth_ > 1) {
        --depth_;
        return {};
    }
    // The transaction is over for the callers from here on, whether COMMIT works or not, so they
    // owe no rollback after an error.
    depth_ = 0;
    // Taken out before the outcome is known. They join paramsKept_ only after a COMMIT that
    // worked; on the other ways out they are lost with the writes they came from.
    const QHash<QString, QVariant> pending = std::exchange(paramsPending_, {});
    // An inner part that was rolled back, or a transaction SQLite ended by itself, turns the outer
    // commit into a rollback and an error.
    if (doomed_ || !db_.inTransaction()) {
        doomed_ = false;
        if (db_.inTransaction()) (void)db_.exec(QStringLiteral("ROLLBACK"));
        return Error::make(ErrorNumber::TransactionCancelled,
                           QStringLiteral("La transacción se ha deshecho porque se canceló una de sus partes"));
    }
    if (Error e = commitOrRollback(retry)) return e;
    paramsKept_.insert(pending);
    return {};
}

Error DataAccess::rollback()
{
    if (depth_ == 0)
        return Error::make(ErrorNumber::NoTransaction, QStringLiteral("No hay ninguna transacción abierta"));
    if (depth_ > 1) {
        --depth_;
        // An inner rollback undoes nothing yet. It marks the whole, and the outermost commit then
        // rolls back and returns TransactionCancelled.
        doomed_ = true;
        return {};
    }
    depth_ = 0;
    doomed_ = false;
    paramsPending_.clear();
    // SQLite may have ended the transaction already, and a ROLLBACK without one would itself be an
    // error.
    if (db_.inTransaction()) return db_.exec(QStringLiteral("ROLLBACK"));
    return {};
}

namespace {
Error runCached(SqliteDatabase& db, const QString& sql)
{
    Error e;
    const auto st = db.cached(sql, &e);
    if (e) return e;
    e = st->execute();
    st->reset();
    return e;
}
}  // namespace

// One fixed name is enough, because SQLite takes the latest savepoint of a name: release and
// rollback act on the innermost one.
Error DataAccess::savepoint() { return runCached(db_, QStringLiteral("SAVEPOINT escritura")); }

Error DataAccess::releaseSavepoint() { return runCached(db_, QStringLiteral("RELEASE escritura")); }

void DataAccess::rollbackToSavepoint()
{
    // What was written since the savepoint is not known apart from the rest of the transaction.
    paramsPending_.clear();
    // ROLLBACK TO undoes the writes but leaves the savepoint open, hence the RELEASE after it.
    if (runCached(db_, QStringLiteral("ROLLBACK TO escritura"))) return;  // the transaction itself is gone
    (void)runCached(db_, QStringLiteral("RELEASE escritura"));
}

// ---- kept parameter values

const QVariant* DataAccess::keptParam(const QString& column) const
{
    // Within a counted transaction its own values come first, then those kept from before. A null
    // pointer means that no value is known, not that the value is null.
    if (depth_ > 0) {
        const auto p = paramsPending_.constFind(column);
        if (p != paramsPending_.constEnd()) return &*p;
    } else if (db_.inTransaction()) {
        // A transaction is open that depth_ does not count. What it wrote to the parameters is not
        // known here, so no kept value is given.
        return nullptr;
    }
    const auto k = paramsKept_.constFind(column);
    return k == paramsKept_.constEnd() ? nullptr : &*k;
}

void DataAccess::keepParam(const QString& column, const QVariant& stored)
{
    if (depth_ > 0) {
        paramsPending_.insert(column, stored);
    } else if (db_.inTransaction()) {
        // Its rollback would go unnoticed here, so the old value is dropped and the new one is not
        // kept.
        forgetParam(column);
    } else {
        paramsKept_.insert(column, stored);
    }
}

void DataAccess::forgetParam(const QString& column)
{
    paramsKept_.remove(column);
    paramsPending_.remove(column);
}

void DataAccess::forgetParams()
{
    paramsKept_.clear();
    paramsPending_.clear();
}

// Through scope it tells the caller what to close: Counted is one level of the counted
// transaction, Own a transaction for this write alone, None nothing. scope changes only after a
// start that worked, so when beginWrite fails there is nothing to end or abort.
Error DataAccess::beginWrite(bool transaccion, bool atomic, Scope& scope, Retry& retry)
{
    scope = Scope::None;
    if (depth_ > 0 && !db_.inTransaction()) {
        // The database rolled the transaction back on its own: writing on would leave half of it.
        doomed_ = true;
        return Error::make(ErrorNumber::TransactionCancelled,
                           QStringLiteral("La transacción se ha deshecho porque se canceló una de sus partes"));
    }
    if (transaccion) {
        if (Error e = begin(retry)) return e;
        scope = Scope::Counted;
        return {};
    }
    // A read-check-write runs in one IMMEDIATE transaction unless the caller holds one.
    if (atomic && depth_ == 0 && !db_.inTransaction()) {
        if (Error e = beginImmediate(retry)) return e;
        scope = Scope::Own;
    }
    return {};
}

Error DataAccess::endWrite(Scope scope, Retry& retry)
{
    switch (scope) {
    case Scope::Counted: return commit(retry);
    case Scope::Own: return commitOrRollback(retry);
    // The write belongs to the caller's transaction or, without one, was committed by SQLite
    // statement by statement.
    case Scope::None: break;
    }
    return {};
}

// Errors of the rollback itself are dropped, as the callers return the one that led here. With
// Counted inside an outer transaction nothing is undone yet: rollback only dooms the whole.
void DataAccess::abortWrite(Scope scope)
{
    if (scope == Scope::Counted)
        (void)rollback();
    else if (scope == Scope::Own && db_.inTransaction())
        (void)db_.exec(QStringLiteral("ROLLBACK"));
}

// ---- reads

bool DataAccess::LeerFila(const QString& tabla, const QString& condicion, const QVariantList& params, Error& error)
{
    static const QString source = QStringLiteral("CDatos: LeerFila");
    error = {};
    if (!isSafeName(tabla)) {
        // The former row goes too, so that it is not taken for the result of this read.
        dropBuffer(tabla);
        error = sourced(Error::make(ErrorNumber::ItemNotFound, QStringLiteral("Nombre de tabla no válido: ") + tabla),
                        source);
        return false;
    }
    Retry retry{rules_.limitLeerFila};
    bool found = false;
    Buffer* buffer = nullptr;
    error = retrying(retry, [&]() -> Error {
        Error e;
        ReadPlan* plan = readPlan(tabla, condicion, e);
        if (!plan) return e;
        SqliteStatement& st = *plan->statement;
        if ((e = st.bindAll(params))) {
            st.reset();
            return e;
        }
        // Only the first row is taken; the reset below ends the query without going through the
        // others.
        const int rc = st.step();
        if (rc == SQLITE_ROW) {
            const int n = st.columnCount();
            // The statement is made again when the schema changes: its names are taken again then.
            const int reprepared = sqlite3_stmt_status(st.handle(), SQLITE_STMTSTATUS_REPREPARE, 0);
            // The names are made once per statement and shared by the buffers it fills. A
            // statement prepared again may have other columns, even when their number is the same.
            if (!plan->names || plan->reprepared != reprepared || plan->names->list.size() != n) {
                auto names = std::make_shared<Names>();
                for (int i = 0; i < n; ++i) {
                    const QString name = st.columnName(i);
                    names->index.insert(NoCase(name), i);
                    names->list.append(name);
                }
                plan->names = std::move(names);
                plan->reprepared = reprepared;
            }
            // The table's buffer is filled again in place, keeping its room.
            buffer = &bufferFor(tabla);
            // Shared, not copied: Buffer::set makes a copy before it adds a name.
            buffer->names = plan->names;
            buffer->values.resize(0);
            buffer->values.reserve(n);
            for (int i = 0; i < n; ++i) buffer->values.append(st.column(i));
            found = true;
        } else if (rc != SQLITE_DONE) {
            e = db_.errorFor(rc);
        }
        st.reset();
        return e;
    });
    // No row and a failed read both leave the table without a buffer, so a later Campo gives
    // FieldNotInBuffer and not the values of an earlier row. The error tells the two cases apart.
    if (!found || error) dropBuffer(tabla);
    if (error) {
        error = sourced(error, source);
        return false;
    }
    return found;
}

DataAccess::ReadPlan* DataAccess::readPlan(const QString& tabla, const QString& condicion, Error& error)
{
    // A loop reads the same table under the same condition row after row: its statement is at hand.
    if (lastRead_ && tabla == lastReadTable_ && condicion == lastReadCondition_ &&
        sqlite3_db_handle(lastRead_->statement->handle()) == db_.handle())
        return lastRead_.get();
    // Only the table name is quoted. The condition becomes part of the SQL as it is written, with
    // its values bound from params.
    const QString sql = QStringLiteral("SELECT * FROM ") + quoted(tabla) + QStringLiteral(" WHERE ") + condicion;
    std::shared_ptr<ReadPlan> plan = readPlans_.value(sql);
    // A statement belongs to the connection that prepared it, so a plan made on another handle is
    // replaced.
    if (!plan || sqlite3_db_handle(plan->statement->handle()) != db_.handle()) {
        auto statement = db_.cached(sql, &error);
        if (error) return nullptr;
        // Conditions with values written into them make a plan each. Starting over at 512 bounds
        // what is kept, at the cost of preparing again.
        if (readPlans_.size() >= 512) readPlans_.clear();
        plan = std::make_shared<ReadPlan>();
        plan->statement = std::move(statement);
        readPlans_.insert(sql, plan);
    }
    // Shares ownership, so this plan lives on when readPlans_ is cleared.
    lastRead_ = plan;
    lastReadTable_ = tabla;
    lastReadCondition_ = condicion;
    return plan.get();
}

QVariant DataAccess::Campo(const QString& tabla, const QString& campo, Error& error) const
{
    error = {};
    const Buffer* buffer = findBuffer(tabla);
    const int i = buffer ? buffer->find(campo) : -1;
    // A table without a buffer and a name the buffer lacks give the same error.
    if (i < 0) {
        error =
            sourced(Error::make(ErrorNumber::FieldNotInBuffer, QStringLiteral("El campo ") + campo +
                                                                   QStringLiteral(" no existe en la tabla ") + tabla),
                    QStringLiteral("CDatos: GetCampo"));
        return {};
    }
    return buffer->values[i];
}

// Drops the error, so a missing field comes back just like a null one. CuadroASR counts on that
// for letters without a column.
QVariant DataAccess::Campo(const QString& tabla, const QString& campo) const
{
    Error ignored;
    return Campo(tabla, campo, ignored);
}

// Makes the buffer when there is none and adds the name when it is new, even one the table lacks:
// the writes pass over names that are not columns.
void DataAccess::Campo(const QString& tabla, const QString& campo, const QVariant& valor)
{
    bufferFor(tabla).set(campo, valor);
}

Error DataAccess::InicializaTabla(const QString& tabla)
{
    Retry retry{rules_.limitOther};
    Error e;
    const TableInfo* info = tableInfo(tabla, retry, e);
    if (e) return sourced(e, QStringLiteral("CDatos: InicializaTabla"));
    Buffer& buffer = bufferFor(tabla);
    // A buffer that is empty, or holds just what this left in it, takes the empty row whole. One holding other
    // names keeps them, with their values, as the columns are emptied one by one.
    if (!buffer.names || buffer.names->list.isEmpty() || buffer.names == info->emptyNames) {
        // The pointers stay equal only while no name was added, since set adds to a copy. A buffer
        // changed in its values alone is thus emptied in one step.
        buffer.names = info->emptyNames;
        buffer.values = info->emptyValues;
        return {};
    }
    for (int i = 0; i < info->columns.size(); ++i) {
        const QString& column = info->columns[i];
        switch (info->kinds[i]) {
        case Kind::Integer: buffer.set(column, 0); break;
        case Kind::Real: buffer.set(column, 0.0); break;
        case Kind::Date: buffer.set(column, QVariant()); break;
        case Kind::Boolean: buffer.set(column, false); break;
        case Kind::Text: buffer.set(column, QStringLiteral("")); break;
        case Kind::Memo:
        case Kind::Other: break;
        }
    }
    return {};
}

RowList DataAccess::readList(const QString& sql, const QVariantList& params, Retry& retry, Error& error)
{
    RowList out;
    error = retrying(retry, [&]() -> Error {
        Error e;
        const auto st = bound(db_, sql, params, e);
        if (!st) return e;
        // Made anew in each attempt and handed to out only at the end: an error half-way leaves
        // out empty, and a retry does not repeat rows.
        QList<QVariantList> rows;
        const int n = st->columnCount();
        int rc;
        while ((rc = st->step()) == SQLITE_ROW) {
            QVariantList row(n);
            QVariant* celdas = row.data();
            for (int i = 0; i < n; ++i) st->columnInto(celdas + i, i);
            rows.append(std::move(row));
        }
        if (rc != SQLITE_DONE)
            e = db_.errorFor(rc);
        else
            out = RowList(st->header(), std::move(rows));
        st->reset();
        return e;
    });
    return out;
}

RowList DataAccess::LeerLista(const QString& sql, const QVariantList& params, Error& error)
{
    Retry retry{rules_.limitOther};
    RowList list = readList(sql, params, retry, error);
    if (error) error = sourced(error, QStringLiteral("LeerLista"));
    return list;
}

// "[X]" and "X" lead to the same value; a name that was not given one yields an invalid variant.
QVariant DataAccess::ParamQuery(const QString& nombre) const { return params_.value(NoCase(stripBrackets(nombre))); }

// ---- writes

qint64 DataAccess::rowIdAt(const QDateTime& when)
{
    static const QDate origin(1999, 1, 1);
    // Wall-clock seconds since the origin. The double remainder on the next line keeps the result
    // at 0 or above for dates before the origin too, where a single % would be negative.
    const qint64 seconds = origin.daysTo(when.date()) * 86400 + QTime(0, 0).secsTo(when.time());
    const qint64 nine = ((seconds % 1000000000) + 1000000000) % 1000000000;
    const qint64 three = ((counter_->next() % 1000) + 1000) % 1000;
    // Nine digits of seconds, three of the counter and two zeros: second 31 with counter 7 gives
    // (31 * 1000 + 7) * 100 = 3100700.
    qint64 id = (nine * 1000 + three) * 100;
    // The counter's three digits repeat after a thousand identifiers in one second (an import goes faster than
    // that): an identifier never goes back to or below the last one given, so none repeats within a run.
    if (rules_.compareLastRowId && id <= lastRowId_) id = lastRowId_ + 100;
    // The value the next identifier is compared with. After 3199900, a counter back at 0 in second
    // 31 would give 3100000; under compareLastRowId it becomes 3200000, still ending in two zeros.
    lastRowId_ = id;
    // A new day restarts the counter, after this identifier has taken its number.
    if (counterDay_ != when.date()) {
        counterDay_ = when.date();
        counter_->reset();
    }
    return id;
}

// A clock_, when set, comes first. Otherwise the local time is worked out once per second and
// given again within it; the callers here work to the second, so the older milliseconds do not
// matter.
QDateTime DataAccess::now() const
{
    if (clock_) return clock_();
    const qint64 second = QDateTime::currentSecsSinceEpoch();
    if (second != nowSecond_) {
        nowSecond_ = second;
        nowValue_ = QDateTime::currentDateTime();
    }
    return nowValue_;
}

QString DataAccess::stampAt(qint64 wall)
{
    // Rows written within the same second share one text instead of building it each time.
    if (wall != stampSecond_) {
        stampSecond_ = wall;
        stampText_ = stampTextOf(wall);
    }
    return stampText_;
}

// Works out which of names are columns of the table. from holds their positions in names, in the
// order of the marks: for Id, X and Nombre, where X is no column, from is {0, 2} and the SQL has
// two marks. kinds runs alongside it.
Error DataAccess::planInsert(const TableInfo& info, InsertPlan& plan, const QStringList& names)
{
    // The values of the table's own columns; the others are left to their defaults.
    plan = InsertPlan();
    QString columns;
    QString marks;
    for (int i = 0; i < names.size(); ++i) {
        const int c = info.index.value(NoCase(names[i]), -1);
        if (c < 0) continue;
        if (!plan.from.isEmpty()) {
            columns += QLatin1Char(',');
            marks += QLatin1Char(',');
        }
        columns += quoted(info.columns[c]);
        marks += QLatin1Char('?');
        plan.from.append(i);
        plan.kinds.append(info.kinds[c]);
    }
    const QString sql = plan.from.isEmpty()
                            ? QStringLiteral("INSERT INTO ") + quoted(info.name) + QStringLiteral(" DEFAULT VALUES")
                            : QStringLiteral("INSERT INTO ") + quoted(info.name) + QStringLiteral(" (") + columns +
                                  QStringLiteral(") VALUES (") + marks + QLatin1Char(')');
    Error e;
    plan.statement = db_.cached(sql, &e);
    // Leaves a plan without a statement, which the callers take as a sign to build it again.
    if (e) plan = InsertPlan();
    return e;
}

// Goes through the values twice. The first pass writes all texts into room, which may move as it
// grows; only when it is complete are pointers into it bound. valueAt has to give the same values
// both times, because sizes is matched to the texts by order alone.
template <typename ValueAt>
Error DataAccess::insertRow(InsertPlan& plan, ValueAt&& valueAt)
{
    SqliteStatement& st = *plan.statement;
    Error x;
    // Texts go in as UTF-8 written once into the plan's own room, which outlives the statement's run.
    QByteArray& room = plan.utf8;
    room.resize(0);
    QVarLengthArray<int, 32> sizes;
    for (const int from : plan.from) {
        const QVariant& v = valueAt(from);
        if (v.typeId() == QMetaType::QString)
            sizes.append(appendUtf8(room, *static_cast<const QString*>(v.constData())));
    }
    const char* text = room.constData();
    const int* nextSize = sizes.constData();
    for (int p = 0; p < plan.from.size() && !x; ++p) {
        const QVariant& v = valueAt(plan.from[p]);
        const Kind kind = plan.kinds[p];
        if (v.typeId() == QMetaType::QString) {
            const int size = *nextSize++;
            // With SQLITE_STATIC SQLite takes no copy, so room may not change until the statement
            // has run. An empty text still has a pointer and goes in as "", not as null.
            // Parameters count from 1, hence p + 1.
            if (sqlite3_bind_text(st.handle(), p + 1, text, size, SQLITE_STATIC) != SQLITE_OK)
                x = db_.errorFor(SQLITE_ERROR);
            text += size;
        } else if (Error b = kind == Kind::Real || kind == Kind::Boolean ? st.bind(p + 1, storedForm(v, kind))
                                                                         : st.bind(p + 1, v)) {
            x = std::move(b);
        }
    }
    if (!x) x = st.execute();
    st.reset();
    return x;
}

// Inserts the buffer as a new row, after putting the Id, the user, the stamp and, if asked, the
// lock into it. They stay there, so the buffer matches the row written and Actualizar can go on
// from it.
Error DataAccess::Nuevo(const QString& tabla, bool transaccion, std::optional<bool> bloquear,
                        std::optional<qint64> rowId)
{
    static const QString source = QStringLiteral("CDatos: Nuevo");
    Retry retry{rules_.limitNuevo};
    Error e;
    TableInfo* info = tableInfo(tabla, retry, e);
    if (e) return sourced(e, source);

    const QDateTime when = now();
    // The caller's identifier goes before a new one. The 0 for a table without an Id column is not
    // put in the buffer.
    qint64 id = rowId ? *rowId : (info->id >= 0 ? rowIdAt(when) : 0);
    Scope scope;
    // Not atomic: nothing is read first, and a single INSERT needs no transaction of its own.
    if ((e = beginWrite(transaccion, false, scope, retry))) return sourced(e, source);

    Buffer& buffer = bufferFor(tabla);
    if (info->id >= 0) buffer.set(kId, id);
    if (info->usuario >= 0) buffer.set(kUsuario, usuario_);
    if (info->fecha >= 0) buffer.set(kFecha, stampAt(wallSeconds(when)));
    // Without a value in bloquear the buffer's lock stays as it is; true takes it for the user,
    // false frees it. A table without the column is passed over, while Actualizar returns an
    // error.
    if (bloquear && info->bloqueo >= 0) buffer.set(kBloqueo, *bloquear ? usuario_ : QStringLiteral(""));

    // The statement is made once for the buffer's names.
    InsertPlan& plan = info->insert;
    // Setting values keeps the generation and only a new name changes it, so a loop of inserts
    // from one buffer stays with one statement.
    if (plan.generation != buffer.names->generation || !plan.statement) {
        if ((e = planInsert(*info, plan, buffer.names->list))) {
            abortWrite(scope);
            return sourced(e, source);
        }
        plan.generation = buffer.names->generation;
    }
    // withFreeId may change id between attempts. The buffer follows only then, and ends up with
    // the identifier that was written.
    qint64 inBuffer = id;
    e = withFreeId(info->name, id, retry, [&] {
        if (id != inBuffer) buffer.set(kId, inBuffer = id);
        return insertRow(plan, [&](int from) -> const QVariant& { return buffer.values[from]; });
    });
    if (e) {
        abortWrite(scope);
        return sourced(e, source);
    }
    // No abortWrite here: when endWrite fails it has already rolled back.
    if ((e = endWrite(scope, retry))) return sourced(e, source);
    return {};
}

// Inserts rows without going through the table's buffer. Each is a write of its own unless the
// caller holds a transaction: after an error the earlier rows stay, and escritas tells how many
// there are.
Error DataAccess::FilasNuevas(const QString& tabla, const QStringList& columnas, const QList<QVariantList>& filas,
                              qsizetype& escritas)
{
    static const QString source = QStringLiteral("CDatos: Nuevo");
    escritas = 0;
    Retry retry{rules_.limitNuevo};
    Error e;
    TableInfo* info = tableInfo(tabla, retry, e);
    if (e) return sourced(e, source);
    // After the caller's values, those every new row gets: its Id, the user and the time.
    const qsizetype n = columnas.size();
    QStringList names = columnas;
    // These go last, so positions below n are the caller's values and n, n + 1 and n + 2 the Id,
    // the user and the time. planInsert leaves out those the table lacks.
    names << kId << kUsuario << kFecha;
    InsertPlan& plan = info->insertRows;
    if (plan.names != names || !plan.statement) {
        if ((e = planInsert(*info, plan, names))) return sourced(e, source);
        plan.names = names;
    }
    std::array<QVariant, 3> extra{QVariant(), QVariant(usuario_), QVariant()};
    for (const QVariantList& fila : filas) {
        if (fila.size() != n)
            return sourced(Error::make(ErrorNumber::FieldNotInBuffer,
                                       QStringLiteral("Una fila de %1 no tiene un valor por columna").arg(tabla)),
                           source);
        // Each row starts with the full number of retries, so trouble with earlier rows does not
        // count against it.
        retry = Retry{rules_.limitNuevo};
        const QDateTime when = now();
        qint64 id = info->id >= 0 ? rowIdAt(when) : 0;
        extra[2] = stampAt(wallSeconds(when));
        Scope scope;
        if ((e = beginWrite(false, false, scope, retry))) return sourced(e, source);
        e = withFreeId(info->name, id, retry, [&] {
            extra[0] = id;
            // With n = 4, position 2 reads fila[2] and position 5 reads extra[1], the user.
            return insertRow(plan,
                             [&](int from) -> const QVariant& { return from < n ? fila[from] : extra[from - n]; });
        });
        if (e) {
            abortWrite(scope);
            return sourced(e, source);
        }
        if ((e = endWrite(scope, retry))) return sourced(e, source);
        ++escritas;
    }
    return {};
}

// Builds the value only when asked, cutting texts and blobs out of bytes. A null cell gives an
// invalid variant, which isNullValue recognises.
QVariant DataAccess::StoredRow::value(int c) const
{
    const Cell& k = cells[c];
    switch (k.type) {
    case SQLITE_INTEGER: return QVariant(static_cast<qlonglong>(k.integer));
    case SQLITE_FLOAT: return QVariant(k.real);
    case SQLITE_TEXT: return QVariant(QString::fromUtf8(bytes.constData() + k.offset, k.size));
    case SQLITE_BLOB: return QVariant(bytes.mid(k.offset, k.size));
    default: return QVariant();
    }
}

// Gives the answer sameValue would, without first building a value for each column.
bool DataAccess::StoredRow::same(int c, const QVariant& written) const
{
    // The common cases compared where they lie; the others as values.
    const Cell& k = cells[c];
    switch (k.type) {
    case SQLITE_NULL: return false;
    case SQLITE_INTEGER:
        if (isNumeric(written))
            return isFloating(written) ? static_cast<double>(k.integer) == written.toDouble()
                                       : k.integer == written.toLongLong();
        break;
    case SQLITE_FLOAT:
        if (isNumeric(written)) return k.real == written.toDouble();
        break;
    case SQLITE_TEXT:
        // Compares the stored UTF-8 with the UTF-16 text directly, so neither is converted into a
        // new string.
        if (written.typeId() == QMetaType::QString)
            return QAnyStringView::equal(QUtf8StringView(bytes.constData() + k.offset, k.size),
                                         QStringView(*static_cast<const QString*>(written.constData())));
        break;
    default: break;
    }
    // Mixed types end here, such as a date against the text it is stored as.
    return sameValue(value(c), written);
}

Error DataAccess::readById(const TableInfo& info, const QVariant& id, Retry& retry, StoredRow& row, bool& found)
{
    return retrying(retry, [&]() -> Error {
        Error e;
        auto st = db_.cached(info.selectById, &e);
        if (e) return e;
        // Set back in each attempt. A row that is not there is no error: found stays false and the
        // callers choose the message.
        found = false;
        if (!(e = st->bind(1, id))) {
            const int rc = st->step();
            if (rc == SQLITE_ROW) {
                found = true;
                sqlite3_stmt* h = st->handle();
                const int n = st->columnCount();
                row.cells.resize(n);
                row.bytes.resize(0);
                for (int i = 0; i < n; ++i) {
                    StoredRow::Cell& k = row.cells[i];
                    // Asked before the value is fetched, because fetching a text may convert the
                    // cell, and SQLite no longer defines its type after that.
                    k.type = sqlite3_column_type(h, i);
                    if (k.type == SQLITE_INTEGER) {
                        k.integer = sqlite3_column_int64(h, i);
                    } else if (k.type == SQLITE_FLOAT) {
                        k.real = sqlite3_column_double(h, i);
                    } else if (k.type == SQLITE_TEXT || k.type == SQLITE_BLOB) {
                        const char* p = k.type == SQLITE_TEXT ? reinterpret_cast<const char*>(sqlite3_column_text(h, i))
                                                              : static_cast<const char*>(sqlite3_column_blob(h, i));
                        // Comes after the pointer was fetched, as the fetch may convert the cell
                        // and change its size.
                        k.size = sqlite3_column_bytes(h, i);
                        // An offset and not a pointer, since bytes may move when the next cell
                        // makes it grow.
                        k.offset = row.bytes.size();
                        row.bytes.resize(k.offset + k.size);
                        // SQLite gives a null pointer for an empty blob, so nothing is copied
                        // then. The copy is needed because SQLite's own memory ends with the
                        // reset.
                        if (k.size > 0) std::memcpy(row.bytes.data() + k.offset, p, static_cast<size_t>(k.size));
                    }
                }
            } else if (rc != SQLITE_DONE) {
                e = db_.errorFor(rc);
            }
        }
        st->reset();
        return e;
    });
}

Error DataAccess::lockRule(const QString& holder, bool& refused)
{
    refused = false;
    // A free lock and the user's own refuse nothing; only another holder leads to the presence
    // check. If that check fails its error is returned and the callers stop, rather than taking
    // the lock as free.
    if (holder.isEmpty() || holder == usuario_) return {};
    Error e;
    refused = UsuarioConectado(holder, e);  // a lock whose holder is gone counts as free
    return e;
}

// Reads the stored row, checks that it is still the one the buffer came from and that a lock to be
// changed is not held by someone else, then writes only the columns that differ. When it fails,
// the user, stamp and lock in the buffer are put back, so the caller can show or repeat the
// update.
Error DataAccess::Actualizar(const QString& tabla, bool transaccion, std::optional<bool> bloquear)
{
    static const QString source = QStringLiteral("CDatos: Actualizar");
    Retry retry{rules_.limitActualizar};
    Error e;
    TableInfo* info = tableInfo(tabla, retry, e);
    if (e) return sourced(e, source);

    Buffer* it = findBuffer(tabla);
    const int idIndex = !it || info->id < 0 ? -1 : it->find(kId);
    if (idIndex < 0) return sourced(missingId(tabla), source);
    if (bloquear && info->bloqueo < 0)
        return sourced(
            Error::make(ErrorNumber::ItemNotFound, QStringLiteral("El campo Bloqueo no existe en la tabla ") + tabla),
            source);
    Buffer& buffer = *it;
    // A copy, because the sets below may add names and move the buffer's values.
    const QVariant id = buffer.values[idIndex];

    // What the buffer had, put back when the update fails.
    struct Kept {
        const QString* name;
        // Stays at -1 when the buffer had no such column.
        int index;
        QVariant value;
    };
    std::array<Kept, 3> kept{Kept{&kUsuario, -1, {}}, Kept{&kFecha, -1, {}}, Kept{&kBloqueo, -1, {}}};
    for (Kept& k : kept) {
        k.index = buffer.find(*k.name);
        if (k.index >= 0) k.value = buffer.values[k.index];
    }
    Scope scope;
    auto fail = [&](Error err) {
        abortWrite(scope);
        for (const Kept& k : kept) {
            // Looked up again, as set may have added the column meanwhile. An added name is not
            // taken out but emptied, which sameStamp reads as no stamp, just as before.
            const int i = buffer.find(*k.name);
            if (i < 0) continue;
            if (k.index >= 0)
                buffer.values[i] = k.value;
            else
                buffer.values[i] = QVariant();
        }
        return sourced(err, source);
    };
    // Atomic, so that no other connection writes between readById and the UPDATE.
    if ((e = beginWrite(transaccion, true, scope, retry))) return sourced(e, source);

    // A member, so its room serves one write after another; Borrar fills the same one.
    StoredRow& stored = stored_;
    bool found = false;
    if ((e = readById(*info, id, retry, stored, found))) return fail(e);
    if (!found) return fail(Error::make(ErrorNumber::RowGone, rules_.rowGoneUpdateText));

    // Optimistic check: somebody wrote the row since it was read.
    const int stampIndex = buffer.find(kFecha);
    if (info->fecha >= 0 &&
        !sameStamp(stampIndex >= 0 ? buffer.values[stampIndex] : QVariant(), stored.value(info->fecha)))
        return fail(FilaCambiada());

    // The lock is looked at only when the caller wants to take or free it; an update without
    // bloquear rests on the stamp alone.
    if (bloquear) {
        const QString holder = stored.value(info->bloqueo).toString();
        bool refused = false;
        if ((e = lockRule(holder, refused))) return fail(e);
        if (refused)
            return fail(
                Error::make(rules_.lockedNumber, QStringLiteral("Imposible actualizar la fila porque el usuario ") +
                                                     holder + QStringLiteral(" la bloqueó previamente")));
    }

    // Stamps are kept to the second: a write's stamp is always later than the stored one (the next second when
    // the clock has not moved on), so that a reader of the old row fails the check.
    if (info->fecha >= 0) {
        qint64 stamp = wallSeconds(now());
        // Two updates within 09:05:07 are stamped 09:05:07 and 09:05:08. A clock that is behind
        // the stored stamp also gives one second past it.
        if (const auto previous = stampSeconds(stored.value(info->fecha)); previous && stamp <= *previous)
            stamp = *previous + 1;
        buffer.set(kFecha, stampAt(stamp));
    }
    if (info->usuario >= 0) buffer.set(kUsuario, usuario_);
    if (bloquear) buffer.set(kBloqueo, *bloquear ? usuario_ : QStringLiteral(""));

    // Where each column is in the buffer, worked out once for the buffer's names.
    if (info->updateGeneration != buffer.names->generation) {
        // Done after the sets above, since these can add names. A -1 in updateFrom is a column the
        // buffer lacks, and the update leaves it untouched.
        info->updateFrom.clear();
        for (const QString& column : info->columns) info->updateFrom.append(buffer.find(column));
        info->updateGeneration = buffer.names->generation;
    }
    QList<int> changed;
    QVariantList values;
    for (int c = 0; c < info->columns.size(); ++c) {
        // The Id is the key in the WHERE and is not among the columns set.
        if (c == info->id) continue;
        const int b = info->updateFrom[c];
        if (b < 0) continue;
        // Only numbers and flags change on their way in; the others are compared as they are.
        const Kind kind = info->kinds[c];
        // Holds the converted value for as long as written refers to it; for the other kinds
        // written refers to the buffer, with no copy.
        QVariant converted;
        const QVariant& written = kind == Kind::Real || kind == Kind::Boolean
                                      ? (converted = storedForm(buffer.values[b], kind))
                                      : buffer.values[b];
        // A null is written even over a stored null, because same says no to both.
        if (!isNullValue(written) && stored.same(c, written)) continue;
        changed.append(c);
        values.append(written);
    }
    // With nothing to write, which takes a table without a stamp column, no UPDATE is sent and the
    // call still succeeds.
    if (!values.isEmpty()) {
        // Goes last, for the mark in the WHERE clause.
        values.append(id);
        // Rows are updated a column set at a time: the statements of the last few sets are kept, the one used last
        // first (a caller that writes two sets of a row in turn would otherwise build one each time).
        QList<UpdatePlan>& plans = info->updates;
        qsizetype p = 0;
        while (p < plans.size() && plans[p].columns != changed) ++p;
        if (p == plans.size()) {
            // When the list is full, the set used longest ago, at the end, makes room.
            if (plans.size() == kUpdatePlans) plans.removeLast();
            plans.append(UpdatePlan());
            p = plans.size() - 1;
        }
        if (p > 0) plans.move(p, 0);
        UpdatePlan& plan = plans.first();
        if (plan.columns != changed || !plan.statement || sqlite3_db_handle(plan.statement->handle()) != db_.handle()) {
            QString sets;
            for (const int c : changed) {
                if (!sets.isEmpty()) sets += QLatin1Char(',');
                sets += quoted(info->columns[c]) + QStringLiteral("=?");
            }
            const QString sql = QStringLiteral("UPDATE ") + quoted(info->name) + QStringLiteral(" SET ") + sets +
                                QStringLiteral(" WHERE ") + quoted(info->columns[info->id]) + QStringLiteral("=?");
            plan = UpdatePlan();
            plan.statement = db_.cached(sql, &e);
            if (e) return fail(e);
            // Set only once the statement is there: after a failed preparation the plan has no
            // columns, so it matches no later set.
            plan.columns = changed;
        }
        e = retrying(retry, [&] { return run(*plan.statement, values); });
        if (e) return fail(e);
        // The row was read in this transaction, so it is there; should it not be, nothing was written.
        if (db_.changes() == 0) return fail(Error::make(ErrorNumber::RowGone, rules_.rowGoneUpdateText));
    }
    if ((e = endWrite(scope, retry))) {
        scope = Scope::None;  // already rolled back
        return fail(e);
    }
    return {};
}

// Deletes the row whose Id the buffer holds. The stamp is not compared, so a row changed since it
// was read goes as well; a missing row or someone else's lock stops the delete. The buffer keeps
// its values.
Error DataAccess::Borrar(const QString& tabla, bool transaccion)
{
    static const QString source = QStringLiteral("CDatos: Borrar");
    Retry retry{rules_.limitOther};
    Error e;
    const TableInfo* info = tableInfo(tabla, retry, e);
    if (e) return sourced(e, source);
    const Buffer* it = findBuffer(tabla);
    const int idIndex = !it || info->id < 0 ? -1 : it->find(kId);
    if (idIndex < 0) return sourced(missingId(tabla), source);
    const QVariant id = it->values[idIndex];

    Scope scope;
    if ((e = beginWrite(transaccion, true, scope, retry))) return sourced(e, source);
    auto fail = [&](Error err) {
        abortWrite(scope);
        return sourced(err, source);
    };
    StoredRow& stored = stored_;
    bool found = false;
    if ((e = readById(*info, id, retry, stored, found))) return fail(e);
    if (!found) return fail(Error::make(ErrorNumber::RowGone, kTextoFilaBorrada));
    const bool exempt = rules_.exemptD00DEC && info->name.compare(QLatin1String("D00DEC"), Qt::CaseInsensitive) == 0;
    // Here the lock counts without being asked for, unlike in Actualizar. Under exemptD00DEC the
    // rows of D00DEC skip this check.
    if (!exempt && info->bloqueo >= 0) {
        const QString holder = stored.value(info->bloqueo).toString();
        bool refused = false;
        if ((e = lockRule(holder, refused))) return fail(e);
        if (refused)
            return fail(
                Error::make(ErrorNumber::DeleteLocked,
                            QStringLiteral("La fila que intenta borrar está bloqueada por el usuario ") + holder));
    }
    const QString sql = QStringLiteral("DELETE FROM ") + quoted(info->name) + QStringLiteral(" WHERE ") +
                        quoted(info->columns[info->id]) + QStringLiteral("=?");
    e = execute(sql, {id}, retry);
    if (e) return fail(e);
    if ((e = endWrite(scope, retry))) return sourced(e, source);
    return {};
}

// Runs the SQL as the caller wrote it. Buffers, stamps and locks are not touched, so whatever the
// statement should do about them has to be in its text.
Error DataAccess::Ejecutar(const QString& sql, bool transaccion, const QVariantList& params)
{
    static const QString source = QStringLiteral("CDatos: Ejecutar");
    Retry retry{rules_.limitOther};
    Scope scope;
    Error e = beginWrite(transaccion, false, scope, retry);
    if (e) return sourced(e, source);
    e = execute(sql, params, retry);
    if (e) {
        abortWrite(scope);
        return sourced(e, source);
    }
    if ((e = endWrite(scope, retry))) return sourced(e, source);
    return {};
}

Error DataAccess::EjecutarConId(const QString& tabla, const QString& sql, bool transaccion, QVariantList params,
                                qsizetype posicionId)
{
    static const QString source = QStringLiteral("CDatos: Ejecutar");
    Retry retry{rules_.limitOther};
    Scope scope;
    Error e = beginWrite(transaccion, false, scope, retry);
    if (e) return sourced(e, source);
    // The first identifier tried is the one the caller put at posicionId, which must be a position
    // within params.
    qint64 id = params.value(posicionId).toLongLong();
    // SQLite names the table without brackets in its messages, hence the bare name.
    e = withFreeId(stripBrackets(tabla), id, retry, [&] {
        // Put in again at each attempt, as withFreeId may have changed it. params is this method's
        // own copy, so the caller's list keeps the first identifier.
        params[posicionId] = id;
        Error x;
        auto st = db_.cached(sql, &x);
        return x ? x : run(*st, params);
    });
    if (e) {
        abortWrite(scope);
        return sourced(e, source);
    }
    if ((e = endWrite(scope, retry))) return sourced(e, source);
    return {};
}

// ---- presence and errors

bool DataAccess::UsuarioConectado(const QString& usuario, Error& error)
{
    error = {};
    // Without a name or a presence folder nobody counts as connected, and lockRule then refuses
    // nothing.
    if (usuario.isEmpty() || directorio_.isEmpty()) return false;
    const bool connected = Presence::isConnected(directorio_, usuario, &error);
    if (error) error = sourced(error, QStringLiteral("CDatos: UsuarioConectado"));
    return connected;
}

bool DataAccess::UsuarioConectado(const QString& usuario)
{
    Error e;
    const bool connected = UsuarioConectado(usuario, e);
    // A failed check counts as connected, since the caller of this overload does not see the
    // error.
    return connected || e;
}

int DataAccess::NumeroError() const
{
    if (!db_.isOpen()) return 0;
    // Tells of the connection's most recent call, so it has to be asked right after the failure,
    // before another call replaces the code.
    const int rc = sqlite3_extended_errcode(db_.handle());
    if (rc == SQLITE_OK || rc == SQLITE_ROW || rc == SQLITE_DONE) return 0;
    return Sqlite::toError(rc, QString()).number;
}

QString DataAccess::TextoError() const
{
    // Goes by NumeroError, so the two agree on whether there is an error.
    if (NumeroError() == 0) return {};
    return db_.errorFor(SQLITE_ERROR).description;
}
