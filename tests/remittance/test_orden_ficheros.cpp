// The order of the rows the program writes to a file: a query whose rows become lines of a remittance, a sheet file
// or another file must give them in one order whatever plan SQLite takes, so that the same data always make the same
// file (and the same control code).
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

#include "remesa_fixture.h"
#include "shell/db/funciones_consultas.h"
#include "shell/db/query_catalog.h"
#include "shell/db_snapshot.h"

namespace {

const QString kUsuarioFicheros = QStringLiteral("0001");

// The catalogue's queries named in the sources that write files: those of a record writer of a block, of a fixed
// record or of a text file.
QStringList consultasDeFicheros()
{
    static const QRegularExpression escribe(
        QStringLiteral("\\bEscribeFilas\\(|\\bLineasRegistro\\b|\\bTextFile::Writer\\b|\\bFixedRecord::write"));
    static const QRegularExpression nombre(QStringLiteral("\"(\\[[^\"\\]]+\\])\""));
    QStringList out;
    QDirIterator it(QStringLiteral(SURCANO_SOURCE_DIR), {QStringLiteral("*.cpp")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        if (!f.open(QIODevice::ReadOnly)) return {};
        const QString texto = QString::fromUtf8(f.readAll());
        if (!escribe.match(texto).hasMatch()) continue;
        for (auto m = nombre.globalMatch(texto); m.hasNext();) {
            QString n = m.next().captured(1);
            if (!QueryCatalog::instance().lookup(n).isEmpty() && !out.contains(n)) out << n;
        }
    }
    out.sort();
    return out;
}

// What a SELECT leaves unordered: the tables (by the name or alias the text gives them) whose row its ORDER BY does
// not fix, or, for a grouped SELECT, the grouping keys it does not fix. A row of a table is fixed by its rowid or a
// unique index whose columns are all fixed; a column is fixed by a key of the ORDER BY, by an equality with a
// constant or a parameter, by an equality with a fixed column, or by the row of its table being fixed. A key under
// COLLATE may rank different values alike and fixes nothing; an equality inside an OR or a subquery neither. The
// reference tables (any table that is not the office's, D00 or T00) are taken to hold one row for the columns the
// text joins them by; a view over the office's tables has no key. Compound SELECTs and subqueries in FROM are not
// read: they are named as unordered.
class OrdenDeConsulta {
public:
    OrdenDeConsulta(SqliteDatabase& db, const QString& sql) : db_(db)
    {
        static const QRegularExpression literal(QStringLiteral("'(?:[^']|'')*'"));
        texto_ = sql.trimmed();
        texto_.replace(literal, QStringLiteral("''"));
        while (texto_.endsWith(QLatin1Char(';'))) texto_.chop(1);
        partes();
    }

    QStringList sinOrden()
    {
        static const QRegularExpression con(QStringLiteral("^WITH\\b"), QRegularExpression::CaseInsensitiveOption);
        if (con.match(texto_).hasMatch()) return {QStringLiteral("a WITH clause")};
        if (partes_.contains(QStringLiteral("UNION"))) return {QStringLiteral("a compound SELECT")};
        static const QRegularExpression subconsulta(QStringLiteral("\\(\\s*SELECT\\b"),
                                                    QRegularExpression::CaseInsensitiveOption);
        if (subconsulta.match(partes_.value(QStringLiteral("FROM"))).hasMatch())
            return {QStringLiteral("a subquery in FROM")};
        if (const QStringList ajenas = tablas(); !ajenas.isEmpty()) return ajenas;
        for (const QString& p : {QStringLiteral("FROM"), QStringLiteral("WHERE")}) igualdades(partes_.value(p));
        claves();
        cierra();
        QStringList out;
        if (partes_.contains(QStringLiteral("GROUP BY"))) {
            for (const QString& g : separa(partes_.value(QStringLiteral("GROUP BY")))) {
                const QList<Columna> c = columnasDe(g);
                if (std::any_of(c.begin(), c.end(), [&](const Columna& x) { return !fijas_.contains(x); }))
                    out << QStringLiteral("GROUP BY ") + g.simplified();
            }
            return out;
        }
        for (auto t = tablas_.cbegin(); t != tablas_.cend(); ++t)
            if (!filaFija_.contains(t.key()))
                out << (t.key() == t.value() ? t.key() : t.key() + QStringLiteral(" (") + t.value() + QLatin1Char(')'));
        return out;
    }

private:
    using Columna = std::pair<QString, QString>;  // table's name or alias, column; upper case

    static QString nombre(QString n)
    {
        n = n.trimmed();
        if ((n.startsWith(QLatin1Char('[')) && n.endsWith(QLatin1Char(']'))) ||
            (n.startsWith(QLatin1Char('"')) && n.endsWith(QLatin1Char('"'))))
            n = n.mid(1, n.size() - 2);
        return n.toUpper();
    }

    // The depth of each character within parentheses (a parenthesis counts as inside).
    static QList<int> profundidad(const QString& s)
    {
        QList<int> out;
        int d = 0;
        for (const QChar c : s) {
            if (c == QLatin1Char('(')) ++d;
            out << d;
            if (c == QLatin1Char(')')) --d;
        }
        return out;
    }

    // The text's parts at depth 0, by the keyword that starts each (the first of each; EXCEPT and INTERSECT count as
    // UNION).
    void partes()
    {
        static const char* const kPalabras[] = {"SELECT",   "FROM",  "WHERE",  "GROUP BY",  "HAVING",
                                                "ORDER BY", "UNION", "EXCEPT", "INTERSECT", "LIMIT"};
        const QList<int> d = profundidad(texto_);
        QMap<qsizetype, std::pair<QString, qsizetype>> inicios;  // start -> keyword, end of the keyword
        for (const char* p : kPalabras) {
            QString palabra = QLatin1String(p);
            const QRegularExpression re(QStringLiteral("\\b") + QString(palabra).replace(QLatin1Char(' '), "\\s+") +
                                            QStringLiteral("\\b"),
                                        QRegularExpression::CaseInsensitiveOption);
            if (palabra == QLatin1String("EXCEPT") || palabra == QLatin1String("INTERSECT"))
                palabra = QStringLiteral("UNION");
            for (auto m = re.globalMatch(texto_); m.hasNext();) {
                const QRegularExpressionMatch x = m.next();
                if (d[x.capturedStart()] != 0) continue;
                inicios.insert(x.capturedStart(), {palabra, x.capturedEnd()});
                break;
            }
        }
        for (auto it = inicios.cbegin(); it != inicios.cend(); ++it) {
            const auto siguiente = std::next(it);
            const qsizetype fin = siguiente == inicios.cend() ? texto_.size() : siguiente.key();
            if (!partes_.contains(it.value().first))
                partes_.insert(it.value().first, texto_.mid(it.value().second, fin - it.value().second));
        }
    }

    // The list's items at depth 0.
    static QStringList separa(const QString& lista)
    {
        QStringList out;
        QString actual;
        int d = 0;
        for (const QChar c : lista) {
            if (c == QLatin1Char('(')) ++d;
            if (c == QLatin1Char(')')) --d;
            if (c == QLatin1Char(',') && d == 0) {
                out << actual;
                actual.clear();
            } else {
                actual += c;
            }
        }
        if (!actual.trimmed().isEmpty()) out << actual;
        return out;
    }

    QStringList filas(const QString& sql, const QVariantList& valores = {})
    {
        QStringList out;
        for (const QString& r : DbSnapshot::rows(db_, sql, valores)) out << r.mid(2);
        return out;
    }

    // The tables and views of FROM, with their columns and keys; what FROM names that is neither.
    QStringList tablas()
    {
        static const QRegularExpression tabla(
            QStringLiteral("(?:^|\\bJOIN\\b|,)[\\s(]*(\\[[^\\]]*\\]|\"[^\"]*\"|\\w+)(?:\\s+(?:AS\\s+)?(\\w+))?"),
            QRegularExpression::CaseInsensitiveOption);
        static const QStringList palabras = {
            QStringLiteral("ON"),    QStringLiteral("WHERE"), QStringLiteral("INNER"),   QStringLiteral("LEFT"),
            QStringLiteral("CROSS"), QStringLiteral("JOIN"),  QStringLiteral("NATURAL"), QStringLiteral("OUTER"),
            QStringLiteral("USING"), QStringLiteral("AS")};
        QStringList ajenas;
        QMap<QString, QString> existentes;  // upper case -> as stored
        for (const QString& t : filas(QStringLiteral("SELECT name FROM sqlite_master WHERE type IN ('table', 'view')")))
            existentes.insert(t.toUpper(), t);
        for (auto m = tabla.globalMatch(partes_.value(QStringLiteral("FROM"))); m.hasNext();) {
            const QRegularExpressionMatch x = m.next();
            const QString t = nombre(x.captured(1));
            if (!existentes.contains(t)) {
                ajenas << QStringLiteral("an unknown table ") + t;
                continue;
            }
            const QString alias =
                x.captured(2).isEmpty() || palabras.contains(x.captured(2).toUpper()) ? t : x.captured(2).toUpper();
            tablas_.insert(alias, t);
            const QString real = existentes.value(t);
            for (const QString& c : filas(QStringLiteral("SELECT name FROM pragma_table_info(?)"), {real}))
                columnas_[alias] << c.toUpper();
            const bool vista =
                filas(QStringLiteral("SELECT type FROM sqlite_master WHERE name = ?"), {real}).value(0) == "view";
            static const QRegularExpression deOficina(QStringLiteral("\\b[DT]00\\w+"));
            const QString sql = filas(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = ?"), {real}).value(0);
            if (t.startsWith(QLatin1String("TABPARAMS")))
                tipo_.insert(alias, Tipo::UnaFila);
            else if (vista)
                tipo_.insert(alias, deOficina.match(sql).hasMatch() ? Tipo::Oficina : Tipo::Referencia);
            else
                tipo_.insert(alias, t.startsWith(QLatin1String("D00")) || t.startsWith(QLatin1String("T00"))
                                        ? Tipo::Oficina
                                        : Tipo::Referencia);
            if (vista) continue;
            claves_[alias] << QStringList{QStringLiteral("ROWID")};
            for (const QString& i : filas(
                     QStringLiteral("SELECT name FROM pragma_index_list(?) WHERE \"unique\" AND NOT partial"), {real}))
                claves_[alias] << filas(QStringLiteral("SELECT upper(name) FROM pragma_index_info(?)"), {i});
        }
        return ajenas;
    }

    // The columns a reference names: "T.C", "[T].[C]", an alias's, or a column named alone.
    QList<Columna> resuelve(const QString& calificador, const QString& columna) const
    {
        const QString c = nombre(columna);
        QList<Columna> out;
        if (!calificador.isEmpty()) {
            const QString t = nombre(calificador);
            if (tablas_.contains(t) && (columnas_.value(t).contains(c) || c == QLatin1String("ROWID")))
                out << Columna{t, c};
            return out;
        }
        for (auto t = tablas_.cbegin(); t != tablas_.cend(); ++t)
            if (columnas_.value(t.key()).contains(c)) out << Columna{t.key(), c};
        return out;
    }

    static const QString& referencia()
    {
        static const QString r = QStringLiteral("(?:(\\[[^\\]]*\\]|\\w+)\\s*\\.\\s*)?(\\[[^\\]]*\\]|\\w+)");
        return r;
    }

    // Every column an expression reads (a function's name left out).
    QList<Columna> columnasDe(const QString& expresion) const
    {
        static const QRegularExpression ref(referencia() + QStringLiteral("(?!\\s*\\()"));
        QList<Columna> out;
        for (auto m = ref.globalMatch(expresion); m.hasNext();) {
            const QRegularExpressionMatch x = m.next();
            out += resuelve(x.captured(1), x.captured(2));
        }
        return out;
    }

    // The equalities of a part (the joins of FROM, or WHERE) outside subqueries and ORs.
    void igualdades(const QString& parte)
    {
        static const QRegularExpression subconsulta(QStringLiteral("\\(\\s*SELECT\\b"),
                                                    QRegularExpression::CaseInsensitiveOption);
        static const QRegularExpression o(QStringLiteral("\\bOR\\b"), QRegularExpression::CaseInsensitiveOption);
        static const QRegularExpression alFinal(referencia() + QStringLiteral("$"));
        static const QRegularExpression alPrincipio(QStringLiteral("^") + referencia());
        static const QRegularExpression constante(
            QStringLiteral("^(?:\\(\\s*SELECT\\s+\\w+\\s+FROM\\s+\\[?TABPARAMS\\w*\\]?\\s*\\)|''|-?\\d)"),
            QRegularExpression::CaseInsensitiveOption);
        const QList<int> d = profundidad(parte);
        QList<std::pair<qsizetype, qsizetype>> dentro;  // the subqueries
        for (auto m = subconsulta.globalMatch(parte); m.hasNext();) {
            const qsizetype inicio = m.next().capturedStart();
            qsizetype fin = inicio;
            while (fin < parte.size() && !(parte[fin] == QLatin1Char(')') && d[fin] == d[inicio])) ++fin;
            dentro.append({inicio, fin});
        }
        const auto enSubconsulta = [&](qsizetype i) {
            return std::any_of(dentro.begin(), dentro.end(),
                               [&](const auto& r) { return r.first <= i && i <= r.second; });
        };
        QList<qsizetype> oes;
        for (auto m = o.globalMatch(parte); m.hasNext();) {
            const qsizetype i = m.next().capturedStart();
            if (!enSubconsulta(i)) oes << i;
        }
        // An OR at the level of any parenthesis around the equality, or at the part's own level.
        const auto bajoO = [&](qsizetype i) {
            for (int nivel = d[i]; nivel >= 0; --nivel) {
                qsizetype inicio = i, fin = i;
                while (inicio >= 0 && !(parte[inicio] == QLatin1Char('(') && d[inicio] == nivel)) --inicio;
                while (fin < parte.size() && !(parte[fin] == QLatin1Char(')') && d[fin] == nivel)) ++fin;
                for (const qsizetype x : oes)
                    if (inicio < x && x < fin && d[x] == nivel) return true;
            }
            return false;
        };
        for (qsizetype i = 0; i < parte.size(); ++i) {
            if (parte[i] != QLatin1Char('=') || enSubconsulta(i) || bajoO(i) ||
                (i > 0 && QStringLiteral("<>!=").contains(parte[i - 1])) ||
                (i + 1 < parte.size() && parte[i + 1] == QLatin1Char('=')))
                continue;
            QString izquierda = parte.left(i);
            while (!izquierda.isEmpty() && (izquierda.back().isSpace() || izquierda.back() == QLatin1Char(')')))
                izquierda.chop(1);
            QString derecha = parte.mid(i + 1).trimmed();
            while (derecha.startsWith(QLatin1Char('(')) && !subconsulta.match(derecha).hasMatch() &&
                   !derecha.startsWith(QLatin1String("(SELECT"), Qt::CaseInsensitive))
                derecha = derecha.mid(1).trimmed();
            const QRegularExpressionMatch a = alFinal.match(izquierda);
            const QList<Columna> ladoA = a.hasMatch() ? resuelve(a.captured(1), a.captured(2)) : QList<Columna>{};
            if (constante.match(derecha).hasMatch()) {
                for (const Columna& c : ladoA) constantes_ << c;
                continue;
            }
            const QRegularExpressionMatch b = alPrincipio.match(derecha);
            const QList<Columna> ladoB = b.hasMatch() ? resuelve(b.captured(1), b.captured(2)) : QList<Columna>{};
            if (izquierda.endsWith(QLatin1String("''")) ||
                (!izquierda.isEmpty() && izquierda.back().isDigit() && ladoA.isEmpty()))
                for (const Columna& c : ladoB) constantes_ << c;
            for (const Columna& x : ladoA)
                for (const Columna& y : ladoB)
                    if (x.first != y.first) pares_.append({x, y});
        }
    }

    // The columns the ORDER BY fixes, a key named by its alias in the select list included.
    void claves()
    {
        static const QRegularExpression alias(referencia() + QStringLiteral("\\s+AS\\s+(\\[[^\\]]*\\]|\\w+)"),
                                              QRegularExpression::CaseInsensitiveOption);
        static const QRegularExpression ordenacion(QStringLiteral("\\s+(ASC|DESC)$"),
                                                   QRegularExpression::CaseInsensitiveOption);
        static const QRegularExpression cotejo(QStringLiteral("\\bCOLLATE\\s+(\\w+)"),
                                               QRegularExpression::CaseInsensitiveOption);
        static const QRegularExpression sola(QStringLiteral("^") + referencia() + QStringLiteral("$"));
        QMap<QString, std::pair<QString, QString>> alias_;
        for (auto m = alias.globalMatch(partes_.value(QStringLiteral("SELECT"))); m.hasNext();) {
            const QRegularExpressionMatch x = m.next();
            alias_.insert(nombre(x.captured(3)), {x.captured(1), x.captured(2)});
        }
        fijas_ = constantes_;
        for (QString k : separa(partes_.value(QStringLiteral("ORDER BY")))) {
            const QRegularExpressionMatch c = cotejo.match(k);
            if (c.hasMatch() && c.captured(1).compare(QLatin1String("BINARY"), Qt::CaseInsensitive) != 0) continue;
            k.remove(cotejo);
            k = k.trimmed().remove(ordenacion).trimmed();
            while (k.startsWith(QLatin1Char('+'))) k = k.mid(1).trimmed();
            const QRegularExpressionMatch x = sola.match(k);
            if (!x.hasMatch()) continue;
            QList<Columna> r = resuelve(x.captured(1), x.captured(2));
            if (r.isEmpty() && x.captured(1).isEmpty() && alias_.contains(nombre(x.captured(2)))) {
                const auto& [t, c2] = alias_.value(nombre(x.captured(2)));
                r = resuelve(t, c2);
            }
            for (const Columna& col : r) fijas_ << col;
        }
    }

    // What the keys fix, through the equalities and the tables' keys.
    void cierra()
    {
        QMap<QString, QSet<QString>> unidas;  // the columns each table is joined or compared by
        for (const auto& [x, y] : pares_) {
            unidas[x.first] << x.second;
            unidas[y.first] << y.second;
        }
        for (const Columna& c : constantes_) unidas[c.first] << c.second;
        for (bool mas = true; mas;) {
            mas = false;
            for (const auto& [x, y] : pares_) {
                if (fijas_.contains(x) && !fijas_.contains(y)) mas = true, fijas_ << y;
                if (fijas_.contains(y) && !fijas_.contains(x)) mas = true, fijas_ << x;
            }
            for (auto t = tablas_.cbegin(); t != tablas_.cend(); ++t) {
                const QString& a = t.key();
                if (filaFija_.contains(a)) continue;
                const auto fija = [&](const QString& c) { return fijas_.contains(Columna{a, c}); };
                bool fijada = false;
                switch (tipo_.value(a)) {
                case Tipo::UnaFila: fijada = true; break;
                case Tipo::Referencia:
                    fijada = !unidas.value(a).isEmpty() && std::all_of(unidas[a].begin(), unidas[a].end(), fija);
                    break;
                case Tipo::Oficina:
                    for (const QStringList& clave : claves_.value(a))
                        fijada = fijada || std::all_of(clave.begin(), clave.end(), fija);
                    break;
                }
                if (!fijada) continue;
                filaFija_ << a;
                mas = true;
                for (const QString& c : columnas_.value(a)) fijas_ << Columna{a, c};
                fijas_ << Columna{a, QStringLiteral("ROWID")};
            }
        }
    }

    enum class Tipo { UnaFila, Referencia, Oficina };

    SqliteDatabase& db_;
    QString texto_;
    QMap<QString, QString> partes_;
    QMap<QString, QString> tablas_;  // name or alias -> table, upper case
    QMap<QString, QSet<QString>> columnas_;
    QMap<QString, QList<QStringList>> claves_;
    QMap<QString, Tipo> tipo_;
    QList<std::pair<Columna, Columna>> pares_;
    QSet<Columna> constantes_, fijas_;
    QSet<QString> filaFija_;
};

QStringList sinOrden(SqliteDatabase& db, const QString& sql) { return OrdenDeConsulta(db, sql).sinOrden(); }

}  // namespace

// Each query whose rows a writer puts in a file ends its ORDER BY with keys that fix every row it gives.
TEST(OrdenDeFicheros, EveryQueryWhoseRowsGoToAFileGivesThemInOneOrder)
{
    TestDb t;
    const QStringList consultas = consultasDeFicheros();
    // The writers of the application block, of the sheet file and of the small applications' file are among them.
    for (const char* n : {"[Consulta Linea PGRRev]", "[Consulta Linea USO]", "[Listado solicitudes <=5]"})
        ASSERT_TRUE(consultas.contains(QLatin1String(n))) << n;
    QStringList fallos;
    for (const QString& n : consultas) {
        QString nombre = n;
        const QStringList sueltas = sinOrden(t.db(), Funciones::DameConsulta(nombre, kUsuarioFicheros));
        if (!sueltas.isEmpty()) fallos << n + QStringLiteral(": ") + sueltas.join(QStringLiteral("; "));
    }
    EXPECT_TRUE(fallos.isEmpty()) << fallos.join(QLatin1Char('\n')).toStdString();
}

// The check names what a text leaves unordered, and nothing where its keys fix every row.
TEST(OrdenDeFicheros, TheCheckNamesWhatAnOrderLeavesOpen)
{
    TestDb t;
    const QString app = QStringLiteral(" = (SELECT CIFNIF FROM TABPARAMS0001) AND %1CODSOL = (SELECT Solicitud FROM "
                                       "TABPARAMS0001)");
    const auto deSolicitud = [&](const char* tabla) {
        const QString p = QLatin1Char('F') + QLatin1String(tabla).mid(3);
        return QStringLiteral(" WHERE %1CIFNIF").arg(p) + app.arg(p);
    };
    const std::pair<QString, QString> casos[] = {
        // A joined table of several rows per row, ordered by the first table alone; and by both.
        {QStringLiteral("SELECT FRPGNUMIMP FROM D00RPG INNER JOIN D00EXP ON FRPGCIFNIF = FEXPCIFNIF AND FRPGCODEXP "
                        "= FEXPCODEXP") +
             deSolicitud("D00RPG") + QStringLiteral(" ORDER BY D00RPG.Id"),
         QStringLiteral("D00EXP")},
        {QStringLiteral("SELECT FRPGNUMIMP FROM D00RPG INNER JOIN D00EXP ON FRPGCIFNIF = FEXPCIFNIF AND FRPGCODEXP "
                        "= FEXPCODEXP") +
             deSolicitud("D00RPG") + QStringLiteral(" ORDER BY D00RPG.Id, D00EXP.Id"),
         QString()},
        // The application's row by a unique index needs no order; by an index that is not unique it does.
        {QStringLiteral("SELECT * FROM D00DEC") + deSolicitud("D00DEC"), QString()},
        {QStringLiteral("SELECT * FROM D00IMP") + deSolicitud("D00IMP"), QStringLiteral("D00IMP")},
        {QStringLiteral("SELECT * FROM D00IMP") + deSolicitud("D00IMP") + QStringLiteral(" ORDER BY +D00IMP.rowid"),
         QString()},
        // A key by an alias of the select list; a key under a collation that may rank two values alike.
        {QStringLiteral("SELECT FSOLCIFNIF AS Nif FROM D00SOL ORDER BY Nif DESC"), QString()},
        {QStringLiteral("SELECT FSOLCIFNIF FROM D00SOL ORDER BY FSOLCIFNIF COLLATE ESPANOL"), QStringLiteral("D00SOL")},
        // An equality inside an OR fixes nothing.
        {QStringLiteral("SELECT * FROM D00DEC WHERE (FDECCIFNIF = '' AND FDECCODSOL = 1) OR FDECCODSOL = 2"),
         QStringLiteral("D00DEC")},
        // A reference table by the columns the text joins it by, under an alias.
        {QStringLiteral("SELECT FPRDNOMBRE FROM D00PAG LEFT JOIN M00PRD AS P ON P.FPRDCODIGO = D00PAG.FPAGCODPRD") +
             deSolicitud("D00PAG") + QStringLiteral(" ORDER BY FPAGNUMIMP, FPAGNUMPA"),
         QString()},
        {QStringLiteral("SELECT FPRDNOMBRE FROM D00PAG, M00PRD AS P") + deSolicitud("D00PAG") +
             QStringLiteral(" ORDER BY FPAGNUMIMP, FPAGNUMPA"),
         QStringLiteral("P (M00PRD)")},
        // Groups: every grouping key fixed, or not.
        {QStringLiteral("SELECT FPACNUMPA, Sum(FPACSUPSEM) FROM D00PAC") + deSolicitud("D00PAC") +
             QStringLiteral(" GROUP BY FPACNUMIMP, FPACNUMPA ORDER BY FPACNUMPA"),
         QStringLiteral("GROUP BY FPACNUMIMP")},
        {QStringLiteral("SELECT FPACNUMPA, Sum(FPACSUPSEM) FROM D00PAC") + deSolicitud("D00PAC") +
             QStringLiteral(" GROUP BY FPACNUMIMP, FPACNUMPA ORDER BY FPACNUMPA, FPACNUMIMP"),
         QString()},
        // What the check does not read.
        {QStringLiteral("SELECT FSOLCIFNIF FROM D00SOL UNION SELECT FDECCIFNIF FROM D00DEC ORDER BY 1"),
         QStringLiteral("a compound SELECT")},
    };
    for (const auto& [sql, esperado] : casos) {
        ASSERT_NE(DbSnapshot::rows(t.db(), QStringLiteral("EXPLAIN ") + sql).value(0).left(7), "<error>")
            << sql.toStdString();
        EXPECT_EQ(sinOrden(t.db(), sql).join(QStringLiteral("; ")), esperado) << sql.toStdString();
    }
}

namespace {

class OrdenDeFicherosBloque : public ::testing::Test, public RemesaFixture {};

}  // namespace

// An applicant with two holdings of one code, the later stored under the lower order number: each enclosure of the
// livestock declaration gives two RPG lines, the block is the same whether SQLite reads the holdings by their code
// or by their order number, and its lines come by the holdings' order numbers, as before the index by code.
TEST_F(OrdenDeFicherosBloque, TwoHoldingsOfOneCodeGiveTheSameBlockWhateverTheIndexes)
{
    completa();
    t.exec(QStringLiteral("UPDATE D00EXP SET FEXPNUMORD = 2"));
    fila(QStringLiteral("D00EXP"), {{"FEXPCIFNIF", kCif},
                                    {"FEXPNUMORD", 1},
                                    {"FEXPCODEXP", QStringLiteral("ES030010000001")},
                                    {"FEXPCODPRV", QStringLiteral("03")},
                                    {"FEXPCODMUN", QStringLiteral("001")},
                                    {"FEXPTIPEXP", 1}});
    ASSERT_TRUE(exporta());
    const QStringList conIndice = lineas();
    const QStringList rpg = lineasDe(QStringLiteral("RPG"));
    ASSERT_EQ(rpg.size(), 2);
    // Holding 1 (cattle alone, stored later) before holding 2 (both kinds of livestock).
    EXPECT_EQ(rpg[0].mid(65, 28).toStdString(), "ES030010000001              ");
    EXPECT_EQ(rpg[1].mid(65, 28).toStdString(), "ES030010000001ES030010000001");

    t.exec(QStringLiteral("DROP INDEX D00EXP_Codigo"));
    vacia();
    ASSERT_TRUE(exporta());
    const QStringList sinIndice = lineas();
    ASSERT_EQ(sinIndice.size(), conIndice.size());
    for (int i = 0; i < sinIndice.size(); ++i) EXPECT_EQ(sinIndice[i], conIndice[i]) << "line " << i + 1;
    EXPECT_TRUE(prompter.errors.isEmpty());
}
