/*
 * Runs the livestock summary on a small database and checks what it leaves behind: findings of
 * type G in D00ERR, amounts in D00DE3 and D00IMP, and the progress count in pasos. A test usually
 * writes the application's header rows with solicitud, adds forms, holdings and lines, calls
 * resumen, and then reads codigos for the codes or hallazgos for the full rows. Tests that go
 * through a table of cases empty the tables they fill at the start of a turn, so that one case
 * does not feed the next. A few tests skip the run and call the finding writer or the amount
 * procedures directly.
 */
#include <gtest/gtest.h>

#include "livestock/errores_ganaderia.h"
#include "livestock/ganaderia_fixture.h"
#include "livestock/importes_ganaderia.h"
#include "livestock/resumen_ganaderas.h"

namespace {

// It adds nothing to the fixture; GoogleTest builds a new object for each test, so the fixture's
// members start afresh. The trailing underscore keeps the name apart from the scope
// ResumenGanaderas, which tests below refer to.
class ResumenGanaderas_ : public ::testing::Test, public GanaderiaFixture {};

TEST_F(ResumenGanaderas_, AnApplicationNotOpenKeepsItsFindingsAndAmounts)
{
    for (int estado = 1; estado <= 4; ++estado) {
        SCOPED_TRACE(estado);
        // solicitud writes the header rows again on each turn, so those of the previous state have
        // to go first, along with the finding planted below.
        vacia({QStringLiteral("D00DEC"), QStringLiteral("D00DE1"), QStringLiteral("D00DE2"), QStringLiteral("D00DE3"),
               QStringLiteral("D00IMP"), QStringLiteral("D00ASR"), QStringLiteral("D00ERR")});
        solicitud({QStringLiteral("FDECPRIVNO")}, estado);
        // The planted finding has type G, the type a full run replaces. The application also asks
        // for FDECPRIVNO without a D00VN0 row, which would give 31/9 if the checks ran. An
        // unchanged database therefore shows that neither the clearing nor the checks took place.
        fila(QStringLiteral("D00ERR"),
             {{QStringLiteral("FERRTIPERR"), QStringLiteral("G")}, {QStringLiteral("FERRCODERR"), 1001}});
        // The snapshot must come after the last setup write and right before the run, since the
        // whole database is compared with it.
        const QStringList antes = DbSnapshot::everything(t.db());
        EXPECT_TRUE(resumen());
        EXPECT_EQ(pasos, 19);
        EXPECT_EQ(DbSnapshot::everything(t.db()), antes);
    }
    // Stopping early on such an application counts as success, so nothing is shown to the user.
    EXPECT_TRUE(prompter.errors.isEmpty());
}

TEST_F(ResumenGanaderas_, AModificationClearsProvinceAndLivestockAmountAndKeepsItsAllowanceAndFindings)
{
    // State 0 gets past the check on open applications, so it is the last argument, the
    // modification mark, that makes this run stop before the checks.
    solicitud({QStringLiteral("FDECPRIVNO"), QStringLiteral("FDECPAGEXP")}, 0, true);
    fila(QStringLiteral("D00ERR"), {{QStringLiteral("FERRTIPERR"), QStringLiteral("G")},
                                    {QStringLiteral("FERRCODERR"), 1001},
                                    {QStringLiteral("FERRSUBCOD"), 0},
                                    {QStringLiteral("FERRNUMERO"), 4},
                                    {QStringLiteral("FERRNUMORD"), 0}});
    EXPECT_TRUE(resumen());
    EXPECT_EQ(pasos, 19);
    // In SQL, joining with a NULL gives NULL. The result "|0.0" therefore proves that the province
    // is an empty string and not NULL, and that the amount was written as zero.
    EXPECT_EQ(valor(QStringLiteral("SELECT FIMPPROGAN || '|' || FIMPSUPGAN FROM D00IMP WHERE FIMPCIFNIF = ? AND "
                                   "FIMPCODSOL = ?")),
              QVariant(QStringLiteral("|0.0")));
    EXPECT_EQ(valor(QStringLiteral("SELECT FDE3IMPVCN FROM D00DE3 WHERE FDE3CIFNIF = ? AND FDE3CODSOL = ?")),
              QVariant(0.0));
    // This amount sits in the same D00DE3 row as the one just set to zero, so the update must
    // touch its own column alone.
    EXPECT_EQ(valor(QStringLiteral("SELECT FDE3IMPIC FROM D00DE3 WHERE FDE3CIFNIF = ? AND FDE3CODSOL = ?")),
              QVariant(50.25));
    // No check ran: the earlier finding is the only one.
    EXPECT_EQ(codigos(), QStringList{QStringLiteral("1001/0")});
}

TEST_F(ResumenGanaderas_, AidsAskedWithoutTheirFormsGiveTheirCode31InOrderNumberedFromZero)
{
    solicitud({QStringLiteral("FDECPRIVNO"), QStringLiteral("FDECOVPCAL"), QStringLiteral("FDECOVPVUL"),
               QStringLiteral("FDECCAPVUL"), QStringLiteral("FDECLACVUL"), QStringLiteral("FDECLACCAL")});
    // Forms that do not ask for the maximum number count as missing.
    fila(QStringLiteral("D00OVC"), {{QStringLiteral("FOVCMAXCAL"), 0}});
    fila(QStringLiteral("D00LAC"), {{QStringLiteral("FLACMAXCAL"), 0}});
    EXPECT_TRUE(resumen());
    const QStringList h = hallazgos();
    // The list is cut to its first six entries because findings on missing species, such as
    // 1400/0, follow the code 31 ones when no holding is listed. The size check stops the test
    // before a shorter list is compared.
    ASSERT_GE(h.size(), 6);
    // An entry reads code/subcode, then # with the finding number and the row order, then the
    // text. Numbers run from 0 to 5 in the order in which the checks are made, which follows
    // neither the subcodes nor the order of the marks above.
    EXPECT_EQ(h.mid(0, 6),
              (QStringList{
                  QStringLiteral("31/70 #0.0 Ha solicitado la ayuda a la calidad de la leche de vaca y no la solicita "
                                 "por el número máximo de animales en el impreso LAC."),
                  QStringLiteral("31/69 #1.0 Ha solicitado la ayuda a vacuno de leche por desventajas específicas y "
                                 "no la solicita por el número máximo de animales en el impreso LAC."),
                  QStringLiteral("31/67 #2.0 Ha solicitado la ayuda a la calidad de ovino y caprino y no la solicita "
                                 "por el número máximo de animales en el impreso OVICAP."),
                  QStringLiteral("31/68 #3.0 Ha solicitado la ayuda a agricultores de ovino por desventajas "
                                 "específicas y no la solicita por el número máximo de animales en el impreso OVICAP."),
                  QStringLiteral("31/78 #4.0 Ha solicitado la ayuda a agricultores de caprino por desventajas "
                                 "específicas y no la solicita por el número máximo de animales en el impreso OVICAP."),
                  QStringLiteral("31/9 #5.0 Ha solicitado la prima por vacas nodrizas y no ha cumplimentado el "
                                 "impreso VN."),
              }));
}

TEST_F(ResumenGanaderas_, FormsAskingForTheMaximumNumberGiveNoCode31)
{
    solicitud({QStringLiteral("FDECPRIVNO"), QStringLiteral("FDECOVPCAL"), QStringLiteral("FDECOVPVUL"),
               QStringLiteral("FDECCAPVUL"), QStringLiteral("FDECLACVUL"), QStringLiteral("FDECLACCAL")});
    // The mark -1 counts as asking for the maximum number just as 1 does.
    fila(QStringLiteral("D00OVC"),
         {{QStringLiteral("FOVCMAXCAL"), 1}, {QStringLiteral("FOVCMAXDES"), -1}, {QStringLiteral("FOVCCAPMAX"), 1}});
    fila(QStringLiteral("D00LAC"), {{QStringLiteral("FLACMAXCAL"), 1}, {QStringLiteral("FLACMAXDES"), 1}});
    // The row has no fields set: for the suckler cow premium it is enough that the form exists.
    fila(QStringLiteral("D00VN0"));
    EXPECT_TRUE(resumen());
    // Only code 31 is looked at, since other findings may still appear: no holding is listed here.
    for (const QString& c : codigos()) EXPECT_FALSE(c.startsWith(QStringLiteral("31/"))) << c.toStdString();
}

TEST_F(ResumenGanaderas_, APremiumFormWithoutHoldingsGives1001OnlyForTheBeefAndSucklerCowAids)
{
    struct Caso {
        const char* marca;
        bool pgr;
        bool da1001;
    };
    // The form is present in the first four cases but has no lines. Code 1001 needs both that
    // empty form and one of the three aids: FDECOVPCAL with the form gives none, and neither does
    // FDECPRIVNO without it.
    const Caso casos[] = {{"FDECPAGCAR", true, true},  {"FDECPAGEXP", true, true},   {"FDECPRIVNO", true, true},
                          {"FDECOVPCAL", true, false}, {"FDECPRIVNO", false, false}, {"FDECPAGCAR", false, false}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.marca) + (c.pgr ? " with form" : " without form"));
        // D00ERR is not emptied here; the run itself removes the type G findings of the turn
        // before.
        vacia({QStringLiteral("D00DEC"), QStringLiteral("D00DE1"), QStringLiteral("D00DE2"), QStringLiteral("D00DE3"),
               QStringLiteral("D00IMP"), QStringLiteral("D00ASR"), QStringLiteral("D00PGR")});
        solicitud({QLatin1String(c.marca)});
        if (c.pgr) pgr(cif, sol);
        EXPECT_TRUE(resumen());
        // The test looks for 1001 alone because other findings may come with it, such as 31/9 for
        // FDECPRIVNO without its form.
        EXPECT_EQ(codigos().contains(QStringLiteral("1001/0")), c.da1001);
    }
}

TEST_F(ResumenGanaderas_, EachHoldingIsCheckedForItsMunicipalityOtherApplicantsAndRegion)
{
    // No aid is marked, so the findings below come from the checks on the listed holdings and not
    // from those on aids.
    solicitud({});
    pgr(cif, sol);
    // Line 1: code of municipality 123 on a holding recorded in 124, listed by two other applicants too.
    explotacion(cif, 1, QStringLiteral("ES031231234567"), 1, 0, 0, QStringLiteral("124"));
    // In ES031231234567 the digits after ES are province 03 and municipality 123. The holding is
    // recorded in 124, which is the mismatch that gives 1015.
    linea(cif, sol, 1, QStringLiteral("ES031231234567"), 1);
    linea(QStringLiteral("22222222J"), 1, 1, QStringLiteral("ES031231234567"), 1);
    // The application, line and order numbers differ from the applicant's own, so a match can rest
    // only on the holding code.
    linea(QStringLiteral("33333333P"), 2, 4, QStringLiteral("ES031231234567"), 3);
    // The applicant's own other application does not count.
    linea(cif, 2, 1, QStringLiteral("ES031231234567"), 1);
    // Line 2: a holding outside the region's provinces.
    explotacion(cif, 2, QStringLiteral("ES280011234567"), 2);
    linea(cif, sol, 2, QStringLiteral("ES280011234567"), 2);
    EXPECT_TRUE(resumen());
    // A finding with extra text takes two rows, the main one with order 0 and the text with order
    // 1, and both use up a number. Four findings thus fill numbers 0 to 7. Code 1017 comes once
    // for each of the two other applicants.
    EXPECT_EQ(hallazgos(),
              (QStringList{
                  QStringLiteral("1015/0 #0.0 El código de la explotación no corresponde a su municipio. "),
                  QStringLiteral("1015/0 #1.1 Explotación: ES031231234567 Municipio: 124"),
                  QStringLiteral("1017/0 #2.0 La explotación figura en el impreso PGR de otro solicitante. "),
                  QStringLiteral("1017/0 #3.1 Explotación: ES031231234567 Solicitante: 22222222J"),
                  QStringLiteral("1017/0 #4.0 La explotación figura en el impreso PGR de otro solicitante. "),
                  QStringLiteral("1017/0 #5.1 Explotación: ES031231234567 Solicitante: 33333333P"),
                  QStringLiteral("1020/0 #6.0 La explotación no pertenece a ninguna provincia de la región. "),
                  QStringLiteral("1020/0 #7.1 Explotación: ES280011234567"),
              }));
    EXPECT_TRUE(prompter.errors.isEmpty());
}

// The findings of the checks go in together, each with its extra-text row or not at all: the extra texts of 1017 are
// refused, and neither of its main rows is left without one.
TEST_F(ResumenGanaderas_, AFindingWhoseExtraTextCannotBeWrittenLeavesNoHalfOfIt)
{
    solicitud({});
    pgr(cif, sol);
    explotacion(cif, 1, QStringLiteral("ES031231234567"), 1, 0, 0, QStringLiteral("124"));
    linea(cif, sol, 1, QStringLiteral("ES031231234567"), 1);
    linea(QStringLiteral("22222222J"), 1, 1, QStringLiteral("ES031231234567"), 1);
    explotacion(cif, 2, QStringLiteral("ES280011234567"), 2);
    linea(cif, sol, 2, QStringLiteral("ES280011234567"), 2);
    // The trigger refuses only the extra-text row, the one with order 1. The main row of 1017
    // would be accepted, so it can be absent at the end only if the writer takes it back.
    t.exec(QStringLiteral("CREATE TRIGGER SinTexto BEFORE INSERT ON D00ERR WHEN NEW.FERRCODERR = 1017 AND "
                          "NEW.FERRNUMORD = 1 BEGIN SELECT RAISE(ABORT, 'rechazada'); END"));
    // A finding that cannot be written does not stop the run: the later check still gives its
    // 1020.
    EXPECT_TRUE(resumen());
    // The refused finding has used up numbers 2 and 3, so 1020 starts at 4 and a gap remains in
    // the numbering.
    EXPECT_EQ(hallazgos(),
              (QStringList{
                  QStringLiteral("1015/0 #0.0 El código de la explotación no corresponde a su municipio. "),
                  QStringLiteral("1015/0 #1.1 Explotación: ES031231234567 Municipio: 124"),
                  QStringLiteral("1020/0 #4.0 La explotación no pertenece a ninguna provincia de la región. "),
                  QStringLiteral("1020/0 #5.1 Explotación: ES280011234567"),
              }));
    ASSERT_EQ(prompter.errors.size(), 1);
    EXPECT_EQ(prompter.errors[0].module, QStringLiteral("ResumenGanaderas"));
    EXPECT_EQ(prompter.errors[0].procedure, QStringLiteral("SacaError"));
}

TEST_F(ResumenGanaderas_, AidsNeedHoldingsOfTheirSpeciesAndAgriEnvironmentAHolding)
{
    struct Caso {
        QStringList marcas;
        int tipo;            // type of the one holding listed
        bool desfavorecida;  // its municipality lies in a disadvantaged zone
        QStringList esperado;
    };
    // The code 31 entries appear because the forms asking for the maximum number are not filled
    // in. The rest depends on the type: 2 does not serve for milk (1400) or goats (1402), 1 does
    // not serve for sheep and goats (1401), while 3 passes for both milk and goats. The last two
    // cases list a holding in the premium form and still get 7001, because that check looks at the
    // agri-environment forms.
    const QList<Caso> casos = {
        {{QStringLiteral("FDECLACCAL")}, 2, false, {QStringLiteral("31/70"), QStringLiteral("1400/0")}},
        {{QStringLiteral("FDECLACCAL")}, 3, false, {QStringLiteral("31/70")}},
        {{QStringLiteral("FDECOVPCAL")}, 1, false, {QStringLiteral("31/67"), QStringLiteral("1401/0")}},
        {{QStringLiteral("FDECCAPVUL")}, 2, false, {QStringLiteral("31/78"), QStringLiteral("1402/0")}},
        {{QStringLiteral("FDECCAPVUL")}, 3, true, {QStringLiteral("31/78")}},
        {{QStringLiteral("FDECSOLS1B")}, 4, false, {QStringLiteral("7001/0")}},
        {{QStringLiteral("FDECSOLSM4")}, 4, false, {QStringLiteral("7001/0")}},
    };
    // This is written once before the loop, and M00MUN is not among the tables emptied there, so
    // the zone holds for all the cases.
    t.exec(QStringLiteral("INSERT INTO M00MUN (FMUNCODPRV, FMUNCODMUN, FMUNDESFAV) VALUES ('03', '012', 'S')"));
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.marcas.join(QLatin1Char(',')).toStdString() + " type " + std::to_string(c.tipo));
        vacia({QStringLiteral("D00DEC"), QStringLiteral("D00DE1"), QStringLiteral("D00DE2"), QStringLiteral("D00DE3"),
               QStringLiteral("D00IMP"), QStringLiteral("D00ASR"), QStringLiteral("D00PGR"), QStringLiteral("D00DPG"),
               QStringLiteral("D00EXP")});
        solicitud(c.marcas);
        pgr(cif, sol);
        // The two codes differ only in the municipality digits, 012 or 013, and only 012 has been
        // marked as disadvantaged.
        const QString codigo = c.desfavorecida ? QStringLiteral("ES030121234567") : QStringLiteral("ES030131234567");
        explotacion(cif, 1, codigo, c.tipo);
        linea(cif, sol, 1, codigo, 1);
        EXPECT_TRUE(resumen());
        EXPECT_EQ(codigos(), c.esperado);
    }
    // One line of any of the three agri-environment forms is enough.
    fila(QStringLiteral("D00EX4"), {{QStringLiteral("FEX4NUMORD"), 1}});
    // The rows of the last case, the one with FDECSOLSM4, are still in place, so the added D00EX4
    // line is the only change and must be what removes 7001.
    EXPECT_TRUE(resumen());
    EXPECT_EQ(codigos(), QStringList{});
}

TEST_F(ResumenGanaderas_, SucklerCowFormMustAgreeWithTheMilkDataOfThePremiumForm)
{
    struct Caso {
        QVariant rentaLeche, vendeLeche;
        bool da1224;
    };
    // The finding needs a value other than zero on the premium form, 1 or -1, together with an
    // explicit 0 on the suckler cow form. A NULL on either side gives no finding, so NULL must not
    // be read as 0.
    const Caso casos[] = {{1, 0, true},  {-1, 0, true},          {1, 1, false},
                          {0, 0, false}, {QVariant(), 0, false}, {1, QVariant(), false}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.rentaLeche.toString().toStdString() + "/" + c.vendeLeche.toString().toStdString());
        vacia({QStringLiteral("D00DEC"), QStringLiteral("D00DE1"), QStringLiteral("D00DE2"), QStringLiteral("D00DE3"),
               QStringLiteral("D00IMP"), QStringLiteral("D00ASR"), QStringLiteral("D00PGR"), QStringLiteral("D00VN0")});
        // No aid is marked: the comparison depends on the two forms being there, not on what was
        // asked for.
        solicitud({});
        pgr(cif, sol, c.rentaLeche);
        fila(QStringLiteral("D00VN0"), {{QStringLiteral("FVN0VENLEC"), c.vendeLeche}});
        EXPECT_TRUE(resumen());
        EXPECT_EQ(codigos(), c.da1224 ? QStringList{QStringLiteral("1224/0")} : QStringList{});
    }
}

TEST_F(ResumenGanaderas_, StockingDensityAboveOneAndAHalfOnTheForageAreaGives6002)
{
    struct Caso {
        double ugm1, ugm2, sec, reg;
        QString texto;  // extra text of 6002; empty for no finding
    };
    // The units of both holdings and the two areas are added up first: (10 + 6) / (6 + 4) = 1,6,
    // above the limit. With no area at all, 16 units still give the finding, but without a density
    // in the text. At 15 units there is none, even on 1 hectare, where the density would be 15. In
    // the last case 15,5 / 5,25 = 2,952, shown as 2,95.
    const Caso casos[] = {
        {10, 6, 6, 4, QStringLiteral("Censo UGM obtenido de TORVEL:16   Sup. Forrajera:10 Has  Carga:1,6 UGM/Ha")},
        {16, 0, 0, 0, QStringLiteral("Censo UGM obtenido de TORVEL:16   Sup. Forrajera:0 Has  ")},
        {15, 0, 0, 0, {}},
        {15, 0, 1, 0, {}},
        {18, 0, 12, 0, {}},  // exactly 1,50
        {15.5, 0, 5.25, 0,
         QStringLiteral("Censo UGM obtenido de TORVEL:15,5   Sup. Forrajera:5,25 Has  Carga:2,95 UGM/Ha")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.ugm1 + c.ugm2);
        vacia({QStringLiteral("D00DEC"), QStringLiteral("D00DE1"), QStringLiteral("D00DE2"), QStringLiteral("D00DE3"),
               QStringLiteral("D00IMP"), QStringLiteral("D00ASR"), QStringLiteral("D00PGR"), QStringLiteral("D00DPG"),
               QStringLiteral("D00EXP"), QStringLiteral("D00VN0")});
        // The last two arguments are the areas of the case, which add up to the forage area.
        solicitud({QStringLiteral("FDECPAGEXP")}, 0, false, c.sec, c.reg);
        fila(QStringLiteral("D00VN0"));
        // The form and its two lines are needed for the units to be counted, and a form without
        // lines would bring 1001 into a list that is compared whole.
        pgr(cif, sol);
        explotacion(cif, 1, QStringLiteral("ES030121234567"), 1, 0, c.ugm1);
        explotacion(cif, 2, QStringLiteral("ES030121234568"), 1, 0, c.ugm2);
        linea(cif, sol, 1, QStringLiteral("ES030121234567"), 1);
        linea(cif, sol, 2, QStringLiteral("ES030121234568"), 2);
        EXPECT_TRUE(resumen());
        const QStringList h = hallazgos();
        if (c.texto.isEmpty()) {
            EXPECT_EQ(h, QStringList{});
        } else {
            EXPECT_EQ(h, (QStringList{QStringLiteral("6002/0 #0.0 La carga ganadera supera 1,5 UGM por hectárea de "
                                                     "superficie forrajera. "),
                                      QStringLiteral("6002/0 #1.1 ") + c.texto}));
        }
    }
    // Without the suckler-cow holdings aid the density is not checked.
    t.exec(QStringLiteral("UPDATE D00DEC SET FDECPAGEXP = 0"));
    // Two holdings of 40 units on the 5,25 hectares left from the last case come to about 15 units
    // per hectare, far above 1,5, so the missing aid mark alone explains the empty list.
    t.exec(QStringLiteral("UPDATE D00EXP SET FEXPCENUGM = 40"));
    EXPECT_TRUE(resumen());
    EXPECT_EQ(hallazgos(), QStringList{});
}

TEST_F(ResumenGanaderas_, EachRunReplacesOnlyItsOwnFindingsAndNumbersThemFromZero)
{
    solicitud({QStringLiteral("FDECPRIVNO"), QStringLiteral("FDECLACCAL")});
    // This finding belongs to another type and has number 40. It must survive the runs, and the
    // livestock findings must start at 0 instead of going on from 41.
    fila(QStringLiteral("D00ERR"), {{QStringLiteral("FERRTIPERR"), QStringLiteral("S")},
                                    {QStringLiteral("FERRCODERR"), 101},
                                    {QStringLiteral("FERRNUMERO"), 40}});
    // Nothing is emptied between the two turns, so findings left over from the first would show up
    // as repeated codes in the second.
    for (int vez = 0; vez < 2; ++vez) {
        SCOPED_TRACE(vez);
        EXPECT_TRUE(resumen());
        EXPECT_EQ(codigos(), (QStringList{QStringLiteral("31/70"), QStringLiteral("31/9"), QStringLiteral("1400/0")}));
        // value(0) gives an empty string on an empty list, so a run without findings fails the
        // check instead of reading past the end.
        EXPECT_TRUE(hallazgos().value(0).startsWith(QStringLiteral("31/70 #0.0 ")));
        EXPECT_EQ(hallazgos(QStringLiteral("S")).size(), 1);
    }
    // Every location field is empty.
    EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM D00ERR WHERE FERRCIFNIF = ? AND FERRCODSOL = ? AND "
                                   "FERRTIPERR = 'G' AND FERRCODPRV = '' AND FERRCODMUN = '' AND FERRNUMIDE = '' AND "
                                   "FERRPOLIGO = 0 AND FERRPARCE = 0 AND FERRRECINT = 0 AND FERRNUMIMP = 0 AND "
                                   "FERRNUMPA = 0")),
              QVariant(3));
}

TEST_F(ResumenGanaderas_, ACodeMissingFromTheCatalogueIsStillWritten)
{
    solicitud({});
    // One writer serves both calls, and the numbering goes on inside it: the first finding takes 0
    // and 1, the second takes 2.
    ResumenGanaderas::EscritorErrores escritor(datos, prompter);
    escritor.SacaError(cif, sol, 99999, 3, QStringLiteral("detalle"));
    // Without extra text only the main row is written, so this finding uses a single number.
    escritor.SacaError(cif, sol, 1001, 0);
    EXPECT_EQ(hallazgos(),
              (QStringList{QStringLiteral("99999/3 #0.0 ERROR NO ENCONTRADO EN LA TABLA DE ERRORES"),
                           QStringLiteral("99999/3 #1.1 detalle"),
                           QStringLiteral("1001/0 #2.0 El impreso PGR no incluye ninguna explotación. ")}));
    // A missing catalogue entry is covered by the fixed text in the finding and is not reported to
    // the user as an error.
    EXPECT_TRUE(prompter.errors.isEmpty());
}

TEST_F(ResumenGanaderas_, AnApplicationWithoutItsHeaderRowsStopsWithTheErrorShown)
{
    // solicitud was not called, so the header rows are absent. Here the run returns false, whereas
    // a finding that could not be written still lets it return true.
    EXPECT_FALSE(resumen());
    ASSERT_EQ(prompter.errors.size(), 1);
    EXPECT_EQ(prompter.errors[0].module, QStringLiteral("ResumenPrimasGanaderas"));
    EXPECT_EQ(prompter.errors[0].procedure, QStringLiteral("Resumen"));
}

TEST_F(ResumenGanaderas_, TheLivestockAmountIsZeroAfterEveryRun)
{
    solicitud({QStringLiteral("FDECPRIVNO")});
    EXPECT_TRUE(resumen());
    // The aid is marked and yet the amount is 0.0: asking for the premium does not lead to an
    // amount here.
    EXPECT_EQ(valor(QStringLiteral("SELECT FDE3IMPVCN FROM D00DE3 WHERE FDE3CIFNIF = ? AND FDE3CODSOL = ?")),
              QVariant(0.0));
    // The area run's allowance is not the livestock run's.
    EXPECT_EQ(valor(QStringLiteral("SELECT FDE3IMPIC FROM D00DE3 WHERE FDE3CIFNIF = ? AND FDE3CODSOL = ?")),
              QVariant(50.25));
    // Gates aside, the bar moves by one per stage, five for no premium form, three for the amounts.
    EXPECT_EQ(pasos, 15);
}

}  // namespace

namespace {

TEST_F(ResumenGanaderas_, TheAmountProceduresWriteZeroWhereTheAmountsRowExists)
{
    solicitud({});
    fila(QStringLiteral("D00GAN"), {{QStringLiteral("FGANTRHSM4"), 1}});
    Funciones::BarraProgreso barra(nullptr, 10);
    // The amounts row written by solicitud must be there for the zero to be stored; the end of
    // this test covers the case without it.
    EXPECT_TRUE(ResumenGanaderas::GuardaImporteGanaderia(datos, prompter, cif, sol, barra));
    EXPECT_EQ(valor(QStringLiteral("SELECT FDE3IMPVCN FROM D00DE3 WHERE FDE3CIFNIF = ? AND FDE3CODSOL = ?")),
              QVariant(0.0));
    EXPECT_EQ(ResumenGanaderas::CalculaImportesGanaderia(datos, prompter, cif, sol, barra), 0);
    // The same bar goes through both calls, so 13 is its value after the two of them.
    EXPECT_EQ(barra.valor(), 13);
    // The unit amounts and the transhumance row are left in the buffers.
    EXPECT_EQ(datos.Campo(QStringLiteral("M00IAG"), QStringLiteral("CLAVE")), QVariant(QStringLiteral("1")));
    EXPECT_EQ(datos.Campo(QStringLiteral("D00GAN"), QStringLiteral("FGANTRHSM4")).toInt(), 1);

    // Without its amounts row the application gets nothing written and no error.
    t.exec(QStringLiteral("DELETE FROM D00DE3"));
    // The snapshot is taken after the delete and leaves out TABPARAMS0001; the later one must
    // leave out the same table for the two to be comparable.
    const QStringList antes = DbSnapshot::everything(t.db(), {QStringLiteral("TABPARAMS0001")});
    EXPECT_TRUE(ResumenGanaderas::GuardaImporteGanaderia(datos, prompter, cif, sol, barra));
    EXPECT_EQ(DbSnapshot::everything(t.db(), {QStringLiteral("TABPARAMS0001")}), antes);
    EXPECT_TRUE(prompter.errors.isEmpty());
}

}  // namespace
