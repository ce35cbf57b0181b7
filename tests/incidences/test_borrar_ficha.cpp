/*
 * Checks what remains in the sheet tables after a whole sheet, one proposal or one livestock line
 * is deleted, and that a failed delete leaves the rows as they were. The setup builds one sheet
 * through the real import and saves, and filas() sums up the tables as a single text that tests
 * compare before and after. Failures are forced with SQLite triggers that abort a delete partway
 * through.
 */
#include <gtest/gtest.h>

#include "incidences/borrar_ficha.h"
#include "incidences/fichas_fixture.h"

using namespace Incidencias;

namespace {

// A sheet with two surface incidences: the first with two proposals, the second with one; and a livestock line.
class BorrarFichaTest : public FichasBase {
protected:
    void SetUp() override
    {
        // The import comes before the sheet because nuevaFicha looks up the applicant's
        // validation, and the sheet comes before the proposals because they are saved under its
        // number.
        FichasBase::SetUp();
        importaValidacion({incidencia(1, 122, 20, 0), incidencia(2, 122, 20, 0), general(10, 122)}, 1);
        ficha = nuevaFicha();
        proponer(1, QStringLiteral("020"));
        proponer(1, QStringLiteral("021"));
        proponer(2, QStringLiteral("020"));
        // This line goes straight into the table under incidence number 99, which the livestock
        // test uses to find it.
        t.exec(QStringLiteral("INSERT INTO D00FIG (Id, FFIGCIFNIF, FFIGNUMERO, FFIGNUMVAL, FFIGNUMDIA, FFIGCODEXP) "
                              "VALUES (77, '12345678Z', %1, 1, 99, 'ES0912')")
                   .arg(ficha.numero));
        // Set after the saves, so that each test starts from type 01 and an emptied type can be
        // seen.
        t.exec(QStringLiteral("UPDATE D00FIC SET FFICTIPFIC = '01'"));
    }
    void proponer(int parcela, const QString& cultivo)
    {
        const IncidenciaMarcada m = marcada(parcela);
        Composicion r = compone(m, ficha.numero);
        // The first proposal on an incidence composes a new line. The second one on parcel 1 finds
        // the incidence already on the sheet, so the stored current line is loaded and matched by
        // its incidence number.
        FilaLinea actual = r.nueva ? r.linea : FilaLinea();
        if (!r.nueva) {
            QList<FilaLinea> filas;
            ASSERT_FALSE(CargaLineas(datos, RejillaFicha::Actual, kCif, ficha.numero, filas));
            for (const FilaLinea& f : filas)
                if (ValorLinea(RejillaFicha::Actual, f, QStringLiteral("fIncNumero")).toLongLong() == m.numDia)
                    actual = f;
        }
        ASSERT_FALSE(actual.isEmpty());
        FilaLinea p = NuevaPropuesta(RejillaFicha::Actual, actual);
        PonValorLinea(RejillaFicha::Propuesta, p, QStringLiteral("CodPrd"), cultivo);
        PonValorLinea(RejillaFicha::Propuesta, p, QStringLiteral("SupSem"), 0.5);
        ficha.nuevo = true;
        // A failed ASSERT leaves this helper but not the test that called it.
        ASSERT_EQ(GuardaSuperficie(datos, prompter, ficha, RejillaFicha::Actual, actual, p),
                  ResultadoGuardar::Guardado);
    }
    LineaABorrar propuesta(int parcela, int orden, bool ultima, bool enLista = true)
    {
        // The validation and incidence numbers come from the imported row, so the parcel must be
        // one that SetUp imported.
        const IncidenciaMarcada m = marcada(parcela);
        LineaABorrar l;
        l.cifNif = kCif;
        l.numero = ficha.numero;
        l.numVal = m.numVal;
        l.numDia = m.numDia;
        l.orden = orden;
        l.ultima = ultima;
        l.enLista = enLista;
        l.validacionLista = 1;
        return l;
    }
    QString filas()
    {
        // The parts are sheets, current lines, proposals, livestock lines and the sheet's type, so
        // the setup reads 1|2|3|1|01. Without ifnull, a table with no sheets would turn the whole
        // text into null, as SQLite's || does with a null operand.
        return t
            .scalar(
                QStringLiteral("SELECT (SELECT count(*) FROM D00FIC) || '|' || (SELECT count(*) FROM D00FIA) || '|' || "
                               "(SELECT count(*) FROM D00FIP) || '|' || (SELECT count(*) FROM D00FIG) || '|' || "
                               "(SELECT ifnull(group_concat(FFICTIPFIC), '') FROM D00FIC)"))
            .toString();
    }

    FichaEnCurso ficha;
};

TEST_F(BorrarFichaTest, ASheetGoesWithAllItsLinesInOneTransaction)
{
    ASSERT_EQ(filas(), QStringLiteral("1|2|3|1|01"));
    t.exec(QStringLiteral("CREATE TRIGGER falla BEFORE DELETE ON D00FIG BEGIN SELECT RAISE(ABORT, 'forzado'); END"));
    // Starts as true so that the check below proves the failed call sets it to false.
    bool borrada = true;
    EXPECT_TRUE(BorraFicha(datos, kCif, ficha.numero, borrada));
    EXPECT_FALSE(borrada);
    EXPECT_EQ(filas(), QStringLiteral("1|2|3|1|01"));

    t.exec(QStringLiteral("DROP TRIGGER falla"));
    // A closed sheet is deleted all the same.
    t.exec(QStringLiteral("UPDATE D00FIC SET FFICESTADO = 2"));
    ASSERT_FALSE(BorraFicha(datos, kCif, ficha.numero, borrada));
    EXPECT_TRUE(borrada);
    EXPECT_EQ(filas(), QStringLiteral("0|0|0|0|"));
    bool existe = true;
    ASSERT_FALSE(ExisteFicha(datos, kCif, ficha.numero, existe));
    EXPECT_FALSE(existe);
    // Gone already: nothing to delete.
    ASSERT_FALSE(BorraFicha(datos, kCif, ficha.numero, borrada));
    EXPECT_FALSE(borrada);
}

struct CasoCorreccion {
    // The field despues is the text filas() must give afterwards, and the last three flags are
    // those expected in LineaBorrada.
    const char* nombre;
    int parcela, orden;
    bool ultima, enLista;
    const char* despues;
    bool encontrada, quitaLinea, quitaActual;
};
// Deleting the only proposal of parcel 2 takes proposals from 3 to 2, and current lines from 2 to
// 1 if the list shows it. Order 5 does not exist: no line goes, yet the type is emptied.
const CasoCorreccion kCasosCorreccion[] = {
    {"OneOfTwo", 1, 1, false, true, "1|2|2|1|", true, true, false},
    {"TheLastListed", 2, 1, true, true, "1|1|2|1|", true, true, true},
    {"TheLastHiddenByTheFilters", 2, 1, true, false, "1|2|2|1|", true, false, false},
    {"AlreadyGone", 2, 5, true, true, "1|2|3|1|", false, false, false},
};
class BorrarCorreccionTest : public BorrarFichaTest, public ::testing::WithParamInterface<CasoCorreccion> {};

// The validation holds a general incidence: every delete that goes through empties the sheet's type.
TEST_P(BorrarCorreccionTest, TheCurrentDataGoesOnlyWithTheLastProposalTheListShows)
{
    const CasoCorreccion& c = GetParam();
    LineaBorrada r;
    ASSERT_FALSE(BorraLineaFicha(datos, propuesta(c.parcela, c.orden, c.ultima, c.enLista), r));
    EXPECT_EQ(filas(), QString::fromUtf8(c.despues));
    EXPECT_EQ(r.encontrada, c.encontrada);
    EXPECT_EQ(r.quitaLinea, c.quitaLinea);
    EXPECT_EQ(r.quitaActual, c.quitaActual);
}
INSTANTIATE_TEST_SUITE_P(Casos, BorrarCorreccionTest, ::testing::ValuesIn(kCasosCorreccion),
                         [](const auto& i) { return std::string(i.param.nombre); });

TEST_F(BorrarFichaTest, AFailureAfterTheProposalsDeleteLeavesEverythingAsItWas)
{
    // The delete must be of a last proposal, since otherwise the current data would stay and this
    // trigger would not fire.
    t.exec(QStringLiteral("CREATE TRIGGER falla BEFORE DELETE ON D00FIA BEGIN SELECT RAISE(ABORT, 'forzado'); END"));
    LineaBorrada r;
    EXPECT_TRUE(BorraLineaFicha(datos, propuesta(2, 1, true), r));
    EXPECT_FALSE(r.encontrada);
    EXPECT_EQ(filas(), QStringLiteral("1|2|3|1|01"));
}

TEST_F(BorrarFichaTest, ALivestockLineIsDeletedByItsIncidence)
{
    // Parcel 1 only lends its validation number 1, which the livestock line also has; the
    // incidence number is replaced below.
    LineaABorrar l = propuesta(1, 0, false);
    l.rejilla = RejillaFicha::Ganaderia;
    l.numDia = 98;
    LineaBorrada r;
    ASSERT_FALSE(BorraLineaFicha(datos, l, r));
    EXPECT_FALSE(r.encontrada);
    EXPECT_EQ(filas(), QStringLiteral("1|2|3|1|01"));  // a line already gone changes nothing, not even the type
    l.numDia = 99;
    ASSERT_FALSE(BorraLineaFicha(datos, l, r));
    EXPECT_TRUE(r.encontrada && r.quitaLinea && !r.quitaActual);
    EXPECT_EQ(filas(), QStringLiteral("1|2|3|0|"));
}

TEST(FichaCerradaTest, FromStateTwoOn)
{
    // A null state counts as open, and 3 shows that the rule is a threshold and not equality with
    // 2.
    EXPECT_FALSE(FichaCerrada(QVariant()));
    EXPECT_FALSE(FichaCerrada(1));
    EXPECT_TRUE(FichaCerrada(2));
    EXPECT_TRUE(FichaCerrada(3));
}

}  // namespace
