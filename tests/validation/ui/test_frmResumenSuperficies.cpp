/*
 * Checks the window that lists the stored results of an area declaration: a page of findings, and
 * a page of single payment areas, entitlements and amounts. Most tests store rows through the
 * inherited fixture, open the window with abre, then read its grids back as displayed text with
 * columna and visibles and compare them with literals. Print requests are recorded in informes and
 * messages in prompter, both handed to the window when it is built, so the tests can inspect them
 * afterwards. One test goes through the entry point registry instead, and so has to close the
 * window from a timer while the call is still running.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QHeaderView>
#include <QLineEdit>
#include <QSettings>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>

#include "shell/session/entry_points.h"
#include "shell/ui/datagrid.h"
#include "shell/ui/registro_entradas.h"
#include "support/fake_report_sink.h"
#include "support/ventanas_test.h"
#include "validation/entradas_validacion.h"
#include "validation/resumen_superficies_fixture.h"
#include "validation/ui/frmErrorGlobal.h"
#include "validation/ui/frmResumenSuperficies.h"

namespace {

// GoogleTest builds a new object for each test, so the recorded reports and messages start empty
// and the size checks can expect exactly one. The database, the prompter and the helpers that
// store rows come from the second base.
class VentanaResumenSuperficies : public ::testing::Test, public ResumenSuperficiesFixture {
protected:
    // The stored results of a closed application (the window's run leaves them as they are).
    void guardados()
    {
        // Stored before finding 31, although the grid is expected to list 31 first, so the tests
        // also cover the order of the rows. This is the one row here with a location: polygon 7,
        // parcel 120, enclosure 3, form 1, parcel number 4.
        hallazgo(204, 2, 0, QStringLiteral("Recinto declarado por otro solicitante. "), QStringLiteral("03"),
                 QStringLiteral("005"), 7, 120, 3, 1, 4);
        // Same code and second argument as the row above, with 1 in place of 0 as the third: a
        // continuation line, whose code the grid leaves blank.
        hallazgo(204, 2, 1, QStringLiteral("Solicitante: 22222222J"));
        hallazgo(31, 1, 0, QStringLiteral("Falta la declaración de derechos."));
        // The six rows add up as the page shows them: 1.5 in the first group, closed by its RT
        // row, 1234.25 in the second, closed by its NT row, and 1.5 + 1234.25 = 1235.75 in the TT
        // row. The R row has area 0 to prove that a zero area is shown blank.
        areaRPU(1, QStringLiteral("S"), QStringLiteral("025"), 1.5);
        areaRPU(1, QStringLiteral("S"), QStringLiteral("025"), 1.5, QStringLiteral("RT"));
        areaRPU(2, QStringLiteral("S"), QStringLiteral("001"), 1234.25);
        areaRPU(2, QStringLiteral("R"), QStringLiteral("002"), 0, {}, QStringLiteral("020"));
        areaRPU(2, QStringLiteral("S"), QStringLiteral("002"), 1234.25, QStringLiteral("NT"));
        areaRPU(3, QStringLiteral("S"), QStringLiteral("002"), 1235.75, QStringLiteral("TT"));
        // One entitlement in use with an amount and one unused with none, so that both Si and No,
        // and both 1.500,00 and 0,00, appear in the grid.
        derechoUsado(1, 2, 5, 1500, 0, 1, 85);
        derechoUsado(2, 1, 2, 0, QVariant(), 0, 0);
        // There is no WHERE, so this reaches whatever D00DE3 rows the fixture made. The special
        // and provisional amounts are left unset on purpose: their fields are expected to show
        // 0,00.
        t.exec(QStringLiteral("UPDATE D00DE3 SET FDE3IMPRPURET = 0, FDE3IMPRPUNOR = 1500, FDE3IMPRPU = 1500"));
        cierra();
    }
    // Sets the applicant and the application before Carga, the same three properties the entry
    // test passes by name. It does not show the window; a test that depends on real layout calls
    // show itself.
    void abre(frmResumenSuperficies& w)
    {
        w.LetCifNif = kCif;
        w.LetSolicitud = kSol;
        w.LetNombreSolicitante = QStringLiteral("PEREZ GIL JUAN");
        w.Carga();
    }
    // The texts a grid column shows, row by row.
    static QStringList columna(DataGrid* g, const QString& clave)
    {
        // Looks the column up by its key, not its caption, and reads the display role, so numbers
        // come back formatted, such as 1.234,25, and blanked cells as empty strings.
        const int c = g->columnIndex(clave);
        QStringList out;
        for (int r = 0; r < g->model()->rowCount(); ++r) out << g->model()->index(r, c).data().toString();
        return out;
    }
    // Returns captions in the model's column order, so hiding a column changes the result but
    // dragging one to another place does not.
    static QStringList visibles(DataGrid* g)
    {
        QStringList out;
        for (int c = 0; c < g->columnCount(); ++c)
            if (!g->view()->isColumnHidden(c)) out << g->model()->headerData(c, Qt::Horizontal).toString();
        return out;
    }
    void foto(QWidget& w, const QString& nombre)
    {
        // Pictures are taken only on request: with the variable unset or empty this returns at
        // once and the test leaves no files.
        const QString carpeta = qEnvironmentVariable("SURCANO_SHOTS");
        if (carpeta.isEmpty()) return;
        QDir().mkpath(carpeta);
        w.grab().save(carpeta + QLatin1Char('/') + nombre);
    }
    FakeReportSink informes;
};

TEST_F(VentanaResumenSuperficies, TheFindingsGridBlanksZerosAndContinuationCodes)
{
    guardados();
    frmResumenSuperficies w(datos, &prompter, &informes);
    abre(w);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Resumen de la declaración de superficies"));
    EXPECT_EQ(w.lblSolicitante->text(), QStringLiteral(" Solicitante: 11111111H PEREZ GIL JUAN Solicitud: 1"));
    EXPECT_EQ(w.vstResumenSuperficies->currentIndex(), 0);
    EXPECT_EQ(w.vstResumenSuperficies->tabText(0), QStringLiteral("&Errores"));
    EXPECT_EQ(w.vstResumenSuperficies->tabText(1), QStringLiteral("&Pago Único"));
    EXPECT_TRUE(w.lblErrores->text().startsWith(QStringLiteral("Estos errores pueden ser motivo")));
    EXPECT_EQ(visibles(w.dbgErrores),
              (QStringList{QStringLiteral("Criterio"), QStringLiteral("Descripción"), QStringLiteral("Provincia"),
                           QStringLiteral("Municipio"), QStringLiteral("Polígono"), QStringLiteral("Parcela"),
                           QStringLiteral("Recinto"), QStringLiteral("Impreso"), QStringLiteral("Nº Par")}));
    EXPECT_EQ(columna(w.dbgErrores, QStringLiteral("Criterio")),
              (QStringList{QStringLiteral("31"), QStringLiteral("204"), QString()}));
    // Row 0 is finding 31, stored without a location, and row 2 is the continuation of 204; both
    // must be blank, while row 1 keeps its numbers.
    for (const char* c : {"Poligono", "Parcela", "Recinto", "Impreso", "NumPar"}) {
        const QStringList celdas = columna(w.dbgErrores, QLatin1String(c));
        // ASSERT ends the test here, because the next lines index up to 2 and a shorter list would
        // be read past its end.
        ASSERT_EQ(celdas.size(), 3) << c;
        EXPECT_TRUE(celdas[0].isEmpty() && celdas[2].isEmpty()) << c;
        EXPECT_FALSE(celdas[1].isEmpty()) << c;
    }
    EXPECT_EQ(columna(w.dbgErrores, QStringLiteral("Parcela"))[1], QStringLiteral("120"));
    EXPECT_TRUE(prompter.errors.isEmpty());
    w.resize(1040, 600);
    foto(w, QStringLiteral("frmResumenSuperficies_errores.png"));

    // The tool prints the page in view. The findings page is current here, so the findings report
    // is expected; the single payment test switches to page 1 and gets the other one.
    w.pulsaHerramienta(QStringLiteral("ID_Imprimir"));
    ASSERT_EQ(informes.shown.size(), 1u);
    EXPECT_EQ(informes.shown[0].report, QStringLiteral("rptErroresSuperficie"));
    EXPECT_EQ(informes.shown[0].caption, QStringLiteral("Listado de errores de la declaración de superficies"));
    EXPECT_EQ(informes.shown[0].document.values(1, QStringLiteral("txtCriterio")),
              (QStringList{QStringLiteral("31"), QStringLiteral("204"), QString()}));
}

TEST_F(VentanaResumenSuperficies, ALongFindingIsReadWholeAndTheGridLeavesNoEmptySpace)
{
    const QString largo =
        QStringLiteral("Recinto declarado por otro solicitante con una superficie que supera la "
                       "admisible del recinto en el SIGPAC de la campaña y sin alegación presentada.");
    hallazgo(204, 1, 0, largo, QStringLiteral("03"), QStringLiteral("005"), 7, 120, 3, 1, 4);
    cierra();
    frmResumenSuperficies w(datos, &prompter, &informes);
    abre(w);
    w.resize(1040, 640);
    // Column widths depend on the real viewport, so the window is shown and its pending events are
    // handled before anything is measured.
    w.show();
    QApplication::processEvents();
    const QTreeView* v = w.dbgErrores->view();
    // The columns together must be at least as wide as the viewport, otherwise an empty strip
    // would remain at the right.
    EXPECT_GE(v->header()->length(), v->viewport()->width());
    const QModelIndex celda = w.dbgErrores->model()->indexOfDataRow(0).siblingAtColumn(
        w.dbgErrores->columnIndex(QStringLiteral("Descripcion")));
    // Makes sure the text really is cut in its column; if it fitted, the tip check below would
    // prove little.
    EXPECT_LT(v->header()->sectionSize(celda.column()), v->fontMetrics().horizontalAdvance(largo));
    EXPECT_EQ(celda.data(Qt::ToolTipRole).toString(), largo);
    // Only the description has a tip; the window's width is no layout of the user's.
    EXPECT_FALSE(celda.siblingAtColumn(0).data(Qt::ToolTipRole).isValid());
    w.resize(1200, 640);
    QApplication::processEvents();
    EXPECT_GE(v->header()->length(), v->viewport()->width());
    // The columns have just been refitted to a wider window. Had that been stored as a width
    // chosen by the user, this key would exist.
    EXPECT_FALSE(QSettings().contains(QStringLiteral("dbgErrores/ColWidth9")));
    w.resize(1040, 640);
    QApplication::processEvents();
    w.grab().save(QDir::temp().filePath(QStringLiteral("surcano_frmResumenSuperficies_errores.png")));
}

// Each finding is read whole under the list as the clerk goes through it with the keys, however narrow the column.
TEST_F(VentanaResumenSuperficies, EachFindingIsReadWholeUnderTheListFromTheKeyboard)
{
    guardados();
    hallazgo(
        31, 76, 0,
        QStringLiteral(
            "Ha solicitado la indemnización compensatoria en zona de montaña (ZM) y no declara superficie con la línea de ayuda correspondiente."));
    frmResumenSuperficies w(datos, &prompter, &informes);
    abre(w);
    w.resize(1040, 640);
    // The helper returns a list of texts, and an empty list is the passing result.
    EXPECT_EQ(VentanasTest::textoCompletoSigue(&w, w.dbgErrores->view(),
                                               w.dbgErrores->columnIndex(QStringLiteral("Descripcion"))),
              QStringList());
    w.dbgErrores->setCurrentRow(1);  // the long one, for a look
    VentanasTest::guardaImagen(&w, "frmResumenSuperficies_texto_completo");
}

TEST_F(VentanaResumenSuperficies, TheSinglePaymentPageShowsAreasEntitlementsAndAmounts)
{
    guardados();
    frmResumenSuperficies w(datos, &prompter, &informes);
    abre(w);
    EXPECT_EQ(visibles(w.dbgImporteRPU), (QStringList{QStringLiteral("S/R"), QStringLiteral("Cultivo"),
                                                      QStringLiteral("Municipio"), QStringLiteral("Superficie")}));
    // Total rows carry a caption in place of a municipality, and the R row shows the name for 020,
    // not the one its neighbours share. The page is not yet the current tab, so its grids must be
    // filled by Carga and not on switching to it.
    EXPECT_EQ(columna(w.dbgImporteRPU, QStringLiteral("Municipio")),
              (QStringList{QStringLiteral("VILLANUEVA DE ALTAVERA"), QStringLiteral("Justifica RETIRADA"),
                           QStringLiteral("VILLANUEVA DE ALTAVERA"), QStringLiteral("CASTRILLO DE ALTAVERA"),
                           QStringLiteral("Justifica NORMALES"), QStringLiteral("Derechos Totales")}));
    EXPECT_EQ(columna(w.dbgImporteRPU, QStringLiteral("Superficie")),
              (QStringList{QStringLiteral("1,50"), QStringLiteral("1,50"), QStringLiteral("1.234,25"), QString(),
                           QStringLiteral("1.234,25"), QStringLiteral("1.235,75")}));
    EXPECT_EQ(
        columna(w.dbgImporteRPU, QStringLiteral("SR")),
        (QStringList{QStringLiteral("S"), QString(), QStringLiteral("S"), QStringLiteral("R"), QString(), QString()}));
    // One style name per row, in grid order; a total takes the style of its group with Total in
    // front, and the grand total shares that of the normal group.
    EXPECT_EQ(w.estilosImporteRPU, (QStringList{QStringLiteral("Retirada"), QStringLiteral("Total Retirada"),
                                                QStringLiteral("Normales"), QStringLiteral("Normales"),
                                                QStringLiteral("Total Normales"), QStringLiteral("Total Normales")}));
    EXPECT_EQ(visibles(w.dbgDerechosUsados),
              (QStringList{QStringLiteral("Derecho"), QStringLiteral("Tipo"), QStringLiteral("Superficie"),
                           QStringLiteral("Importe"), QStringLiteral("Usado"), QStringLiteral("Cobra %")}));
    EXPECT_EQ(columna(w.dbgDerechosUsados, QStringLiteral("Importe")),
              (QStringList{QStringLiteral("1.500,00"), QStringLiteral("0,00")}));
    EXPECT_EQ(columna(w.dbgDerechosUsados, QStringLiteral("Usado")),
              (QStringList{QStringLiteral("Si"), QStringLiteral("No")}));
    EXPECT_EQ(w.estilosDerechosUsados, (QStringList{QStringLiteral("Normales"), QStringLiteral("Normal")}));
    // An empty amount and an applicant without a provisional amount show zero.
    EXPECT_EQ((QStringList{w.txtDe3ImpRpuRet->text(), w.txtDe3ImpRpuNor->text(), w.txtDe3ImpRpuEsp->text(),
                           w.txtDe3ImpRpu->text(), w.txtDe3ImpProv->text()}),
              (QStringList{QStringLiteral("0,00"), QStringLiteral("1.500,00"), QStringLiteral("0,00"),
                           QStringLiteral("1.500,00"), QStringLiteral("0,00")}));
    EXPECT_EQ(w.txtDe3ImpRpuEsp->toolTip(), QStringLiteral("Especiales:"));
    // Four line breaks make five lines, one for each of the five amount fields beside the label.
    EXPECT_EQ(w.lblImportesRPU->text().count(QLatin1Char('\n')), 4);
    EXPECT_TRUE(w.lblMensajes->text().isEmpty());

    w.vstResumenSuperficies->setCurrentIndex(1);
    w.resize(1040, 600);
    foto(w, QStringLiteral("frmResumenSuperficies_pago_unico.png"));
    w.pulsaHerramienta(QStringLiteral("ID_Imprimir"));
    ASSERT_EQ(informes.shown.size(), 1u);
    EXPECT_EQ(informes.shown[0].report, QStringLiteral("rptResumenImportesSupRPU"));
    EXPECT_EQ(informes.shown[0].caption, QStringLiteral("Resumen de importes justificados en Derechos de Pago Único"));
    // Six values, as many as the area grid has rows, totals included.
    EXPECT_EQ(informes.shown[0].document.values(1, QStringLiteral("txtDerecho")).size(), 6);
}

TEST_F(VentanaResumenSuperficies, WithoutACalculatorItSaysSoAndSalirCloses)
{
    frmResumenSuperficies w(datos, &prompter, &informes);
    QTemporaryDir vacia;
    // PATH is pointed at an empty folder so that no calculator program can be found. It is put
    // back before the first ASSERT, since a failure there would leave the changed value to the
    // tests that follow.
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", vacia.path().toLocal8Bit());
    w.pulsaHerramienta(QStringLiteral("ID_Calculadora"));
    qputenv("PATH", path);
    ASSERT_EQ(prompter.log.size(), 1);
    EXPECT_EQ(prompter.log[0].text, QStringLiteral("Calculadora no disponible"));
    // Shown first, so that being invisible afterwards proves the tool closed it.
    w.show();
    w.pulsaHerramienta(QStringLiteral("ID_Salir"));
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.result(), QDialog::Rejected);
}

TEST_F(VentanaResumenSuperficies, TheEntryOpensTheWindowForTheCallersApplication)
{
    guardados();
    RegistraEntradasPrograma();
    ASSERT_TRUE(EntryPoints::available(Validacion::kFrmResumenSuperficies));
    QString visto;
    // Starts at -1 so that a window that never opened is told apart from one with an empty grid.
    int filas = -1;
    // Closes the window once it runs modally.
    QTimer cierre;
    cierre.setInterval(10);
    QObject::connect(&cierre, &QTimer::timeout, [&] {
        // The cast gives null while no modal window is active or another kind is, and the timer
        // then simply tries again 10 ms later.
        auto* w = qobject_cast<frmResumenSuperficies*>(QApplication::activeModalWidget());
        if (!w) return;
        cierre.stop();
        // The values are copied out here because the window may no longer exist once the call
        // returns.
        visto = w->lblSolicitante->text();
        filas = w->dbgErrores->rowCount();
        w->reject();
    });
    // Must start before the call below, which does not return until the window is closed; the
    // timer fires from the window's own event loop.
    cierre.start();
    EntryCall c(datos, prompter);
    c.informes = &informes;
    c.propiedades = {{QStringLiteral("LetCifNif"), kCif},
                     {QStringLiteral("LetNombreSolicitante"), QStringLiteral("PEREZ GIL JUAN")},
                     {QStringLiteral("LetSolicitud"), QStringLiteral("1")}};
    EXPECT_TRUE(EntryPoints::call(Validacion::kFrmResumenSuperficies, c));
    EXPECT_EQ(visto, QStringLiteral(" Solicitante: 11111111H PEREZ GIL JUAN Solicitud: 1"));
    EXPECT_EQ(filas, 3);
}

// Every tool of the validation windows is reached from the keyboard.
TEST_F(VentanaResumenSuperficies, EveryToolOfTheValidationWindowsAnswersItsKey)
{
    guardados();
    // Each entry pairs a window's name with a function that builds it. The summary window is also
    // loaded with stored data, while the error windows need just the report sink.
    VentanasTest::compruebaTeclas({
        {"frmResumenSuperficies",
         [&] {
             auto w = std::make_unique<frmResumenSuperficies>(datos, &prompter, &informes);
             abre(*w);
             return w;
         }},
        {"frmError204", [&] { return std::make_unique<frmError204>(&informes); }},
        {"frmError310", [&] { return std::make_unique<frmError310>(&informes); }},
        {"frmError313", [&] { return std::make_unique<frmError313>(&informes); }},
    });
}

}  // namespace
