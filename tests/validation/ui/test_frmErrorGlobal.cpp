/*
 * These tests open the windows that list the findings of one control and read them through the
 * grid's model and the toolbar actions. The data goes one way: the fixture seeds applications and
 * lines, loads the enclosures, runs the control and leaves its findings in resultado, which
 * SetParcela turns into grid rows. Printing goes to a FakeReportSink, which keeps the report name,
 * caption and document for the test to inspect.
 */
#include <QAction>
#include <QApplication>
#include <QFont>
#include <QImage>
#include <QLabel>
#include <QTableView>
#include <QToolBar>

#include <gtest/gtest.h>

#include "shell/report/report_export.h"
#include "support/fake_report_sink.h"
#include "validation/errores_globales_fixture.h"
#include "validation/ui/frmErrorGlobal.h"
#include "support/ventanas_test.h"

namespace {

// The printed report is searched further down for "fldCifNif: 22222222J", spelled out there, so
// the two must change together.
const QString kCifVentana = QStringLiteral("22222222J");

// One applicant's four counted 0.5 ha lines on an enclosure of 1.00 eligible ha: two 310 findings.
void dos310(ErroresGlobalesFixture& f)
{
    f.solicitud(kCifVentana, 1, QStringLiteral("ANA"), QStringLiteral("LOPEZ"), QString());
    // 4 x 0.5 = 2 ha sown on 1 ha. The last grid line of the 310 and 313 windows is expected to
    // end in that sum, "Sup Semb:2".
    for (int p = 1; p <= 4; ++p) f.linea(kCifVentana, 1, {.parcela = p, .sembrada = 0.5});
    f.abreSigpacCompleto({ErroresGlobalesFixture::recintoSigpac(2, 100, 100)});
}

QString celdaErrores(QTableView* g, int fila, int columna, int rol = Qt::DisplayRole)
{
    return g->model()->index(fila, columna).data(rol).toString();
}

TEST(frmErrorGlobalTest, TheGridShowsTheLinesWithTheHeaderLinesHighlighted)
{
    ErroresGlobalesFixture f;
    // Two applicants with 0.6 ha each, 1.2 ha together. Control 204 has to report them, or the
    // window would have nothing to show.
    f.solicitud(kCifVentana, 1);
    f.linea(kCifVentana, 1, {.sembrada = 0.6});
    f.solicitud(QStringLiteral("33333333P"), 1);
    f.linea(QStringLiteral("33333333P"), 1, {.parcela = 2, .sembrada = 0.6});
    f.abreSigpacCompleto({ErroresGlobalesFixture::recintoSigpac(2, 100)});
    ASSERT_TRUE(f.control(204));

    // Declared before the window that receives its address, so it is destroyed after it.
    FakeReportSink informes;
    frmError204 v(&informes);
    v.SetParcela(f.resultado);
    EXPECT_EQ(v.windowTitle(), QStringLiteral("Error 204"));
    EXPECT_EQ(v.tlbError->objectName(), QStringLiteral("tlbError204"));
    EXPECT_EQ(v.lblErrores->text(),
              QStringLiteral("Recuerde que los datos con los que se harán los controles administrativos previos a la "
                             "resolución de los expedientes serán los vigentes a 31/12/2012, por lo que los mensajes "
                             "que siguen son solamente orientativos."));
    // The grid is compared with the lines this function builds from the same findings. The row
    // count is asserted first, as the loop reads indexes 0 to 2.
    const QList<::Validacion::LineaErrores> lineas = ::Validacion::LineasError204(f.resultado);
    ASSERT_EQ(v.dbgErrores->model()->rowCount(), 3);
    ASSERT_EQ(v.dbgErrores->model()->columnCount(), 2);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(celdaErrores(v.dbgErrores, i, 0), lineas[i].codigo);
        EXPECT_EQ(celdaErrores(v.dbgErrores, i, 1), lineas[i].texto);
        // Every column of a header line takes the header style.
        for (int c = 0; c < 2; ++c) {
            const QVariant fuente = v.dbgErrores->model()->index(i, c).data(Qt::FontRole);
            EXPECT_EQ(fuente.isValid() && fuente.value<QFont>().bold(), i == 0);
            EXPECT_EQ(v.dbgErrores->model()->index(i, c).data(Qt::BackgroundRole).isValid(), i == 0);
        }
    }
    EXPECT_EQ(celdaErrores(v.dbgErrores, 0, 0), QStringLiteral("204"));

    // A picture of the window, for a look by eye when SURCANO_SHOTS names a folder.
    v.show();
    // Lets the pending show and layout events run before the window is grabbed.
    QApplication::processEvents();
    const QImage imagen = v.grab().toImage();
    ASSERT_FALSE(imagen.isNull());
    const QString carpeta = qEnvironmentVariable("SURCANO_SHOTS");
    if (!carpeta.isEmpty()) imagen.save(carpeta + QStringLiteral("/frmError204.png"));

    // trigger() runs the connected slot before it returns, so the sink can be read on the next
    // line.
    v.herramienta(QStringLiteral("ID_Imprimir"))->trigger();
    ASSERT_EQ(informes.shown.size(), 1u);
    EXPECT_EQ(informes.shown[0].report, QStringLiteral("rptError204"));
    EXPECT_EQ(informes.shown[0].caption, QStringLiteral("Error 204"));
    EXPECT_TRUE(ReportExport::dump(informes.shown[0].document).contains(QStringLiteral("fldCodErr: 204")));
}

// Each line is read whole under the list from the keyboard, the first one as the window opens.
TEST(frmErrorGlobalTest, EachLineIsReadWholeUnderTheListFromTheKeyboard)
{
    ErroresGlobalesFixture f;
    dos310(f);
    ASSERT_TRUE(f.control(310));
    frmError310 v;
    v.SetParcela(f.resultado);
    v.resize(760, 480);
    ASSERT_NE(v.findChild<TextoCompleto*>(), nullptr);
    // The grid text is trimmed before comparing, as the full-text box shows it without outer
    // spaces.
    EXPECT_EQ(v.findChild<TextoCompleto*>()->texto()->toPlainText(), celdaErrores(v.dbgErrores, 0, 1).trimmed());
    EXPECT_EQ(VentanasTest::textoCompletoSigue(&v, v.dbgErrores, 1), QStringList());
    VentanasTest::guardaImagen(&v, "frmError310_texto_completo");
}

TEST(frmErrorGlobalTest, TwoFindingsOfOneApplicantShowOneHeaderLine)
{
    ErroresGlobalesFixture f;
    dos310(f);
    ASSERT_TRUE(f.control(310));
    for (const bool con310 : {true, false}) {
        SCOPED_TRACE(con310);
        FakeReportSink informes;
        // Held through the base class so that one body checks both windows over the same findings.
        std::unique_ptr<frmErrorGlobal> v;
        if (con310)
            v = std::make_unique<frmError310>(&informes);
        else
            v = std::make_unique<frmError313>(&informes);
        v->SetParcela(f.resultado);
        const QString nombre = con310 ? QStringLiteral("310") : QStringLiteral("313");
        EXPECT_EQ(v->windowTitle(), QStringLiteral("Error ") + nombre);
        // One header plus two findings. A header repeated for each finding would give four rows.
        ASSERT_EQ(v->dbgErrores->model()->rowCount(), 3);
        // The code comes from the finding, not from the window: the 313 window shows 310 here too.
        EXPECT_EQ(celdaErrores(v->dbgErrores, 0, 0), QStringLiteral("310"));
        EXPECT_TRUE(celdaErrores(v->dbgErrores, 0, 1).endsWith(QStringLiteral(" Solicitud:1")));
        EXPECT_EQ(celdaErrores(v->dbgErrores, 1, 0), QString());
        // Only the 310 window names the enclosure, number 2 in dos310; the 313 window must leave
        // it out.
        EXPECT_EQ(celdaErrores(v->dbgErrores, 1, 1).contains(QStringLiteral(" Rec:2")), con310);
        EXPECT_TRUE(celdaErrores(v->dbgErrores, 2, 1).endsWith(QStringLiteral("Sup Semb:2")));
        v->herramienta(QStringLiteral("ID_Imprimir"))->trigger();
        ASSERT_EQ(informes.shown.size(), 1u);
        EXPECT_EQ(informes.shown[0].report, QStringLiteral("rptError") + nombre);
        EXPECT_EQ(informes.shown[0].caption, QStringLiteral("Error ") + nombre);
        // The printed report groups as the grid does, with the applicant once for both findings.
        EXPECT_EQ(ReportExport::dump(informes.shown[0].document).count(QStringLiteral("fldCifNif: 22222222J")), 1);
        v->herramienta(QStringLiteral("ID_Salir"))->trigger();
        EXPECT_EQ(v->result(), QDialog::Rejected);
    }
}

}  // namespace
