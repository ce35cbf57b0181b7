// The named queries and per-user views that read one applicant's or one application's rows through the user's
// parameter row: where SQLite starts each of them, and their texts against the former ones in an office of several
// applicants with several applications each.
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

#include <algorithm>

#include "applications/solicitud.h"
#include "shell/ado_fixture.h"
#include "shell/consultas_anteriores.h"
#include "shell/db/funciones_consultas.h"
#include "shell/db/funciones_solicitud.h"
#include "shell/db/query_catalog.h"
#include "shell/db/tabparams.h"
#include "shell/db_snapshot.h"

namespace {

const QString kUsuarioConsultas = QStringLiteral("0001");

// The parameter row's applicant or application: a column read through the table, or the value read alone.
bool leeSolicitanteDirecto(const QString& texto)
{
    static const QRegularExpression columna(
        QStringLiteral("TABPARAMS\\{u\\}\\]?\\s*\\.\\s*\\[?(CIFNIF|Solicitud)\\b|"
                       "SELECT\\s+\\[?(CIFNIF|Solicitud)\\]?\\s+FROM\\s+\\[?TABPARAMS\\{u\\}"),
        QRegularExpression::CaseInsensitiveOption);
    return columna.match(texto).hasMatch();
}

// The per-user views: name with "{u}" for the user's code, and the text they select.
const QMap<QString, QString>& vistasDeUsuario()
{
    static const QMap<QString, QString> vistas = [] {
        QMap<QString, QString> m;
        static const QRegularExpression vista(QStringLiteral("^CREATE VIEW '([^']*\\{u\\})' AS (.*?);?\\s*$"));
        for (const QString& linea : TabParams::creationScript(QStringLiteral("{u}")).split(QLatin1Char('\n'))) {
            const QRegularExpressionMatch c = vista.match(linea);
            if (c.hasMatch()) m.insert(c.captured(1), c.captured(2));
        }
        return m;
    }();
    return vistas;
}

bool leeSolicitante(const QString& texto, int profundidad = 0)
{
    if (leeSolicitanteDirecto(texto)) return true;
    if (profundidad > 3) return false;
    for (auto v = vistasDeUsuario().cbegin(); v != vistasDeUsuario().cend(); ++v)
        if (texto.contains(v.key()) && leeSolicitante(v.value(), profundidad + 1)) return true;
    return false;
}

QString conUsuario(QString texto)
{
    return texto.replace(QStringLiteral("{u}"), kUsuarioConsultas).replace(QStringLiteral("{r}"), QStringLiteral("01"));
}

struct ConsultaSolicitante {
    QString nombre;  // the catalogue's name, or the view's with "{u}"
    QString sql;     // as the program runs it for user 0001
};

// Every catalogue text and per-user view that reads the parameter row's applicant or application.
QList<ConsultaSolicitante> consultasDelSolicitante()
{
    QList<ConsultaSolicitante> out;
    const QueryCatalog& catalogo = QueryCatalog::instance();
    for (const QString& n : catalogo.names()) {
        if (!leeSolicitante(catalogo.text(n))) continue;
        QString nombre = n;
        out.append({n, Funciones::DameConsulta(nombre, kUsuarioConsultas, QStringLiteral("01"))});
    }
    for (auto v = vistasDeUsuario().cbegin(); v != vistasDeUsuario().cend(); ++v)
        if (leeSolicitante(v.value()))
            out.append({v.key(), QStringLiteral("SELECT * FROM [%1]").arg(conUsuario(v.key()))});
    return out;
}

// The tables a query reads, with the views it reads: the table each name or alias stands for, and the columns of each
// that the text compares for equality (or IN) with something else than that table's own columns, which is what its
// joins and conditions give a search of that table whatever order SQLite joins the tables in. A column named alone
// belongs to the text's tables that have it. Taken generously (a comparison inside an OR or a CASE counts too): more
// columns only make the check stricter.
struct TablasDeConsulta {
    QSet<QString> datos;                      // the office's data tables (D00, T00), upper case
    QMap<QString, QString> tablaDe;           // table name or alias, upper case -> table
    QMap<QString, QSet<QString>> igualdades;  // table -> columns, upper case

    // The table a step of the plan reads, by the name or alias the plan gives it.
    QString tabla(const QString& nombre) const { return tablaDe.value(nombre.toUpper(), nombre.toUpper()); }
};

TablasDeConsulta tablasDeConsulta(SqliteDatabase& db, const QString& sql)
{
    QString texto = sql;
    QStringList leidas;
    for (bool mas = true; mas;) {
        mas = false;
        for (const QString& v : DbSnapshot::names(db, QStringLiteral("view")))
            if (!leidas.contains(v) && texto.contains(v, Qt::CaseInsensitive)) {
                leidas << v;
                texto += QLatin1Char('\n') +
                         DbSnapshot::rows(db, QStringLiteral("SELECT sql FROM sqlite_master WHERE name = ?"), {v})
                             .value(0)
                             .mid(2);
                mas = true;
            }
    }
    static const QRegularExpression literal(QStringLiteral("'(?:[^']|'')*'"));
    texto.replace(literal, QStringLiteral("''"));

    TablasDeConsulta out;
    QMap<QString, QString>& tablaDe = out.tablaDe;
    QMap<QString, QStringList> duenosDeColumna;  // column, upper case -> tables that have it
    for (const QString& t : DbSnapshot::names(db, QStringLiteral("table"))) {
        if (t.startsWith(QLatin1String("D00")) || t.startsWith(QLatin1String("T00"))) out.datos << t.toUpper();
        const QRegularExpression nombre(QStringLiteral("\\b%1\\b").arg(t), QRegularExpression::CaseInsensitiveOption);
        if (!nombre.match(texto).hasMatch()) continue;
        tablaDe.insert(t.toUpper(), t.toUpper());
        for (const QString& c : DbSnapshot::rows(db, QStringLiteral("SELECT name FROM pragma_table_info(?)"), {t}))
            duenosDeColumna[c.mid(2).toUpper()] << t.toUpper();
    }
    static const QRegularExpression alias(
        QStringLiteral("(?:\\bFROM|\\bJOIN|,)\\s*\\[?(\\w+)\\]?\\s+(?:AS\\s+)?(\\w+)"),
        QRegularExpression::CaseInsensitiveOption);
    static const QStringList palabras = {QStringLiteral("ON"),     QStringLiteral("WHERE"),  QStringLiteral("INNER"),
                                         QStringLiteral("LEFT"),   QStringLiteral("CROSS"),  QStringLiteral("JOIN"),
                                         QStringLiteral("GROUP"),  QStringLiteral("ORDER"),  QStringLiteral("UNION"),
                                         QStringLiteral("HAVING"), QStringLiteral("LIMIT"),  QStringLiteral("USING"),
                                         QStringLiteral("OUTER"),  QStringLiteral("NATURAL")};
    for (auto it = alias.globalMatch(texto); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QString t = m.captured(1).toUpper(), a = m.captured(2).toUpper();
        if (tablaDe.contains(t) && !palabras.contains(a) && !tablaDe.contains(a)) tablaDe.insert(a, t);
    }
    // The data-table columns a reference names: "T.C", "[T].[C]", an alias's, or a column named alone.
    const auto columnas = [&](const QRegularExpressionMatch& m) {
        const auto limpio = [](QString n) { return n.remove(QLatin1Char('[')).remove(QLatin1Char(']')).toUpper(); };
        const QString calificador = limpio(m.captured(QStringLiteral("tabla")));
        const QString columna = limpio(m.captured(QStringLiteral("columna")));
        QList<std::pair<QString, QString>> out;
        if (!calificador.isEmpty()) {
            if (tablaDe.contains(calificador) && duenosDeColumna.value(columna).contains(tablaDe.value(calificador)))
                out.append({tablaDe.value(calificador), columna});
        } else {
            for (const QString& t : duenosDeColumna.value(columna)) out.append({t, columna});
        }
        return out;
    };
    static const QString ref =
        QStringLiteral("(?:(?<tabla>\\[[^\\]]*\\]|\\w+)\\s*\\.\\s*)?(?<columna>\\[[^\\]]*\\]|\\w+)");
    static const QRegularExpression alFinal(ref + QStringLiteral("$"));
    static const QRegularExpression alPrincipio(QStringLiteral("^") + ref);
    static const QRegularExpression enLista(ref + QStringLiteral("\\)*\\s+IN\\s*\\("),
                                            QRegularExpression::CaseInsensitiveOption);
    const auto anota = [&](const QList<std::pair<QString, QString>>& de,
                           const QList<std::pair<QString, QString>>& con) {
        for (const auto& [t, c] : de)
            if (std::none_of(con.cbegin(), con.cend(), [&](const auto& o) { return o.first == t; }))
                out.igualdades[t] << c;
    };
    for (qsizetype i = 0; i < texto.size(); ++i) {
        if (texto[i] != QLatin1Char('=') || (i > 0 && QStringLiteral("<>!=").contains(texto[i - 1])) ||
            (i + 1 < texto.size() && texto[i + 1] == QLatin1Char('=')))
            continue;
        QString izquierda = texto.left(i).right(300);
        while (!izquierda.isEmpty() && (izquierda.back().isSpace() || izquierda.back() == QLatin1Char(')')))
            izquierda.chop(1);
        QString derecha = texto.mid(i + 1, 300);
        while (!derecha.isEmpty() && (derecha.front().isSpace() || derecha.front() == QLatin1Char('(')))
            derecha.remove(0, 1);
        const auto a = columnas(alFinal.match(izquierda));
        const auto b = columnas(alPrincipio.match(derecha));
        anota(a, b);
        anota(b, a);
    }
    for (auto it = enLista.globalMatch(texto); it.hasNext();) anota(columnas(it.next()), {});
    return out;
}

// What the plan reads of the office beyond the applicant: a step that scans a whole data table (its own or a work
// table) or builds SQLite's automatic index from every row of one, and a first data table searched by something else
// than an applicant's CIF/NIF.
QStringList lecturasDeLaOficina(SqliteDatabase& db, const QString& sql)
{
    static const QRegularExpression paso(QStringLiteral("^(SCAN|SEARCH) (\\S+)( USING AUTOMATIC)?"));
    static const QRegularExpression porSolicitante(QStringLiteral("CIFNIF=\\?"),
                                                   QRegularExpression::CaseInsensitiveOption);
    const TablasDeConsulta consulta = tablasDeConsulta(db, sql);
    QStringList out;
    bool primera = true;
    for (const QString& fila : DbSnapshot::rows(db, QStringLiteral("EXPLAIN QUERY PLAN ") + sql)) {
        const QString texto = fila.section(QLatin1Char('|'), 3).mid(2);
        const QRegularExpressionMatch m = paso.match(texto);
        const bool datos = m.hasMatch() && consulta.datos.contains(consulta.tabla(m.captured(2)));
        if (fila.startsWith(QLatin1String("<error>")) ||
            (datos && (m.captured(1) == QLatin1String("SCAN") || m.hasCaptured(3))))
            out << texto;
        else if (datos && primera && !porSolicitante.match(texto).hasMatch())
            out << QStringLiteral("starts from ") + texto;
        if (datos) primera = false;
    }
    return out;
}

// What a search of a data table after the first table of its SELECT (or in a subquery run for each row of an outer
// one) leaves unused: fewer leading columns of its index than the query gives equalities for, or the applicant's
// CIF/NIF alone after a table that gives several rows. Either reads rows of the applicant for nothing on every row
// of the tables before it, and grows with the square of the application.
QStringList busquedasSinSuClave(SqliteDatabase& db, const QString& sql)
{
    struct Paso {
        int id = 0, padre = 0;
        QString texto, tabla, indice;
        QStringList iguales;   // the index columns the search is given equalities for
        bool bucle = false;    // a loop over rows: a table's or a subquery's, or the union of several searches
        bool unaFila = false;  // of one row at most: the parameter row, or a whole unique key
    };
    static const QRegularExpression lectura(QStringLiteral(
        "^(SCAN|SEARCH) (\\S+)(?: USING (?:(?:COVERING )?INDEX (\\S+)|INTEGER PRIMARY KEY) \\((.*)\\))?"));
    static const QRegularExpression igual(QStringLiteral("^(\\w+)=\\?$"));
    const TablasDeConsulta consulta = tablasDeConsulta(db, sql);
    QList<Paso> plan;
    for (const QString& fila : DbSnapshot::rows(db, QStringLiteral("EXPLAIN QUERY PLAN ") + sql)) {
        Paso p;
        p.id = fila.section(QLatin1Char('|'), 0, 0).mid(2).toInt();
        p.padre = fila.section(QLatin1Char('|'), 1, 1).mid(2).toInt();
        p.texto = fila.section(QLatin1Char('|'), 3).mid(2);
        p.bucle = p.texto.startsWith(QLatin1String("MULTI-INDEX OR"));
        const QRegularExpressionMatch m = lectura.match(p.texto);
        if (m.hasMatch()) {
            p.bucle = true;
            p.tabla = consulta.tabla(m.captured(2));
            p.indice = m.captured(3);
            for (const QString& t : m.captured(4).split(QStringLiteral(" AND "))) {
                const QRegularExpressionMatch c = igual.match(t);
                if (c.hasMatch()) p.iguales << c.captured(1).toUpper();
            }
            const bool unico =
                !p.indice.isEmpty() &&
                DbSnapshot::rows(db,
                                 QStringLiteral("SELECT \"unique\", (SELECT count(*) FROM pragma_index_info(?)) "
                                                "FROM pragma_index_list(?) WHERE name = ?"),
                                 {p.indice, p.tabla, p.indice})
                        .value(0) == QStringLiteral("i:1|i:%1").arg(p.iguales.size());
            p.unaFila = p.tabla.startsWith(QLatin1String("TABPARAMS")) || p.iguales == QStringList{"ROWID"} || unico;
        }
        plan.append(p);
    }
    QMap<int, int> posicion;
    for (int i = 0; i < plan.size(); ++i) posicion.insert(plan[i].id, i);
    QStringList out;
    for (int i = 0; i < plan.size(); ++i) {
        const Paso& p = plan[i];
        if (!consulta.datos.contains(p.tabla) || p.indice.isEmpty() || !p.texto.startsWith(QLatin1String("SEARCH")))
            continue;
        // The tables SQLite reads before it in its SELECT, and whether the SELECT runs once per outer row.
        bool variasFilas = false;
        for (int j = 0; j < i; ++j)
            if (plan[j].padre == p.padre && plan[j].bucle) variasFilas = variasFilas || !plan[j].unaFila;
        bool correlada = false;
        for (int a = p.padre; posicion.contains(a); a = plan[posicion.value(a)].padre)
            correlada = correlada || plan[posicion.value(a)].texto.startsWith(QLatin1String("CORRELATED"));
        // A table after one row (the application's header, the applicant) is searched once: nothing is read again.
        if (!variasFilas && !correlada) continue;
        QStringList clave;
        for (const QString& c :
             DbSnapshot::rows(db, QStringLiteral("SELECT name FROM pragma_index_info(?) ORDER BY seqno"), {p.indice}))
            clave << c.mid(2).toUpper();
        const QSet<QString> dadas = consulta.igualdades.value(p.tabla);
        qsizetype prefijo = 0;
        while (prefijo < clave.size() && dadas.contains(clave[prefijo])) ++prefijo;
        if (p.iguales.size() < prefijo)
            out << QStringLiteral("%1 (%2 of the %3 columns of %4 its query gives equalities for)")
                       .arg(p.texto)
                       .arg(p.iguales.size())
                       .arg(prefijo)
                       .arg(p.indice);
        else if (p.iguales.size() == 1 && p.iguales.first().endsWith(QLatin1String("CIFNIF")) && !p.unaFila &&
                 dadas.size() > (dadas.contains(p.iguales.first()) ? 1 : 0))
            out << p.texto + QStringLiteral(" (the applicant's CIF/NIF alone, where its query gives it more)");
    }
    return out;
}

// The queries of one applicant that start from other rows than the applicant's, each with its reason.
const QMap<QString, QString>& empiezanPorOtraClave()
{
    static const QMap<QString, QString> m = {
        {QStringLiteral("[Distribución catastral]"),
         QStringLiteral("the lines of every applicant on one SIGPAC enclosure, found by the enclosure's index")},
    };
    return m;
}

}  // namespace

// A query of one applicant or application starts from that applicant's rows, found through an index: a scan of a
// whole table makes every validation, print or archive run of an office grow with the square of its size.
TEST(ConsultasDelSolicitante, EachStartsFromTheApplicantsRowsThroughAnIndex)
{
    TestDb t;
    QStringList nombres, fallos;
    for (const ConsultaSolicitante& c : consultasDelSolicitante()) {
        nombres << c.nombre;
        QStringList r = lecturasDeLaOficina(t.db(), c.sql);
        if (empiezanPorOtraClave().contains(c.nombre) && !r.isEmpty() && r.first().startsWith(QLatin1String("starts")))
            r.removeFirst();
        if (!r.isEmpty()) fallos << c.nombre + QStringLiteral(": ") + r.join(QStringLiteral("; "));
    }
    for (const char* n :
         {"[PAC para control 317]", "[Guarda historico de parcelas catastrales]", "[PAC para control 204]",
          "[Consulta linea I38]", "[Distribución catastral]", "Superficie usada agricola completar DOS{u}"})
        EXPECT_TRUE(nombres.contains(QString::fromUtf8(n))) << n;
    EXPECT_TRUE(fallos.isEmpty()) << fallos.join(QLatin1Char('\n')).toStdString();
}

// After the first table, each table a query of one applicant joins is searched by the whole key the join gives it:
// a search by part of it, or by the applicant's CIF/NIF alone, reads the applicant's rows again for each row.
TEST(ConsultasDelSolicitante, EachJoinAfterTheFirstTableUsesTheWholeKeyItHas)
{
    TestDb t;
    QStringList fallos;
    for (const ConsultaSolicitante& c : consultasDelSolicitante()) {
        const QStringList r = busquedasSinSuClave(t.db(), c.sql);
        if (!r.isEmpty()) fallos << c.nombre + QStringLiteral(": ") + r.join(QStringLiteral("; "));
    }
    EXPECT_TRUE(fallos.isEmpty()) << fallos.join(QLatin1Char('\n')).toStdString();
}

// The check itself, on joins whose order is forced: each search that leaves part of its key is found, and the sound
// join is not.
TEST(ConsultasDelSolicitante, ASearchWithoutItsWholeKeyIsFound)
{
    TestDb t;
    const QString parcelas = QStringLiteral(" WHERE FPAGCIFNIF = '11111111H' AND FPAGCODSOL = 1");
    const QString lineas = QStringLiteral(
        "FPACCIFNIF = FPAGCIFNIF AND FPACCODSOL = FPAGCODSOL AND FPACNUMIMP = FPAGNUMIMP AND FPACNUMPA = FPAGNUMPA");
    const QString recinto = QStringLiteral(
        "FPCACIFNIF = FPACCIFNIF AND FPCACODPRV = FPACCODPRV AND FPCACODMUN = FPACCODMUN AND FPCAPOLIGO = FPACPOLIGO "
        "AND FPCAPARCE = FPACPARCE AND FPCARECINT = FPACRECINT");
    const struct {
        QString sql;
        const char* hallazgo;  // nullptr: none
    } casos[] = {
        // Each parcel's enclosures read before its lines: the applicant's every enclosure for each parcel.
        {QStringLiteral("SELECT FPACNUMPAC FROM D00PAG CROSS JOIN D00PCA ON FPCACIFNIF = FPAGCIFNIF CROSS JOIN D00PAC "
                        "ON ") +
             lineas + QStringLiteral(" AND ") + recinto + parcelas,
         "SEARCH D00PCA USING COVERING INDEX IndicePCA (FPCACIFNIF=?) (1 of the 6 columns"},
        // The parcel's entitlement by its type, which no index of the table holds: the applicant's every one.
        {QStringLiteral("SELECT FDERSUPERF FROM D00PAG CROSS JOIN D00DER ON FDERCIFNIF = FPAGCIFNIF AND FDERTIPDER = "
                        "FPAGTIPDER") +
             parcelas,
         "SEARCH D00DER USING INDEX D00DER_CifNif (FDERCIFNIF=?) (the applicant's CIF/NIF alone"},
        // A subquery run for each parcel, by an alias, that leaves the form out of its search.
        {QStringLiteral("SELECT (SELECT sum(l.FPACSUPSEM) FROM D00PAC l WHERE l.FPACCIFNIF = FPAGCIFNIF AND "
                        "l.FPACCODSOL = FPAGCODSOL AND +l.FPACNUMIMP = FPAGNUMIMP) FROM D00PAG") +
             parcelas,
         "SEARCH l USING INDEX IndicePAC (FPACCIFNIF=? AND FPACCODSOL=?) (2 of the 3 columns"},
        {QStringLiteral("SELECT FPACNUMPAC FROM D00PAG CROSS JOIN D00PAC ON ") + lineas +
             QStringLiteral(" CROSS JOIN D00PCA ON ") + recinto + parcelas,
         nullptr},
    };
    for (const auto& c : casos) {
        const QStringList r = busquedasSinSuClave(t.db(), c.sql);
        if (!c.hallazgo) {
            EXPECT_TRUE(r.isEmpty()) << r.join(QLatin1Char('\n')).toStdString();
        } else {
            ASSERT_EQ(r.size(), 1) << c.sql.toStdString() << "\n" << r.join(QLatin1Char('\n')).toStdString();
            EXPECT_TRUE(r.first().startsWith(QLatin1String(c.hallazgo))) << r.first().toStdString();
        }
    }
}

// The lines of control 204 are the application's own lines and the other applicants' lines on the same enclosures,
// found from them: the own lines are read once and serve both. Read again for the others, they cost the validation
// of a large application as much once more.
TEST(ConsultasDelSolicitante, Control204ReadsTheApplicationsLinesOnce)
{
    TestDb t;
    QString nombre = QStringLiteral("[PAC para control 204]");
    const QString sql = Funciones::DameConsulta(nombre, kUsuarioConsultas, QStringLiteral("01"));
    static const QRegularExpression propias(
        QStringLiteral("SEARCH D00PAC USING (COVERING )?INDEX \\S+ \\(FPACCIFNIF=\\?"));
    const QStringList plan = DbSnapshot::rows(t.db(), QStringLiteral("EXPLAIN QUERY PLAN ") + sql);
    EXPECT_EQ(plan.filter(propias).size(), 1) << plan.join(QLatin1Char('\n')).toStdString();
}

namespace {

using ValoresFila = QList<std::pair<QString, QVariant>>;

// An office of four applicants with three applications each (the third an allegation), holding rows in every table
// the queries of one applicant read. Rows are made as the program makes them (the data object's empty row of the
// table, the values given, its insert; applications through InsertaSolicitudNueva), and not in the order of any
// index: applicants, applications, parcels and lines are saved out of their numbers' order, as renumbering,
// allegations and imports leave them.
class OficinaVarias : public AdoFixture {
public:
    const QStringList cifs = {QStringLiteral("11111111H"), QStringLiteral("22222222J"), QStringLiteral("33333333P"),
                              QStringLiteral("44444444A")};

    OficinaVarias()
    {
        EXPECT_FALSE(Funciones::CrearTablaParametros(t.db(), kUsuarioConsultas));
        // A diagnostic that answers sheet records of its own.
        t.exec(QStringLiteral("UPDATE M00VAL SET FVALINCDES = 'C', FVALEFEPAG = 1 WHERE FVALNUMINC = 216"));
        EXPECT_FALSE(datos.AbrirTransaccion());
        for (int a : {2, 0, 3, 1}) solicitante(a);
        for (int s : {2, 1, 3})
            for (int a : {1, 3, 0, 2}) solicitud(a, s);
        EXPECT_FALSE(datos.ConfirmarTransaccion());
    }

    // The parameter rows the office is read with: each application alone, then once per enclosure line of it, with
    // the line's parcel, enclosure and crop, a livestock communication and an incidence sheet of the applicant.
    QList<TabParams::Parameters> parametros()
    {
        QList<TabParams::Parameters> out;
        for (const QString& cif : cifs) {
            for (int s = 1; s <= 3; ++s) {
                TabParams::Parameters sola{{QStringLiteral("CIFNIF"), cif}, {QStringLiteral("Solicitud"), s}};
                for (const char* c : {"Impreso", "PA", "Provincia", "Municipio", "Poligono", "Parcela", "Recinto",
                                      "CodPrd", "Comunicacion", "NumFic", "NumVal", "NumDia"})
                    sola.append({QLatin1String(c), QVariant()});
                out.append(sola);
                const QStringList lineas = DbSnapshot::rows(
                    t.db(),
                    QStringLiteral("SELECT FPACNUMIMP, FPACNUMPA, FPACCODPRV, FPACCODMUN, FPACPOLIGO, FPACPARCE, "
                                   "FPACRECINT, FPAGCODPRD FROM D00PAC JOIN D00PAG ON FPAGCIFNIF = FPACCIFNIF AND "
                                   "FPAGCODSOL = FPACCODSOL AND FPAGNUMIMP = FPACNUMIMP AND FPAGNUMPA = FPACNUMPA "
                                   "WHERE FPACCIFNIF = ? AND FPACCODSOL = ? ORDER BY D00PAC.Id"),
                    {cif, s});
                const QStringList incidencias = DbSnapshot::rows(
                    t.db(),
                    QStringLiteral("SELECT FFIANUMERO, FFIANUMVAL, FFIANUMDIA FROM D00FIA WHERE FFIACIFNIF = ? "
                                   "ORDER BY Id"),
                    {cif});
                for (int k = 0; k < lineas.size(); ++k) {
                    QStringList l = lineas[k].split(QLatin1Char('|'));
                    for (QString& v : l) v = v.mid(2);
                    const QStringList i = incidencias[k % incidencias.size()].split(QLatin1Char('|'));
                    out.append({{QStringLiteral("CIFNIF"), cif},
                                {QStringLiteral("Solicitud"), s},
                                {QStringLiteral("Impreso"), l[0].toInt()},
                                {QStringLiteral("PA"), l[1].toInt()},
                                {QStringLiteral("Provincia"), l[2]},
                                {QStringLiteral("Municipio"), l[3]},
                                {QStringLiteral("Poligono"), l[4].toInt()},
                                {QStringLiteral("Parcela"), l[5].toInt()},
                                {QStringLiteral("Recinto"), l[6].toInt()},
                                {QStringLiteral("CodPrd"), l[7]},
                                {QStringLiteral("Comunicacion"), 1 + k % 2},
                                {QStringLiteral("NumFic"), i[0].mid(2).toInt()},
                                {QStringLiteral("NumVal"), k % 3 == 2 ? QVariant() : QVariant(i[1].mid(2).toInt())},
                                {QStringLiteral("NumDia"), i[2].mid(2).toInt()}});
                }
            }
        }
        return out;
    }

private:
    void fila(const QString& tabla, const ValoresFila& valores)
    {
        ASSERT_FALSE(datos.InicializaTabla(tabla)) << tabla.toStdString();
        for (const auto& [campo, valor] : valores) datos.Campo(tabla, campo, valor);
        const Error e = datos.Nuevo(tabla, false);
        ASSERT_FALSE(e) << tabla.toStdString() << ": " << e.description.toStdString();
    }
    // A row of the applicant's, keyed by the table's CIF/NIF column (and its application column, when given).
    void de(const char* tabla, int a, const ValoresFila& valores, const char* columnaSol = nullptr, int s = 0)
    {
        const QString pre = QLatin1Char('F') + QLatin1String(tabla).mid(3);
        ValoresFila v{{pre + QStringLiteral("CIFNIF"), cifs[a]}};
        if (columnaSol) v.append({pre + QLatin1String(columnaSol), s});
        fila(QLatin1String(tabla), v + valores);
    }
    void deSolicitud(const char* tabla, int a, int s, const ValoresFila& valores)
    {
        de(tabla, a, valores, "CODSOL", s);
    }

    // SIGPAC enclosures (province 03, municipality 005 by its cadastral code): each applicant holds some, and
    // applicants 0 and 1 share two, as do 0 and 2 one.
    static QList<int> recintosDe(int a)
    {
        static const QList<int> r[] = {{0, 1, 2, 3}, {4, 1, 2}, {5, 3, 0}, {4, 5}};
        return r[a];
    }
    static ValoresFila recinto(int k, const char* pre)
    {
        const QString p = QLatin1String(pre);
        return {{p + QStringLiteral("CODPRV"), QStringLiteral("03")},
                {p + QStringLiteral("CODMUN"), QStringLiteral("005")},
                {p + QStringLiteral("POLIGO"), 7},
                {p + QStringLiteral("PARCE"), 100 + k % 4},
                {p + QStringLiteral("RECINT"), 1 + k}};
    }

    void solicitante(int a)
    {
        // Applicants 1 and 2 share their name, as two farmers of one family may.
        const QString apellido = a == 1 || a == 2 ? QStringLiteral("GARCÍA") : QStringLiteral("LÓPEZ %1").arg(a);
        de("D00SOL", a,
           {{"FSOLAPELL1", apellido},
            {"FSOLAPELL2", QStringLiteral("PÉREZ")},
            {"FSOLNOMBRE", QStringLiteral("JUAN")},
            {"FSOLCODPRV", QStringLiteral("03")},
            {"FSOLCODMUN", QStringLiteral("001")},
            {"FSOLFECNAC", QStringLiteral("1960-05-17")}});
        de("D00BSO", a,
           {{"FBSOCODBAN", QStringLiteral("2100")},
            {"FBSOCODSUC", QStringLiteral("0001")},
            {"FBSODIGCON", QStringLiteral("12")},
            {"FBSOCUENTA", QStringLiteral("1234567890")}});
        const QList<int> recintos = recintosDe(a);
        for (int i = recintos.size() - 1; i >= 0; --i) {
            const int k = recintos[i];
            static const char* const usos[] = {"PA", "TA", "PS"};
            de("D00PCA", a,
               recinto(k, "FPCA") + ValoresFila{{"FPCANUMORD", i + 1},
                                                {"FPCASUPCAT", 2.5 + k},
                                                {"FPCACODUSO", QLatin1String(usos[k % 3])},
                                                {"FPCACAP", 80 + k},
                                                {"FPCACOEAUT", 5},
                                                {"FPCANUMALM", k}});
        }
        // Livestock: holdings, ear tags and their communications of deaths and moves.
        for (int e : {2, 1})
            de("D00EXP", a,
               {{"FEXPNUMORD", e},
                {"FEXPCODEXP", QStringLiteral("ES0300100%1%2").arg(a).arg(e)},
                {"FEXPPARAJE", QStringLiteral("PARAJE %1").arg(e)},
                {"FEXPCODPRV", QStringLiteral("03")},
                {"FEXPCODMUN", e == 1 ? QStringLiteral("001") : QStringLiteral("002")},
                {"FEXPSUPERF", 10.5 * e},
                {"FEXPCENUGM", 1.25 * e}});
        static const char* const tipos[] = {"V", "N", "X", "V"};
        for (int c : {3, 0, 2, 1})
            de("D00CRO", a,
               {{"FCRONUMIDE", QStringLiteral("ES%1000%2").arg(a).arg(c)},
                {"FCRONUMORD", 4 - c},
                {"FCROTIPO", QLatin1String(tipos[c])},
                {"FCROSEXO", QStringLiteral("H")}});
        for (int com : {2, 1}) {
            de("D00BAJ", a,
               {{"FBAJNUMCOM", com},
                {"FBAJFECBAJ", QStringLiteral("2013-03-0%1").arg(com)},
                {"FBAJBOVBAJ", com},
                {"FBAJCODPRV", QStringLiteral("03")}});
            for (int c : {com, com + 1})
                de("D00BAC", a,
                   {{"FBACNUMCOM", com},
                    {"FBACNUMORD", 3 - c + com},
                    {"FBACNUMBAJ", QStringLiteral("ES%1000%2").arg(a).arg(c)}});
            de("D00TRA", a,
               {{"FTRANUMCOM", com},
                {"FTRAFECHA", QStringLiteral("2013-04-0%1").arg(com)},
                {"FTRACODPRV", QStringLiteral("03")},
                {"FTRANUMANI", 10 * com}});
            for (int e : {2, 1})
                de("D00TRE", a,
                   {{"FTRENUMCOM", com},
                    {"FTRENUMORD", e},
                    {"FTRECODEXP", QStringLiteral("ES0300100%1%2").arg(a).arg(e)},
                    {"FTREORDEXP", e}});
            for (int c : {2, 0})
                de("D00TRC", a,
                   {{"FTRCNUMCOM", com},
                    {"FTRCNUMORD", 3 - c},
                    {"FTRCNUMIDE", QStringLiteral("ES%1000%2").arg(a).arg(c)}});
        }
        // Entitlements pre-loaded from the agency's file, one of them already taken over.
        for (int d : {3, 1, 2}) {
            const ValoresFila v{{"FDAXNUMORD", d},
                                {"FDAXID", QStringLiteral("ES03%1%2").arg(a).arg(d)},
                                {"FDAXNUMDER", d % 2},
                                {"FDAXTIPDER", 2},
                                {"FDAXIMPORT", 100.5 * d}};
            de("D00DAX", a, v);
            if (d == 2) {
                ValoresFila der;
                for (const auto& [c, x] : v) der.append({QStringLiteral("FDER") + c.mid(4), x});
                de("D00DER", a, der);
            }
        }
        // Entitlements of set-aside, and of livestock without justified area.
        for (int d : {5, 4, 6})
            de("D00DER", a,
               {{"FDERNUMORD", d},
                {"FDERID", QStringLiteral("ES03%1%2").arg(a).arg(d)},
                {"FDERNUMDER", d},
                {"FDERTIPDER", d == 6 ? 1 : 3},
                {"FDERJUSSUP", d == 5 ? 1 : 0},
                {"FDERSUPERF", 0.5 * d}});
        for (int n : {2, 1})
            de("D00CNL", a, {{"FCNLNOMBRE", QStringLiteral("CULTIVO %1").arg(n)}, {"FCNLSUPERF", 1.5 * n}});
        // Incidence sheets with their lines of each kind, and the agency's diagnostics they answer.
        for (int f : {2, 1}) {
            de("D00FIC", a,
               {{"FFICNUMERO", f},
                {"FFICNUMVAL", 40 + f},
                {"FFICESTADO", a == 3 ? 0 : 2 + f},
                {"FFICFECREG", a == 3 ? QVariant() : QVariant(QStringLiteral("2013-06-0%1").arg(f))}});
            for (int d : {2, 1}) {
                const ValoresFila clave{{"FFIANUMERO", f}, {"FFIANUMVAL", 40 + f}, {"FFIANUMDIA", d}};
                de("D00FIA", a,
                   clave +
                       ValoresFila{{"FFIAINCIDE", d == 1 ? 216 : 204},
                                   {"FFIACODPRD", d == 1 ? QStringLiteral("001") : QStringLiteral("104")},
                                   {"FFIACODVAR", QStringLiteral("...")},
                                   {"FFIANUMPAC", 1},
                                   {"FFIANUMPAR", d}} +
                       recinto(recintosDe(a)[0], "FFIA"));
                for (int o : {2, 1}) {
                    ValoresFila p;
                    for (const auto& [c, x] : clave) p.append({QStringLiteral("FFIP") + c.mid(4), x});
                    de("D00FIP", a,
                       p +
                           ValoresFila{{"FFIPORDEN", o},
                                       {"FFIPCODPRD", QStringLiteral("001")},
                                       {"FFIPCODVAR", QStringLiteral("...")},
                                       {"FFIPSUPSEM", 0.5 * o}} +
                           recinto(recintosDe(a)[0], "FFIP"));
                }
                de("D00FIG", a, {{"FFIGNUMERO", f}, {"FFIGNUMVAL", 40 + f}, {"FFIGNUMDIA", d}, {"FFIGINCIDE", 301}});
                de("D00FIO", a, {{"FFIONUMERO", f}, {"FFIONUMVAL", 40 + f}, {"FFIONUMDIA", d}, {"FFIOINCIDE", 401}});
            }
        }
        // Diagnostics: general ones (no enclosure) and ones of an enclosure, some already answered; one repeated.
        for (int i : {3, 0, 4, 1, 2, 1}) {
            const bool general = i % 2 == 0;
            ValoresFila v{{"FINCNUMVAL", 41 + i % 2},
                          {"fIncNumDia", i},
                          {"fIncCifNif", cifs[a]},
                          {"FINCPRIVAL", 41},
                          {"FINCULTVAL", 41 + i % 2},
                          {"FINCVALDES", i >= 3 ? QVariant(42) : QVariant()},
                          {"CD_CRITERI", i % 3 ? 204 : 216},
                          {"LG_ACEPTAD", i == 1 ? QStringLiteral("V") : QStringLiteral("F")},
                          {"CD_NUMPAC", 1},
                          {"NU_IDPARC", 1 + i % 3}};
            // The import leaves the location of a general one empty (Null).
            const int k = recintosDe(a)[0];
            v += ValoresFila{{"CD_PROVINC", general ? QVariant() : QVariant(QStringLiteral("03"))},
                             {"CD_MUNICIP", general ? QVariant() : QVariant(QStringLiteral("005"))},
                             {"CD_POLIGON", general ? QVariant() : QVariant(7)},
                             {"CD_PARCELA", general ? QVariant() : QVariant(100 + k % 4)},
                             {"CD_RECINTO", general ? QVariant() : QVariant(1 + k)}};
            fila(QStringLiteral("D00INC"), v);
        }
    }

    // The application's parcels: (form, parcel, crop, variety, aid lines) and the enclosures of its lines.
    struct ParcelaFija {
        int impreso, pa;
        const char* cultivo;
        const char* variedad;
        const char* lineas;
    };

    void solicitud(int a, int s)
    {
        const QString cif = cifs[a];
        ASSERT_FALSE(Funciones::InicializaDatosSolicitud(datos, cif, s));
        datos.Campo(QStringLiteral("D00IMP"), QStringLiteral("FIMPPRODEC"), QStringLiteral("03"));
        datos.Campo(QStringLiteral("D00DE1"), QStringLiteral("FDE1MODIFI"), s == 3 ? 1 : 0);
        datos.Campo(QStringLiteral("D00DE1"), QStringLiteral("FDE1SUPERFI"), a == 3 && s == 2 ? 0 : 1);
        ASSERT_FALSE(Solicitudes::InsertaSolicitudNueva(datos, QDate(2013, 4, s)));
        const ParcelaFija parcelas[] = {
            {1, 3, "104", "...", "G"},                   // nuts without pruning
            {1, 1, "001", "...", "AR"},                  // wheat, under the agri-environment line 16
            {3, 1, s == 2 ? "999" : "001", "...", "B"},  // a crop still to define, or line B on wheat
            {1, 2, "059", "000", "A"},                   // pasture shared with livestock, line A it does not take
            {1, 4, "104", "...", "G"},                   // the same nuts again, as parcel 3 on its enclosure
            {3, 2, "081", "005", "KR"},                  // cotton
        };
        const QList<int> recintos = recintosDe(a);
        for (const ParcelaFija& p : parcelas) {
            const bool modificada = s == 3 && p.impreso == 1 && p.pa <= 2;
            deSolicitud("D00PAG", a, s,
                        {{"FPAGNUMIMP", p.impreso},
                         {"FPAGNUMPA", p.pa},
                         {"FPAGNUMORD", p.pa},
                         {"FPAGCODPRD", QLatin1String(p.cultivo)},
                         {"FPAGCODVAR", QLatin1String(p.variedad)},
                         {"FPAGSUPPA", 3.0 + p.pa},
                         {"FPAGSECREG", p.pa % 2 || p.pa == 4 ? QStringLiteral("S") : QStringLiteral("R")},
                         {"FPAGLINAYU", QLatin1String(p.lineas)},
                         {"FPAGAMB1", p.pa == 1 && p.impreso == 1 ? QStringLiteral("16") : QStringLiteral("")},
                         {"FPAGPASCOM", QLatin1String(p.cultivo) == QLatin1String("059") ? 1 : 0},
                         {"FPAGAPARCE", p.pa == 1 ? 1 : 0},
                         {"FPAGPODA", 0},
                         {"FPAGIMPORI", modificada ? p.impreso : 0},
                         {"FPAGPAORI", modificada ? p.pa : 0},
                         {"FPAGMODIFI", modificada ? 1 : 0}});
            // The nuts' two parcels lie on one enclosure; the pasture has two lines.
            const int primero = p.pa == 4 ? (3 + s) % recintos.size() : (p.pa + s) % recintos.size();
            QList<int> lineas{recintos[primero]};
            if (p.pa == 2) lineas.prepend(recintos[(primero + 1) % recintos.size()]);
            for (int n = lineas.size(); n >= 1; --n)
                deSolicitud("D00PAC", a, s,
                            recinto(lineas[n - 1], "FPAC") +
                                ValoresFila{{"FPACNUMIMP", p.impreso},
                                            {"FPACNUMPA", p.pa},
                                            {"FPACNUMPAC", n},
                                            {"FPACNUMORD", n},
                                            {"FPACSUPSEM", p.pa >= 3 ? 1.5 : 0.75 * n + s},
                                            {"FPACSUPSOL", 0.5 * n},
                                            {"FPACNUMALM", p.pa >= 3 ? 0 : n},
                                            {"FPACSUPSUB", p.pa == 1 ? 0.25 : 0.0},
                                            {"FPACNIFSUB", p.pa == 1 ? QStringLiteral("55555555K") : QString()}});
            // The allegation's original declaration of its modified parcels.
            if (modificada) {
                deSolicitud("D00HPA", a, s,
                            {{"FHPANUMIMP", p.impreso},
                             {"FHPANUMPA", p.pa},
                             {"FHPACODPRD", QLatin1String(p.cultivo)},
                             {"FHPACODVAR", QLatin1String(p.variedad)},
                             {"FHPASUPPA", 2.0 + p.pa},
                             {"FHPALINAYU", QLatin1String(p.lineas)}});
                for (int n = lineas.size(); n >= 1; --n)
                    deSolicitud("D00HPC", a, s,
                                recinto(lineas[n - 1], "FHPC") + ValoresFila{{"FHPCNUMIMP", p.impreso},
                                                                             {"FHPCNUMPA", p.pa},
                                                                             {"FHPCNUMPAC", n},
                                                                             {"FHPCSUPSEM", 0.5 * n}});
            }
        }
        // Afforestation holders, one of them on two files, and their share of a parcel.
        for (int h : {2, 1, 2})
            deSolicitud("D00TSF", a, s,
                        {{"FTSFNIFSUB", QStringLiteral("6666666%1Q").arg(h)},
                         {"FTSFNUMEXP", QStringLiteral("EXP%1").arg(h + s)},
                         {"FTSFNUMORD", h}});
        for (int h : {2, 1})
            deSolicitud("D00TAF", a, s,
                        {{"FTAFNUMIMP", 1},
                         {"FTAFNUMPA", 1},
                         {"FTAFNIFSFO", QStringLiteral("6666666%1Q").arg(h)},
                         {"FTAFEXPSFO", QStringLiteral("EXP%1").arg(h + s)},
                         {"FTAFSUPSFO", 0.5 * h}});
        // The area summary by municipality and the livestock holdings of the application.
        for (int m : {2, 1})
            deSolicitud("T00RMA", a, s,
                        {{"FRMASECREG", m == 1 ? QStringLiteral("S") : QStringLiteral("R")},
                         {"FRMAREGPRO", QStringLiteral("0%1").arg(m)},
                         {"FRMACODPRV", QStringLiteral("03")},
                         {"FRMACODMUN", m == 1 ? QStringLiteral("005") : QStringLiteral("011")},
                         {"FRMASUPM21", 1.5 * m}});
        for (int c : {2, 1})
            deSolicitud("T00REC", a, s,
                        {{"FRECCODPRV", QStringLiteral("03")},
                         {"FRECCODCOM", QStringLiteral("0%1").arg(c)},
                         {"FRECSUPTOT", 2.5 * c},
                         {"FRECSBARBE", 0.5 * c}});
        for (int m : {2, 1})
            deSolicitud("T00REM", a, s,
                        {{"FREMSECREG", m == 1 ? QStringLiteral("S") : QStringLiteral("R")},
                         {"FREMREGPRO", QStringLiteral("0%1").arg(m)},
                         {"FREMCODPRV", QStringLiteral("03")},
                         {"FREMCODMUN", m == 1 ? QStringLiteral("005") : QStringLiteral("011")},
                         {"FREMSUPPAC", 1.5 * m}});
        for (int e : {2, 1})
            deSolicitud(
                "D00DPG", a, s,
                {{"FDPGNUMORD", e}, {"FDPGCODEXP", QStringLiteral("ES0300100%1%2").arg(a).arg(e)}, {"FDPGORDEXP", e}});
        for (int r : {2, 1, 3})
            deSolicitud("D00RAZ", a, s,
                        {{"FRAZNUMORD", r},
                         {"FRAZESPECI", QStringLiteral("01")},
                         {"FRAZRAZA", QStringLiteral("00%1").arg(r % 2 + 1)},
                         {"FRAZMEDIDA", r == 2 ? QStringLiteral("02") : QStringLiteral("06")}});
        for (int r : {2, 1, 2})
            deSolicitud("D00RPG", a, s,
                        {{"FRPGCODEXP", QStringLiteral("ES0300100%1%2").arg(a).arg(1)},
                         {"FRPGNUMIMP", 1},
                         {"FRPGNUMPA", r},
                         {"FRPGNUMPAC", 1},
                         {"FRPGCODPRV", QStringLiteral("03")},
                         {"FRPGCODMUN", QStringLiteral("005")},
                         {"FRPGPOLIGO", 7},
                         {"FRPGPARCE", 100 + r},
                         {"FRPGRECINT", 1},
                         {"FRPGSUPDEC", 1.25}});
        // The smaller schemes and the allegations.
        deSolicitud("D00ICR", a, s,
                    {{"FICRDOMICI", QStringLiteral("CORTIJO %1").arg(s)},
                     {"FICRCODPRV", QStringLiteral("03")},
                     {"FICRCODMUN", QStringLiteral("001")}});
        deSolicitud("D00ALD", a, s, {{"FALDOCGEN1", 1}, {"FALDOCOTRO", QStringLiteral("OTRO %1").arg(s)}});
        for (int n : {2, 1})
            de("D00AIN", a, {{"FAINNUMVAL", 41}, {"FAINNUMDIA", n}, {"FAININCIDE", 204}, {"FAINVALOR1", n}}, "NUMERO",
               s);
        for (int ano : {2013, 2012, 2014})
            for (const char* prd : {"059", "001"})
                deSolicitud("D00P17", a, s,
                            {{"FP17ANO", ano}, {"FP17PRD", QLatin1String(prd)}, {"FP17SUP", 0.5 * (ano - 2011)}});
        for (int r : {2, 1})
            deSolicitud("D00R38", a, s, recinto(r, "FR38") + ValoresFila{{"FR38SUPRED", 0.25 * r}, {"FR38CAUSA", r}});
    }
};

}  // namespace

namespace {

QString seleccionDeVista(const QString& sentencia)
{
    static const QRegularExpression vista(QStringLiteral("^CREATE VIEW '[^']*' AS (.*?);?\\s*$"));
    return vista.match(sentencia).captured(1);
}

QStringList columnasConTipo(SqliteDatabase& db, const QString& sql)
{
    SqliteStatement st = db.prepare(sql);
    QStringList out;
    for (int i = 0; i < st.columnCount(); ++i) out << st.columnName(i) + QLatin1Char(' ') + st.columnDeclType(i);
    return out;
}

}  // namespace

// Each rewritten text gives the rows of its former text, in the same order and with the same columns, for every
// application of an office of several applicants, read alone and with each of its enclosure lines.
TEST(ConsultasDelSolicitante, RewrittenTextsGiveTheFormerRowsInTheFormerOrder)
{
    OficinaVarias o;
    SqliteDatabase& db = o.t.db();
    struct Textos {
        QString nombre, anterior, actual;
    };
    QList<Textos> textos;
    for (const QString& nombre : ConsultasAnteriores::Textos().names()) {
        if (nombre == ConsultasAnteriores::kIndices) continue;
        const QString anterior = ConsultasAnteriores::Textos().text(nombre);
        QString actual;
        if (ConsultasAnteriores::EsVista(anterior)) {
            actual = vistasDeUsuario().value(nombre.mid(1, nombre.size() - 2));
            textos.append({nombre, conUsuario(seleccionDeVista(anterior)), conUsuario(actual)});
        } else {
            QString n = nombre;
            actual = QueryCatalog::instance().lookup(n);
            textos.append({nombre, conUsuario(anterior), conUsuario(actual)});
        }
        ASSERT_FALSE(actual.isEmpty()) << nombre.toStdString();
        EXPECT_EQ(columnasConTipo(db, textos.last().anterior), columnasConTipo(db, textos.last().actual))
            << nombre.toStdString();
    }
    QMap<QString, int> conFilas;
    for (const TabParams::Parameters& p : o.parametros()) {
        ASSERT_FALSE(Funciones::GuardaParametros(o.datos, p));
        QStringList escritos;
        for (const auto& [c, v] : p) escritos << c + QLatin1Char('=') + v.toString();
        // The former texts run as they ran: over the former views and without the indexes added for the new ones.
        QList<QStringList> antes;
        ASSERT_FALSE(db.exec(QStringLiteral("BEGIN")));
        ConsultasAnteriores::Restaura(db, kUsuarioConsultas);
        for (const Textos& t : textos) antes << DbSnapshot::rows(db, t.anterior);
        ASSERT_FALSE(db.exec(QStringLiteral("ROLLBACK")));
        for (int i = 0; i < textos.size(); ++i) {
            const QStringList ahora = DbSnapshot::rows(db, textos[i].actual);
            const std::string nombre = textos[i].nombre.toStdString();
            EXPECT_FALSE(antes[i].value(0).startsWith(QLatin1String("<error>"))) << nombre;
            EXPECT_FALSE(ahora.value(0).startsWith(QLatin1String("<error>"))) << nombre;
            EXPECT_TRUE(antes[i] == ahora)
                << nombre << " with " << escritos.join(QStringLiteral(", ")).toStdString() << "\nformer:\n"
                << antes[i].join(QLatin1Char('\n')).toStdString() << "\npresent:\n"
                << ahora.join(QLatin1Char('\n')).toStdString();
            if (!antes[i].isEmpty()) ++conFilas[textos[i].nombre];
        }
    }
    // Every text finds rows in the office: an empty answer on both sides would prove nothing.
    for (const Textos& t : textos) EXPECT_GT(conFilas.value(t.nombre), 0) << t.nombre.toStdString();
}
