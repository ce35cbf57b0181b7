/*
 * Exercises two windows of the printing side by driving the real widgets and reading back what
 * they show. The error list is filled through its Let fields, loaded with Carga, shown, and then
 * checked through its grid, its toolbar actions and its visibility. The allegation dialog is
 * modal, so its tests queue their clicks on a timer before making the call that opens it. What the
 * dialog did is then judged from the document row and the texts passed to that call.
 */
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QTreeView>

#include <gtest/gtest.h>

#include "applications/entradas_solicitudes.h"
#include "applications/ui/frmAlegaciones.h"
#include "printing/documentacion.h"
#include "printing/ui/frmErroresDocumentacion.h"
#include "shell/ado_fixture.h"
#include "shell/session/entry_points.h"
#include "shell/ui/datagrid.h"
#include "shell/ui/edit_fields.h"
#include "support/ventanas_test.h"

namespace {

// Reads through the view's model, so it gives the text the grid displays; an empty cell comes back
// as an empty string.
QString celda(DataGrid* g, int fila, int columna)
{
    QAbstractItemModel* m = g->view()->model();
    return m->data(m->index(fila, columna)).toString();
}

TEST(VentanaErroresDocumentacion, ShowsTheErrorsWithTheFormNameAndBlanksForZero)
{
    frmErroresDocumentacion w;
    w.LetCifNif = QStringLiteral("12345678Z");
    w.LetSolicitud = QStringLiteral("3");
    w.LetNombreSolicitante = QStringLiteral("GARCIA LOPEZ JUAN");
    // The last two values of each entry feed the third and fourth columns: 1 and 4 show as PAC and
    // 4, 3 and 12 as CAS and 12, while 0 and 0 leave both cells blank.
    w.LetErrores = {{2445, QStringLiteral("No presenta los otros documentos indicados en el impreso ZMZD."), 0, 0},
                    {2101, QStringLiteral("No presenta el croquis de la parcela."), 1, 4},
                    {2101, QStringLiteral("No presenta el croquis de la parcela."), 3, 12}};
    w.Carga();
    VentanasTest::muestraActiva(&w);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Errores de documentación"));
    EXPECT_EQ(w.lblSolicitante->text(), QStringLiteral(" Solicitante: 12345678Z GARCIA LOPEZ JUAN Solicitud: 3"));
    // Stops the test here on a wrong count, because the loop below reads exactly three rows.
    ASSERT_EQ(w.dbgErrores->rowCount(), 3);
    const QStringList filas = [&] {
        QStringList r;
        for (int i = 0; i < 3; ++i) {
            QStringList c;
            // The separator keeps blank cells visible in the comparison: the first row ends in two
            // bars with nothing after them.
            for (int j = 0; j < 4; ++j) c << celda(w.dbgErrores, i, j);
            r << c.join(QLatin1Char('|'));
        }
        return r;
    }();
    EXPECT_EQ(filas,
              (QStringList{QStringLiteral("2445|No presenta los otros documentos indicados en el impreso ZMZD.||"),
                           QStringLiteral("2101|No presenta el croquis de la parcela.|PAC|4"),
                           QStringLiteral("2101|No presenta el croquis de la parcela.|CAS|12")}));
    // Read-only, and the row moves walk the grid.
    EXPECT_EQ(w.dbgErrores->editor(), nullptr);
    w.pulsaHerramienta(QStringLiteral("ID_Ultimafila"));
    EXPECT_EQ(w.dbgErrores->currentRow(), 2);
    w.pulsaHerramienta(QStringLiteral("ID_Primerafila"));
    EXPECT_EQ(w.dbgErrores->currentRow(), 0);
    // The window fits the smallest screen it is made for.
    EXPECT_LE(w.frameGeometry().width(), 1280);
    EXPECT_LE(w.frameGeometry().height(), 1024);
    VentanasTest::guardaImagen(&w, "frmErroresDocumentacion");
    w.herramienta(QStringLiteral("ID_Atras"))->trigger();
    EXPECT_FALSE(w.isVisible());
}

// Each documentation error is read whole under the list as the clerk goes through it with the keys.
TEST(VentanaErroresDocumentacion, EachErrorIsReadWholeUnderTheListFromTheKeyboard)
{
    frmErroresDocumentacion w;
    w.LetCifNif = QStringLiteral("12345678Z");
    w.LetSolicitud = QStringLiteral("3");
    w.LetErrores = {{2445,
                     QStringLiteral("No presenta los otros documentos indicados en el impreso ZMZD para la "
                                    "indemnización compensatoria en zona distinta de la de montaña (ZD)."),
                     0, 0},
                    {2101, QStringLiteral("No presenta el croquis de la parcela."), 1, 4}};
    w.Carga();
    // An empty list is the passing result. The column is found by its heading, so the check does
    // not depend on its position.
    EXPECT_EQ(VentanasTest::textoCompletoSigue(&w, w.dbgErrores->view(),
                                               w.dbgErrores->columnIndex(QStringLiteral("Descripción"))),
              QStringList());
    w.dbgErrores->setCurrentRow(0);  // the long one, for a look
    VentanasTest::guardaImagen(&w, "frmErroresDocumentacion_texto_completo");
}

// The allegation dialog of the application file, reached by name from the print preparation.
class DialogoAlegacionesPorNombre : public ::testing::Test, public AdoFixture {
protected:
    // The registration is not held by the fixture, so TearDown adds the entry again under the same
    // key, this time with a title alone.
    void SetUp() override { Solicitudes::RegistraVentanaAlegaciones(); }
    void TearDown() override { EntryPoints::add(Solicitudes::kFrmAlegaciones, QStringLiteral("Alegaciones")); }
};

TEST_F(DialogoAlegacionesPorNombre, MarkingThePACDocumentOpensThePACTextAloneAndAnEmptyOneUnmarksIt)
{
    // The PAC text starts empty and the IC one filled, so the test can tell the text being edited
    // from one that must come through untouched.
    Solicitudes::Alegaciones textos{QString(), QStringLiteral("texto ic"), QString()};
    Impresion::FilaDocumento pac{true, QStringLiteral("Alegaciones PAC"), Solicitudes::kAlegacionPAC, 0};
    QString editables;
    // Queued before the call below because that call does not return until the dialog closes; the
    // zero timer fires inside the dialog's own event loop.
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<frmAlegaciones*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        // Joins the names of the enabled boxes, so a second editable one would show: PAC and IC
        // together would give "PACIC".
        for (const auto& [nombre, texto] : {std::pair{"PAC", d->txtALETextoPAC}, std::pair{"IC", d->txtALETextoIC},
                                            std::pair{"AMB", d->txtALETextoAMB}})
            if (texto->isEnabled()) editables += QLatin1String(nombre);
        EXPECT_EQ(d->txtALETextoIC->toPlainText(), QStringLiteral("texto ic"));
        d->cmdAceptar->click();
    });
    // The result is true even though the document ends unmarked: accepting with the PAC text empty
    // clears marcado, which is the only sign of it here.
    EXPECT_TRUE(Impresion::CompruebaAlegacionesDocumento({datos, prompter, nullptr}, pac, textos));
    EXPECT_EQ(editables, QStringLiteral("PAC"));
    EXPECT_FALSE(pac.marcado);
    EXPECT_EQ(textos.ic, QStringLiteral("texto ic"));

    // A text typed and accepted comes back and keeps the document marked.
    pac.marcado = true;
    // A single-shot timer fires once, so the second opening needs its own.
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<frmAlegaciones*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        d->txtALETextoPAC->setPlainText(QStringLiteral("linderos mal trazados"));
        d->cmdAceptar->click();
    });
    EXPECT_TRUE(Impresion::CompruebaAlegacionesDocumento({datos, prompter, nullptr}, pac, textos));
    EXPECT_TRUE(pac.marcado);
    EXPECT_EQ(textos.pac, QStringLiteral("linderos mal trazados"));
    EXPECT_TRUE(prompter.errors.isEmpty());
}

}  // namespace
