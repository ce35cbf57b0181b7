#include <gtest/gtest.h>

#include "support/table_columns.h"
#include "support/test_db.h"

namespace {
// The remittance tables and their columns, in table order.
const TableColumns kTables[] = {
    {"D00REM", {"Id", "FREMCODIGO", "FREMCODENT", "FREMFECEMI", "FREMCODUSU", "FREMINTER", "FREMIMPORT", "Usuario",
                "Fecha_Modificacion", "Bloqueo"}},
    {"D00RES", {"Id", "Usuario", "Fecha_Modificacion", "Bloqueo"}},
    {"D00HLC", {"Id", "FHLCCIFNIF", "FHLCCODDOC", "Usuario", "Fecha_Modificacion", "Bloqueo"}},
    {"M00NEN", {"FNENCODIGO", "FNENNOMBRE", "FNENCIF"}},
    {"M00CEC", {"FCECCOLABO", "FCECCODPRV"}},
};
}  // namespace

TEST(RemittanceSchema, TablesHaveTheirColumns)
{
    TestDb t;
    for (const TableColumns& table : kTables) expectTableColumns(t.db(), table);
}
