/*
 * Turns a caller's SELECT text and a typed value into a filtered query. One scanner that steps
 * over quoted and parenthesised parts lets alias() split the select list, and camposOfrecidos()
 * matches the resulting names against the result columns. columnasResultado() reads declared types
 * and a sample row, tipoColumna() makes a Tipo of them, and that kind shapes the SQL of
 * condicion(). consulta() wraps the caller's text under the name b__, which condicion() also
 * writes, so the two must change together. The values stay in Condicion, to be bound by whoever
 * runs the query.
 */
#include "shell/db/busqueda.h"

#include <QRegularExpression>
#include <sqlite3.h>

#include "shell/text/spanish_text.h"
#include "shell/db/sqlite.h"

namespace Busqueda {

namespace {

// Positions of the query's own level: outside brackets, quotes and parentheses.
template <typename F>
void walkTopLevel(const QString& text, F&& visit)
{
    // Quote, bracket and parenthesis characters are never passed to visit, which gets an index and
    // returns false to stop the walk.
    int depth = 0;
    QChar quote;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (!quote.isNull()) {
            // A doubled quote, as in 'it''s', closes here and reopens at the next character, so
            // the scan stays inside the literal.
            if (c == quote) quote = QChar();
            continue;
        }
        if (c == u'\'' || c == u'"')
            quote = c;
        else if (c == u'[')
            quote = u']';
        else if (c == u'`')
            quote = u'`';
        else if (c == u'(')
            ++depth;
        else if (c == u')')
            --depth;
        else if (depth == 0 && !visit(i))
            return;
    }
}

bool isWordChar(QChar c) { return c.isLetterOrNumber() || c == u'_'; }

// Index of a keyword of the top level, as a whole word; -1 when absent.
qsizetype findKeyword(const QString& text, const QString& word, qsizetype from = 0)
{
    qsizetype found = -1;
    walkTopLevel(text, [&](qsizetype i) {
        // The walk starts at 0 even for a larger from, because the quote and parenthesis state at
        // that point depends on the text before it.
        if (i < from) return true;
        if (text.mid(i, word.size()).compare(word, Qt::CaseInsensitive) != 0) return true;
        if (i > 0 && isWordChar(text[i - 1])) return true;
        const qsizetype end = i + word.size();
        if (end < text.size() && isWordChar(text[end])) return true;
        found = i;
        return false;
    });
    return found;
}

QString unbracket(QString s)
{
    s = s.trimmed();
    // The length test keeps a lone quote, which is both first and last character, from passing for
    // a pair.
    if (s.size() >= 2 && ((s.front() == u'[' && s.back() == u']') || (s.front() == u'"' && s.back() == u'"') ||
                          (s.front() == u'`' && s.back() == u'`')))
        s = s.mid(1, s.size() - 2);
    return s;
}

// The column contains the whole text, literally: found by its place rather than by a pattern, which would take
// "%" and "_" for wildcards and end at a NUL character. Letters are compared without regard to case as LIKE
// compares them (the ASCII ones).
void contiene(Condicion& c, const QString& expr, const QString& texto)
{
    // instr gives a 1-based place, or 0 when the text is absent; for a NULL column it gives NULL,
    // so such rows drop out.
    c.sql = QStringLiteral("instr(upper(") + expr + QStringLiteral("), upper(?)) > 0");
    c.valores << texto;
}

}  // namespace

// For "SELECT DISTINCT T.[Nombre], Count(*) AS n FROM T" the list starts after DISTINCT and splits
// at the comma: the first item loses "T." and its brackets, the second is cut after AS, giving
// Nombre and n.
QStringList alias(const QString& recordSource)
{
    const QString text = recordSource;
    qsizetype start = findKeyword(text, QStringLiteral("SELECT"));
    if (start < 0) return {};
    start += 6;
    static const QRegularExpression modifiers(QStringLiteral("^\\s+(DISTINCTROW|DISTINCT)\\b"),
                                              QRegularExpression::CaseInsensitiveOption);
    const auto m = modifiers.match(text.mid(start));
    if (m.hasMatch()) start += m.capturedLength();
    // A FROM inside a parenthesised sub-select of the list is passed over. Without any FROM, the
    // length -1 makes mid() take the rest of the text.
    const qsizetype end = findKeyword(text, QStringLiteral("FROM"), start);
    const QString list = text.mid(start, end < 0 ? -1 : end - start);

    QStringList items;
    qsizetype from = 0;
    walkTopLevel(list, [&](qsizetype i) {
        if (list[i] == u',') {
            items << list.mid(from, i - from);
            from = i + 1;
        }
        return true;
    });
    items << list.mid(from);

    QStringList out;
    for (const QString& raw : items) {
        const QString item = raw.trimmed();
        if (item.isEmpty()) continue;
        // Takes the last AS of the item; at++ moves the next search past the one just found,
        // without which the loop would not end.
        const qsizetype as = [&] {
            qsizetype last = -1, at = 0;
            while ((at = findKeyword(item, QStringLiteral("AS"), at)) >= 0) last = at++;
            return last;
        }();
        if (as >= 0) {
            out << unbracket(item.mid(as + 2));
            continue;
        }
        // A dot of the top level separates a table prefix.
        qsizetype dot = -1;
        walkTopLevel(item, [&](qsizetype i) {
            if (item[i] != u'.') return true;
            dot = i;
            return false;
        });
        out << unbracket(dot >= 0 ? item.mid(dot + 1) : item);
    }
    return out;
}

QStringList camposOfrecidos(const QStringList& resultColumns, const QStringList& aliases)
{
    const bool all = aliases.contains(QStringLiteral("*"));
    QStringList out;
    for (const QString& column : resultColumns) {
        if (column.compare(QLatin1String("Id"), Qt::CaseInsensitive) == 0) continue;
        if (all || aliases.contains(column, Qt::CaseInsensitive)) out << column;
    }
    return out;
}

Tipo tipoColumna(const QString& declType, const QVariant& sample)
{
    const QString t = declType.trimmed().toUpper();
    // An expression whose sample is NULL, or that has no sample, falls to the default and counts
    // as Texto.
    if (t.isEmpty()) {
        switch (sample.typeId()) {
        case QMetaType::LongLong:
        case QMetaType::Int:
        case QMetaType::Double: return Tipo::Numero;
        case QMetaType::Bool: return Tipo::Booleano;
        case QMetaType::QDate:
        case QMetaType::QDateTime: return Tipo::Fecha;
        case QMetaType::QByteArray: return Tipo::Otro;
        default: return Tipo::Texto;
        }
    }
    // The first match wins, so the order of these tests matters for a type holding two of the
    // words. BIT and BYTE must match whole, the others as a part: "VARCHAR(50)" is Texto through
    // CHAR, "DECIMAL(10,2)" is Numero through DEC, and "BLOB" reaches Otro.
    if (t.contains(QLatin1String("BOOL")) || t == QLatin1String("BIT") || t.contains(QLatin1String("YESNO")))
        return Tipo::Booleano;
    if (t.contains(QLatin1String("DATE")) || t.contains(QLatin1String("TIME"))) return Tipo::Fecha;
    if (t.contains(QLatin1String("INT")) || t.contains(QLatin1String("REAL")) || t.contains(QLatin1String("FLOA")) ||
        t.contains(QLatin1String("DOUB")) || t.contains(QLatin1String("NUM")) || t.contains(QLatin1String("DEC")) ||
        t.contains(QLatin1String("CURRENCY")) || t.contains(QLatin1String("MONEY")) || t == QLatin1String("BYTE"))
        return Tipo::Numero;
    if (t.contains(QLatin1String("CHAR")) || t.contains(QLatin1String("TEXT")) || t.contains(QLatin1String("MEMO")) ||
        t.contains(QLatin1String("CLOB")) || t.contains(QLatin1String("STRING")))
        return Tipo::Texto;
    return Tipo::Otro;
}

Condicion condicion(const QString& columna, Tipo tipo, const QString& valor)
{
    QString name = columna;
    // The name goes into the SQL as a quoted identifier, where a quote is written twice: a"b
    // becomes "a""b".
    name.replace(QLatin1Char('"'), QLatin1String("\"\""));
    const QString expr = QStringLiteral("b__.\"") + name + QLatin1Char('"');
    Condicion c;
    // The three list texts are tested before the kind, so they work on a column of any Tipo, Otro
    // included, and bind no value.
    if (valor == kVacio) {
        c.sql = expr + QStringLiteral(" IS NULL");
        return c;
    }
    if (valor == kVerdadero || valor == kFalso) {
        c.sql = expr + (valor == kVerdadero ? QStringLiteral("=1") : QStringLiteral("=0"));
        return c;
    }
    switch (tipo) {
    case Tipo::Texto: contiene(c, expr, valor.left(kLongitudMaxima)); break;
    case Tipo::Numero: {
        c.sql = expr + QStringLiteral("=?");
        c.valores << SpanishText::parseNumber(valor).value_or(0.0);
        break;
    }
    case Tipo::Fecha: {
        const QDate date = SpanishText::parseDate(valor.trimmed());
        // Here sql stays empty, which consulta() would take as no filter at all, so aviso has to
        // be looked at before the query is built.
        if (!date.isValid()) {
            c.aviso = kFechaNoValida;
            break;
        }
        // Dates are kept as ISO text.
        contiene(c, expr, date.toString(QStringLiteral("yyyy-MM-dd")));
        break;
    }
    case Tipo::Booleano: {
        const bool on = SpanishText::toBoolean(valor).value_or(false);
        c.sql = expr + (on ? QStringLiteral("=1") : QStringLiteral("=0"));
        break;
    }
    case Tipo::Otro: break;
    }
    return c;
}

QString consulta(const QString& recordSource, const Condicion& condicion)
{
    // A semicolon would end the statement inside the parentheses, so trailing ones go, also when
    // blanks stand between them.
    QString inner = recordSource.trimmed();
    while (inner.endsWith(QLatin1Char(';'))) inner = inner.chopped(1).trimmed();
    // Placeholders in the caller's own text come before the condition's, so their values must be
    // bound first.
    QString sql = QStringLiteral("SELECT * FROM (") + inner + QStringLiteral(") AS b__");
    if (!condicion.sql.isEmpty()) sql += QStringLiteral(" WHERE ") + condicion.sql;
    return sql;
}

QList<ColumnaResultado> columnasResultado(SqliteDatabase& db, const QString& sql, Error& error)
{
    error = {};
    SqliteStatement st = db.prepare(sql, &error);
    QList<ColumnaResultado> out;
    if (error || !st.isValid()) return out;
    // Names and types are taken before the first step, so a query without rows still describes its
    // columns, with muestra left null. A failing step sets error but returns the columns too.
    for (int i = 0; i < st.columnCount(); ++i) out.append({st.columnName(i), st.columnDeclType(i), QVariant()});
    const int rc = st.step();
    if (rc == SQLITE_ROW) {
        for (int i = 0; i < out.size(); ++i) out[i].muestra = st.column(i);
    } else if (rc != SQLITE_DONE) {
        error = db.errorFor(rc);
    }
    return out;
}

bool Resultado::contains(const QString& name) const
{
    for (const auto& [n, v] : items_)
        if (n.compare(name, Qt::CaseInsensitive) == 0) return true;
    return false;
}

QVariant Resultado::value(const QString& name) const
{
    // Of two fields with the same name the one added first wins. A stored NULL looks like a
    // missing field here; contains() tells them apart.
    for (const auto& [n, v] : items_)
        if (n.compare(name, Qt::CaseInsensitive) == 0) return v;
    return {};
}

}  // namespace Busqueda

namespace Funciones {
Busqueda::Resultado& oResultadoBusqueda()
{
    // Created at the first call and kept until the program ends; callers fill and clear this one
    // object through the reference.
    static Busqueda::Resultado result;
    return result;
}
bool HayResultadoBusqueda() { return !oResultadoBusqueda().isEmpty(); }
QString& sUltimaBusqueda()
{
    static QString text;
    return text;
}
bool& bPrimerCampoSinTabla()
{
    static bool flag = false;
    return flag;
}
}  // namespace Funciones
