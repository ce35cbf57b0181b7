/*
 * Exercises the change-letter boxes, the register's tree counts, the subrogation holders and their
 * area check, the original form names and the sub-measure years. Tests that touch tables write
 * rows through `t`, then call the code under test with `datos` or `prompter` and compare what
 * comes back. The lookups report failure through an `Error` passed in, so finding no row has to
 * give an empty result with that error still unset. The letter and form-name tests need no
 * database and use plain TEST.
 */
#include <gtest/gtest.h>

#include "declaration/cabecera_fixture.h"
#include "declaration/detalle_parcela.h"
#include "declaration/submedidas_anyo.h"
#include "shell/ado_fixture.h"

using namespace Declaracion;

namespace {

const QString kCifDetalle = QStringLiteral("33333333P");

// GoogleTest builds a new object for each TEST_F, the AdoFixture part included.
struct DetalleParcela : ::testing::Test, AdoFixture {};

// "CA" comes back as it was given until a box is touched; any change rebuilds it in the table's order.
TEST(TipoCambioLetras, ChangeRebuildsInTheTableOrder)
{
    TipoCambio c;
    c.Carga(QStringLiteral("CA"), QStringLiteral("CA"));
    EXPECT_TRUE(c.marcada(QLatin1Char('A')) && c.marcada(QLatin1Char('C')));
    EXPECT_EQ(c.Lineas(), QStringLiteral("CA"));
    EXPECT_FALSE(c.cambiada());
    // Checking and unchecking O leaves the same letters checked, yet the text is rebuilt from "CA"
    // to "AC" and counts as changed.
    c.Marca(QLatin1Char('O'), true);
    c.Marca(QLatin1Char('O'), false);
    EXPECT_EQ(c.Lineas(), QStringLiteral("AC"));
    EXPECT_TRUE(c.cambiada());
    c.Marca(QLatin1Char('P'), true);
    c.Marca(QLatin1Char('S'), true);
    // S comes out before P, so the table's order is not alphabetical.
    EXPECT_EQ(c.Lineas(), QStringLiteral("ACSP"));
    // Undoing leaves an empty text, not the "CA" that was loaded.
    c.Deshacer();
    EXPECT_EQ(c.Lineas(), QString());
}

// With no letters given the change letters check the boxes; letters outside the table are dropped.
TEST(TipoCambioLetras, EmptyStringTakesTheChangeLettersAndDropsUnknownOnes)
{
    TipoCambio c;
    c.Carga(QString(), QStringLiteral("XD"));
    EXPECT_TRUE(c.marcada(QLatin1Char('D')));
    EXPECT_FALSE(c.marcada(QLatin1Char('X')));
    // Only D was checked by the load; adding B rebuilds the text as "BD", with no place for X.
    c.Marca(QLatin1Char('B'), true);
    EXPECT_EQ(c.Lineas(), QStringLiteral("BD"));
}

TEST_F(DetalleParcela, RegisterCountsOfTheEnclosureOrNothing)
{
    t.exec(QStringLiteral("INSERT INTO D00PCA (Id, FPCACIFNIF, FPCACODPRV, FPCACODMUN, FPCAPOLIGO, FPCAPARCE, "
                          "FPCARECINT, FPCANUMALM, FPCANUMPIS, FPCANUMALG, FPCANUMAVE, FPCANUMNOG) VALUES "
                          "(1, ?, '03', '010', 4, 120, 2, 30, 0, 7, NULL, 2)"),
           {kCifDetalle});
    Error e;
    const auto arboles =
        ArbolesRegistro(datos, kCifDetalle, {QStringLiteral("03"), QStringLiteral("010"), 4, 120, 2}, e);
    ASSERT_TRUE(arboles.has_value());
    // The NULL in FPCANUMAVE reads as 0, just like the stored 0 in FPCANUMPIS.
    EXPECT_EQ(*arboles, (ArbolesCascara{30, 0, 7, 0, 2}));
    // Only the enclosure number differs from the stored row. The result is empty rather than five
    // zeros, so a missing enclosure can be told from one without trees.
    EXPECT_FALSE(ArbolesRegistro(datos, kCifDetalle, {QStringLiteral("03"), QStringLiteral("010"), 4, 120, 3}, e));
    EXPECT_FALSE(e);
}

TEST_F(DetalleParcela, SubrogationHoldersBySurnameOrNone)
{
    // The surname goes through fromUtf8 because fromLatin1 would split the "Á" into two
    // characters.
    const auto titular = [&](int id, int solicitud, const char* nif, const char* apellido) {
        t.exec(QStringLiteral("INSERT INTO D00TSU (Id, FTSUCIFNIF, FTSUCODSOL, FTSUNIFSUB, FTSUAPELL1) VALUES "
                              "(?, ?, ?, ?, ?)"),
               {id, kCifDetalle, solicitud, QString::fromLatin1(nif), QString::fromUtf8(apellido)});
    };
    titular(1, 2, "44444444A", "ZAFRA");
    // Inserted second but expected first: plain code-point order would put "Á" after "Z", so the
    // sort has to treat it as an A.
    titular(2, 2, "55555555K", "ÁLVAREZ");
    // Belongs to application 9, so it must not appear in the list for application 2.
    titular(3, 9, "66666666Q", "BRAVO");
    Error e;
    EXPECT_EQ(TitularesSubrogacion(datos, kCifDetalle, 2, e),
              (QStringList{QStringLiteral("55555555K"), QStringLiteral("44444444A")}));
    EXPECT_TRUE(TitularesSubrogacion(datos, kCifDetalle, 3, e).isEmpty());
    EXPECT_FALSE(e);
}

TEST_F(DetalleParcela, SubrogationNeedsHolderAndAreaTogether)
{
    const QString sinTitular = QStringLiteral(
        "No ha seleccionado ningún titular. No se guardarán los campos introducidos. Para salir de la pantalla, deje "
        "el titular en blanco y la superficie a 0.");
    const QString sinSuperficie = QStringLiteral(
        "No ha seleccionado ninguna superficie subrogada. No se guardarán los campos introducidos. Para salir de la "
        "pantalla, deje el titular en blanco y la superficie a 0.");
    // Both blank or both filled passes silently; just one of them filled gives the message naming
    // the other. An empty `mensaje` also stands for an expected result of true.
    const struct {
        const char* titular;
        double superficie;
        QString mensaje;
    } casos[] = {
        {"", 0, {}},
        {"44444444A", 1.25, {}},
        {"", 0.01, sinTitular},
        {"44444444A", 0, sinSuperficie},
    };
    for (const auto& c : casos) {
        // One prompter serves the whole loop, so without this the third case's message would still
        // be there in the fourth.
        prompter.log.clear();
        EXPECT_EQ(SubrogacionCoherente(QString::fromLatin1(c.titular), c.superficie, prompter), c.mensaje.isEmpty());
        EXPECT_EQ(prompter.texts(), c.mensaje.isEmpty() ? QStringList() : QStringList{c.mensaje});
    }
}

TEST(ParcelaOriginalImpreso, FormNamesOfTheList)
{
    // The position is the form number: 4 gives "FOR2080", while 0, 6 and 7 have no name.
    const QStringList esperados{QString(),
                                QStringLiteral("PAC"),
                                QStringLiteral("OLI"),
                                QStringLiteral("CAS"),
                                QStringLiteral("FOR2080"),
                                QStringLiteral("FOR1257"),
                                QString(),
                                QString()};
    for (int i = 0; i < esperados.size(); ++i) EXPECT_EQ(NombreImpresoOriginal(i), esperados[i]) << i;
}

// A year shows only where the header asks for the sub-measure: the applicant's for 1-4 and 13, fixed otherwise.
TEST_F(DetalleParcela, SubMeasureYearsFollowTheHeaderFlags)
{
    // Sub-measures 2 and 4 are left unasked although the applicant has years for them, and 13 is
    // asked for although its year is NULL; all three must show empty.
    CreaCabeceraDeclaracion(t, kCifDetalle, 2,
                            {QStringLiteral("FDECSOLS1B"), QStringLiteral("FDECSOLSM3"), QStringLiteral("FDECSOLS9A"),
                             QStringLiteral("FDECSOLS13"), QStringLiteral("FDECSOLS16")});
    // The 2011 of AÑOSM4 equals the fixed year of sub-measure 16; deleting this row later proves
    // that the last line doesn't come from here.
    t.exec(QStringLiteral("INSERT INTO M00SMI (CIFNIF, AÑOSM1, AÑOSM2, AÑOSM3, AÑOSM4, AÑOSM13) VALUES "
                          "(?, 2007, 2008, 2010, 2011, NULL)"),
           {kCifDetalle});
    Error e;
    const QList<LineaSubmedidaAnyo> lineas = SubmedidasAnyoInicio(datos, kCifDetalle, 2, e);
    // Stops the test on a failed read, before the list is indexed below.
    ASSERT_FALSE(e);
    QStringList anyos;
    for (const LineaSubmedidaAnyo& l : lineas) anyos << l.anyo;
    EXPECT_EQ(anyos, (QStringList{QStringLiteral("2007"),
                                  {},
                                  QStringLiteral("2010"),
                                  {},
                                  {},
                                  {},
                                  QStringLiteral("2009"),
                                  {},
                                  {},
                                  {},
                                  QStringLiteral("2011")}));
    EXPECT_EQ(lineas[0].titulo, QStringLiteral(" Submedida 1: apicultura para la conservación de la biodiversidad."));
    EXPECT_EQ(lineas[10].titulo,
              QStringLiteral(" Submedida 16: producción integrada para remolacha de siembra otoñal."));

    // No M00SMI row: the applicant's years stay empty, the fixed ones show.
    t.exec(QStringLiteral("DELETE FROM M00SMI"));
    anyos.clear();
    for (const LineaSubmedidaAnyo& l : SubmedidasAnyoInicio(datos, kCifDetalle, 2, e)) anyos << l.anyo;
    EXPECT_EQ(anyos, (QStringList{{}, {}, {}, {}, {}, {}, QStringLiteral("2009"), {}, {}, {}, QStringLiteral("2011")}));
    // No header row: no year at all.
    anyos.clear();
    for (const LineaSubmedidaAnyo& l : SubmedidasAnyoInicio(datos, kCifDetalle, 5, e)) anyos << l.anyo;
    // The eleven lines are still returned without a header, each with an empty year.
    EXPECT_EQ(anyos, QStringList(11, QString()));
    EXPECT_EQ(TextoSolicitanteSubmedidas(kCifDetalle, QStringLiteral("ANA ROBLEDO"), QStringLiteral("2")),
              QStringLiteral("33333333P ANA ROBLEDO Solicitud: 2"));
}

}  // namespace
