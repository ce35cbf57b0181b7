/*
 * Checks controls 204, 310 and 313, which compare the areas declared on SIGPAC enclosures or
 * parcels with the area available there. A test adds applications and lines, opens a made SIGPAC
 * where the case needs one, and then runs control with the code. Findings land in resultado as one
 * flat list: a row with CodErr above 0 opens a finding and the CodErr 0 rows after it are its
 * detail. The text functions and the reports work from that same list. The prompter and the
 * progress window tell an empty result from a refusal, a cancel or a failed read.
 */
#include <functional>
#include <gtest/gtest.h>

#include "shell/report/report_export.h"
#include "support/report_pdf.h"
#include "validation/errores_globales_fixture.h"
#include "validation/rpterrores_globales.h"

namespace {

using Linea = ErroresGlobalesFixture::Linea;
using ::Validacion::LineaErrores;

const QString kAna = QStringLiteral("22222222J");
const QString kLuis = QStringLiteral("33333333P");

// The name column: text then blanks to 77 characters.
QString nombre77(const char* texto)
{
    // The length is counted after decoding, so an accented letter takes one place and not two
    // bytes. LUIS GOMEZ has 10 characters and gets 67 blanks. A text over 77 characters gives a
    // negative count, which QString turns into no blanks at all, so it comes back uncut.
    const QString n = QString::fromUtf8(texto);
    return n + QString(77 - n.size(), QLatin1Char(' '));
}

// Ana's latest application (2) and Luis's only one, each with 0.6 ha on enclosure 03/005 1/7/2; Ana's older
// application declares there too and is not looked at.
void dosSolicitantes(ErroresGlobalesFixture& f, double sembrada = 0.6, double catastralLuis = 1)
{
    // The texts expect ANA LOPEZ RUIZ with single blanks, so the blanks around these surnames have
    // to be trimmed before the parts are joined.
    f.solicitud(kAna, 1, QStringLiteral("ANA"), QStringLiteral(" LOPEZ "), QStringLiteral("RUIZ "));
    f.linea(kAna, 1, {.sembrada = 5});
    f.solicitud(kAna, 2);
    // Parcel 3 tells this line from the one of the older application, which has parcel 1: the
    // detail row showing 3 proves which application was read.
    f.linea(kAna, 2, {.parcela = 3, .sembrada = sembrada});
    f.solicitud(kLuis, 1, QStringLiteral("LUIS"), QStringLiteral("GOMEZ"), QString());
    f.linea(kLuis, 1, {.sembrada = sembrada, .catastral = catastralLuis});
}

// A finding's name in the catalogue of the template database, as the header rows carry it.
QString catalogoErrores(ErroresGlobalesFixture& f, int codigo)
{
    // Only subcode 0 is looked up. A missing row must fail here, or the caller would compare
    // against a bare full stop. EXPECT is used because the ASSERT macros return without a value
    // and do not compile in a function that returns a string.
    const QString n =
        f.t.scalar(QStringLiteral("SELECT FERRNOMBRE FROM M00ERR WHERE FERRCODERR = ? AND FERRSUBCOD = 0"), {codigo})
            .toString();
    EXPECT_FALSE(n.isEmpty());
    return n + QStringLiteral(". ");
}

// Reduces a result to the code/subcode of its header rows, in their order. Detail rows have code 0
// and are skipped, so a result without findings gives an empty list.
QStringList cabecerasErrores(const ::Validacion::ResultadoErrores& r)
{
    QStringList out;
    for (const auto& f : r)
        if (f.CodErr > 0) out << QStringLiteral("%1/%2").arg(f.CodErr).arg(f.SubErr);
    return out;
}

TEST(ErroresGlobales, Check204FindsTheSharedEnclosureWithBothLinesAsDetail)
{
    ErroresGlobalesFixture f;
    dosSolicitantes(f);
    // The 100 given for enclosure 2 stands for 1 ha in the results. The two lines add up to 0.6 +
    // 0.6 = 1.2 ha, which is over it.
    f.abreSigpacCompleto({ErroresGlobalesFixture::recintoSigpac(2, 100)});
    ASSERT_TRUE(f.control(204));
    EXPECT_TRUE(f.prompter.log.isEmpty());
    // The first column numbers the finding and is shared by its header and detail rows. For 204
    // the header holds the place and the details hold the applicants; for 310 and 313 it is the
    // other way round.
    EXPECT_EQ(f.filas(), (QStringList{QStringLiteral("1|204/0||0||0|0|03|005|1|7|2|1|0|0"),
                                      QStringLiteral("1|0/0|33333333P|1|PAC|1|1|||0|0|0|1|0|0"),
                                      QStringLiteral("1|0/0|22222222J|2|PAC|3|1|||0|0|0|1|0|0")}));
    // The form name is stored padded with blanks, which the row text above does not show. The
    // padding reappears as the gap before the parcel number in the printed detail lines.
    EXPECT_EQ(f.resultado[1].Impreso, QStringLiteral("PAC      "));
    const QList<LineaErrores> l = ::Validacion::LineasError204(f.resultado);
    ASSERT_EQ(l.size(), 3);
    EXPECT_EQ(l[0].codigo, QStringLiteral("204"));
    EXPECT_EQ(l[0].texto, catalogoErrores(f, 204) + QStringLiteral(" Prov:03 Mun:005 Pol:1 Parc:7 Rec:2 Sup:1"));
    EXPECT_EQ(l[1].codigo, QString());
    EXPECT_EQ(l[1].texto, QStringLiteral("33333333P ") + nombre77("LUIS GOMEZ") +
                              QStringLiteral(" Solicitud:1 Impreso:PAC       Nº PA:1 Subpar:1 Sup:1"));
    EXPECT_EQ(l[2].texto, QStringLiteral("22222222J ") + nombre77("ANA LOPEZ RUIZ") +
                              QStringLiteral(" Solicitud:2 Impreso:PAC       Nº PA:3 Subpar:1 Sup:1"));
    // The progress: caption, label, one step per line read, where the check is.
    EXPECT_EQ(f.ventana.titulos, QStringList{QStringLiteral("Error 204")});
    EXPECT_EQ(f.ventana.etiquetas, QStringList{QStringLiteral("Cargando parcelas...")});
    // Two steps, because the line of Ana's older application is not counted either; reading it
    // would make three.
    EXPECT_EQ(f.ventana.maximo, 2);
    EXPECT_EQ(f.ventana.valor, 2);
    EXPECT_EQ(f.ventana.textos, QStringList{QStringLiteral("33333333P: 03,005,1,7,2")});
    EXPECT_FALSE(f.ventana.visible);
}

TEST(ErroresGlobales, Check204FindingsByCase)
{
    using Prepara = std::function<void(ErroresGlobalesFixture&)>;
    const auto conSigpac = [](ErroresGlobalesFixture& f, QList<ValidacionFixture::RecintoSigpacPrueba> r) {
        f.abreSigpacCompleto(r);
    };
    // One case: how to fill the fixture and which headers must come out. An empty list means that
    // control has to answer false.
    const struct {
        const char* caso;
        Prepara prepara;
        QStringList esperado;
    } casos[] = {
        {"one applicant over SIGPAC",
         [&](auto& f) {
             f.solicitud(kAna, 1);
             // 1.2 ha against 1 ha again, but from a single applicant, so the code is 214 and not
             // 204.
             f.linea(kAna, 1, {.sembrada = 1.2});
             conSigpac(f, {ErroresGlobalesFixture::recintoSigpac(2, 100)});
         },
         {QStringLiteral("214/0")}},
        {"at SIGPAC's area with its tolerance",
         [&](auto& f) {
             // 0.5005 + 0.5005 = 1.001 ha, slightly over the 1 ha of SIGPAC and still accepted.
             dosSolicitantes(f, 0.5005);
             conSigpac(f, {ErroresGlobalesFixture::recintoSigpac(2, 100)});
         },
         {}},
        {"complementary application of the first line",
         [&](auto& f) {
             f.solicitud(kLuis, 1, QStringLiteral("LUIS"), QString(), QString(), true);
             f.linea(kLuis, 1, {});
             f.solicitud(kAna, 1);
             f.linea(kAna, 1, {});
             conSigpac(f, {ErroresGlobalesFixture::recintoSigpac(2, 100)});
         },
         {}},
        {"catastral area of the first line far from SIGPAC's",
         [&](auto& f) {
             f.solicitud(kAna, 1);
             // The sown 0.5 ha fits, so the finding comes from the cadastral 1.2 against 1 alone.
             // A cadastral 1.05 gives no 206 in the test for code 900 below.
             f.linea(kAna, 1, {.sembrada = 0.5, .catastral = 1.2});
             conSigpac(f, {ErroresGlobalesFixture::recintoSigpac(2, 100)});
         },
         {QStringLiteral("206/0")}},
        {"without SIGPAC, shared", [&](auto& f) { dosSolicitantes(f); }, {QStringLiteral("204/6")}},
        {"without SIGPAC, one applicant",
         [&](auto& f) {
             f.solicitud(kAna, 1);
             // With no SIGPAC opened, 1.02 ha is a finding and the 1.005 ha of the next case is
             // not, so the limit lies between the two. Subcode 7 is for one applicant, 6 for a
             // shared enclosure.
             f.linea(kAna, 1, {.sembrada = 1.02});
         },
         {QStringLiteral("204/7")}},
        {"without SIGPAC within the tolerance",
         [&](auto& f) {
             f.solicitud(kAna, 1);
             f.linea(kAna, 1, {.sembrada = 1.005});
         },
         {}},
        {"polygon missing from SIGPAC",
         [&](auto& f) {
             f.solicitud(kAna, 1);
             f.linea(kAna, 1, {.poligono = 4});
             conSigpac(f, {ErroresGlobalesFixture::recintoSigpac(2, 100)});
         },
         {QStringLiteral("202/0")}},
        {"enclosure missing from SIGPAC",
         [&](auto& f) {
             f.solicitud(kAna, 1);
             f.linea(kAna, 1, {.recinto = 9});
             conSigpac(f, {ErroresGlobalesFixture::recintoSigpac(2, 100)});
         },
         {QStringLiteral("208/0")}},
        {"communal pasture on every line",
         [&](auto& f) {
             f.solicitud(kAna, 1);
             // Both lines sum to 1.2 ha over 1 ha, which would be a 214. It is dropped only when
             // the communal pasture mark is on both; the next case takes it off one line and the
             // 214 is back.
             f.linea(kAna, 1, {.sembrada = 0.6, .lineas = QStringLiteral("O"), .pastoComunal = true});
             f.linea(kAna, 1, {.parcela = 2, .sembrada = 0.6, .lineas = QStringLiteral("AO"), .pastoComunal = true});
             conSigpac(f, {ErroresGlobalesFixture::recintoSigpac(2, 100)});
         },
         {}},
        {"communal pasture on one line only",
         [&](auto& f) {
             f.solicitud(kAna, 1);
             f.linea(kAna, 1, {.sembrada = 0.6, .lineas = QStringLiteral("O"), .pastoComunal = true});
             f.linea(kAna, 1, {.parcela = 2, .sembrada = 0.6, .lineas = QStringLiteral("O")});
             conSigpac(f, {ErroresGlobalesFixture::recintoSigpac(2, 100)});
         },
         {QStringLiteral("214/0")}},
        {"enclosure of a province outside the region",
         [&](auto& f) {
             f.solicitud(kAna, 1);
             // Enclosure 9 is missing here just as in the 208 case. Only the province differs, and
             // that alone keeps the finding away.
             f.linea(kAna, 1, {.prv = QStringLiteral("28"), .recinto = 9});
             conSigpac(f, {ErroresGlobalesFixture::recintoSigpac(2, 100)});
         },
         {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // A new fixture for each case, so lines, SIGPAC and recorded messages do not carry over to
        // the next one.
        ErroresGlobalesFixture f;
        c.prepara(f);
        EXPECT_EQ(f.control(204), !c.esperado.isEmpty());
        EXPECT_EQ(cabecerasErrores(f.resultado), c.esperado);
        // A failed read also makes control answer false, so the cases that expect nothing would
        // pass on an error without this check.
        EXPECT_TRUE(f.prompter.errors.isEmpty());
    }
}

TEST(ErroresGlobales, DifferentCatastralAreasGive900WithTheFirstAndTheDifferingLine)
{
    ErroresGlobalesFixture f;
    // The sown areas add up to only 0.6 ha, so no 204 arises. What is left is the difference
    // between the cadastral areas, 1.05 for Luis and 1 for Ana.
    dosSolicitantes(f, 0.3, 1.05);
    f.abreSigpacCompleto({ErroresGlobalesFixture::recintoSigpac(2, 100)});
    ASSERT_TRUE(f.control(204));
    EXPECT_EQ(f.filas(), (QStringList{QStringLiteral("1|900/0||0||0|0|03|005|1|7|2|0|0|0"),
                                      QStringLiteral("1|0/0|33333333P|1|PAC|1|1|||0|0|0|1.05|0|0"),
                                      QStringLiteral("1|0/0|22222222J|2|PAC|3|1|||0|0|0|1|0|0")}));
    // The name of code 900 is a constant of the program and is not looked up in the catalogue, so
    // it also lacks the full stop the catalogue names are given.
    EXPECT_EQ(f.resultado[0].NomErr, ::Validacion::kVariasSuperficies);
    const QList<LineaErrores> l = ::Validacion::LineasError204(f.resultado);
    ASSERT_EQ(l.size(), 3);
    EXPECT_EQ(l[0].codigo, QStringLiteral("900"));
    // The text of a 900 header ends at the enclosure, without the area, which is 0 in the row. The
    // printed report does show it, as Sup:0.
    EXPECT_EQ(l[0].texto, QStringLiteral("Varias superficies declaradas para una mismo recinto SIGPAC Prov:03 Mun:005 "
                                         "Pol:1 Parc:7 Rec:2"));
    EXPECT_EQ(l[1].texto, QStringLiteral("33333333P ") + nombre77("LUIS GOMEZ") +
                              QStringLiteral(" Solicitud:1 Impreso:PAC       Nº PA:1 Subpar:1 Sup:1,05"));
}

TEST(ErroresGlobales, NothingFoundIsToldAndNoResultIsHandedOn)
{
    for (int codigo : {204, 310, 313}) {
        SCOPED_TRACE(codigo);
        ErroresGlobalesFixture f;
        f.solicitud(kAna, 1);
        f.linea(kAna, 1, {.sembrada = 0.4});
        // The third argument is the eligible area, which 310 and 313 compare with. 0.4 ha is below
        // both figures, so none of the three checks finds anything.
        f.abreSigpacCompleto({ErroresGlobalesFixture::recintoSigpac(2, 100, 100)});
        EXPECT_FALSE(f.control(codigo));
        EXPECT_TRUE(f.resultado.isEmpty());
        ASSERT_EQ(f.prompter.log.size(), 1);
        EXPECT_EQ(f.prompter.log[0].text, QStringLiteral("No se encontraron errores"));
        EXPECT_EQ(f.prompter.log[0].icon, Icon::Information);
        EXPECT_EQ(f.ventana.titulos, QStringList{QStringLiteral("Error %1").arg(codigo)});
        EXPECT_FALSE(f.ventana.visible);
    }
}

TEST(ErroresGlobales, WithoutSigpac310And313RefuseBeforeTheyStart)
{
    // 204 is left out because it also works without SIGPAC, with its own subcodes. The 3 ha
    // declared would be a finding if these two checks ran.
    for (int codigo : {310, 313}) {
        SCOPED_TRACE(codigo);
        ErroresGlobalesFixture f;
        f.solicitud(kAna, 1);
        f.linea(kAna, 1, {.sembrada = 3});
        EXPECT_FALSE(f.control(codigo));
        ASSERT_EQ(f.prompter.log.size(), 1);
        EXPECT_EQ(f.prompter.log[0].text, QStringLiteral("El cd del SIGPAC no está disponible"));
        EXPECT_EQ(f.prompter.log[0].icon, Icon::Information);
        // No caption was ever set, so the refusal comes before the progress window is touched.
        // When nothing is found the caption is there.
        EXPECT_TRUE(f.ventana.titulos.isEmpty());
    }
}

TEST(ErroresGlobales, ACancelKeepsNothing)
{
    for (int codigo : {204, 310, 313}) {
        for (int tras : {0, 1}) {
            SCOPED_TRACE(QStringLiteral("%1 after %2").arg(codigo).arg(tras).toStdString());
            ErroresGlobalesFixture f;
            // Two applications, each finding something on its own enclosure.
            f.solicitud(kAna, 1);
            f.linea(kAna, 1, {.sembrada = 3});
            f.solicitud(kLuis, 1);
            f.linea(kLuis, 1, {.recinto = 3, .sembrada = 3});
            f.abreSigpacCompleto({ErroresGlobalesFixture::recintoSigpac(2, 100, 100),
                                  ErroresGlobalesFixture::recintoSigpac(3, 100, 100)});
            // Both moments must end alike: whatever had been found before the cancel is thrown
            // away and only the warning is left.
            f.ventana.cancelaTras = tras;
            EXPECT_FALSE(f.control(codigo));
            EXPECT_TRUE(f.resultado.isEmpty());
            ASSERT_EQ(f.prompter.log.size(), 1);
            EXPECT_EQ(f.prompter.log[0].text, QStringLiteral("Proceso cancelado por el usuario"));
            EXPECT_EQ(f.prompter.log[0].icon, Icon::Warning);
            EXPECT_FALSE(f.ventana.visible);
        }
    }
}

TEST(ErroresGlobales, AFailedReadIsReportedWithTheCheckAndNoResult)
{
    for (int codigo : {204, 310, 313}) {
        SCOPED_TRACE(codigo);
        ErroresGlobalesFixture f;
        f.solicitud(kAna, 1);
        f.linea(kAna, 1, {.sembrada = 3});
        f.abreSigpacCompleto({ErroresGlobalesFixture::recintoSigpac(2, 100, 100)});
        // SIGPAC is opened first, so 310 and 313 get past their refusal and fail on the read of
        // the lines.
        f.t.exec(QStringLiteral("DROP TABLE D00PCA"));
        EXPECT_FALSE(f.control(codigo));
        EXPECT_TRUE(f.resultado.isEmpty());
        // A failure goes to the error list of the prompter only. A message here would tell the
        // user that nothing was found when the check never finished.
        EXPECT_TRUE(f.prompter.log.isEmpty());
        ASSERT_EQ(f.prompter.errors.size(), 1);
        EXPECT_EQ(f.prompter.errors[0].module, QStringLiteral("Error%1").arg(codigo));
        EXPECT_EQ(f.prompter.errors[0].procedure, QStringLiteral("ControlError%1").arg(codigo));
        EXPECT_FALSE(f.ventana.visible);
    }
}

// Ana's application with counted 0.5 ha lines on enclosure 2 (eligible 1.00, arable land).
void lineas310(ErroresGlobalesFixture& f, int cuantas)
{
    f.solicitud(kAna, 1, QStringLiteral("ANA"), QStringLiteral("LOPEZ"), QString());
    // The declared area grows by 0.5 ha a line: 0.5, 1, 1.5, 2. The first two lines stay within
    // the eligible 1 ha and each later one is a finding, so three lines give one finding and four
    // give two.
    for (int p = 1; p <= cuantas; ++p) f.linea(kAna, 1, {.parcela = p, .sembrada = 0.5});
}

// The finding's name cannot be read: the writer's error is shown and the check goes on with the row.
TEST(ErroresGlobales, AFailedNameReadIsShownAsTheWritersAndTheCheckGoesOn)
{
    ErroresGlobalesFixture f;
    lineas310(f, 3);
    f.abreSigpacCompleto({ErroresGlobalesFixture::recintoSigpac(2, 100, 100)});
    f.t.exec(QStringLiteral("DROP TABLE M00ERR"));
    ASSERT_TRUE(f.control(310));
    ASSERT_EQ(f.prompter.errors.size(), 1);
    EXPECT_EQ(f.prompter.errors[0].module, QStringLiteral("Error310"));
    // Pinta_Error marks an error of the row writer, which does not stop the check; a failed read
    // of the lines is reported as ControlError310 and leaves no result.
    EXPECT_EQ(f.prompter.errors[0].procedure, QStringLiteral("Pinta_Error"));
    ASSERT_EQ(f.resultado.size(), 2);
    EXPECT_EQ(f.resultado[0].CodErr, 310);
    EXPECT_TRUE(f.resultado[0].NomErr.isEmpty());
}

TEST(ErroresGlobales, Check310FindsTheAccumulatedEnclosureAtEachLineBeyondItsEligibleArea)
{
    ErroresGlobalesFixture f;
    lineas310(f, 4);
    // Not counted: another aid line, a crop outside the arable list; not checked: pasture in SIGPAC.
    f.linea(kAna, 1, {.parcela = 5, .sembrada = 0.5, .lineas = QStringLiteral("B")});
    f.linea(kAna, 1, {.parcela = 6, .sembrada = 0.5, .cultivo = QStringLiteral("002")});
    f.linea(kAna, 1, {.parcela = 7, .recinto = 4, .sembrada = 3});
    // Total and eligible area differ here, 120 and 100, and the rows must show 1 and not 1.2: the
    // eligible area is the one compared.
    f.abreSigpacCompleto({ErroresGlobalesFixture::recintoSigpac(2, 120, 100),
                          ErroresGlobalesFixture::recintoSigpac(4, 100, 100, QStringLiteral("PS"))});
    ASSERT_TRUE(f.control(310));
    EXPECT_EQ(f.filas(), (QStringList{QStringLiteral("1|310/0|22222222J|1||0|0|||0|0|0|0|0|0"),
                                      QStringLiteral("1|0/0||0||0|0|03|005|1|7|2|0|1|1.5"),
                                      QStringLiteral("2|310/0|22222222J|1||0|0|||0|0|0|0|0|0"),
                                      QStringLiteral("2|0/0||0||0|0|03|005|1|7|2|0|1|2")}));
    EXPECT_EQ(f.ventana.titulos, QStringList{QStringLiteral("Error 310")});
    // One step per line read: the bar full at the end.
    EXPECT_EQ(f.ventana.maximo, 7);
    // The three lines that are not counted or not checked still take a step each, so 4 + 3 = 7.
    EXPECT_EQ(f.ventana.valor, 7);
    // Two findings of the applicant: one header line.
    const QList<LineaErrores> l = ::Validacion::LineasError310(f.resultado, true);
    // Four rows become three lines, because the second header repeats the same applicant and
    // application and is not printed again.
    ASSERT_EQ(l.size(), 3);
    EXPECT_EQ(l[0].codigo, QStringLiteral("310"));
    EXPECT_EQ(l[0].texto, catalogoErrores(f, 310) + QStringLiteral(" 22222222J ") + nombre77("ANA LOPEZ") +
                              QStringLiteral(" Solicitud:1"));
    EXPECT_EQ(l[1].codigo, QString());
    EXPECT_EQ(l[1].texto, QStringLiteral(" Prov:03 Mun:005 Pol:1 Parc:7 Rec:2 Sup Eleg:1 Sup Semb:1,5"));
    EXPECT_EQ(l[2].texto, QStringLiteral(" Prov:03 Mun:005 Pol:1 Parc:7 Rec:2 Sup Eleg:1 Sup Semb:2"));
}

TEST(ErroresGlobales, Check310CountsByLineAndByApplication)
{
    const struct {
        // Each case lists the sown areas in reading order and the sums expected in the detail
        // rows. Exactly 1 ha, as 0.5 + 0.5, is not over the limit. With 1.5 and 0.2 there are two
        // findings, since the second line raises a sum that was already over.
        const char* caso;
        QList<double> lineas;
        QStringList supSem;
    } casos[] = {
        {"one line over the eligible area", {1.2}, {QStringLiteral("1.2")}},
        {"two lines at the eligible area", {0.5, 0.5}, {}},
        {"a line alone over it, then the enclosure", {1.5, 0.2}, {QStringLiteral("1.5"), QStringLiteral("1.7")}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        ErroresGlobalesFixture f;
        f.solicitud(kAna, 1);
        for (int p = 0; p < c.lineas.size(); ++p) f.linea(kAna, 1, {.parcela = p + 1, .sembrada = c.lineas[p]});
        // Another applicant's line on the same enclosure counts only for its own application.
        f.solicitud(kLuis, 1);
        // If Luis's 0.9 ha were added to Ana's two lines of 0.5 the sum would be 1.9 and the
        // second case would fail. Alone it stays below 1 ha and gives no row of its own.
        f.linea(kLuis, 1, {.sembrada = 0.9});
        f.abreSigpacCompleto({ErroresGlobalesFixture::recintoSigpac(2, 100, 100)});
        EXPECT_EQ(f.control(310), !c.supSem.isEmpty());
        QStringList supSem;
        // The sums are in the detail rows. QString::number keeps six significant digits, so 1.5 +
        // 0.2 reads as 1.7 whatever its binary remainder.
        for (const auto& fila : f.resultado)
            if (fila.CodErr == 0) supSem << QString::number(fila.SupSem);
        EXPECT_EQ(supSem, c.supSem);
    }
}

TEST(ErroresGlobales, Check313ComparesTheSigpacParcelWithTheApplicationsLinesOnIt)
{
    ErroresGlobalesFixture f;
    f.solicitud(kAna, 1, QStringLiteral("ANA"), QString(), QString());
    f.linea(kAna, 1, {.parcela = 1, .recinto = 1, .sembrada = 0.6});
    f.linea(kAna, 1, {.parcela = 2, .recinto = 2, .sembrada = 0.6});
    // Another SIGPAC parcel within its eligible area.
    f.linea(kAna, 1, {.parcela = 3, .parcelaSig = 8, .recinto = 1, .sembrada = 0.6});
    // Parcel 7 has 0.5 + 0.5 = 1 ha eligible on its arable enclosures; the 500 of pasture must
    // stay out, or the 0.6 + 0.6 = 1.2 ha sown would fit. Parcel 8 has 0.6 ha on 1 ha and gives
    // nothing.
    f.abreSigpacCompleto({ErroresGlobalesFixture::recintoSigpac(1, 100, 50),
                          ErroresGlobalesFixture::recintoSigpac(2, 100, 50),
                          ErroresGlobalesFixture::recintoSigpac(3, 500, 500, QStringLiteral("PS")),
                          ErroresGlobalesFixture::recintoSigpac(1, 100, 100, QStringLiteral("TA"), 8)});
    ASSERT_TRUE(f.control(313));
    // One finding for the whole parcel and not one per line. The enclosure is 0 in the row because
    // the sums run over several.
    EXPECT_EQ(f.filas(), (QStringList{QStringLiteral("1|313/0|22222222J|1||0|0|||0|0|0|0|0|0"),
                                      QStringLiteral("1|0/0||0||0|0|03|005|1|7|0|0|1|1.2")}));
    EXPECT_EQ(f.ventana.maximo, 3);
    EXPECT_EQ(f.ventana.valor, 3);
    // With false as second argument the text leaves out the enclosure number; the test of check
    // 310 passes true and expects it.
    const QList<LineaErrores> l = ::Validacion::LineasError310(f.resultado, false);
    ASSERT_EQ(l.size(), 2);
    EXPECT_EQ(l[0].codigo, QStringLiteral("313"));
    EXPECT_EQ(l[1].texto, QStringLiteral(" Prov:03 Mun:005 Pol:1 Parc:7 Sup Eleg:1 Sup Semb:1,2"));
}

// The printed lines of a report: the group headers and detail lines by control name, as the page dump gives them.
QStringList volcadoErrores(Report& r, const QString& nombre)
{
    // Runs the report once and uses the same document for the PDF check and for the dump. The dump
    // has one line per control, so keeping those that start with fld or lblTitulo2 leaves the data
    // and the title.
    const ReportDocument doc = r.run();
    EXPECT_FALSE(TextoPdf(doc, nombre).isEmpty());
    QStringList out;
    for (const QString& l : ReportExport::dump(doc).split(QLatin1Char('\n')))
        if (l.startsWith(QLatin1String("fld")) || l.startsWith(QLatin1String("lblTitulo2"))) out << l;
    return out;
}

TEST(ErroresGlobales, Report204PrintsEachFindingUnderItsBoxedHeader)
{
    ErroresGlobalesFixture f;
    // Both findings arise on one enclosure: 1.2 ha is over 1 ha, and the cadastral areas 1.05 and
    // 1 differ. The 900 is printed before the 204, and each repeats both applicants.
    dosSolicitantes(f, 0.6, 1.05);
    f.abreSigpacCompleto({ErroresGlobalesFixture::recintoSigpac(2, 100)});
    ASSERT_TRUE(f.control(204));
    rptError204 r;
    // The findings must be handed over before the helper runs the report.
    r.SetError204(f.resultado);
    const QString luis = QStringLiteral("33333333P ") + nombre77("LUIS GOMEZ");
    const QString ana = QStringLiteral("22222222J ") + nombre77("ANA LOPEZ RUIZ");
    const QString lugar = QStringLiteral(" Prov:03 Mun:005 Pol:1 Parc:7 Rec:2");
    EXPECT_EQ(volcadoErrores(r, QStringLiteral("rptError204")),
              (QStringList{QStringLiteral("lblTitulo2: Listado del Error 204"), QStringLiteral("fldCodErr: 900"),
                           QStringLiteral("fldNomErr: ") + ::Validacion::kVariasSuperficies + lugar +
                               QStringLiteral(" Sup:0"),
                           QStringLiteral("fldDescripcion: ") + luis +
                               QStringLiteral(" Solicitud:1 Impreso:PAC       Nº PA:1 Subpar:1 Sup:1,05"),
                           QStringLiteral("fldDescripcion: ") + ana +
                               QStringLiteral(" Solicitud:2 Impreso:PAC       Nº PA:3 Subpar:1 Sup:1"),
                           QStringLiteral("fldCodErr: 204"),
                           QStringLiteral("fldNomErr: ") + catalogoErrores(f, 204) + lugar + QStringLiteral(" Sup:1"),
                           QStringLiteral("fldDescripcion: ") + luis +
                               QStringLiteral(" Solicitud:1 Impreso:PAC       Nº PA:1 Subpar:1 Sup:1,05"),
                           QStringLiteral("fldDescripcion: ") + ana +
                               QStringLiteral(" Solicitud:2 Impreso:PAC       Nº PA:3 Subpar:1 Sup:1")}));
}

TEST(ErroresGlobales, Report310PrintsTheFindingsOfOneApplicantUnderOneHeader)
{
    ErroresGlobalesFixture f;
    // Four lines give two findings, at 1.5 and 2 ha, which the report has to gather under a single
    // applicant header.
    lineas310(f, 4);
    f.abreSigpacCompleto({ErroresGlobalesFixture::recintoSigpac(2, 100, 100)});
    ASSERT_TRUE(f.control(310));
    rptError310 r;
    r.SetError310(f.resultado);
    const QString lugar = QStringLiteral(" Provincia:03 Municipio:005 Poligono:1 Parcela:7 Recinto:2 Sup Eleg:1");
    EXPECT_EQ(volcadoErrores(r, QStringLiteral("rptError310")),
              (QStringList{QStringLiteral("lblTitulo2: Listado del Error 310"), QStringLiteral("fldCifNif: 22222222J"),
                           QStringLiteral("fldNombre: ") + nombre77("ANA LOPEZ"),
                           QStringLiteral("fldSolicitud: Solicitud: 1"),
                           QStringLiteral("fldDescripcion: ") + lugar + QStringLiteral(" Sup Semb:1,5"),
                           QStringLiteral("fldDescripcion: ") + lugar + QStringLiteral(" Sup Semb:2")}));

    ErroresGlobalesFixture g;
    g.solicitud(kAna, 1, QStringLiteral("ANA"), QString(), QString());
    g.linea(kAna, 1, {.sembrada = 1.2});
    g.abreSigpacCompleto({ErroresGlobalesFixture::recintoSigpac(2, 100, 100)});
    ASSERT_TRUE(g.control(313));
    rptError313 r313;
    r313.SetError313(g.resultado);
    const QStringList l = volcadoErrores(r313, QStringLiteral("rptError313"));
    // first and last must not be called on an empty list, so the test stops here if nothing was
    // printed.
    ASSERT_FALSE(l.isEmpty());
    EXPECT_EQ(l.first(), QStringLiteral("lblTitulo2: Listado del Error 313"));
    EXPECT_EQ(l.last(), QStringLiteral("fldDescripcion:  Provincia:03 Municipio:005 Poligono:1 Parcela:7 Sup Eleg:1 "
                                       "Sup Semb:1,2"));
}

}  // namespace
