#include "shell/upgrade/definiciones_programa.h"

#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>
#include <algorithm>
#include <sqlite3.h>

#include "shell/db/schema.h"
#include "shell/db/sqlite.h"
#include "shell/db/tabparams.h"
#include "shell/session/funciones_globales.h"
#include "shell/session/puesto_captura.h"
#include "shell/text/interaction.h"
#include "shell/text/paths.h"
#include "shell/text/spanish_text.h"
#include "shell/upgrade/actualizacion_pasos.h"
#include "shell/upgrade/funciones_actualizar.h"
#include "shell/upgrade/paginas_fichero.h"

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

}  // namespace

QString ObjetoDicho(const ObjetoAjeno& objeto)
{
    return conArticulo(objeto.tipo) + QLatin1Char(' ') +
           entreComillas(nombreDicho(objeto.nombre.left(kNombreLeido), objeto.nombre.size()));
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
    const ListaDePaginas contados = ObjetosDelFichero(db.path(), kObjetosMaximos);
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

QString FaltaTabla(const QString& tabla) { return QStringLiteral("falta la tabla ") + tabla; }

QString FaltaCampo(const QString& tabla, const QString& campo)
{
    return QStringLiteral("falta el campo ") + campo + QStringLiteral(" de ") + tabla;
}

}  // namespace Funciones
