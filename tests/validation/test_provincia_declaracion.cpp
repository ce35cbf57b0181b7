/*
 * Checks how the place of a declaration is chosen: one province with a running area, and one
 * municipality. Tables of hand-made area lists first drive the choosing functions directly.
 * Fixture tests then put such lists into a run's totals, so that the community and municipality
 * rows of the database take part. The last suite stores parcels and lines, runs the whole
 * validation and reads the chosen place back from D00IMP.
 */
#include <gtest/gtest.h>

#include "validation/provincia_declaracion.h"
#include "validacion_fixture.h"

namespace {

using ResumenSuperficies::LugarDeclaracion;
using ResumenSuperficies::SuperficieLugar;

struct ProvinciaCaso {
    // Becomes the suffix of the test's name, so it must be unique within the suite and hold only
    // letters, digits or underscores.
    const char* nombre;
    // The order counts: a tie goes to the earlier entry, and the sum depends on which province led
    // before.
    QList<SuperficieLugar> provincias;
    QSet<QString> deLaComunidad;
    const char* provincia;
    double superficie;
};

class EligeProvinciaTabla : public ::testing::TestWithParam<ProvinciaCaso> {};

TEST_P(EligeProvinciaTabla, ChoiceAndRunningSum)
{
    LugarDeclaracion lugar;
    ResumenSuperficies::EligeProvincia(GetParam().provincias, GetParam().deLaComunidad, lugar);
    EXPECT_EQ(lugar.provincia, QLatin1String(GetParam().provincia));
    EXPECT_DOUBLE_EQ(lugar.superficie, GetParam().superficie);
}

const QSet<QString> kRegion{QStringLiteral("03"), QStringLiteral("09"), QStringLiteral("16")};

SuperficieLugar prv(const char* codigo, double sembrada) { return {QLatin1String(codigo), sembrada, 0}; }

// A province adds its area only when it takes the lead, so the sum is not the community's total.
// In LargerLaterAddsUp, 03 leads with 10, 09 with 5 adds nothing and 16 takes over with 20, giving
// 30 and not 35. In RoundedAtEachStep, 1.006 becomes 1.01 and adding 2.006 ends at 3.02; rounding
// only the total, 3.012, would give 3.01.
INSTANTIATE_TEST_SUITE_P(
    Casos, EligeProvinciaTabla,
    ::testing::Values(
        ProvinciaCaso{"LargerLaterAddsUp", {prv("03", 10), prv("09", 5), prv("16", 20)}, kRegion, "16", 30},
        ProvinciaCaso{"EqualAreaKeepsTheFirst", {prv("03", 10), prv("09", 10)}, kRegion, "03", 10},
        ProvinciaCaso{"OutsideTheCommunityIgnored", {prv("03", 10), prv("60", 50), prv("16", 15)}, kRegion, "16", 25},
        ProvinciaCaso{"RoundedAtEachStep", {prv("03", 1.006), prv("16", 2.006)}, kRegion, "16", 3.02},
        ProvinciaCaso{"NoneInTheCommunity", {prv("60", 5)}, kRegion, "", 0},
        ProvinciaCaso{"ZeroAreaIsNoChoice", {prv("03", 0)}, kRegion, "", 0}),
    [](const ::testing::TestParamInfo<ProvinciaCaso>& i) { return std::string(i.param.nombre); });

SuperficieLugar mun(const char* codigo, double sembrada, double conMedidas)
{
    return {QLatin1String(codigo), sembrada, conMedidas};
}

TEST(EligeMunicipio, LargestAreaUnderMeasuresFirstOnATie)
{
    using ResumenSuperficies::EligeMunicipio;
    // The area under measures decides, not the sown one: 1 beats 0 although 03005 has 9 sown.
    EXPECT_EQ(EligeMunicipio({mun("03005", 9, 0), mun("16005", 1, 1)}), QStringLiteral("16005"));
    EXPECT_EQ(EligeMunicipio({mun("03005", 2, 2), mun("16005", 2, 2), mun("03020", 3, 2.5)}), QStringLiteral("03020"));
    EXPECT_EQ(EligeMunicipio({mun("03005", 2, 2), mun("16005", 2, 2)}), QStringLiteral("03005"));
    // Without any area under measures there is no municipality, however much is sown.
    EXPECT_EQ(EligeMunicipio({mun("03005", 9, 0)}), QString());
    EXPECT_EQ(EligeMunicipio({}), QString());
}

class ProvinciaDeclaracionRun : public ::testing::Test, public ValidacionFixture {};

TEST_F(ProvinciaDeclaracionRun, TheMunicipalityIsItsIneCodeOrEmpty)
{
    auto run = ejecucion();
    LugarDeclaracion lugar;
    run->totales.superficieMunicipio = {mun("03005", 1, 1)};
    ASSERT_FALSE(ResumenSuperficies::MunicipioDeclaracion(*run, lugar));
    EXPECT_EQ(lugar.municipio, QStringLiteral("03001"));
    // No municipality matches this code; reusing the same place shows that the 03001 of the first
    // call is cleared, not kept.
    run->totales.superficieMunicipio = {mun("03999", 1, 1)};
    ASSERT_FALSE(ResumenSuperficies::MunicipioDeclaracion(*run, lugar));
    EXPECT_EQ(lugar.municipio, QString());
}

TEST_F(ProvinciaDeclaracionRun, OnlyProvincesOfTheChosenCommunityCount)
{
    t.exec(QStringLiteral("INSERT INTO M00CMA (FCMACODIGO, FCMANOMBRE) VALUES ('02', 'OTRA')"));
    t.exec(QStringLiteral("INSERT INTO M00PRV (FPRVCODPRV, FPRVNOMBRE, FPRVCODCMA) VALUES ('60', 'FUERA', '02')"));
    auto run = ejecucion();
    // 60 has more area than 03 and 16 but belongs to community 02, and 98 is larger still yet does
    // not count either. That leaves 2 + 3 = 5.
    run->totales.superficieProvincia = {prv("60", 4), prv("03", 2), prv("98", 9), prv("16", 3)};
    LugarDeclaracion lugar;
    ASSERT_FALSE(ResumenSuperficies::ProvinciaDeclaracion(*run, lugar));
    EXPECT_EQ(lugar.provincia, QStringLiteral("16"));
    EXPECT_DOUBLE_EQ(lugar.superficie, 5);
}

struct RunCaso {
    const char* nombre;
    int modificacion;
    bool medidas;
    const char* imp;
};

class ProvinciaEnLaValidacion : public ::testing::TestWithParam<RunCaso>, public ValidacionFixture {};

// Province 03 has 2 + 1 ha, then 16 has 4; the measures lie on 16/005 (4 ha) and 03/020 (1 ha).
TEST_P(ProvinciaEnLaValidacion, StoresTheDeclarationPlaceInThePrintData)
{
    t.exec(QStringLiteral("UPDATE D00DE1 SET FDE1MODIFI = ?"), {GetParam().modificacion});
    // Values from an earlier run, which each case must overwrite or clear.
    t.exec(QStringLiteral("UPDATE D00IMP SET FIMPPROSUP = '09', FIMPMUNSUP = '09001', FIMPSUPSUP = 8"));
    parcela(1, 1, QStringLiteral("001"), QStringLiteral("A"), 2);
    linea(1, 1, 1, QStringLiteral("03"), QStringLiteral("005"), 1, 1, 1, 2);
    parcela(1, 2, QStringLiteral("001"), QStringLiteral("A"), 1);
    linea(1, 2, 1, QStringLiteral("03"), QStringLiteral("020"), 1, 2, 1, 1);
    parcela(1, 3, QStringLiteral("001"), QStringLiteral("A"), 4);
    linea(1, 3, 1, QStringLiteral("16"), QStringLiteral("005"), 1, 3, 1, 4);
    if (GetParam().medidas) {
        parcelaSet(1, 2, QStringLiteral("FPAGAMB1 = 'S9'"));
        parcelaSet(1, 3, QStringLiteral("FPAGAMB1 = 'S9'"));
    }
    ASSERT_TRUE(valida());
    EXPECT_EQ(textos(QStringLiteral("SELECT FIMPPROSUP, FIMPMUNSUP, FIMPSUPSUP FROM D00IMP")),
              QStringList{QLatin1String(GetParam().imp)});
}

// Province 03 leads with 3 ha and 16 follows with 4, hence 7. The municipality is 16/005, with 4
// ha under measures against 1, stored as 16001; without measures it stays empty while the province
// remains. A modification empties all three columns.
INSTANTIATE_TEST_SUITE_P(Casos, ProvinciaEnLaValidacion,
                         ::testing::Values(RunCaso{"Ordinaria", 0, true, "16|16001|7"},
                                           RunCaso{"SinMedidas", 0, false, "16||7"},
                                           RunCaso{"Modificacion", 1, true, "||0"}),
                         [](const ::testing::TestParamInfo<RunCaso>& i) { return std::string(i.param.nombre); });

}  // namespace
