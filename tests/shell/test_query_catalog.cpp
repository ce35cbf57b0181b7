/*
 * Checks the catalogue of named SQL texts in three ways: how it is parsed and what it holds, how
 * Funciones::DameConsulta looks a text up, and whether the texts run on a test database. The table
 * kExpectedColumns is the yardstick for both the names and the result columns. DameConsulta writes
 * the bracketed name back into its argument and fills in user and region codes, so the tests pass
 * a variable and set it anew for a new lookup. An empty text is its answer both for an unknown
 * name and for a refused code.
 */
#include <QRegularExpression>
#include <gtest/gtest.h>

#include "query_columns.inc"
#include "shell/db/funciones_consultas.h"
#include "shell/db/query_catalog.h"
#include "shell/session/sesion.h"
#include "shell/db/sqlite.h"
#include "shell/db_snapshot.h"
#include "support/test_db.h"

namespace {
// The code becomes part of object names inside the SQL, as 0042 gives TABPARAMS0042, so a text
// only runs for a user whose objects exist in the database.
const QString kUser = QStringLiteral("0001");
const QString kRegion = QStringLiteral("01");

std::string joined(const QStringList& list) { return list.join(QStringLiteral(", ")).toStdString(); }

// Reads the names from the prepared statement and not from a row, so a query without results still
// gives its columns.
QStringList columnNames(SqliteStatement& st)
{
    QStringList out;
    for (int i = 0; i < st.columnCount(); ++i) out << st.columnName(i);
    return out;
}
}  // namespace

TEST(QueryCatalog, HoldsEveryNameOnceAndThreeEmptyTexts)
{
    const QueryCatalog& c = QueryCatalog::instance();
    EXPECT_TRUE(c.duplicates().isEmpty()) << c.duplicates().join(QStringLiteral(", ")).toStdString();
    // Equal size together with every expected name present leaves no room for an extra entry, as
    // long as the table itself repeats no name.
    EXPECT_EQ(c.size(), int(std::size(kExpectedColumns)));
    for (const ExpectedColumns& e : kExpectedColumns) EXPECT_TRUE(c.contains(QString::fromUtf8(e.name))) << e.name;

    QStringList empty;
    for (const QString& n : c.names()) {
        if (c.text(n).trimmed().isEmpty()) empty << n;
    }
    // The comparison also fixes the order in which names() gives these entries.
    EXPECT_EQ(joined(empty), "[Errores SIG], [Errores SIG(1)], [Errores SIG(2)]");
}

TEST(QueryCatalog, ReadsEntriesUpToTheNextNameLine)
{
    // The sample mixes both kinds of line end, an entry with no text, trailing blanks and a
    // repeated name.
    const QueryCatalog c = QueryCatalog::fromText(
        QStringLiteral("-- [A]\r\nSELECT 1\r\nFROM t\r\n-- [Vacía]\n-- [B]\nSELECT 2;  \n-- [A]\nSELECT 3\n"));
    EXPECT_EQ(joined(c.names()), "[A], [Vacía], [B]");
    // The inner CRLF is read as a plain line feed and the last one is dropped. The later [A] with
    // SELECT 3 is only reported as a duplicate; the first text stays.
    EXPECT_EQ(c.text(QStringLiteral("[A]")).toStdString(), "SELECT 1\nFROM t");
    EXPECT_TRUE(c.text(QStringLiteral("[Vacía]")).isEmpty());
    // Only the line end is cut off; the two blanks after the semicolon are part of the text.
    EXPECT_EQ(c.text(QStringLiteral("[B]")).toStdString(), "SELECT 2;  ");
    EXPECT_EQ(joined(c.duplicates()), "[A]");
}

TEST(QueryCatalog, LookUpBracketsTheCallersNameAndMatchesExactly)
{
    // normalised is what the caller's variable holds after the call, also when nothing was found.
    struct Case {
        QString asked;
        QString normalised;
        bool found;
    };
    // A bracket missing on either side is added and one already there is not doubled, so an empty
    // name and a lone "[" both end as "[]".
    const Case cases[] = {
        {QStringLiteral("Fechas de diagnostico"), QStringLiteral("[Fechas de diagnostico]"), true},
        {QStringLiteral("[Superficie Declarada RPU 2013"), QStringLiteral("[Superficie Declarada RPU 2013]"), true},
        {QStringLiteral("lookProvincias]"), QStringLiteral("[lookProvincias]"), true},
        {QString(), QStringLiteral("[]"), false},
        {QStringLiteral("["), QStringLiteral("[]"), false},
        // The letter-case forms some callers use.
        {QStringLiteral("[Crotales en Bajas]"), QStringLiteral("[Crotales en Bajas]"), true},
        {QStringLiteral("[Crotales para Bajas]"), QStringLiteral("[Crotales para Bajas]"), true},
        {QStringLiteral("[Solicitudes Ficha]"), QStringLiteral("[Solicitudes Ficha]"), true},
        {QStringLiteral("[parcelas subrogadas]"), QStringLiteral("[parcelas subrogadas]"), true},
        {QStringLiteral("[Consulta Estado Fichas]"), QStringLiteral("[Consulta Estado Fichas]"), true},
        {QStringLiteral("[Precarga de Derechos]"), QStringLiteral("[Precarga de Derechos]"), true},
        {QStringLiteral("[Consulta Linea MOD-RAS]"), QStringLiteral("[Consulta Linea MOD-RAS]"), true},
        // Any other difference of letter case or accent finds nothing.
        {QStringLiteral("[CROTALES EN BAJAS]"), QStringLiteral("[CROTALES EN BAJAS]"), false},
        {QStringLiteral("[Declaracion de superficies]"), QStringLiteral("[Declaracion de superficies]"), false},
        {QStringLiteral("[numero de solicitudes]"), QStringLiteral("[numero de solicitudes]"), false},
        {QStringLiteral("[Errores SIG]"), QStringLiteral("[Errores SIG]"), false},
    };
    for (const Case& c : cases) {
        // A copy is needed because the lookup changes its argument and the cases are const.
        QString name = c.asked;
        const QString text = Funciones::DameConsulta(name, kUser, kRegion);
        EXPECT_EQ(name.toStdString(), c.normalised.toStdString());
        // Found means a text that is not empty, so [Errores SIG], which the catalogue holds
        // without SQL, counts as not found.
        EXPECT_EQ(!text.isEmpty(), c.found) << c.asked.toStdString();
    }
    QString alias = QStringLiteral("[Crotales en Bajas]");
    QString exact = QStringLiteral("[Crotales en bajas]");
    EXPECT_EQ(Funciones::DameConsulta(alias, kUser, kRegion).toStdString(),
              Funciones::DameConsulta(exact, kUser, kRegion).toStdString());
}

TEST(QueryCatalog, FillsInTheUserAndRegionCodes)
{
    QString name = QStringLiteral("[Bajas]");
    const QString text = Funciones::DameConsulta(name, QStringLiteral("0042"));
    EXPECT_TRUE(text.contains(QStringLiteral("(SELECT CIFNIF FROM TABPARAMS0042)")));
    EXPECT_FALSE(text.contains(QStringLiteral("{u}")));

    name = QStringLiteral("[Crotales para bajas]");
    // The user code goes before the closing bracket, inside the quoted object name.
    EXPECT_TRUE(Funciones::DameConsulta(name, QStringLiteral("0042"))
                    .contains(QStringLiteral("[Crotales que ya son baja0042]")));

    name = QStringLiteral("lookComunidades");
    EXPECT_TRUE(Funciones::DameConsulta(name, kUser, QStringLiteral("07")).contains(QStringLiteral("<> '07'")));

    // Codes that are not plain letters and digits never reach the SQL text.
    name = QStringLiteral("[Bajas]");
    // Refusal shows as an empty text, the same answer as for an unknown name.
    EXPECT_TRUE(Funciones::DameConsulta(name, QStringLiteral("00 1; DROP")).isEmpty());
    name = QStringLiteral("lookComunidades");
    EXPECT_TRUE(Funciones::DameConsulta(name, kUser, QStringLiteral("0' OR '1")).isEmpty());
    // Without a region code the setting's value; without a user the logged-on one.
    name = QStringLiteral("lookComunidades");
    EXPECT_TRUE(Funciones::DameConsulta(name, kUser).contains(QStringLiteral("<> '01'")));
    const QString saved = Sesion.sCodigoUsuario;
    Sesion.sCodigoUsuario = QStringLiteral("0003");
    name = QStringLiteral("[Bajas]");
    EXPECT_TRUE(Funciones::DameConsulta(name, Sesion.sCodigoUsuario)
                    .contains(QStringLiteral("(SELECT CIFNIF FROM TABPARAMS0003)")));
    // The expectation above does not leave the test when it fails, so the shared session gets its
    // user back in either case.
    Sesion.sCodigoUsuario = saved;
    // A text without marks does not need them.
    name = QStringLiteral("[Numero de Solicitudes]");
    EXPECT_EQ(Funciones::DameConsulta(name, QString()).toStdString(), "SELECT count(*) FROM D00DEC;");
}

// Every text prepares and runs on the delivered database for user 0001 and gives the columns its callers read by
// name.
TEST(QueryCatalog, EveryTextRunsWithTheColumnsItsCallersRead)
{
    TestDb t;
    // Failures are gathered and reported together, so one broken text does not hide those after
    // it.
    QStringList failures;
    for (const ExpectedColumns& e : kExpectedColumns) {
        QString name = QString::fromUtf8(e.name);
        const QString sql = Funciones::DameConsulta(name, kUser, kRegion);
        if (sql.isEmpty()) continue;
        Error err;
        SqliteStatement st = t.db().prepare(sql, &err);
        if (err || !st.isValid()) {
            failures << name + QStringLiteral(": ") + err.description;
            continue;
        }
        int rc;
        // Steps through to the end because some errors only arise when a later row is computed.
        while ((rc = st.step()) == 100 /* SQLITE_ROW */) {
        }
        if (rc != 101 /* SQLITE_DONE */) failures << name + QStringLiteral(": ") + t.db().errorFor(rc).description;
        if (!e.columns) continue;
        const QStringList got = columnNames(st);
        const QStringList want = QString::fromUtf8(e.columns).split(QLatin1Char('|'));
        // Order and number of columns count, letter case does not. With different sizes the loop
        // is not entered, so want[i] stays in range.
        bool same = got.size() == want.size();
        for (int i = 0; same && i < got.size(); ++i) same = got[i].compare(want[i], Qt::CaseInsensitive) == 0;
        if (!same) {
            failures << name + QStringLiteral(": columns ") + got.join(QLatin1Char(',')) +
                            QStringLiteral(" instead of ") + want.join(QLatin1Char(','));
        }
    }
    EXPECT_TRUE(failures.isEmpty()) << failures.join(QLatin1Char('\n')).toStdString();
}

TEST(QueryCatalog, TheCommunityLookUpOffersEveryOtherCommunity)
{
    TestDb t;
    QString name = QStringLiteral("lookComunidades");
    const QStringList filas = DbSnapshot::rows(t.db(), Funciones::DameConsulta(name, kUser, QStringLiteral("01")));
    ASSERT_EQ(filas.size(), 18);
    QStringList codigos;
    for (const QString& f : filas) {
        // Fields are parted by a bar, and the first two characters of each are skipped before the
        // value is compared.
        EXPECT_FALSE(f.section(QLatin1Char('|'), 0, 0).mid(2).isEmpty()) << f.toStdString();
        codigos << f.section(QLatin1Char('|'), 1, 1).mid(2);
    }
    codigos.sort();
    QStringList esperados;
    // Region 01 is the one left out, so 02 to 19 remain, 18 codes. Padding to two digits makes the
    // text order of sort() the same as the numeric order.
    for (int c = 2; c <= 19; ++c) esperados << QStringLiteral("%1").arg(c, 2, 10, QLatin1Char('0'));
    EXPECT_EQ(codigos, esperados);
}
