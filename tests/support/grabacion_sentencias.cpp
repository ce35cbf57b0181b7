/*
 * Records the statements a SQLite connection runs and replays them on another. While a Grabacion
 * lives, SQLite calls traza as each statement starts; traza numbers the text, recovers the bound
 * values by comparing the text with its expanded form, and appends a step. Reproduce then goes
 * through the steps in order, with one prepared statement per text. Look at error() before using a
 * recording, because a step whose values could not be read is still kept.
 */
#include "support/grabacion_sentencias.h"

#include <QHash>
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <sqlite3.h>

namespace GrabacionSentencias {

namespace {

// Bytes from 0x80 up are parts of UTF-8 characters, which SQLite accepts in names. The cast
// matters because isalnum is undefined for negative values.
bool letraIdentificador(char c)
{
    const auto u = static_cast<unsigned char>(c);
    return std::isalnum(u) || c == '_' || c == '$' || u >= 0x80;
}

// Past the quoted text that starts at i (quote doubled inside), or the end.
qsizetype trasComillas(const QByteArray& s, qsizetype i, char cierre)
{
    for (++i; i < s.size(); ++i) {
        if (s[i] != cierre) continue;
        // A doubled quote stands for one quote inside the text, so 'a''b' read from 0 ends at 6; a
        // bracketed name has no such escape and stops at its first ].
        if (cierre != ']' && i + 1 < s.size() && s[i + 1] == cierre) {
            ++i;
            continue;
        }
        return i + 1;
    }
    return s.size();
}

// The literal SQLite wrote for a bound value at j of the expanded text; j is left past it. False when it is none.
bool leeLiteral(const QByteArray& x, qsizetype& j, Valor& v)
{
    if (x.mid(j, 4) == "NULL") {
        v.tipo = SQLITE_NULL;
        j += 4;
        return true;
    }
    if (j < x.size() && x[j] == '\'') {
        const qsizetype fin = trasComillas(x, j, '\'');
        v.tipo = SQLITE_TEXT;
        // Drops the two outer quotes and halves the inner ones: 'a''b' spans 6 bytes, the 4
        // between the quotes are a''b, and the value is a'b.
        v.bytes = x.mid(j + 1, fin - j - 2).replace("''", "'");
        j = fin;
        return true;
    }
    if (x.mid(j, 2) == "x'") {
        const qsizetype fin = x.indexOf('\'', j + 2);
        if (fin < 0) return false;
        v.tipo = SQLITE_BLOB;
        v.bytes = QByteArray::fromHex(x.mid(j + 2, fin - j - 2));
        j = fin + 1;
        return true;
    }
    // SQLite expands a blob bound as zeros by its length alone, so zeroblob(3) becomes three zero
    // bytes here.
    if (x.mid(j, 9) == "zeroblob(") {
        const qsizetype fin = x.indexOf(')', j);
        if (fin < 0) return false;
        v.tipo = SQLITE_BLOB;
        v.bytes = QByteArray(x.mid(j + 9, fin - j - 9).toInt(), '\0');
        j = fin + 1;
        return true;
    }
    const qsizetype inicio = j;
    bool real = false;
    while (j < x.size() && (std::isalnum(static_cast<unsigned char>(x[j])) || std::strchr("+-.", x[j]))) {
        // The spelling decides the type: 42 is an integer, while 42.0 and 1e+20 are reals. SQLite
        // writes a whole real with its point, so it does not come back as an integer.
        if (std::strchr(".eEIN", x[j])) real = true;  // Inf and NaN too
        ++j;
    }
    if (j == inicio) return false;
    const QByteArray numero = x.mid(inicio, j - inicio);
    v.tipo = real ? SQLITE_FLOAT : SQLITE_INTEGER;
    if (real)
        v.real = std::strtod(numero.constData(), nullptr);
    else
        v.entero = std::strtoll(numero.constData(), nullptr, 10);
    return true;
}

// The values of a statement, read by walking its text and its expanded text together: they match but for each
// parameter, which the expanded text gives as a literal.
bool valores(sqlite3_stmt* st, const QByteArray& t, const QByteArray& x, std::vector<Valor>& out)
{
    // One slot for each parameter number up to the highest; a number the text skips keeps type 0
    // and is bound as null by Reproduce.
    out.assign(size_t(sqlite3_bind_parameter_count(st)), Valor{});
    qsizetype i = 0, j = 0;
    int siguiente = 1;
    // Demands the same n bytes at both positions and moves both on; any difference ends the
    // reading as a failure.
    const auto igual = [&](qsizetype n) {
        if (j + n > x.size() || std::memcmp(x.constData() + j, t.constData() + i, size_t(n)) != 0) return false;
        i += n;
        j += n;
        return true;
    };
    while (i < t.size()) {
        const char c = t[i];
        // Length of the next piece that must be equal in both texts. Quoted text, comments and
        // whole names are taken in one go, so a ? or : inside them is not mistaken for a
        // parameter.
        qsizetype n = 1;
        if (c == '\'' || c == '"' || c == '`')
            n = trasComillas(t, i, c) - i;
        else if (c == '[')
            n = trasComillas(t, i, ']') - i;
        else if (c == '-' && t.mid(i, 2) == "--")
            n = (t.indexOf('\n', i) < 0 ? t.size() : t.indexOf('\n', i) + 1) - i;
        else if (c == '/' && t.mid(i, 2) == "/*")
            n = (t.indexOf("*/", i + 2) < 0 ? t.size() : t.indexOf("*/", i + 2) + 2) - i;
        else if (c == '?' || ((c == ':' || c == '@' || c == '$') && i + 1 < t.size() && letraIdentificador(t[i + 1]))) {
            qsizetype fin = i + 1;
            while (fin < t.size() &&
                   (c == '?' ? std::isdigit(static_cast<unsigned char>(t[fin])) != 0 : letraIdentificador(t[fin])))
                ++fin;
            // A bare ? takes the number after the highest used so far, as SQLite counts them: in
            // "?5, ?" the second is 6. A named parameter gets its number from SQLite, and a
            // repeated one writes the same slot again.
            int numero = siguiente;
            if (c != '?')
                numero = sqlite3_bind_parameter_index(st, t.mid(i, fin - i).constData());
            else if (fin > i + 1)
                numero = t.mid(i + 1, fin - i - 1).toInt();
            siguiente = std::max(siguiente, numero + 1);
            Valor v;
            if (!leeLiteral(x, j, v)) return false;
            if (numero >= 1 && size_t(numero) <= out.size()) out[size_t(numero - 1)] = std::move(v);
            i = fin;
            continue;
        } else if (letraIdentificador(c)) {
            while (i + n < t.size() && letraIdentificador(t[i + n])) ++n;
        }
        if (!igual(n)) return false;
    }
    // Expanded text left over means the two walks did not match, so the values cannot be relied
    // on.
    return j == x.size();
}

}  // namespace

// SQLite keeps this address as the callback's context, so the object must stay where it is until
// para() runs, and the connection must still be open then.
Grabacion::Grabacion(sqlite3* db) : db_(db) { sqlite3_trace_v2(db_, SQLITE_TRACE_STMT, &Grabacion::traza, this); }

Grabacion::~Grabacion() { para(); }

void Grabacion::para()
{
    if (db_) sqlite3_trace_v2(db_, 0, nullptr, nullptr);
    db_ = nullptr;
}

int Grabacion::traza(unsigned tipo, void* yo, void* sentencia, void* texto)
{
    auto* g = static_cast<Grabacion*>(yo);
    auto* st = static_cast<sqlite3_stmt*>(sentencia);
    const char* sql = sqlite3_sql(st);
    // A trigger's program names its trigger in a comment.
    if (tipo != SQLITE_TRACE_STMT || !sql || std::strcmp(sql, static_cast<const char*>(texto)) != 0) return 0;
    // The lookup key borrows the statement's own text to avoid a copy on each call; a text seen
    // for the first time is stored as a real copy, since SQLite frees its own with the statement.
    const QByteArray clave = QByteArray::fromRawData(sql, qsizetype(std::strlen(sql)));
    auto it = g->numeros_.constFind(clave);
    if (it == g->numeros_.cend()) {
        // The number is the size of textos before the push, which is the index the text then gets.
        it = g->numeros_.insert(QByteArray(sql), int(g->sentencias_.textos.size()));
        g->sentencias_.textos.push_back(it.key());
    }
    Sentencia s;
    s.texto = *it;
    if (sqlite3_bind_parameter_count(st) > 0) {
        char* expandido = sqlite3_expanded_sql(st);
        const bool leidos = expandido && valores(st, it.key(), QByteArray(expandido), s.valores);
        sqlite3_free(expandido);
        if (!leidos && g->error_.isEmpty())
            g->error_ = QStringLiteral("Valores ilegibles: ") + QString::fromUtf8(it.key());
    }
    g->sentencias_.pasos.push_back(std::move(s));
    return 0;
}

QString Reproduce(sqlite3* db, const Sentencias& sentencias)
{
    std::vector<sqlite3_stmt*> preparadas(sentencias.textos.size(), nullptr);
    QString fallo;
    for (const Sentencia& s : sentencias.pasos) {
        // A reference to the slot, so that the statement prepared here is found again by later
        // steps with the same text.
        sqlite3_stmt*& st = preparadas[size_t(s.texto)];
        const QByteArray& sql = sentencias.sql(s);
        if (!st && sqlite3_prepare_v3(db, sql.constData(), int(sql.size()), SQLITE_PREPARE_PERSISTENT, &st, nullptr) !=
                       SQLITE_OK) {
            fallo = QString::fromUtf8(sqlite3_errmsg(db));
            break;
        }
        for (size_t i = 0; i < s.valores.size(); ++i) {
            const Valor& v = s.valores[i];
            const int n = int(i + 1);
            switch (v.tipo) {
            case SQLITE_INTEGER: sqlite3_bind_int64(st, n, v.entero); break;
            case SQLITE_FLOAT: sqlite3_bind_double(st, n, v.real); break;
            // SQLITE_STATIC makes SQLite read the recording's own bytes without copying them; they
            // must stay unchanged until the bindings are cleared below.
            case SQLITE_TEXT: sqlite3_bind_text(st, n, v.bytes.constData(), int(v.bytes.size()), SQLITE_STATIC); break;
            case SQLITE_BLOB: sqlite3_bind_blob(st, n, v.bytes.constData(), int(v.bytes.size()), SQLITE_STATIC); break;
            default: sqlite3_bind_null(st, n); break;
            }
        }
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            const int columnas = sqlite3_column_count(st);
            for (int c = 0; c < columnas; ++c) {
                switch (sqlite3_column_type(st, c)) {
                case SQLITE_INTEGER: (void)sqlite3_column_int64(st, c); break;
                case SQLITE_FLOAT: (void)sqlite3_column_double(st, c); break;
                case SQLITE_TEXT: (void)sqlite3_column_text(st, c), (void)sqlite3_column_bytes(st, c); break;
                case SQLITE_BLOB: (void)sqlite3_column_blob(st, c), (void)sqlite3_column_bytes(st, c); break;
                default: break;
                }
            }
        }
        if (rc != SQLITE_DONE && fallo.isEmpty())
            fallo = QString::fromUtf8(sqlite3_errmsg(db)) + QStringLiteral(": ") + QString::fromUtf8(sql);
        // A statement must be reset before it can be bound again. The error reset may repeat was
        // already noted from the step.
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
    }
    // Slots never prepared are null, which sqlite3_finalize accepts.
    for (sqlite3_stmt* st : preparadas) sqlite3_finalize(st);
    return fallo;
}

}  // namespace GrabacionSentencias
