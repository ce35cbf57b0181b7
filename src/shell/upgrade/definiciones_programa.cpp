#include "shell/upgrade/definiciones_programa.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <functional>
#include <mutex>
#include <sqlite3.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <vector>

#include "shell/db/schema.h"
#include "shell/db/sqlite.h"
#include "shell/db/tabparams.h"
#include "shell/session/funciones_globales.h"
#include "shell/session/puesto_captura.h"
#include "shell/text/funciones_sql.h"
#include "shell/text/interaction.h"
#include "shell/text/paths.h"
#include "shell/text/spanish_text.h"
#include "shell/text/system_errors.h"
#include "shell/upgrade/actualizacion_pasos.h"
#include "shell/upgrade/funciones_actualizar.h"

namespace Funciones {

namespace {

// A piece of SQL text as a definition reads it.
struct PiezaSql {
    enum Clase { Palabra, Nombre, Texto, Signo } clase;
    QString texto;          // as compared: names unquoted and in lower case, texts as written
    QString propio;         // a name unquoted, in its own letter case
    qsizetype inicio, fin;  // where it stands in the statement
    bool es(Clase c, QStringView t) const { return clase == c && texto == t; }
};

bool deNombre(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'$' || c.unicode() > 0x7F; }

// The pieces of a statement: blanks and comments left out; a quoted name, whatever its quotes, is the name.
QList<PiezaSql> piezasSql(const QString& sql)
{
    QList<PiezaSql> out;
    const qsizetype n = sql.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = sql[i];
        const qsizetype inicio = i;
        if (c.isSpace()) {
            ++i;
        } else if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            i = sql.indexOf(u'\n', i);
            if (i < 0) i = n;
        } else if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            i = sql.indexOf(QStringLiteral("*/"), i + 2);
            i = i < 0 ? n : i + 2;
        } else if (c == u'\'') {
            for (++i; i < n; ++i) {
                if (sql[i] != u'\'') continue;
                if (i + 1 < n && sql[i + 1] == u'\'') {
                    ++i;
                    continue;
                }
                ++i;
                break;
            }
            out.append({PiezaSql::Texto, sql.mid(inicio, i - inicio), {}, inicio, i});
        } else if (c == u'"' || c == u'`' || c == u'[') {
            const QChar cierre = c == u'[' ? QChar(u']') : c;
            QString nombre;
            for (++i; i < n; ++i) {
                if (sql[i] != cierre) {
                    nombre += sql[i];
                } else if (cierre != u']' && i + 1 < n && sql[i + 1] == cierre) {
                    nombre += sql[++i];
                } else {
                    ++i;
                    break;
                }
            }
            out.append({PiezaSql::Nombre, nombre.toLower(), nombre, inicio, i});
        } else if (deNombre(c)) {
            while (i < n && deNombre(sql[i])) ++i;
            const QString palabra = sql.mid(inicio, i - inicio);
            out.append({PiezaSql::Palabra, palabra.toLower(), palabra, inicio, i});
        } else {
            ++i;
            out.append({PiezaSql::Signo, QString(c), {}, inicio, i});
        }
    }
    return out;
}

// The position after the parenthesis that closes the one at i.
qsizetype trasParentesis(const QList<PiezaSql>& p, qsizetype i, qsizetype fin)
{
    int nivel = 0;
    for (; i < fin; ++i) {
        if (p[i].es(PiezaSql::Signo, u"(")) ++nivel;
        if (p[i].es(PiezaSql::Signo, u")") && --nivel == 0) return i + 1;
    }
    return fin;
}

QString unePiezas(const QList<PiezaSql>& p, qsizetype desde, qsizetype hasta)
{
    QStringList textos;
    for (qsizetype i = desde; i < hasta; ++i) textos << p[i].texto;
    return textos.join(QLatin1Char(' '));
}

// The statement's text from piece to piece, as written, blanks collapsed.
QString textoEscrito(const QString& sql, const QList<PiezaSql>& p, qsizetype desde, qsizetype hasta)
{
    if (desde >= hasta) return {};
    return sql.mid(p[desde].inicio, p[hasta - 1].fin - p[desde].inicio).simplified();
}

struct ColumnaDefinida {
    QString nombre;  // in lower case
    QString propio;  // as written
    QString tipo;
    QStringList restricciones;  // sorted: their order does not change what they define
    QString definicion;         // type and constraints as written, for the messages
    QStringList escritas;       // each constraint as written, in its order
};

struct DefinicionTabla {
    bool leida = false;  // a list of columns was found
    QList<ColumnaDefinida> columnas;
    QList<std::pair<QString, QString>> restricciones;  // of the table: as compared, as written
    QString opciones;                                  // after the list (WITHOUT ROWID, STRICT)
};

const QSet<QString>& inicioRestriccion()
{
    static const QSet<QString> palabras = {
        QStringLiteral("constraint"), QStringLiteral("primary"),   QStringLiteral("not"),     QStringLiteral("null"),
        QStringLiteral("unique"),     QStringLiteral("check"),     QStringLiteral("default"), QStringLiteral("collate"),
        QStringLiteral("references"), QStringLiteral("generated"), QStringLiteral("as"),
    };
    return palabras;
}

bool empiezaRestriccion(const QList<PiezaSql>& p, qsizetype i)
{
    return p[i].clase == PiezaSql::Palabra && inicioRestriccion().contains(p[i].texto);
}

// One constraint of a column from its first word: where it ends.
qsizetype finRestriccion(const QList<PiezaSql>& p, qsizetype i, qsizetype fin)
{
    if (p[i].texto == QLatin1String("constraint")) i = std::min(i + 2, fin);  // its name, then what it names
    if (i >= fin) return fin;
    const QString clave = p[i++].texto;
    const bool grupo = i < fin && p[i].es(PiezaSql::Signo, u"(");
    if (clave == QLatin1String("check")) return grupo ? trasParentesis(p, i, fin) : i;
    if (clave == QLatin1String("collate")) return std::min(i + 1, fin);
    if (clave == QLatin1String("default")) {
        if (grupo) return trasParentesis(p, i, fin);
        if (i < fin && (p[i].es(PiezaSql::Signo, u"-") || p[i].es(PiezaSql::Signo, u"+"))) ++i;
        return std::min(i + 1, fin);
    }
    // The rest runs to the next constraint; a reference's "NOT DEFERRABLE" and a generated column's AS are its own.
    while (i < fin && !(empiezaRestriccion(p, i) &&
                        !(clave == QLatin1String("references") && p[i].texto == QLatin1String("not") && i + 1 < fin &&
                          p[i + 1].texto == QLatin1String("deferrable")) &&
                        !(clave == QLatin1String("generated") && p[i].texto == QLatin1String("as"))))
        i = p[i].es(PiezaSql::Signo, u"(") ? trasParentesis(p, i, fin) : i + 1;
    return i;
}

ColumnaDefinida leeColumna(const QString& sql, const QList<PiezaSql>& p, qsizetype desde, qsizetype hasta)
{
    ColumnaDefinida c{p[desde].texto, p[desde].propio, {}, {}, textoEscrito(sql, p, desde + 1, hasta), {}};
    qsizetype i = desde + 1;
    while (i < hasta && !empiezaRestriccion(p, i))
        i = p[i].es(PiezaSql::Signo, u"(") ? trasParentesis(p, i, hasta) : i + 1;
    c.tipo = unePiezas(p, desde + 1, i);
    while (i < hasta) {
        const qsizetype fin = std::max(finRestriccion(p, i, hasta), i + 1);
        const QString restriccion = unePiezas(p, i, fin);
        if (restriccion != QLatin1String("null")) {  // NULL allows what is allowed
            c.restricciones << restriccion;
            c.escritas << textoEscrito(sql, p, i, fin);
        }
        i = fin;
    }
    c.restricciones.sort();
    return c;
}

DefinicionTabla leeTabla(const QString& sql)
{
    DefinicionTabla t;
    const QList<PiezaSql> p = piezasSql(sql);
    qsizetype abre = 0;
    while (abre < p.size() && !p[abre].es(PiezaSql::Signo, u"(")) ++abre;
    if (abre == p.size()) return t;
    const qsizetype cierra = trasParentesis(p, abre, p.size()) - 1;
    if (!p[cierra].es(PiezaSql::Signo, u")")) return t;
    static const QSet<QString> deTabla = {QStringLiteral("constraint"), QStringLiteral("primary"),
                                          QStringLiteral("unique"), QStringLiteral("check"), QStringLiteral("foreign")};
    qsizetype desde = abre + 1;
    for (qsizetype i = desde; i <= cierra; ++i) {
        if (p[i].es(PiezaSql::Signo, u"(") && i != cierra) {
            i = trasParentesis(p, i, cierra) - 1;
            continue;
        }
        if (i != cierra && !p[i].es(PiezaSql::Signo, u",")) continue;
        if (desde < i) {
            if (p[desde].clase == PiezaSql::Palabra && deTabla.contains(p[desde].texto))
                t.restricciones.append({unePiezas(p, desde, i), textoEscrito(sql, p, desde, i)});
            else
                t.columnas << leeColumna(sql, p, desde, i);
        }
        desde = i + 1;
    }
    std::sort(t.restricciones.begin(), t.restricciones.end());
    t.opciones = unePiezas(p, cierra + 1, p.size());
    t.leida = true;
    return t;
}

// A definition as a message quotes it: a long one cut, for it may be of any length.
QString citada(const QString& texto)
{
    constexpr qsizetype kCitaMaxima = 200;
    return QLatin1Char('"') + (texto.size() > kCitaMaxima ? texto.left(kCitaMaxima) + QStringLiteral("…") : texto) +
           QLatin1Char('"');
}

// The first difference of the table from the program's, which it is named after.
QString diferenciaTabla(const QString& tabla, const DefinicionTabla& suya, const DefinicionTabla& programa)
{
    if (!suya.leida || suya.opciones != programa.opciones)
        return QStringLiteral("la tabla %1 no está definida como la define el programa").arg(tabla);
    const auto posicion = [](const QList<ColumnaDefinida>& columnas, const QString& nombre) {
        return std::find_if(columnas.begin(), columnas.end(),
                            [&](const ColumnaDefinida& c) { return c.nombre == nombre; }) -
               columnas.begin();
    };
    const qsizetype n = std::max(suya.columnas.size(), programa.columnas.size());
    for (qsizetype i = 0; i < n; ++i) {
        const ColumnaDefinida* s = i < suya.columnas.size() ? &suya.columnas[i] : nullptr;
        const ColumnaDefinida* p = i < programa.columnas.size() ? &programa.columnas[i] : nullptr;
        if (s && posicion(programa.columnas, s->nombre) == programa.columnas.size())
            return QStringLiteral("el campo %1 de %2 no es del programa").arg(s->propio, tabla);
        if (p && posicion(suya.columnas, p->nombre) == suya.columnas.size()) return FaltaCampo(tabla, p->propio);
        if (!s || !p) break;  // the longer list's extra columns were told above
        if (s->nombre != p->nombre)
            return QStringLiteral("el campo %1 de %2 no está en su lugar").arg(p->propio, tabla);
        if (s->tipo != p->tipo || s->restricciones != p->restricciones)
            return QStringLiteral("el campo %1 de %2 se define como %3, y el programa lo define como %4")
                .arg(p->propio, tabla, citada(s->definicion), citada(p->definicion));
    }
    const auto contiene = [](const QList<std::pair<QString, QString>>& lista, const QString& r) {
        return std::any_of(lista.begin(), lista.end(), [&](const auto& x) { return x.first == r; });
    };
    for (const auto& [r, texto] : suya.restricciones)
        if (!contiene(programa.restricciones, r))
            return QStringLiteral("la tabla %1 tiene la restricción %2, que el programa no le da")
                .arg(tabla, citada(texto));
    for (const auto& [r, texto] : programa.restricciones)
        if (!contiene(suya.restricciones, r))
            return QStringLiteral("falta la restricción %1 de la tabla %2").arg(citada(texto), tabla);
    return {};
}

// The template, made once in memory: its tables in the order they are made, and its indexes.
struct PlantillaPrograma {
    QList<QString> nombres;                    // of the tables, as written
    QHash<QString, DefinicionTabla> tablas;    // by name in lower case
    QHash<QString, DefinicionIndice> indices;  // likewise
    bool hecha = false;
};

const PlantillaPrograma& plantillaPrograma()
{
    static const PlantillaPrograma esquema = [] {
        PlantillaPrograma r;
        SqliteDatabase db;
        if (db.open(QStringLiteral(":memory:"), SqliteDatabase::Mode::Create) || Schema::create(db)) return r;
        Error e;
        const QList<QVariantList> objetos =
            db.rows(QStringLiteral("SELECT type, name, tbl_name, sql FROM sqlite_master ORDER BY rowid"), {}, &e);
        for (const QVariantList& o : objetos) {
            const QString nombre = o.value(1).toString();
            if (o.value(0).toString() == QLatin1String("table")) {
                r.nombres << nombre;
                r.tablas.insert(nombre.toLower(), leeTabla(o.value(3).toString()));
            } else if (o.value(0).toString() == QLatin1String("index")) {
                const std::optional<DefinicionIndice> d =
                    LeeIndice(db, nombre, o.value(2).toString(), o.value(3).toString(), &e);
                if (!d) return r;
                r.indices.insert(nombre.toLower(), *d);
            }
        }
        r.hecha = !e && !r.nombres.isEmpty() && !r.indices.isEmpty();
        return r;
    }();
    return esquema;
}

const QString kParametrosAdministrador = QStringLiteral("tabparams0001");

// A name as a message shows it: one longer than any of the program's is cut where it was read.
constexpr int kNombreLeido = 100;
QString nombreDicho(const QString& leido, qint64 longitud)
{
    return longitud > leido.size() ? leido + QStringLiteral("…") : leido;
}

// A name of the file's, quoted as the clerk is told it: a blank at its end is seen.
QString entreComillas(const QString& nombre) { return QStringLiteral("«") + nombre + QStringLiteral("»"); }

// A name of the file's list as its bytes hold it.
struct NombreLeido {
    QString nombre;       // as the program reads it
    QString dicho;        // as the clerk is shown it: a character that is not seen, or no character, as U+FFFD
    bool aparte = false;  // SQLite would read it otherwise: bytes that are no UTF-8 (SQLite keeps them as they stand),
                          // or a NUL (where SQLite's reading of a name stops)
};
NombreLeido leeNombre(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8,
                        QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    NombreLeido n;
    n.nombre = utf8.decode(bytes);
    n.aparte = utf8.hasError() || bytes.contains('\0');
    n.dicho = n.nombre;
    for (QChar& c : n.dicho)
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format)
            c = QChar::ReplacementCharacter;
    return n;
}

// The tables the steps leave (TablasDePasos), by name in lower case.
const QHash<QString, TablaDePaso>& tablasDePasos()
{
    static const QHash<QString, TablaDePaso> tablas = [] {
        QHash<QString, TablaDePaso> out;
        for (const TablaDePaso& t : TablasDePasos()) out.insert(t.nombre.toLower(), t);
        return out;
    }();
    return tablas;
}

bool tablaDelPrograma(const QString& nombre)
{
    const QString minusculas = nombre.toLower();
    return Schema::programTables().contains(minusculas) || tablasDePasos().contains(minusculas) ||
           (minusculas.startsWith(QLatin1String("tabparams")) && TabParams::isValidUserCode(nombre.mid(9)));
}

// The kind of object the program gives a name, at any level: none for a name it never uses.
enum class ClaseNombre { Ninguna, Tabla, Vista, Indice };
ClaseNombre claseNombre(const QString& nombre)
{
    if (tablaDelPrograma(nombre)) return ClaseNombre::Tabla;
    if (Schema::programViews().contains(nombre.toLower()) || TabParams::isUserViewName(nombre))
        return ClaseNombre::Vista;
    if (IndicesPrograma().contains(nombre.toLower())) return ClaseNombre::Indice;
    return ClaseNombre::Ninguna;
}

// An object's kind as a refusal names it, and as it names the program's object of that name.
QString conArticulo(const QString& tipo)
{
    if (tipo == QLatin1String("table")) return QStringLiteral("la tabla");
    if (tipo == QLatin1String("view")) return QStringLiteral("la vista");
    if (tipo == QLatin1String("index")) return QStringLiteral("el índice");
    return QStringLiteral("el disparador");
}

QString claseDicha(ClaseNombre clase)
{
    return clase == ClaseNombre::Tabla   ? QStringLiteral("una tabla")
           : clase == ClaseNombre::Vista ? QStringLiteral("una vista")
                                         : QStringLiteral("un índice");
}

// An object whose name the program gives an object of another kind: it would stand where the program's must.
QString otraClase(const QString& tipo, const QString& nombre, ClaseNombre clase)
{
    if (clase == ClaseNombre::Tabla && tipo == QLatin1String("view"))
        return QStringLiteral("%1 es una vista").arg(nombre);
    if (clase == ClaseNombre::Tabla) return QStringLiteral("%1 no es una tabla").arg(nombre);
    return QStringLiteral("%1 %2 tiene el nombre de %3 del programa").arg(conArticulo(tipo), nombre, claseDicha(clase));
}

bool deClase(const QString& tipo, ClaseNombre clase)
{
    return (clase == ClaseNombre::Tabla && tipo == QLatin1String("table")) ||
           (clase == ClaseNombre::Vista && tipo == QLatin1String("view")) ||
           (clase == ClaseNombre::Indice && tipo == QLatin1String("index"));
}

QString conMiles(qint64 n) { return SpanishText::format(double(n), QStringLiteral("#,##0")); }

// SQLite's own objects: the tables it makes as it makes them (their names as it writes them), and the indexes of a
// table's keys, which have no text of their own (the table's definition shows them).
bool deSqlite(const QString& tipo, const QString& nombre, const QVariant& sql)
{
    static const QHash<QString, QString> tablas = {
        {QStringLiteral("sqlite_sequence"), QStringLiteral("CREATE TABLE sqlite_sequence(name,seq)")},
        {QStringLiteral("sqlite_stat1"), QStringLiteral("CREATE TABLE sqlite_stat1(tbl,idx,stat)")},
        {QStringLiteral("sqlite_stat4"), QStringLiteral("CREATE TABLE sqlite_stat4(tbl,idx,neq,nlt,ndlt,sample)")},
    };
    if (tipo == QLatin1String("index")) return nombre.startsWith(QLatin1String("sqlite_autoindex_")) && sql.isNull();
    return tipo == QLatin1String("table") && !sql.isNull() && tablas.value(nombre) == sql.toString();
}

// An object whose definition is longer than any of the program's, named by its kind.
QString definicionLarga(const QString& tipo, const QString& nombre)
{
    if (tipo == QLatin1String("table"))
        return QStringLiteral("la tabla %1 no está definida como la define el programa").arg(nombre);
    if (tipo == QLatin1String("index"))
        return QStringLiteral("el índice %1 no está definido como lo define el programa").arg(nombre);
    return QStringLiteral("la vista %1 no está definida como la define el programa").arg(nombre);
}

// An object under a name the program never uses whose definition is longer than any of the program's.
QString ajenaLarga(const QString& tipo, const QString& nombre)
{
    return QStringLiteral("%1 %2 tiene una definición de más de %3 caracteres, y ninguna del programa llega a tanto")
        .arg(conArticulo(tipo), entreComillas(nombre), conMiles(kTextoMaximoObjeto));
}

// Whether a table's statement makes a virtual table, however it is written.
bool esVirtual(const QString& sql)
{
    const QList<PiezaSql> p = piezasSql(sql);
    return p.size() > 1 && p[0].texto == QLatin1String("create") && p[1].texto == QLatin1String("virtual");
}

// The bound that stopped a read, if any.
JuicioCopia::Clase cotaAlcanzada(const Error& e)
{
    switch (e.number & 0xff) {
    case SQLITE_NOMEM: return JuicioCopia::Memoria;
    case SQLITE_TOOBIG: return JuicioCopia::Longitud;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB: return JuicioCopia::Danada;
    default: return JuicioCopia::Fallo;
    }
}

// The statement of a table of the program is a few thousand characters long; one far longer is not the program's,
// and is not read.
constexpr qsizetype kTextoMaximoTabla = kTextoMaximoObjeto;

// The tables of the database: name as written and creating statement, by name in lower case. A statement longer than
// any of the program's is not read: it stands as a null text.
QHash<QString, std::pair<QString, QString>> tablasDe(SqliteDatabase& db, Error& e)
{
    QHash<QString, std::pair<QString, QString>> out;
    for (const QVariantList& t :
         db.rows(QStringLiteral("SELECT name, CASE WHEN length(sql) <= ? THEN sql END FROM sqlite_master WHERE type = "
                                "'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'"),
                 {kTextoMaximoTabla}, &e))
        out.insert(t.value(0).toString().toLower(),
                   {t.value(0).toString(), t.value(1).isNull() ? QString() : t.value(1).toString()});
    return out;
}

// What the upgrade tells instead of showing it: its first error, or message.
class AvisosCallados : public Prompter {
public:
    QString dicho;
    void message(const QString& text, Icon, const QString&) override { anota(text); }
    Answer ask(const QString& text, Buttons, Answer porDefecto, Icon, const QString&) override
    {
        anota(text);
        return porDefecto;
    }
    std::optional<QString> input(const QString& text, const QString&, const QString&) override
    {
        anota(text);
        return std::nullopt;
    }
    void reportError(const Error& error) override { anota(error.description); }

private:
    void anota(const QString& text)
    {
        if (dicho.isEmpty()) dicho = text;
    }
};

// Whether a constraint, as written, would have the database work out an expression of the file's: a CHECK, a
// generated column, or a DEFAULT other than a plain value. The program never writes one, at any level.
bool expresionAjena(const QString& escrita)
{
    const QList<PiezaSql> p = piezasSql(escrita);
    qsizetype i = 0;
    if (i < p.size() && p[i].texto == QLatin1String("constraint")) i += 2;
    if (i >= p.size()) return false;
    const QString clave = p[i].texto;
    if (clave == QLatin1String("check") || clave == QLatin1String("generated") || clave == QLatin1String("as"))
        return true;
    if (clave != QLatin1String("default") || i + 1 >= p.size()) return false;
    QString valor = escrita.mid(p[i + 1].inicio).trimmed();
    while (valor.startsWith(QLatin1Char('(')) && valor.endsWith(QLatin1Char(')')))
        valor = valor.mid(1, valor.size() - 2).trimmed();
    static const QRegularExpression sencillo(
        QStringLiteral("^([-+]?([0-9]+(\\.[0-9]*)?|\\.[0-9]+)([eE][-+]?[0-9]+)?|'([^']|'')*'|NULL|TRUE|FALSE|"
                       "CURRENT_TIME|CURRENT_DATE|CURRENT_TIMESTAMP)$"),
        QRegularExpression::CaseInsensitiveOption);
    return !sencillo.match(valor).hasMatch();
}

// The first such constraint of a table, read from its text alone (before any of its rows is read, or the upgrade
// steps run on a copy of it, where an insert would work it out), named as the comparison with the program's
// definition names it. The table's definition as read goes to suya.
QString expresionAjenaDe(const QString& tabla, const QString& sql, const DefinicionTabla& programa,
                         DefinicionTabla& suya)
{
    if (sql.isNull()) return definicionLarga(QStringLiteral("table"), tabla);
    suya = leeTabla(sql);
    for (const ColumnaDefinida& c : suya.columnas) {
        if (std::none_of(c.escritas.begin(), c.escritas.end(), expresionAjena)) continue;
        const auto p = std::find_if(programa.columnas.begin(), programa.columnas.end(),
                                    [&](const ColumnaDefinida& x) { return x.nombre == c.nombre; });
        if (p == programa.columnas.end())
            return QStringLiteral("el campo %1 de %2 no es del programa").arg(c.propio, tabla);
        return QStringLiteral("el campo %1 de %2 se define como %3, y el programa lo define como %4")
            .arg(c.propio, tabla, citada(c.definicion), citada(p->definicion));
    }
    for (const auto& [comparada, escrita] : suya.restricciones)
        if (expresionAjena(escrita))
            return QStringLiteral("la tabla %1 tiene la restricción %2, que el programa no le da")
                .arg(tabla, citada(escrita));
    return {};
}

// The template's tables that the database holds, and those the steps leave, made again without rows in a database of
// their own and upgraded there as the next start would upgrade them: the office's row with its version and the level,
// the users' folder column, then every version step and every level step (which finish what a cut step left). Only
// the tables' definitions are run, never an expression of theirs (expresionAjenaDe has refused any). A table that
// cannot be made again is told in diferencia; what the upgrade said when it failed goes to fallo.
Error tablasAlDia(QHash<QString, std::pair<QString, QString>>& tablas, int version, int nivel, QString& diferencia,
                  QString& fallo)
{
    SqliteDatabase copia;
    if (Error e = AbreCopiaEnMemoria(copia)) return e;
    QStringList nombres = plantillaPrograma().nombres;
    for (const TablaDePaso& t : TablasDePasos()) nombres << t.nombre;
    for (const QString& nombre : nombres) {
        const auto t = tablas.constFind(nombre.toLower());
        if (t == tablas.constEnd()) continue;
        if (copia.exec(t->second)) {
            diferencia = QStringLiteral("la tabla %1 no está definida como la define el programa").arg(t->first);
            return {};
        }
    }
    AvisosCallados callado;
    if (copia.tableExists(QStringLiteral("M00ENT"))) {
        if (Error x =
                copia.exec(QStringLiteral("INSERT INTO M00ENT (FENTVERSION) VALUES (?)"), {QString::number(version)})) {
            fallo = x.description;
            return {};
        }
    }
    if (nivel > 0 && copia.tableExists(QStringLiteral("M00NIV")))
        (void)copia.exec(QStringLiteral("INSERT INTO M00NIV (FNIVNIVEL) VALUES (?)"), {nivel});
    EntornoActualizacion entorno;
    entorno.prompter = &callado;
    entorno.carpetaPrograma = Paths::shareDir();
    entorno.comprobacion = true;
    if (!CompletaUsuarios(copia, callado) || !ActualizarBD(copia, entorno)) fallo = callado.dicho;
    Error e;
    const QHash<QString, std::pair<QString, QString>> nuevas = tablasDe(copia, e);
    if (e) return e;
    for (auto it = nuevas.constBegin(); it != nuevas.constEnd(); ++it) tablas.insert(it.key(), it.value());
    return {};
}

// A table the steps leave, as its step makes it: a work table by the step's definition; a rebuilt table's copy as the
// rebuild gives the table.
DefinicionTabla definicionDePaso(const TablaDePaso& paso)
{
    if (!paso.definicion.isEmpty()) return leeTabla(paso.definicion);
    for (const Actualizacion::Reconstruccion& r : Actualizacion::ReconstruccionesPaso1402()) {
        if (r.tabla != paso.reconstruida) continue;
        QStringList columnas;
        for (const Actualizacion::Columna& c : r.columnas) columnas << c.nombre + QLatin1Char(' ') + c.tipo;
        return leeTabla(QStringLiteral("CREATE TABLE x (%1)").arg(columnas.join(QStringLiteral(", "))));
    }
    return {};
}

// A rebuilt table's copy is the table as an earlier release made it, renamed: its columns are those the rebuild reads,
// in their order, each without a declared type or with the one the rebuild gives it, and nothing else.
QString diferenciaCopia(const QString& tabla, const DefinicionTabla& suya, const DefinicionTabla& programa)
{
    if (!suya.leida || !suya.opciones.isEmpty() || !suya.restricciones.isEmpty())
        return QStringLiteral("la tabla %1 no está definida como la define el programa").arg(tabla);
    for (qsizetype i = 0; i < std::max(suya.columnas.size(), programa.columnas.size()); ++i) {
        if (i >= suya.columnas.size()) return FaltaCampo(tabla, programa.columnas[i].propio);
        const ColumnaDefinida& s = suya.columnas[i];
        if (i >= programa.columnas.size() || s.nombre != programa.columnas[i].nombre)
            return QStringLiteral("el campo %1 de %2 no es del programa").arg(s.propio, tabla);
        if ((!s.tipo.isEmpty() && s.tipo != programa.columnas[i].tipo) || !s.restricciones.isEmpty())
            return QStringLiteral("el campo %1 de %2 se define como %3, y el programa lo define como %4")
                .arg(s.propio, tabla, citada(s.definicion), citada(programa.columnas[i].definicion));
    }
    return {};
}

// What the pages of the file's list of objects (the table whose root is its first page) tell of it.
struct ListaDePaginas {
    enum Estado {
        Contada,     // objetos holds its rows, every page read as SQLite reads it
        Demasiados,  // more rows than the program's bound, the count stopped there
        Danada,      // a page is not as SQLite writes one: SQLite would find the file damaged
        SinLeer,     // no header of SQLite's: SQLite tells at once what the file is
    } estado = SinLeer;
    qint64 objetos = 0;
};

quint32 numeroEn(const QByteArray& b, qsizetype en, int bytes)
{
    quint32 n = 0;
    for (int i = 0; i < bytes; ++i) n = (n << 8) | quint8(b[en + i]);
    return n;
}

// A number of up to nine bytes at en of a page, as SQLite writes them, and its length: none when it runs past the
// usable part of the page (util).
quint32 varintEn(const QByteArray& pagina, quint32 en, quint32 util, quint64& valor)
{
    valor = 0;
    for (quint32 i = 0; i < 9; ++i) {
        if (en + i >= util) return 0;
        const quint8 b = quint8(pagina[en + i]);
        if (i == 8) {
            valor = (valor << 8) | b;
            return 9;
        }
        valor = (valor << 7) | (b & 0x7F);
        if (!(b & 0x80)) return i + 1;
    }
    return 0;
}

// How much of a row of carga bytes stays in its cell, as SQLite lays a row out, when a cell of its kind keeps at most
// maximo: what does not fit goes on to overflow pages.
quint64 cargaEnPagina(quint64 carga, quint64 maximo, quint32 util)
{
    if (carga <= maximo) return carga;
    const quint64 minimo = (util - 12) * 32 / 255 - 23;
    const quint64 resto = minimo + (carga - minimo) % (util - 4);
    return resto <= maximo ? resto : minimo;
}

// A table's page as SQLite checks one it reads (and its integrity check): its kind, its cells within its content area,
// none of them, nor any free block, over another. A page that names more cells than it holds is so found, for the
// cells it does not hold lie outside that area or over the others. Gives the page's cells, or nothing when it is not
// whole.
std::optional<quint32> celdasDePagina(const QByteArray& pagina, qsizetype inicio, quint32 util, bool raiz, bool& hoja)
{
    const quint8 clase = quint8(pagina[inicio]);
    if (clase != 0x0D && clase != 0x05) return std::nullopt;
    hoja = clase == 0x0D;
    const quint32 celdas = numeroEn(pagina, inicio + 3, 2);
    const quint32 punteros = quint32(inicio) + (hoja ? 8 : 12);
    const quint32 contenido = numeroEn(pagina, inicio + 5, 2) == 0 ? 65536 : numeroEn(pagina, inicio + 5, 2);
    // Only a root may be empty.
    if ((celdas == 0 && !raiz) || punteros + 2 * celdas > contenido || contenido > util) return std::nullopt;
    const auto varint = [&](quint32 en, quint64& valor) { return varintEn(pagina, en, util, valor); };
    // A leaf's row kept on the page, and the number of its first overflow page when it goes on.
    const quint64 maximoLocal = util - 35;
    std::vector<std::pair<quint32, quint32>> usados;  // [from, to) of each cell and free block
    usados.reserve(celdas);
    for (quint32 c = 0; c < celdas; ++c) {
        const quint32 celda = numeroEn(pagina, punteros + 2 * c, 2);
        if (celda < contenido || celda > util - 4) return std::nullopt;
        quint64 carga = 0, clave = 0;
        quint64 tamano = 4;
        if (hoja) {
            const quint32 a = varint(celda, carga);
            const quint32 b = a ? varint(celda + a, clave) : 0;
            if (!b) return std::nullopt;
            const quint64 local = cargaEnPagina(carga, maximoLocal, util) + (carga > maximoLocal ? 4 : 0);
            tamano = std::max<quint64>(a + b + local, 4);
        } else {
            const quint32 b = varint(celda + 4, clave);
            if (!b) return std::nullopt;
            tamano = 4 + b;
        }
        if (celda + tamano > util) return std::nullopt;
        usados.emplace_back(celda, quint32(celda + tamano));
    }
    // The free blocks, each after the one before.
    for (quint32 libre = numeroEn(pagina, inicio + 1, 2); libre != 0;) {
        if (libre < contenido || libre > util - 4) return std::nullopt;
        const quint32 siguiente = numeroEn(pagina, libre, 2), tamano = numeroEn(pagina, libre + 2, 2);
        if (tamano < 4 || libre + tamano > util || (siguiente != 0 && siguiente < libre + tamano)) return std::nullopt;
        usados.emplace_back(libre, libre + tamano);
        libre = siguiente;
    }
    std::sort(usados.begin(), usados.end());
    for (size_t i = 1; i < usados.size(); ++i)
        if (usados[i].first < usados[i - 1].second) return std::nullopt;
    return celdas;
}

// The rows of the file's list of objects, counted from its pages as SQLite reads them, each page judged as it is
// read: each child within the file and named once, none deeper than SQLite goes, a short last page read as SQLite
// reads it (the bytes it lacks as zeros), and no further once there are more rows than the program ever makes. What is
// held meanwhile is the path from the root and a bit for each page of the file, whatever the pages name; each page is
// read once.
ListaDePaginas objetosDelFichero(const QString& fichero)
{
    ListaDePaginas lista;
    QFile f(fichero);
    if (!f.open(QIODevice::ReadOnly)) return lista;
    const QByteArray cabecera = f.read(100);
    if (cabecera.size() != 100 || !cabecera.startsWith(QByteArrayLiteral("SQLite format 3\0"))) return lista;
    const quint32 tamano = numeroEn(cabecera, 16, 2) == 1 ? 65536 : numeroEn(cabecera, 16, 2);
    const quint32 reservado = quint8(cabecera[20]);
    // What SQLite does not open as a database of its own it refuses before reading a page.
    if (tamano < 512 || tamano > 65536 || (tamano & (tamano - 1)) || tamano - reservado < 480) return lista;
    lista.estado = ListaDePaginas::Danada;
    const quint32 util = tamano - reservado;
    // The pages the header counts, when it is written by the release that last wrote the file; else the file's.
    const qint64 enFichero = (f.size() + tamano - 1) / tamano;
    const quint32 enCabecera = numeroEn(cabecera, 28, 4);
    const bool cuentaValida = enCabecera != 0 && cabecera.mid(24, 4) == cabecera.mid(92, 4);
    if (cuentaValida && enCabecera > enFichero) return lista;
    const qint64 paginas = cuentaValida ? enCabecera : enFichero;
    // The page that holds the byte SQLite locks is never one of a table's.
    const qint64 bloqueo = 0x40000000LL / tamano + 1;
    constexpr qsizetype kProfundidad = 20;  // SQLite reads no table deeper
    std::vector<bool> vistas(size_t(paginas) + 1);
    struct Nivel {
        QByteArray pagina;
        qsizetype inicio;
        quint32 celdas, siguiente;
    };
    QList<Nivel> camino;
    const auto lee = [&](quint32 n) {
        if (n < 1 || n > paginas || n == bloqueo || vistas[n] || camino.size() >= kProfundidad) return false;
        vistas[n] = true;
        if (!f.seek(qint64(n - 1) * tamano)) return false;
        QByteArray pagina = f.read(tamano);
        if (pagina.size() < qsizetype(tamano)) pagina.append(QByteArray(tamano - pagina.size(), '\0'));
        const qsizetype inicio = n == 1 ? 100 : 0;
        bool hoja = false;
        const std::optional<quint32> celdas = celdasDePagina(pagina, inicio, util, n == 1, hoja);
        if (!celdas) return false;
        if (hoja)
            lista.objetos += *celdas;
        else
            camino.append({pagina, inicio, *celdas, 0});
        return true;
    };
    if (!lee(1)) return lista;
    while (!camino.isEmpty()) {
        Nivel& nivel = camino.last();
        if (nivel.siguiente > nivel.celdas) {
            camino.removeLast();
            continue;
        }
        // Each cell names the child before its key; the rightmost child stands in the page's header.
        const quint32 c = nivel.siguiente++;
        const quint32 hijo = c < nivel.celdas
                                 ? numeroEn(nivel.pagina, numeroEn(nivel.pagina, nivel.inicio + 12 + 2 * c, 2), 4)
                                 : numeroEn(nivel.pagina, nivel.inicio + 8, 4);
        if (!lee(hijo)) return lista;
        if (lista.objetos > kObjetosMaximos) {
            lista.estado = ListaDePaginas::Demasiados;
            return lista;
        }
    }
    lista.estado = ListaDePaginas::Contada;
    return lista;
}

// How each page of a database file is owned, read from its pages as SQLite lays them out: each tree from its root
// (its child pages, and the overflow pages its rows run on to), the free list, and the pages SQLite keeps for itself.
// Every page is read at most once: a page named twice, or out of the file, or not as SQLite writes one, is damage.
class DuenosDePaginas {
public:
    // The file's pages, and those SQLite keeps for itself; false when it is no database SQLite would read as one, or
    // its header counts more pages than the file holds.
    bool abre(const QString& fichero)
    {
        f_.setFileName(fichero);
        if (!f_.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) return false;
        const QByteArray cabecera = f_.read(100);
        if (cabecera.size() != 100 || !cabecera.startsWith(QByteArrayLiteral("SQLite format 3\0"))) return false;
        tamano_ = numeroEn(cabecera, 16, 2) == 1 ? 65536 : numeroEn(cabecera, 16, 2);
        if (tamano_ < 512 || tamano_ > 65536 || (tamano_ & (tamano_ - 1)) || tamano_ - quint8(cabecera[20]) < 480)
            return false;
        util_ = tamano_ - quint8(cabecera[20]);
        // Pages past a count the header keeps are SQLite's to ignore, and nobody's; a count past the file's end is
        // damage.
        total_ = (f_.size() + tamano_ - 1) / qint64(tamano_);
        const quint32 enCabecera = numeroEn(cabecera, 28, 4);
        if (enCabecera != 0 && cabecera.mid(24, 4) == cabecera.mid(92, 4) && enCabecera > total_) return false;
        primeraLibre_ = numeroEn(cabecera, 32, 4);
        vistas_.assign(size_t(total_) + 1, false);
        pagina_.resize(tamano_);
        // The page of the lock byte, and the pointer maps of a file that vacuums itself.
        const qint64 bloqueo = 0x40000000LL / tamano_ + 1;
        if (bloqueo <= total_) marcaPropia(bloqueo);
        mayorRaiz_ = numeroEn(cabecera, 52, 4);
        incremental_ = numeroEn(cabecera, 64, 4) != 0;
        if (mayorRaiz_ != 0) {
            const qint64 porMapa = qint64(util_ / 5 + 1);
            for (qint64 p = 2; p <= total_; p += porMapa) marcaPropia(p == bloqueo ? p + 1 : p);
        }
        return true;
    }
    qint64 total() const { return total_; }
    // A file that vacuums itself keeps its largest root in its header; one that does not, no incremental vacuum.
    bool raicesCabales(qint64 mayor) const { return mayorRaiz_ != 0 ? mayorRaiz_ == mayor : !incremental_; }
    qint64 sqlite() const { return sqlite_; }
    qint64 deArboles() const { return arboles_; }
    qint64 libres() const { return libres_; }

    // The tree whose root is the page, its pages added to paginas; false on damage.
    bool arbol(quint32 raiz, const std::function<bool()>& cancelada, qint64& paginas)
    {
        const qint64 antes = arboles_;
        const bool bien = recorre(raiz, cancelada);
        paginas = arboles_ - antes;
        return bien;
    }

private:
    bool recorre(quint32 raiz, const std::function<bool()>& cancelada)
    {
        struct Nivel {
            QByteArray pagina;
            qsizetype inicio;
            quint32 celdas, siguiente;
        };
        constexpr qsizetype kProfundidad = 20;  // SQLite reads no tree deeper
        QList<Nivel> camino;
        const auto entra = [&](quint32 n) {
            if (camino.size() >= kProfundidad || !marca(n) || !lee(n)) return false;
            ++arboles_;
            const qsizetype inicio = n == 1 ? 100 : 0;
            const quint8 clase = quint8(pagina_[inicio]);
            if (clase != 0x02 && clase != 0x05 && clase != 0x0A && clase != 0x0D) return false;
            const bool hoja = clase == 0x0A || clase == 0x0D;
            const quint32 celdas = numeroEn(pagina_, inicio + 3, 2);
            const quint32 punteros = quint32(inicio) + (hoja ? 8 : 12);
            if (punteros + 2 * celdas > util_) return false;
            for (quint32 c = 0; c < celdas; ++c) {
                const quint32 celda = numeroEn(pagina_, punteros + 2 * c, 2);
                if (celda < punteros + 2 * celdas || celda + 4 > util_) return false;
                // The rows a cell holds that run on to overflow pages (an inner page of a table holds keys only).
                if (clase != 0x05 && !desbordadas(clase, celda)) return false;
            }
            if (!hoja) camino.append({pagina_, inicio, celdas, 0});
            return true;
        };
        if (!entra(raiz)) return false;
        while (!camino.isEmpty()) {
            if (++pasos_ % 256 == 0 && cancelada && cancelada()) return false;
            Nivel& nivel = camino.last();
            if (nivel.siguiente > nivel.celdas) {
                camino.removeLast();
                continue;
            }
            // Each cell names the child before its key; the rightmost child stands in the page's header.
            const quint32 c = nivel.siguiente++;
            const quint32 hijo = c < nivel.celdas
                                     ? numeroEn(nivel.pagina, numeroEn(nivel.pagina, nivel.inicio + 12 + 2 * c, 2), 4)
                                     : numeroEn(nivel.pagina, nivel.inicio + 8, 4);
            if (!entra(hijo)) return false;
        }
        return true;
    }

public:
    // The free list: its trunk pages, each naming the next and the leaves it holds; false on damage.
    bool listaLibre()
    {
        for (quint32 tronco = primeraLibre_; tronco != 0;) {
            if (!marca(tronco) || !lee(tronco)) return false;
            const quint32 hojas = numeroEn(pagina_, 4, 4);
            if (hojas > util_ / 4 - 2) return false;
            libres_ += 1 + hojas;
            const QByteArray pagina = pagina_;
            for (quint32 h = 0; h < hojas; ++h)
                if (!marca(numeroEn(pagina, 8 + 4 * h, 4))) return false;
            tronco = numeroEn(pagina, 0, 4);
        }
        return true;
    }

private:
    bool marca(qint64 n)
    {
        if (n < 1 || n > total_ || vistas_[size_t(n)]) return false;
        vistas_[size_t(n)] = true;
        return true;
    }
    void marcaPropia(qint64 n)
    {
        if (marca(n)) ++sqlite_;
    }
    // The first bytes of the page into datos, what lies past the file's end read as zeros, as SQLite reads it.
    bool lee(qint64 n, char* datos, qint64 bytes)
    {
        const ssize_t leidos = ::pread(f_.handle(), datos, size_t(bytes), off_t((n - 1) * qint64(tamano_)));
        if (leidos < 0) return false;
        if (leidos < bytes) std::memset(datos + leidos, 0, size_t(bytes - leidos));
        return true;
    }
    bool lee(qint64 n) { return lee(n, pagina_.data(), tamano_); }
    quint32 varint(quint32 en, quint64& valor) const { return varintEn(pagina_, en, util_, valor); }
    // The overflow pages of the row in the cell at celda of the page in pagina_, as SQLite lays a row out: what does
    // not fit on the page goes on in a chain of pages that each name the next.
    bool desbordadas(quint8 clase, quint32 celda)
    {
        quint32 en = celda + (clase == 0x02 ? 4 : 0);
        quint64 carga = 0, clave = 0;
        const quint32 a = varint(en, carga);
        if (!a) return false;
        en += a;
        if (clase == 0x0D) {
            const quint32 b = varint(en, clave);
            if (!b) return false;
            en += b;
        }
        const quint64 maximo = clase == 0x0D ? util_ - 35 : (util_ - 12) * 64 / 255 - 23;
        if (carga <= maximo) return en + carga <= util_;
        const quint64 local = cargaEnPagina(carga, maximo, util_);
        if (en + local + 4 > util_) return false;
        quint32 siguiente = numeroEn(pagina_, qsizetype(en + local), 4);
        for (quint64 n = (carga - local + util_ - 5) / (util_ - 4); n > 0; --n) {
            if (!marca(siguiente)) return false;
            ++arboles_;
            // Only the number of the next page is read of each.
            char numero[4];
            if (!lee(siguiente, numero, 4)) return false;
            siguiente = numeroEn(QByteArray::fromRawData(numero, 4), 0, 4);
        }
        return true;
    }

    QFile f_;
    quint32 tamano_ = 0, util_ = 0;
    qint64 total_ = 0;
    quint32 primeraLibre_ = 0, mayorRaiz_ = 0;
    bool incremental_ = false;
    std::vector<bool> vistas_;
    QByteArray pagina_;
    qint64 sqlite_ = 0, arboles_ = 0, libres_ = 0, pasos_ = 0;
};

// What stops the check at the clerk's word: now and then the progress answers him, and its Cancel stops the statement
// running at once, SQLite's reading of the schema included (Sqlite::isInterrupted).
class Vigilancia {
public:
    explicit Vigilancia(ProgressSink& progreso) : progreso_(progreso) { reloj_.start(); }
    bool cancelada()
    {
        if (reloj_.elapsed() >= kIntervaloMs) {
            progreso_.setValue(0);
            reloj_.restart();
        }
        return progreso_.cancelled();
    }

private:
    static constexpr qint64 kIntervaloMs = 100;
    ProgressSink& progreso_;
    QElapsedTimer reloj_;
};

constexpr int kPasosVigilados = 100;

// The file on a connection bounded as every read of an archive is, watched from its first statement.
Error abreVigilada(const QString& fichero, SqliteDatabase::Mode modo, Vigilancia& vigilancia, SqliteDatabase& db)
{
    if (Error e = db.open(fichero, modo)) return e;
    AcotaConexion(db);
    // Asked often: one step of an archive's text, worked out as SQLite reads its schema, may take long.
    db.setCancelCheck([&vigilancia] { return vigilancia.cancelada(); }, {}, kPasosVigilados);
    return {};
}

// The indexes SQLite made for the keys of the tables left out go with them, untold; one that no table of the file
// makes is left out too, and told. Found by what SQLite made of each table's definition, and by their rows: never by
// a name read again. The others of SQLite's own make are the program's tables'.
Error indicesDeClaves(SqliteDatabase& db, const QSet<qint64>& tablasAjenas, QList<ObjetoAjeno>& ajenos)
{
    Error e;
    // By name in lower case as SQLite finds them: whether only tables left out make it.
    QHash<QByteArray, bool> claves;
    for (const QVariantList& c :
         db.rows(QStringLiteral("SELECT CAST(l.name AS BLOB), t.rowid FROM sqlite_master t, pragma_index_list(t.name) "
                                "l WHERE t.type = 'table' AND l.origin <> 'c'"),
                 {}, &e)) {
        const QByteArray nombre = c.value(0).toByteArray().toLower();
        claves[nombre] = claves.value(nombre, true) && tablasAjenas.contains(c.value(1).toLongLong());
    }
    if (e) return e;
    for (const QVariantList& i : db.rows(QStringLiteral("SELECT rowid, CAST(name AS BLOB) FROM sqlite_master WHERE "
                                                        "type = 'index' AND sql IS NULL AND name LIKE 'sqlite\\_%' "
                                                        "ESCAPE '\\'"),
                                         {}, &e)) {
        const QByteArray nombre = i.value(1).toByteArray();
        const auto clave = claves.constFind(nombre.toLower());
        if (clave != claves.constEnd() && !*clave) continue;
        ajenos.append(
            {QStringLiteral("index"), leeNombre(nombre).dicho, i.value(0).toLongLong(), clave == claves.constEnd()});
    }
    return e;
}

// Up to so many tables and indexes left out have their trees dropped each by itself, which gives their pages back at
// once; each drop reads the whole list of objects, and more of them would take longer than writing the file again
// without them (compacta), which takes about what reading it does.
constexpr qsizetype kDejadosUnoAUno = 100;
// What a tree left out is named while it is dropped: no name of the program's, nor of SQLite's.
const QString kDejada = QStringLiteral("surcano_dejada_");

// The objects left out taken out of the file's list of objects by their rows, in one transaction, whatever their
// number: dropped one by one by name, each drop would read the whole list again, and a name read again may name
// another object, or none (SQLite stops reading a name at a NUL, and keeps bytes that are no UTF-8 as they stand).
// Only the program's statements run: nothing of the file's text is worked out, nor any module of a virtual table.
// The rows of a few tables and indexes are made tables of the program's naming, of the root pages they name, and
// dropped as such: their pages go back to the free list, cleared. Those of more stay nobody's until the file is
// written again (compacta), as the count of its pages finds them. What SQLite keeps under their names besides
// (statistics, a table's last key) goes with them.
Error dejaFuera(const QString& fichero, const QList<ObjetoAjeno>& ajenos, Vigilancia& vigilancia)
{
    SqliteDatabase db;
    if (Error e = abreVigilada(fichero, SqliteDatabase::Mode::ExistingReadWrite, vigilancia, db)) return e;
    QStringList filas;
    for (const ObjetoAjeno& o : ajenos) filas << QString::number(o.fila);
    const QString lista = QLatin1Char('[') + filas.join(QLatin1Char(',')) + QLatin1Char(']');
    Error e = db.execScript(QStringLiteral("PRAGMA foreign_keys = OFF; PRAGMA secure_delete = ON; BEGIN IMMEDIATE; "
                                           "PRAGMA writable_schema = ON"));
    // Those that hold pages: a view, a trigger or a virtual table holds none (its module keeps its rows in tables of
    // their own, left out with it).
    QList<qint64> arboles;
    if (!e)
        for (const QVariantList& v : db.rows(QStringLiteral("SELECT rowid FROM sqlite_master WHERE rowid IN (SELECT "
                                                            "value FROM json_each(?)) AND type IN ('table', 'index') "
                                                            "AND coalesce(rootpage, 0) > 0"),
                                             {lista}, &e))
            arboles << v.value(0).toLongLong();
    const bool unoAUno = arboles.size() <= kDejadosUnoAUno;
    QStringList raices;
    for (const qint64 fila : arboles) raices << QString::number(fila);
    // A tree is dropped only where no other row names its root, nor is it the list's own: SQLite never writes a file
    // so, and the other's pages would go with it.
    if (!e && unoAUno && !arboles.isEmpty() &&
        db.scalar(QStringLiteral("SELECT count(*) FROM sqlite_master a WHERE a.rowid IN (SELECT value FROM "
                                 "json_each(?)) AND (a.rootpage = 1 OR EXISTS (SELECT 1 FROM sqlite_master b WHERE "
                                 "b.rowid <> a.rowid AND b.type IN ('table', 'index') AND b.rootpage = a.rootpage))"),
                  {QLatin1Char('[') + raices.join(QLatin1Char(',')) + QLatin1Char(']')}, &e)
                .toLongLong() > 0)
        e = Sqlite::toError(SQLITE_CORRUPT, QString::fromUtf8(sqlite3_errstr(SQLITE_CORRUPT)));
    for (const qint64 fila : arboles) {
        if (e || !unoAUno) break;
        const QString nombre = kDejada + QString::number(fila);
        e = db.exec(QStringLiteral("UPDATE sqlite_master SET type = 'table', name = ?1, tbl_name = ?1, sql = ?2 WHERE "
                                   "rowid = ?3"),
                    {nombre, QStringLiteral("CREATE TABLE \"%1\" (x)").arg(nombre), fila});
    }
    QStringList borradas;
    for (const ObjetoAjeno& o : ajenos)
        if (!unoAUno || !arboles.contains(o.fila)) borradas << QString::number(o.fila);
    if (!e)
        e = db.exec(QStringLiteral("DELETE FROM sqlite_master WHERE rowid IN (SELECT value FROM json_each(?))"),
                    {QLatin1Char('[') + borradas.join(QLatin1Char(',')) + QLatin1Char(']')});
    const QString quedan = QStringLiteral("(SELECT lower(name) FROM sqlite_master WHERE type = 'table')");
    const QString indices = QStringLiteral("(SELECT lower(name) FROM sqlite_master WHERE type = 'index')");
    const QList<std::pair<QString, QString>> restos = {
        {QStringLiteral("sqlite_sequence"), QStringLiteral("lower(name) NOT IN ") + quedan},
        {QStringLiteral("sqlite_stat1"), QStringLiteral("lower(tbl) NOT IN %1 OR (idx IS NOT NULL AND lower(idx) <> "
                                                        "lower(tbl) AND lower(idx) NOT IN %2)")
                                             .arg(quedan, indices)},
        {QStringLiteral("sqlite_stat4"), QStringLiteral("lower(tbl) NOT IN %1 OR lower(idx) NOT IN %2 AND lower(idx) "
                                                        "<> lower(tbl)")
                                             .arg(quedan, indices)},
    };
    for (const auto& [tabla, condicion] : restos) {
        if (e) break;
        const bool hay =
            db.scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ?"), {tabla},
                      &e)
                .toInt() > 0;
        if (!e && hay) e = db.exec(QStringLiteral("DELETE FROM %1 WHERE %2").arg(tabla, condicion));
    }
    // The list read again as it stands now, then each tree dropped under the name it was given.
    if (!e) e = db.execScript(QStringLiteral("PRAGMA writable_schema = RESET"));
    for (const qint64 fila : arboles) {
        if (e || !unoAUno) break;
        e = db.exec(QStringLiteral("DROP TABLE \"%1%2\"").arg(kDejada).arg(fila));
    }
    if (!e) e = db.execScript(QStringLiteral("COMMIT"));
    if (db.inTransaction()) db.execScript(QStringLiteral("ROLLBACK"));
    return e;
}

// The file written again without the pages no object names (those of what was left out), or the integrity check would
// find them: SQLite copies what its list holds now beside it (VACUUM INTO), and the copy takes its place. Its tables'
// text has been judged by then: the copy works out nothing of it.
Error compacta(const QString& fichero, Vigilancia& vigilancia)
{
    const QString compacto = fichero + kSufijoCompacto;
    QFile::remove(compacto);
    Error e;
    {
        SqliteDatabase db;
        e = abreVigilada(fichero, SqliteDatabase::Mode::ExistingReadOnly, vigilancia, db);
        if (!e) e = db.exec(QStringLiteral("VACUUM INTO ?"), {compacto});
    }
    if (!e && std::rename(QFile::encodeName(compacto).constData(), QFile::encodeName(fichero).constData()) != 0)
        e = SystemError::ofFile(ErrorNumber::DeviceIo, fichero, errno);
    if (e) QFile::remove(compacto);
    return e;
}

// A connection of its own for a part of the integrity check reads the file's objects first: it is worth it for so many
// bytes of trees to check.
constexpr qint64 kBytesPorConexion = 32LL * 1024 * 1024;

// SQLite's integrity check of the file. Of a large file, one table at a time with its indexes (the list of objects with
// the free list), on connections of their own that run at once, the largest tables first: the same checks as the whole
// file's, which reads every tree on one processor. What only the whole file's check would see, a page that two trees
// or a tree and the free list share, a page nobody owns and the header's last root of a file that vacuums itself, the
// count of its pages has judged (CuentaPaginas). As many connections as the machine has processors, as its trees
// have parts of kBytesPorConexion, and as the memory bound leaves room for, each holding the file's objects as the
// first connection does; with one, the whole file's check on the connection given. The progress is asked while they
// run, and its Cancel interrupts them all. False when a check found damage.
bool integridad(SqliteDatabase& db, const PaginasFichero& paginas, Vigilancia& vigilancia, Error& e)
{
    // Each connection holds the file's objects as this one does, and a page cache: half the room left is theirs.
    int esquema = 0, mayor = 0;
    if (sqlite3_db_status(db.handle(), SQLITE_DBSTATUS_SCHEMA_USED, &esquema, &mayor, 0) != SQLITE_OK)
        esquema = 64 * 1024 * 1024;
    const qint64 porConexion = qint64(esquema) + 8 * 1024 * 1024;
    const qint64 libre =
        sqlite3_hard_heap_limit64(-1) > 0 ? sqlite3_hard_heap_limit64(-1) - sqlite3_memory_used() : kMemoriaAcotada;
    const qint64 bytes = paginas.objetos * db.scalar(QStringLiteral("PRAGMA page_size"), {}, &e).toLongLong();
    if (e) return false;
    const int hilos = int(std::max<qint64>(
        1, std::min({qint64(QThread::idealThreadCount()), bytes / kBytesPorConexion, libre / 2 / porConexion})));
    if (hilos == 1) {
        const QList<QVariantList> filas = db.rows(QStringLiteral("PRAGMA integrity_check"), {}, &e);
        return !e && filas.size() == 1 && filas[0].value(0).toString() == QLatin1String("ok");
    }
    // Each table with what its check reads: its tree and its indexes'.
    QHash<QString, qint64> peso{{QStringLiteral("sqlite_master"), paginas.porRaiz.value(1)}};
    QStringList tablas{QStringLiteral("sqlite_master")};
    for (const QVariantList& o : db.rows(QStringLiteral("SELECT type, name, lower(tbl_name), rootpage FROM "
                                                        "sqlite_master WHERE type IN ('table', 'index') AND rootpage "
                                                        "IS NOT 0 ORDER BY type DESC"),
                                         {}, &e)) {
        if (o.value(0).toString() == QLatin1String("table")) tablas << o.value(1).toString();
        peso[o.value(2).toString()] += paginas.porRaiz.value(o.value(3).toLongLong());
    }
    if (e) return false;
    std::stable_sort(tablas.begin(), tablas.end(), [&](const QString& a, const QString& b) {
        return peso.value(a.toLower()) > peso.value(b.toLower());
    });

    std::mutex cerrojo;
    std::condition_variable terminado;
    std::vector<sqlite3*> abiertas;
    std::atomic<int> siguiente{0};
    std::atomic<bool> parar{false};
    int acabados = 0;
    bool danada = false;
    Error fallo;
    const auto trabaja = [&] {
        SqliteDatabase propia;
        Error x = propia.open(db.path(), SqliteDatabase::Mode::ExistingReadOnly);
        if (!x) {
            AcotaConexion(propia);
            const std::lock_guard<std::mutex> g(cerrojo);
            abiertas.push_back(propia.handle());
        }
        while (!x && !parar) {
            const int i = siguiente++;
            if (i >= tablas.size()) break;
            const QList<QVariantList> filas =
                propia.rows(QStringLiteral("PRAGMA integrity_check(%1)").arg(NombreSQL(tablas[i])), {}, &x);
            if (!x && (filas.size() != 1 || filas[0].value(0).toString() != QLatin1String("ok"))) {
                const std::lock_guard<std::mutex> g(cerrojo);
                danada = true;
                parar = true;
            }
        }
        const std::lock_guard<std::mutex> g(cerrojo);
        if (x && !fallo) fallo = x;
        if (x) parar = true;
        abiertas.erase(std::remove(abiertas.begin(), abiertas.end(), propia.handle()), abiertas.end());
        // Closed under the lock: no interrupt reaches a closed connection.
        propia.close();
        ++acabados;
        terminado.notify_all();
    };
    std::vector<std::thread> trabajos;
    try {
        for (int h = 0; h < std::min<int>(hilos, int(tablas.size())); ++h) trabajos.emplace_back(trabaja);
    } catch (const std::system_error&) {
        // A system that gives no more threads: the check runs on those it gave, or on this one.
        if (trabajos.empty()) trabaja();
    }
    const int lanzados = std::max<int>(1, int(trabajos.size()));
    bool cancelada = false;
    {
        std::unique_lock<std::mutex> g(cerrojo);
        // Asked as they start, then now and then until they end.
        while (acabados < lanzados) {
            if (!cancelada) {
                g.unlock();
                cancelada = vigilancia.cancelada();
                g.lock();
                if (cancelada) {
                    parar = true;
                    for (sqlite3* a : abiertas) sqlite3_interrupt(a);
                }
            }
            if (acabados < lanzados) terminado.wait_for(g, std::chrono::milliseconds(50));
        }
    }
    for (std::thread& h : trabajos) h.join();
    e = cancelada ? Sqlite::toError(SQLITE_INTERRUPT, QStringLiteral("interrupted")) : fallo;
    return !danada;
}

}  // namespace

QString ObjetoDicho(const ObjetoAjeno& objeto)
{
    return conArticulo(objeto.tipo) + QLatin1Char(' ') +
           entreComillas(nombreDicho(objeto.nombre.left(kNombreLeido), objeto.nombre.size()));
}

PaginasFichero CuentaPaginas(SqliteDatabase& db, Error* error, const std::function<bool()>& cancelada)
{
    Error e;
    PaginasFichero paginas;
    const auto fin = [&] {
        if (error) *error = e;
        return e ? PaginasFichero() : paginas;
    };
    const auto danada = [&] {
        e = Sqlite::toError(SQLITE_CORRUPT, QString::fromUtf8(sqlite3_errstr(SQLITE_CORRUPT)));
        return fin();
    };
    // The list's own tree, then each table's and index's from its row: a virtual table holds none.
    QList<qint64> raices{1};
    for (const QVariantList& r : db.rows(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE type IN ('table', "
                                                        "'index') AND rootpage IS NOT 0 ORDER BY rowid"),
                                         {}, &e))
        raices << (r.value(0).userType() == QMetaType::LongLong ? r.value(0).toLongLong() : -1);
    if (e) return fin();
    DuenosDePaginas duenos;
    if (!duenos.abre(db.path())) return danada();
    for (const qint64 raiz : raices)
        if (raiz < 1 || raiz > 0xFFFFFFFFLL || !duenos.arbol(quint32(raiz), cancelada, paginas.porRaiz[raiz])) {
            if (cancelada && cancelada()) {
                e = Sqlite::toError(SQLITE_INTERRUPT, QStringLiteral("interrupted"));
                return fin();
            }
            return danada();
        }
    if (!duenos.listaLibre() || !duenos.raicesCabales(*std::max_element(raices.begin(), raices.end()))) return danada();
    paginas.total = duenos.total();
    paginas.objetos = duenos.deArboles();
    paginas.libres = duenos.libres();
    paginas.sqlite = duenos.sqlite();
    return fin();
}

QString CopiaConDemasiadosObjetos()
{
    return QStringLiteral("tiene más de %1 objetos, y ninguna base de datos del programa tiene tantos")
        .arg(conMiles(kObjetosMaximos));
}

QString CopiaConDefinicionesLargas()
{
    return QStringLiteral("sus definiciones suman más de %1 caracteres, y ninguna base de datos del programa llega a "
                          "tanto")
        .arg(conMiles(kTextoMaximoTotal));
}

std::optional<DefinicionIndice> LeeIndice(SqliteDatabase& db, const QString& indice, const QString& tabla,
                                          const QString& sql, Error* error)
{
    Error e;
    const auto fin = [&](std::optional<DefinicionIndice> d) {
        if (error) *error = e;
        return e ? std::nullopt : d;
    };
    // What follows the key list.
    const QList<PiezaSql> p = piezasSql(sql);
    qsizetype abre = 0;
    while (abre < p.size() && !p[abre].es(PiezaSql::Signo, u"(")) ++abre;
    DefinicionIndice d{tabla.toLower(), false, false, unePiezas(p, trasParentesis(p, abre, p.size()), p.size()), {}};
    const QList<QVariantList> lista =
        db.rows(QStringLiteral("SELECT \"unique\", partial FROM pragma_index_list(?) WHERE name = ? COLLATE NOCASE"),
                {tabla, indice}, &e);
    if (e || lista.size() != 1) return fin(std::nullopt);
    d.unico = lista[0].value(0).toInt() != 0;
    d.parcial = lista[0].value(1).toInt() != 0;
    const QList<QVariantList> claves =
        db.rows(QStringLiteral("SELECT name, desc, coll FROM pragma_index_xinfo(?) WHERE key = 1 ORDER BY seqno"),
                {indice}, &e);
    for (const QVariantList& c : claves)
        d.claves.append({c.value(0).toString().toLower(), c.value(1).toInt() != 0, c.value(2).toString().toLower()});
    return fin(d);
}

const QHash<QString, DefinicionIndice>& IndicesPrograma()
{
    static const QHash<QString, DefinicionIndice> ninguno;
    return plantillaPrograma().hecha ? plantillaPrograma().indices : ninguno;
}

QString DiferenciaTablas(SqliteDatabase& db, Error* error)
{
    Error e;
    const auto fin = [&](const QString& diferencia) {
        if (error) *error = e;
        return e ? QString() : diferencia;
    };
    const PlantillaPrograma& programa = plantillaPrograma();
    if (!programa.hecha) {
        e = Error::make(ErrorNumber::FileNotFound, QStringLiteral("No se pueden leer las tablas del programa"));
        return fin({});
    }
    QHash<QString, std::pair<QString, QString>> tablas = tablasDe(db, e);
    if (e) return fin({});
    const QHash<QString, std::pair<QString, QString>> propias = tablas;
    // The parameter tables of the users but the built-in administrator, by their names in lower case.
    QStringList usuarios;
    for (auto it = propias.constBegin(); it != propias.constEnd(); ++it)
        if (it.key().startsWith(QLatin1String("tabparams")) && TabParams::isValidUserCode(it->first.mid(9)) &&
            !programa.tablas.contains(it.key()))
            usuarios << it.key();
    usuarios.sort();
    // From the text first: reading the level or the version, as the copy's upgrade would, works out a generated
    // column's expression on every row.
    QHash<QString, DefinicionTabla> leidas;  // by name in lower case, as their text defines them
    for (const QString& nombre : programa.nombres) {
        const auto suya = propias.constFind(nombre.toLower());
        if (suya == propias.constEnd()) continue;
        const QString d = expresionAjenaDe(suya->first, suya->second, programa.tablas.value(nombre.toLower()),
                                           leidas[nombre.toLower()]);
        if (!d.isEmpty()) return fin(d);
    }
    for (const QString& clave : usuarios) {
        const auto& [nombre, sql] = propias.value(clave);
        const QString d = expresionAjenaDe(nombre, sql, programa.tablas.value(kParametrosAdministrador), leidas[clave]);
        if (!d.isEmpty()) return fin(d);
    }
    // The tables the steps leave, as the steps give them, from their text likewise.
    QStringList restos;
    for (auto it = propias.constBegin(); it != propias.constEnd(); ++it)
        if (tablasDePasos().contains(it.key())) restos << it.key();
    restos.sort();
    for (const QString& clave : restos) {
        const TablaDePaso& paso = tablasDePasos()[clave];
        const auto& [nombre, sql] = propias.value(clave);
        const DefinicionTabla programa = definicionDePaso(paso);
        QString d = expresionAjenaDe(nombre, sql, programa, leidas[clave]);
        if (d.isEmpty())
            d = paso.definicion.isEmpty() ? diferenciaCopia(nombre, leidas[clave], programa)
                                          : diferenciaTabla(nombre, leidas[clave], programa);
        if (!d.isEmpty()) return fin(d);
    }
    const int nivel = NivelPropioBD(db, &e);
    if (e) return fin({});
    // Without the office's row the next start asks for it, and the new row starts at the first version.
    std::optional<int> version = VersionBD(db, &e);
    if (e) return fin({});
    if (!version) version = kVersionPuestoNuevo.toInt();
    QString fallo;
    if (*version < iVersionPrograma() || nivel < NivelPropioPrograma() || !restos.isEmpty()) {
        QString diferencia;
        if ((e = tablasAlDia(tablas, *version, nivel, diferencia, fallo))) return fin({});
        if (!diferencia.isEmpty()) return fin(diferencia);
    }

    for (const QString& nombre : programa.nombres) {
        const auto suya = tablas.constFind(nombre.toLower());
        if (suya == tablas.constEnd()) return fin(FaltaTabla(nombre));
        // Read again only when the upgrade's copy changed it.
        const QString clave = nombre.toLower();
        const QString d = diferenciaTabla(
            nombre, suya->second == propias.value(clave).second ? leidas.value(clave) : leeTabla(suya->second),
            programa.tablas.value(clave));
        if (!d.isEmpty()) return fin(d);
    }
    // Each user's parameters are made as the built-in administrator's.
    for (const QString& clave : usuarios) {
        const QString d = diferenciaTabla(propias.value(clave).first, leidas.value(clave),
                                          programa.tablas.value(kParametrosAdministrador));
        if (!d.isEmpty()) return fin(d);
    }
    return fin(fallo.isEmpty() ? QString() : QStringLiteral("las tablas no se pueden poner al día (%1)").arg(fallo));
}

QString DiferenciaObjetos(SqliteDatabase& db, Error* error)
{
    Error e;
    const auto fin = [&](const QString& diferencia) {
        if (error) *error = e;
        return e ? QString() : diferencia;
    };
    const QHash<QString, DefinicionIndice>& indices = IndicesPrograma();
    if (indices.isEmpty() || Schema::programTables().isEmpty() || Schema::programViews().isEmpty()) {
        e = Error::make(ErrorNumber::FileNotFound, QStringLiteral("No se pueden leer las tablas del programa"));
        return fin({});
    }
    // SQLite's own (statistics, the indexes of a table's UNIQUE or key, which its definition shows) aside, as the
    // file's list let them be, and what the check leaves out. The views' text is never read, nor a table's longer
    // than any of the program's (DiferenciaTablas refuses it).
    const QList<QVariantList> objetos = db.rows(
        QStringLiteral("SELECT type, name, tbl_name, CASE WHEN length(sql) <= ? THEN sql END FROM sqlite_master WHERE "
                       "type IN ('table', 'index') AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY rowid"),
        {kTextoMaximoObjeto}, &e);
    if (e) return fin({});
    for (const QVariantList& o : objetos) {
        const QString tipo = o.value(0).toString(), nombre = o.value(1).toString();
        if (!deClase(tipo, claseNombre(nombre))) continue;
        // A virtual table's rows are its module's code working over the file's data.
        if (tipo == QLatin1String("table") && esVirtual(o.value(3).toString()))
            return fin(QStringLiteral("%1 es una tabla virtual").arg(nombre));
        if (tipo == QLatin1String("index")) {
            const std::optional<DefinicionIndice> d =
                LeeIndice(db, nombre, o.value(2).toString(), o.value(3).toString());
            if (!d || *d != indices.value(nombre.toLower()))
                return fin(QStringLiteral("el índice %1 no está definido como lo define el programa").arg(nombre));
        }
    }
    return fin({});
}

QString DiferenciaListaObjetos(SqliteDatabase& db, QList<ObjetoAjeno>& ajenos, Error* error)
{
    Error e;
    const auto fin = [&](const QString& diferencia) {
        if (error) *error = e;
        return e ? QString() : diferencia;
    };
    // Without the program's names, every object would be taken for one it never makes.
    if (IndicesPrograma().isEmpty() || Schema::programTables().isEmpty() || Schema::programViews().isEmpty()) {
        e = Error::make(ErrorNumber::FileNotFound, QStringLiteral("No se pueden leer las tablas del programa"));
        return fin({});
    }
    // Counted from the file's pages first: SQLite makes out every definition before it can count them, which for
    // a file of too many takes minutes and much memory. Pages SQLite would find damaged are told so at once: SQLite
    // itself, reading the list with its schema writable, would go on past them.
    const ListaDePaginas contados = objetosDelFichero(db.path());
    if (contados.estado == ListaDePaginas::Danada) {
        e = Sqlite::toError(SQLITE_CORRUPT, QString::fromUtf8(sqlite3_errstr(SQLITE_CORRUPT)));
        return fin({});
    }
    if (contados.estado == ListaDePaginas::Demasiados) return fin(CopiaConDemasiadosObjetos());
    // SQLite makes out the file's definitions before it answers anything: none longer than the program's is made out,
    // and one it cannot make out does not keep the list from being read, where it is judged by its name and length.
    sqlite3_limit(db.handle(), SQLITE_LIMIT_SQL_LENGTH, kTextoMaximoObjeto);
    if ((e = db.execScript(QStringLiteral("PRAGMA writable_schema = ON")))) return fin({});
    const qint64 objetos = db.scalar(QStringLiteral("SELECT count(*) FROM sqlite_master"), {}, &e).toLongLong();
    if (e) return fin({});
    if (objetos > kObjetosMaximos) return fin(CopiaConDemasiadosObjetos());
    // A definition is read only when it may be one of SQLite's own, which are short; a name, whole and as its bytes
    // stand, only when it is no longer than a definition may be.
    SqliteStatement st = db.prepare(
        QStringLiteral("SELECT substr(type, 1, 10), CASE WHEN length(name) <= ?2 THEN CAST(name AS BLOB) ELSE "
                       "CAST(substr(name, 1, ?1) AS BLOB) END, length(name), length(sql), CASE WHEN length(sql) <= ?1 "
                       "THEN sql END, sql IS NULL, rowid FROM sqlite_master ORDER BY rowid"),
        &e);
    if (!e) e = st.bind(1, kNombreLeido);
    if (!e) e = st.bind(2, kTextoMaximoObjeto);
    qint64 total = 0;
    int rc = SQLITE_DONE;
    QSet<qint64> tablasAjenas;  // the rows of the tables left out
    while (!e && (rc = st.step()) == SQLITE_ROW) {
        const QString tipo = st.column(0).toString();
        const bool entero = st.column(2).toLongLong() <= kTextoMaximoObjeto;
        const NombreLeido leido = leeNombre(st.column(1).toByteArray());
        const QString nombre =
            nombreDicho(leido.dicho.left(kNombreLeido), entero ? leido.dicho.size() : kNombreLeido + 1);
        const qint64 longitud = st.column(3).toLongLong();
        const QVariant sql = st.column(5).toInt() != 0 ? QVariant() : st.column(4);
        if (tipo != QLatin1String("table") && tipo != QLatin1String("index") && tipo != QLatin1String("view") &&
            tipo != QLatin1String("trigger"))
            return fin(QStringLiteral("el objeto %1 no es del programa").arg(entreComillas(nombre)));
        // SQLite's own objects; the indexes of a table's keys are judged with their tables (indicesDeClaves).
        if (leido.nombre.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive)) {
            if (deSqlite(tipo, leido.nombre, sql)) continue;
            return fin(QStringLiteral("%1 %2 no es del programa").arg(conArticulo(tipo), entreComillas(nombre)));
        }
        // The program makes no trigger, nor any name that SQLite would read otherwise.
        const ClaseNombre clase = tipo == QLatin1String("trigger") || !entero || leido.aparte
                                      ? ClaseNombre::Ninguna
                                      : claseNombre(leido.nombre);
        if (clase == ClaseNombre::Ninguna) {
            if (longitud > kTextoMaximoObjeto || !entero) return fin(ajenaLarga(tipo, nombre));
            ajenos.append({tipo, leido.dicho, st.column(6).toLongLong()});
            if (tipo == QLatin1String("table")) tablasAjenas.insert(ajenos.last().fila);
        } else {
            if (!deClase(tipo, clase)) return fin(otraClase(tipo, nombre, clase));
            // A table's is told with the other differences of its tables (DiferenciaTablas).
            if (longitud > kTextoMaximoObjeto && tipo != QLatin1String("table"))
                return fin(definicionLarga(tipo, nombre));
        }
        total += longitud;
        if (total > kTextoMaximoTotal) return fin(CopiaConDefinicionesLargas());
    }
    if (!e && rc != SQLITE_DONE) e = db.errorFor(rc);
    if (!e) e = indicesDeClaves(db, tablasAjenas, ajenos);
    std::sort(ajenos.begin(), ajenos.end(), [](const ObjetoAjeno& a, const ObjetoAjeno& b) { return a.fila < b.fila; });
    return fin({});
}

JuicioCopia JuzgaCopia(const QString& fichero, ProgressSink& progreso)
{
    JuicioCopia juicio;
    progreso.setRange(0, 0);
    progreso.setText(kComprobandoCopia);
    progreso.setValue(0);
    const auto fin = [&] {
        progreso.setRange(0, 1);
        progreso.setValue(1);
        return juicio;
    };
    const auto falla = [&](const Error& e) {
        juicio.clase = Sqlite::isInterrupted(e) ? JuicioCopia::Cancelada : cotaAlcanzada(e);
        juicio.diferencia = juicio.clase == JuicioCopia::Memoria    ? kCopiaPideMemoria
                            : juicio.clase == JuicioCopia::Longitud ? kCopiaValorLargo
                            : juicio.clase == JuicioCopia::Danada   ? kCopiaDanada
                                                                    : QString();
        juicio.error = e;
        return fin();
    };
    const auto difiere = [&](JuicioCopia::Clase clase, const QString& diferencia) {
        juicio.clase = clase;
        juicio.diferencia = diferencia;
        return fin();
    };
    // Between the steps too: a statement too short to be asked may have missed the clerk's word.
    const auto detenida = [&] { return progreso.cancelled(); };
    const Error cancelada = Sqlite::toError(SQLITE_INTERRUPT, QStringLiteral("interrupted"));
    const MemoriaAcotada memoria;
    Vigilancia vigilancia(progreso);
    Error e;
    // From the list of its objects first, then from their text, before any of its rows is read.
    QList<ObjetoAjeno> ajenos;
    {
        SqliteDatabase lista;
        if ((e = abreVigilada(fichero, SqliteDatabase::Mode::ExistingReadOnly, vigilancia, lista))) return falla(e);
        if (const QString d = DiferenciaListaObjetos(lista, ajenos, &e); e || !d.isEmpty())
            return e ? falla(e) : difiere(JuicioCopia::Objeto, d);
    }
    if (detenida()) return falla(cancelada);
    SqliteDatabase db;
    if ((e = abreVigilada(fichero, SqliteDatabase::Mode::ExistingReadOnly, vigilancia, db))) return falla(e);
    if (const QString d = DiferenciaObjetos(db, &e); e || !d.isEmpty())
        return e ? falla(e) : difiere(JuicioCopia::Objeto, d);
    if (detenida()) return falla(cancelada);
    // What the program never makes goes before anything reads a row: nothing of it is worked out from here on.
    if (!ajenos.isEmpty()) {
        db.close();
        if ((e = dejaFuera(fichero, ajenos, vigilancia))) return falla(e);
        for (const ObjetoAjeno& o : ajenos)
            if (o.dicho) juicio.dejados << ObjetoDicho(o);
        if ((e = abreVigilada(fichero, SqliteDatabase::Mode::ExistingReadOnly, vigilancia, db))) return falla(e);
    }
    if (const QString falta = Schema::missingKeyTable(db); !falta.isEmpty())
        return difiere(JuicioCopia::Tabla, FaltaTabla(falta));
    if (const QString d = DiferenciaTablas(db, &e); e || !d.isEmpty())
        return e ? falla(e) : difiere(JuicioCopia::Tabla, d);
    if (detenida()) return falla(cancelada);
    // No page of it is left that nothing owns: those of what was left out and not dropped, and any the archive
    // brought (an earlier release left the pages of what it left out so), are taken out by writing the file again,
    // before anything reads every page. SQLite's integrity check does not count them in every file.
    const auto vigilada = [&vigilancia] { return vigilancia.cancelada(); };
    PaginasFichero paginas = CuentaPaginas(db, &e, vigilada);
    if (e) return falla(e);
    if (paginas.deNadie() > 0) {
        db.close();
        if ((e = compacta(fichero, vigilancia))) return falla(e);
        if ((e = abreVigilada(fichero, SqliteDatabase::Mode::ExistingReadOnly, vigilancia, db))) return falla(e);
        paginas = CuentaPaginas(db, &e, vigilada);
        if (e) return falla(e);
        if (paginas.deNadie() > 0) return difiere(JuicioCopia::Danada, kCopiaDanada);
    }
    if (detenida()) return falla(cancelada);
    // Its rows, once nothing of its own is left that reading them would work out.
    const bool integra = integridad(db, paginas, vigilancia, e);
    if (e) return falla(e);
    if (detenida()) return falla(cancelada);
    if (!integra) return difiere(JuicioCopia::Danada, kCopiaDanada);
    // Made by this program or an older one, which the next start upgrades; a newer one's would be refused then.
    const std::optional<int> version = VersionBD(db, &e);
    if (e) return falla(e);
    const int nivel = NivelPropioBD(db, &e);
    if (e) return falla(e);
    if (version.value_or(0) > iVersionPrograma() || nivel > NivelPropioPrograma())
        return difiere(JuicioCopia::Posterior, {});
    return fin();
}

void AcotaConexion(SqliteDatabase& db)
{
    sqlite3_limit(db.handle(), SQLITE_LIMIT_LENGTH, kLongitudAcotada);
    sqlite3_limit(db.handle(), SQLITE_LIMIT_SQL_LENGTH, kLongitudAcotada);
}

Error AbreCopiaEnMemoria(SqliteDatabase& db)
{
    if (Error e = db.open(QStringLiteral(":memory:"), SqliteDatabase::Mode::Create)) return e;
    AcotaConexion(db);
    return {};
}

MemoriaAcotada::MemoriaAcotada()
    : anterior_(sqlite3_hard_heap_limit64(-1)), anteriorBlando_(sqlite3_soft_heap_limit64(-1))
{
    const qint64 usada = sqlite3_memory_used();
    sqlite3_hard_heap_limit64(usada + kMemoriaAcotada);
    // Past the soft limit the page caches take their pages back instead of growing: a file whose header asks for a
    // cache of its whole size is read in the memory of an ordinary one, and nothing else runs short for it.
    sqlite3_soft_heap_limit64(usada + kMemoriaCache);
}

// The soft limit set again, too: setting it clears what SQLite noted when memory ran near the hard one, which would
// keep every page cache small for the rest of the session.
MemoriaAcotada::~MemoriaAcotada()
{
    sqlite3_hard_heap_limit64(anterior_);
    sqlite3_soft_heap_limit64(anteriorBlando_);
}

QString FaltaTabla(const QString& tabla) { return QStringLiteral("falta la tabla ") + tabla; }

QString FaltaCampo(const QString& tabla, const QString& campo)
{
    return QStringLiteral("falta el campo ") + campo + QStringLiteral(" de ") + tabla;
}

}  // namespace Funciones
