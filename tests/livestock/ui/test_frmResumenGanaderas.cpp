/*
 * Tests the livestock summary window against a seeded database: which findings its grid shows,
 * when its amounts page can be used, and which report each page prints. Rows are seeded before the
 * window loads, because loading runs the checks over what is stored. Printing follows the current
 * tab: page 0 gives the list of findings, page 1 the summary of amounts. A fake sink in the
 * fixture collects the reports, so the tests read captions and field values straight from the
 * document.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QTreeView>
#include <QLineEdit>
#include <QTabWidget>
#include <QTemporaryDir>

#include "livestock/ganaderia_fixture.h"
#include "livestock/resumen_primas.h"
#include "livestock/ui/frmResumenGanaderas.h"
#include "shell/report/report_render.h"
#include "shell/ui/datagrid.h"
#include "support/fake_report_sink.h"
#include "support/ventanas_test.h"

namespace {

// gtest builds a new fixture object for each test, so the report sink starts empty and a count of
// one shown report refers to that test's own print.
class VentanaResumenGanaderas : public ::testing::Test, public GanaderiaFixture {
protected:
    // Reads one column from top to bottom, so a test can compare it with a single list. A null
    // cell comes out as an empty string, which compares equal to QString().
    QStringList columna(DataGrid* g, int c)
    {
        QStringList out;
        for (int r = 0; r < g->rowCount(); ++r) out << g->model()->value(r, c).toString();
        return out;
    }
    void abre(frmResumenGanaderas& w)
    {
        // Carga takes no arguments, so these fields have to be filled first. The name reappears in
        // the printed title. The window only gets the address of the sink, which outlives it
        // because the window is local to the test body.
        w.LetCifNif = cif;
        w.LetSolicitud = sol;
        w.LetNombreSolicitante = QStringLiteral("ROBLES ANA");
        w.informes = &informes;
        w.Carga();
    }
    FakeReportSink informes;
};

TEST_F(VentanaResumenGanaderas, LoadingRunsTheChecksAndShowsTheirGFindings)
{
    solicitud({});
    pgr(cif, sol);
    // The holding code has 123 after ES03, while the municipality stored here is 124. That
    // mismatch is what raises finding 1015.
    explotacion(cif, 1, QStringLiteral("ES031231234567"), 1, 0, 0, QStringLiteral("124"));
    linea(cif, sol, 1, QStringLiteral("ES031231234567"), 1);
    // A finding of another type stays out of the window.
    fila(QStringLiteral("D00ERR"), {{QStringLiteral("FERRTIPERR"), QStringLiteral("S")},
                                    {QStringLiteral("FERRCODERR"), 204},
                                    {QStringLiteral("FERRNOMBRE"), QStringLiteral("Sup")}});
    frmResumenGanaderas w(datos, prompter);
    abre(w);
    // One finding takes two rows: the first has the code and the message, the second an empty code
    // and the details of the holding.
    EXPECT_EQ(columna(w.dbgErrores, 0), (QStringList{QStringLiteral("1015"), QString()}));
    EXPECT_EQ(columna(w.dbgErrores, 1),
              (QStringList{QStringLiteral("El código de la explotación no corresponde a su municipio. "),
                           QStringLiteral("Explotación: ES031231234567 Municipio: 124")}));
    // The amount after a livestock run is 0: the amounts page is disabled.
    EXPECT_EQ(w.txtImpvacaE->text(), QStringLiteral("0,00"));
    EXPECT_EQ(w.txtTotalE->text(), QStringLiteral("0,00"));
    EXPECT_FALSE(w.vstResumenGanaderas->isTabEnabled(1));
    EXPECT_EQ(w.vstResumenGanaderas->currentIndex(), 0);
    EXPECT_TRUE(prompter.errors.isEmpty());
    // The window must be sized, shown and its events processed before widths are compared, as the
    // header and the viewport get their final sizes only through layout.
    w.resize(900, 520);
    w.show();
    QApplication::processEvents();
    // The grid leaves no empty space and a description can be read whole in its tip.
    EXPECT_GE(w.dbgErrores->view()->header()->length(), w.dbgErrores->view()->viewport()->width());
    EXPECT_EQ(w.dbgErrores->model()->indexOfDataRow(1).siblingAtColumn(1).data(Qt::ToolTipRole).toString(),
              QStringLiteral("Explotación: ES031231234567 Municipio: 124"));
    VentanasTest::guardaImagen(&w, "frmResumenGanaderas");

    // Page 0 is still current, so this prints the findings.
    w.Imprimir();
    // ASSERT rather than EXPECT, as the next line indexes the list and must not run on an empty
    // one.
    ASSERT_EQ(informes.shown.size(), 1u);
    const auto& listado = informes.shown[0];
    EXPECT_EQ(listado.caption, QStringLiteral("Listado de errores de ganadería"));
    EXPECT_EQ(listado.document.values(1, QStringLiteral("txtCriterio")),
              (QStringList{QStringLiteral("1015"), QString()}));
    EXPECT_EQ(listado.document.value(1, QStringLiteral("lblTitulo3")),
              QStringLiteral("Solicitante:11111111H ROBLES ANA      Nº solicitud: 1"));
    QTemporaryDir pdf;
    ASSERT_TRUE(pdf.isValid());
    EXPECT_FALSE(ReportRender::writePdf(listado.document, pdf.filePath(QStringLiteral("rptErroresGanaderia.pdf"))));
}

// Each finding is read whole under the list as the clerk goes through it with the keys.
TEST_F(VentanaResumenGanaderas, EachFindingIsReadWholeUnderTheListFromTheKeyboard)
{
    solicitud({});
    pgr(cif, sol);
    explotacion(cif, 1, QStringLiteral("ES031231234567"), 1, 0, 0, QStringLiteral("124"));
    linea(cif, sol, 1, QStringLiteral("ES031231234567"), 1);
    frmResumenGanaderas w(datos, prompter);
    abre(w);
    ASSERT_EQ(w.dbgErrores->rowCount(), 2);
    w.resize(900, 520);
    EXPECT_EQ(VentanasTest::textoCompletoSigue(&w, w.dbgErrores->view(), 1), QStringList());
    VentanasTest::guardaImagen(&w, "frmResumenGanaderas_texto_completo");
}

TEST_F(VentanaResumenGanaderas, AnAmountPrintsOnTheAmountsPageAndItsReport)
{
    // The limit lies just above one half: 0.5 does not count as an amount and 0.51 does, while a
    // negative value such as -0.4 does not either. Streaming the value names the case that fails.
    for (const auto& [importe, habilitada] : {std::pair{0.5, false}, {0.51, true}, {1234.5, true}, {-0.4, false}})
        EXPECT_EQ(Ganaderia::HayImporteGanaderia(importe), habilitada) << importe;

    solicitud({});
    Error e;
    EXPECT_DOUBLE_EQ(Ganaderia::ImporteGanaderia(datos, cif, sol, e), 99.5);
    // No application 7 is created in this test, and the amount read for it is 0.
    EXPECT_EQ(Ganaderia::ImporteGanaderia(datos, cif, 7, e), 0);
    // The report reads the stored amount whatever the window shows.
    frmResumenGanaderas w(datos, prompter);
    // Carga is not called here. The first test finds the amount at 0 after a load, whereas this
    // one needs the stored 99.5 to reach the report.
    w.LetCifNif = cif;
    w.LetSolicitud = sol;
    w.informes = &informes;
    w.vstResumenGanaderas->setCurrentIndex(1);
    w.Imprimir();
    ASSERT_EQ(informes.shown.size(), 1u);
    const ReportDocument& doc = informes.shown[0].document;
    EXPECT_EQ(informes.shown[0].caption, QStringLiteral("Resumen de importes de ganadería"));
    EXPECT_EQ(doc.value(1, QStringLiteral("txtImpVacas")), QStringLiteral("99,5"));
    EXPECT_EQ(doc.value(1, QStringLiteral("txtTotalPrimas")), QStringLiteral("99,5"));
    // A measure without an amount prints as blank, not as a zero.
    EXPECT_TRUE(doc.value(1, QStringLiteral("txtMedida6")).isEmpty());
    QTemporaryDir pdf;
    ASSERT_TRUE(pdf.isValid());
    EXPECT_FALSE(ReportRender::writePdf(doc, pdf.filePath(QStringLiteral("rptResumenImportesGan.pdf"))));
}

}  // namespace
