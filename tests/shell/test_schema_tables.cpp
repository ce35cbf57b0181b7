// The tables, indexes and views of the shell, the applicant register, the application file and the area
// declaration, as the rest of the program reads and writes them, and the rows a new database starts with.
#include <sqlite3.h>
#include <gtest/gtest.h>

#include "support/test_db.h"

namespace {

struct TableColumns {
    const char* table;
    const char* columns;  // in table order, blank-separated
};

// Every column of every table, in order. Names are compared without regard to letter case.
const TableColumns kTables[] = {
    {"M00ENT",
     "Id FENTCODIGO FENTNOMBRE FENTRESPON FENTNIFRES FENTCARGO FENTNENVIO FENTREMAMB FENTREMINC FENTREMSIP "
     "FENTIXENWEB FENTVERSION Usuario Fecha_Modificacion"},
    {"M00USU",
     "Id FUSUCODIGO FUSUNOMBRE FUSUPASS FUSUTIPUSU FUSUSIGPAC FUSUDIRPAN FUSUDIRPSU FUSUDIRENV FUSUDIRDER "
     "FUSUDIRIDG FUSUDIRSRA FUSUNUMINT FUSUMSDOS FUSUINET FUSUMODEM FUSUPROXY fUsuMapas Ultimo_Login "
     "Usuario Fecha_Modificacion Bloqueo"},
    {"M00RED", "FREDMARCA"},
    {"M00IMP", "FIMPTABLA fImpSol fImpInc"},
    {"D00SOL",
     "Id FSOLCIFNIF FSOLAPELL1 FSOLAPELL2 FSOLNOMBRE FSOLTRATAM FSOLDIRECC FSOLTELEFO FSOLCODPOS FSOLCODPRV "
     "FSOLCODMUN FSOLNUMEXP FSOLCODENT FSOLNUMINT FSOLNIFCON FSOLAP1CON FSOLAP2CON FSOLNOMCON FSOLTRATAMRL "
     "FSOLNIFCO2 FSOLAP1CO2 FSOLAP2CO2 FSOLNOMCO2 FSOLREGMAT FSOLTIPSOC FSOLNUMSOC FSOLATP FSOLAGREXC FSOLFECNAC "
     "FSOLMOVIL FSOLEMAIL FSOLDERTOD FSOLDERPAR FSOLTODUGM FSOLTODSUP FSOLPARSUP FSOLRESNAC FSOLUGMPRF "
     "fSolUGMAct FSOLERRDIR FSOLVACAS FSOLNOVILLAS FSOLOVINOS FSOLCAPRINOS fsolyadg FSOLCONCON FSOLCONSUR "
     "FSOLDERCED FSOLDERCES Usuario Fecha_Modificacion Bloqueo"},
    {"D00BSO", "Id FBSOCIFNIF FBSOCODBAN FBSOCODSUC FBSODIGCON FBSOCUENTA Usuario Fecha_Modificacion Bloqueo"},
    {"D00NOT", "Id FNOTCIFNIF FNOTNOTA Usuario Fecha_Modificacion Bloqueo"},
};

struct IndexColumns {
    const char* index;
    const char* table;
    const char* columns;
};

// Unique keys.
const IndexColumns kUniqueIndexes[] = {
    {"D00SOL_CifNif", "D00SOL", "FSOLCIFNIF"},
    {"M00USU_Codigo", "M00USU", "FUSUCODIGO"},
    {"M00IMP_Tabla", "M00IMP", "FIMPTABLA"},
};

// Views, read by name.
const char* const kViews[] = {
    "",
};

QStringList split(const char* words) { return QString::fromLatin1(words).split(QLatin1Char(' '), Qt::SkipEmptyParts); }

QStringList upper(QStringList names)
{
    for (QString& n : names) n = n.toUpper();
    return names;
}

}  // namespace

TEST(SchemaTables, EveryTableHasItsColumnsInOrder)
{
    TestDb t;
    for (const TableColumns& tc : kTables) {
        SCOPED_TRACE(tc.table);
        const QString table = QString::fromLatin1(tc.table);
        ASSERT_TRUE(t.db().tableExists(table));
        EXPECT_EQ(upper(t.db().columns(table)).join(QLatin1Char(' ')).toStdString(),
                  upper(split(tc.columns)).join(QLatin1Char(' ')).toStdString());
    }
}

TEST(SchemaTables, ColumnsHaveThePlainDeclaredTypes)
{
    TestDb t;
    for (const TableColumns& tc : kTables) {
        SqliteStatement st = t.db().prepare(QStringLiteral("PRAGMA table_info(%1)").arg(QString::fromLatin1(tc.table)));
        while (st.step() == SQLITE_ROW) {
            const QString column = st.column(1).toString();
            const QString type = st.column(2).toString();
            EXPECT_TRUE(type == QLatin1String("TEXT") || type == QLatin1String("INTEGER") ||
                        type == QLatin1String("REAL") || type == QLatin1String("NUMERIC"))
                << tc.table << "." << column.toStdString() << " has type '" << type.toStdString() << "'";
        }
    }
}

TEST(SchemaTables, RowIdentifiersAreUniqueWhereTablesHaveThem)
{
    TestDb t;
    for (const TableColumns& tc : kTables) {
        if (!upper(split(tc.columns)).contains(QStringLiteral("ID"))) continue;
        SCOPED_TRACE(tc.table);
        const QString table = QString::fromLatin1(tc.table);
        t.exec(QStringLiteral("INSERT INTO %1 (Id) VALUES (1234500)").arg(table));
        const Error e = t.db().exec(QStringLiteral("INSERT INTO %1 (Id) VALUES (1234500)").arg(table));
        EXPECT_EQ(e.number, ErrorNumber::DuplicateKey);
    }
}

TEST(SchemaTables, UniqueIndexesCoverTheirKeys)
{
    TestDb t;
    for (const IndexColumns& ic : kUniqueIndexes) {
        SCOPED_TRACE(ic.index);
        EXPECT_EQ(t.scalar(QStringLiteral("SELECT tbl_name FROM sqlite_master WHERE type='index' AND name=?"),
                           {QString::fromLatin1(ic.index)})
                      .toString()
                      .toUpper(),
                  QString::fromLatin1(ic.table));
        SqliteStatement st = t.db().prepare(QStringLiteral("PRAGMA index_info('%1')").arg(QString::fromLatin1(ic.index)));
        QStringList columns;
        while (st.step() == SQLITE_ROW) columns << st.column(2).toString().toUpper();
        EXPECT_EQ(columns.join(QLatin1Char(' ')).toStdString(), upper(split(ic.columns)).join(QLatin1Char(' ')).toStdString());
        EXPECT_EQ(t.scalar(QStringLiteral("SELECT \"unique\" FROM pragma_index_list(?) WHERE name=?"),
                           {QString::fromLatin1(ic.table), QString::fromLatin1(ic.index)})
                      .toInt(),
                  1);
    }
}

TEST(SchemaTables, ViewsSelectWithoutError)
{
    TestDb t;
    for (const char* view : kViews) {
        if (!*view) continue;
        SCOPED_TRACE(view);
        const QString name = QString::fromUtf8(view);
        EXPECT_TRUE(t.db().viewExists(name));
        Error e;
        SqliteStatement st = t.db().prepare(QStringLiteral("SELECT * FROM \"%1\"").arg(name), &e);
        ASSERT_FALSE(e) << e.description.toStdString();
        EXPECT_EQ(st.step(), SQLITE_DONE);
    }
}

TEST(SchemaTables, EveryDataTableIsInTheImportList)
{
    TestDb t;
    SqliteStatement st = t.db().prepare(
        QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND name GLOB 'D*' "
                       "AND substr(name,4) NOT IN (SELECT FIMPTABLA FROM M00IMP)"));
    QStringList missing;
    while (st.step() == SQLITE_ROW) missing << st.column(0).toString();
    EXPECT_TRUE(missing.isEmpty()) << missing.join(QLatin1Char(' ')).toStdString();
}

TEST(SchemaTables, NewDatabaseHasTheAdministratorAndNoCapturePost)
{
    TestDb t;
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT count(*) FROM M00ENT")).toInt(), 0);
    EXPECT_EQ(t.scalar(QStringLiteral("PRAGMA user_version")).toInt(), 1450);
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT count(*) FROM M00USU")).toInt(), 1);
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT FUSUNOMBRE || '|' || FUSUTIPUSU || '|' || FUSUPASS FROM M00USU "
                                      "WHERE FUSUCODIGO='0001'"))
                  .toString(),
              QStringLiteral("ADMINISTRADOR|S|"));
}

TEST(SchemaTables, FreshDatabaseIsIntact)
{
    TestDb t;
    EXPECT_EQ(t.scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    EXPECT_EQ(t.scalar(QStringLiteral("PRAGMA foreign_key_check")).toString(), QString());
}
