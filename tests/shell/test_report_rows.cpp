/*
 * Runs the report's row container and the shared value checks against a fixture database. The
 * database tests prepare tables through f.t and read them through f.datos, so connection and data
 * object must see the same file. Failures reach the tests by separate ways: an Error the caller
 * passes in, prompter.errors for reported read errors, and prompter.log for messages shown to the
 * user. Each test builds its own fixture or prompter, so no rows or messages carry over between
 * tests.
 */
#include <gtest/gtest.h>

#include "ado_fixture.h"
#include "shell/db/funciones_codigos.h"
#include "shell/db/rowlist.h"
#include "shell/report/report.h"
#include "shell/text/funciones_formularios.h"

// Reports read their rows through the data object; the checks of a value that windows and core rules share.

TEST(ReportRowsThroughData, QueryWithValuesGivesColumnsAndRowsInOrder)
{
    AdoFixture f;
    // Empties the table first, since the row counts below are exact and rows already there would
    // add to them.
    f.t.exec(QStringLiteral("DELETE FROM M00PRV"));
    f.t.exec(QStringLiteral("INSERT INTO M00PRV (FPRVCODPRV, FPRVNOMBRE) VALUES ('03', 'ALTAMIRA'), ('09', 'BREÑA'), "
                            "('27', 'COSTA')"));
    Error e;
    // The bound value is 03 and the comparison is strict, so of 03, 09 and 27 two rows remain;
    // ORDER BY 1 puts 09 in row 0 and 27 in row 1.
    const ReportRows rows = ReportRows::fromQuery(
        f.datos, QStringLiteral("SELECT FPRVCODPRV AS Codigo, FPRVNOMBRE FROM M00PRV WHERE FPRVCODPRV > ? ORDER BY 1"),
        {QStringLiteral("03")}, &e);
    ASSERT_FALSE(e) << e.description.toStdString();
    EXPECT_EQ(rows.columns(), (QStringList{QStringLiteral("Codigo"), QStringLiteral("FPRVNOMBRE")}));
    ASSERT_EQ(rows.size(), 2);
    // The column is named Codigo and is asked for as codigo: the look-up by name ignores case.
    EXPECT_EQ(rows.value(0, QStringLiteral("codigo")).toString(), QStringLiteral("09"));
    EXPECT_EQ(rows.value(1, QStringLiteral("FPRVNOMBRE")).toString(), QStringLiteral("COSTA"));
}

// A second connection locks the database, so the first try finds it busy. The sleeper that runs
// between tries lets the lock go, and the second try reads the row.
TEST(ReportRowsThroughData, BusyDatabaseIsRetriedUntilTheOtherConnectionLetsGo)
{
    AdoFixture f;
    f.t.exec(QStringLiteral("DELETE FROM M00PRV"));
    f.t.exec(QStringLiteral("INSERT INTO M00PRV (FPRVCODPRV, FPRVNOMBRE) VALUES ('03', 'ALTAMIRA')"));
    SqliteDatabase other;
    ASSERT_FALSE(other.open(f.t.path()));
    // EXCLUSIVE takes the lock at once; a plain BEGIN would hold nothing until its first
    // statement, and the query would not be blocked.
    ASSERT_FALSE(other.exec(QStringLiteral("BEGIN EXCLUSIVE")));
    int sleeps = 0;
    f.datos.setSleeper([&](int) {
        // Rolls back on the first call alone, because a second ROLLBACK would find no open
        // transaction and fail.
        if (++sleeps == 1) {
            EXPECT_FALSE(other.exec(QStringLiteral("ROLLBACK")));
        }
    });
    Error e;
    const ReportRows rows = ReportRows::fromQuery(f.datos, QStringLiteral("SELECT FPRVNOMBRE FROM M00PRV"), {}, &e);
    EXPECT_FALSE(e) << e.description.toStdString();
    EXPECT_EQ(sleeps, 1);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.value(0, 0).toString(), QStringLiteral("ALTAMIRA"));
    // The wait stays hidden from the user: a retry that succeeds shows no message.
    EXPECT_TRUE(f.prompter.log.isEmpty());
}

TEST(ReportRowsThroughData, FailuresGiveNoRows)
{
    AdoFixture f;
    Error e;
    const ReportRows rows = ReportRows::fromQuery(f.datos, QStringLiteral("SELECT * FROM NOSUCHTABLE"), {}, &e);
    EXPECT_TRUE(e);
    EXPECT_TRUE(rows.isEmpty());
    EXPECT_TRUE(rows.columns().isEmpty());
    // A named query that fails is reported by the data object.
    EXPECT_TRUE(ReportRows::fromNamedQuery(f.datos, QStringLiteral("[No existe esta consulta]")).isEmpty());
    // One error after two failures: fromQuery handed its own back through e, and the named query's
    // went to the prompter.
    EXPECT_EQ(f.prompter.errors.size(), 1);
}

TEST(ReportRowsThroughData, RowListBecomesTheSameRows)
{
    AdoFixture f;
    f.t.exec(QStringLiteral("DELETE FROM M00PRV"));
    f.t.exec(QStringLiteral("INSERT INTO M00PRV (FPRVCODPRV, FPRVNOMBRE) VALUES ('03', 'ALTAMIRA'), ('09', NULL)"));
    Error e;
    const RowList list = f.datos.LeerLista(QStringLiteral("SELECT FPRVCODPRV, FPRVNOMBRE FROM M00PRV ORDER BY 1"), e);
    ASSERT_FALSE(e);
    const ReportRows rows = ReportRows::fromList(list);
    EXPECT_EQ(rows.columns(), list.columns());
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows.value(0, 1).toString(), QStringLiteral("ALTAMIRA"));
    // The NULL name of 09 has to arrive as a null value, not as a text.
    EXPECT_TRUE(rows.value(1, 1).isNull());
}

TEST(ValueChecks, RequiredFieldWarnsWithTheLabelOfItsTag)
{
    struct Case {
        // Takes the prompter as an argument because the loop makes a new one per case, which lets
        // it expect exactly one message.
        std::function<bool(Prompter&)> check;
        bool filled;
        const char* message;
    };
    // The message takes the part of the tag before the first bar and drops its colon, so this tag
    // gives "Provincia" and "Sup. Total:" gives "Sup. Total".
    const QString provincia = QStringLiteral("Provincia:|m00Prv|fPrvCodPrv|lblPrvNombre");
    const Case cases[] = {
        {[&](Prompter& p) { return Funciones::Relleno(p, QStringLiteral("03"), provincia); }, true, nullptr},
        {[&](Prompter& p) { return Funciones::Relleno(p, QString(), provincia); }, false,
         "El campo Provincia es obligatorio. Debe rellenarlo"},
        {[](Prompter& p) { return Funciones::Relleno(p, 0.5, QStringLiteral("Sup. Total:")); }, true, nullptr},
        {[](Prompter& p) { return Funciones::Relleno(p, 0.0, QStringLiteral("Sup. Total:")); }, false,
         "El campo Sup. Total es obligatorio. Debe rellenarlo"},
        {[](Prompter& p) { return Funciones::Rellenocbo(p, 1, QStringLiteral("Tipo:")); }, true, nullptr},
        {[](Prompter& p) { return Funciones::Rellenocbo(p, 0, QStringLiteral("Tipo:")); }, false,
         "El campo Tipo es obligatorio. Debe rellenarlo"},
    };
    for (const Case& c : cases) {
        FakePrompter p;
        EXPECT_EQ(c.check(p), c.filled);
        if (c.filled) {
            EXPECT_TRUE(p.log.isEmpty());
        } else {
            ASSERT_EQ(p.log.size(), 1);
            EXPECT_EQ(p.log[0].text, QString::fromUtf8(c.message));
            EXPECT_EQ(p.log[0].icon, Icon::Warning);
        }
    }
}

TEST(ValueChecks, CodeLookUpPadsFindsAndNamesTheCode)
{
    AdoFixture f;
    f.t.exec(QStringLiteral("DELETE FROM M00MUN"));
    f.t.exec(QStringLiteral("DELETE FROM M00PRV"));
    f.t.exec(QStringLiteral("INSERT INTO M00PRV (FPRVCODPRV, FPRVNOMBRE) VALUES ('03', 'ALTAMIRA')"));
    f.t.exec(QStringLiteral("INSERT INTO M00MUN (Id, FMUNCODPRV, FMUNCODMUN, FMUNNOMBRE) VALUES (1, '03', '002', "
                            "'CASTRO')"));
    const QString tagPrv = QStringLiteral("Provincia:|m00Prv|fPrvCodPrv|lblPrvNombre");
    const QString tagMun = QStringLiteral("Municipio:|m00Mun|fMunCodPrv,fMunCodMun|lblMunNombre");
    // The municipality's key has two fields, so the check asks here for the province to complete
    // 03 and 002. The name is compared without case; other names give an empty text.
    const auto hermano = [](const QString& n) {
        return n.compare(QStringLiteral("txtSolCODPRV"), Qt::CaseInsensitive) == 0 ? QStringLiteral("03") : QString();
    };
    struct Case {
        QString tag, campo, valor, padded;
        // Width the code is filled to with zeros on the left: 2 makes "3" into "03", 3 makes "2"
        // into "002". With 0 the value stays as typed.
        int longitud;
        bool ok;
        const char* descripcion;
        const char* mensaje;
    };
    // An unknown code is still padded, to 09, and leaves the description alone. An empty code
    // passes. A tag with just a label names no table, so its value is accepted without a look-up.
    const Case cases[] = {
        {tagPrv, QStringLiteral("txtSolCodPrv"), QStringLiteral("3"), QStringLiteral("03"), 2, true, "ALTAMIRA",
         nullptr},
        {tagMun, QStringLiteral("txtSolCodMun"), QStringLiteral("2"), QStringLiteral("002"), 3, true, "CASTRO",
         nullptr},
        {tagPrv, QStringLiteral("txtSolCodPrv"), QStringLiteral("9"), QStringLiteral("09"), 2, false, "antes",
         "Código inexistente"},
        {tagPrv, QStringLiteral("txtSolCodPrv"), QString(), QString(), 2, true, "", nullptr},
        {QStringLiteral("Nombre:"), QStringLiteral("txtSolNombre"), QStringLiteral("X"), QStringLiteral("X"), 0, true,
         "antes", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.campo.toStdString() + " " + c.valor.toStdString());
        // The fixture serves all the cases, so messages of the case before have to go.
        f.prompter.log.clear();
        QString valor = c.valor;
        // A marker that shows whether the call wrote the description or left it untouched.
        QString descripcion = QStringLiteral("antes");
        EXPECT_EQ(Funciones::CompruebaCodigoValor(f.datos, f.prompter, QStringLiteral("frmX"), c.tag, c.campo, valor,
                                                  c.longitud, hermano, &descripcion),
                  c.ok);
        EXPECT_EQ(valor, c.padded);
        EXPECT_EQ(descripcion, QString::fromUtf8(c.descripcion));
        if (c.mensaje) {
            ASSERT_EQ(f.prompter.log.size(), 1);
            EXPECT_EQ(f.prompter.log[0].text, QString::fromUtf8(c.mensaje));
            EXPECT_EQ(f.prompter.log[0].icon, Icon::Critical);
        } else {
            EXPECT_TRUE(f.prompter.log.isEmpty());
        }
    }
    // An unknown code is an answer for the user, not a read error.
    EXPECT_TRUE(f.prompter.errors.isEmpty());
}

// The tag's table does not exist, so the look-up itself fails. The check returns false and reports
// under the window's name and the field's, and the user is not told that the code is unknown.
TEST(ValueChecks, CodeLookUpThatCannotReadIsReportedAsTheWindowsError)
{
    AdoFixture f;
    QString valor = QStringLiteral("1");
    EXPECT_FALSE(Funciones::CompruebaCodigoValor(f.datos, f.prompter, QStringLiteral("frmX"),
                                                 QStringLiteral("Zona:|M00NOHAY|fNoCod|lblNoNombre"),
                                                 QStringLiteral("txtZona"), valor, 2, {}));
    ASSERT_EQ(f.prompter.errors.size(), 1);
    EXPECT_EQ(f.prompter.errors[0].module, QStringLiteral("frmX"));
    EXPECT_EQ(f.prompter.errors[0].procedure, QStringLiteral("CompruebaCodigo txtZona"));
    EXPECT_TRUE(f.prompter.log.isEmpty());
}
