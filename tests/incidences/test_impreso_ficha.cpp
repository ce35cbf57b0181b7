/*
 * Checks the printed incidence sheet at two levels: the report classes run one by one, then the
 * whole print run through ImprimeFicha. The first tests build a ReportDocument from database rows
 * and read it back by page and item name, so both text and geometry can be compared without a
 * printer. The later ones hand the same forms to a fake preview and a fake printer, and compare
 * the stored sheet and the applicant's lock with what they were. Several tests change the tables
 * halfway, so statement order matters: a document built before an UPDATE keeps the old values.
 * Page numbers given to value and values start at 1, while the pages vector starts at 0.
 */
#include <gtest/gtest.h>

#include <QDir>

#include "incidences/ficha_impresa_fixture.h"
#include "incidences/imprimir_ficha.h"
#include "incidences/rptganaderia.h"
#include "incidences/rptincidencias.h"
#include "incidences/rptincidenciascomplementarias.h"
#include "incidences/rptotros.h"
#include "incidences/rptsuperficie.h"
#include "incidences/rptsuperficiecas.h"
#include "remittance/proceso_remesar.h"
#include "shell/report/report_barcode.h"
#include "shell/session/funciones_globales.h"
#include "shell/text/presence.h"
#include "shell/text/spanish_text.h"
#include "support/fake_printer_choice.h"
#include "support/fake_report_sink.h"
#include "support/report_pdf.h"

using namespace Incidencias;

namespace {

// Runs a report class against the fixture's data and returns the finished document. Each helper
// call builds a new report object, so no Let value carries over from one run to the next.
class ImpresoFichaTest : public FichaImpresaBase {
protected:
    // Runs one grid on its own, outside the main form. It sets just the applicant and the sheet
    // number, so R can be any report with those two fields and a run that returns a
    // ReportDocument.
    template <typename R>
    ReportDocument rejilla(int cual)
    {
        R r(datos, &prompter);
        r.LetCifNif = kCif;
        r.LetNumFic = cual;
        return r.run();
    }
    // Runs a complete form, always for the sheet in numero; cif and nombre vary independently of
    // it and of each other. The code is passed in even for a draft, so a draft that prints none
    // shows that the draft flag suppresses it, not that the value was lacking.
    template <typename R>
    ReportDocument impreso(bool borrador, const QString& cif = kCif,
                           const QString& nombre = QStringLiteral("ANA PEREZ GIL"))
    {
        R r(datos, &prompter);
        r.LetCifNif = cif;
        r.LetNumFic = numero;
        r.LetNombreSolicitante = nombre;
        r.LetNumVal = 1;
        r.LetBorrador = borrador;
        r.LetDC = QStringLiteral("42");
        return r.run();
    }
    // Reads the crop name from the product table, so the expected texts follow the loaded data
    // instead of repeating it here.
    QString cultivo(const char* codigo)
    {
        return t
            .scalar(QStringLiteral("SELECT FPRDNOMBRE FROM M00PRD WHERE FPRDCODIGO = '%1'").arg(QLatin1String(codigo)))
            .toString();
    }
};

TEST_F(ImpresoFichaTest, EmptyGridsPadTheirBoxAndReadOnlyTheirOwnSheet)
{
    // The parameter table names the first sheet, which has lines: each grid writes its own before reading.
    datos.ParamQuery({{QStringLiteral("[CIFNIF]"), kCif}, {QStringLiteral("[NumFic]"), numero}});
    // filas is the number of rows the grid's box must show when the sheet has no lines: nine for
    // three of the grids, ten for the other incidences.
    struct Caso {
        const char* campo;
        int filas;
        ReportDocument doc;
    };
    // All four reports run while this list is being built, before the first pass of the loop; the
    // trace below therefore labels the comparisons, not the runs.
    for (const Caso& c : {Caso{"txtFFIAINCIDE", 9, rejilla<rptSuperficie>(segunda.numero)},
                          Caso{"txtFFIGINCIDE", 9, rejilla<rptGanaderia>(segunda.numero)},
                          Caso{"txtFFIOINCIDE", 10, rejilla<rptOtros>(segunda.numero)},
                          Caso{"txtFFIAINCIDE", 9, rejilla<rptSuperficieCas>(segunda.numero)}}) {
        SCOPED_TRACE(c.campo);
        // Comparing with a list of blanks checks two things at once: the exact number of rows and
        // that each one is empty.
        EXPECT_EQ(c.doc.values(1, QLatin1String(c.campo)), QStringList(c.filas, QString()));
        // A grid with no lines draws no shaded box at all, whereas in the parcel test below the
        // padding rows under real lines do have theirs.
        EXPECT_EQ(c.doc.values(1, QStringLiteral("lblAceptado")).size(), 0);
    }
    EXPECT_TRUE(prompter.errors.isEmpty());
}

TEST_F(ImpresoFichaTest, ParcelGridPrintsOneRowPerProposalWithTheCurrentDataOnTheFirst)
{
    // The expected rows are, by index: 0 to 2 for the three proposals of the first line, 3 for the
    // line left without any, 4 for the nut line and 5 to 8 for padding.
    const ReportDocument doc = rejilla<rptSuperficie>(numero);
    ASSERT_EQ(doc.pageCount(), 1);
    // Gives one column of the first page from top to bottom, so index n in the checks below is row
    // n of the grid.
    const auto columna = [&](const char* c) { return doc.values(1, QLatin1String(c)); };
    // Three proposals, the line whose proposal was deleted, the nut line with its proposal, four empty rows.
    EXPECT_EQ(columna("txtFFIAINCIDE"), (QStringList{"122", "", "", "122", "204", "", "", "", ""}));
    // The variety goes on a second text line under the crop name; this is what makes row 0 taller
    // than the others in the geometry checks at the end.
    EXPECT_EQ(columna("txtCultivoA").value(0), cultivo("020") + QStringLiteral("\nTEMPRANA"));
    EXPECT_EQ(columna("txtFFIASUPSEM").value(0), QStringLiteral("1,50"));
    EXPECT_EQ(columna("txtFFIASUPCAT").value(0), QString());            // zero area
    EXPECT_EQ(columna("txtFFIAPOLIGO").value(0), QStringLiteral("0"));  // current location as stored
    // The current parcel, 7, is printed beside the first proposal only; the next two rows leave it
    // blank so that one line with three proposals doesn't read as three lines.
    EXPECT_EQ(columna("txtFFIAPARCE").mid(0, 3), (QStringList{"7", "", ""}));
    EXPECT_EQ(columna("txtFFIPPARCE").mid(0, 4), (QStringList{"8", "9", "10", ""}));
    EXPECT_EQ(columna("txtFFIPPOLIGO").value(0), QString());  // proposed zero printed empty
    EXPECT_EQ(columna("txtFFIPSUPSEM").mid(0, 2), (QStringList{"0,25", ""}));
    EXPECT_EQ(columna("txtFFIPSUPCAT").value(0), QStringLiteral("1234,50"));
    // The second proposal has the same crop but no variety, so its cell ends without a line break
    // and its row keeps the normal height.
    EXPECT_EQ(columna("txtCultivoP").mid(0, 2),
              (QStringList{cultivo("020") + QStringLiteral("\nTEMPRANA"), cultivo("020")}));
    // A flag that is not set prints N, while row 3 prints nothing because it has no proposal to
    // take a flag from. The two cases must stay distinct.
    EXPECT_EQ(columna("txtFFIPPREDOC").mid(0, 4), (QStringList{"S", "N", "N", ""}));
    EXPECT_EQ(columna("txtFFIPDOCCAS").value(0), QStringLiteral("N"));
    EXPECT_EQ(columna("txtTipDerA").value(0), QString());
    // The line without proposals: its current data, empty proposed columns.
    for (const char* c : {"txtFFIPSECREG", "txtCultivoP", "txtFFIPLINAYU", "txtFFIPCODPRV", "txtFFIPSUPSEM"})
        EXPECT_EQ(columna(c).value(3), QString()) << c;
    EXPECT_EQ(columna("txtFFIPSECREG").mid(0, 3), (QStringList{"R", "S", "S"}));

    // The two-line row is taller: its rules reach its bottom line, the shaded box stays inside it.
    std::vector<QRectF> reglas, lineas, sombras;
    // The vectors keep the order of the items on the page, and the checks below rely on the rows
    // being laid out from the top down: lineas[0] closes row 0 and reglas[0] is a rule of that
    // same row.
    for (const PageItem& i : doc.pages[0].items) {
        if (i.name == QLatin1String("lnRegla")) reglas.push_back(i.rect);
        if (i.name == QLatin1String("lnFila")) lineas.push_back(i.rect);
        if (i.name == QLatin1String("lblAceptado")) sombras.push_back(i.rect);
    }
    // These stop the test on a mismatch, since the lines after them index into the vectors.
    ASSERT_EQ(lineas.size(), 9u);
    ASSERT_EQ(sombras.size(), 9u);
    // The height of row 0 runs from the top of its rule to its bottom line. For a plain row the
    // distance between two consecutive bottom lines is enough: from lineas[1] to lineas[2] is the
    // height of row 2.
    const double primera = lineas[0].top() - reglas[0].top();
    const double otra = lineas[2].top() - lineas[1].top();
    EXPECT_GT(primera, RejillaImpresa::kFila);
    EXPECT_DOUBLE_EQ(otra, RejillaImpresa::kFila);
    EXPECT_DOUBLE_EQ(reglas[0].bottom(), lineas[0].top());
    EXPECT_LT(sombras[0].bottom(), lineas[0].top());
    EXPECT_GT(sombras[0].height(), sombras[1].height());
    EXPECT_TRUE(prompter.errors.isEmpty());
}

TEST_F(ImpresoFichaTest, LivestockOtherAndNutGrids)
{
    const ReportDocument ganado = rejilla<rptGanaderia>(numero);
    // The whole list must match, so every livestock line fits on one page when the grid runs alone
    // and no blank row follows. Inside the main sheet the same lines are split over two pages.
    EXPECT_EQ(ganado.values(1, QStringLiteral("txtFFIGINCIDE")), QStringList(kGanado, QStringLiteral("1351")));
    EXPECT_EQ(ganado.values(1, QStringLiteral("txtFFIGCROTALA")).value(0), QStringLiteral("ES091234567890"));
    EXPECT_EQ(ganado.values(1, QStringLiteral("txtFFIGTRAMO")).value(0), QStringLiteral("5"));
    EXPECT_EQ(ganado.values(1, QStringLiteral("txtFFIGPREDOC")).value(0), QStringLiteral("S"));
    const ReportDocument otros = rejilla<rptOtros>(numero);
    EXPECT_EQ(otros.values(1, QStringLiteral("txtFFIOVALOR1")).value(0), QStringLiteral("VALOR"));
    // The box keeps its ten rows when it holds a line; the blank second flag below shows that the
    // padding starts right after it.
    EXPECT_EQ(otros.values(1, QStringLiteral("txtFFIOVALOR1")).size(), 10);
    EXPECT_EQ(otros.values(1, QStringLiteral("txtFFIOPREDOC")).mid(0, 2), (QStringList{"N", ""}));
    EXPECT_TRUE(otros.values(1, QStringLiteral("lblNota3")).value(0).startsWith(QStringLiteral("Nota: los espacios")));

    const ReportDocument cas = rejilla<rptSuperficieCas>(numero);
    const auto columna = [&](const char* c) { return cas.values(1, QLatin1String(c)); };
    // Only the 204 line reaches this grid, although the parcel grid prints it too, next to the
    // lines of other crops.
    EXPECT_EQ(columna("txtFFIAINCIDE"), (QStringList{"204", "", "", "", "", "", "", "", ""}));
    EXPECT_EQ(columna("txtCultivoA").value(0), cultivo("125"));
    EXPECT_EQ(columna("txtFFIAESPCAS").value(0), QStringLiteral("AL"));
    EXPECT_EQ(columna("txtFFIANUMARB").value(0), QStringLiteral("40"));
    EXPECT_EQ(columna("txtFFIPNUMALM").value(0), QStringLiteral("12"));
    EXPECT_EQ(columna("txtFFIPNUMNOG").value(0), QString());  // zero trees
    EXPECT_EQ(columna("txtFFIPPOLIGO").value(0), QString());
    EXPECT_EQ(columna("txtValor1").value(0), QString());
    // An unset flag is printed as N, unlike the zero tree count and zero polygon above, which
    // leave their cells blank.
    EXPECT_EQ(columna("txtFFIPALESIG").value(0), QStringLiteral("N"));
    EXPECT_TRUE(prompter.errors.isEmpty());
}

TEST_F(ImpresoFichaTest, TheDeclarationReflowsForAPersonOrACompany)
{
    // The spaces around LUIS are deliberate test data: the signer is expected as LUIS RUIZ SOL, so
    // the name has to be trimmed before the parts are joined.
    t.exec(QStringLiteral(
        "INSERT INTO D00SOL (Id, FSOLCIFNIF, FSOLNOMBRE, FSOLNOMCON, FSOLAP1CON, FSOLAP2CON, FSOLNIFCON) "
        "VALUES (2, 'B12345674', 'ACEITES SA', ' LUIS ', 'RUIZ', 'SOL', '87654321X')"));
    struct Caso {
        QString cif, nombre, firmante, nif, calidad, fdo;
        bool representado;
    };
    std::vector<double> saltos;
    // The person must come first and the company second, because the gaps pushed into saltos are
    // compared by position after the loop.
    for (const Caso& c :
         {Caso{kCif, "ANA PEREZ GIL", "ANA PEREZ GIL", kCif, "en calidad de titular", "ANA PEREZ GIL", false},
          Caso{"B12345674", "ACEITES SA", "LUIS RUIZ SOL", "87654321X", "en calidad de representante legal de",
               "LUIS RUIZ SOL", true}}) {
        SCOPED_TRACE(c.cif.toStdString());
        const ReportDocument doc = impreso<rptIncidencias>(true, c.cif, c.nombre);
        EXPECT_EQ(doc.value(1, QStringLiteral("txtDecNombre")), c.firmante);
        EXPECT_EQ(doc.value(1, QStringLiteral("txtDecNif")), c.nif);
        EXPECT_EQ(doc.value(1, QStringLiteral("lblTitular")), c.calidad);
        // Uses values, not value, because a list tells an item that is absent from one that is
        // present but empty: for a person the represented line must not be on the page at all.
        EXPECT_EQ(doc.values(1, QStringLiteral("txtRepNombre")),
                  c.representado ? QStringList{c.nombre} : QStringList());
        EXPECT_EQ(doc.values(1, QStringLiteral("lblConCif")).size(), c.representado ? 1 : 0);
        EXPECT_EQ(doc.value(doc.pageCount(), QStringLiteral("txtFdo")), c.fdo);
        EXPECT_EQ(doc.value(1, QStringLiteral("txtCampana1")), QStringLiteral("CAMPAÑA 2013/2014"));
        EXPECT_EQ(doc.value(1, QStringLiteral("txtCampana2")), QStringLiteral("2013/2014"));
        // Measures how far the first text line sits below the signer's name, which shows whether
        // the represented line takes up room between them.
        double texto = 0, nombre = 0;
        for (const PageItem& i : doc.pages[0].items) {
            if (i.name == QLatin1String("lblDecTexto1")) texto = i.rect.top();
            if (i.name == QLatin1String("txtDecNombre")) nombre = i.rect.top();
        }
        saltos.push_back(texto - nombre);
    }
    // The text lines close up under a hidden represented line.
    ASSERT_EQ(saltos.size(), 2u);
    EXPECT_GT(saltos[0], 0);
    // With a company the represented line sits in between, so the text starts two line steps below
    // the name; for a person it moves up to one.
    EXPECT_DOUBLE_EQ(saltos[1], 2 * saltos[0]);
}

TEST_F(ImpresoFichaTest, MainSheetPagesTypeBoxesFooterDraftAndFinal)
{
    const ReportDocument borrador = impreso<rptIncidencias>(true);
    // Stops here on any other count, since the checks below read pages 2 and 3 directly.
    ASSERT_EQ(borrador.pageCount(), 3);
    EXPECT_EQ(borrador.value(1, QStringLiteral("chkFicTipFic01")), QStringLiteral("X"));
    EXPECT_EQ(borrador.value(1, QStringLiteral("chkFicTipFic02")), QString());
    EXPECT_EQ(borrador.value(1, QStringLiteral("txtSolNumExp")), QStringLiteral("987654"));
    EXPECT_EQ(borrador.value(1, QStringLiteral("txtNumVal")), QStringLiteral("1"));
    EXPECT_TRUE(borrador.values(1, QStringLiteral("barNIFyDC")).isEmpty());
    const int ultima = borrador.pageCount();
    EXPECT_EQ(borrador.value(ultima, QStringLiteral("txtFicAlega")), QStringLiteral("ALEGO QUE LA PARCELA ES MÍA"));
    EXPECT_EQ(borrador.value(ultima, QStringLiteral("txtFicDocAdj")), QStringLiteral("PLANO Y ESCRITURA"));
    // The date comes from datos.hoy(), the same source the test uses for the year, so the
    // expectation doesn't depend on the system clock directly.
    EXPECT_EQ(borrador.value(ultima, QStringLiteral("txtDecPieMes")),
              SpanishText::monthName(datos.hoy().month()).toUpper());
    EXPECT_EQ(borrador.value(ultima, QStringLiteral("txtDecPieAno")), QStringLiteral(" de %1").arg(datos.hoy().year()));
    int reglas = 0;
    // Adds 1 for each matching item, as the comparison yields a bool. The page number is lowered
    // by one to index the vector.
    for (const PageItem& i : borrador.pages[size_t(ultima - 1)].items) reglas += i.name == QLatin1String("lnSeccion6");
    EXPECT_EQ(reglas, 6);
    // The livestock grid follows the parcel grid on the first page and runs on over the next; the other
    // incidences open a page of their own.
    const int ganado1 = int(borrador.values(1, QStringLiteral("txtFFIGINCIDE")).size());
    EXPECT_GT(ganado1, 0);
    EXPECT_LT(ganado1, kGanado);
    EXPECT_EQ(ganado1 + borrador.values(2, QStringLiteral("txtFFIGINCIDE")).size(), kGanado);
    EXPECT_TRUE(borrador.values(2, QStringLiteral("txtFFIOINCIDE")).isEmpty());
    EXPECT_EQ(borrador.values(3, QStringLiteral("txtFFIOINCIDE")).size(), 10);
    EXPECT_TRUE(borrador.values(3, QStringLiteral("txtFFIGINCIDE")).isEmpty());

    // Runs after the draft has been built, so borrador still holds type 01 and no code while the
    // next form picks up type 02 and 00042.
    t.exec(QStringLiteral("UPDATE D00FIC SET FFICTIPFIC = '02', FFICDC = '00042'"));
    const ReportDocument final_ = impreso<rptIncidencias>(false);
    EXPECT_EQ(final_.value(1, QStringLiteral("chkFicTipFic01")), QString());
    EXPECT_EQ(final_.value(1, QStringLiteral("chkFicTipFic02")), QStringLiteral("X"));
    // The barcode text is the applicant's number followed directly by the five-digit code, leading
    // zeros included: 12345678Z and 00042.
    EXPECT_EQ(final_.value(1, QStringLiteral("barNIFyDC")), QStringLiteral("12345678Z00042"));
    // An empty result would mean that the text can't be drawn as a barcode, which comparing the
    // string alone would not reveal.
    EXPECT_FALSE(Code128::encode(final_.value(1, QStringLiteral("barNIFyDC"))).empty());
    // Goes over every page of both documents, because the numbering and the code belong to the
    // page footer and not just to the first or last page.
    for (const ReportDocument* d : {&borrador, &final_})
        for (int p = 1; p <= d->pageCount(); ++p) {
            SCOPED_TRACE(p);
            EXPECT_EQ(d->value(p, QStringLiteral("lblPagina")), QStringLiteral("Página:"));
            EXPECT_EQ(d->value(p, QStringLiteral("txtPagina")), QString::number(p));
            EXPECT_EQ(d->value(p, QStringLiteral("txtPaginas")), QString::number(d->pageCount()));
            EXPECT_EQ(d->value(p, QStringLiteral("txtFicDC")),
                      d == &borrador ? QString() : QStringLiteral("DC: 00042"));
        }
    EXPECT_TRUE(prompter.errors.isEmpty());
    // Runs only when the variable holds some text; its result is not checked, so an ordinary run
    // skips it without losing any coverage.
    if (!qEnvironmentVariable("SURCANO_SHOTS").isEmpty()) TextoPdf(final_, QStringLiteral("rptIncidencias"));
}

TEST_F(ImpresoFichaTest, ComplementarySheetIdentityBoxesAndOnlyTheDcBelow)
{
    t.exec(QStringLiteral("INSERT INTO D00SOL (Id, FSOLCIFNIF, FSOLNOMBRE) VALUES (2, 'B12345674', 'ACEITES SA')"));
    t.exec(QStringLiteral("UPDATE D00FIC SET FFICDC = '00042'"));
    struct Caso {
        QString cif, letraCif, numero, letraNif;
    };
    // The number is split into three boxes: 12345678Z gives a blank, 12345678 and Z, while
    // B12345674 gives B, 12345674 and a blank. One of the two letter boxes stays empty in each
    // case.
    for (const Caso& c : {Caso{kCif, "", "12345678", "Z"}, Caso{"B12345674", "B", "12345674", ""}}) {
        const ReportDocument doc = impreso<rptIncidenciasComplementarias>(false, c.cif);
        EXPECT_EQ(doc.value(1, QStringLiteral("txtLetraCif")), c.letraCif);
        EXPECT_EQ(doc.value(1, QStringLiteral("txtNumero")), c.numero);
        EXPECT_EQ(doc.value(1, QStringLiteral("txtLetraNif")), c.letraNif);
        // Holds for the company as well: the name printed is the one passed to the report, not the
        // ACEITES SA stored for that number.
        EXPECT_EQ(doc.value(1, QStringLiteral("txtNombre")), QStringLiteral("ANA PEREZ GIL"));
    }
    const ReportDocument doc = impreso<rptIncidenciasComplementarias>(false);
    EXPECT_EQ(doc.value(1, QStringLiteral("lblTitulo")),
              QStringLiteral("IMPRESO COMPLEMENTARIO DE REVISIÓN DE ERRORES."));
    EXPECT_EQ(doc.value(1, QStringLiteral("txtFicDC")), QStringLiteral("DC: 00042"));
    // This is a final print too, yet the form carries neither page number nor barcode; the code in
    // the line above is its only link to the main sheet.
    EXPECT_TRUE(doc.values(1, QStringLiteral("txtPagina")).isEmpty());
    EXPECT_TRUE(doc.values(1, QStringLiteral("barNIFyDC")).isEmpty());
    EXPECT_EQ(doc.values(1, QStringLiteral("txtFFIPNUMALM")).value(0), QStringLiteral("12"));
    EXPECT_EQ(doc.value(1, QStringLiteral("txtFdo")), QStringLiteral("ANA PEREZ GIL"));
    if (!qEnvironmentVariable("SURCANO_SHOTS").isEmpty())
        TextoPdf(doc, QStringLiteral("rptIncidenciasComplementarias"));
}

// ---- The print run

class ImprimirFichaTest : public ImpresoFichaTest {
protected:
    // Runs the real print routine with the fakes and the temporary folder in place of screen,
    // printer and disk. A cual of 0 stands for the first sheet, and bloquear says whether the run
    // handles the applicant's lock itself.
    ResultadoImpresionFicha imprime(bool borrador, bool bloquear = true, int cual = 0)
    {
        return ImprimeFicha({datos, prompter, vista, impresora, carpeta.path()}, kCif, cual ? cual : numero, borrador,
                            bloquear);
    }
    // Joins the fields that a print may change into one text, to be compared before and after. In
    // SQL joining a null gives null, so without ifnull a sheet with no code or print date would
    // lose the whole text.
    QString estado()
    {
        return fic(
            "FFICESTADO || '|' || ifnull(FFICDC, '') || '|' || ifnull(FFICFECIMP, '') || '|' || Fecha_Modificacion");
    }
    // Has no WHERE clause, so it depends on the applicant under test being the only row; the print
    // run tests add no other.
    QString bloqueo() { return t.scalar(QStringLiteral("SELECT ifnull(Bloqueo, '') FROM D00SOL")).toString(); }
    // Looks at files only, and also holds if the folder was never created, since listing a missing
    // folder gives an empty list.
    bool sinTemporales() const { return QDir(CarpetaImpresionFicha(carpeta.path())).entryList(QDir::Files).isEmpty(); }
    FakeReportSink vista;
    FakePrinterChoice impresora;
    QTemporaryDir carpeta;
};

TEST_F(ImprimirFichaTest, ADraftShowsBothFormsAndChangesNothing)
{
    // Taken before the run; the modification stamp is part of it, so a draft that touched the row
    // would show up even with the other fields unchanged.
    const QString antes = estado();
    EXPECT_EQ(imprime(true), ResultadoImpresionFicha::Impresa);
    ASSERT_EQ(vista.shown.size(), 2u);
    EXPECT_EQ(vista.shown[0].report, QStringLiteral("rptIncidencias"));
    EXPECT_EQ(vista.shown[1].report, QStringLiteral("rptIncidenciasComplementarias"));
    for (const auto& s : vista.shown) {
        EXPECT_EQ(s.caption, QStringLiteral("Impreso de revisión de errores"));
        EXPECT_FALSE(s.printed);
        EXPECT_EQ(s.document.value(1, QStringLiteral("txtFicDC")), QString());
        EXPECT_TRUE(s.document.values(1, QStringLiteral("barNIFyDC")).isEmpty());
    }
    EXPECT_EQ(impresora.dialogs, 0);
    EXPECT_EQ(estado(), antes);
    EXPECT_EQ(bloqueo(), QString());
    EXPECT_TRUE(prompter.log.isEmpty());
    EXPECT_TRUE(prompter.errors.isEmpty());

    // Without nut lines only the main sheet.
    t.exec(QStringLiteral("UPDATE D00FIA SET FFIACODPRD = '020'"));
    // The previews pile up from one run to the next, so the list is emptied before counting again.
    vista.shown.clear();
    EXPECT_EQ(imprime(true), ResultadoImpresionFicha::Impresa);
    ASSERT_EQ(vista.shown.size(), 1u);
    EXPECT_EQ(vista.shown[0].report, QStringLiteral("rptIncidencias"));
}

TEST_F(ImprimirFichaTest, AFinalPrintClosesTheSheetAndPrintsItsCodeOnBothForms)
{
    EXPECT_EQ(imprime(false), ResultadoImpresionFicha::Impresa);
    EXPECT_EQ(prompter.texts(), QStringList());
    for (const Error& e : prompter.errors) ADD_FAILURE() << e.description.toStdString();
    EXPECT_EQ(impresora.dialogs, 1);
    // The code is worked out during the print, so the test checks its length and then uses the
    // stored value as the reference for everything that was printed.
    const QString dc = fic("FFICDC");
    ASSERT_EQ(dc.size(), 5);
    EXPECT_EQ(
        fic("FFICESTADO || '|' || FFICFECVER || '|' || FFICNUMVER || '|' || FFICFECIMP"),
        QStringLiteral("2|010213|%1|%2").arg(Funciones::iVersionPrograma()).arg(datos.hoy().toString(Qt::ISODate)));
    EXPECT_TRUE(sinTemporales());
    EXPECT_EQ(bloqueo(), QString());
    ASSERT_EQ(impresora.received.size(), 2u);
    EXPECT_EQ(impresora.received[0].settings.jobName, QStringLiteral("ANA PEREZ GIL (Ficha de incidencias 1)"));
    EXPECT_EQ(impresora.received[1].settings.jobName, QStringLiteral("ANA PEREZ GIL (Ficha de incidencias 2)"));
    EXPECT_EQ(impresora.received[0].settings.printer, QStringLiteral("Impresora de la oficina"));
    for (const auto& r : impresora.received) {
        EXPECT_EQ(r.orientation, Orientation::Landscape);
        // One match per page means that the code stands on each page of both forms, not merely
        // somewhere in the print job.
        EXPECT_EQ(r.dump.count(QStringLiteral("txtFicDC: DC: ") + dc), r.pages);
    }
    EXPECT_GE(impresora.received[0].pages, 2);
    EXPECT_EQ(impresora.received[0].dump.count(QStringLiteral("txtPagina: ")), impresora.received[0].pages);
    EXPECT_TRUE(impresora.received[0].dump.contains(QStringLiteral("barNIFyDC: 12345678Z") + dc));
    EXPECT_FALSE(impresora.received[1].dump.contains(QStringLiteral("barNIFyDC")));
    EXPECT_FALSE(impresora.received[1].dump.contains(QStringLiteral("txtPagina")));
    EXPECT_TRUE(prompter.log.isEmpty());
    EXPECT_TRUE(prompter.errors.isEmpty());

    // Printed again once remitted with another code: it stays remitted, the forms carry the code its block gives,
    // and the clerk is told before they print.
    t.exec(QStringLiteral("UPDATE D00FIC SET FFICESTADO = 3, FFICDC = '00042', FFICFECIMP = '2013-01-01'"));
    impresora.received.clear();
    EXPECT_EQ(imprime(false), ResultadoImpresionFicha::Impresa);
    // The sheet's lines haven't changed since the first print, so the same code must come out
    // again and take the place of 00042, with today as the print date.
    EXPECT_EQ(fic("FFICESTADO || '|' || FFICDC || '|' || FFICFECIMP"),
              QStringLiteral("3|%1|%2").arg(dc, datos.hoy().toString(Qt::ISODate)));
    // The notice takes both codes as numbers, hence 42 here and not 00042.
    EXPECT_EQ(prompter.texts(),
              QStringList{Remesar::AvisoRemesadaConOtroCodigo(
                  QStringLiteral("La ficha %1 de ANA PEREZ GIL (12345678Z)").arg(numero), dc.toLong(), 42)});
    ASSERT_EQ(impresora.received.size(), 2u);
    EXPECT_TRUE(impresora.received[0].dump.contains(QStringLiteral("barNIFyDC: 12345678Z") + dc));
}

TEST_F(ImprimirFichaTest, CancelOrRefusalStoresNothingAndReleasesTheLock)
{
    const QString antes = estado();
    // The dialog is opened once and cancelled, so the run has already passed its checks and must
    // undo its hold on the applicant without storing a code.
    impresora.cancel = true;
    EXPECT_EQ(imprime(false), ResultadoImpresionFicha::NadaHecho);
    EXPECT_EQ(impresora.dialogs, 1);
    EXPECT_TRUE(impresora.received.empty());
    EXPECT_EQ(estado(), antes);
    EXPECT_EQ(bloqueo(), QString());

    // A sheet with no line: the check's message, nothing printed or stored.
    impresora.cancel = false;
    // Reads the second sheet by its own number, to be compared after the refused print.
    const QString segundaAntes =
        t.scalar(QStringLiteral("SELECT FFICESTADO || ifnull(FFICDC, '') FROM D00FIC WHERE FFICNUMERO = %1")
                     .arg(segunda.numero))
            .toString();
    EXPECT_EQ(imprime(false, true, segunda.numero), ResultadoImpresionFicha::NadaHecho);
    // A single message in the log also shows that the cancelled dialog above said nothing, because
    // the log has not been cleared in between.
    ASSERT_EQ(prompter.log.size(), 1);
    EXPECT_EQ(prompter.log[0].text,
              QStringLiteral("Ficha sin usos, ni ganadería ni otras incidencias\r\n\r\nLa ficha no se imprimirá"));
    EXPECT_TRUE(impresora.received.empty());
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT FFICESTADO || ifnull(FFICDC, '') FROM D00FIC WHERE FFICNUMERO = %1")
                           .arg(segunda.numero))
                  .toString(),
              segundaAntes);
    EXPECT_TRUE(sinTemporales());
    EXPECT_EQ(bloqueo(), QString());
}

TEST_F(ImprimirFichaTest, AnApplicantLockedElsewhereIsAskedForAndCancelLeavesTheSheet)
{
    const QString antes = estado();
    // The other user is set up in two places under the same 0002: a presence, held in a local for
    // the whole test, and the lock column of the applicant.
    HeldFile otro = Presence::take(t.folder(), QStringLiteral("0002"), nullptr);
    t.exec(QStringLiteral("UPDATE D00SOL SET Bloqueo = '0002'"));
    // Retry makes the run try the lock again, and as it is still taken the question comes back;
    // Cancel then ends it. That is why the same text is expected twice.
    prompter.answers = {Answer::Retry, Answer::Cancel};
    EXPECT_EQ(imprime(false), ResultadoImpresionFicha::NadaHecho);
    const QString pregunta = QStringLiteral(
        "El solicitante 12345678Z 'ANA PEREZ GIL' está actualmente bloqueado por otro usuario.\r¿Desea intentarlo de nuevo?");
    EXPECT_EQ(prompter.texts(), QStringList(2, pregunta));
    EXPECT_EQ(prompter.log[0].icon, Icon::Question);
    // The lock is asked for before the printer, so giving up never gets as far as the dialog.
    EXPECT_EQ(impresora.dialogs, 0);
    EXPECT_EQ(estado(), antes);
    // The run must leave alone a lock it didn't obtain: the column still names the other user.
    EXPECT_EQ(bloqueo(), QStringLiteral("0002"));

    // From a sheet's own tab the open sheet holds the lock: none is taken or released.
    t.exec(QStringLiteral("UPDATE D00SOL SET Bloqueo = NULL"));
    prompter.log.clear();
    EXPECT_EQ(imprime(true, false), ResultadoImpresionFicha::Impresa);
    EXPECT_TRUE(prompter.log.isEmpty());
}

}  // namespace
