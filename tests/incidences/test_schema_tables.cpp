/*
 * Checks the incidence tables against expected values written out by hand. Two constant arrays
 * give the column names: kTables is compared with the database a TestDb provides, kIncidenciasMdb
 * with the Incidencias.mdb file in the share folder. Further tests query the TestDb database for
 * the declared types and index of D00INC and for the rows of M00VAL. The tests read without
 * writing and each opens its own database object, so they may run in any order.
 */
#include <QDir>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "support/table_columns.h"
#include "support/test_db.h"

namespace {
// The incidence tables and their columns, in table order.
const TableColumns kTables[] = {
    {"D00INC",
     {"FINCNUMVAL", "fIncNumDia", "fIncCifNif", "CD_CER",     "DS_ENTIDAD", "NU_IDPROV",  "NU_EXPTE",   "CD_CIF",
      "CD_DNI",     "CD_NIF",     "CD_BANCO",   "CD_SUCURSA", "CD_CRITERI", "FH_VALID",   "CD_NUMPAC",  "NU_IDPARC",
      "CD_PROVINC", "CD_MUNICIP", "CD_POLIGON", "CD_PARCELA", "CD_RECINTO", "CD_CULTIVO", "CD_VARIEDA", "CD_SOL_AYU",
      "CD_SECREG",  "NU_SUPDEC",  "NU_SUP_1",   "NU_SUP_2",   "NU_SUP_3",   "NU_CVD_1",   "NU_CVD_2",   "NU_CVD_3",
      "NU_CVD_4",   "NU_CVD_5",   "NU_CVD_6",   "NU_CVD_7",   "TX_CVD_1",   "TX_CVD_2",   "TX_CVD_3",   "TX_CVD_4",
      "TX_CVD_5",   "FINCVISTA",  "FH_CVD_1",   "FH_CVD_2",   "FINCPRIVAL", "FINCULTVAL", "FINCVALDES", "LG_ACEPTAD",
      "FH_ACEPTAD", "LG_VISTO",   "FH_VISTO"}},
    {"D00FIC",
     {"Id",         "FFICCIFNIF", "FFICNUMERO", "FFICNUMVAL", "FFICALEGA",  "FFICDOCADJ",         "FFICESTADO",
      "FFICFECMOD", "FFICFECIMP", "FFICFECREM", "FFICNUMREM", "FFICFECREG", "FFICIXEN",           "FFICPROFIC",
      "FFICDC",     "FFICNUMVER", "FFICFECVER", "FFICTIPFIC", "Usuario",    "Fecha_Modificacion", "Bloqueo"}},
    {"D00FIA",
     {"Id",          "FFIACIFNIF",  "FFIANUMERO",         "FFIANUMVAL",  "FFIANUMDIA", "FFIAINCIDE", "FFIANUMPAC",
      "FFIANUMPAR",  "FFIASECREG",  "FFIACODPRD",         "FFIACODVAR",  "FFIALINAYU", "FFIATIPDER", "FFIACODPRV",
      "FFIACODMUN",  "FFIAPOLIGO",  "FFIAPARCE",          "FFIARECINT",  "FFIASUPSEM", "FFIASUPCAT", "FFIASUPTOT",
      "FFIACAMPO1",  "FFIACAMPO2",  "FFIAALESIG",         "FFIAESPCAS",  "FFIANUMARB", "FFIAC1CAS",  "FFIAC2CAS",
      "FFIALINAYU2", "FFIALINAYU3", "FFIALINAYU4",        "FFIATIPDER2", "FFIAC1OLI",  "FFIAC2OLI",  "FFIACATOLI",
      "FFIAVARCOL",  "Usuario",     "Fecha_Modificacion", "Bloqueo"}},
    {"D00FIP",
     {"Id",         "FFIPCIFNIF", "FFIPNUMERO",         "FFIPNUMVAL",  "FFIPNUMDIA",  "FFIPORDEN",   "FFIPNUMPAC",
      "FFIPNUMPAR", "FFIPSECREG", "FFIPCODPRD",         "FFIPCODVAR",  "FFIPLINAYU",  "FFIPTIPDER",  "FFIPCODPRV",
      "FFIPCODMUN", "FFIPPOLIGO", "FFIPPARCE",          "FFIPRECINT",  "FFIPSUPSEM",  "FFIPSUPCAT",  "FFIPNUMIMP",
      "FFIPCUAASR", "FFIPNUMALM", "FFIPNUMNOG",         "FFIPNUMAVE",  "FFIPNUMPIS",  "FFIPNUMALG",  "FFIPPREDOC",
      "FFIPDOCCAS", "FFIPDOCAMB", "FFIPALESIG",         "FFIPLINAYU2", "FFIPLINAYU3", "FFIPLINAYU4", "FFIPTIPDER2",
      "FFIPCATOLI", "Usuario",    "Fecha_Modificacion", "Bloqueo"}},
    {"D00FIG", {"Id",          "FFIGCIFNIF",  "FFIGNUMERO",         "FFIGNUMVAL",  "FFIGNUMDIA",  "FFIGINCIDE",
                "FFIGLINEAA",  "FFIGNUMSOGA", "FFIGNUMORDA",        "FFIGCROTALA", "FFIGTIPCROA", "FFIGTRAMOA",
                "FFIGCODEXPA", "FFIGNUMORD",  "FFIGCROTAL",         "FFIGTIPO",    "FFIGTRAMO",   "FFIGCODEXP",
                "FFIGPREDOC",  "Usuario",     "Fecha_Modificacion", "Bloqueo"}},
    {"D00FIO",
     {"Id", "FFIOCIFNIF", "FFIONUMERO", "FFIONUMVAL", "FFIONUMDIA", "FFIOINCIDE", "FFIOVALOR1", "FFIOVALOR2",
      "FFIOVALOR3", "FFIOPREDOC", "FFIOPROPU", "FFIOOBSER", "Usuario", "Fecha_Modificacion", "Bloqueo"}},
    {"D00RFI",
     {"Id", "FRFICODIGO", "FRFICODENT", "FRFIFECEMI", "FRFICODUSU", "FRFIIDREG", "Usuario", "Fecha_Modificacion",
      "Bloqueo"}},
    {"M00VAL",
     {"Id", "FVALNUMINC", "FVALDESCRI", "FVALCVD", "FVALEFPAGO", "FVALINCDES", "FVALEFEPAG", "Usuario",
      "Fecha_Modificacion"}},
};

// The agency's incidences database shipped empty beside the template.
const TableColumns kIncidenciasMdb[] = {
    {"ConvSigPac",
     {"PROV_A", "MUN_A", "POL_A", "PARC_A", "RECINTO_A", "PROV_N", "MUN_N", "POL_N", "PARC_N", "RECINTO_N", "USO_N",
      "NU_AREA_CORTE"}},
    {"Incidencias", {"FINCCIFNIF", "FINCCODPRV", "FINCCODMUN", "FINCPOLIGO", "FINCPARCE", "FINCRECINT", "FINCCODINC"}},
    {"M00AFE", {"CifNif"}},
    {"M00847", {"CD_PROVINCIA", "CD_MUNICIPIO", "CD_POLIGONO", "CD_PARCELA", "CD_RECINTO", "NU_SUPVAL"}},
    {"M00ENS", {"COD_EXPLOT", "NIF", "CODESP"}},
};
}  // namespace

TEST(IncidencesSchema, TablesHaveTheirColumns)
{
    TestDb t;
    // A column added, dropped or renamed in the schema has to be changed in kTables as well. Each
    // entry pairs the table's name with its column list, so a new table needs just one more entry.
    for (const TableColumns& table : kTables) expectTableColumns(t.db(), table);
}

// Names alone would not tell a re-created table from one with other types, so the declared types
// are compared too, as one joined string. The list has 51 types for the 51 columns of D00INC in
// kTables and pairs with them by position: the 42nd is NUMERIC for FINCVISTA, and the 49th is DATE
// for FH_ACEPTAD, while FH_VALID, the 14th, is TEXT.
TEST(IncidencesSchema, DiagnosticTableHasTheDeclaredTypesTheUpgradeGivesIt)
{
    // The upgrade recognises its re-created D00INC by columns and declared types.
    const char* const expected =
        "INT,INT,TEXT,TEXT,TEXT,REAL,REAL,TEXT,TEXT,TEXT,REAL,REAL,REAL,TEXT,INT,INT,TEXT,TEXT,INT,INT,INT,REAL,REAL,"
        "TEXT,TEXT,REAL,REAL,REAL,REAL,REAL,REAL,REAL,REAL,REAL,REAL,REAL,TEXT,TEXT,TEXT,TEXT,TEXT,NUMERIC,TEXT,TEXT,"
        "REAL,REAL,REAL,TEXT,DATE,TEXT,DATE";
    TestDb t;
    // cid is the column's position in the table, so ordering by it keeps the types in declaration
    // order. Without the ORDER BY the comparison would rest on the order in which SQLite happens
    // to return the rows.
    SqliteStatement st = t.db().prepare(QStringLiteral("SELECT type FROM pragma_table_info('D00INC') ORDER BY cid"));
    QStringList types;
    while (st.step() == SQLITE_ROW) types << st.column(0).toString();
    EXPECT_EQ(types.join(u',').toStdString(), std::string(expected));
    // No key: its one index finds an applicant's incidences and is not unique.
    EXPECT_EQ(
        t.scalar(QStringLiteral("SELECT group_concat(name || ':' || \"unique\") FROM pragma_index_list('D00INC')"))
            .toString()
            .toStdString(),
        "D00INC_CifNif:0");
}

TEST(IncidencesSchema, ShippedIncidencesDatabaseHasItsTables)
{
    // Despite its extension the file is opened through SqliteDatabase. SURCANO_SHARE_DIR must be a
    // string literal set at build time, since QStringLiteral accepts nothing else.
    const QString path = QDir(QStringLiteral(SURCANO_SHARE_DIR)).filePath(QStringLiteral("Incidencias.mdb"));
    SqliteDatabase db;
    // An Error counts as true when something failed, so success is the false case. The assertion
    // ends the test here, because the column checks below need an open database.
    ASSERT_FALSE(db.open(path, SqliteDatabase::Mode::ExistingReadOnly)) << path.toStdString();
    for (const TableColumns& table : kIncidenciasMdb) expectTableColumns(db, table);
}

// The rows are checked from several sides: how many there are, the one number used twice, the
// columns that must hold nothing, and a sample of kinds.
TEST(IncidencesSchema, DescriptionsHoldTheRowsOfTheUpgradeTo1440)
{
    TestDb t;
    // 124 rows numbered 2158 to 2280, two of them under 2188; kinds by row number; flag "0" everywhere.
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT count(*) FROM M00VAL WHERE Id BETWEEN 2158 AND 2280")).toInt(), 124);
    // BETWEEN takes in both ends, so 2158 to 2280 is 123 numbers, and the second row under 2188
    // makes 124. Id is therefore not unique in M00VAL. The inner query sorts the codes so that the
    // joined text comes out as 953,954 and not the other way round.
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT group_concat(FVALNUMINC) FROM (SELECT FVALNUMINC FROM M00VAL "
                                      "WHERE Id = 2188 ORDER BY FVALNUMINC)"))
                  .toString()
                  .toStdString(),
              "953,954");
    // This looks at the whole of M00VAL, not just the numbers above. A NULL in FVALEFEPAG would
    // not be counted, since NULL <> 0 is not true in SQL.
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT count(*) FROM M00VAL WHERE FVALEFEPAG <> 0 OR Usuario IS NOT NULL "
                                      "OR Fecha_Modificacion IS NOT NULL"))
                  .toInt(),
              0);
    // Several of these are neighbours where the kind changes, such as 2194 S and 2195 G, or 2240 S
    // and 2241 O, so kinds shifted by one row would be noticed. The first and last numbers of the
    // range are included.
    const struct {
        int id;
        int code;
        const char* kind;
    } rows[] = {{2158, 122, "S"},  {2194, 988, "S"},  {2195, 1351, "G"}, {2218, 1956, "G"}, {2219, 1964, "O"},
                {2221, 1967, "G"}, {2222, 1980, "O"}, {2223, 1981, "G"}, {2239, 3182, "S"}, {2240, 3183, "S"},
                {2241, 4001, "O"}, {2279, 8535, "O"}, {2280, 8553, "S"}};
    // Both Id and code go into the query, so a kind stored under the right number but with another
    // code does not match. The number is printed on failure to tell which row was wrong.
    for (const auto& r : rows)
        EXPECT_EQ(
            t.scalar(QStringLiteral("SELECT FVALINCDES FROM M00VAL WHERE Id = ? AND FVALNUMINC = ?"), {r.id, r.code})
                .toString()
                .toStdString(),
            std::string(r.kind))
            << r.id;
}

TEST(IncidencesSchema, TellingDescriptionsAreWordForWord)
{
    TestDb t;
    // The comparison is exact, including accents, capitals and final full stops: one effect is
    // Ignorar, another is in capitals without a stop. Both sides are compared as UTF-8 bytes, so
    // the source has to be compiled as UTF-8.
    const struct {
        int code;
        const char* description;
        const char* effect;
    } rows[] = {
        {218,
         "El exceso de superficie declarada más improductivo (resultante de las incidencias 216 y/ó 217) supera "
         "las 50 áreas.",
         "Ignorar"},
        {961, "Comprueba que la superficie por la que se solicita ayuda sea mayor de 0,1 hectáreas.",
         "HACE CERO LA LINEA DE AYUDA"},
        {1351, "Productor que incumple la densidad ganadera", "APLICAR REGLAMENTACIÓN."},
        {4001, "Solicita ZM y no presenta el impreso ZMZD.", "DESISTIMIENTO DE LA SOLICITUD."}};
    for (const auto& r : rows) {
        // The row is found by its code alone, so a code used here must belong to a single row for
        // the answer to be certain.
        EXPECT_EQ(t.scalar(QStringLiteral("SELECT FVALDESCRI FROM M00VAL WHERE FVALNUMINC = ?"), {r.code})
                      .toString()
                      .toStdString(),
                  std::string(r.description));
        EXPECT_EQ(t.scalar(QStringLiteral("SELECT FVALEFPAGO FROM M00VAL WHERE FVALNUMINC = ?"), {r.code})
                      .toString()
                      .toStdString(),
                  std::string(r.effect));
    }
}
