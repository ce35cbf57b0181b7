#include <gtest/gtest.h>

#include "declaration/lineas_ayuda.h"
#include "shell/ado_fixture.h"

using namespace Declaracion;

namespace {

struct LineasAyudaBd : ::testing::Test, AdoFixture {};

QString habilitadas(const LineasAyuda& l)
{
    QString r;
    for (QChar c : kOrdenLineasAyuda)
        if (l.habilitada(c)) r += c;
    return r;
}

// A new parcel gets its product's defaults, each through the click rules.
TEST(LineasAyudaDefectos, NewParcelTakesTheProductDefaults)
{
    const struct {
        const char* permitidas;
        const char* producto;
        const char* variedad;
        bool complementaria;
        const char* esperado;
    } casos[] = {
        {"KLRU", "081", "000", false, "U"},  // R clears K and L, U clears R
        {"KLRU", "081", "189", false, "KLU"}, {"RUVW", "082", "000", false, "UW"}, {"RUVW", "082", "000", true, "V"},
        {"HGRU", "104", "...", false, "HU"},  {"AORU", "001", "...", false, "U"},  {"ABRU", "050", "...", false, "U"},
        {"QSZ", "400", "...", false, "S"},  // S is checked though its box is never enabled
        {"RU", "999", "...", false, "U"},     {"", "999", "...", false, ""},
    };
    for (const auto& c : casos) {
        LineasAyuda l;
        l.Carga(QString::fromLatin1(c.permitidas), QString(), QString::fromLatin1(c.producto),
                QString::fromLatin1(c.variedad), c.complementaria);
        EXPECT_EQ(l.Lineas(), QString::fromLatin1(c.esperado)) << c.producto << " " << c.variedad;
        EXPECT_TRUE(l.cambiada());
    }
}

TEST(LineasAyudaDefectos, ComplementarySugarBeetDisablesWUAndR)
{
    LineasAyuda l;
    l.Carga(QStringLiteral("RUVW"), QString(), QStringLiteral("082"), QStringLiteral("000"), true);
    EXPECT_EQ(habilitadas(l), QStringLiteral("LV"));
    l.Carga(QStringLiteral("RUVW"), QString(), QStringLiteral("082"), QStringLiteral("000"), false);
    EXPECT_EQ(habilitadas(l), QStringLiteral("LRUVW"));
}

// Only the crop's boxes open, never Q, Z or S; L is never disabled; the focus goes to the first in its order.
TEST(LineasAyudaCarga, CropLettersEnableTheirBoxes)
{
    LineasAyuda l;
    l.Carga(QStringLiteral("KLRU"), QStringLiteral("KLU"), QStringLiteral("081"), QStringLiteral("189"), false);
    EXPECT_EQ(habilitadas(l), QStringLiteral("KLRU"));
    EXPECT_EQ(l.PrimeraHabilitada(), QLatin1Char('K'));
    l.Carga(QStringLiteral("QSZ"), QStringLiteral("S"), QStringLiteral("400"), QStringLiteral("..."), false);
    EXPECT_EQ(habilitadas(l), QStringLiteral("L"));
    EXPECT_TRUE(l.PrimeraHabilitada().isNull());
    EXPECT_TRUE(l.marcada(QLatin1Char('S')));
}

// "RU" shows only U (checking U clears R) but is returned unchanged until the user changes a box; P has no box
// and goes with the first rebuild.
TEST(LineasAyudaCarga, GivenStringStaysUntilAChange)
{
    LineasAyuda l;
    l.Carga(QStringLiteral("RU"), QStringLiteral("RU"), QStringLiteral("999"), QStringLiteral("..."), false);
    EXPECT_FALSE(l.marcada(QLatin1Char('R')));
    EXPECT_TRUE(l.marcada(QLatin1Char('U')));
    EXPECT_EQ(l.Lineas(), QStringLiteral("RU"));
    EXPECT_FALSE(l.cambiada());

    l.Carga(QStringLiteral("AORU"), QStringLiteral("PU"), QStringLiteral("001"), QStringLiteral("..."), false);
    EXPECT_EQ(l.Lineas(), QStringLiteral("PU"));
    l.Marca(QLatin1Char('A'), true);
    EXPECT_EQ(l.Lineas(), QStringLiteral("AU"));
    EXPECT_TRUE(l.cambiada());
}

TEST(LineasAyudaClics, NoAidClearsEveryOtherBoxAndAnyOtherClearsIt)
{
    LineasAyuda l;
    l.Carga(QStringLiteral("KLRU"), QStringLiteral("KLU"), QStringLiteral("081"), QStringLiteral("189"), false);
    l.Marca(QLatin1Char('S'), true);
    l.Marca(QLatin1Char('R'), true);
    EXPECT_EQ(l.Lineas(), QStringLiteral("R"));
    l.Marca(QLatin1Char('S'), true);  // S leaves R checked
    EXPECT_EQ(l.Lineas(), QStringLiteral("SR"));
    l.Marca(QLatin1Char('U'), true);
    EXPECT_EQ(l.Lineas(), QStringLiteral("SU"));
    l.Marca(QLatin1Char('S'), false);
    l.Marca(QLatin1Char('K'), true);
    EXPECT_EQ(l.Lineas(), QStringLiteral("KU"));
}

// Undo clears every box but L and opens the crop's boxes again.
TEST(LineasAyudaClics, UndoKeepsOnlyL)
{
    LineasAyuda l;
    l.Carga(QStringLiteral("KLRU"), QString(), QStringLiteral("081"), QStringLiteral("189"), false);
    ASSERT_EQ(l.Lineas(), QStringLiteral("KLU"));
    l.Deshacer();
    EXPECT_EQ(l.Lineas(), QStringLiteral("L"));
    EXPECT_EQ(habilitadas(l), QStringLiteral("KLRU"));
}

TEST(LineasAyudaOrden, LettersFollowTheStoredOrderWithoutP)
{
    EXPECT_EQ(OrdenaLineasAyuda(QStringLiteral("UAP")), QStringLiteral("AU"));
    EXPECT_EQ(OrdenaLineasAyuda(QStringLiteral("ZXWVURSQOMLKGHBA")), QStringLiteral("ABHGKLMOQSRUVWXZ"));
    EXPECT_EQ(OrdenaLineasAyuda(QString()), QString());
}

TEST_F(LineasAyudaBd, CombinationMustBeListedByItsExactString)
{
    EXPECT_TRUE(CombinacionAdmitida(datos, QStringLiteral("KLU"), prompter));
    EXPECT_TRUE(CombinacionAdmitida(datos, QStringLiteral("AU"), prompter));
    EXPECT_TRUE(prompter.log.isEmpty());
    EXPECT_FALSE(CombinacionAdmitida(datos, QStringLiteral("UA"), prompter));
    EXPECT_FALSE(CombinacionAdmitida(datos, QString(), prompter));
    ASSERT_EQ(prompter.log.size(), 2);
    EXPECT_EQ(prompter.log[0].text, QStringLiteral("La combinación de líneas de ayuda UA no es compatible"));
    EXPECT_EQ(prompter.log[0].icon, Icon::Critical);
    EXPECT_EQ(prompter.log[1].text, QStringLiteral("La combinación de líneas de ayuda  no es compatible"));
}

TEST_F(LineasAyudaBd, FailedReadRefusesThroughTheErrorPath)
{
    t.exec(QStringLiteral("DROP TABLE M00CPA"));
    EXPECT_FALSE(CombinacionAdmitida(datos, QStringLiteral("U"), prompter));
    EXPECT_EQ(prompter.errors.size(), 1);
    EXPECT_TRUE(prompter.log.isEmpty());
}

// The variety's letters rule when the crop has varieties and the variety's row exists.
TEST_F(LineasAyudaBd, AllowedLettersComeFromTheVarietyOrTheProduct)
{
    t.exec(QStringLiteral("UPDATE M00VAR SET FVARLINAYU='KU' WHERE FVARCODPRD='081' AND FVARCODIGO='189'"));
    t.exec(QStringLiteral("UPDATE M00VAR SET FVARLINAYU='AU' WHERE FVARCODPRD='001'"));
    const struct {
        const char* producto;
        const char* variedad;
        const char* esperado;
    } casos[] = {
        {"081", "189", "KU"},                            // the variety's row
        {"081", "000", "KLRU"},                          // no such variety: the product's
        {"081", "", "KLRU"},    {"001", "...", "AORU"},  // no varieties: the product's, whatever its "..." row says
        {"777", "", ""},                                 // no such crop
    };
    for (const auto& c : casos) {
        Error e;
        EXPECT_EQ(LetrasPermitidas(datos, QString::fromLatin1(c.producto), QString::fromLatin1(c.variedad), e),
                  QString::fromLatin1(c.esperado))
            << c.producto << " " << c.variedad;
        EXPECT_FALSE(e);
    }
}

}  // namespace
