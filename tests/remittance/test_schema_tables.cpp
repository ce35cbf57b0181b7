/*
 * Checks what the remittance tables must offer: the columns listed in kTables, the agreement of
 * M00CEC with M00NEN and M00PRV, and the value FREMESPECI takes when an insert leaves it out. Each
 * test builds a TestDb and looks at it directly, so a renamed column or a bad reference row shows
 * up here.
 */
#include <gtest/gtest.h>

#include "support/table_columns.h"
#include "support/test_db.h"

namespace {
// The remittance tables and their columns, in table order.
const TableColumns kTables[] = {
    {"D00REM",
     {"Id", "FREMCODIGO", "FREMCODENT", "FREMFECEMI", "FREMCODUSU", "FREMINTER", "FREMIMPORT", "Usuario",
      "Fecha_Modificacion", "Bloqueo", "FREMESPECI"}},
    {"D00RES", {"Id", "Usuario", "Fecha_Modificacion", "Bloqueo"}},
    {"M00CTM", {"FCTMCLASE", "FCTMNUMERO", "FCTMFECEMI", "FCTMRUTABD"}},
    {"M00NPA", {"FNPACLASE", "FNPANUMERO", "FNPACODENT", "FNPABLOQUES"}},
    {"M00NNC", {"FNNCCLASE"}},
    {"D00HLC", {"Id", "FHLCCIFNIF", "FHLCCODDOC", "Usuario", "Fecha_Modificacion", "Bloqueo"}},
    {"M00NEN", {"FNENCODIGO", "FNENNOMBRE", "FNENCIF"}},
    {"M00CEC", {"FCECCOLABO", "FCECCODPRV"}},
    {"D00CRQ",
     {"Id", "FCRQCIFNIF", "FCRQCODSOL", "FCRQNUMIMP", "FCRQPARCE", "FCRQPOLIGO", "FCRQORDEN", "FCRQUTM_X", "FCRQUTM_Y",
      "Usuario", "Fecha_Modificacion", "Bloqueo"}},
    {"D00CRS",
     {"Id", "FCRSCIFNIF", "FCRSCODSOL", "FCRSNUMIMP", "FCRSNUMPA", "FCRSCODPRV", "FCRSCODMUN", "FCRSPOLIGO",
      "FCRSPARCE", "FCRSRECINT", "FCRSTIPOLI", "FCRSUTM_X", "FCRSUTM_Y", "Usuario", "Fecha_Modificacion", "Bloqueo"}},
};
}  // namespace

TEST(RemittanceSchema, TablesHaveTheirColumns)
{
    TestDb t;
    for (const TableColumns& table : kTables) expectTableColumns(t.db(), table);
}

TEST(RemittanceSchema, CollaboratingOfficesBelongToKnownEntitiesAndProvinces)
{
    // The entity-code check looks up M00NEN by characters 4-5, M00CEC by 4-9 and by "0" + province.
    TestDb t;
    // The next query counts offending rows and would give 0 on an empty table too, so the table
    // must first be shown to hold some.
    EXPECT_GT(t.scalar(QStringLiteral("SELECT count(*) FROM M00CEC")).toInt(), 0);
    // A row is counted if any one condition holds. Province 03 in M00PRV, for instance, asks for
    // 003 in FCECCODPRV.
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT count(*) FROM M00CEC WHERE length(FCECCOLABO) <> 6 "
                                      "OR substr(FCECCOLABO, 1, 2) NOT IN (SELECT FNENCODIGO FROM M00NEN) "
                                      "OR FCECCODPRV NOT IN (SELECT '0' || FPRVCODPRV FROM M00PRV)"))
                  .toInt(),
              0);
    // Exactly one row each, so a missing code fails as well as a duplicated one.
    for (const char* restricted : {"98", "99"})
        EXPECT_EQ(t.scalar(QStringLiteral("SELECT count(*) FROM M00NEN WHERE FNENCODIGO = ?"),
                           {QString::fromLatin1(restricted)})
                      .toInt(),
                  1);
}

TEST(RemittanceSchema, ARemittanceIsNormalUnlessMarkedSpecial)
{
    TestDb t;
    t.exec(QStringLiteral("INSERT INTO D00REM (Id, FREMCODIGO) VALUES (1, 1)"));
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT FREMESPECI FROM D00REM")).toInt(), 0);
    // toInt() gives 0 for NULL too; this line tells a stored zero from an empty column.
    EXPECT_FALSE(t.scalar(QStringLiteral("SELECT FREMESPECI FROM D00REM")).isNull());
}
