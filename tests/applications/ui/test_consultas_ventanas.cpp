/*
 * Drives the consultation windows as a clerk would, through the state list, tool ids and buttons,
 * and checks grids, status bars, prompts and printed reports. The fixtures insert a few
 * applications, and each test builds its window on that data with a fake prompter that records
 * messages and supplies answers. Where a window opens modally, the test queues a timer before the
 * blocking call; the timer's code inspects the window and closes it, letting the call return. Some
 * tests also save pictures of the windows.
 */
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <gtest/gtest.h>

#include "applications/consultas_fixture.h"
#include "applications/entradas_solicitudes.h"
#include "applications/ui/frmAlegaciones.h"
#include "applications/ui/frmEstSolPAC.h"
#include "applications/ui/frmListadoComprobacionPAC.h"
#include "shell/session/form_settings.h"
#include "shell/session/entry_points.h"
#include "shell/ui/datagrid.h"
#include "shell/ui/registro_entradas.h"
#include "shell/ui/edit_fields.h"
#include "support/fake_report_sink.h"
#include "support/ventanas_test.h"

namespace {

// The messages start with a space, which the expected texts include. The label is used without a
// null check, so the bar must already hold its parte1 panel.
QString mensajeBarraConsulta(QStatusBar* barra) { return barra->findChild<QLabel*>(QStringLiteral("parte1"))->text(); }

// Gives the texts of one column in data row order, whatever the grouping of the grid.
QStringList columnaVista(DataGrid* g, const QString& clave)
{
    QStringList l;
    // In a grouped grid a data row can sit under a group node, so its row number means something
    // only together with its parent. Both are taken from indexOfDataRow before moving to the
    // wanted column.
    const int c = g->columnIndex(clave);
    for (int r = 0; r < g->rowCount(); ++r)
        l << g->model()
                 ->data(
                     g->model()->index(g->model()->indexOfDataRow(r).row(), c, g->model()->indexOfDataRow(r).parent()))
                 .toString();
    return l;
}

// The window is shown even when no picture is wanted, so it is visible after this call.
void capturaConsulta(QWidget& w, const char* nombre)
{
    // Pictures of the window for a look by eye, only when a folder is named.
    w.show();
    QApplication::processEvents();
    // With the folder /tmp/shots and the name frmEstSolPAC the picture goes to
    // /tmp/shots/frmEstSolPAC.png. The result of saving is not checked, so a failed save does not
    // fail the test.
    const QString carpeta = qEnvironmentVariable("SURCANO_SHOTS");
    if (!carpeta.isEmpty()) w.grab().save(carpeta + QLatin1Char('/') + QLatin1String(nombre) + QStringLiteral(".png"));
}

// Holds four applications: number 2 of 12345678Z in state 0, listed as ABIERTA, and the other
// three in state 3, listed as REMESADA. The row counts in the tests rest on this split.
class VentanaEstados : public ::testing::Test, public OficinaConsultas {
protected:
    void SetUp() override
    {
        solicitud(1, "12345678Z", 1, 3, "0001", "Entregada");
        solicitud(2, "12345678Z", 2, 0, "0001");
        solicitud(3, "B09000001", 1, 3, "0002");
        solicitud(4, "11111111H", 4, 3, "0002");
        // Another test may have kept a grouping of the grid in this process's settings.
        FormSettings::saveGroups(QStringLiteral("jgrEstadoSolicitudes"), {});
    }
    FakeReportSink informes;
};

TEST_F(VentanaEstados, ListsTheChosenStateAndCountsItsRows)
{
    frmEstSolPAC w(datos, &prompter, &informes);
    // The constructor already lists the first state, with no separate load call; changing the
    // combo text lists again.
    EXPECT_EQ(w.cboEstado->currentText(), QStringLiteral("ABIERTA"));
    EXPECT_EQ(w.jgrEstadoSolicitudes->rowCount(), 1);
    EXPECT_EQ(mensajeBarraConsulta(w.stbEstadoSolicitudes), QStringLiteral(" 1 solicitud"));

    w.cboEstado->setCurrentText(QStringLiteral("REMESADA"));
    EXPECT_EQ(columnaVista(w.jgrEstadoSolicitudes, QStringLiteral("Estado")),
              QStringList(3, QStringLiteral("REMESADA")));
    // The two applications saved with 0002 show as MARTA and the one saved with 0001 as
    // ADMINISTRADOR, so the column holds names and not codes.
    EXPECT_EQ(columnaVista(w.jgrEstadoSolicitudes, QStringLiteral("Usuario")),
              (QStringList{QStringLiteral("MARTA"), QStringLiteral("MARTA"), QStringLiteral("ADMINISTRADOR")}));
    EXPECT_EQ(mensajeBarraConsulta(w.stbEstadoSolicitudes), QStringLiteral(" 3 solicitudes"));
    capturaConsulta(w, "frmEstSolPAC");

    // Searching a CIF/NIF the grid lacks leaves the row; one it holds is gone to.
    w.jgrEstadoSolicitudes->setCurrentRow(1);
    // busca stands in for the search dialog: it receives the source of the search and returns the
    // CIF/NIF chosen.
    w.busca = [](const QString&) { return QStringLiteral("99999999R"); };
    w.pulsaHerramienta(QStringLiteral("ID_Buscar"));
    EXPECT_EQ(w.jgrEstadoSolicitudes->currentRow(), 1);
    QString origen;
    w.busca = [&origen](const QString& o) {
        origen = o;
        return QStringLiteral("12345678Z");
    };
    w.pulsaHerramienta(QStringLiteral("ID_Buscar"));
    // The row found is the last of the three, although that application was inserted first, so the
    // grid does not follow the Id order.
    EXPECT_EQ(w.jgrEstadoSolicitudes->currentRow(), 2);
    // The source handed to the search ends with the state being listed, 3 for REMESADA, so the
    // search is tied to the same state as the grid.
    EXPECT_TRUE(origen.endsWith(QStringLiteral("fDe2EstPAC=3")));
    // After a search the bar no longer shows the row count.
    EXPECT_EQ(mensajeBarraConsulta(w.stbEstadoSolicitudes), QStringLiteral(" Preparado"));

    w.pulsaHerramienta(QStringLiteral("ID_Primerafila"));
    EXPECT_EQ(w.jgrEstadoSolicitudes->currentRow(), 0);
    w.pulsaHerramienta(QStringLiteral("ID_Siguiente"));
    EXPECT_EQ(w.jgrEstadoSolicitudes->currentRow(), 1);
    w.pulsaHerramienta(QStringLiteral("ID_Ultimafila"));
    EXPECT_EQ(w.jgrEstadoSolicitudes->currentRow(), 2);

    w.pulsaHerramienta(QStringLiteral("ID_Imprimir"));
    // Stops the test here if nothing was printed, since the next lines index the first report.
    ASSERT_EQ(informes.shown.size(), 1u);
    EXPECT_EQ(informes.shown[0].report, QStringLiteral("rptConsultaSolicitudes"));
    EXPECT_EQ(informes.shown[0].caption, QStringLiteral("Consulta de solicitudes por estado"));
    EXPECT_EQ(informes.shown[0].document.value(1, QStringLiteral("txtTotal")), QStringLiteral("3"));

    w.cboEstado->setCurrentText(QStringLiteral("CERRADA"));
    EXPECT_EQ(w.jgrEstadoSolicitudes->rowCount(), 0);
    // Zero takes the plural; the singular seen above goes with exactly one row.
    EXPECT_EQ(mensajeBarraConsulta(w.stbEstadoSolicitudes), QStringLiteral(" 0 solicitudes"));
    // Row tools on an empty grid do nothing and say nothing.
    for (const char* id : {"ID_Anterior", "ID_Fila_Siguiente", "ID_Ultimo"}) w.pulsaHerramienta(QLatin1String(id));
    EXPECT_TRUE(prompter.log.isEmpty());
    EXPECT_TRUE(prompter.errors.isEmpty());
}

// Groups by columns 0 to 3, which are accepted, then by column 4, which is refused with a message
// and leaves the earlier groups in place.
TEST_F(VentanaEstados, AFifthGroupIsRefusedAndTheFourStay)
{
    frmEstSolPAC w(datos, &prompter, &informes);
    for (int c = 0; c < 4; ++c) EXPECT_TRUE(w.jgrEstadoSolicitudes->addGroup(c, true));
    EXPECT_FALSE(w.jgrEstadoSolicitudes->addGroup(4, true));
    EXPECT_EQ(w.jgrEstadoSolicitudes->model()->groups().size(), 4);
    // A single message also shows that the four accepted groups raised none.
    ASSERT_EQ(prompter.log.size(), 1);
    EXPECT_EQ(prompter.log[0].text, QStringLiteral("Sólo se permite agrupar por cuatro campos diferentes"));
    EXPECT_EQ(prompter.log[0].icon, Icon::Critical);
    // The layout is kept: a new window opens grouped the same way.
    frmEstSolPAC otra(datos, &prompter, &informes);
    // The first window is still alive here, so the grouping was saved when it changed and not when
    // the window closed. This is also why SetUp clears the saved groups.
    EXPECT_EQ(otra.jgrEstadoSolicitudes->model()->groups().size(), 4);
}

// Holds one application with a finding split over two rows and one marked sketch. It has no
// allegation, so a test that needs one inserts it before opening the window.
class VentanaComprobacion : public ::testing::Test, public OficinaConsultas {
protected:
    void SetUp() override
    {
        solicitud(1, "12345678Z", 1, 2, "0001");
        t.exec(QStringLiteral("INSERT INTO D00IMP (Id, FIMPCIFNIF, FIMPCODSOL) VALUES (1, '12345678Z', 1)"));
        // Both rows share code 120 and number 1 and differ in FERRNUMORD: 0 is the first row of
        // the finding and 1 its continuation.
        t.exec(QStringLiteral("INSERT INTO D00ERR (Id, FERRCIFNIF, FERRCODSOL, FERRCODERR, FERRNUMERO, FERRNUMORD, "
                              "FERRNOMBRE, FERRNUMIMP) VALUES (1, '12345678Z', 1, 120, 1, 0, 'Falta documento', 0), "
                              "(2, '12345678Z', 1, 120, 1, 1, 'de la cesión', 0)"));
        t.exec(QStringLiteral("INSERT INTO D00CLC (Id, FCLCCIFNIF, FCLCCODSOL, FCLCNUMIMP, FCLCNUMPA, FCLCMARCA) "
                              "VALUES (1, '12345678Z', 1, 1, 2, 'E')"));
    }
    // The three properties must be set before Carga, which fills the window for that applicant and
    // application.
    void abre(frmListadoComprobacionPAC& w)
    {
        w.LetCifNif = QStringLiteral("12345678Z");
        w.LetNombreSolicitante = QStringLiteral("PÉREZ GIL ANA");
        w.LetSolicitud = QStringLiteral("1");
        w.Carga();
    }
};

TEST_F(VentanaComprobacion, ShowsTheCodeOnAnErrorsFirstRowOnlyAndTheMarksAsWords)
{
    frmListadoComprobacionPAC w(datos, &prompter);
    abre(w);
    EXPECT_EQ(w.lblSolicitante->text(), QStringLiteral(" Solicitante: 12345678Z PÉREZ GIL ANA Solicitud: 1"));
    // The row with order 0 shows its code and a blank order; the row with order 1 shows a blank
    // code and its order. The blanks let the two rows read as one finding.
    EXPECT_EQ(columnaVista(w.dbgErrores, QStringLiteral("Criterio")), (QStringList{QStringLiteral("120"), QString()}));
    EXPECT_EQ(columnaVista(w.dbgErrores, QStringLiteral("Orden")), (QStringList{QString(), QStringLiteral("1")}));
    EXPECT_EQ(columnaVista(w.jgrCroquis, QStringLiteral("Marcado")), QStringList{QStringLiteral("Exento")});
    // The bar counts sketches, not findings: the list of findings has two rows at this moment.
    EXPECT_EQ(mensajeBarraConsulta(w.stbComprobacion), QStringLiteral(" 1 croquis"));
    EXPECT_EQ(w.jgrR38->rowCount(), 0);
    EXPECT_EQ(w.tabComprobacion->tabText(2), QStringLiteral("&Recintos no declarados (Incidencia 38)"));
    // Disabled because this application has no row in D00ALE.
    EXPECT_FALSE(w.herramienta(QStringLiteral("ID_Alegaciones"))->isEnabled());
    capturaConsulta(w, "frmListadoComprobacionPAC");
    // The row tools act on the list of findings here, whose last row is 1.
    w.pulsaHerramienta(QStringLiteral("ID_Ultimafila"));
    EXPECT_EQ(w.dbgErrores->currentRow(), 1);
    EXPECT_TRUE(prompter.errors.isEmpty());
}

TEST_F(VentanaComprobacion, ALongFindingIsReadWholeAndTheGridLeavesNoEmptySpace)
{
    const QString largo = QStringLiteral("Falta el documento acreditativo de la cesión de derechos de pago único "
                                         "firmado por el cedente y el cesionario con fecha anterior a la solicitud.");
    t.exec(QStringLiteral("UPDATE D00ERR SET FERRNOMBRE = ? WHERE Id = 1"), {largo});
    frmListadoComprobacionPAC w(datos, &prompter);
    abre(w);
    // The size is fixed and the events are processed after showing, so that the columns have their
    // final widths before they are measured.
    w.resize(1000, 600);
    w.show();
    QApplication::processEvents();
    const QTreeView* v = w.dbgErrores->view();
    // The columns together must be at least as wide as the visible area, or a blank strip would
    // remain at the right.
    EXPECT_GE(v->header()->length(), v->viewport()->width());
    const QModelIndex celda = w.dbgErrores->model()->indexOfDataRow(0).siblingAtColumn(
        w.dbgErrores->columnIndex(QStringLiteral("Descripción")));
    // The tooltip carries the whole text, whatever part of it fits in the cell.
    EXPECT_EQ(celda.data(Qt::ToolTipRole).toString(), largo);
    w.grab().save(QDir::temp().filePath(QStringLiteral("surcano_frmListadoComprobacionPAC.png")));
}

// Each finding, and each of its extra rows, is read whole under the list as the clerk goes through it with the keys.
TEST_F(VentanaComprobacion, EachFindingIsReadWholeUnderTheListFromTheKeyboard)
{
    // Changes the first row alone; the second keeps code 120 and its short text, so the check
    // below meets both a long and a short description.
    t.exec(
        QStringLiteral("UPDATE D00ERR SET FERRCODERR = 31, FERRNOMBRE = ? WHERE Id = 1"),
        {QStringLiteral(
            "Ha solicitado la indemnización compensatoria en zona de montaña (ZM) y no declara superficie con la línea de ayuda correspondiente.")});
    frmListadoComprobacionPAC w(datos, &prompter);
    abre(w);
    w.resize(1000, 600);
    // An empty list is the passing result.
    EXPECT_EQ(VentanasTest::textoCompletoSigue(&w, w.dbgErrores->view(),
                                               w.dbgErrores->columnIndex(QStringLiteral("Descripción"))),
              QStringList());
    w.dbgErrores->setCurrentRow(0);  // the long one, for a look
    VentanasTest::guardaImagen(&w, "frmListadoComprobacionPAC_texto_completo");
}

TEST_F(VentanaComprobacion, OneAllegationTextEnablesItsToolAndShowsItReadOnly)
{
    // Type 99 is the one whose text appears in the AMB box below.
    t.exec(QStringLiteral("INSERT INTO D00ALE (Id, FALECIFNIF, FALECODSOL, FALETIPO, FALETEXTO) VALUES "
                          "(1, '12345678Z', 1, 99, 'Pastos comunales')"));
    frmListadoComprobacionPAC w(datos, &prompter);
    abre(w);
    EXPECT_TRUE(w.herramienta(QStringLiteral("ID_Alegaciones"))->isEnabled());
    // Shows that the timer's code ran and found the dialog; without it, a tool that opened nothing
    // could pass unnoticed.
    bool visto = false;
    // Queued before the tool is pressed because the dialog is modal: the press does not return
    // until the dialog closes, and its event loop is what runs this code. The closing click at the
    // end is therefore essential. A failed ASSERT in here leaves just the lambda, not the test.
    QTimer::singleShot(0, &w, [&visto] {
        auto* d = qobject_cast<frmAlegaciones*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        visto = true;
        EXPECT_EQ(d->txtALETextoAMB->toPlainText(), QStringLiteral("Pastos comunales"));
        // Disabling a group box disables the widgets inside it, so checking the three frames
        // covers their text boxes too.
        for (QGroupBox* f : {d->fraALETextoPAC, d->fraALETextoIC, d->fraALETextoAMB}) EXPECT_FALSE(f->isEnabled());
        EXPECT_EQ(d->fraALETextoAMB->title(), QStringLiteral("Alegaciones AMB"));
        EXPECT_FALSE(d->cmdAceptar->isVisible());
        EXPECT_EQ(d->cmdCancelar->text(), QStringLiteral("&Cerrar"));
        capturaConsulta(*d, "frmAlegaciones_lectura");
        d->cmdCancelar->click();
    });
    w.pulsaHerramienta(QStringLiteral("ID_Alegaciones"));
    EXPECT_TRUE(visto);
}

// Runs the dialog twice, once accepted and once abandoned, with the PAC text editable and the
// other two not.
TEST(DialogoAlegaciones, AnEditableTextComesBackAfterAceptarAndTheOnesPassedInAfterLeaving)
{
    FakePrompter prompter;
    for (bool acepta : {true, false}) {
        SCOPED_TRACE(acepta);
        frmAlegaciones d(&prompter);
        // The texts and the edit mark are set before show; the titles, enabled boxes and buttons
        // are checked after it.
        d.LetAlegacionesPAC = QStringLiteral("PAC antes");
        d.LetAlegacionesIC = QStringLiteral("IC");
        d.LetAlegacionesAMB = QStringLiteral("AMB");
        d.LetEditarPAC = true;
        d.show();
        EXPECT_TRUE(d.txtALETextoPAC->isEnabled());
        EXPECT_FALSE(d.txtALETextoIC->isEnabled());
        EXPECT_EQ(d.fraALETextoPAC->title(),
                  QStringLiteral("Introduzca las alegaciones PAC que estime oportunas (max. 255 caracteres)"));
        EXPECT_TRUE(d.cmdAceptar->isVisible());
        // The text has 12 characters plus 300, 312 in all, and is cut to the limit of 255: the 12
        // and the first 243 of the x's.
        d.txtALETextoPAC->setPlainText(QStringLiteral("PAC después ") + QString(300, QLatin1Char('x')));
        EXPECT_EQ(d.txtALETextoPAC->toPlainText().size(), 255);
        if (acepta) capturaConsulta(d, "frmAlegaciones_edicion");
        // Cleared so that the counts below cover just the prompts raised by leaving the dialog.
        prompter.log.clear();
        // Answers are taken in order: No for the first press of Cancelar, Yes for the second.
        // Accepting asks nothing, so that pass leaves them unused.
        prompter.answers = {Answer::No, Answer::Yes};
        if (acepta) {
            d.cmdAceptar->click();
            EXPECT_TRUE(prompter.log.isEmpty());
            EXPECT_EQ(d.GetAlegacionesPAC(),
                      (QStringLiteral("PAC después ") + QString(300, QLatin1Char('x'))).left(255));
        } else {
            d.cmdCancelar->click();  // No: it stays open
            EXPECT_TRUE(d.isVisible());
            d.cmdCancelar->click();  // Yes
            EXPECT_FALSE(d.isVisible());
            ASSERT_EQ(prompter.log.size(), 2);
            EXPECT_EQ(prompter.log[0].text,
                      QStringLiteral("No ha guardado los cambios realizados. ¿Quiere salir sin guardarlos?"));
            // The box still held the edited text on leaving, but the getter gives back the text
            // passed in.
            EXPECT_EQ(d.GetAlegacionesPAC(), QStringLiteral("PAC antes"));
        }
        // The two texts that were not editable come back unchanged on both paths.
        EXPECT_EQ(d.GetAlegacionesIC(), QStringLiteral("IC"));
        EXPECT_EQ(d.GetAlegacionesAMB(), QStringLiteral("AMB"));
    }
}

// Opens the window by its entry id, with its properties passed by name, instead of building it
// directly.
TEST_F(VentanaComprobacion, TheApplicationWindowReachesTheConsultationThroughItsEntry)
{
    // Must come before the call, which finds the window through the registered entries.
    RegistraEntradasPrograma();
    EntryCall llamada(datos, prompter);
    llamada.propiedades = {{QStringLiteral("LetCifNif"), QStringLiteral("12345678Z")},
                           {QStringLiteral("LetNombreSolicitante"), QStringLiteral("PÉREZ GIL ANA")},
                           {QStringLiteral("LetSolicitud"), QStringLiteral("1")}};
    // Stays at -1 if the timer's code never reaches the window, which cannot be mistaken for an
    // empty list with 0 rows.
    int errores = -1;
    // The window does not exist yet, so it is looked up as the active modal one once its event
    // loop runs. ID_Atras closes it and lets the call below return.
    QTimer::singleShot(0, [&errores] {
        auto* w = qobject_cast<frmListadoComprobacionPAC*>(QApplication::activeModalWidget());
        ASSERT_NE(w, nullptr);
        errores = w->dbgErrores->rowCount();
        w->pulsaHerramienta(QStringLiteral("ID_Atras"));
    });
    EXPECT_TRUE(EntryPoints::call(Solicitudes::kFrmListadoComprobacionPAC, llamada));
    // Read after the window has closed: the two rows of the single finding, which shows that the
    // properties reached the window.
    EXPECT_EQ(errores, 2);
    EXPECT_TRUE(prompter.errors.isEmpty());
}

}  // namespace
