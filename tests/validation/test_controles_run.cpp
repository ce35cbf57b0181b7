/*
 * Runs the validation controls of one application on a small database written by each test, and
 * checks the findings stored in D00ERR, the messages shown and the flags changed. A test writes
 * parcels and enclosure lines, opens SIGPAC data with abreSigpacCompleto where needed, takes a run
 * from ejecucion and hands it to a control together with a set of lines. Some tests put areas
 * straight into the totals of the run, and others call valida for the whole sequence. The loops
 * that compare the findings of single controls empty D00ERR before each case, so that one case is
 * not counted in the next.
 */
#include <gtest/gtest.h>

#include <functional>

#include "validation/control31.h"
#include "validation/controles_arables.h"
#include "validation/controles_cultivos.h"
#include "validation/controles_declaracion.h"
#include "validation/controles_sigpac.h"
#include "validation/resumen_comun.h"
#include "shell/text/value_readers.h"
#include "validacion_fixture.h"

using namespace ResumenSuperficies;

namespace {

// GoogleTest builds a new object of this class for each test, so members start afresh from test to
// test; the cases of a loop inside one test share them and have to clean up by themselves.
class ControlesRun : public ::testing::Test, public ValidacionFixture {
protected:
    // code/subcode, form and parcel of each finding, in order.
    QStringList hallazgosConParcela()
    {
        // A finding 115 without subcode on form 1, parcel 1 reads "115/0 1-1", and one not tied to
        // a parcel reads "0-0" at the end. In SQL, || with a NULL gives NULL, so the four columns
        // must be filled for the text to come out.
        return textos(QStringLiteral("SELECT FERRCODERR || '/' || FERRSUBCOD || ' ' || FERRNUMIMP || '-' || FERRNUMPA "
                                     "FROM D00ERR WHERE FERRTIPERR = 'S' ORDER BY FERRNUMERO, FERRNUMORD"));
    }
    // Reads the flag through datos, the same way the tests set it, and not from the table; a test
    // that wants to know what was stored has to query D00DEC itself.
    QVariant dec(const char* campo) { return datos.Campo(QStringLiteral("D00DEC"), QLatin1String(campo)); }
};

// ---- Parcel area against its lines (57, 115)

struct Caso115 {
    // The name becomes part of the test's name, so within a table it must be unique and made of
    // letters and digits, without spaces. The same goes for the other case tables below.
    const char* nombre;
    const char* lineas;
    double superficie;
    // One enclosure line is written for each area, and their sum is what gets compared with
    // superficie.
    QList<double> sembradas;
    QStringList esperado;
};

class Control115 : public ::testing::TestWithParam<Caso115>, public ValidacionFixture {};

TEST_P(Control115, Findings)
{
    const Caso115& c = GetParam();
    // Parcel 1-1 is declared with 2 and has one line of 2. It must stay silent beside the parcel
    // under test, which is why the expected texts name 1-2 alone.
    parcela(1, 1, QStringLiteral("001"), QStringLiteral("A"), 2);
    lineaSimple(1, 1, 1, 2);
    parcela(1, 2, QStringLiteral("001"), QLatin1String(c.lineas), c.superficie);
    // Each line gets an enclosure number of its own, so the lines have nothing in common but their
    // parcel.
    for (int i = 0; i < c.sembradas.size(); ++i)
        linea(1, 2, i + 1, QStringLiteral("03"), QStringLiteral("005"), 1, 2, i + 1, c.sembradas[i]);
    auto run = ejecucion();
    Errores115(*run, lineasResumen());
    EXPECT_EQ(textos(QStringLiteral("SELECT FERRCODERR || ' ' || FERRNUMIMP || '-' || FERRNUMPA FROM D00ERR ORDER BY "
                                    "FERRNUMERO")),
              c.esperado);
}

INSTANTIATE_TEST_SUITE_P(
    Tabla, Control115,
    ::testing::Values(
        Caso115{"LinesShortOfTheParcel", "A", 10.0, {4.99, 5.00}, {QStringLiteral("115 1-2")}},
        Caso115{"LinesMatchTheParcel", "A", 10.0, {5.00, 5.00}, {}},
        Caso115{"EmptyAidLine", "", 10.0, {5.00, 5.00}, {QStringLiteral("57 1-2")}},
        Caso115{"EmptyAidLineAndShort", "", 10.0, {5.00, 4.00}, {QStringLiteral("57 1-2"), QStringLiteral("115 1-2")}},
        // Halves go to even: 0.125 and 0.135 count as 0.12 and 0.14.
        Caso115{"HalvesToEven", "A", 0.26, {0.125, 0.135}, {}}),
    [](const ::testing::TestParamInfo<Caso115>& i) { return std::string(i.param.nombre); });

// ---- Declared area on SIGPAC enclosures (204, 214)

struct Caso204 {
    // Each case sets the applicant's own area on one enclosure, the area of another applicant on
    // the same one, and whether there is SIGPAC data to compare with.
    const char* nombre;
    const char* uso;
    bool conSigpac;
    // An otra of 0 writes no second applicant, so the enclosure is not shared.
    double propia, otra;
    QStringList esperado;
};

class Control204 : public ::testing::TestWithParam<Caso204>, public ValidacionFixture {};

TEST_P(Control204, Findings)
{
    const Caso204& c = GetParam();
    // The line carries a catastral area of 1.0, which is what remains to compare with when the
    // case opens no SIGPAC data.
    parcela(1, 1, QStringLiteral("001"), QStringLiteral("A"), c.propia);
    linea(1, 1, 1, QStringLiteral("03"), QStringLiteral("005"), 1, 1, 1, c.propia, 1.0);
    if (c.otra > 0)
        lineaOtroSolicitante(QStringLiteral("22222222J"), 3, QStringLiteral("03"), QStringLiteral("005"), 1, 1, 1,
                             c.otra);
    if (c.conSigpac) {
        RecintoSigpacPrueba r;
        r.uso = QLatin1String(c.uso);
        abreSigpacCompleto({r});
    }
    auto run = ejecucion();
    // A true result here is an error of the control, not a finding, so the test stops before
    // reading rows of a run that broke off. Findings are read from D00ERR afterwards.
    ASSERT_FALSE(ControlesRecintosSigpac(*run, lineas204(*run)));
    EXPECT_EQ(codigos(), c.esperado);
}

INSTANTIATE_TEST_SUITE_P(
    Tabla, Control204,
    ::testing::Values(Caso204{"TwoApplicantsOverTheArea", "TA", true, 0.6, 0.6, {QStringLiteral("204/0")}},
                      Caso204{"OneApplicantOverTheArea", "TA", true, 1.2, 0, {QStringLiteral("214/0")}},
                      Caso204{"OneApplicantWithinTheArea", "TA", true, 1.0, 0, {}},
                      Caso204{"TolerancePassed", "TA", true, 1.0015, 0, {QStringLiteral("214/0")}},
                      Caso204{"MixedUseCountsTwice", "OC", true, 1.2, 0, {}},
                      Caso204{"MixedUseAboveTwice", "OC", true, 2.01, 0, {QStringLiteral("214/0")}},
                      Caso204{"WithoutSigpacOwn", "", false, 1.2, 0, {QStringLiteral("204/7")}},
                      Caso204{"WithoutSigpacShared", "", false, 0.6, 0.6, {QStringLiteral("204/6")}},
                      Caso204{"WithoutSigpacWithinTolerance", "", false, 1.1, 0, {}}),
    [](const ::testing::TestParamInfo<Caso204>& i) { return std::string(i.param.nombre); });

// The lines of control 204 made from the line set are the rows "[PAC para control 204]" gives, in its order: codes of
// different lengths and characters, lines stored out of their order, a repeated line, aid line X, other applicants on
// a shared enclosure (one line of theirs twice); with every code plain, and with one the quick order cannot hold: its
// first character past U+7FFF, or a later one, which packed with the others would carry into the one before it and
// sort "0" followed by it after "1".
TEST_F(ControlesRun, TheLinesOfControl204AreThoseTheQueryGives)
{
    // The first pass adds no unusual code. The second has one whose first character is past
    // U+7FFF, and the third has such a character in second place, after a "0".
    const QString raros[] = {QString(), QString(QChar(0x9999)) + QStringLiteral("1"),
                             QStringLiteral("0") + QChar(0x8000)};
    for (const QString& raro : raros) {
        SCOPED_TRACE(raro.toStdString());
        // The passes share one database, so the lines of the last one have to go, together with
        // the applications of other applicants. The row of kCif in D00DE1 stays because the run is
        // for that applicant.
        for (const char* tabla : {"D00PAG", "D00PAC", "D00PCA"}) t.exec(QStringLiteral("DELETE FROM %1").arg(tabla));
        t.exec(QStringLiteral("DELETE FROM D00DE1 WHERE FDE1CIFNIF <> ?"), {kCif});
        parcela(1, 1, QStringLiteral("001"), QStringLiteral("A"));
        parcela(1, 2, QStringLiteral("001"), QStringLiteral("X"));
        parcela(1, 3, QStringLiteral("002"), QStringLiteral("AO"));
        linea(1, 1, 2, QStringLiteral("03"), QStringLiteral("005"), 2, 7, 1, 0.5);
        linea(1, 1, 1, QStringLiteral("03"), QStringLiteral("005"), 2, 7, 1, 0.5);
        // "3" with "05", and "0050" further down, resemble "03" and "005". A sort key that padded
        // codes or dropped their zeros would merge these enclosures or change their order.
        linea(1, 1, 3, QStringLiteral("3"), QStringLiteral("05"), 10, 1, 1, 0.25);
        linea(1, 1, 4, QStringLiteral("03"), QStringLiteral("0050"), 1, 1, 1, 0.25);
        linea(1, 2, 1, QStringLiteral("03"), QStringLiteral("005"), 2, 7, 1, 0.5);
        linea(1, 3, 1, QStringLiteral("03"), QStringLiteral("ñ5"), 1, 1, 1, 1);
        linea(1, 3, 2, QStringLiteral("03"), QStringLiteral("005"), 2, 7, 1, 0.5);
        linea(1, 3, 3, QStringLiteral("03"), QStringLiteral("€"), 1, 2, 3, 1);
        linea(1, 3, 4, QStringLiteral("03"), QStringLiteral(""), 1, 2, 3, 1);
        linea(1, 3, 5, QStringLiteral("03"), QStringLiteral("1"), 1, 1, 1, 1);
        if (!raro.isEmpty()) linea(1, 3, 6, QStringLiteral("03"), raro, 1, 1, 1, 1);
        lineaOtroSolicitante(QStringLiteral("22222222J"), 3, QStringLiteral("03"), QStringLiteral("005"), 2, 7, 1, 0.3);
        lineaOtroSolicitante(QStringLiteral("33333333P"), 1, QStringLiteral("3"), QStringLiteral("05"), 10, 1, 1, 0.2);
        t.exec(QStringLiteral("INSERT INTO D00PAC (Id, FPACCIFNIF, FPACCODSOL, FPACNUMIMP, FPACNUMPA, FPACNUMPAC, "
                              "FPACCODPRV, FPACCODMUN, FPACPOLIGO, FPACPARCE, FPACRECINT, FPACSUPSEM, FPACSUPSOL) "
                              "SELECT 9000, FPACCIFNIF, FPACCODSOL, 1, 1, 2, FPACCODPRV, FPACCODMUN, FPACPOLIGO, "
                              "FPACPARCE, FPACRECINT, FPACSUPSEM, FPACSUPSOL FROM D00PAC WHERE FPACCIFNIF = "
                              "'33333333P'"));
        auto run = ejecucion();
        Error e;
        // The same lines are obtained in two ways: here the control's own function picks them from
        // the line set already read, and below the stored query reads them from the tables.
        const RowList hechas = ResumenSuperficies::LineasControl204(*run, lineasResumen(), e);
        ASSERT_FALSE(e);
        // The query takes applicant and application as named parameters, which have to be in place
        // before it runs.
        datos.ParamQuery(QStringLiteral("[CIFNIF]"), kCif);
        datos.ParamQuery(QStringLiteral("[Solicitud]"), kSol);
        const RowList consulta = datos.EjecutaQuery(QStringLiteral("[PAC para control 204]"), e);
        ASSERT_FALSE(e);
        ASSERT_EQ(hechas.rowCount(), consulta.rowCount());
        // Thirteen lines are written: ten of the applicant, two of others and the copy. Ten rows
        // come back, and the unusual code adds one more. The fixed number keeps the comparison
        // from passing on two sets that are short in the same way.
        EXPECT_EQ(consulta.rowCount(), raro.isEmpty() ? 10 : 11);
        // Rows are compared place by place, so the same rows in another order also fail.
        for (int i = 0; i < consulta.rowCount(); ++i) EXPECT_EQ(hechas.rows()[i], consulta.rows()[i]) << i;
    }
}

TEST_F(ControlesRun, OtherApplicantsCountOnlyTheirLatestApplicationWithDeclaredArea)
{
    // With application 2 of the other applicant counted, the enclosure holds 0.6 + 0.6 = 1.2 on
    // 1.00 ha, hence 204 at first.
    parcela(1, 1, QStringLiteral("001"), QStringLiteral("A"), 0.6);
    linea(1, 1, 1, QStringLiteral("03"), QStringLiteral("005"), 1, 1, 1, 0.6, 1.0);
    const QString otro = QStringLiteral("22222222J");
    lineaOtroSolicitante(otro, 2, QStringLiteral("03"), QStringLiteral("005"), 1, 1, 1, 0.6);
    // A later application of the other applicant without declared area leaves application 2 as the one counted;
    // one with declared area but no line on the enclosure takes its place.
    t.exec(QStringLiteral("INSERT INTO D00DE1 (Id, FDE1CIFNIF, FDE1CODSOL, FDE1SUPERFI) VALUES (900, ?, 5, 0)"),
           {otro});
    abreSigpacCompleto({RecintoSigpacPrueba{}});
    auto run = ejecucion();
    ASSERT_FALSE(ControlesRecintosSigpac(*run, lineas204(*run)));
    EXPECT_EQ(codigos(), QStringList{QStringLiteral("204/0")});

    // Once application 5 has a declared area it is the latest that counts, and application 2 drops
    // out with its line. The applicant's own 0.6 is then all that is left on the enclosure.
    t.exec(QStringLiteral("DELETE FROM D00ERR"));
    t.exec(QStringLiteral("UPDATE D00DE1 SET FDE1SUPERFI = 1 WHERE Id = 900"));
    // The line set is made again from the tables because the update changes which lines of the
    // other applicant belong to it; the earlier set would still hold his 0.6.
    ASSERT_FALSE(ControlesRecintosSigpac(*run, lineas204(*run)));
    EXPECT_TRUE(codigos().isEmpty()) << codigos().join(',').toStdString();
}

TEST_F(ControlesRun, LinesOfAidLinePAreNotDeclaredArea)
{
    // The same 1.2 on 1.00 ha gives 214 under aid line A, as the table of control 204 shows, so
    // the absence of findings here comes from aid line P.
    parcela(1, 1, QStringLiteral("001"), QStringLiteral("P"), 1.2);
    linea(1, 1, 1, QStringLiteral("03"), QStringLiteral("005"), 1, 1, 1, 1.2, 1.0);
    abreSigpacCompleto({RecintoSigpacPrueba{}});
    auto run = ejecucion();
    ASSERT_FALSE(ControlesRecintosSigpac(*run, lineas204(*run)));
    EXPECT_TRUE(codigos().isEmpty()) << codigos().join(',').toStdString();
}

TEST_F(ControlesRun, EnclosureChecksAgainstSigpac)
{
    // 1: catastral area 0.9 on 1.00 ha; 2: missing enclosure of a known parcel; 3: unknown polygon; 4: a
    // province outside the region.
    parcela(1, 1, QStringLiteral("001"), QStringLiteral("A"), 0.5);
    linea(1, 1, 1, QStringLiteral("03"), QStringLiteral("005"), 1, 1, 1, 0.5, 0.9);
    linea(1, 1, 2, QStringLiteral("03"), QStringLiteral("005"), 1, 1, 2, 0.0, 1.0);
    linea(1, 1, 3, QStringLiteral("03"), QStringLiteral("005"), 7, 1, 1, 0.0, 1.0);
    linea(1, 1, 4, QStringLiteral("04"), QStringLiteral("005"), 1, 1, 1, 0.0, 1.0);
    abreSigpacCompleto({RecintoSigpacPrueba{}});
    auto run = ejecucion();
    ASSERT_FALSE(ControlesRecintosSigpac(*run, lineas204(*run)));
    // The unknown polygon is reported down to the polygon: parcel and enclosure are 0, and
    // province and municipality come without leading zeros, "3/5" in place of "03/005". The line
    // in province 04 leaves no row, although SIGPAC has no record of it either.
    EXPECT_EQ(textos(QStringLiteral("SELECT FERRCODERR || ':' || FERRCODPRV || '/' || FERRCODMUN || '/' || FERRPOLIGO "
                                    "|| '/' || FERRPARCE || '/' || FERRRECINT FROM D00ERR ORDER BY FERRNUMERO")),
              (QStringList{QStringLiteral("206:03/005/1/1/1"), QStringLiteral("208:03/005/1/1/2"),
                           QStringLiteral("202:3/5/7/0/0")}));
}

TEST_F(ControlesRun, DeclaredTreesAboveSigpacCountsOnNutUses)
{
    parcela(1, 1, QStringLiteral("001"), QStringLiteral("H"), 1);
    linea(1, 1, 1, QStringLiteral("03"), QStringLiteral("005"), 1, 1, 1, 1, 1.0);
    t.exec(QStringLiteral("UPDATE D00PAC SET FPACNUMALM = 200, FPACNUMNOG = 5, FPACNUMPIS = 9"));
    RecintoSigpacPrueba r;
    r.uso = QStringLiteral("FS");
    r.arboles = {100, 0, QVariant(), 0, 10};  // a null pistachio count never raises
    abreSigpacCompleto({r});
    auto run = ejecucion();
    ASSERT_FALSE(ControlesRecintosSigpac(*run, lineas204(*run)));
    EXPECT_EQ(textos(QStringLiteral("SELECT FERRCODERR FROM D00ERR ORDER BY FERRNUMERO")),
              QStringList{QStringLiteral("819")});
    // One finding covers the enclosure and closes with the kinds of tree in excess; neither the 5
    // nor the 9 declared adds a name to it. value(0) gives an empty text when there is no row, so
    // the check fails in place of reading past the list.
    EXPECT_TRUE(
        textos(QStringLiteral("SELECT FERRNOMBRE FROM D00ERR")).value(0).endsWith(QStringLiteral("(ALMENDROS)")));
}

// ---- Arable controls (310, 312)

struct Caso310 {
    // The areas in sembradas all go on one enclosure, as several lines of the same parcel.
    const char* nombre;
    QList<double> sembradas;
    const char* uso;
    bool esperado;
};

class Control310 : public ::testing::TestWithParam<Caso310>, public ValidacionFixture {};

TEST_P(Control310, Finding)
{
    const Caso310& c = GetParam();
    parcela(1, 1, QStringLiteral("001"), QStringLiteral("A"), 2);
    // Enclosure 1/1/1 is repeated for each line, so their areas add up before they are compared.
    for (int i = 0; i < c.sembradas.size(); ++i)
        linea(1, 1, i + 1, QStringLiteral("03"), QStringLiteral("005"), 1, 1, 1, c.sembradas[i], 2.0);
    RecintoSigpacPrueba r;
    r.uso = QLatin1String(c.uso);
    // Total area 2.00 and eligible area 1.00 are set apart on purpose of the comparison: 1.01 sown
    // is well inside the total, so a finding shows that the eligible area is the limit.
    r.supTot = 200;
    r.supEle = 100;
    abreSigpacCompleto({r});
    auto run = ejecucion();
    ASSERT_FALSE(Errores310(*run, lineas204(*run)));
    EXPECT_EQ(codigos(), c.esperado ? QStringList{QStringLiteral("310/0")} : QStringList{});
}

INSTANTIATE_TEST_SUITE_P(Tabla, Control310,
                         ::testing::Values(Caso310{"ExactlyTheEligibleArea", {0.6, 0.4}, "TA", false},
                                           Caso310{"OneHundredthAbove", {0.6, 0.41}, "TA", true},
                                           // 50.5 hundredths count as 50, halves going to even.
                                           Caso310{"HalfHundredthToEven", {0.505, 0.5}, "TA", false},
                                           Caso310{"NotArableLand", {0.1}, "PA", true}),
                         [](const ::testing::TestParamInfo<Caso310>& i) { return std::string(i.param.nombre); });

TEST_F(ControlesRun, RotationMixOfTheGroups)
{
    // The first group, the largest in these cases, may reach 80 percent of the sum but not pass
    // it. 74.84 + 18.71 = 93.55, whose 80 percent is 74.84, so there is no finding; with 74.85 the
    // sum is 93.56 and the limit 74.848, so there is one. Spreading the rest over two groups
    // changes nothing, and a sum of 0 raises nothing.
    const struct {
        std::array<double, 4> grupos;
        bool esperado;
    } casos[] = {{{80, 20, 0, 0}, false},     {{81, 19, 0, 0}, true},        {{0, 0, 0, 0}, false},
                 {{90, 0, 5, 4}, true},       {{74.84, 18.71, 0, 0}, false}, {{74.84, 9, 9.71, 0}, false},
                 {{74.85, 18.71, 0, 0}, true}};
    for (const auto& c : casos) {
        t.exec(QStringLiteral("DELETE FROM D00ERR"));
        auto run = ejecucion();
        // The areas go straight into the totals, so no parcels are needed. The run is made anew
        // for each case, which keeps the totals of the one before out of it.
        run->totales.supGrupo = c.grupos;
        Errores312(*run);
        EXPECT_EQ(codigos(), c.esperado ? QStringList{QStringLiteral("312/0")} : QStringList{}) << c.grupos[0];
    }
}

// ---- Allegation questions

class Alegacion : public ::testing::TestWithParam<bool>, public ValidacionFixture {};

// Runs twice, with Yes and with No. Either way finding 265 is stored; the answer decides whether
// the enclosure gets its mark and whether the run goes on.
TEST_P(Alegacion, YesMarksTheEnclosureNoStopsTheRun)
{
    const bool si = GetParam();
    // Wheat on pasture land: the crop does not allow the use.
    parcela(1, 1, QStringLiteral("001"), QStringLiteral("A"), 1);
    lineaSimple(1, 1, 1, 1);
    // The mark has to be 0 for the question to come up. An enclosure where it is empty gets its
    // 265 without being asked about, as a later test checks.
    t.exec(QStringLiteral("UPDATE D00PCA SET FPCAALESIG = 0"));
    RecintoSigpacPrueba r;
    r.uso = QStringLiteral("PA");
    abreSigpacCompleto({r});
    // The answer is laid down before the control starts, because the question comes up in the
    // middle of it.
    prompter.answers = {si ? Answer::Yes : Answer::No};
    auto run = ejecucion();
    // Starts as true so that a No shows as a change. Stopping is not an error: the control returns
    // without one and tells the caller through this argument.
    bool sigue = true;
    ASSERT_FALSE(ControlesCultivos(*run, lineasResumen(), sigue));
    EXPECT_EQ(sigue, si);
    EXPECT_TRUE(codigos().contains(QStringLiteral("265/0")));
    // Yes writes a 1 in the enclosure's record and No leaves the 0. The value is read from the
    // table, so the mark must have been stored by then.
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT ifnull(FPCAALESIG, 0) FROM D00PCA")).toInt(), si ? 1 : 0);
    const QStringList dicho = prompter.texts();
    ASSERT_FALSE(dicho.isEmpty());
    EXPECT_TRUE(dicho.first().endsWith(QStringLiteral("\n") + kPreguntaAlegacion));
    // The notice that printing will not be possible goes with No alone.
    EXPECT_EQ(dicho.contains(kNoPodraImprimir), !si);
}

INSTANTIATE_TEST_SUITE_P(Respuesta, Alegacion, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& i) { return std::string(i.param ? "Si" : "No"); });

// Follows the same No up to the result of the whole validation, which ends as false with the
// notice shown.
TEST_F(ControlesRun, NoToTheAllegationEndsTheValidationWithFalse)
{
    parcela(1, 1, QStringLiteral("001"), QStringLiteral("A"), 1);
    lineaSimple(1, 1, 1, 1);
    t.exec(QStringLiteral("UPDATE D00PCA SET FPCAALESIG = 0"));
    RecintoSigpacPrueba r;
    r.uso = QStringLiteral("PA");
    abreSigpacCompleto({r});
    prompter.answers = {Answer::No};
    EXPECT_FALSE(valida());
    EXPECT_TRUE(prompter.texts().contains(kNoPodraImprimir));
    // An enclosure already marked is not asked about again, and the run goes on.
    t.exec(QStringLiteral("UPDATE D00PCA SET FPCAALESIG = 1"));
    // Empties the log so that the texts read below belong to the second validation; the question
    // asked in the first would otherwise still be in it.
    prompter.log.clear();
    EXPECT_TRUE(valida());
    // The mark silences the question, not the finding: 265 is stored again for the marked
    // enclosure.
    EXPECT_TRUE(codigos().contains(QStringLiteral("265/0")));
    for (const QString& s : prompter.texts()) EXPECT_FALSE(s.contains(kPreguntaAlegacion));
}

// Crop 999 ends the run through sigue, with a message and without an error, just as a No to the
// allegation does.
TEST_F(ControlesRun, ACropToBeDefinedStopsTheRun)
{
    parcela(1, 1, QStringLiteral("999"), QStringLiteral("A"), 1);
    lineaSimple(1, 1, 1, 1);
    auto run = ejecucion();
    bool sigue = true;
    ASSERT_FALSE(ControlesCultivos(*run, lineasResumen(), sigue));
    EXPECT_FALSE(sigue);
    EXPECT_TRUE(prompter.texts().contains(kCultivosADefinir));
}

// ---- Control 31

struct Par31 {
    const char* bandera;
    // Puts 0.5 in the one area that answers for the flag. Each pair is tested both ways: flag
    // without area and area without flag.
    std::function<void(Ejecucion&)> conArea;
    int subcodigo;
    const char* efecto;  // the flag switched on besides, or FDECNINGUN switched off, or nothing
};

class Control31 : public ::testing::TestWithParam<Par31>, public ValidacionFixture {};

TEST_P(Control31, FlagWithoutAreaGives31)
{
    const Par31& p = GetParam();
    auto run = ejecucion();
    // No parcels are written, so the run has no area at all and the flag stands alone.
    datos.Campo(QStringLiteral("D00DEC"), QLatin1String(p.bandera), 1);
    ASSERT_FALSE(Errores31(*run));
    EXPECT_EQ(codigos(), QStringList{QStringLiteral("31/%1").arg(p.subcodigo)});
}

TEST_P(Control31, AreaWithoutFlagSwitchesItOn)
{
    const Par31& p = GetParam();
    auto run = ejecucion();
    // FDECNINGUN is switched on first so that a pair that should switch it off has something to
    // change, and one that should not can be seen to leave it alone.
    datos.Campo(QStringLiteral("D00DEC"), QStringLiteral("FDECNINGUN"), 1);
    p.conArea(*run);
    ASSERT_FALSE(Errores31(*run));
    EXPECT_TRUE(codigos().isEmpty()) << codigos().join(',').toStdString();
    EXPECT_EQ(datos.Campo(QStringLiteral("D00DEC"), QLatin1String(p.bandera)).toInt(), 1);
    const QString efecto = QLatin1String(p.efecto);
    // With efecto "FDECNINGUN" that flag must end as 0. With "FDECSOLAMB" it must stay at 1 and
    // FDECSOLAMB must be on. For FDECSOLIC and FDECSOLIC2, which name neither, the first stays at
    // 1 and the second stays off.
    EXPECT_EQ(datos.Campo(QStringLiteral("D00DEC"), QStringLiteral("FDECNINGUN")).toInt(),
              efecto == QLatin1String("FDECNINGUN") ? 0 : 1);
    EXPECT_EQ(Values::asFlag(datos.Campo(QStringLiteral("D00DEC"), QStringLiteral("FDECSOLAMB"))),
              efecto == QLatin1String("FDECSOLAMB"));
}

// The first twelve pairs are aids that switch FDECNINGUN off, the next eleven are measures that
// switch FDECSOLAMB on, and the last two touch neither. The row number in cuadroASR and the
// subcode are unrelated: row 16 goes with 31/7 and row 10 with 31/41. A new pair needs both taken
// from Errores31.
INSTANTIATE_TEST_SUITE_P(
    VeinticincoPares, Control31,
    ::testing::Values(Par31{"FDECALGODO", [](Ejecucion& r) { r.totales.cuadroASR[5][0] = 0.5; }, 5, "FDECNINGUN"},
                      Par31{"FDECPAGALG", [](Ejecucion& r) { r.totales.cuadroASR[16][1] = 0.5; }, 7, "FDECNINGUN"},
                      Par31{"FDECROTSEC", [](Ejecucion& r) { r.totales.cuadroASR[10][0] = 0.5; }, 41, "FDECNINGUN"},
                      Par31{"FDECCALLEG", [](Ejecucion& r) { r.totales.cuadroASR[11][1] = 0.5; }, 43, "FDECNINGUN"},
                      Par31{"FDECCALTAB", [](Ejecucion& r) { r.totales.cuadroASR[12][0] = 0.5; }, 12, "FDECNINGUN"},
                      Par31{"FDECFORRAJ", [](Ejecucion& r) { r.totales.supForrajes = 0.5; }, 3, "FDECNINGUN"},
                      Par31{"FDECFRUCAS", [](Ejecucion& r) { r.totales.supFruCas = 0.5; }, 48, "FDECNINGUN"},
                      Par31{"FDECSECCAS", [](Ejecucion& r) { r.totales.supSecCas = 0.5; }, 75, "FDECNINGUN"},
                      Par31{"FDECPAGAZU", [](Ejecucion& r) { r.totales.supLineaW = 0.5; }, 6, "FDECNINGUN"},
                      Par31{"FDECFOR1", [](Ejecucion& r) { r.totales.supForestal9x = 0.5; }, 63, "FDECNINGUN"},
                      Par31{"FDECFOR2", [](Ejecucion& r) { r.totales.supForestal05 = 0.5; }, 64, "FDECNINGUN"},
                      Par31{"FDECFOR3", [](Ejecucion& r) { r.totales.supForestal0910 = 0.5; }, 65, "FDECNINGUN"},
                      Par31{"FDECSOLMF", [](Ejecucion& r) { r.medidas.m21 = 0.5; }, 18, "FDECSOLAMB"},
                      Par31{"FDECSOLSM3", [](Ejecucion& r) { r.medidas.s3 = 0.5; }, 55, "FDECSOLAMB"},
                      Par31{"FDECSOLSM4", [](Ejecucion& r) { r.medidas.s4 = 0.5; }, 56, "FDECSOLAMB"},
                      Par31{"FDECSOLSM5", [](Ejecucion& r) { r.medidas.s5 = 0.5; }, 57, "FDECSOLAMB"},
                      Par31{"FDECSOLSM7", [](Ejecucion& r) { r.medidas.s7 = 0.5; }, 58, "FDECSOLAMB"},
                      Par31{"FDECSOLS9A", [](Ejecucion& r) { r.medidas.s9 = 0.5; }, 59, "FDECSOLAMB"},   // measure "S9"
                      Par31{"FDECSOLS9B", [](Ejecucion& r) { r.medidas.m9A = 0.5; }, 60, "FDECSOLAMB"},  // measure "9A"
                      Par31{"FDECSOLS12", [](Ejecucion& r) { r.medidas.m12 = 0.5; }, 79, "FDECSOLAMB"},
                      Par31{"FDECSOLS14", [](Ejecucion& r) { r.medidas.m14 = 0.5; }, 72, "FDECSOLAMB"},
                      Par31{"FDECSOLP14", [](Ejecucion& r) { r.medidas.pv = 0.5; }, 73, "FDECSOLAMB"},
                      Par31{"FDECSOLS13", [](Ejecucion& r) { r.medidas.sa = 0.5; }, 61, "FDECSOLAMB"},  // measure "SA"
                      Par31{"FDECSOLIC", [](Ejecucion& r) { r.totales.supZM = 0.5; }, 76, ""},
                      Par31{"FDECSOLIC2", [](Ejecucion& r) { r.totales.supZD = 0.5; }, 77, ""}),
    [](const ::testing::TestParamInfo<Par31>& i) { return std::string(i.param.bandera); });

TEST_F(ControlesRun, Pair21ReadsMeasures14AndPV)
{
    auto run = ejecucion();
    datos.Campo(QStringLiteral("D00DEC"), QStringLiteral("FDECSOLS14"), 1);
    datos.Campo(QStringLiteral("D00DEC"), QStringLiteral("FDECSOLP14"), 1);
    // Both flags are on, but area is given to pv alone. FDECSOLS14 would give 31/72 if it looked
    // at m14 only; as pv counts for it too, no finding is left.
    run->medidas.pv = 0.3;
    ASSERT_FALSE(Errores31(*run));
    EXPECT_TRUE(codigos().isEmpty()) << codigos().join(',').toStdString();

    // Off with only "PV" area: switched on.
    datos.Campo(QStringLiteral("D00DEC"), QStringLiteral("FDECSOLS14"), 0);
    // This time the same 0.3 in pv has to switch FDECSOLS14 on, so the pair reads both measures in
    // this direction as well.
    ASSERT_FALSE(Errores31(*run));
    EXPECT_EQ(dec("FDECSOLS14").toInt(), 1);
}

TEST_F(ControlesRun, SugarBeetMeasureSwitchesSugarBeetOnAndTheNoticesShow)
{
    auto run = ejecucion();
    datos.Campo(QStringLiteral("D00DEC"), QStringLiteral("FDECNINGUN"), 1);
    // No area goes with this flag: it is FDECSOLS16 itself that brings FDECREMAZU on.
    datos.Campo(QStringLiteral("D00DEC"), QStringLiteral("FDECSOLS16"), 1);
    datos.Campo(QStringLiteral("D00DEC"), QStringLiteral("FDECPAGEXP"), 1);
    run->medidas.s3 = 0.2;  // pair 14 switches SM3 on, so the certification notice shows
    ASSERT_FALSE(Errores31(*run));
    // The test set neither FDECREMAZU nor FDECSOLPAC, and it set FDECNINGUN to 1, so the three
    // values checked here are the work of Errores31.
    EXPECT_EQ(dec("FDECREMAZU").toInt(), 1);
    EXPECT_EQ(dec("FDECNINGUN").toInt(), 0);
    EXPECT_EQ(dec("FDECSOLPAC").toInt(), 1);
    const QStringList dicho = prompter.texts();
    // The size is asserted before the texts because indexing a shorter list would read out of
    // range. It also rules out a third message.
    ASSERT_EQ(dicho.size(), 2);
    EXPECT_TRUE(dicho[0].startsWith(QStringLiteral("Ha solicitado ayuda para compensar desventajas")));
    EXPECT_TRUE(dicho[1].startsWith(QStringLiteral("El solicitante debe tener inscritas")));
}

TEST_F(ControlesRun, SinglePaymentWithoutFruitParcels)
{
    auto run = ejecucion();
    // Single payment is asked for with no parcel behind it, which gives subcode 66.
    datos.Campo(QStringLiteral("D00DEC"), QStringLiteral("FDECPUNICO"), 1);
    ASSERT_FALSE(Errores31(*run));
    EXPECT_EQ(codigos(), QStringList{QStringLiteral("31/66")});

    t.exec(QStringLiteral("DELETE FROM D00ERR"));
    // The flag FSOLTODUGM in the applicant's own record lifts the finding, with single payment
    // still asked for and still no parcels.
    datos.Campo(QStringLiteral("D00SOL"), QStringLiteral("FSOLTODUGM"), 1);
    ASSERT_FALSE(Errores31(*run));
    EXPECT_TRUE(codigos().isEmpty());
}

// ---- Declaration-wide controls

TEST_F(ControlesRun, MinimumAreasOfCottonAndSinglePayment)
{
    // The minimum is 0.1 for both, and reaching it is enough. An area of 0 means the aid is not in
    // play and raises nothing, so the second case gives 961 without 3015 and the third the
    // reverse.
    const struct {
        double algodon, pagoUnico;
        QStringList esperado;
    } casos[] = {{0.1, 0.1, {}}, {0.09, 0, {QStringLiteral("961/0")}}, {0, 0.05, {QStringLiteral("3015/0")}}};
    for (const auto& c : casos) {
        t.exec(QStringLiteral("DELETE FROM D00ERR"));
        auto run = ejecucion();
        // The cotton area is split over both columns of its row: 0.045 + 0.045 = 0.09 falls short,
        // while 0.05 + 0.05 = 0.1 passes. Checking one column by itself would make the first case
        // fail.
        run->totales.cuadroASR[5] = {c.algodon / 2, c.algodon / 2};
        run->totales.cuadroASR[1] = {c.pagoUnico, 0};
        Errores961y3015(*run);
        EXPECT_EQ(codigos(), c.esperado);
    }
}

TEST_F(ControlesRun, MinimumAreaPerMeasureInTheOrderTheKeysAppeared)
{
    auto run = ejecucion();
    for (const auto& [clave, area] :
         {std::pair{"S5000", 1.5}, std::pair{"S3002", 0.5}, std::pair{"XX000", 0.1}, std::pair{"S4000", 1.0}}) {
        run->acumuladorSMA[QLatin1String(clave)] = area;
        // The areas are looked up by key, and this list keeps the order in which the keys came.
        // Both have to be filled for each key.
        run->acumuladorSMAOrden << QLatin1String(clave);
    }
    ASSERT_FALSE(ControlSobreSuperficieMinima(*run));
    // S5000 has 1.5 of the 2.00 required and S3002 has 0.5 of 1.00. They come out in the order of
    // the list, 5 before 3, and not sorted by key. S4000 passes with 1.0, and XX000 gives nothing
    // in spite of its 0.1.
    EXPECT_EQ(textos(QStringLiteral("SELECT FERRNOMBRE FROM D00ERR ORDER BY FERRNUMERO")),
              (QStringList{QStringLiteral("La superficie de la submedida 5 no alcanza la mínima de 2,00 ha. "),
                           QStringLiteral("La superficie de la submedida 3 (Herbáceos) no alcanza la mínima de 1,00 "
                                          "ha. ")}));
}

TEST_F(ControlesRun, EnclosureGroupsAreAdjacentLines)
{
    // One enclosure declared in parcels 1 and 3, not adjacent: each group is compared on its own.
    for (int p : {1, 2, 3}) {
        parcela(1, p, QStringLiteral("104"), QStringLiteral("H"), 0.6);
        // Parcels 1 and 3 name enclosure 1/1/1, and parcel 2 between them names 1/2/1. Added
        // together, 1 and 3 would make 1.2 on 1.00 ha and raise the finding, so silence here
        // proves that they are compared apart.
        linea(1, p, 1, QStringLiteral("03"), QStringLiteral("005"), 1, p == 2 ? 2 : 1, 1, 0.6, 1.0);
    }
    RecintoSigpacPrueba r;
    r.uso = QStringLiteral("FL");
    RecintoSigpacPrueba r2 = r;
    r2.parcela = 2;
    abreSigpacCompleto({r, r2});
    auto run = ejecucion();
    ASSERT_FALSE(Errores816(*run, lineasResumen()));
    EXPECT_TRUE(codigos().isEmpty()) << codigos().join(',').toStdString();

    // Now the line of parcel 3 covers the whole 1.00 ha by itself. Reaching the area is enough for
    // 816, and the 0.6 of parcel 1 is still below it.
    t.exec(QStringLiteral("UPDATE D00PAC SET FPACSUPSEM = 1 WHERE FPACNUMPA = 3"));
    ASSERT_FALSE(Errores816(*run, lineasResumen()));
    EXPECT_EQ(codigos(), QStringList{QStringLiteral("816/0")});
}

TEST_F(ControlesRun, RuralDevelopmentMeasureOncePerParcelInTheRegion)
{
    parcela(1, 1, QStringLiteral("001"), QStringLiteral("A"), 3);
    // Three lines in one parcel give the control three chances to report it, and one finding is
    // expected.
    for (int pac = 1; pac <= 3; ++pac) lineaSimple(1, 1, pac, 1);
    parcela(1, 2, QStringLiteral("001"), QStringLiteral("A"), 1);
    // Province 04 is outside the region, so parcel 1-2 is passed over although it carries the same
    // measure.
    linea(1, 2, 1, QStringLiteral("04"), QStringLiteral("005"), 1, 9, 1, 1);
    t.exec(QStringLiteral("UPDATE D00PAG SET FPAGMEDPDR = 1"));
    auto run = ejecucion();
    Errores130(*run, lineasResumen());
    EXPECT_EQ(hallazgosConParcela(), QStringList{QStringLiteral("130/0 1-1")});
}

// ---- Per-line controls of the province step

TEST_F(ControlesRun, CommunalPastureOnlyWithPastureCropsAndAidLineO)
{
    parcela(1, 1, QStringLiteral("001"), QStringLiteral("AO"), 1);
    lineaSimple(1, 1, 1, 1);
    parcela(1, 2, QStringLiteral("059"), QStringLiteral("O"), 1);
    lineaSimple(1, 2, 1, 1);
    // Both parcels get the mark. Parcel 1-2 has pasture crop 059 with aid line O and passes;
    // parcel 1-1 meets neither condition, with crop 001 and aid lines AO.
    t.exec(QStringLiteral("UPDATE D00PAG SET FPAGPASCOM = 1"));
    auto run = ejecucion();
    Error127(*run, lineasResumen());
    EXPECT_EQ(hallazgosConParcela(), QStringList{QStringLiteral("127/0 1-1")});
}

TEST_F(ControlesRun, TheRegionsCommunityWinsATie)
{
    // Adds a second community with a province of its own, 60, so that areas can be set against
    // those of province 03, which belongs to community 01.
    t.exec(QStringLiteral("INSERT INTO M00CMA (FCMACODIGO, FCMANOMBRE) VALUES ('02', 'OTRA')"));
    t.exec(QStringLiteral("INSERT INTO M00PRV (FPRVCODPRV, FPRVNOMBRE, FPRVCODCMA) VALUES ('60', 'FUERA', '02')"));
    auto run = ejecucion();
    // At 5 against 5 community 01 wins although province 60 is listed first, so neither place in
    // the list nor a plain search for the largest decides a tie. With 6 against 5 the larger area
    // wins.
    EXPECT_EQ(calculaComunidad(*run, {{QStringLiteral("60"), 5, 0}, {QStringLiteral("03"), 5, 0}}),
              QStringLiteral("01"));
    EXPECT_EQ(calculaComunidad(*run, {{QStringLiteral("60"), 6, 0}, {QStringLiteral("03"), 5, 0}}),
              QStringLiteral("02"));
    EXPECT_EQ(calculaComunidad(*run, {{QStringLiteral("03"), 0, 0}, {QStringLiteral("60"), 0, 0}}),
              QStringLiteral("01"));
    // Areas of 0 still name a community: alone in the list, province 60 gives 02. A province not
    // found, 98, gives an empty text.
    EXPECT_EQ(calculaComunidad(*run, {{QStringLiteral("60"), 0, 0}}), QStringLiteral("02"));
    EXPECT_EQ(calculaComunidad(*run, {{QStringLiteral("98"), 3, 0}}), QString());
}

// ---- A whole run

TEST_F(ControlesRun, TwoRunsInARowGiveTheSameFindings)
{
    // Each parcel brings a finding of its own. The lines of 1-1 add up to 4.99 + 5.00 = 9.99
    // against 10, 1-2 sows 1.2 on an enclosure of 1.00 ha, and 1-3 has no aid line.
    parcela(1, 1, QStringLiteral("001"), QStringLiteral("A"), 10);
    lineaSimple(1, 1, 1, 4.99);
    lineaSimple(1, 1, 2, 5.00);
    parcela(1, 2, QStringLiteral("001"), QStringLiteral("A"), 1.2);
    linea(1, 2, 1, QStringLiteral("03"), QStringLiteral("005"), 1, 9, 1, 1.2, 1.0);
    parcela(1, 3, QStringLiteral("001"), QString(), 0.5);
    lineaSimple(1, 3, 1, 0.5);
    t.exec(QStringLiteral("UPDATE D00DEC SET FDECALGODO = 1, FDECSOLSM5 = 1"));
    QList<RecintoSigpacPrueba> recintos;
    for (int pac : {1, 2}) {
        RecintoSigpacPrueba r;
        r.recinto = pac;
        // 0.50 ha eligible in each is far below the 4.99 and 5.00 sown there, which brings 310
        // into the run.
        r.supEle = 50;
        recintos << r;
    }
    RecintoSigpacPrueba r;
    r.parcela = 9;
    recintos << r;
    abreSigpacCompleto(recintos);
    ASSERT_TRUE(valida());
    const QStringList primera = hallazgosConParcela();
    // The findings named here must be present, but others may stand beside them. 31/5 comes from
    // asking for cotton without a cotton parcel, and the findings about enclosures are tied to no
    // parcel, hence "0-0".
    for (const char* esperado : {"115/0 1-1", "214/0 0-0", "310/0 0-0", "57/0 1-3", "31/5 0-0"})
        EXPECT_TRUE(primera.contains(QLatin1String(esperado))) << esperado << " in " << primera.join(',').toStdString();
    // The second validation has to replace the findings of the first. If it added to them, the
    // list would come out twice as long.
    ASSERT_TRUE(valida());
    EXPECT_EQ(hallazgosConParcela(), primera);
}

// ---- More enclosure checks against SIGPAC

struct CasoSigpac {
    const char* nombre;
    const char* cultivo;
    const char* lineas;
    const char* regimen;
    double sembrada;
    // Held as variants because a missing value is a case of its own, which the table sets beside
    // 30 and 0.
    QVariant cap, coeReg;
    const char* bandera;  // the D00DEC flag asked for, if any
    QStringList esperado;
};

class ChequeoSigpac : public ::testing::TestWithParam<CasoSigpac>, public ValidacionFixture {};

TEST_P(ChequeoSigpac, Findings)
{
    const CasoSigpac& c = GetParam();
    parcela(1, 1, QLatin1String(c.cultivo), QLatin1String(c.lineas), c.sembrada, QLatin1String(c.regimen));
    linea(1, 1, 1, QStringLiteral("03"), QStringLiteral("005"), 1, 1, 1, c.sembrada, 1.0);
    // A placeholder can stand for a value but not for a column name, so the flag's name is put
    // into the statement itself. A case that names no flag leaves the header as it is.
    if (*c.bandera) t.exec(QStringLiteral("UPDATE D00DEC SET %1 = 1").arg(QLatin1String(c.bandera)));
    RecintoSigpacPrueba r;
    r.cap = c.cap;
    r.coeReg = c.coeReg;
    abreSigpacCompleto({r});
    auto run = ejecucion();
    ASSERT_FALSE(ControlesRecintosSigpac(*run, lineas204(*run)));
    EXPECT_EQ(codigos(), c.esperado);
}

// A cap of 50 leaves 0.50 of the 1.00 ha for pasture: 0.6 gives 227 and 0.5 passes. A coeReg of 30
// leaves 0.70 as dry land, so 0.8 gives 315, 967 or 815 according to the aid. The finding needs
// the aid asked for, regime S and a coefficient: null and 0 both leave 0.8 without one.
INSTANTIATE_TEST_SUITE_P(
    Tabla, ChequeoSigpac,
    ::testing::Values(
        CasoSigpac{"PastureAboveEligible", "059", "O", "S", 0.6, 50, QVariant(), "", {QStringLiteral("227/0")}},
        CasoSigpac{"PastureWithinEligible", "059", "O", "S", 0.5, 50, QVariant(), "", {}},
        CasoSigpac{
            "DryRotationAboveDryShare", "001", "A", "S", 0.8, QVariant(), 30, "FDECROTSEC", {QStringLiteral("315/0")}},
        CasoSigpac{
            "DryRotationWithoutIrrigationCoefficient", "001", "A", "S", 0.8, QVariant(), QVariant(), "FDECROTSEC", {}},
        CasoSigpac{"DryRotationNotAsked", "001", "A", "S", 0.8, QVariant(), 30, "", {}},
        CasoSigpac{
            "DryCottonAboveDryShare", "081", "K", "S", 0.8, QVariant(), 30, "FDECALGODO", {QStringLiteral("967/0")}},
        CasoSigpac{"IrrigatedCottonIsNotDry", "081", "K", "R", 0.8, QVariant(), 30, "FDECALGODO", {}},
        CasoSigpac{
            "DryNutsAboveDryShare", "104", "G", "S", 0.8, QVariant(), 30, "FDECSECCAS", {QStringLiteral("815/0")}},
        CasoSigpac{"DryNutsWithCoefficient0", "104", "G", "S", 0.8, QVariant(), 0, "FDECSECCAS", {}}),
    [](const ::testing::TestParamInfo<CasoSigpac>& i) { return std::string(i.param.nombre); });

TEST_F(ControlesRun, CommunalPastureOnEveryLineExemptsTheEnclosure)
{
    // Which lines decide is ours to settle: the mark counts when every line of the enclosure carries it.
    parcela(1, 1, QStringLiteral("059"), QStringLiteral("O"), 1.5);
    // The two lines make 1.5 + 0.5 = 2.0 on 1.00 ha, twice the area, so their silence is due to
    // the mark alone.
    linea(1, 1, 1, QStringLiteral("03"), QStringLiteral("005"), 1, 1, 1, 1.5, 1.0);
    parcela(1, 2, QStringLiteral("059"), QStringLiteral("O"), 0.5);
    linea(1, 2, 1, QStringLiteral("03"), QStringLiteral("005"), 1, 1, 1, 0.5, 1.0);
    t.exec(QStringLiteral("UPDATE D00PAG SET FPAGPASCOM = 1"));
    abreSigpacCompleto({RecintoSigpacPrueba{}});
    auto run = ejecucion();
    ASSERT_FALSE(ControlesRecintosSigpac(*run, lineas204(*run)));
    EXPECT_TRUE(codigos().isEmpty()) << codigos().join(',').toStdString();

    // One line without the mark ends the exemption for the whole enclosure. The marked 1.5 counts
    // again as well, since the 0.5 left unmarked would fit in 1.00 ha by itself.
    t.exec(QStringLiteral("UPDATE D00PAG SET FPAGPASCOM = 0 WHERE FPAGNUMPA = 2"));
    ASSERT_FALSE(ControlesRecintosSigpac(*run, lineas204(*run)));
    EXPECT_EQ(codigos(), (QStringList{QStringLiteral("214/0"), QStringLiteral("227/0")}));
}

TEST_F(ControlesRun, TheNutProgrammeNoticeShowsOncePerRun)
{
    for (int p : {1, 2}) {
        parcela(1, p, QStringLiteral("104"), QStringLiteral("G"), 0.5);
        // The parcels lie on two enclosures, so the control meets the reason for the notice twice
        // in one run.
        linea(1, p, 1, QStringLiteral("03"), QStringLiteral("005"), 1, 1, p, 0.5, 1.0);
    }
    auto run = ejecucion();  // without SIGPAC
    ASSERT_FALSE(ControlesRecintosSigpac(*run, lineas204(*run)));
    EXPECT_EQ(prompter.texts().count(kAvisoFrutosCascara), 1);
}

TEST_F(ControlesRun, ValidatedNutAreaFromTheIncidencesDatabase)
{
    {
        // The inner block ends the life of db before the controls look for the file. The file
        // bears the name Incidencias.mdb but is written as an SQLite database.
        SqliteDatabase db;
        ASSERT_FALSE(
            db.open(QDir(t.folder()).filePath(QStringLiteral("Incidencias.mdb")), SqliteDatabase::Mode::Create));
        ASSERT_FALSE(db.exec(QStringLiteral("CREATE TABLE M00847 (CD_PROVINCIA TEXT, CD_MUNICIPIO TEXT, CD_POLIGONO "
                                            "INTEGER, CD_PARCELA INTEGER, CD_RECINTO INTEGER, NU_SUPVAL INTEGER)")));
        ASSERT_FALSE(db.exec(QStringLiteral("CREATE TABLE ConvSigPac (PROV_A TEXT, MUN_A TEXT, POL_A INTEGER, PARC_A "
                                            "INTEGER, RECINTO_A INTEGER)")));
        // NU_SUPVAL is in hundredths, so 60 is 0.60 ha validated.
        ASSERT_FALSE(db.exec(QStringLiteral("INSERT INTO M00847 VALUES ('03', '005', 1, 1, 1, 60), ('03', '005', 1, 2, "
                                            "1, 40), ('03', '005', 1, 3, 1, 60)")));
        ASSERT_FALSE(db.exec(QStringLiteral("INSERT INTO ConvSigPac VALUES ('03', '005', 1, 3, 1)")));
    }
    // 0.60 validated + 0.50 declared on 1.00 ha; 0.40 + 0.50 fits; the third enclosure's reference has changed.
    QList<RecintoSigpacPrueba> recintos;
    for (int p : {1, 2, 3}) {
        parcela(1, p, QStringLiteral("104"), QStringLiteral("G"), 0.5);
        linea(1, p, 1, QStringLiteral("03"), QStringLiteral("005"), 1, p, 1, 0.5, 1.0);
        RecintoSigpacPrueba r;
        r.uso = QStringLiteral("FS");
        r.parcela = p;
        recintos << r;
    }
    abreSigpacCompleto(recintos);
    auto run = ejecucion();
    ASSERT_FALSE(ControlesRecintosSigpac(*run, lineas204(*run)));
    // Parcel 1 makes 0.60 + 0.50 = 1.10 on 1.00 ha and is reported; parcel 2 makes 0.40 + 0.50 =
    // 0.90 and fits. Parcel 3 would also make 1.10, but its row in ConvSigPac keeps the validated
    // area from being counted against it.
    EXPECT_EQ(textos(QStringLiteral("SELECT FERRCODERR || ':' || FERRPARCE FROM D00ERR ORDER BY FERRNUMERO")),
              QStringList{QStringLiteral("847:1")});
    EXPECT_TRUE(prompter.errors.isEmpty());
}

TEST_F(ControlesRun, CottonOfThePreviousCampaignOnlyAboveTenHectares)
{
    // The finding needs both conditions: more than ten hectares, where exactly 10 does not count,
    // and the enclosure among last campaign's cotton.
    const struct {
        double explotacion;
        bool anterior;
        QStringList esperado;
    } casos[] = {{11, true, {QStringLiteral("963/0")}}, {10, true, {}}, {11, false, {}}};
    for (const auto& c : casos) {
        t.exec(QStringLiteral("DELETE FROM D00ERR"));
        t.exec(QStringLiteral("DELETE FROM D00PAG"));
        t.exec(QStringLiteral("DELETE FROM D00PAC"));
        t.exec(QStringLiteral("DELETE FROM M00963"));
        parcela(1, 1, QStringLiteral("081"), QStringLiteral("K"), c.explotacion);
        // The line stays at 0.5 in each case while the parcel's area changes, so it is the
        // parcel's area that passes the ten hectares, and the enclosure itself gives no finding
        // for its area.
        linea(1, 1, 1, QStringLiteral("03"), QStringLiteral("005"), 1, 1, 1, 0.5, 1.0);
        if (c.anterior)
            t.exec(
                QStringLiteral("INSERT INTO M00963 (COD_PROV, COD_MUN, COD_POLIG, COD_PARC, COD_REC, SUP_SEM) VALUES "
                               "('03', '005', 1, 1, 1, 60)"));
        abreSigpacCompleto({RecintoSigpacPrueba{}});
        auto run = ejecucion();
        ASSERT_FALSE(ControlesRecintosSigpac(*run, lineas204(*run)));
        EXPECT_EQ(codigos(), c.esperado) << c.explotacion << c.anterior;
    }
}

// ---- Crop and land-use checks

TEST_F(ControlesRun, AidLinesAgainstTheSigpacUse)
{
    // R alone is never tested; RA is tested letter by letter; U on built land raises 3264 as well.
    const struct {
        const char* lineas;
        const char* uso;
        QStringList esperado;
    } casos[] = {
        {"R", "ED", {}},
        {"RA", "TA", {}},
        {"RA", "PA", {QStringLiteral("264/0"), QStringLiteral("264/0")}},
        {"U",
         "ED",
         {QStringLiteral("264/0"), QStringLiteral("264/0"), QStringLiteral("3264/0"), QStringLiteral("3264/0")}},
        {"U", "TA", {}}};
    for (const auto& c : casos) {
        t.exec(QStringLiteral("DELETE FROM D00ERR"));
        t.exec(QStringLiteral("DELETE FROM D00PAG"));
        t.exec(QStringLiteral("DELETE FROM D00PAC"));
        parcela(1, 1, QStringLiteral("001"), QLatin1String(c.lineas), 1);
        lineaSimple(1, 1, 1, 1);
        RecintoSigpacPrueba r;
        r.uso = QLatin1String(c.uso);
        abreSigpacCompleto({r});
        auto run = ejecucion();
        bool sigue = true;
        ASSERT_FALSE(ControlesCultivos(*run, lineasResumen(), sigue));
        // Crop 001 on these uses can raise other findings too, such as 265 on PA, so the rest is
        // left out. The slash belongs to the prefix: it keeps longer codes that begin with the
        // same digits from slipping in.
        QStringList vistos;
        for (const QString& k : codigos())
            if (k.startsWith(QLatin1String("264/")) || k.startsWith(QLatin1String("3264/"))) vistos << k;
        EXPECT_EQ(vistos, c.esperado) << c.lineas << " " << c.uso;
    }
}

struct CasoCastano {
    const char* nombre;
    QVariant castanos;
    // The area in the enclosure's record is the divisor of the tree count. The sown area stays at
    // 1 in each case, so 2999 trees on 100 count as 29.99 per hectare and not as 2999.
    double catastral;
    QString densidad;  // the extra text of 9600, empty when none
};

class Castano : public ::testing::TestWithParam<CasoCastano>, public ValidacionFixture {};

TEST_P(Castano, DensityInterval)
{
    const CasoCastano& c = GetParam();
    parcela(1, 1, QStringLiteral("120"), QStringLiteral("R"), 1);
    parcelaSet(1, 1, QStringLiteral("FPAGAMB1 = 'S9'"));
    linea(1, 1, 1, QStringLiteral("03"), QStringLiteral("005"), 1, 1, 1, 1, c.catastral);
    // With the mark at 0, a density outside the interval leads to the allegation question. The Yes
    // set below is then what puts the 1 checked at the end.
    t.exec(QStringLiteral("UPDATE D00PCA SET FPCAALESIG = 0"));
    RecintoSigpacPrueba r;
    r.uso = QStringLiteral("FS");
    r.castanos = c.castanos;
    abreSigpacCompleto({r});
    prompter.answers = {Answer::Yes};
    auto run = ejecucion();
    bool sigue = true;
    ASSERT_FALSE(ControlesCultivos(*run, lineasResumen(), sigue));
    const QStringList filas = textos(QStringLiteral("SELECT FERRNOMBRE FROM D00ERR WHERE FERRCODERR = 9600"));
    if (c.densidad.isEmpty()) {
        EXPECT_TRUE(filas.isEmpty());
    } else {
        ASSERT_EQ(filas.size(), 1);
        EXPECT_TRUE(filas[0].endsWith(QStringLiteral(" (Densidad: ") + c.densidad + QStringLiteral(" árboles/ha)")))
            << filas[0].toStdString();
        EXPECT_EQ(t.scalar(QStringLiteral("SELECT FPCAALESIG FROM D00PCA")).toInt(), 1);
    }
}

// Both ends of the interval, 30 and 210, are allowed. 2999 / 100 = 29.99 falls below and 21001 /
// 100 = 210.01 goes above. A missing tree count is taken as 0 and reported; a catastral area of 0
// allows no division and gives no finding. 100000 / 3 is cut to '33333,33', with a comma for
// decimals.
INSTANTIATE_TEST_SUITE_P(Tabla, Castano,
                         ::testing::Values(CasoCastano{"Exactly30", 30, 1, {}}, CasoCastano{"Exactly210", 210, 1, {}},
                                           CasoCastano{"Below30", 2999, 100, QStringLiteral("'29,99'")},
                                           CasoCastano{"Above210", 21001, 100, QStringLiteral("'210,01'")},
                                           CasoCastano{"NoTreeCount", QVariant(), 1, QStringLiteral("'0'")},
                                           CasoCastano{"NoCatastralArea", 50, 0, {}},
                                           // Two decimals at most, no grouping, no trailing zeros, never an exponent.
                                           CasoCastano{"TwoDecimals", 100000, 3, QStringLiteral("'33333,33'")},
                                           CasoCastano{"SevenDigits", 2000000, 1, QStringLiteral("'2000000'")},
                                           CasoCastano{"OneDecimal", 51, 2, QStringLiteral("'25,5'")}),
                         [](const ::testing::TestParamInfo<CasoCastano>& i) { return std::string(i.param.nombre); });

TEST_F(ControlesRun, AnEnclosureWithoutMarkIsAskedAboutFor266Only)
{
    parcela(1, 1, QStringLiteral("001"), QStringLiteral("A"), 1);
    lineaSimple(1, 1, 1, 1);
    RecintoSigpacPrueba r;
    r.uso = QStringLiteral("PA");
    abreSigpacCompleto({r});
    auto run = ejecucion();
    bool sigue = true;
    ASSERT_FALSE(ControlesCultivos(*run, lineasResumen(), sigue));
    EXPECT_TRUE(codigos().contains(QStringLiteral("265/0")));
    // The mark is empty here, not 0, so 265 is stored without any message.
    EXPECT_TRUE(prompter.log.isEmpty());

    // The use now suits the crop, which takes 265 out of the picture, and incidence 117 is what
    // remains. It leads to a question even though the mark is still empty.
    r.uso = QStringLiteral("TA");
    r.incidencia = QStringLiteral("117");
    // The changed record goes into new SIGPAC data and a second run is made, so the control does
    // not go by what the first run had read.
    abreSigpacCompleto({r});
    auto otra = ejecucion();
    ASSERT_FALSE(ControlesCultivos(*otra, lineasResumen(), sigue));
    ASSERT_EQ(prompter.log.size(), 1);
    EXPECT_TRUE(
        prompter.log[0].text.startsWith(QStringLiteral("Se ha detectado parcelas agrícolas con incidencia 266")));
}

TEST_F(ControlesRun, AbandonedLandWithoutAidLineR)
{
    parcela(1, 1, QStringLiteral("001"), QStringLiteral("A"), 1);
    lineaSimple(1, 1, 1, 1);
    parcela(1, 2, QStringLiteral("001"), QStringLiteral("AR"), 1);
    linea(1, 2, 1, QStringLiteral("03"), QStringLiteral("005"), 1, 2, 1, 1);
    RecintoSigpacPrueba r;
    // Incidences come as a list separated by commas, and 117 has to be found in it when it is not
    // the first.
    r.incidencia = QStringLiteral("12,117");
    RecintoSigpacPrueba r2 = r;
    r2.parcela = 2;
    abreSigpacCompleto({r, r2});
    prompter.answers = {Answer::No};
    auto run = ejecucion();
    bool sigue = true;
    ASSERT_FALSE(ControlesCultivos(*run, lineasResumen(), sigue));
    EXPECT_FALSE(sigue);
    // Both enclosures carry the incidence, but parcel 1-2 has R among its aid lines and is exempt,
    // so a single 266 is left. filter keeps the texts that contain "266/", which sets aside
    // whatever else the parcels raise.
    EXPECT_EQ(codigos().filter(QStringLiteral("266/")), QStringList{QStringLiteral("266/7")});
    ASSERT_GE(prompter.log.size(), 1);
    EXPECT_TRUE(
        prompter.log[0].text.startsWith(QStringLiteral("Se ha detectado parcelas agrícolas con incidencia 266")));
}

// ---- Arable, fallow and header flags

TEST_F(ControlesRun, TheoreticalFallowAgainstDeclaredFallow)
{
    const struct {
        double supTot, barbecho;
        bool esperado;
    } casos[] = {{100, 20, false}, {100, 19.99, true}};
    for (const auto& c : casos) {
        t.exec(QStringLiteral("DELETE FROM D00ERR"));
        auto run = ejecucion();
        // Makes the row that the control works on, so its figures can be set by hand without
        // parcels.
        const int f = run->rBA.buscaOCrea({QStringLiteral("1")}, {});
        run->rBA.pon(f, QStringLiteral("fRBAIBS"), 20);
        run->rBA.pon(f, QStringLiteral("FRBASupTot"), c.supTot);
        run->rBA.pon(f, QStringLiteral("FRBASBARBE"), c.barbecho);
        Errores311(*run);
        // The control works out the theoretical fallow and writes it back in the row: 20 percent
        // of 100 is 20. Declaring 20 meets it, and 19.99 is short and gives 311.
        EXPECT_DOUBLE_EQ(run->rBA.valor(f, QStringLiteral("FRBASTeori")).toDouble(), 20.0);
        EXPECT_EQ(codigos(), c.esperado ? QStringList{QStringLiteral("311/0")} : QStringList{});
    }
    t.exec(QStringLiteral("DELETE FROM D00ERR"));
    auto vacio = ejecucion();
    // A run without rows must give no 311. The row of 314 below then stands alone, and it needs no
    // area, just the total's mark secanoArable.
    Errores311(*vacio);
    vacio->totales.secanoArable = true;
    Errores314(*vacio);
    EXPECT_EQ(codigos(), QStringList{QStringLiteral("314/0")});
}

TEST_F(ControlesRun, HeaderFlagsOfTheParcels)
{
    parcela(1, 1, QStringLiteral("001"), QStringLiteral("A"));
    parcela(1, 2, QStringLiteral("001"), QStringLiteral("A"));
    // One parcel with the measure is enough to raise the header's flag, although the other parcel
    // has none.
    parcelaSet(1, 2, QStringLiteral("FPAGPODA = 2, FPAGMEDPDR = 1"));
    // The two flags start at opposite values, to show that FDE1MEDPDR is switched on and that
    // FDE1DOCPOD is kept.
    t.exec(QStringLiteral("UPDATE D00DE1 SET FDE1DOCPOD = 1, FDE1MEDPDR = 0"));
    auto run = ejecucion();
    ASSERT_FALSE(MarcasCabecera(*run));
    const auto de1 = [&](const char* c) { return datos.Campo(QStringLiteral("D00DE1"), QLatin1String(c)).toInt(); };
    EXPECT_EQ(de1("FDE1MEDPDR"), 1);
    EXPECT_EQ(de1("FDE1DOCPOD"), 1);  // left as it was
    EXPECT_EQ(de1("FDE1DECAPR"), 1);
}

TEST_F(ControlesRun, CottonAndMaintenanceWorksPerLine)
{
    parcela(1, 1, QStringLiteral("081"), QStringLiteral("K"));
    lineaSimple(1, 1, 1);
    parcela(4, 2, QStringLiteral("001"), QStringLiteral("Q"));
    lineaSimple(4, 2, 1);
    auto run = ejecucion();
    Error962(*run, lineasResumen());
    Error1060(*run, lineasResumen());
    // The cotton parcel has no row in M00962 and the parcel of form 4 has none in D00DCE, and each
    // lack gives its own finding.
    EXPECT_EQ(hallazgosConParcela(), (QStringList{QStringLiteral("962/0 1-1"), QStringLiteral("1060/0 4-2")}));

    t.exec(QStringLiteral("DELETE FROM D00ERR"));
    // The cotton row names province, municipality, polygon and parcel, with no enclosure, so one
    // row answers for the whole parcel. The row in D00DCE below is tied to the form and parcel of
    // the application instead.
    t.exec(QStringLiteral("INSERT INTO M00962 (COD_PROV, COD_MUN, COD_POLIG, COD_PARC) VALUES ('03', '005', 1, 1)"));
    t.exec(QStringLiteral("INSERT INTO D00DCE (Id, FDCECIFNIF, FDCECODSOL, FDCENUMIMP, FDCENUMPA) VALUES (990, ?, ?, "
                          "4, 2)"),
           {kCif, kSol});
    Error962(*run, lineasResumen());
    Error1060(*run, lineasResumen());
    EXPECT_TRUE(codigos().isEmpty()) << codigos().join(',').toStdString();
}

TEST_F(ControlesRun, AllowanceOfThePreviousCampaign)
{
    const QString carpeta = QDir(t.folder()).filePath(QStringLiteral("anterior"));
    // The folder has to exist first: SQLite creates a missing file but not the folders on its
    // path.
    ASSERT_TRUE(QDir().mkpath(carpeta));
    {
        SqliteDatabase db;
        ASSERT_FALSE(
            db.open(QDir(carpeta).filePath(QStringLiteral("DatosAnteriores.mdb")), SqliteDatabase::Mode::Create));
        ASSERT_FALSE(db.exec(QStringLiteral("CREATE TABLE CAP13_SOLIC (CIFNIF TEXT, SOL_IC_ZM TEXT, SOL_IC_ZD TEXT)")));
        ASSERT_FALSE(db.exec(QStringLiteral("INSERT INTO CAP13_SOLIC VALUES (?, 'S', 'S')"), {kCif}));
    }
    // The applicant had both zones in the previous campaign. The true leaves ZM out of the answer,
    // so ZD remains; with both false the two come back joined, ZM first.
    EXPECT_EQ(ZonasICCampanaAnterior(carpeta, prompter, kCif, true, false), QStringLiteral("ZD"));
    EXPECT_EQ(ZonasICCampanaAnterior(carpeta, prompter, kCif, false, false), QStringLiteral("ZMZD"));
    EXPECT_EQ(ZonasICCampanaAnterior(carpeta, prompter, QStringLiteral("00000000T"), false, false), QString());
    // A folder that does not exist gives the same empty answer as an unknown applicant, and no
    // message is shown for it.
    EXPECT_EQ(ZonasICCampanaAnterior(QDir(t.folder()).filePath(QStringLiteral("no")), prompter, kCif, false, false),
              QString());
    EXPECT_TRUE(prompter.log.isEmpty());
}

// ---- Declaration-wide controls

TEST_F(ControlesRun, FruitAidOnFruitLand)
{
    parcela(1, 1, QStringLiteral("117"), QStringLiteral("U"), 1);
    linea(1, 1, 1, QStringLiteral("03"), QStringLiteral("005"), 1, 1, 1, 1, 1.0);
    parcela(1, 2, QStringLiteral("117"), QStringLiteral("U"), 0.99);
    linea(1, 2, 1, QStringLiteral("03"), QStringLiteral("005"), 1, 2, 1, 0.99, 1.0);
    RecintoSigpacPrueba r;
    r.uso = QStringLiteral("FV");
    RecintoSigpacPrueba r2 = r;
    r2.parcela = 2;
    abreSigpacCompleto({r, r2});
    auto run = ejecucion();
    ASSERT_FALSE(Errores3100(*run, lineasResumen()));
    // Parcel 1 covers the whole 1.00 ha of its enclosure and is reported, while 0.99 on the other
    // stays just below. As with 816, reaching the area is enough.
    EXPECT_EQ(codigos(), QStringList{QStringLiteral("3102/0")});
}

TEST_F(ControlesRun, AnEmptySigpacUseIsNoUseFor3100And816)
{
    // Lines over the whole SIGPAC area: 3100 (crop and variety 105100), 3102 (crop 117) and 816 (nut crop 104).
    parcela(1, 1, QStringLiteral("105"), QStringLiteral("U"), 1);
    parcelaSet(1, 1, QStringLiteral("FPAGCODVAR = '100'"));
    linea(1, 1, 1, QStringLiteral("03"), QStringLiteral("005"), 1, 1, 1, 1, 1.0);
    parcela(1, 2, QStringLiteral("117"), QStringLiteral("U"), 1);
    linea(1, 2, 1, QStringLiteral("03"), QStringLiteral("005"), 1, 2, 1, 1, 1.0);
    parcela(1, 3, QStringLiteral("104"), QStringLiteral("H"), 1);
    linea(1, 3, 1, QStringLiteral("03"), QStringLiteral("005"), 1, 3, 1, 1, 1.0);
    const struct {
        // One use for each of the three enclosures, in the order of the parcels above. The parcels
        // are written once; from case to case just the SIGPAC data and the run change.
        QVariant usos[3];
        QStringList esperado;
    } casos[] = {{{QStringLiteral("FF"), QStringLiteral("FV"), QStringLiteral("FL")},
                  {QStringLiteral("3100/0"), QStringLiteral("3102/0"), QStringLiteral("816/0")}},
                 {{QString(), QString(), QString()}, {}},
                 {{QStringLiteral(" "), QStringLiteral(" "), QStringLiteral(" ")}, {}},
                 {{QVariant(), QVariant(), QVariant()}, {}}};
    for (const auto& c : casos) {
        t.exec(QStringLiteral("DELETE FROM D00ERR"));
        QList<RecintoSigpacPrueba> recintos;
        for (int p = 0; p < 3; ++p) {
            RecintoSigpacPrueba r;
            r.parcela = p + 1;
            r.uso = c.usos[p];
            recintos << r;
        }
        abreSigpacCompleto(recintos);
        auto run = ejecucion();
        ASSERT_FALSE(Errores3100(*run, lineasResumen()));
        // The calls are made in this order because the findings are compared in the order they
        // were stored: 3100 and 3102 first, then 816.
        ASSERT_FALSE(Errores816(*run, lineasResumen()));
        EXPECT_EQ(codigos(), c.esperado) << c.usos[0].toString().toStdString();
    }
}

TEST_F(ControlesRun, SubMeasuresWithoutTheirProductionGroup)
{
    // Two measures are asked for, and the one production group given below is of type '5'. A
    // single 73000 comes out and names SM5, so that group does not answer for SM5.
    t.exec(QStringLiteral("UPDATE D00DEC SET FDECSOLSM5 = 1, FDECSOLS16 = 1"));
    t.exec(QStringLiteral("INSERT INTO D00DAP (Id, FDAPCIFNIF, FDAPCODSOL, FDAPTIPO) VALUES (991, ?, ?, '5')"),
           {kCif, kSol});
    auto run = ejecucion();
    ASSERT_FALSE(Errores73000(*run));
    EXPECT_EQ(codigos(), QStringList{QStringLiteral("73000/0")});
    EXPECT_TRUE(textos(QStringLiteral("SELECT FERRNOMBRE FROM D00ERR")).value(0).contains(QStringLiteral("SM5")));
}

TEST_F(ControlesRun, ZeroRequestedPastureOnAnAllegedEnclosureIsToldOnce)
{
    for (int p : {1, 2}) {
        parcela(1, p, QStringLiteral("059"), QStringLiteral("O"), 1);
        linea(1, p, 1, QStringLiteral("03"), QStringLiteral("005"), 1, p, 1, 1);
    }
    // Nothing is requested on either line, but as long as the enclosures are not marked the notice
    // stays away.
    t.exec(QStringLiteral("UPDATE D00PAC SET FPACSUPSOL = 0"));
    auto run = ejecucion();
    AvisoCAPSolicitadaCero(*run, lineasResumen());
    EXPECT_TRUE(prompter.log.isEmpty());
    t.exec(QStringLiteral("UPDATE D00PCA SET FPCAALESIG = 1"));
    AvisoCAPSolicitadaCero(*run, lineasResumen());
    // Both enclosures now meet the conditions, and one message serves for the two. It is a message
    // only: the test looks for no finding.
    ASSERT_EQ(prompter.log.size(), 1);
    EXPECT_TRUE(prompter.log[0].text.startsWith(QStringLiteral("Ha solicitado cultivo 059 o 060")));
}

// ---- Common checks (type C)

class Comun : public ::testing::Test, public ValidacionFixture {
protected:
    // These checks take the applicant and application directly and read the tables themselves, so
    // no run is made. True means that they were carried out, whatever they found.
    bool comprueba() { return Resumen::ResumenComun(datos, prompter, progreso, kCif, kSol); }
    QStringList comunes()
    {
        // Restricted to type C, which keeps the findings of the other controls, stored with type S
        // in the same table, out of the comparison.
        return textos(QStringLiteral("SELECT FERRCODERR || '/' || FERRSUBCOD FROM D00ERR WHERE FERRTIPERR = 'C' "
                                     "ORDER BY FERRNUMERO"));
    }
};

TEST_F(Comun, BankDataForThePayment)
{
    const struct {
        // A null pointer and an empty code are different cases, one without a row and one with a
        // row that has no bank, and both give 17.
        const char* banco;  // null: no D00BSO row
        int remolacha;
        const char* ayuda;
        QStringList esperado;
    } casos[] = {{nullptr, 0, "FDECPUNICO", {QStringLiteral("17/0")}},
                 {"", 0, "FDECSOLS13", {QStringLiteral("17/0")}},
                 {"2100", 0, "FDECPUNICO", {}},
                 {nullptr, 1, "FDECPUNICO", {}},
                 {nullptr, 0, nullptr, {}}};
    for (const auto& c : casos) {
        t.exec(QStringLiteral("DELETE FROM D00BSO"));
        // Clears both aids, since each case switches on one at most. D00ERR is not emptied here:
        // the third case expects no findings right after a 17, so the checks have to remove their
        // own earlier rows.
        t.exec(QStringLiteral("UPDATE D00DEC SET FDECPUNICO = 0, FDECSOLS13 = 0"));
        if (c.banco)
            t.exec(QStringLiteral("INSERT INTO D00BSO (Id, FBSOCIFNIF, FBSOCODBAN) VALUES (992, ?, ?)"),
                   {kCif, QLatin1String(c.banco)});
        // A 1 here lifts the need for bank data, as the fourth case has no bank row, asks for
        // single payment and gives nothing.
        t.exec(QStringLiteral("UPDATE D00DE1 SET FDE1COMREM = ?"), {c.remolacha});
        if (c.ayuda) t.exec(QStringLiteral("UPDATE D00DEC SET %1 = 1").arg(QLatin1String(c.ayuda)));
        ASSERT_TRUE(comprueba());
        EXPECT_EQ(comunes(), c.esperado) << (c.banco ? c.banco : "none") << c.remolacha;
    }
}

TEST_F(Comun, AllowanceSubrogationCertificationAndExpiredDocument)
{
    // The bank row is written so that finding 17 stays out of the lists expected below.
    t.exec(QStringLiteral("INSERT INTO D00BSO (Id, FBSOCIFNIF, FBSOCODBAN) VALUES (992, ?, '2100')"), {kCif});
    t.exec(QStringLiteral("UPDATE D00DEC SET FDECSOLIC2 = 1, FDECSUBROG = 1, FDECSOLSM3 = 1, FDECOTROS = 0"));
    t.exec(QStringLiteral("INSERT INTO M00CAD (FCADCIFNIF) VALUES (?)"), {kCif});
    ASSERT_TRUE(comprueba());
    EXPECT_EQ(comunes(), (QStringList{QStringLiteral("31/15"), QStringLiteral("31/39"), QStringLiteral("5004/0"),
                                      QStringLiteral("72010/0")}));

    // A second call leaves one set of rows; residence in a municipality neither less favoured nor adjoining.
    t.exec(QStringLiteral("INSERT INTO D00ICR (Id, FICRCIFNIF, FICRCODSOL, FICRCODPRV, FICRCODMUN) VALUES (993, ?, ?, "
                          "'03', '001')"),
           {kCif, kSol});
    t.exec(
        QStringLiteral("UPDATE M00MUN SET FMUNDESFAV = 'S', FMUNCOLDES = 'N' WHERE FMUNCODPRV = '03' AND FMUNCODMUN = "
                       "'001'"));
    t.exec(QStringLiteral("UPDATE D00DEC SET FDECOTROS = 1"));
    t.exec(QStringLiteral("DELETE FROM M00CAD"));
    ASSERT_TRUE(comprueba());
    // With a municipality of residence given, 31/15 goes and 2436 comes in its place. The changes
    // to FDECOTROS and M00CAD take away 5004 and 72010. 31/39 stays, as FDECSUBROG is on with no
    // subrogated area behind it.
    EXPECT_EQ(comunes(), (QStringList{QStringLiteral("2436/0"), QStringLiteral("31/39")}));
}

TEST_F(Comun, SubrogatedLinesSwitchTheFlagOnAndStoreIt)
{
    parcela(1, 1, QStringLiteral("001"), QStringLiteral("A"));
    lineaSimple(1, 1, 1);
    // The area is subrogated while the flag has not been asked for. In place of a finding, the
    // check settles the header by itself.
    t.exec(QStringLiteral("UPDATE D00PAC SET FPACSUPSUB = 0.5"));
    t.exec(QStringLiteral("INSERT INTO D00BSO (Id, FBSOCIFNIF, FBSOCODBAN) VALUES (992, ?, '2100')"), {kCif});
    ASSERT_TRUE(comprueba());
    EXPECT_TRUE(comunes().isEmpty());
    // Read from the table and not through datos, because the change has to reach the database.
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT FDECSUBROG FROM D00DEC")).toInt(), 1);
}

TEST_F(Comun, AClosedApplicationIsLeftAsItIs)
{
    t.exec(QStringLiteral("INSERT INTO D00ERR (Id, FERRCIFNIF, FERRCODSOL, FERRCODERR, FERRSUBCOD, FERRTIPERR) VALUES "
                          "(994, ?, ?, 17, 0, 'C')"),
           {kCif, kSol});
    // A value of 1 in FDE2ESTPAC closes the application. Were it open, the stored 17 would go,
    // since no aid is asked for; here it has to survive, and the call still answers true.
    t.exec(QStringLiteral("UPDATE D00DE2 SET FDE2ESTPAC = 1"));
    ASSERT_TRUE(comprueba());
    EXPECT_EQ(comunes(), QStringList{QStringLiteral("17/0")});
}

}  // namespace
