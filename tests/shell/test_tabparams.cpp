/*
 * Checks the parameter tables kept per user: a table named TABPARAMS plus the user's code, created
 * with one row, and nine views with the same ending. CrearTablaParametros makes these objects,
 * TabParams::column turns a parameter name into a column, TabParams::write stores one value, and
 * GuardaParametros stores several through a cClaseDatosADO whose user picks the table. Codes and
 * column names become part of SQL text, where they cannot be bound, so several tests check that
 * unfit ones are refused with InvalidName.
 */
#include <gtest/gtest.h>

#include "shell/db/cclasedatosado.h"
#include "shell/db/funciones_consultas.h"
#include "shell/db/sqlite.h"
#include "shell/db/tabparams.h"
#include "support/test_db.h"

namespace {
const QStringList kViews = {
    QStringLiteral("Crotales que ya son baja"),
    QStringLiteral("Numero de Explotaciones SM1"),
    QStringLiteral("Numero de Explotaciones SM4"),
    QStringLiteral("Numero de explotaciones SM2"),
    QStringLiteral("PAC para control 204 (1)"),
    QStringLiteral("PAC para control 204 (2)"),
    QStringLiteral("Parcelas Agricolas Auxiliar"),
    QStringLiteral("Parcelas Agricolas Catastrales Totales"),
    QStringLiteral("Superficie usada agricola completar DOS"),
};

// The objects whose name ends in the code, as "type:name" lines in sorted order: the table and its views.
std::string objectsOf(TestDb& t, const QString& code)
{
    // The inner query sorts before group_concat joins the names. LIKE ignores the case of ASCII
    // letters, so objects whose ending differs from the code in case alone would be listed too.
    return t
        .scalar(QStringLiteral("SELECT group_concat(o, '\n') FROM (SELECT type || ':' || name AS o FROM "
                               "sqlite_master WHERE name LIKE '%' || ? ORDER BY o)"),
                {code})
        .toString()
        .toStdString();
}

std::string expectedObjects(const QString& code)
{
    QStringList out{QStringLiteral("table:TABPARAMS") + code};
    for (const QString& v : kViews) out << QStringLiteral("view:") + v + code;
    // Sorts by character code, as SQLite's default order does for these ASCII names: "table:"
    // before "view:", and "Explotaciones SM4" before "explotaciones SM2".
    out.sort();
    return out.join(QLatin1Char('\n')).toStdString();
}

std::string joined(const QStringList& list) { return list.join(QLatin1Char(',')).toStdString(); }

// The data object on the test's database, for the given user.
std::unique_ptr<cClaseDatosADO> datosOf(TestDb& t, const QString& user)
{
    // This object gets a connection of its own to the test's file, separate from the one t works
    // with.
    auto d = std::make_unique<cClaseDatosADO>();
    SqliteDatabase db;
    const Error e = db.open(t.path());
    EXPECT_FALSE(e) << e.description.toStdString();
    // The connection is moved into the object, so db must not be used after this.
    d->Conexion(std::move(db));
    // The user is also the code of the parameter table: with "0001", GuardaParametros writes to
    // TABPARAMS0001 without being told the table.
    d->Usuario(user);
    return d;
}
}  // namespace

TEST(TabParams, TemplateHoldsTheAdministratorsTableRowAndViews)
{
    TestDb t;
    EXPECT_EQ(objectsOf(t, QStringLiteral("0001")), expectedObjects(QStringLiteral("0001")));
    EXPECT_EQ(joined(t.db().columns(QStringLiteral("TABPARAMS0001"))), joined(TabParams::columns()));
    EXPECT_EQ(TabParams::columns().size(), 58);
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT count(*) FROM TABPARAMS0001")).toInt(), 1);
    // quote() turns NULL into the word NULL and puts quotes round text, so an empty CIFNIF can be
    // told from a NULL one. Without it, a single NULL would make the whole concatenation NULL.
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT quote(CIFNIF) || quote(Solicitud) || quote(CODIGO) FROM TABPARAMS0001"))
                  .toString()
                  .toStdString(),
              "''NULLNULL");
}

TEST(TabParams, CreationMakesTheSameObjectsOnceForAnyCode)
{
    TestDb t;
    // A code in mixed case shows that the names are made with the code as given.
    ASSERT_FALSE(Funciones::CrearTablaParametros(t.db(), QStringLiteral("Ana7")));
    EXPECT_EQ(objectsOf(t, QStringLiteral("Ana7")), expectedObjects(QStringLiteral("Ana7")));
    EXPECT_EQ(joined(t.db().columns(QStringLiteral("TABPARAMSAna7"))), joined(TabParams::columns()));

    // A second call, in any letter case, changes nothing: the row and its values stay.
    ASSERT_FALSE(TabParams::write(t.db(), QStringLiteral("Ana7"), QStringLiteral("[CIFNIF]"), QStringLiteral("X1")));
    const QString schemaBefore =
        t.scalar(QStringLiteral("SELECT group_concat(sql, ';') FROM sqlite_master")).toString();
    ASSERT_FALSE(Funciones::CrearTablaParametros(t.db(), QStringLiteral("Ana7")));
    // SQLite ignores the case of table names, so TABPARAMSANA7 is the table that already exists
    // and the call must succeed without touching it.
    ASSERT_FALSE(Funciones::CrearTablaParametros(t.db(), QStringLiteral("ANA7")));
    EXPECT_TRUE(t.scalar(QStringLiteral("SELECT group_concat(sql, ';') FROM sqlite_master")).toString() ==
                schemaBefore);
    // One row and the value written before, joined: "1" and "X1". A row added again or reset would
    // change the text.
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT count(*) || CIFNIF FROM TABPARAMSAna7")).toString().toStdString(), "1X1");
}

TEST(TabParams, RefusesCodesThatAreNotOneToTenLettersOrDigits)
{
    TestDb t;
    const QString before = t.scalar(QStringLiteral("SELECT count(*) FROM sqlite_master")).toString();
    // In turn: empty, eleven characters, a blank, an apostrophe, a semicolon, and a letter outside
    // ASCII.
    for (const QString& code : {QString(), QStringLiteral("12345678901"), QStringLiteral("00 7"), QStringLiteral("a'b"),
                                QStringLiteral("x;DROP"), QStringLiteral("ñu")}) {
        const Error e = Funciones::CrearTablaParametros(t.db(), code);
        EXPECT_EQ(e.number, TabParams::InvalidName) << code.toStdString();
    }
    EXPECT_TRUE(t.scalar(QStringLiteral("SELECT count(*) FROM sqlite_master")).toString() == before);
    // Ten characters is the longest code accepted, one less than the second refused above.
    EXPECT_FALSE(Funciones::CrearTablaParametros(t.db(), QStringLiteral("1234567890")));
}

TEST(TabParams, AFailedCreationLeavesNothingBehind)
{
    TestDb t;
    // A view left over from an earlier table of that code.
    t.exec(QStringLiteral("CREATE VIEW [Parcelas Agricolas Auxiliar0007] AS SELECT 1 AS x"));
    // One of the nine views clashes with the leftover, so the creation fails and what it had made
    // is undone. The leftover view itself is not removed.
    const Error e = Funciones::CrearTablaParametros(t.db(), QStringLiteral("0007"));
    EXPECT_TRUE(e.isSet());
    EXPECT_EQ(e.procedure.toStdString(), "CrearTablaParametros");
    EXPECT_EQ(objectsOf(t, QStringLiteral("0007")), "view:Parcelas Agricolas Auxiliar0007");
    // A transaction left open here would make the BEGIN below fail, as SQLite does not nest them.
    EXPECT_FALSE(t.db().inTransaction());

    // Inside a caller's transaction only this creation is undone.
    t.exec(QStringLiteral("BEGIN"));
    t.exec(QStringLiteral("CREATE TABLE kept(x)"));
    // The failure must undo its own objects and leave the caller's transaction open: a full
    // rollback would lose the table kept and make the COMMIT fail.
    EXPECT_TRUE(Funciones::CrearTablaParametros(t.db(), QStringLiteral("0007")).isSet());
    t.exec(QStringLiteral("COMMIT"));
    EXPECT_TRUE(t.db().tableExists(QStringLiteral("kept")));
    EXPECT_FALSE(t.db().tableExists(QStringLiteral("TABPARAMS0007")));
}

TEST(TabParams, ParameterNamesMapToColumnsWhateverTheirCaseAndBrackets)
{
    // The result is the column's own spelling, whatever the case of the name: "[CifNif]" gives
    // CIFNIF and "[Medida]" gives medida.
    EXPECT_EQ(TabParams::column(QStringLiteral("[cifnif]")).toStdString(), "CIFNIF");
    EXPECT_EQ(TabParams::column(QStringLiteral("[CifNif]")).toStdString(), "CIFNIF");
    EXPECT_EQ(TabParams::column(QStringLiteral("SOLICITUD")).toStdString(), "Solicitud");
    EXPECT_EQ(TabParams::column(QStringLiteral("[Medida]")).toStdString(), "medida");
    EXPECT_EQ(TabParams::column(QStringLiteral("[CODIGO]")).toStdString(), "CODIGO");
    // Refused names give an empty string: an unknown one, two with text after a real column, one
    // with an unclosed bracket, and an empty one.
    for (const QString& bad : {QStringLiteral("[Numero]"), QStringLiteral("CIFNIF=1"), QStringLiteral("[CIFNIF"),
                               QStringLiteral("CIFNIF;--"), QString()})
        EXPECT_TRUE(TabParams::column(bad).isEmpty()) << bad.toStdString();
}

TEST(TabParams, WritesOneParameterWithItsValueBound)
{
    TestDb t;
    struct Case {
        QString name;
        QVariant value;
        QString stored;  // quote() of the column afterwards
    };
    // Numbers stay numbers, true is stored as 1, and an apostrophe arrives as part of the value. A
    // null QVariant is stored as empty text, like an empty string, and not as NULL.
    const Case cases[] = {
        {QStringLiteral("[cifnif]"), QStringLiteral("O'Brien 1"), QStringLiteral("'O''Brien 1'")},
        {QStringLiteral("[Solicitud]"), 3, QStringLiteral("3")},
        {QStringLiteral("[PROVINCIA]"), QStringLiteral("0%"), QStringLiteral("'0%'")},
        {QStringLiteral("[Estado]"), QStringLiteral("CERRADA"), QStringLiteral("'CERRADA'")},
        {QStringLiteral("[TODAS]"), true, QStringLiteral("1")},
        {QStringLiteral("[NumVal]"), QString(), QStringLiteral("''")},
        {QStringLiteral("[NumDia]"), QVariant(), QStringLiteral("''")},
    };
    for (const Case& c : cases) {
        ASSERT_FALSE(TabParams::write(t.db(), QStringLiteral("0001"), c.name, c.value)) << c.name.toStdString();
        // A column name cannot be bound, so the query takes the spelling that TabParams::column
        // returns.
        EXPECT_EQ(t.scalar(QStringLiteral("SELECT quote(") + TabParams::column(c.name) +
                           QStringLiteral(") FROM TABPARAMS0001"))
                      .toString()
                      .toStdString(),
                  c.stored.toStdString())
            << c.name.toStdString();
    }
    // An unknown parameter and an unfit table code are refused with the same number.
    EXPECT_EQ(TabParams::write(t.db(), QStringLiteral("0001"), QStringLiteral("[Numero]"), 5).number,
              TabParams::InvalidName);
    EXPECT_EQ(TabParams::write(t.db(), QStringLiteral("00 1"), QStringLiteral("[CIFNIF]"), 5).number,
              TabParams::InvalidName);
}

TEST(TabParams, SavesSeveralParametersInOneStatement)
{
    TestDb t;
    // PA has a null value to show that saving several parameters turns it into empty text, just as
    // write does.
    const TabParams::Parameters params = {
        {QStringLiteral("CIFNIF"), QStringLiteral("D'Arc")},
        {QStringLiteral("Solicitud"), 2},
        {QStringLiteral("Impreso"), 1},
        {QStringLiteral("PA"), QVariant()},
        {QStringLiteral("TODAS"), 1},
        {QStringLiteral("QUITARCOMPLETAS"), 0},
    };
    auto datos = datosOf(t, QStringLiteral("0001"));
    ASSERT_FALSE(Funciones::GuardaParametros(*datos, params));
    // The fields are joined with bars to check the row in one comparison: "D'Arc|2|1|''|1|0". PA
    // goes through quote() so that its empty text can be seen.
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT CIFNIF || '|' || Solicitud || '|' || Impreso || '|' || quote(PA) || '|' "
                                      "|| TODAS || '|' || QUITARCOMPLETAS FROM TABPARAMS0001"))
                  .toString()
                  .toStdString(),
              "D'Arc|2|1|''|1|0");

    // A name that is not a column stops the whole write.
    const Error e =
        Funciones::GuardaParametros(*datos, {{QStringLiteral("Solicitud"), 9}, {QStringLiteral("Solicitud=0,PA"), 1}});
    EXPECT_EQ(e.number, TabParams::InvalidName);
    // Solicitud was a good name and came first in the list, yet it keeps the earlier 2 and does
    // not become 9.
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT Solicitud FROM TABPARAMS0001")).toInt(), 2);
    // An empty list is not an error.
    EXPECT_FALSE(Funciones::GuardaParametros(*datos, {}));
}

TEST(TabParams, LoadsAnArrayFieldByRowAndReportsUnknownNames)
{
    TestDb t;
    // Filled beforehand so that the last check can tell an array left alone from one that was
    // emptied.
    Funciones::RowArray rows{{1}};
    QString name = QStringLiteral("Consulta que no existe");
    auto datos = datosOf(t, QStringLiteral("0001"));
    // The name is passed as a variable because the call changes it: it comes back in brackets even
    // though the query is unknown.
    const Error e = Funciones::CargaDatosArray(*datos, name, rows);
    EXPECT_EQ(e.number, ErrorNumber::ItemNotFound);
    EXPECT_EQ(e.procedure.toStdString(), "CargaDatosArray");
    // The description starts with the name in brackets, so the message says which query was asked
    // for.
    EXPECT_TRUE(e.description.startsWith(QStringLiteral("Consulta: [Consulta que no existe], ")));
    EXPECT_EQ(name.toStdString(), "[Consulta que no existe]");
    EXPECT_EQ(rows.size(), 1);  // left as it was
}
