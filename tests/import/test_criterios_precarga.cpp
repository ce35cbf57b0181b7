/*
 * Checks, on rows built in memory and without a database, how the pre-load list is filtered and
 * how its caption is worded. AplicaCriterios() answers with positions in the list, which
 * ProvinciasPrecarga() then takes to gather the provinces.
 */
#include <gtest/gtest.h>

#include "import/criterios_precarga.h"

namespace {

// pac is a QVariant so that a row can have no value at all, which is different from 0.
Importar::FilaPrecarga filaCriterio(const QString& provincia, bool superficie, bool ganaderia, QVariant pac,
                                    bool soloRem)
{
    Importar::FilaPrecarga f;
    f.provincia = provincia;
    f.superficie = superficie;
    f.ganaderia = ganaderia;
    f.pac = pac;
    f.soloRem = soloRem;
    return f;
}

TEST(CriteriosPrecarga, EachFlagRequiresFalseTrueOrNothing)
{
    const QList<Importar::FilaPrecarga> filas = {
        filaCriterio(QStringLiteral("NORTE"), true, false, 1, false),
        filaCriterio(QStringLiteral("SUR"), false, true, 0, false),
        filaCriterio(QStringLiteral("NORTE"), true, false, QVariant(), true),  // a file gives no PAC
    };
    struct Caso {
        Importar::CriteriosPrecarga c;
        QList<int> filas;
    };
    // In each flag 0 asks for false, 1 for true and 2 for nothing; "%" accepts every province.
    auto criterio = [](const QString& p, int sup, int gan, int pac, int rem) {
        Importar::CriteriosPrecarga c;
        c.provincia = p;
        c.superficie = sup;
        c.ganaderia = gan;
        c.pac = pac;
        c.soloRem = rem;
        return c;
    };
    // Criteria add up: SUR with surface 1 finds nothing, as the only SUR row has no surface. The
    // row without PAC passes when pac is 2, but neither 0 nor 1 finds it.
    const QList<Caso> casos = {
        {criterio(QStringLiteral("%"), 2, 2, 2, 2), {0, 1, 2}}, {criterio(QStringLiteral("NORTE"), 2, 2, 2, 2), {0, 2}},
        {criterio(QStringLiteral("%"), 1, 2, 2, 2), {0, 2}},    {criterio(QStringLiteral("%"), 0, 2, 2, 2), {1}},
        {criterio(QStringLiteral("%"), 2, 2, 1, 2), {0}},       {criterio(QStringLiteral("%"), 2, 2, 0, 2), {1}},
        {criterio(QStringLiteral("%"), 2, 2, 2, 1), {2}},       {criterio(QStringLiteral("SUR"), 1, 2, 2, 2), {}},
    };
    for (int i = 0; i < casos.size(); ++i) EXPECT_EQ(Importar::AplicaCriterios(filas, casos[i].c), casos[i].filas) << i;
    // NORTE comes from two rows yet is listed once, and TODAS closes the list.
    EXPECT_EQ(Importar::ProvinciasPrecarga(filas, {0, 1, 2}),
              (QStringList{QStringLiteral("NORTE"), QStringLiteral("SUR"), QStringLiteral("TODAS")}));
}

TEST(CriteriosPrecarga, TheCaptionSaysTheCriteriaInWords)
{
    // The flags 1, 0, 2, 0 go with CON, SIN, CON, SIN in the expected text.
    EXPECT_EQ(Importar::TextoCriterio(false, QStringLiteral("NORTE"), 1, 0, 2, 0),
              QStringLiteral("Listado de DECLARACIONES para la Provincia de NORTE, CON SUPERFICIES, SIN GANADERIA, CON "
                             "ayuda ZMZD, SIN SÓLO COMPLEMENTARIA REMOLACHA"));
    // With the first argument true, the province and the flags leave no trace in the caption.
    EXPECT_EQ(Importar::TextoCriterio(true, QStringLiteral("NORTE"), 1, 1, 1, 1),
              QStringLiteral("Listado de DECLARACIONES para TODAS las Provincias ."));
    // The province is put in capitals.
    EXPECT_EQ(Importar::TextoCriterioProvincia(QStringLiteral("Norte")),
              QStringLiteral("Listado de DECLARACIONES disponibles en la Provincia de NORTE"));
}

}  // namespace
