/*
 * Prints the forms made of lines, such as the area declaration, the error list, the nut,
 * afforestation and beet forms, and compares each column with the parcels or findings saved
 * before. Parcels are written through the shared office fixture and the number of sheets is stored
 * before printing; the error list works out its own number of sheets from its findings. Columns
 * are read as lists with one value per printed line, blank lines included, so a value's place in
 * the list is its line on the sheet. The tests deal mainly with the limits of a sheet, with what
 * is printed on the first line of a parcel, and with totals. A few small functions that turn codes
 * and coefficients into text are tested without a database.
 */
#include <gtest/gtest.h>

#include "declaration/datos_forestacion.h"
#include "printing/forms/formulario_oficial.h"
#include "printing/forms/registro_formularios.h"
#include "printing/forms/rptcer.h"
#include "printing/forms/rpterrores.h"
#include "printing/forms/rptfor.h"
#include "printing/forms/rptpac.h"
#include "printing/propiedades_formulario.h"
#include "shell/text/spanish_text.h"
#include "support/report_pdf.h"
#include "schemes/remolacha_complementaria.h"
#include "support/solicitudes_impresion.h"
#include "validation/lote_errores.h"

using namespace Impresion;

namespace {

class FormulariosLinea : public ::testing::Test, public OficinaImpresion {
protected:
    using Linea = OficinaImpresion::LineaParcela;

    // An enclosure with its used area. Without a cadastral area it gets the used one plus 1, so
    // the two columns never show the same figure by chance: en(3, 9, 1, 1) has 1 used and 2
    // cadastral. A zero therefore can't be asked for as cadastral area; it means "not given".
    static Linea en(int poligono, int parcela, int rec, double usada, double catastral = 0)
    {
        return {recinto(poligono, parcela, rec, catastral > 0 ? catastral : usada + 1), usada};
    }
    static QStringList llenosLinea(QStringList v)
    {
        // Drops null and empty texts alike, since both compare equal to QString(). The places in
        // the list are lost, so use the result to look for a value and not to find its line.
        v.removeAll(QString());
        return v;
    }
    // n findings of an area check as the validation writes them, codes 101, 102, ... on parcel k of form 1; every
    // third one with a continuation row when conContinuacion.
    void hallazgos(const QString& cif, int sol, int n, bool conContinuacion = false)
    {
        ResumenSuperficies::LoteErrores lote(datos, prompter, QStringLiteral("Validacion"));
        for (int i = 1; i <= n; ++i) {
            // The counter i goes into the code, 100 + i, and also into the text, the enclosure and
            // the agricultural parcel. A printed line thus shows in several columns which finding
            // it came from.
            ResumenSuperficies::FilaError f =
                ResumenSuperficies::FilaHallazgo(cif, sol, 100 + i, 0, i, 0, QStringLiteral("S"));
            f.texto = QStringLiteral("Hallazgo %1").arg(i);
            f.provincia = QStringLiteral("03");
            f.municipio = QStringLiteral("001");
            f.poligono = 2;
            f.parcela = 15;
            f.recinto = i;
            f.impreso = 1;
            f.parcelaAgricola = i;
            QList<ResumenSuperficies::FilaError> filas{f};
            // A continuation is one more line on the sheet but not one more finding. With n = 3
            // there are 3 findings and 4 lines, as only the third gets one.
            if (conContinuacion && i % 3 == 0) {
                // Copied from the main row, so the code, parcel and enclosure stay the same; only
                // the order and the text tell the two apart.
                ResumenSuperficies::FilaError c = f;
                c.orden = 1;
                c.texto = QStringLiteral("continuación %1").arg(i);
                filas << c;
            }
            // The main row and its continuation are handed over in one call, with the main row
            // first.
            lote.anade(filas);
        }
    }
};

}  // namespace

TEST(CoeficientePasto, LeadingNumbersMultipliedOverAHundredWithoutTrailingZeros)
{
    // The two percentages are multiplied and divided by 100: 75 x 80 / 100 = 60, printed without
    // decimals because they would be zeros.
    EXPECT_EQ(rptPAC::CoeficienteDeclarado(QStringLiteral("75"), QStringLiteral("80")), QStringLiteral("60"));
    EXPECT_EQ(rptPAC::CoeficienteDeclarado(QStringLiteral("80"), QStringLiteral("90")), QStringLiteral("72"));
    // 33 x 33 / 100 = 10.89. The result has a decimal comma, although the input is read with a
    // decimal point.
    EXPECT_EQ(rptPAC::CoeficienteDeclarado(QStringLiteral("33"), QStringLiteral("33")), QStringLiteral("10,89"));
    // Reading stops at the first character that is not part of the number, so "12.5 %" counts as
    // 12.5 and gives 12.5 x 50 / 100 = 6.25.
    EXPECT_EQ(rptPAC::CoeficienteDeclarado(QStringLiteral("12.5 %"), QStringLiteral("50")), QStringLiteral("6,25"));
    // A comma also ends the number: "0,5" is read as 0 and the product is 0. A missing coefficient
    // gives "0" as well, not an empty text.
    EXPECT_EQ(rptPAC::CoeficienteDeclarado(QStringLiteral("0,5"), QStringLiteral("50")), QStringLiteral("0"));
    EXPECT_EQ(rptPAC::CoeficienteDeclarado(QString(), QStringLiteral("80")), QStringLiteral("0"));
    // Rounded half up: 4.5 x 11 / 100 = 0.495.
    EXPECT_EQ(rptPAC::CoeficienteDeclarado(QStringLiteral("4.5"), QStringLiteral("11")), QStringLiteral("0,5"));
}

TEST_F(FormulariosLinea, AreaDeclarationParcelFieldsOnTheFirstEnclosureLineOnly)
{
    declaracionPac();
    paginas(kPersona, 1, {{QStringLiteral("FIMPNPAC1"), 1}});
    const ReportDocument doc = FormularioImpreso(datos, QStringLiteral("rptPAC"), kPersona, 1, true);
    ASSERT_EQ(doc.pageCount(), 1);
    EXPECT_EQ(doc.orientation, Orientation::Landscape);
    EXPECT_EQ(doc.title, QStringLiteral("PAC"));
    // The declaration has five enclosures, one line each: three of cotton, one of olive and one of
    // pasture. The rest of the sheet is blank, so the first five values are enough.
    const auto columna = [&](const char* c) { return doc.values(1, QLatin1String(c)).mid(0, 5); };
    const QString n;
    // Cotton: its number, area, product, variety and aid codes on the first of its three lines.
    EXPECT_EQ(columna("txtPAgNumPA"), (QStringList{"1", n, n, "2", "3"}));
    // The parcel's area is the sum of its enclosures, 1.50 + 2.25 + 0.75 = 4.50 for cotton, and is
    // written once so that nobody adds it three times.
    EXPECT_EQ(columna("txtPAGSupPA"), (QStringList{"4,50", n, n, "1,10", "2,00"}));
    EXPECT_EQ(columna("txtPAGCodPrd"), (QStringList{"081", n, n, "101", "059"}));
    // The olive line is blank here because a product without variety prints its name in another,
    // wider column. A product name must appear in one of the two columns and not in both.
    EXPECT_EQ(columna("txtPrdNombreCon"), (QStringList{"ALGODÓN", n, n, n, "PASTOS PERMANENTES"}));
    EXPECT_EQ(columna("txtPAGCodVar"), (QStringList{"189", n, n, n, "000"}));
    EXPECT_EQ(columna("txtVarNombre"), (QStringList{"LYDIA", n, n, n, "PASTOS PERMANENTES"}));
    EXPECT_EQ(columna("txtPAGLinAyu"), (QStringList{"R", n, n, "R", n}));
    // Olive has no variety: its name across the variety columns.
    EXPECT_EQ(columna("txtPrdNombreSin"), (QStringList{n, n, n, "OLIVAR", n}));
    // Enclosure fields on every line; polygon 0 prints "0".
    EXPECT_EQ(columna("txtPACPoligo"), (QStringList{"1", "1", "1", "0", "2"}));
    EXPECT_EQ(columna("txtPACRecint"), (QStringList{"1", "2", "3", "1", "1"}));
    EXPECT_EQ(columna("txtPACSupSem"), (QStringList{"1,50", "2,25", "0,75", "1,10", "2,00"}));
    // Each value is the sown area of the same line plus 1, as the enclosures were declared that
    // way. A swap of the two area columns would show at once.
    EXPECT_EQ(columna("txtPCASupCat"), (QStringList{"2,50", "3,25", "1,75", "2,10", "3,00"}));
    EXPECT_EQ(columna("txtMunNombre").first(), QStringLiteral("VILLANUEVA DE ALTAVERA"));
    EXPECT_EQ(columna("txtPAGSecReg"), (QStringList{"S", "S", "S", "S", "S"}));
    // Pasture: the requested area (2 x 0.75 x 0.80) and its coefficients; the others their declared area.
    EXPECT_EQ(columna("txtPACSupSol"), (QStringList{"1,50", "2,25", "0,75", "1,10", "1,20"}));
    EXPECT_EQ(columna("txtPACCapSigPac"), (QStringList{n, n, n, n, "75"}));
    EXPECT_EQ(columna("txtPACCauEva"), (QStringList{n, n, n, n, "80"}));
    EXPECT_EQ(columna("txtPACCapCal"), (QStringList{n, n, n, n, "60"}));
    // The parcel's area counts once; the requested-area total takes the pasture's requested area.
    EXPECT_EQ(doc.value(1, QStringLiteral("txtTotal1")), QStringLiteral("7,60"));
    EXPECT_EQ(doc.value(1, QStringLiteral("txtTotal2")), QStringLiteral("7,60"));
    EXPECT_EQ(doc.value(1, QStringLiteral("txtTotal3")), QStringLiteral("12,60"));
    EXPECT_EQ(doc.value(1, QStringLiteral("txtTotal4")), QStringLiteral("6,80"));
    EXPECT_EQ(doc.values(1, QStringLiteral("txtPACRecint")).size(), rptPAC::kLineas);
    EXPECT_EQ(doc.value(1, QStringLiteral("txtNumImp")), QStringLiteral("1"));
    EXPECT_EQ(doc.value(1, QStringLiteral("txtTotImp")), QStringLiteral("1"));
    EXPECT_EQ(doc.value(1, QStringLiteral("txtSolNombre")), QStringLiteral("PÉREZ GIL ANA"));
    EXPECT_EQ(doc.value(1, QStringLiteral("txtDecDC")), QStringLiteral("-----/1"));
    const QString texto = TextoPdf(doc, QStringLiteral("rptPAC"));
    EXPECT_TRUE(texto.contains(QStringLiteral("RELACIÓN DE PARCELAS AGRÍCOLAS"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("LYDIA")));
}

TEST_F(FormulariosLinea, TwelveEnclosuresPrintTwoSheetsWithTheTotalsOnTheSecond)
{
    declaracionPac();
    QList<Linea> barbecho;
    // Seven enclosures of area 1 join the five already declared. That makes 12, one more than the
    // 11 lines of a sheet, so the last stands alone on the second sheet.
    for (int r = 1; r <= 7; ++r) barbecho << en(3, 9, r, 1);
    ASSERT_TRUE(guardaParcela(kPersona, 1, 1, 4, QStringLiteral("023"), QString(), barbecho, QStringLiteral("R")));
    // A parcel of another form stays off this one.
    Solicitantes::Recinto almendros = recinto(4, 1, 1, 2);
    almendros.almendros = 100;
    almendros.codigoUso = QStringLiteral("FS");
    ASSERT_TRUE(
        guardaParcela(kPersona, 1, 3, 1, QStringLiteral("104"), QString(), {{almendros, 2}}, QStringLiteral("U")));
    paginas(kPersona, 1, {{QStringLiteral("FIMPNPAC1"), 2}});
    // The closing number 427 is what the final print shows below as 00427, filled with zeros to
    // five places.
    cierra(kPersona, 1, 427, QStringLiteral("1450"));
    // The last argument is false here: this is the final form and not a draft, so the declaration
    // number is printed where a draft has dashes.
    const ReportDocument doc = FormularioImpreso(datos, QStringLiteral("rptPAC"), kPersona, 1, false);
    ASSERT_EQ(doc.pageCount(), 2);
    for (int p = 1; p <= 2; ++p) {
        SCOPED_TRACE(p);
        const QStringList recintos = doc.values(p, QStringLiteral("txtPACRecint"));
        ASSERT_EQ(recintos.size(), rptPAC::kLineas);
        // The first sheet is full and the second has one line in use, so 10 of its 11 are blank.
        EXPECT_EQ(recintos.count(QString()), p == 1 ? 0 : 10);
        EXPECT_EQ(doc.value(p, QStringLiteral("txtNumImp")), QString::number(p));
        EXPECT_EQ(doc.value(p, QStringLiteral("txtTotImp")), QStringLiteral("2"));
        // The figure after the slash is the number of sheets stored for the application, here the
        // 2 of the area declaration.
        EXPECT_EQ(doc.value(p, QStringLiteral("txtDecDC")), QStringLiteral("00427/2"));
        EXPECT_EQ(doc.value(p, QStringLiteral("txtSolNumExp")), QStringLiteral("4 7 1 1"));
    }
    // The last enclosure alone on the second sheet; the totals there only.
    EXPECT_EQ(doc.value(2, QStringLiteral("txtPACRecint")), QStringLiteral("7"));
    // The enclosure at the top of this sheet is the seventh of its parcel. The parcel number went
    // with the first one on sheet 1 and is not repeated after the page break.
    EXPECT_EQ(doc.value(2, QStringLiteral("txtPAgNumPA")), QString());
    // On the first sheet the four total boxes must be empty, not hold a subtotal that could be
    // taken for the total.
    for (const char* t : {"txtTotal1", "txtTotal2", "txtTotal3", "txtTotal4"}) {
        EXPECT_EQ(doc.value(1, QLatin1String(t)), QString()) << t;
        EXPECT_FALSE(doc.value(2, QLatin1String(t)).isEmpty()) << t;
    }
    // 7.60 from the first three parcels plus 7 x 1 of fallow. The requested area grows by the same
    // 7, from 6.80 to 13.80.
    EXPECT_EQ(doc.value(2, QStringLiteral("txtTotal1")), QStringLiteral("14,60"));
    EXPECT_EQ(doc.value(2, QStringLiteral("txtTotal4")), QStringLiteral("13,80"));
    EXPECT_FALSE(llenosLinea(doc.values(1, QStringLiteral("txtPAGCodPrd"))).contains(QStringLiteral("104")));
    const QString texto = TextoPdf(doc, QStringLiteral("rptPAC_final"));
    EXPECT_TRUE(texto.contains(QStringLiteral("14,60"))) << texto.toStdString();
}

TEST(ListadoErrores, SheetsOfSixteenAndOneForNone)
{
    // No findings still need one sheet, because the list is printed with its head even when it is
    // empty.
    EXPECT_EQ(rptErrores::Paginas(0), 1);
    EXPECT_EQ(rptErrores::Paginas(1), 1);
    EXPECT_EQ(rptErrores::Paginas(16), 1);
    // The limits on both sides of a full sheet: 16 findings fit on one, 17 need a second, and 33 =
    // 2 x 16 + 1 need a third.
    EXPECT_EQ(rptErrores::Paginas(17), 2);
    EXPECT_EQ(rptErrores::Paginas(33), 3);
    EXPECT_EQ(rptErrores::CampanaComercializacion(), QStringLiteral("2013/2014"));
}

TEST_F(FormulariosLinea, ErrorListWithoutFindingsPrintsItsHeadSixteenBlankLinesAndOneOfOne)
{
    // No number of sheets is stored in this test, yet the list prints "1 of 1". It takes the total
    // from its own pages and not from D00IMP as the other forms do.
    const ReportDocument doc = FormularioImpreso(datos, QStringLiteral("rptErrores"), kPersona, 1, true);
    ASSERT_EQ(doc.pageCount(), 1);
    EXPECT_EQ(doc.orientation, Orientation::Portrait);
    EXPECT_EQ(doc.values(1, QStringLiteral("fldErrNombre")), QStringList(rptErrores::kLineas, QString()));
    EXPECT_EQ(doc.value(1, QStringLiteral("lblSolicitante")), QStringLiteral("Solicitante: 12345678Z PÉREZ GIL ANA"));
    EXPECT_EQ(doc.value(1, QStringLiteral("lblSolicitud")), QStringLiteral("1"));
    // The figure after the slash is 0, since no sheets have been stored for the application. The
    // sheet of this list is not counted in it.
    EXPECT_EQ(doc.value(1, QStringLiteral("txtDecDC")), QStringLiteral("-----/0"));
    EXPECT_EQ(doc.value(1, QStringLiteral("txtNumImp")), QStringLiteral("1"));
    EXPECT_EQ(doc.value(1, QStringLiteral("txtTotImp")), QStringLiteral("1"));
    // A listing: no date line, no draft label, no addressee; the listing's width.
    for (const char* c : {"txtDecPieMun", "txtDecPieDia", "lblAnoFecha", "lblBorrador"})
        EXPECT_TRUE(doc.values(1, QLatin1String(c)).isEmpty()) << c;
    EXPECT_TRUE(doc.value(1, QStringLiteral("lblPietitular")).endsWith(QStringLiteral("2013/2014")));
    EXPECT_EQ(doc.value(1, QStringLiteral("lblPietitular2")), QString());
    const QString texto = TextoPdf(doc, QStringLiteral("rptErrores_vacio"));
    EXPECT_TRUE(texto.contains(QStringLiteral("Crotal"))) << texto.toStdString();
    // Printed with the draft argument set to true, and still without the draft wording, neither as
    // a label above nor in the text.
    EXPECT_FALSE(texto.contains(QStringLiteral("BORRADOR")));
}

TEST_F(FormulariosLinea, ErrorListSixteenFindingsASheetTheCodeOnTheMainRowOnly)
{
    struct Caso {
        int hallazgos;
        int paginas;
    };
    // 16 and 17 are the last count that fits on one sheet and the first that does not.
    for (const Caso c : {Caso{16, 1}, Caso{17, 2}}) {
        SCOPED_TRACE(c.hallazgos);
        // Without this the second turn would add 17 findings to the 16 of the first one.
        t.exec(QStringLiteral("DELETE FROM D00ERR"));
        hallazgos(kPersona, 1, c.hallazgos);
        const ReportDocument doc = FormularioImpreso(datos, QStringLiteral("rptErrores"), kPersona, 1, true);
        ASSERT_EQ(doc.pageCount(), c.paginas);
        for (int p = 1; p <= c.paginas; ++p) {
            EXPECT_EQ(doc.value(p, QStringLiteral("txtNumImp")), QString::number(p));
            EXPECT_EQ(doc.value(p, QStringLiteral("txtTotImp")), QString::number(c.paginas));
            EXPECT_EQ(doc.value(p, QStringLiteral("lblSolicitante")),
                      QStringLiteral("Solicitante: 12345678Z PÉREZ GIL ANA"));
        }
        const QStringList ultima = doc.values(c.paginas, QStringLiteral("fldErrNombre"));
        ASSERT_EQ(ultima.size(), rptErrores::kLineas);
        // For 17 findings the last sheet has one line in use and 15 blank. For 16 the last sheet
        // is also the first, full and starting with finding 1.
        EXPECT_EQ(ultima.count(QString()), c.hallazgos == 17 ? 15 : 0);
        EXPECT_EQ(ultima.first(), c.hallazgos == 17 ? QStringLiteral("Hallazgo 17") : QStringLiteral("Hallazgo 1"));
    }
    // A finding with a continuation row: its code on the first of its two lines.
    t.exec(QStringLiteral("DELETE FROM D00ERR"));
    // The third finding has a second row, so three findings fill four lines. The fifth value read
    // below is then the first blank line.
    hallazgos(kPersona, 1, 3, true);
    const ReportDocument doc = FormularioImpreso(datos, QStringLiteral("rptErrores"), kPersona, 1, true);
    const QString n;
    EXPECT_EQ(doc.values(1, QStringLiteral("fldErrCodErr")).mid(0, 5), (QStringList{"101", "102", "103", n, n}));
    EXPECT_EQ(doc.values(1, QStringLiteral("fldErrNombre")).mid(0, 4),
              (QStringList{"Hallazgo 1", "Hallazgo 2", "Hallazgo 3", "continuación 3"}));
    // The findings are on form 1, which is printed by its name and not its number. The name is
    // filled with blanks to nine characters, and the comparison includes them.
    EXPECT_EQ(doc.values(1, QStringLiteral("fldErrNumImp")).first(), QStringLiteral("PAC      "));
    EXPECT_EQ(doc.values(1, QStringLiteral("fldErrNumPA")).mid(0, 2), (QStringList{"1", "2"}));
    EXPECT_EQ(doc.values(1, QStringLiteral("fldErrPoligo")).first(), QStringLiteral("2"));
    EXPECT_EQ(doc.values(1, QStringLiteral("fldErrRecint")).mid(0, 2), (QStringList{"1", "2"}));
    TextoPdf(doc, QStringLiteral("rptErrores"));
}

TEST_F(FormulariosLinea, ErrorListOfAModificationAndTheIncidence204Statement)
{
    hallazgos(kPersona, 2, 2);
    // Set for application 2 alone. That allows the end of the test to print application 1 of the
    // same person without the statement.
    t.exec(QStringLiteral("UPDATE D00DEC SET FDECRES204 = 1 WHERE FDECCIFNIF = ? AND FDECCODSOL = 2"), {kPersona});
    ReportDocument doc = FormularioImpreso(datos, QStringLiteral("rptErrores"), kPersona, 2, true);
    EXPECT_EQ(doc.value(1, QStringLiteral("Label19")), QStringLiteral("IMP.Orig"));
    EXPECT_EQ(doc.value(1, QStringLiteral("Label20")), QStringLiteral("Nº PA Orig"));
    // On a modification this heading is missing altogether, so the list from values() is empty. On
    // an ordinary application it reads "Crotal", as checked below.
    EXPECT_TRUE(doc.values(1, QStringLiteral("Label16")).isEmpty());
    EXPECT_FALSE(doc.value(1, QStringLiteral("lblPietitular2")).isEmpty());
    EXPECT_TRUE(doc.value(1, QStringLiteral("lblPietitular2")).contains(QStringLiteral("204")));
    const QString texto = TextoPdf(doc, QStringLiteral("rptErrores_modificacion"));
    EXPECT_TRUE(texto.contains(QStringLiteral("IMP.Orig"))) << texto.toStdString();
    EXPECT_FALSE(texto.contains(QStringLiteral("Crotal")));
    // The ordinary application: its own headings, no second statement.
    doc = FormularioImpreso(datos, QStringLiteral("rptErrores"), kPersona, 1, true);
    EXPECT_EQ(doc.value(1, QStringLiteral("Label16")), QStringLiteral("Crotal"));
    EXPECT_EQ(doc.value(1, QStringLiteral("Label19")), QStringLiteral("Imp"));
    EXPECT_EQ(doc.value(1, QStringLiteral("Label20")), QStringLiteral("Nº PA"));
    EXPECT_EQ(doc.value(1, QStringLiteral("lblPietitular2")), QString());
}

TEST_F(FormulariosLinea, AfforestationCertificateFiveParcelsASheet)
{
    // No works yet: one sheet, its head filled, five blank lines.
    paginas(kPersona, 1, {{QStringLiteral("FIMPNCER"), 1}});
    ReportDocument doc = FormularioImpreso(datos, QStringLiteral("rptCER"), kPersona, 1, true);
    ASSERT_EQ(doc.pageCount(), 1);
    // Even with no parcel to certify the sheet keeps its five lines, so a blank certificate has
    // the same layout as a filled one.
    EXPECT_EQ(doc.values(1, QStringLiteral("txtExpFor")), QStringList(rptCER::kLineas, QString()));
    EXPECT_EQ(doc.value(1, QStringLiteral("txtSolNombre")), QStringLiteral("PÉREZ GIL ANA"));
    EXPECT_EQ(doc.value(1, QStringLiteral("txtSolNumExp")), QStringLiteral("4 7 1 1"));
    EXPECT_EQ(doc.value(1, QStringLiteral("txtDecDC")), QStringLiteral("-----/1"));
    EXPECT_EQ(doc.value(1, QStringLiteral("lblCampana")), QStringLiteral("2013"));
    EXPECT_EQ(doc.value(1, QStringLiteral("txtTotImp")), QStringLiteral("1"));

    // A parcel with other works only, then five with some works.
    Declaracion::Mantenimiento otras;
    // The list needs one entry for each of the works in LaboresMantenimiento, because an entry's
    // index says which work it is. Zero means that the work was not done.
    otras.labores = QList<int>(Declaracion::LaboresMantenimiento().size(), 0);
    otras.otros = QStringLiteral("DESBROCE");
    // The last two numbers of the key are the form and the order number. Form 4 with order 3 comes
    // back below as FOR2080 and 3, while form 5 is printed as FOR1257.
    ASSERT_TRUE(
        Declaracion::GuardaMantenimiento(datos, prompter, {kPersona, 1, 4, 3}, QStringLiteral("F-2080/17"), otras));
    for (int pa = 1; pa <= 5; ++pa) {
        Declaracion::Mantenimiento m;
        m.labores = QList<int>(Declaracion::LaboresMantenimiento().size(), 0);
        // The amounts differ for each parcel and each work, 10 to 50 here and 1 to 5 in the next
        // line, so a value on the wrong line or in the wrong column is noticed.
        m.labores[0] = 10 * pa;  // replacement of failed plants
        m.labores[10] = pa;      // tree guards
        ASSERT_TRUE(Declaracion::GuardaMantenimiento(datos, prompter, {kPersona, 1, 5, pa},
                                                     QStringLiteral("F-1257/%1").arg(pa), m));
    }
    t.exec(QStringLiteral("UPDATE D00DEC SET FDECARRPRO = 1 WHERE FDECCIFNIF = ? AND FDECCODSOL = 1"), {kPersona});
    // One parcel on form 4 and five on form 5 make six. At five a sheet that is two sheets, so the
    // stored count is raised from 1 to 2 before printing again.
    paginas(kPersona, 1, {{QStringLiteral("FIMPNCER"), 2}});
    doc = FormularioImpreso(datos, QStringLiteral("rptCER"), kPersona, 1, true);
    ASSERT_EQ(doc.pageCount(), 2);
    const QString n;
    EXPECT_EQ(doc.values(1, QStringLiteral("txtImpreso")).first(), QStringLiteral("FOR2080  "));
    EXPECT_EQ(doc.values(1, QStringLiteral("txtNOrden")).first(), QStringLiteral("3"));
    EXPECT_EQ(doc.values(1, QStringLiteral("txtExpFor")).first(), QStringLiteral("F-2080/17"));
    EXPECT_EQ(doc.values(1, QStringLiteral("txtOtros")).first(), QStringLiteral("DESBROCE"));
    // This parcel has no amount for any of the listed works, and the zeros must print as empty
    // boxes. Its line has other works alone, in the text DESBROCE.
    for (const char* c : {"txtReposicion", "txtAporcado", "txtConserCerr", "txtLimCorta", "txtGradeoLineas",
                          "txtEscarda", "txtPoda", "txtGradeoCruzado", "txtBina", "txtCava", "txtColocaPro"})
        EXPECT_EQ(doc.values(1, QLatin1String(c)).first(), QString()) << c;
    EXPECT_EQ(doc.values(1, QStringLiteral("txtReposicion")), (QStringList{n, "10", "20", "30", "40"}));
    EXPECT_EQ(doc.values(1, QStringLiteral("txtColocaPro")), (QStringList{n, "1", "2", "3", "4"}));
    EXPECT_EQ(doc.values(1, QStringLiteral("txtImpreso"))[1], QStringLiteral("FOR1257  "));
    // The sixth parcel alone on the second sheet, four blank lines after it.
    const QStringList segunda = doc.values(2, QStringLiteral("txtExpFor"));
    EXPECT_EQ(segunda, (QStringList{"F-1257/5", n, n, n, n}));
    for (int p = 1; p <= 2; ++p) {
        EXPECT_EQ(doc.value(p, QStringLiteral("txtNumImp")), QString::number(p));
        EXPECT_EQ(doc.value(p, QStringLiteral("txtTotImp")), QStringLiteral("2"));
        // The mark comes from FDECARRPRO of the application and not from a parcel, so it is
        // repeated on both sheets.
        EXPECT_EQ(doc.value(p, QStringLiteral("txtARRPRO")), QStringLiteral("X"));
    }
    const QString texto = TextoPdf(doc, QStringLiteral("rptCER"));
    EXPECT_TRUE(texto.contains(QStringLiteral("FORESTACIÓN"))) << texto.toStdString();
}

TEST(TiposForestacion, LettersOfTheTypeCodesAndTheSpeciesList)
{
    // Codes 100 to 700 have letters. 800, 001 and "..." stand for the other cases: they must give
    // an empty text and not the letters of a neighbouring code.
    const struct {
        const char* codigo;
        const char* letras;
    } casos[] = {{"100", "F"},  {"200", "FF"}, {"300", "R"}, {"400", "RR"}, {"500", "RF"},
                 {"600", "AE"}, {"700", "CR"}, {"800", ""},  {"001", ""},   {"...", ""}};
    for (const auto& c : casos)
        EXPECT_EQ(rptFOR1257::LetrasTipo(QLatin1String(c.codigo)), QLatin1String(c.letras)) << c.codigo;
    // A null value, as an empty database column gives, is taken like an unknown code.
    EXPECT_EQ(rptFOR1257::LetrasTipo(QVariant()), QString());
    // A blank is put after the comma between species. One code alone stays as it is, and a text of
    // nothing but blanks counts as no species.
    EXPECT_EQ(rptFOR1257::Especies(QStringLiteral("12,34")), QStringLiteral("12, 34"));
    EXPECT_EQ(rptFOR1257::Especies(QStringLiteral("12")), QStringLiteral("12"));
    EXPECT_EQ(rptFOR1257::Especies(QString()), QString());
    EXPECT_EQ(rptFOR1257::Especies(QStringLiteral("  ")), QString());
}

TEST_F(FormulariosLinea, NutFormTreesOfASpeciesWithoutTreesPrintEmpty)
{
    // Neither almonds nor walnuts are set by recinto itself. This enclosure gets almonds alone and
    // the next gets both, which gives one line without walnuts and one with them.
    Solicitantes::Recinto a = recinto(6, 1, 1, 3);
    a.almendros = 120;
    a.codigoUso = QStringLiteral("FS");
    Solicitantes::Recinto b = recinto(6, 1, 2, 2);
    b.almendros = 80;
    b.nogales = 4;
    b.codigoUso = QStringLiteral("FS");
    // One parcel with two enclosures, using 2.5 of 3 and 1.25 of 2. The parcel's area and both
    // totals are then 2.5 + 1.25 = 3.75.
    ASSERT_TRUE(
        guardaParcela(kPersona, 1, 3, 1, QStringLiteral("104"), QString(), {{a, 2.5}, {b, 1.25}}, QStringLiteral("U")));
    paginas(kPersona, 1, {{QStringLiteral("fImpNCAS"), 1}});
    const ReportDocument doc = FormularioImpreso(datos, QStringLiteral("rptCascara"), kPersona, 1, true);
    ASSERT_EQ(doc.pageCount(), 1);
    EXPECT_EQ(doc.orientation, Orientation::Landscape);
    EXPECT_EQ(doc.title, QStringLiteral("CASCARA"));
    const QString n;
    // Takes the two lines in use and the blank one after them, so a value printed one line too far
    // down is also caught.
    const auto dos = [&](const char* c) { return doc.values(1, QLatin1String(c)).mid(0, 3); };
    EXPECT_EQ(doc.values(1, QStringLiteral("txtPACRecint")).size(), 9);
    EXPECT_EQ(dos("txtPAGNumPA"), (QStringList{"1", n, n}));
    EXPECT_EQ(dos("txtPAGSupPA"), (QStringList{"3,75", n, n}));
    EXPECT_EQ(dos("txtPrdNombre"), (QStringList{"ALMENDRO", n, n}));
    EXPECT_EQ(dos("txtPAGLinAyu"), (QStringList{"U", n, n}));
    EXPECT_EQ(dos("txtPACSupSem"), (QStringList{"2,50", "1,25", n}));
    // The number of trees appears in two columns of the form, and for these enclosures both have
    // the same figure.
    EXPECT_EQ(dos("txtPcaNumAlm"), (QStringList{"120", "80", n}));
    EXPECT_EQ(dos("txtPacNumAlm"), (QStringList{"120", "80", n}));
    // No walnut trees on the first enclosure: an empty box, not 0.
    EXPECT_EQ(dos("txtPcaNumNog"), (QStringList{n, "4", n}));
    EXPECT_EQ(dos("txtPacNumNog"), (QStringList{n, "4", n}));
    // No tree number was set for this column on either enclosure, so both lines stay empty, in the
    // same way as the first walnut line.
    EXPECT_EQ(dos("txtPacNumPis"), (QStringList{n, n, n}));
    EXPECT_EQ(doc.value(1, QStringLiteral("txtTotal1")), QStringLiteral("3,75"));
    EXPECT_EQ(doc.value(1, QStringLiteral("txtTotal2")), QStringLiteral("3,75"));
    EXPECT_EQ(doc.value(1, QStringLiteral("txtTotImp")), QStringLiteral("1"));
    const QString texto = TextoPdf(doc, QStringLiteral("rptCascara"));
    EXPECT_TRUE(texto.contains(QStringLiteral("FRUTOS DE CÁSCARA"))) << texto.toStdString();
}

TEST_F(FormulariosLinea, AfforestationFormsTypesSpeciesAndTenEnclosuresToASheet)
{
    // Ten enclosures of one FOR-2080 parcel fill exactly one sheet, both totals on it.
    QList<Linea> lineas;
    // Ten lines with the cadastral area given, 2, and 1.5 used. The totals are then easy to tell
    // apart: 10 x 2 = 20 and 10 x 1.5 = 15.
    for (int r = 1; r <= 10; ++r) lineas << en(8, 3, r, 1.5, 2);
    ASSERT_TRUE(
        guardaParcela(kPersona, 1, 4, 1, QStringLiteral("400"), QStringLiteral("001"), lineas, QStringLiteral("Q")));
    // File number, species and tenure come with the graphic delimiter's declaration.
    t.exec(QStringLiteral("UPDATE D00PAG SET FPAGFORNEX = 'F2080-00017', FPAGFORTEX = 'P' WHERE FPAGNUMIMP = 4"));
    paginas(kPersona, 1, {{QStringLiteral("FIMPNFOR2080"), 1}, {QStringLiteral("FIMPNFOR1257"), 1}});
    ReportDocument doc = FormularioImpreso(datos, QStringLiteral("rptFOR2080"), kPersona, 1, true);
    ASSERT_EQ(doc.pageCount(), 1);
    EXPECT_EQ(doc.orientation, Orientation::Landscape);
    // No blank line is left and there is still one page: a full sheet must not start an empty
    // second one.
    EXPECT_EQ(doc.values(1, QStringLiteral("txtPACRecint")).count(QString()), 0);
    EXPECT_EQ(doc.values(1, QStringLiteral("txtPACRecint")).size(), 10);
    // On this form the parcel's data are repeated on each of its lines, unlike the area
    // declaration, which prints them on the first. The checks on the last line below rely on that.
    EXPECT_EQ(doc.values(1, QStringLiteral("txtPAgNumPA")), QStringList(10, QStringLiteral("1")));
    EXPECT_EQ(doc.values(1, QStringLiteral("txtExpteFor")).last(), QStringLiteral("F2080-00017"));
    EXPECT_EQ(doc.values(1, QStringLiteral("txtTitularidad")).last(), QStringLiteral("P"));
    EXPECT_EQ(doc.values(1, QStringLiteral("txtPagosFOR")).last(), QStringLiteral("Q"));
    EXPECT_EQ(doc.values(1, QStringLiteral("txtSupTotFOR")).last(), QStringLiteral("15,00"));
    EXPECT_EQ(doc.value(1, QStringLiteral("txtTotal1")), QStringLiteral("20,00"));
    EXPECT_EQ(doc.value(1, QStringLiteral("txtTotal2")), QStringLiteral("15,00"));
    TextoPdf(doc, QStringLiteral("rptFOR2080"));

    // FOR-1257: type 300 and its letter, type 800 without one; the species list.
    t.exec(QStringLiteral("INSERT INTO M00VAR (Id, FVARCODPRD, FVARCODIGO, FVARNOMBRE) VALUES "
                          "(99001, '400', '300', 'REPOBLACIÓN')"));
    // Type 300 has its row in M00VAR, added just before this save. Parcel 2 has type 800, which
    // gives a code without a letter on the form.
    ASSERT_TRUE(guardaParcela(kPersona, 1, 5, 1, QStringLiteral("400"), QStringLiteral("300"), {en(9, 1, 1, 1)},
                              QStringLiteral("Z")));
    ASSERT_TRUE(guardaParcela(kPersona, 1, 5, 2, QStringLiteral("400"), QStringLiteral("800"), {en(9, 1, 2, 2)},
                              QStringLiteral("Z")));
    // Only parcel 1 gets species, so the second line shows that an empty list prints as an empty
    // box. They are stored as "12,34" and printed with a blank after the comma.
    t.exec(QStringLiteral("UPDATE D00PAG SET FPAGFORCES = '12,34' WHERE FPAGNUMIMP = 5 AND FPAGNUMPA = 1"));
    doc = FormularioImpreso(datos, QStringLiteral("rptFOR1257"), kPersona, 1, true);
    ASSERT_EQ(doc.pageCount(), 1);
    const QString n;
    EXPECT_EQ(doc.values(1, QStringLiteral("txtCodTipoFor")).mid(0, 3), (QStringList{"300", "800", n}));
    EXPECT_EQ(doc.values(1, QStringLiteral("txtTipoFor")).mid(0, 3), (QStringList{"R", n, n}));
    EXPECT_EQ(doc.values(1, QStringLiteral("txtCodEspecieFor")).mid(0, 3), (QStringList{"12, 34", n, n}));
    // The used areas of the two parcels, 1 + 2. The form 4 parcel of the same application, with
    // its 15, stays out.
    EXPECT_EQ(doc.value(1, QStringLiteral("txtTotal2")), QStringLiteral("3,00"));
    EXPECT_EQ(doc.values(1, QStringLiteral("txtPACRecint")).size(), 10);
    const QString texto = TextoPdf(doc, QStringLiteral("rptFOR1257"));
    EXPECT_TRUE(texto.contains(QStringLiteral("12, 34"))) << texto.toStdString();
}

TEST_F(FormulariosLinea, SugarBeetFormFileNumberOfTheBeetListAndBarcode)
{
    // Two enclosures with 1.2 + 0.8 = 2.00. Together with the eight of the next parcel there are
    // ten, which this form spreads over two sheets.
    ASSERT_TRUE(guardaParcela(kPersona, 1, 7, 1, QStringLiteral("082"), QStringLiteral("000"),
                              {en(5, 2, 1, 1.2), en(5, 2, 2, 0.8)}, QStringLiteral("V")));
    QList<Linea> otonal;
    for (int r = 1; r <= 8; ++r) otonal << en(5, 3, r, 0.5);
    ASSERT_TRUE(guardaParcela(kPersona, 1, 7, 2, QStringLiteral("126"), QString(), otonal, QStringLiteral("V")));
    Complementarias::DatosRemolacha contratos;
    Error e;
    // The contract data are read first and then changed in one field, so the save gets back
    // everything else as it was read.
    ASSERT_TRUE(Complementarias::LeeRemolacha(datos, kPersona, 1, contratos, e));
    contratos.individual = true;
    ASSERT_TRUE(Complementarias::GuardaRemolacha(datos, prompter, kPersona, 1, contratos).guardado);
    // Gives the applicant another file number and a date in the beet list. The beet form must show
    // these instead of the applicant's own number, and the other forms must not.
    t.exec(QStringLiteral("INSERT INTO M00SRA (CifNif, NUM_EXPTE, FEC_PRES) VALUES (?, '77001', '2013-03-20')"),
           {kPersona});
    // A parcel on form 1 of the same application, so that the area declaration can be printed at
    // the end of the test.
    ASSERT_TRUE(
        guardaParcela(kPersona, 1, 1, 1, QStringLiteral("101"), QString(), {en(1, 1, 1, 1)}, QStringLiteral("R")));
    paginas(kPersona, 1, {{QStringLiteral("fImpNREM"), 2}, {QStringLiteral("FIMPNPAC1"), 1}});
    cierra(kPersona, 1, 427, QStringLiteral("1450"));

    PropiedadesFormulario p;
    // Read once and given to both forms below, which is why this test creates the forms itself
    // instead of calling FormularioImpreso for them.
    ASSERT_FALSE(LeePropiedadesFormulario(datos, kPersona, 1, false, p));
    std::unique_ptr<FormularioOficial> rem = CreaFormulario(QStringLiteral("rptREM"), datos);
    // The properties must be assigned before run, because they carry the applicant and application
    // to print.
    rem->asigna(p);
    ReportDocument doc = rem->run();
    ASSERT_EQ(doc.pageCount(), 2);
    EXPECT_EQ(doc.orientation, Orientation::Landscape);
    for (int pg = 1; pg <= 2; ++pg) {
        SCOPED_TRACE(pg);
        // The number 77001 from the beet list, with its digits set apart by blanks to fit the
        // squares.
        EXPECT_EQ(doc.value(pg, QStringLiteral("txtSolNumExp")), QStringLiteral("7 7 0 0 1"));
        EXPECT_EQ(doc.value(pg, QStringLiteral("txtFecPresent")), QStringLiteral("20/03/2013"));
        // The applicant's number followed directly by the declaration number in five places, 427
        // as 00427. Changing the width of either part changes the barcode.
        EXPECT_EQ(doc.value(pg, QStringLiteral("barNIFyDC")), QStringLiteral("12345678Z00427"));
        EXPECT_EQ(doc.value(pg, QStringLiteral("txtDomNot")), QStringLiteral("C/ MAYOR, 1"));
        EXPECT_EQ(doc.value(pg, QStringLiteral("txtCodPost")), QStringLiteral("03010"));
        EXPECT_EQ(doc.value(pg, QStringLiteral("txtTelefono")), QStringLiteral("912345678"));
        EXPECT_EQ(doc.value(pg, QStringLiteral("txtMunNot")), QStringLiteral("001"));
        EXPECT_EQ(doc.value(pg, QStringLiteral("txtProvNot")), QStringLiteral("03"));
        EXPECT_EQ(doc.value(pg, QStringLiteral("txtMunicipio")), QStringLiteral("VILLANUEVA DE ALTAVERA"));
        EXPECT_EQ(doc.value(pg, QStringLiteral("txtProvincia")), QStringLiteral("ALTAVERA"));
        EXPECT_EQ(doc.value(pg, QStringLiteral("chkREMIND")), QStringLiteral("X"));
        EXPECT_EQ(doc.value(pg, QStringLiteral("chkREMCOL")), QString());
        EXPECT_EQ(doc.value(pg, QStringLiteral("txtTotImp")), QStringLiteral("2"));
    }
    // The beet parcel of two enclosures: number, area, variety and aid codes on its first line, the product on both.
    const QString n;
    const auto tres = [&](const char* c) { return doc.values(1, QLatin1String(c)).mid(0, 3); };
    EXPECT_EQ(tres("txtPAgNumPA"), (QStringList{"1", n, "2"}));
    EXPECT_EQ(tres("txtPAGSupPA"), (QStringList{"2,00", n, "4,00"}));
    // Variety "000" is a stored code and is printed. Parcel 2 was saved without a variety, so its
    // first line is empty in this column.
    EXPECT_EQ(tres("txtPAGCodVar"), (QStringList{"000", n, n}));
    EXPECT_EQ(tres("txtPAGLinAyu"), (QStringList{"V", n, "V"}));
    EXPECT_EQ(tres("txtPAGCodPrd"), (QStringList{"082", "082", "126"}));
    EXPECT_EQ(tres("txtPrdNombre"), (QStringList{"REMOLACHA AZUCARERA", "REMOLACHA AZUCARERA", "REMOLACHA OTOÑAL"}));
    // Parcel areas 2.00 + 4.00, where the second is 8 x 0.5. The areas of the ten enclosures add
    // up to the same 6.00. As on the area declaration, the totals appear on the last sheet alone.
    EXPECT_EQ(doc.value(2, QStringLiteral("txtTotal1")), QStringLiteral("6,00"));
    EXPECT_EQ(doc.value(2, QStringLiteral("txtTotal2")), QStringLiteral("6,00"));
    EXPECT_EQ(doc.value(1, QStringLiteral("txtTotal1")), QString());
    const QString texto = TextoPdf(doc, QStringLiteral("rptREM"));
    EXPECT_TRUE(texto.contains(QStringLiteral("REMOLACHA AZUCARERA"))) << texto.toStdString();

    // The form printed after it for the same application has the applicant's own file number.
    std::unique_ptr<FormularioOficial> pac = CreaFormulario(QStringLiteral("rptPAC"), datos);
    // Receives the same p that the beet form has used. If that form had written its file number
    // into the shared properties, 77001 would be printed here.
    pac->asigna(p);
    EXPECT_EQ(pac->run().value(1, QStringLiteral("txtSolNumExp")), QStringLiteral("4 7 1 1"));

    // A draft: no barcode. Not in the beet list: the file number passed in and no date.
    t.exec(QStringLiteral("DELETE FROM M00SRA"));
    // Two things change at once, the draft argument and the missing row in the beet list. The
    // first takes away the barcode; the second brings back the applicant's own file number and
    // empties the date.
    doc = FormularioImpreso(datos, QStringLiteral("rptREM"), kPersona, 1, true);
    EXPECT_TRUE(doc.values(1, QStringLiteral("barNIFyDC")).isEmpty());
    EXPECT_EQ(doc.value(1, QStringLiteral("txtSolNumExp")), QStringLiteral("4 7 1 1"));
    EXPECT_EQ(doc.value(1, QStringLiteral("txtFecPresent")), QString());
    // A draft has dashes in place of the declaration number. The 3 is the sum of the sheets stored
    // for both forms, 2 of beet + 1 of the area declaration.
    EXPECT_EQ(doc.value(1, QStringLiteral("txtDecDC")), QStringLiteral("-----/3"));
}
