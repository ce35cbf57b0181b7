/*
 * Records the SQL a connection runs and plays it back with plain SQLite calls. TrazaSentencias
 * hooks SQLite's statement trace and appends a Sentencia for each statement it reports. Repeticion
 * converts that list in its constructor, which leaves ejecuta only the preparing, binding,
 * stepping and reading. SegundosProcesador supplies a processor clock to read before and after a
 * run.
 */
#include "support/traza_sentencias.h"

#include <QHash>
#include <cstring>
#include <sqlite3.h>
#include <time.h>

#include "support/bench_support.h"

namespace Bench {

// SQLite keeps this object's address as the callback's context, so the object must stay in place
// while it traces, and the connection must outlive it because the destructor uses it again.
TrazaSentencias::TrazaSentencias(sqlite3* db) : db_(db) { sqlite3_trace_v2(db_, SQLITE_TRACE_STMT, anota, this); }

TrazaSentencias::~TrazaSentencias() { sqlite3_trace_v2(db_, 0, nullptr, nullptr); }

int TrazaSentencias::anota(unsigned, void* contexto, void* sentencia, void* texto)
{
    const char* t = static_cast<const char*>(texto);
    if (t && t[0] == '-' && t[1] == '-') return 0;  // a trigger's statement
    auto* st = static_cast<sqlite3_stmt*>(sentencia);
    auto* traza = static_cast<TrazaSentencias*>(contexto);
    // One copy of each text, however often it runs: a long run makes hundreds of thousands of statements.
    const char* crudo = sqlite3_sql(st);
    // Wraps SQLite's text without copying it, for the lookup alone; the key inserted below is a
    // real copy, as the statement's own text goes when it is finalized.
    const QByteArray clave = QByteArray::fromRawData(crudo, qsizetype(strlen(crudo)));
    auto it = traza->textos_.constFind(clave);
    if (it == traza->textos_.cend()) it = traza->textos_.insert(QByteArray(crudo), QString::fromUtf8(crudo));
    const QString& sql = *it;
    QVariantList valores;
    // SQLite has no call that reads a bound value back, so the values are recovered from the
    // expanded text, which the caller must free.
    if (sqlite3_bind_parameter_count(st) > 0) {
        char* expandida = sqlite3_expanded_sql(st);
        if (!expandida) falla(QStringLiteral("sin texto expandido: ") + sql);
        valores = ValoresLigados(sql, QString::fromUtf8(expandida));
        sqlite3_free(expandida);
    }
    traza->sentencias_.append({sql, valores});
    return 0;
}

Repeticion::Repeticion(const QList<Sentencia>& sentencias)
{
    // Statements X, Y, X become steps with texts 0, 1, 0, and textos_ holds just X and Y.
    QHash<QString, int> numero;
    pasos_.reserve(sentencias.size());
    for (const Sentencia& s : sentencias) {
        auto it = numero.constFind(s.sql);
        if (it == numero.cend()) {
            it = numero.insert(s.sql, int(textos_.size()));
            textos_.push_back(s.sql.toUtf8());
        }
        Paso p{*it, {}};
        for (const QVariant& v : s.valores) {
            Valor x;
            // Tested before the type, since a null QVariant can still carry one.
            if (v.isNull()) {
                x.tipo = Valor::Nulo;
            } else if (v.typeId() == QMetaType::LongLong) {
                x.tipo = Valor::Entero;
                x.entero = v.toLongLong();
            } else if (v.typeId() == QMetaType::Double) {
                x.tipo = Valor::Real;
                x.real = v.toDouble();
            } else if (v.typeId() == QMetaType::QByteArray) {
                x.tipo = Valor::Blob;
                x.bytes = v.toByteArray();
            } else {
                // Any type not named above, a plain int included, is bound as its UTF-8 text.
                x.tipo = Valor::Texto;
                x.bytes = v.toString().toUtf8();
            }
            p.valores.push_back(std::move(x));
        }
        pasos_.push_back(std::move(p));
    }
}

Repeticion::~Repeticion() { finaliza(); }

void Repeticion::finaliza()
{
    // Entries never prepared are null, which sqlite3_finalize ignores.
    for (sqlite3_stmt* st : preparadas_) sqlite3_finalize(st);
    preparadas_.clear();
}

int Repeticion::ejecuta(sqlite3* db)
{
    finaliza();
    preparadas_.assign(textos_.size(), nullptr);
    int fallos = 0;
    for (const Paso& p : pasos_) {
        // A reference into the vector, so the handle prepared here serves later steps with the
        // same text. A failed preparation leaves it null, and each later step with that text tries
        // and counts again.
        sqlite3_stmt*& st = preparadas_[p.texto];
        const QByteArray& texto = textos_[p.texto];
        // Preparing at first use lets a text name a table that an earlier step creates.
        if (!st && sqlite3_prepare_v2(db, texto.constData(), int(texto.size()), &st, nullptr) != SQLITE_OK) {
            ++fallos;
            continue;
        }
        for (int i = 0; i < int(p.valores.size()); ++i) {
            const Valor& v = p.valores[i];
            switch (v.tipo) {
            case Valor::Nulo: sqlite3_bind_null(st, i + 1); break;
            case Valor::Entero: sqlite3_bind_int64(st, i + 1, v.entero); break;
            case Valor::Real: sqlite3_bind_double(st, i + 1, v.real); break;
            case Valor::Texto:
                // SQLITE_STATIC makes SQLite keep the pointer instead of copying; the bytes belong
                // to pasos_, which does not change during the run. Parameters count from 1, hence
                // i + 1.
                sqlite3_bind_text(st, i + 1, v.bytes.constData(), int(v.bytes.size()), SQLITE_STATIC);
                break;
            case Valor::Blob:
                sqlite3_bind_blob(st, i + 1, v.bytes.constData(), int(v.bytes.size()), SQLITE_STATIC);
                break;
            }
        }
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            const int columnas = sqlite3_column_count(st);
            for (int c = 0; c < columnas; ++c) {
                // Each value is read in the type it is stored in, so the reading adds no
                // conversion.
                switch (sqlite3_column_type(st, c)) {
                case SQLITE_INTEGER: (void)sqlite3_column_int64(st, c); break;
                case SQLITE_FLOAT: (void)sqlite3_column_double(st, c); break;
                case SQLITE_TEXT:
                    (void)sqlite3_column_text(st, c);
                    (void)sqlite3_column_bytes(st, c);
                    break;
                case SQLITE_BLOB:
                    (void)sqlite3_column_blob(st, c);
                    (void)sqlite3_column_bytes(st, c);
                    break;
                default: break;
                }
            }
        }
        if (rc != SQLITE_DONE) ++fallos;
        // A statement must be reset before it can be bound again, and clearing then drops the
        // pointers into this step's values.
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
    }
    finaliza();
    return fallos;
}

double SegundosProcesador()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    // 2 s and 500000000 ns give 2.5.
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

}  // namespace Bench
