/*
 * Checks which province and area the livestock summary records for an application. The first test
 * calls the choice between groups of holdings directly, with lists made by hand. The fixture tests
 * store holdings, run the whole summary and read the result from D00IMP, also when one of its
 * queries fails.
 */
#include <gtest/gtest.h>

#include "livestock/ganaderia_fixture.h"
#include "livestock/provincia_ganaderia.h"
#include "livestock/resumen_ganaderas.h"
#include "shell/db/funciones_consultas.h"
#include "shell/session/funciones_globales.h"

using ResumenGanaderas::EligeGrupo;
using ResumenGanaderas::GrupoExplotaciones;

namespace {

const QStringList kRegion{QStringLiteral("03"), QStringLiteral("09"), QStringLiteral("16")};

TEST(ProvinciaGanaderia, TheRegionWinsWhenItsGroupsTogetherAreNotSmallerThanTheLargestOutside)
{
    struct Caso {
        const char* nombre;
        QList<GrupoExplotaciones> grupos;
        int elegido;
    };
    // The result is an index into the list, -1 when it is empty. For 28 with 50 against 03 with 30
    // and 09 with 25, the region adds up to 55 and wins, giving index 1, its first group. With 10
    // for 09 the sum is 40 and index 0 stays. A tie goes to the region, as the all-zero rows show.
    const QList<Caso> casos = {
        {"no group", {}, -1},
        {"largest in the region", {{"03", 10}, {"28", 5}}, 0},
        {"region 55 against 50", {{"28", 50}, {"03", 30}, {"09", 25}}, 1},
        {"region 40 against 50", {{"28", 50}, {"03", 30}, {"09", 10}}, 0},
        {"only outside", {{"28", 50}, {"29", 40}}, 0},
        {"rounded areas tie", {{"28", 50.004}, {"16", 25.004}, {"09", 25.004}}, 1},
        {"all 0 with a region group", {{"28", 0}, {"09", 0}}, 1},
        {"all 0, none of the region", {{"28", 0}, {"29", 0}}, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        EXPECT_EQ(EligeGrupo(c.grupos, kRegion), c.elegido);
    }
}

class ProvinciaGanaderiaRun : public ::testing::Test, public GanaderiaFixture {
protected:
    // Holdings of the form, one per municipality: province, municipality, area.
    void grupos(const QList<std::tuple<QString, QString, QVariant>>& lista)
    {
        pgr(cif, sol);
        int n = 0;
        for (const auto& [provincia, municipio, area] : lista) {
            ++n;
            // Two digits of province, three of municipality and seven more make twelve after "ES",
            // as long as n stays below 10. The same n numbers the line, so codes and lines match.
            const QString codigo =
                QStringLiteral("ES") + provincia + municipio + QStringLiteral("000000") + QString::number(n);
            explotacion(cif, n, codigo, 4, area);
            linea(cif, sol, n, codigo, n);
        }
    }
    // SQLite writes a real as text with a decimal part, hence "30.0". An empty province must be
    // stored as empty text, since a NULL would make the joined value NULL.
    QString provincia()
    {
        return valor(QStringLiteral("SELECT FIMPPROGAN || '|' || FIMPSUPGAN FROM D00IMP WHERE FIMPCIFNIF = ? AND "
                                    "FIMPCODSOL = ?"))
            .toString();
    }
};

TEST_F(ProvinciaGanaderiaRun, TheChosenGroupGivesTheProvinceAndItsArea)
{
    struct Caso {
        const char* nombre;
        QList<std::tuple<QString, QString, QVariant>> grupos;
        QString esperado;
    };
    // The region wins with 30 + 25, but the area recorded is the 30 of the chosen group, not the
    // sum of 55.
    const QList<Caso> casos = {
        {"region 30 + 25 against 50",
         {{"28", "001", 50}, {"03", "001", 30}, {"09", "002", 25}},
         QStringLiteral("03|30.0")},
        {"region 30 + 10 against 50",
         {{"28", "001", 50}, {"03", "001", 30}, {"09", "002", 10}},
         QStringLiteral("28|50.0")},
        {"a holding without area counts 0",
         {{"28", "001", QVariant()}, {"03", "004", 2.345}},
         QStringLiteral("03|2.35")},
        {"no holding", {}, QStringLiteral("|0.0")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // The cases reuse the same applicant and application, so rows of the previous case would
        // count in the next.
        vacia({QStringLiteral("D00DEC"), QStringLiteral("D00DE1"), QStringLiteral("D00DE2"), QStringLiteral("D00DE3"),
               QStringLiteral("D00IMP"), QStringLiteral("D00ASR"), QStringLiteral("D00PGR"), QStringLiteral("D00DPG"),
               QStringLiteral("D00EXP")});
        solicitud({});
        grupos(c.grupos);
        EXPECT_TRUE(resumen());
        EXPECT_EQ(provincia(), c.esperado);
    }
    EXPECT_TRUE(prompter.errors.isEmpty());
}

TEST_F(ProvinciaGanaderiaRun, AFailedQueryFallsBackToThePostsProvince)
{
    // The entity code is a global that other tests share, so it is put back at the end. An ASSERT
    // leaving early would skip that.
    const QString entidad = Funciones::sCodigoEntidad;
    Funciones::sCodigoEntidad = QStringLiteral("137010001");
    solicitud({});
    grupos({{"28", "001", 50}, {"03", "001", 12}});
    struct Caso {
        QString falla;  // the query given no text
        QString esperado;
    };
    // Province and area depend on different queries. Without the first, the province becomes 37,
    // the second and third digits of the entity code, and the area is still 50.0. Without the
    // second, 28 is still found but its area is 0.0.
    const Caso casos[] = {
        {QStringLiteral("Superficie por provincias en ganaderia"), QStringLiteral("37|50.0")},
        {QStringLiteral("Superficie por municipio en ganaderia"), QStringLiteral("28|0.0")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.falla.toStdString());
        prompter.errors.clear();
        datos.setQueryResolver([&](QString& nombre) {
            const QString sql = Funciones::DameConsulta(nombre, datos.Usuario());
            return nombre.contains(c.falla) ? QString() : sql;
        });
        EXPECT_TRUE(resumen());
        EXPECT_EQ(provincia(), c.esperado);
        // The data object told of the failed query.
        EXPECT_EQ(prompter.errors.size(), 1);
    }
    Funciones::sCodigoEntidad = entidad;
}

}  // namespace
