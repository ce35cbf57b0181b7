#include <gtest/gtest.h>

#include "support/table_columns.h"
#include "support/test_db.h"

namespace {
// The administration and reference tables and their columns, in table order.
const TableColumns kTables[] = {
    {"M00TUS", {"FTUSCODIGO", "FTUSNOMBRE"}},
    {"M00PGB", {"Id", "FPGBCODIGO", "FPGBNOMBRE", "FPGBDIRPUE", "FPGBIMPORT", "Usuario", "Fecha_Modificacion",
                "Bloqueo"}},
    {"M00IAG", {"Id", "CLAVE", "FIMPTRIDUR", "FIMPALGODO", "FIMPARROZ", "FIMPCALITD", "FIMPESPPRO", "FIMPCULENE",
                "FIMPFRUCAS", "FIMPAVELLA", "FIMPCEREAL", "FIMPMAIZ", "FIMPPROTEA", "FIMPOLEAGI", "FIMPLINOTE",
                "FIMPRETIRA", "FIMPOLICT1", "FIMPOLICT5", "FIMPVACA", "FIMPOVEJA", "FIMPCABRA", "FIMPNACVA",
                "FIMPCOMPVA", "FIMPM3E2", "FIMPM3E3", "FIMPM3E1", "FIMPM3E4", "FIMPM3E5", "FIMPM3E6", "FIMPM3E7",
                "FIMPM3E8", "FIMPM3E9", "FIMPM3E10", "FIMPM3E11", "FIMPM3E12", "FIMPMED4", "FIMPMED6", "FIMPM7PR",
                "FIMPM7AD", "FIMPM7PP", "FIMPME11", "FIMPMED13", "Usuario", "Fecha_Modificacion"}},
    {"M00INC", {"Id", "FINCCODIGO", "FINCCAMDBF", "FINCCAMMDB", "Cultivo", "Usuario", "Fecha_Modificacion",
                "Bloqueo"}},
    {"M00CMA", {"FCMACODIGO", "FCMANOMBRE"}},
    {"M00PRV", {"FPRVCODPRV", "FPRVNOMBRE", "FPRVCODCMA"}},
    {"M00COM", {"FCOMCODPRV", "FCOMCODCOM", "FCOMNOMBRE", "FCOMIRC", "FCOMIBS"}},
    {"M00MUN", {"Id", "FMUNCODPRV", "FMUNCODMUN", "FMUNNOMBRE", "FMUNCODCOM", "FMUNCP", "FMUNCATAST", "FMUNDESFAV",
                "FMUNTIPZON", "FMUNCODCMA", "FMUNPLUVIO", "FMUNCARGAN", "FMUNRTOOLI", "Usuario",
                "Fecha_Modificacion", "FMUNCOLDES"}},
    {"M00TZD", {"FTZDCODIGO", "FTZDNOMBRE"}},
    {"M00BAN", {"FBANCODIGO", "FBANNOMBRE", "FBANENTITY"}},
    {"M00GRP", {"FGRPCODIGO", "FGRPNOMBRE"}},
    {"M00PRD", {"FPRDCODIGO", "FPRDNOMBRE", "FPRDCODGRP", "FPRDIMPRES", "FPRDLINAYU", "FPRDUSOSIG", "FPRDCEREAL",
                "FPRDOLEAGI", "FPRDPROTEA", "FPRDLINONT", "FPRDBARBE", "FPRDALGODO", "FPRDARROZ", "FPRDFRUCAS",
                "FPRDSECCAS", "FPRDHERBAC", "FPRDFRUTAL", "FPRDHORTIC", "FPRDVINIFI", "FPRDUVAMES", "FPRDCITRIC",
                "FPRDISM3", "FPRDISM4", "FPRDISM5", "FPRDISM7", "FPRDISM9", "FPRDIS9A", "FPRDISM12", "FPRDISM13",
                "FPRDISM14", "FPRDISMPV", "FPRDISM16", "FPRDIMED21", "FPRDIZM", "FPRDIZD", "FPRDAAYUDA",
                "FPRDAAYUDB", "FPRDAAYUDG", "FPRDAAYUDH", "FPRDAAYUDK", "FPRDAAYUDL", "FPRDAAYUDM", "FPRDAAYUDO",
                "FPRDAAYUDP", "FPRDAAYUDQ", "FPRDAAYUDR", "FPRDAAYUDS", "FPRDAAYUDU", "FPRDAAYUDV", "FPRDAAYUDW",
                "FPRDAAYUDX", "FPRDAAYUDZ"}},
    {"M00VAR", {"Id", "FVARCODPRD", "FVARCODIGO", "FVARNOMBRE", "FVARISM1", "FVARISM3", "FVARISM4", "FVARISM5",
                "FVARISM7", "FVARISM9", "FVARIS9A", "FVARISM12", "FVARISM13", "FVARISM14", "FVARISMPV",
                "FVARISM16", "FVARIMED21", "FVARISM2", "FVARISM6", "FVARISM8", "FVARISM10", "FVARIZM", "FVARIZD",
                "FVARUSOSIG", "FVARLINAYU", "FVARISM11", "FVARISM15", "Usuario", "Fecha_Modificacion"}},
    {"M00SPC", {"FSPCCODESP", "FSPCNOMESP"}},
    {"M00RAZ", {"FRAZCODESP", "FRAZCODRAZ", "FRAZNOMRAZ"}},
};
}  // namespace

TEST(AdminSchema, TablesHaveTheirColumns)
{
    TestDb t;
    for (const TableColumns& table : kTables) expectTableColumns(t.db(), table);
}
