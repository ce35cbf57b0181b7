/*
 * Checks the administration and reference tables of a test database: first that the tables listed
 * in kTables have their columns, then that the rows the program relies on hold the expected codes,
 * amounts and links. Each test opens its own TestDb and mostly compares one scalar from a query
 * with a literal, so no test needs another to run first. Rules over a whole table are written as a
 * count of offending rows that must be 0. The kTables list also explains the numbers in the
 * variety profile test, which reads its columns by position.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "support/table_columns.h"
#include "support/test_db.h"

namespace {
// The administration and reference tables and their columns, in table order.
const TableColumns kTables[] = {
    {"M00TUS", {"FTUSCODIGO", "FTUSNOMBRE"}},
    {"M00PGB",
     {"Id", "FPGBCODIGO", "FPGBNOMBRE", "FPGBDIRPUE", "FPGBIMPORT", "Usuario", "Fecha_Modificacion", "Bloqueo"}},
    {"M00IAG", {"Id",         "CLAVE",      "FIMPTRIDUR", "FIMPALGODO",        "FIMPARROZ",
                "FIMPCALITD", "FIMPESPPRO", "FIMPCULENE", "FIMPFRUCAS",        "FIMPAVELLA",
                "FIMPCEREAL", "FIMPMAIZ",   "FIMPPROTEA", "FIMPOLEAGI",        "FIMPLINOTE",
                "FIMPRETIRA", "FIMPOLICT1", "FIMPOLICT5", "FIMPVACA",          "FIMPOVEJA",
                "FIMPCABRA",  "FIMPNACVA",  "FIMPCOMPVA", "FIMPM3E2",          "FIMPM3E3",
                "FIMPM3E1",   "FIMPM3E4",   "FIMPM3E5",   "FIMPM3E6",          "FIMPM3E7",
                "FIMPM3E8",   "FIMPM3E9",   "FIMPM3E10",  "FIMPM3E11",         "FIMPM3E12",
                "FIMPMED4",   "FIMPMED6",   "FIMPM7PR",   "FIMPM7AD",          "FIMPM7PP",
                "FIMPME11",   "FIMPMED13",  "Usuario",    "Fecha_Modificacion"}},
    {"M00INC", {"Id", "FINCCODIGO", "FINCCAMDBF", "FINCCAMMDB", "Cultivo", "Usuario", "Fecha_Modificacion", "Bloqueo"}},
    {"M00CMA", {"FCMACODIGO", "FCMANOMBRE"}},
    {"M00PRV", {"FPRVCODPRV", "FPRVNOMBRE", "FPRVCODCMA"}},
    {"M00COM", {"FCOMCODPRV", "FCOMCODCOM", "FCOMNOMBRE", "FCOMIRC", "FCOMIBS"}},
    {"M00MUN",
     {"Id", "FMUNCODPRV", "FMUNCODMUN", "FMUNNOMBRE", "FMUNCODCOM", "FMUNCP", "FMUNCATAST", "FMUNDESFAV", "FMUNTIPZON",
      "FMUNCODCMA", "FMUNPLUVIO", "FMUNCARGAN", "FMUNRTOOLI", "Usuario", "Fecha_Modificacion", "FMUNCOLDES"}},
    {"M00TZD", {"FTZDCODIGO", "FTZDNOMBRE"}},
    {"M00BAN", {"FBANCODIGO", "FBANNOMBRE", "FBANENTITY"}},
    {"M00GRP", {"FGRPCODIGO", "FGRPNOMBRE"}},
    {"M00PRD",
     {"FPRDCODIGO", "FPRDNOMBRE", "FPRDCODGRP", "FPRDIMPRES", "FPRDLINAYU", "FPRDUSOSIG", "FPRDCEREAL", "FPRDOLEAGI",
      "FPRDPROTEA", "FPRDLINONT", "FPRDBARBE",  "FPRDALGODO", "FPRDARROZ",  "FPRDFRUCAS", "FPRDSECCAS", "FPRDHERBAC",
      "FPRDFRUTAL", "FPRDHORTIC", "FPRDVINIFI", "FPRDUVAMES", "FPRDCITRIC", "FPRDISM3",   "FPRDISM4",   "FPRDISM5",
      "FPRDISM7",   "FPRDISM9",   "FPRDIS9A",   "FPRDISM12",  "FPRDISM13",  "FPRDISM14",  "FPRDISMPV",  "FPRDISM16",
      "FPRDIMED21", "FPRDIZM",    "FPRDIZD",    "FPRDAAYUDA", "FPRDAAYUDB", "FPRDAAYUDG", "FPRDAAYUDH", "FPRDAAYUDK",
      "FPRDAAYUDL", "FPRDAAYUDM", "FPRDAAYUDO", "FPRDAAYUDP", "FPRDAAYUDQ", "FPRDAAYUDR", "FPRDAAYUDS", "FPRDAAYUDU",
      "FPRDAAYUDV", "FPRDAAYUDW", "FPRDAAYUDX", "FPRDAAYUDZ"}},
    {"M00VAR", {"Id",         "FVARCODPRD", "FVARCODIGO", "FVARNOMBRE", "FVARISM1",          "FVARISM3",
                "FVARISM4",   "FVARISM5",   "FVARISM7",   "FVARISM9",   "FVARIS9A",          "FVARISM12",
                "FVARISM13",  "FVARISM14",  "FVARISMPV",  "FVARISM16",  "FVARIMED21",        "FVARISM2",
                "FVARISM6",   "FVARISM8",   "FVARISM10",  "FVARIZM",    "FVARIZD",           "FVARUSOSIG",
                "FVARLINAYU", "FVARISM11",  "FVARISM15",  "Usuario",    "Fecha_Modificacion"}},
    {"M00SPC", {"FSPCCODESP", "FSPCNOMESP"}},
    {"M00RAZ", {"FRAZCODESP", "FRAZCODRAZ", "FRAZNOMRAZ"}},
};
}  // namespace

// A column added to, renamed in or dropped from one of these tables has to be changed in kTables
// too. A table that kTables does not list is not looked at here.
TEST(AdminSchema, TablesHaveTheirColumns)
{
    TestDb t;
    for (const TableColumns& table : kTables) expectTableColumns(t.db(), table);
}

// The rows are joined into one text and compared whole, so a missing type, an extra one or a
// changed name fails as surely as a wrong letter. The user tests depend on the same pairing: they
// save the type name NORMAL and read back the letter N.
TEST(AdminSchema, UserTypesAreCodedByTheFirstLetterOfTheirName)
{
    TestDb t;
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT group_concat(FTUSCODIGO || '=' || FTUSNOMBRE, ',') FROM M00TUS"))
                  .toString()
                  .toStdString(),
              "S=SUPERVISOR,N=NORMAL");
}

TEST(AdminSchema, UnitAmountsRowHoldsTheOfficialAmounts)
{
    TestDb t;
    // The reads below take a single value per column from the row with this key, so there must be
    // exactly one such row for the amounts to be unambiguous.
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT count(*) FROM M00IAG WHERE CLAVE = '1'")).toInt(), 1);
    const struct {
        const char* column;
        double amount;
    } amounts[] = {{"FIMPTRIDUR", 71.25}, {"FIMPALGODO", 1400},  {"FIMPARROZ", 476.25}, {"FIMPCALITD", 40},
                   {"FIMPESPPRO", 13.89}, {"FIMPCULENE", 45},    {"FIMPFRUCAS", 241.5}, {"FIMPAVELLA", 105},
                   {"FIMPCEREAL", 15.75}, {"FIMPMAIZ", 15.75},   {"FIMPPROTEA", 15.75}, {"FIMPOLEAGI", 15.75},
                   {"FIMPLINOTE", 15.75}, {"FIMPRETIRA", 15.75}, {"FIMPOLICT1", 75},    {"FIMPOLICT5", 50},
                   {"FIMPVACA", 200},     {"FIMPOVEJA", 10.5},   {"FIMPCABRA", 8.4},    {"FIMPNACVA", 24.15},
                   {"FIMPM3E2", 181.25},  {"FIMPM3E3", 181.25},  {"FIMPM3E1", 600},     {"FIMPM3E4", 119},
                   {"FIMPM3E5", 328.15},  {"FIMPM3E6", 364.21},  {"FIMPM3E7", 266.85},  {"FIMPM3E8", 310.13},
                   {"FIMPM3E9", 504.85},  {"FIMPM3E10", 228.38}, {"FIMPM3E11", 495.33}, {"FIMPM3E12", 468.79},
                   {"FIMPMED4", 132.22},  {"FIMPMED6", 120.2},   {"FIMPM7PR", 125.85},  {"FIMPM7AD", 140.64},
                   {"FIMPM7PP", 180.3},   {"FIMPME11", 28.49},   {"FIMPMED13", 350}};
    // The column name is pasted into the SQL with arg() because SQLite can bind values but not
    // identifiers; the names come from the table above, not from input. EXPECT_DOUBLE_EQ allows
    // for the last bits of rounding, which fractions such as 13.89 need, and the column name is
    // streamed so that a failure says which amount is wrong.
    for (const auto& a : amounts)
        EXPECT_DOUBLE_EQ(
            t.scalar(QStringLiteral("SELECT %1 FROM M00IAG WHERE CLAVE = '1'").arg(QLatin1String(a.column))).toDouble(),
            a.amount)
            << a.column;
}

TEST(AdminSchema, RegionHasItsEightProvincesWithMunicipalitiesAndComarcas)
{
    TestDb t;
    // The inner SELECT sorts before group_concat joins, which fixes the order of the text. The
    // codes are two-digit text with a leading zero, so sorting them as text also gives numeric
    // order: 03, 09, 16 and so on.
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT group_concat(FPRVCODPRV, ',') FROM (SELECT FPRVCODPRV FROM M00PRV "
                                      "WHERE FPRVCODCMA = '01' ORDER BY FPRVCODPRV)"))
                  .toString()
                  .toStdString(),
              "03,09,16,27,30,37,44,50");
    EXPECT_EQ(
        t.scalar(QStringLiteral("SELECT FCMANOMBRE FROM M00CMA WHERE FCMACODIGO = '01'")).toString().toStdString(),
        "MERIDANIA");
    // Every province has municipalities; every municipality's comarca and zone type exist.
    EXPECT_EQ(
        t.scalar(QStringLiteral("SELECT count(*) FROM M00PRV WHERE FPRVCODPRV NOT IN (SELECT FMUNCODPRV FROM M00MUN)"))
            .toInt(),
        0);
    // A comarca is identified by province and code together, so a code that exists only under
    // another province counts as an offender. A municipality with a NULL comarca is counted as
    // well, because the equality can never be true for it. The zone type is looser: NULL is
    // accepted, and only a value absent from M00TZD is counted.
    EXPECT_EQ(
        t.scalar(QStringLiteral("SELECT count(*) FROM M00MUN m WHERE NOT EXISTS (SELECT 1 FROM M00COM c WHERE "
                                "c.FCOMCODPRV = m.FMUNCODPRV AND c.FCOMCODCOM = m.FMUNCODCOM) OR "
                                "(m.FMUNTIPZON IS NOT NULL AND m.FMUNTIPZON NOT IN (SELECT FTZDCODIGO FROM M00TZD))"))
            .toInt(),
        0);
}

TEST(AdminSchema, ReferenceRowsAreAsTheUpgradeStepsLeaveThem)
{
    TestDb t;
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT count(*) FROM M00MUN WHERE Id = 10000")).toInt(), 1);
    // The insert leaves FMUNCOLDES out on purpose. The N read back on the next line is therefore
    // supplied by the schema and not by the test, which shows what a municipality gets when nobody
    // states this column.
    t.exec(QStringLiteral("INSERT INTO M00MUN (Id, FMUNCODPRV, FMUNCODMUN) VALUES (1, '03', '999')"));
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT FMUNCOLDES FROM M00MUN WHERE Id = 1")).toString().toStdString(), "N");

    // The full list of codes is compared, so the check fails both when one of these crops loses
    // the value and when another crop gains it.
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT group_concat(FPRDCODIGO, ',') FROM (SELECT FPRDCODIGO FROM M00PRD "
                                      "WHERE FPRDISM12 = '' ORDER BY FPRDCODIGO)"))
                  .toString()
                  .toStdString(),
              "036,044,070,096,100,234");
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT FPRDOLEAGI FROM M00PRD WHERE FPRDCODIGO = '088'")).toInt(), 1);
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT count(*) FROM M00VAR WHERE FVARCODPRD IN ('059', '060') "
                                      "AND FVARUSOSIG <> 'PA-PR-PS'"))
                  .toInt(),
              0);

    // Renamed varieties and the varieties the steps add, with their value profiles.
    const struct {
        const char* crop;
        const char* variety;
        const char* name;
    } renamed[] = {{"081", "189", "LYDIA"},           {"081", "198", "AMAZONIA"}, {"081", "201", "BEYAZ ALTIN 151"},
                   {"081", "202", "BEYAZ ALTIN 320"}, {"081", "207", "ESPERIA"},  {"003", "980", "ADONE"}};
    // A variety code is looked up together with its crop, since the code is stored per crop. If
    // the row does not exist the name read is an empty text, which differs from each expected
    // name, so a missing variety fails here too.
    for (const auto& r : renamed)
        EXPECT_EQ(t.scalar(QStringLiteral("SELECT FVARNOMBRE FROM M00VAR WHERE FVARCODPRD = ? AND FVARCODIGO = ?"),
                           {QString::fromLatin1(r.crop), QString::fromLatin1(r.variety)})
                      .toString()
                      .toStdString(),
                  std::string(r.name));
    // BETWEEN includes both ends: 4579 - 4551 + 1 = 29, so with one row per Id the block has no
    // gaps. The profiles below are samples taken from this block.
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT count(*) FROM M00VAR WHERE Id BETWEEN 4551 AND 4579")).toInt(), 29);
    // Profile a (4554), b (4552), c (4551), d (4566): flag positions 5 to 23, uses and letters.
    const struct {
        int id;
        const char* flags;
        const char* uses;
        const char* letters;
    } profiles[] = {{4554, "6,12,17,21,22,23", "TA-TH", "AORU"},
                    {4552, "6,8,17,21,22,23", "TA-TH", "RU"},
                    {4551, "6,17,21,22,23", "TA-TH", "KLRU"},
                    {4566, "17,21,22,23", "TA-TH-IV", "RU"}};
    // SELECT * ties the indexes below to the column order of M00VAR as kTables gives it. Counting
    // from 0, index 3 is FVARNOMBRE, 4 to 22 run from FVARISM1 to FVARIZD, 23 is FVARUSOSIG and 24
    // is FVARLINAYU. A column inserted before any of these shifts them, and the loop bounds and
    // expected positions must then move with it.
    SqliteStatement st = t.db().prepare(QStringLiteral("SELECT * FROM M00VAR WHERE Id = ?"));
    for (const auto& p : profiles) {
        // SQLite refuses to bind to a statement that has been stepped and not reset, so the reset
        // has to come before the bind. On the first pass it has nothing to undo.
        st.reset();
        // Parameters are numbered from 1 while result columns are numbered from 0. The bind
        // returns an error value that tests false on success.
        ASSERT_FALSE(st.bind(1, p.id));
        // An ASSERT, because the column reads below need a current row. The Id in the message
        // tells which profile stopped the test.
        ASSERT_EQ(st.step(), SQLITE_ROW) << p.id;
        QStringList set;
        // Positions in the expected text count from 1, hence col + 1. For Id 4551 the set flags
        // are at indexes 5, 16, 20, 21 and 22, that is FVARISM3, FVARIMED21, FVARISM10, FVARIZM
        // and FVARIZD, which gives "6,17,21,22,23".
        for (int col = 4; col <= 22; ++col)
            if (st.column(col).toString() == QStringLiteral("1")) set << QString::number(col + 1);
        EXPECT_EQ(set.join(u',').toStdString(), std::string(p.flags)) << p.id;
        EXPECT_EQ(st.column(23).toString().toStdString(), std::string(p.uses)) << p.id;
        EXPECT_EQ(st.column(24).toString().toStdString(), std::string(p.letters)) << p.id;
    }
    // Every crop has its varieties, or the single "..." variety (whether a crop has varieties is read from the
    // first row found for it) and, after it, the variety "000" that the campaign files may give it.
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT count(*) FROM (SELECT FVARCODPRD FROM M00VAR GROUP BY FVARCODPRD "
                                      "HAVING sum(FVARCODIGO = '...') > 0 AND (sum(FVARCODIGO <> '000') > 1 OR "
                                      "min(CASE WHEN FVARCODIGO = '...' THEN Id END) > min(Id)))"))
                  .toInt(),
              0);
    // The query above groups the rows of M00VAR, so a crop with no variety row at all forms no
    // group there and would go unnoticed. Starting from M00PRD catches it.
    EXPECT_EQ(
        t.scalar(QStringLiteral("SELECT count(*) FROM M00PRD WHERE FPRDCODIGO NOT IN (SELECT FVARCODPRD FROM M00VAR)"))
            .toInt(),
        0);
}

TEST(AdminSchema, ConversionRowsNameDiagnosticColumnsAndSheetFields)
{
    TestDb t;
    // Read from the database and not written out, so the rows of M00INC are held against the
    // columns D00INC really has.
    const QStringList diagnostic = t.db().columns(QStringLiteral("D00INC"));
    // The sheet fields of the conversion window, and the keys of the nut tab's current-data grid.
    const QStringList sheet = {
        QStringLiteral("NumPAC"), QStringLiteral("NumPAR"), QStringLiteral("SecReg"), QStringLiteral("CodPrd"),
        QStringLiteral("LinAyu"), QStringLiteral("CodPrv"), QStringLiteral("CodMun"), QStringLiteral("Poligo"),
        QStringLiteral("Parce"),  QStringLiteral("Recint"), QStringLiteral("SupSem"), QStringLiteral("SupCat"),
        QStringLiteral("SuCaCa"), QStringLiteral("SupTot"), QStringLiteral("SupEle"), QStringLiteral("NumSoG"),
        QStringLiteral("TipSol"), QStringLiteral("NumCro"), QStringLiteral("Linea"),  QStringLiteral("NumOrd"),
        QStringLiteral("Crotal"), QStringLiteral("TipCro"), QStringLiteral("Tramo"),  QStringLiteral("CodExp"),
        QStringLiteral("Valor1"), QStringLiteral("NumSoO"), QStringLiteral("Valor2"), QStringLiteral("Propu"),
        QStringLiteral("Valor3"), QStringLiteral("Campo1"), QStringLiteral("Campo2"), QStringLiteral("Campo3"),
        QStringLiteral("EspCas"), QStringLiteral("NumArb"), QStringLiteral("C1CAS"),  QStringLiteral("C2CAS")};
    SqliteStatement st = t.db().prepare(QStringLiteral("SELECT FINCCODIGO, FINCCAMDBF, FINCCAMMDB FROM M00INC"));
    // The checks in the loop pass trivially when there is nothing to loop over. The counter,
    // compared with 0 afterwards, makes an empty M00INC a failure.
    int rows = 0;
    while (st.step() == SQLITE_ROW) {
        ++rows;
        // Case is ignored, as SQLite does for column names; the sheet field below is compared the
        // same way. The offending name is streamed because the loop does not otherwise say which
        // row failed.
        EXPECT_TRUE(diagnostic.contains(st.column(1).toString(), Qt::CaseInsensitive))
            << st.column(1).toString().toStdString();
        EXPECT_TRUE(sheet.contains(st.column(2).toString(), Qt::CaseInsensitive))
            << st.column(2).toString().toStdString();
    }
    EXPECT_GT(rows, 0);
    // Every solvable description can go on a sheet; incidence 204 has a nut set and a set for other crops.
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT count(*) FROM M00VAL WHERE FVALINCDES IN ('S', 'G', 'O', 'C') "
                                      "AND FVALNUMINC NOT IN (SELECT FINCCODIGO FROM M00INC)"))
                  .toInt(),
              0);
    // Several rows can share an incidence, one per field, so DISTINCT reduces them to the values
    // of Cultivo and ORDER BY fixes their order. A third set for incidence 204 would fail here as
    // well.
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT group_concat(Cultivo, ',') FROM (SELECT DISTINCT Cultivo FROM M00INC "
                                      "WHERE FINCCODIGO = 204 ORDER BY Cultivo)"))
                  .toString()
                  .toStdString(),
              "C,S");
}
