/*
 * Exercises the windows that print presentation certificates, one for applications and one for
 * sheets, and checks that the main window has a command for each. The fixture seeds a small
 * campaign; each window test then opens the real window, selects rows, triggers its tools and
 * reads what reached the fake printer or the database. The current applicant lives in the global
 * session, so it is set before a window is built and cleared on both sides of a test. Column
 * widths go through the shared settings, and the test that writes them removes them again.
 */
#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QProgressBar>
#include <QSettings>
#include <QStatusBar>
#include <QTreeView>

#include <gtest/gtest.h>

#include "shell/session/sesion.h"
#include "printing/ui/frmImprimirCertificado.h"
#include "printing/ui/frmImprimirFicha.h"
#include "remittance/remesa_fixture.h"
#include "shell/ui/comandos_principal.h"
#include "shell/ui/datagrid.h"
#include "support/fake_printer_choice.h"
#include "support/ventanas_test.h"

namespace {

// Three remitted applications of two applicants and a registered sheet, with the office's capture post.
class VentanasCertificadoTest : public ::testing::Test, public RemesaFixture {
protected:
    static inline const QString kJuan = QStringLiteral("12345678Z");
    static inline const QString kAna = QStringLiteral("11111111H");
    FakePrinterChoice impresora;

    VentanasCertificadoTest()
    {
        // A fixed clock, so nothing that takes its date from the data layer depends on the day of
        // the run.
        datos.setClock([] { return QDateTime(QDate(2013, 3, 5), QTime(9, 30)); });
        fila(QStringLiteral("M00ENT"), {{"FENTCODIGO", QStringLiteral("103010001")},
                                        {"FENTNOMBRE", QStringLiteral("COOPERATIVA DEL VALLE")},
                                        {"FENTRESPON", QStringLiteral("ANA RESPONSABLE RUIZ")}});
        persona(kJuan, QStringLiteral("GARCÍA"), QStringLiteral("4321"));
        persona(kAna, QStringLiteral("ABAD"), QStringLiteral("4322"));
        // The lists are ordered by name, so these three show the other way round: ABAD on row 0
        // and both applications of GARCÍA on rows 1 and 2. States 3 and 4 are both listed.
        aplicacion(kJuan, 1, 3);
        aplicacion(kJuan, 2, 4);
        aplicacion(kAna, 1, 4);
        fila(QStringLiteral("D00FIC"), {{"FFICCIFNIF", kJuan},
                                        {"FFICNUMERO", 1},
                                        {"FFICNUMVAL", 1},
                                        {"FFICESTADO", 3},
                                        {"FFICDC", QStringLiteral("815")},
                                        {"FFICFECREG", QStringLiteral("2013-05-03")}});
        Sesion.sCifNifActual.clear();
    }
    ~VentanasCertificadoTest() override { Sesion.sCifNifActual.clear(); }

    void persona(const QString& cif, const QString& apellido, const QString& expediente)
    {
        // Second surname and first name are the same for everybody, so the order in the lists
        // rests on the first surname alone.
        solicitante(cif, {{"FSOLAPELL1", apellido},
                          {"FSOLAPELL2", QStringLiteral("PÉREZ")},
                          {"FSOLNOMBRE", QStringLiteral("JUAN")},
                          {"FSOLNUMEXP", expediente}});
    }
    void aplicacion(const QString& cif, int sol, int estado)
    {
        solicitud(cif, sol);
        // Code 427 is given to every application and is printed on the certificate padded to five
        // digits, as 00427.
        pon("D00DE2", {{"FDE2ESTPAC", estado}, {"FDE2DC", 427}, {"FDE2FECPAC", QStringLiteral("2013-05-03 10:20:00")}},
            cif, sol);
    }
    static void selecciona(DataGrid* g, std::initializer_list<int> filas)
    {
        // Adds to the selection without clearing it, so successive calls build up a selection in a
        // known order. The pending events are then processed, to let the window bring its tools up
        // to date before a test reads them.
        QItemSelectionModel* s = g->view()->selectionModel();
        for (int f : filas) {
            const QModelIndex i = g->model()->indexOfDataRow(f);
            s->select(i, QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
        QApplication::processEvents();
    }
    static QString celda(DataGrid* g, int fila, int columna)
    {
        return g->model()->indexOfDataRow(fila).siblingAtColumn(columna).data().toString();
    }
};

TEST_F(VentanasCertificadoTest, ListsOpensOnTheCurrentApplicantAndPrintsTheSelectedRowsInTheirOrder)
{
    // Has to be set before the window is shown, because its first activation looks for this
    // applicant and stops at row 1, the first of the two.
    Sesion.sCifNifActual = kJuan;
    frmImprimirCertificado w(datos, &prompter, &impresora);
    VentanasTest::muestraActiva(&w);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Imprimir"));
    ASSERT_EQ(w.jgrImprimir->rowCount(), 3);
    // Ordered by name; the state and date columns hidden.
    EXPECT_EQ(celda(w.jgrImprimir, 0, 1), QStringLiteral("ABAD PÉREZ JUAN"));
    EXPECT_TRUE(w.jgrImprimir->view()->isColumnHidden(5));
    EXPECT_TRUE(w.jgrImprimir->view()->isColumnHidden(6));
    EXPECT_FALSE(w.jgrImprimir->view()->isColumnHidden(4));
    EXPECT_TRUE(
        w.stbImprimir->findChild<QLabel*>(QStringLiteral("parte1"))->text().contains(QStringLiteral("3 Solicitudes")));
    // The first activation goes to the current applicant's first row.
    EXPECT_EQ(w.jgrImprimir->currentRow(), 1);
    VentanasTest::guardaImagen(&w, "frmImprimirCertificado");

    // The tools follow the number of selected rows: with none both are disabled, with one the
    // notes are available, and with two only printing is.
    w.jgrImprimir->view()->clearSelection();
    QApplication::processEvents();
    EXPECT_FALSE(w.herramienta(QStringLiteral("ID_Imprimir"))->isEnabled());
    EXPECT_FALSE(w.herramienta(QStringLiteral("ID_Notas"))->isEnabled());
    selecciona(w.jgrImprimir, {2});
    EXPECT_TRUE(w.herramienta(QStringLiteral("ID_Notas"))->isEnabled());
    selecciona(w.jgrImprimir, {0});
    EXPECT_TRUE(w.herramienta(QStringLiteral("ID_Imprimir"))->isEnabled());
    EXPECT_FALSE(w.herramienta(QStringLiteral("ID_Notas"))->isEnabled());
    // The selection keeps the order in which the rows were chosen, 2 and then 0, and not that of
    // the grid. The certificates must come out in that same order.
    EXPECT_EQ(w.seleccion(), (QList<int>{2, 0}));

    // A cancelled printer dialog prints nothing and keeps the selection.
    impresora.cancel = true;
    w.herramienta(QStringLiteral("ID_Imprimir"))->trigger();
    EXPECT_TRUE(impresora.received.empty());
    EXPECT_EQ(w.seleccion(), (QList<int>{2, 0}));
    // The message is already there after the cancelled attempt, so it is given before the printer
    // dialog is answered.
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral(
                                    "Se han seleccionado 2 solicitudes para imprimir certificados de presentación.")});

    impresora.cancel = false;
    w.herramienta(QStringLiteral("ID_Imprimir"))->trigger();
    ASSERT_EQ(impresora.received.size(), 2u);
    // One for the cancelled attempt and one for the two certificates together: the dialog is asked
    // once for each printing and not for each certificate.
    EXPECT_EQ(impresora.dialogs, 2);
    EXPECT_TRUE(impresora.received[0].dump.contains(QStringLiteral("txtsolcifnif: 12345678Z")));
    EXPECT_TRUE(impresora.received[0].dump.contains(QStringLiteral("txtde2dc: 00427")));
    EXPECT_TRUE(impresora.received[1].dump.contains(QStringLiteral("txtsolcifnif: 11111111H")));
    EXPECT_FALSE(w.barTrabajando->isVisible());
    EXPECT_TRUE(w.herramienta(QStringLiteral("ID_Imprimir"))->isEnabled());
    EXPECT_TRUE(prompter.errors.isEmpty());
    // Printing must leave no application row locked, neither after the cancelled attempt nor after
    // the complete one.
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT count(*) FROM D00SOL WHERE ifnull(Bloqueo, '') <> ''")).toInt(), 0);
}

TEST_F(VentanasCertificadoTest, TheSheetsWindowSearchesReloadsAndOpensTheNotesUnderTheLock)
{
    // The grid's stored layout, shared by both windows, comes back; a column resized is stored at once.
    QSettings().setValue(QStringLiteral("jgrImprimir/ColWidth2"), QStringLiteral("5200"));
    frmImprimirFicha w(datos, &prompter, &impresora);
    VentanasTest::muestraActiva(&w);
    // The stored names count columns from 1 and the grid from 0, so ColWidth2 is column 1 and
    // ColWidth4 is column 3. The tolerance is one pixel, 1440 / 96 = 15 twips at 96 dots per inch.
    EXPECT_NEAR(w.jgrImprimir->columnWidthTwips(1), 5200, 15);  // a pixel
    w.jgrImprimir->view()->header()->resizeSection(3, 90);
    EXPECT_EQ(QSettings().value(QStringLiteral("jgrImprimir/ColWidth4")).toInt(), w.jgrImprimir->columnWidthTwips(3));
    QSettings().remove(QStringLiteral("jgrImprimir"));
    ASSERT_EQ(w.jgrImprimir->rowCount(), 1);
    EXPECT_EQ(celda(w.jgrImprimir, 0, 3), QStringLiteral("815"));
    VentanasTest::guardaImagen(&w, "frmImprimirFicha");

    // The new sheet is written behind the window's back, and the list shows it only after the
    // reload. That reload also leaves nothing selected, which disables printing.
    fila(QStringLiteral("D00FIC"), {{"FFICCIFNIF", kAna},
                                    {"FFICNUMERO", 1},
                                    {"FFICNUMVAL", 1},
                                    {"FFICESTADO", 4},
                                    {"FFICDC", QStringLiteral("816")},
                                    {"FFICFECREG", QStringLiteral("2013-05-04")}});
    w.herramienta(QStringLiteral("ID_Actualizar"))->trigger();
    ASSERT_EQ(w.jgrImprimir->rowCount(), 2);
    EXPECT_FALSE(w.herramienta(QStringLiteral("ID_Imprimir"))->isEnabled());

    // Replaces the search prompt with a fixed identifier. Its sheet is on row 1, because the one
    // just added belongs to ABAD and sorts first.
    w.busca = [](const QString&) { return QStringLiteral("12345678Z"); };
    w.herramienta(QStringLiteral("ID_Buscar"))->trigger();
    EXPECT_EQ(w.jgrImprimir->currentRow(), 1);
    w.herramienta(QStringLiteral("ID_Primerregistro"))->trigger();
    EXPECT_EQ(w.jgrImprimir->currentRow(), 0);

    QString notas, bloqueo;
    // Stands in for the notes window and reads the lock while the notes are open. The lock must
    // hold the user's code at that moment and be empty again once the tool has finished.
    w.muestraNotas = [&](const QString& cif, const QString& nombre) {
        notas = cif + QLatin1Char('|') + nombre;
        bloqueo = t.scalar(QStringLiteral("SELECT Bloqueo FROM D00SOL WHERE FSOLCIFNIF = ?"), {cif}).toString();
    };
    // selecciona only adds rows, so the selection is cleared first: the notes need exactly one
    // row.
    w.jgrImprimir->view()->clearSelection();
    selecciona(w.jgrImprimir, {1});
    w.herramienta(QStringLiteral("ID_Notas"))->trigger();
    EXPECT_EQ(notas, QStringLiteral("12345678Z|GARCÍA PÉREZ JUAN"));
    EXPECT_EQ(bloqueo, QStringLiteral("0001"));
    EXPECT_EQ(
        t.scalar(QStringLiteral("SELECT ifnull(Bloqueo, '') FROM D00SOL WHERE FSOLCIFNIF = ?"), {kJuan}).toString(),
        QString());

    // Row 1 is still selected, so one certificate is printed, with the code of that sheet: 815
    // becomes 00815.
    w.herramienta(QStringLiteral("ID_Imprimir"))->trigger();
    ASSERT_EQ(impresora.received.size(), 1u);
    EXPECT_TRUE(impresora.received[0].dump.contains(QStringLiteral("txtde2dc: 00815")));
}

// An id may be in the table with an empty function behind it, so the test asks both that the entry
// exists and that it can be called. Neither window is opened here.
TEST(ComandosCertificados, TheMainWindowOpensBothCertificateWindows)
{
    const auto& tabla = comandosPrincipal();
    for (const char* id : {"ID_ImprimirCertificadoPresentacion", "ID_CertificadoPresentacionFicha"}) {
        ASSERT_TRUE(tabla.contains(QLatin1String(id))) << id;
        EXPECT_TRUE(static_cast<bool>(tabla.value(QLatin1String(id)))) << id;
    }
}

}  // namespace
