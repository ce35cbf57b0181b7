/*
 * Drives the incidence sheets window through its toolbar, tabs, grids and keys, and checks the
 * outcome in the widgets, the database and the prompter's log. A typical test imports one or more
 * validations, creates a sheet and perhaps some saved lines, and then opens the window, which
 * loads what is stored; SQL run later plays the part of another user. Ticking an incidence on the
 * diagnostic tab seeds a line on a correction tab, and saving that line sets the mark. Answers
 * must be queued before the action that asks. The session and the registered windows are shared by
 * the tests, so changes to them are put back.
 */
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <gtest/gtest.h>

#include "declaration/entradas_declaracion.h"
#include "declaration/ui/frmLineaAyuda.h"
#include "declaration/ui/ventanas_declaracion.h"
#include "declaration/ui/sigpac_fixture.h"
#include "incidences/fichas_fixture.h"
#include "incidences/ui/entradas_ventanas_incidencias.h"
#include "incidences/ui/frmConsultaCriterios.h"
#include "incidences/ui/frmConsultaDiagnostico.h"
#include "incidences/ui/frmDescripcionesIncidencias.h"
#include "incidences/ui/frmEstadoFichas.h"
#include "incidences/ui/frmImportarFechaIncidencias.h"
#include "incidences/ui/frmImportarNumeroFechaPAC.h"
#include "incidences/ui/frmIncidencias.h"
#include "shell/db/busqueda.h"
#include "shell/db/funciones_codigos.h"
#include "shell/session/entry_points.h"
#include "shell/text/presence.h"
#include "shell/session/sesion.h"
#include "shell/ui/frmQuikFind.h"
#include "incidences/ui/rejilla_lineas_ficha.h"
#include "shell/text/row_editor.h"
#include "shell/ui/datagrid.h"
#include "support/fake_report_sink.h"
#include "support/ventanas_test.h"

using namespace Incidencias;

namespace {

// With SURCANO_SHOTS set to a folder, each tab's picture is kept there for a look.
void fotoFicha(QWidget* w, const QString& nombre)
{
    const QString carpeta = qEnvironmentVariable("SURCANO_SHOTS");
    if (carpeta.isEmpty()) return;
    QDir().mkpath(carpeta);
    // Lets pending layout and paint events run first, so that the picture shows the window as it
    // ends up.
    QApplication::processEvents();
    w->grab().save(QDir(carpeta).filePath(nombre + QStringLiteral(".png")));
}

// Base of the sheet window tests: one registered applicant, a way to open the window, and helpers
// that find rows by parcel or save lines without going through the widgets.
class VentanaFichas : public FichasBase {
protected:
    void SetUp() override
    {
        // The session remembers the applicant last worked on and the window opens on him. It is
        // cleared before and after each test so that the order of the tests does not matter.
        Sesion.sCifNifActual.clear();
        t.exec(QStringLiteral("INSERT INTO D00SOL (Id, FSOLCIFNIF, FSOLNOMBRE, FSOLAPELL1, FSOLAPELL2) VALUES "
                              "(1, '12345678Z', 'ANA', 'PEREZ', 'GIL')"));
    }
    void TearDown() override { Sesion.sCifNifActual.clear(); }

    // What is to be seen on opening must be in the database before this call; later changes need a
    // refresh or a change of tab.
    std::unique_ptr<frmIncidencias> abre()
    {
        auto w = std::make_unique<frmIncidencias>(datos, &prompter);
        w->show();
        QApplication::setActiveWindow(w.get());
        (void)QTest::qWaitForWindowExposed(w.get());
        return w;
    }
    // With a single applicant registered no filter is needed. A test that adds a second one has to
    // ask by CIF instead.
    QString bloqueo() { return t.scalar(QStringLiteral("SELECT ifnull(Bloqueo, '') FROM D00SOL")).toString(); }
    // The diagnostic row of the incidence on that parcel; -1 when it is not listed.
    static int filaDiagnostico(frmIncidencias& w, int parcela)
    {
        DataGrid* g = w.jgrDiagnosticoRecintos;
        const int c = g->columnIndex(QStringLiteral("CD_PARCELA"));
        // The list holds the incidences of the enclosure selected in jgrRecintos, so a parcel of
        // another enclosure is not found. Callers select the enclosure first, with filaRecinto.
        for (int r = 0; r < g->rowCount(); ++r)
            if (g->model()->value(r, c).toInt() == parcela) return r;
        return -1;
    }
    // Row of the parcel's enclosure, or -1 if there is none. The result goes to setCurrentRow to
    // make the diagnostic list load that parcel.
    static int filaRecinto(frmIncidencias& w, int parcela)
    {
        DataGrid* g = w.jgrRecintos;
        for (int r = 0; r < g->rowCount(); ++r)
            if (g->model()->value(r, g->columnIndex(QStringLiteral("COD_PARC"))).toInt() == parcela) return r;
        return -1;
    }
    // A click on the "Solucionar" box of a row, as the view passes it to the grid.
    static void pulsaSolucionar(frmIncidencias& w, int fila)
    {
        GridModel* m = w.jgrDiagnosticoRecintos->model();
        // Data rows and model rows are numbered apart, so the row is turned into a model index
        // first and then moved to the column of the box.
        const QModelIndex i = m->indexOfDataRow(fila).siblingAtColumn(kColSolucionar);
        m->setData(i, Qt::Checked, Qt::CheckStateRole);
    }
    static int marca(frmIncidencias& w, int fila, int columna)
    {
        return w.jgrDiagnosticoRecintos->model()->value(fila, columna).toInt();
    }
    // A line of the incidence on parcel p saved on the sheet as the surface tab saves it.
    void lineaGuardada(FichaEnCurso& f, int parcela)
    {
        const Composicion r = compone(marcada(parcela), f.numero);
        // A failed ASSERT leaves this helper but not the test that called it, so the checks after
        // the call would still run.
        ASSERT_TRUE(r.nueva);
        // The surface tab's grids, or the nut tab's for a nut incidence.
        const RejillaFicha actual = RejillaDePestana(r.pestana);
        FilaLinea p = Incidencias::NuevaPropuesta(actual, r.linea);
        // A value is typed in so that the proposal is not saved blank. The 1.5 is also what lets a
        // later query tell these proposals from one typed as 2.25.
        PonValorLinea(RejillaPropuestas(actual), p, QStringLiteral("SupSem"), 1.5);
        // Set again before each save here, as the sheet being edited has to be in new mode for the
        // row to be added.
        f.nuevo = true;
        ASSERT_EQ(GuardaSuperficie(datos, prompter, f, actual, r.linea, p), ResultadoGuardar::Guardado);
        // The messages of preparing the data are dropped, so that the tests compare only what the
        // window says.
        prompter.log.clear();
    }
    // One more proposal of the sheet's i-th saved incidence.
    void otraPropuesta(FichaEnCurso& f, int i)
    {
        QList<FilaLinea> actuales;
        // The load reports an error by a true value, hence the negative check.
        ASSERT_FALSE(CargaLineas(datos, RejillaFicha::Actual, kCif, f.numero, actuales));
        FilaLinea p = Incidencias::NuevaPropuesta(RejillaFicha::Actual, actuales.at(i));
        f.nuevo = true;
        ASSERT_EQ(GuardaSuperficie(datos, prompter, f, RejillaFicha::Actual, actuales.at(i), p),
                  ResultadoGuardar::Guardado);
        prompter.log.clear();
    }
};

TEST_F(VentanaFichas, AnApplicantWithoutSheetsIsListedOnceAndLockedWhileASheetIsOpen)
{
    // Two incidences of the same applicant, to show that the list has a row for the applicant and
    // not for the incidence.
    importaValidacion({incidencia(1, 122), incidencia(2, 122)}, 1);
    {
        auto w = abre();
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Fichas de incidencias"));
        ASSERT_EQ(w->jgrIncidencias->rowCount(), 1);
        EXPECT_TRUE(w->jgrIncidencias->model()
                        ->value(0, w->jgrIncidencias->columnIndex(QStringLiteral("Numero")))
                        .toString()
                        .isEmpty());
        EXPECT_EQ(
            w->jgrIncidencias->model()->value(0, w->jgrIncidencias->columnIndex(QStringLiteral("TotFic"))).toInt(), 0);
        // Without a sheet there is nothing to show beyond General, so the tabs from Detalles on
        // stay closed.
        for (int p = kFichaDetalles; p < kNumPestanasFicha; ++p) EXPECT_FALSE(w->vstIncidencias->isTabEnabled(p)) << p;
        EXPECT_EQ(w->stbIncidencias->findChildren<QLabel*>().first()->text().trimmed(),
                  QStringLiteral("1 solicitante"));
        EXPECT_TRUE(w->herramienta(QStringLiteral("ID_Insertarnuevo"))->isEnabled());
        EXPECT_FALSE(w->herramienta(QStringLiteral("ID_Borrar"))->isEnabled());

        // A new sheet: its details, then its save numbers it and opens the other tabs.
        w->pulsaHerramienta(QStringLiteral("ID_Insertarnuevo"));
        // Insert moves to the details and takes the lock at once, before anything is stored; the
        // diagnostic tab has to wait until the sheet has a number.
        EXPECT_EQ(w->vstIncidencias->currentIndex(), kFichaDetalles);
        EXPECT_TRUE(w->modoNuevo());
        EXPECT_EQ(bloqueo(), QStringLiteral("0001"));
        EXPECT_FALSE(w->vstIncidencias->isTabEnabled(kFichaDiagnostico));
        QTest::keyClicks(w->txtFicAlega, QStringLiteral("Parcela vendida"));
        EXPECT_TRUE(w->herramienta(QStringLiteral("ID_Guardar_Cerrar"))->isEnabled());
        w->pulsaHerramienta(QStringLiteral("ID_Guardar_Cerrar"));
        EXPECT_TRUE(prompter.errors.isEmpty());
        // Joins three columns to check them in one comparison: sheet number 1, the text typed, and
        // validation 1, the one imported.
        EXPECT_EQ(t.scalar(QStringLiteral("SELECT FFICNUMERO || '|' || FFICALEGA || '|' || FFICNUMVAL FROM D00FIC"))
                      .toString(),
                  QStringLiteral("1|Parcela vendida|1"));
        EXPECT_FALSE(w->modoNuevo());
        EXPECT_EQ(w->numeroFicha(), 1);
        EXPECT_EQ(w->lblSolicitante->text(), QStringLiteral(" Solicitante: 12345678Z PEREZ GIL ANA Ficha: 1"));
        for (int p = kFichaDiagnostico; p < kNumPestanasFicha; ++p)
            EXPECT_TRUE(w->vstIncidencias->isTabEnabled(p)) << p;
        // The applicant's empty row has become the row of sheet 1: the count stays at 1 and no
        // blank row remains beside it.
        EXPECT_EQ(w->jgrIncidencias->rowCount(), 1);
        EXPECT_EQ(w->jgrIncidencias->model()
                      ->value(w->jgrIncidencias->currentRow(), w->jgrIncidencias->columnIndex(QStringLiteral("Numero")))
                      .toInt(),
                  1);
        // Going back to General gives the applicant up, so that other users can work on him while
        // the window stays open.
        w->vstIncidencias->setCurrentIndex(kFichaGeneral);
        EXPECT_EQ(bloqueo(), QString());
    }
    // Checked after the block, when the window no longer exists: the applicant has to survive in
    // the session for the next window.
    EXPECT_EQ(Sesion.sCifNifActual, kCif);

    // Opened again: leaving General locks the applicant, returning unlocks it; closing unlocks too.
    auto w = abre();
    w->resize(1280, 984);
    fotoFicha(w.get(), QStringLiteral("frmIncidencias_General"));
    ASSERT_TRUE(w->vstIncidencias->isTabEnabled(kFichaDetalles));
    // This time the lock is taken by the change of tab, not by a new sheet. It has to be taken on
    // leaving General, whichever tab comes next.
    w->vstIncidencias->setCurrentIndex(kFichaDiagnostico);
    EXPECT_EQ(bloqueo(), QStringLiteral("0001"));
    EXPECT_EQ(w->numeroFicha(), 1);
    EXPECT_EQ(w->jgrRecintos->rowCount(), 2);
    fotoFicha(w.get(), QStringLiteral("frmIncidencias_Diagnostico"));
    w->vstIncidencias->setCurrentIndex(kFichaDetalles);
    fotoFicha(w.get(), QStringLiteral("frmIncidencias_Detalles"));
    EXPECT_EQ(w->txtFicAlega->toPlainText(), QStringLiteral("Parcela vendida"));
    w->vstIncidencias->setCurrentIndex(kFichaGeneral);
    EXPECT_EQ(bloqueo(), QString());
    w->vstIncidencias->setCurrentIndex(kFichaDetalles);
    EXPECT_EQ(bloqueo(), QStringLiteral("0001"));
    // Leaves from Detalles with the lock held, so the release comes from closing and not from a
    // return to General.
    w->pulsaHerramienta(QStringLiteral("ID_Salir"));
    EXPECT_EQ(bloqueo(), QString());
}

// Neither the applicant's file number nor his own province names a province: the new sheet is refused, naming him,
// before anything is typed.
TEST_F(VentanaFichas, ANewSheetOfAnApplicantWithoutAProvinceIsRefusedNamingHim)
{
    FicheroDiagnostico::Registro r = incidencia(1, 122);
    r.insert(QStringLiteral("NU_EXPTE"), QStringLiteral("9123"));
    importaValidacion({r}, 1);
    auto w = abre();
    w->pulsaHerramienta(QStringLiteral("ID_Insertarnuevo"));
    EXPECT_EQ(prompter.texts(), QStringList{SinProvinciaFicha(kCif, QStringLiteral("PEREZ GIL ANA"))});
    EXPECT_FALSE(w->modoNuevo());
    EXPECT_EQ(w->vstIncidencias->currentIndex(), kFichaGeneral);
    // The refusal has to leave no trace: no lock on the applicant and, as checked next, no sheet
    // stored.
    EXPECT_EQ(bloqueo(), QString());
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT count(*) FROM D00FIC")).toInt(), 0);
}

TEST_F(VentanaFichas, TheListFollowsANewSheetAndDeletedOnes)
{
    importaValidacion({incidencia(1, 122)}, 1);
    nuevaFicha(QStringLiteral("primera"));
    auto w = abre();
    DataGrid* g = w->jgrIncidencias;
    const int numero = g->columnIndex(QStringLiteral("Numero")), total = g->columnIndex(QStringLiteral("TotFic"));
    // Writes the list as number/total pairs in row order. After the second sheet it reads "1/2
    // 2/2": the total of the first row has to change as well, though that sheet was not touched.
    auto filas = [&] {
        QStringList l;
        for (int r = 0; r < g->rowCount(); ++r)
            l << g->model()->value(r, numero).toString() + QLatin1Char('/') + g->model()->value(r, total).toString();
        return l.join(QLatin1Char(' '));
    };
    EXPECT_EQ(filas(), QStringLiteral("1/1"));
    w->pulsaHerramienta(QStringLiteral("ID_Insertarnuevo"));
    // Saved without typing anything: a sheet with empty texts is valid and takes the next number,
    // 2.
    w->pulsaHerramienta(QStringLiteral("ID_Guardar_Cerrar"));
    EXPECT_EQ(filas(), QStringLiteral("1/2 2/2"));
    EXPECT_EQ(g->model()->value(g->currentRow(), numero).toInt(), 2);
    EXPECT_EQ(w->txtFicFichas->text(), QStringLiteral("2"));
    EXPECT_EQ(g->model()->value(g->currentRow(), g->columnIndex(QStringLiteral("Estado"))).toString(),
              QStringLiteral("ABIERTA"));

    // Deleted: the other sheet of the applicant becomes current; the last one leaves the applicant's row.
    t.exec(QStringLiteral("DELETE FROM D00FIC WHERE FFICNUMERO = 2"));
    w->RefrescaIncidencias(false, true, false);
    EXPECT_EQ(filas(), QStringLiteral("1/1"));
    EXPECT_EQ(g->model()->value(g->currentRow(), numero).toInt(), 1);
    t.exec(QStringLiteral("DELETE FROM D00FIC"));
    w->RefrescaIncidencias(false, true, false);
    // An empty number and a total of 0: the applicant still has incidences, so his row stays
    // although his last sheet has gone.
    EXPECT_EQ(filas(), QStringLiteral("/0"));
    EXPECT_EQ(g->currentRow(), 0);
    EXPECT_FALSE(w->vstIncidencias->isTabEnabled(kFichaDetalles));

    // Reloaded whole: as the database has it.
    nuevaFicha();
    w->RefrescaIncidencias(false, false, false);
    EXPECT_EQ(filas(), QStringLiteral("1/1"));
}

TEST_F(VentanaFichas, NavigationMovesTheLockAndAsksAboutUnsavedChanges)
{
    // ABAD comes before PEREZ in the list, so Luis is the first record although he was registered
    // second. The navigation below relies on that.
    t.exec(QStringLiteral("INSERT INTO D00SOL (Id, FSOLCIFNIF, FSOLNOMBRE, FSOLAPELL1, FSOLAPELL2) VALUES "
                          "(2, '11111111H', 'LUIS', 'ABAD', 'GIL')"));
    FicheroDiagnostico::Registro otro =
        FicheroDiagnostico::registro(QStringLiteral("11111111"), QStringLiteral("H"), 5);
    importaValidacion({incidencia(1, 122), otro}, 1);
    nuevaFicha(QStringLiteral("de Ana"));
    nuevaFicha(QStringLiteral("de Luis"), QStringLiteral("11111111H"));
    // Chosen by hand, because otherwise the window would have no applicant to return to and the
    // first check would depend on the order of the list.
    Sesion.sCifNifActual = kCif;
    auto w = abre();
    // Opened on the applicant last worked on.
    EXPECT_EQ(w->txtSolicitante->text(), QStringLiteral("PEREZ GIL ANA"));
    w->vstIncidencias->setCurrentIndex(kFichaDetalles);
    EXPECT_EQ(w->txtFicAlega->toPlainText(), QStringLiteral("de Ana"));
    // Asks by CIF, since there are two applicants here and each move must release one lock and
    // take the other.
    auto bloqueoDe = [&](const char* cif) {
        return t
            .scalar(QStringLiteral("SELECT ifnull(Bloqueo, '') FROM D00SOL WHERE FSOLCIFNIF = '%1'")
                        .arg(QLatin1String(cif)))
            .toString();
    };
    EXPECT_EQ(bloqueoDe("12345678Z"), QStringLiteral("0001"));

    // The move happens on the details tab, so the window has to exchange the locks and reload the
    // text without passing through General.
    w->pulsaHerramienta(QStringLiteral("ID_Primerregistro"));
    EXPECT_EQ(w->txtFicAlega->toPlainText(), QStringLiteral("de Luis"));
    EXPECT_EQ(bloqueoDe("12345678Z"), QString());
    EXPECT_EQ(bloqueoDe("11111111H"), QStringLiteral("0001"));
    EXPECT_EQ(w->vstIncidencias->currentIndex(), kFichaDetalles);

    // Unsaved changes: No keeps the row.
    w->txtFicAlega->moveCursor(QTextCursor::End);
    QTest::keyClicks(w->txtFicAlega, QStringLiteral(" y mas"));
    EXPECT_TRUE(w->hayCambios());
    prompter.answers = {Answer::No};
    w->pulsaHerramienta(QStringLiteral("ID_Siguiente"));
    EXPECT_EQ(prompter.texts().last(),
              QStringLiteral("No ha guardado los cambios realizados. ¿Quiere salir sin guardarlos?"));
    // Staying on the row means keeping its lock as well as the text typed.
    EXPECT_EQ(bloqueoDe("11111111H"), QStringLiteral("0001"));
    EXPECT_EQ(w->txtFicAlega->toPlainText(), QStringLiteral("de Luis y mas"));
    prompter.answers = {Answer::Yes};
    w->pulsaHerramienta(QStringLiteral("ID_Siguiente"));
    EXPECT_EQ(w->txtFicAlega->toPlainText(), QStringLiteral("de Ana"));
    EXPECT_EQ(bloqueoDe("11111111H"), QString());
    EXPECT_EQ(bloqueoDe("12345678Z"), QStringLiteral("0001"));

    // The lists take no typing.
    w->vstIncidencias->setCurrentIndex(kFichaDiagnostico);
    ASSERT_EQ(w->jgrDiagnosticoRecintos->rowCount(), 1);
    GridModel* m = w->jgrDiagnosticoRecintos->model();
    // The check is on the model's flags, as the view opens no editor on a cell that is not flagged
    // editable.
    const QModelIndex celda =
        m->indexOfDataRow(0).siblingAtColumn(w->jgrDiagnosticoRecintos->columnIndex(QStringLiteral("CD_CRITERIO")));
    EXPECT_FALSE(m->flags(celda) & Qt::ItemIsEditable);
    EXPECT_FALSE(w->jgrRecintos->model()->flags(w->jgrRecintos->model()->indexOfDataRow(0)) & Qt::ItemIsEditable);
    EXPECT_FALSE(w->jgrIncidencias->model()->flags(w->jgrIncidencias->model()->indexOfDataRow(0)) & Qt::ItemIsEditable);

    // Delete does nothing on Diagnóstico.
    const int dichos = int(prompter.log.size());
    w->pulsaHerramienta(QStringLiteral("ID_Borrar"));
    EXPECT_EQ(prompter.log.size(), dichos);
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT count(*) FROM D00FIC")).toInt(), 2);
}

TEST_F(VentanaFichas, ASheetDeletedByAnotherUserIsNotOpenedAndLeavesTheApplicantUnlocked)
{
    importaValidacion({incidencia(1, 122)}, 1);
    nuevaFicha();
    auto w = abre();
    // The list still shows the sheet, as nothing has refreshed it. The absence is found on
    // opening, and by then the window must undo its own steps: back to General and no lock left.
    t.exec(QStringLiteral("DELETE FROM D00FIC"));
    w->vstIncidencias->setCurrentIndex(kFichaDetalles);
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("Esa ficha ya no existe")});
    EXPECT_EQ(prompter.log.value(0).icon, Icon::Warning);
    EXPECT_EQ(w->vstIncidencias->currentIndex(), kFichaGeneral);
    EXPECT_EQ(bloqueo(), QString());
}

TEST_F(VentanaFichas, MarksFollowTheSheetsLinesAndLeadToThem)
{
    importaValidacion({incidencia(1, 122), incidencia(2, 122), incidencia(3, 122)}, 1);
    FichaEnCurso f = nuevaFicha();
    // One saved line is stored before the window opens, so the first marks come from loading and
    // not from a click.
    lineaGuardada(f, 1);
    Sesion.sCifNifActual = kCif;
    auto w = abre();
    w->vstIncidencias->setCurrentIndex(kFichaDiagnostico);
    ASSERT_EQ(w->jgrActual->filas(), 1);

    // The saved line's incidence is marked on load; its box changes nothing and adds nothing.
    w->jgrRecintos->setCurrentRow(filaRecinto(*w, 1));
    int fila = filaDiagnostico(*w, 1);
    ASSERT_GE(fila, 0);
    EXPECT_EQ(marca(*w, fila, kColSolucionar), 1);
    // The two marks are separate: kColSolucionar follows the sheet's lines, while kColTratada
    // concerns later validations and stays 0 with a single import.
    EXPECT_EQ(marca(*w, fila, kColTratada), 0);
    pulsaSolucionar(*w, fila);
    EXPECT_EQ(w->vstIncidencias->currentIndex(), kFichaDiagnostico);
    EXPECT_EQ(w->jgrActual->filas(), 1);
    EXPECT_EQ(marca(*w, fila, kColSolucionar), 1);
    EXPECT_FALSE(w->hayCambios());
    EXPECT_TRUE(prompter.log.isEmpty());

    // A double click goes to its line, at the top of Superficies.
    QTreeView* vista = w->jgrDiagnosticoRecintos->view();
    const QModelIndex celda = w->jgrDiagnosticoRecintos->model()->indexOfDataRow(fila).siblingAtColumn(kColDiagNumero);
    // A plain click goes first, as in a real double click, so that the row is current when the
    // second event arrives.
    QTest::mouseClick(vista->viewport(), Qt::LeftButton, {}, vista->visualRect(celda).center());
    QTest::mouseDClick(vista->viewport(), Qt::LeftButton, {}, vista->visualRect(celda).center());
    EXPECT_EQ(w->vstIncidencias->currentIndex(), kFichaSuperficies);
    EXPECT_EQ(w->jgrActual->filaActual(), 0);
    EXPECT_EQ(w->jgrPropuesta->filas(), 1);
    fotoFicha(w.get(), QStringLiteral("frmIncidencias_Superficies"));
    // A crop of several varieties makes the proposal's variety a choice; one without varieties does not.
    w->jgrPropuesta->irAFila(0);
    EXPECT_TRUE(w->CargaVariedades(QStringLiteral("003")));
    EXPECT_EQ(w->jgrPropuesta->valor(0, QStringLiteral("Tiene variedad")).toInt(), 1);
    EXPECT_TRUE(w->jgrPropuesta->editor->canEdit(0, w->jgrPropuesta->editor->columnIndex(QStringLiteral("Variedad"))));
    // Asked again with the same crop already loaded, the answer must be the same as the first
    // time; the crop without varieties is asked twice for the same reason.
    EXPECT_TRUE(w->CargaVariedades(QStringLiteral("003")));
    // A crop without varieties answers False at once.
    EXPECT_FALSE(w->CargaVariedades(QStringLiteral("999")));
    EXPECT_EQ(w->jgrPropuesta->valor(0, QStringLiteral("Tiene variedad")).toInt(), 0);
    EXPECT_FALSE(w->jgrPropuesta->editor->canEdit(0, w->jgrPropuesta->editor->columnIndex(QStringLiteral("Variedad"))));
    EXPECT_FALSE(w->CargaVariedades(QStringLiteral("999")));
    // Nor one whose "000" stands beside its "...": a parcel of it has no variety to choose.
    EXPECT_FALSE(w->CargaVariedades(QStringLiteral("020")));
    EXPECT_EQ(w->jgrPropuesta->valor(0, QStringLiteral("Tiene variedad")).toInt(), 0);

    // An unmarked incidence whose line the grid holds unsaved: moved to, nothing added.
    w->vstIncidencias->setCurrentIndex(kFichaDiagnostico);
    // The line is composed and added straight to the grid, without the box, so the incidence has a
    // line but no mark. The click must then find that line, at row 1 after the saved one, and not
    // add a third.
    const Composicion sembrada = compone(marcada(3), f.numero);
    w->jgrActual->agrega(sembrada.linea);
    w->jgrActual->irAFila(0);
    w->jgrRecintos->setCurrentRow(filaRecinto(*w, 3));
    fila = filaDiagnostico(*w, 3);
    ASSERT_GE(fila, 0);
    EXPECT_EQ(marca(*w, fila, kColSolucionar), 0);
    pulsaSolucionar(*w, fila);
    EXPECT_EQ(w->vstIncidencias->currentIndex(), kFichaSuperficies);
    EXPECT_EQ(w->jgrActual->filas(), 2);
    EXPECT_EQ(w->jgrActual->filaActual(), 1);
    EXPECT_EQ(marca(*w, fila, kColSolucionar), 0);

    // Ticking another: its line and first proposal are seeded; the save writes them and the mark follows.
    w->vstIncidencias->setCurrentIndex(kFichaGeneral);
    w->vstIncidencias->setCurrentIndex(kFichaDiagnostico);
    ASSERT_EQ(w->jgrActual->filas(), 1);
    w->jgrRecintos->setCurrentRow(filaRecinto(*w, 2));
    fila = filaDiagnostico(*w, 2);
    pulsaSolucionar(*w, fila);
    EXPECT_EQ(w->vstIncidencias->currentIndex(), kFichaSuperficies);
    ASSERT_EQ(w->jgrActual->filas(), 2);
    EXPECT_EQ(w->jgrPropuesta->filas(), 1);
    EXPECT_TRUE(w->modoNuevo());
    // Seeding a line counts as a change in itself, so leaving now would ask even though nothing
    // has been typed.
    EXPECT_TRUE(w->hayCambios());
    w->jgrPropuesta->ponValor(0, QStringLiteral("SupSem"), 2.25);
    w->pulsaHerramienta(QStringLiteral("ID_Guardar_Cerrar"));
    EXPECT_TRUE(prompter.errors.isEmpty());
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT count(*) FROM D00FIA")).toInt(), 2);
    // The condition picks out the new proposal: the one saved beforehand holds 1.5, this one 2.25.
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT FFIPSUPSEM FROM D00FIP WHERE FFIPSUPSEM > 2")).toDouble(), 2.25);
    EXPECT_FALSE(w->modoNuevo());
    EXPECT_FALSE(w->hayCambios());
    // The row is looked up again, as the save may have loaded the list anew.
    fila = filaDiagnostico(*w, 2);
    ASSERT_GE(fila, 0);
    EXPECT_EQ(marca(*w, fila, kColSolucionar), 1);

    // A line deleted elsewhere: the next load of the list clears its mark.
    t.exec(QStringLiteral("DELETE FROM D00FIA WHERE FFIANUMDIA = 2"));
    w->vstIncidencias->setCurrentIndex(kFichaDiagnostico);
    // Switching to the general incidences and back makes the list load again, which is when the
    // marks are compared with the stored lines.
    w->optGenerales->setChecked(true);
    w->optRecintos->setChecked(true);
    w->jgrRecintos->setCurrentRow(filaRecinto(*w, 2));
    EXPECT_EQ(marca(*w, filaDiagnostico(*w, 2), kColSolucionar), 0);
    // With its line gone there is nowhere to go, so the window stays on the diagnostic tab.
    w->IrALinea(filaDiagnostico(*w, 2));
    EXPECT_EQ(w->vstIncidencias->currentIndex(), kFichaDiagnostico);
}

TEST_F(VentanaFichas, ALivestockIncidenceGoesToItsTabAndIsSaved)
{
    // Updates the row of 5100 if there is one, and the next statement inserts it if there is not,
    // so the incidence is of kind G whatever the base data holds.
    t.exec(QStringLiteral("UPDATE M00VAL SET FVALINCDES = 'G' WHERE FVALNUMINC = 5100"));
    t.exec(QStringLiteral("INSERT INTO M00VAL (Id, FVALNUMINC, FVALINCDES) SELECT 9001, 5100, 'G' WHERE NOT EXISTS "
                          "(SELECT 1 FROM M00VAL WHERE FVALNUMINC = 5100)"));
    // This row links the diagnostic's field with the line's column: the 10 given to general()
    // below has to come out in NumSoG, and later in FFIGNUMSOGA.
    t.exec(QStringLiteral(
        "INSERT INTO M00INC (Id, FINCCODIGO, FINCCAMDBF, FINCCAMMDB) VALUES (9001, 5100, 'CD_NUMPAC', 'NumSoG')"));
    importaValidacion({general(10, 5100)}, 1);
    nuevaFicha();
    auto w = abre();
    w->vstIncidencias->setCurrentIndex(kFichaDiagnostico);
    w->optGenerales->setChecked(true);
    ASSERT_EQ(w->jgrDiagnosticoRecintos->rowCount(), 1);
    pulsaSolucionar(*w, 0);
    ASSERT_EQ(w->vstIncidencias->currentIndex(), kFichaGanaderia);
    // The kind of the incidence chooses the tab: the same click that leads to Superficies for a
    // surface incidence leads here to the livestock grid.
    ASSERT_EQ(w->jgrGanaderia->filas(), 1);
    EXPECT_EQ(w->jgrGanaderia->valor(0, QStringLiteral("NumSoG")).toInt(), 10);
    // A holding's incidence (no ear tag): only the proposed holding code is typed.
    w->EdicionGanaderia();
    RowEditor* e = w->jgrGanaderia->editor;
    EXPECT_TRUE(e->canEdit(0, e->columnIndex(QStringLiteral("fFigCodExp"))));
    EXPECT_FALSE(e->canEdit(0, e->columnIndex(QStringLiteral("fFigCrotal"))));
    fotoFicha(w.get(), QStringLiteral("frmIncidencias_Ganaderia"));

    // Nothing typed: asked first; No writes nothing, Yes saves the line and makes the sheet a ZMZD one.
    prompter.answers = {Answer::No};
    w->pulsaHerramienta(QStringLiteral("ID_Guardar_Cerrar"));
    EXPECT_EQ(prompter.texts().last(),
              QStringLiteral("No ha introducido ningún valor en la fila\r\n¿Desea continuar?"));
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT count(*) FROM D00FIG")).toInt(), 0);
    // After a No the line is still pending, so the same save can be tried again below.
    EXPECT_TRUE(w->hayCambios());
    prompter.answers = {Answer::Yes};
    w->pulsaHerramienta(QStringLiteral("ID_Guardar_Cerrar"));
    EXPECT_TRUE(prompter.errors.isEmpty());
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT FFIGINCIDE || '|' || FFIGNUMSOGA FROM D00FIG")).toString(),
              QStringLiteral("5100|10"));
    // Saving the line also updates the sheet itself, whose type is now 02.
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT FFICTIPFIC FROM D00FIC")).toString(), QStringLiteral("02"));
    EXPECT_FALSE(w->hayCambios());
    w->vstIncidencias->setCurrentIndex(kFichaDiagnostico);
    EXPECT_EQ(marca(*w, 0, kColSolucionar), 1);
}

TEST_F(VentanaFichas, TheFiltersAndTheValidationChooseTheIncidences)
{
    // Validation 1: general incidences 122 (with effect on payment) and 8765 (no description), an enclosure in
    // province 03 and municipality 045; validation 2 keeps only the general 122: the others are solved.
    t.exec(QStringLiteral("UPDATE M00VAL SET FVALEFEPAG = 1 WHERE FVALNUMINC = 122"));
    FicheroDiagnostico::Registro g1 = general(10, 122), g2 = general(11, 8765), r = incidencia(1, 122);
    g1.insert(QStringLiteral("TX_CVD_5"), QStringLiteral("RESERVA"));
    r.insert(QStringLiteral("CD_PROVINC"), QStringLiteral("3"));
    r.insert(QStringLiteral("CD_MUNICIP"), QStringLiteral("45"));
    importaValidacion({g1, g2, r}, 1);
    importaValidacion({g1}, 2);
    nuevaFicha();
    auto w = abre();
    w->vstIncidencias->setCurrentIndex(kFichaDiagnostico);
    // The entries are "Todas", 1 and 2. Validation 1 remains because 8765 and the enclosure's
    // incidence came last in it.
    ASSERT_EQ(w->cboNumVal->count(), 3);
    EXPECT_EQ(w->cboNumVal->currentText(), QStringLiteral("Todas"));

    // The enclosure (province "03", municipality "045") lists its incidence.
    ASSERT_EQ(w->jgrRecintos->rowCount(), 1);
    // The file brings "3" and "45"; the list shows them filled with zeros to two and three digits.
    EXPECT_EQ(w->jgrRecintos->model()->value(0, 2).toString(), QStringLiteral("03"));
    EXPECT_EQ(w->jgrRecintos->model()->value(0, 3).toString(), QStringLiteral("045"));
    EXPECT_EQ(w->jgrRecintos->currentRow(), 0);
    EXPECT_EQ(w->jgrDiagnosticoRecintos->rowCount(), 1);
    // Validation 2 did not bring this incidence again, so it counts as dealt with before any line
    // was made for it.
    EXPECT_EQ(marca(*w, 0, kColTratada), 1);

    const int reserva = w->jgrDiagnosticoRecintos->columnIndex(QStringLiteral("TX_CVD_5"));
    const int criterio = w->jgrDiagnosticoRecintos->columnIndex(QStringLiteral("CD_CRITERIO"));
    QTreeView* vista = w->jgrDiagnosticoRecintos->view();
    // Neither column is fixed: the reserve is hidden while no listed row has one and appears with
    // g1 under the general incidences, where the parcel is hidden in its turn.
    EXPECT_TRUE(vista->isColumnHidden(reserva));
    auto criterios = [&] {
        QStringList l;
        for (int f = 0; f < w->jgrDiagnosticoRecintos->rowCount(); ++f)
            l << w->jgrDiagnosticoRecintos->model()->value(f, criterio).toString();
        return l.join(QLatin1Char(','));
    };

    w->optGenerales->setChecked(true);
    EXPECT_FALSE(w->jgrRecintos->isVisible());
    EXPECT_TRUE(w->optGenerales->font().bold());
    EXPECT_FALSE(w->optRecintos->font().bold());
    EXPECT_EQ(criterios(), QStringLiteral("122,8765"));
    EXPECT_FALSE(vista->isColumnHidden(reserva));
    EXPECT_TRUE(vista->isColumnHidden(w->jgrDiagnosticoRecintos->columnIndex(QStringLiteral("CD_PARCELA"))));
    fotoFicha(w.get(), QStringLiteral("frmIncidencias_Generales"));

    // Expected criteria for each option, under "Todas" and under validation 2. Incidence 8765 did
    // not come again in 2, so it is the treated one; 122 did, so it is not treated. The payment
    // options list 122 for its effect and leave 8765 out of both, as it has no description. Under
    // validation 2 only 122 can appear.
    struct Caso {
        QRadioButton* opcion;
        const char* todas;
        const char* validacion2;
    } casos[] = {{w->optTodas, "122,8765", "122"},
                 {w->optTratadas, "8765", ""},
                 {w->optNoTratadas, "122", "122"},
                 {w->optEfectoPago, "122", "122"},
                 {w->optSinEfectoPago, "", ""}};
    for (const Caso& c : casos) {
        w->cboNumVal->setCurrentIndex(0);
        c.opcion->setChecked(true);
        // optTodas is already checked on the first turn, so setChecked emits no signal and the
        // list has to be loaded by hand. For the other options the change of button does it.
        if (c.opcion == w->optTodas) w->CargaDiagnostico();
        EXPECT_EQ(criterios(), QLatin1String(c.todas)) << c.opcion->objectName().toStdString();
        EXPECT_TRUE(c.opcion->font().bold());
        w->cboNumVal->setCurrentIndex(w->cboNumVal->findText(QStringLiteral("2")));
        // Setting the index in code does not emit activated, so the signal is sent as if the user
        // had chosen the entry.
        Q_EMIT w->cboNumVal->activated(w->cboNumVal->currentIndex());
        EXPECT_EQ(criterios(), QLatin1String(c.validacion2)) << c.opcion->objectName().toStdString();
    }

    // The enclosure kind with one validation: its incidence is of validation 1 only.
    w->cboNumVal->setCurrentIndex(w->cboNumVal->findText(QStringLiteral("1")));
    w->optTodas->setChecked(true);
    w->optRecintos->setChecked(true);
    Q_EMIT w->cboNumVal->activated(w->cboNumVal->currentIndex());
    EXPECT_EQ(criterios(), QStringLiteral("122"));
    w->cboNumVal->setCurrentIndex(w->cboNumVal->findText(QStringLiteral("2")));
    Q_EMIT w->cboNumVal->activated(w->cboNumVal->currentIndex());
    // The enclosure's incidence was solved in 2, so filtering by that validation leaves the list
    // empty.
    EXPECT_EQ(criterios(), QString());

    // Ticking the solved incidence: the message, nothing placed.
    w->cboNumVal->setCurrentIndex(0);
    Q_EMIT w->cboNumVal->activated(0);
    ASSERT_EQ(w->jgrDiagnosticoRecintos->rowCount(), 1);
    // The mark for a solved incidence cannot be asked for: the window explains why and stays where
    // it was, without seeding a line.
    pulsaSolucionar(*w, 0);
    EXPECT_EQ(prompter.texts(),
              QStringList{QStringLiteral("Esta incidencia ha sido solucionada en una validación anterior.")});
    EXPECT_EQ(w->vstIncidencias->currentIndex(), kFichaDiagnostico);
}

// ---- Commands and grid editing

// Closes each modal window that opens and keeps its class name.
class CierraModales {
public:
    CierraModales()
    {
        QObject::connect(&reloj_, &QTimer::timeout, [this] {
            if (QWidget* m = QApplication::activeModalWidget()) {
                // Read before the window is closed, as the object may no longer exist once the
                // command returns.
                if (auto* d = qobject_cast<frmDescripcionesIncidencias*>(m)) incidencia = d->Incidencia;
                abiertas << QString::fromLatin1(m->metaObject()->className());
                m->close();
            }
        });
        reloj_.start(10);
    }
    QStringList abiertas;
    // Stays at -1 until a description window has been seen; 0 means that one opened without an
    // incidence.
    qint64 incidencia = -1;

private:
    QTimer reloj_;
};

TEST_F(VentanaFichas, AnApplicantWithoutASheetOpensOnlyThroughANewSheet)
{
    importaValidacion({incidencia(1, 122)}, 1);
    auto w = abre();
    QTreeView* vista = w->jgrIncidencias->view();
    vista->setFocus();
    // Enter and a double click open a sheet, and this row has none, so both must leave the window
    // on General.
    QTest::keyClick(vista, Qt::Key_Return);
    const QModelIndex celda = w->jgrIncidencias->model()->indexOfDataRow(0);
    QTest::mouseDClick(vista->viewport(), Qt::LeftButton, {}, vista->visualRect(celda).center());
    EXPECT_EQ(w->vstIncidencias->currentIndex(), kFichaGeneral);
    // Insert on the applicant's group row takes the first row under it.
    const QModelIndex grupo = w->jgrIncidencias->model()->index(0, 0);
    ASSERT_TRUE(w->jgrIncidencias->model()->isGroupRow(grupo));
    // With the group collapsed and current, no data row is selected and currentRow is negative.
    // Insert then has to find the applicant from the group.
    vista->collapse(grupo);
    vista->setCurrentIndex(grupo);
    ASSERT_LT(w->jgrIncidencias->currentRow(), 0);
    QTest::keyClick(vista, Qt::Key_Insert);
    EXPECT_EQ(w->vstIncidencias->currentIndex(), kFichaDetalles);
    EXPECT_EQ(w->jgrIncidencias->currentRow(), 0);
    // The caption ends with the name: a sheet not yet saved has no number to show.
    EXPECT_EQ(w->lblSolicitante->text(), QStringLiteral(" Solicitante: 12345678Z PEREZ GIL ANA"));
    QTest::keyClicks(w->txtFicAlega, QStringLiteral("sin guardar"));
    ASSERT_TRUE(w->hayCambios());
    // Another new sheet asks first; No keeps everything.
    prompter.answers = {Answer::No};
    w->pulsaHerramienta(QStringLiteral("ID_Insertarnuevo"));
    EXPECT_EQ(prompter.log.last().text,
              QStringLiteral("No ha guardado los cambios realizados. ¿Quiere salir sin guardarlos?"));
    EXPECT_EQ(w->txtFicAlega->toPlainText(), QStringLiteral("sin guardar"));
    EXPECT_TRUE(w->hayCambios());
    // Undo of a pending new sheet empties its texts and keeps it pending.
    prompter.answers = {Answer::Yes};
    w->pulsaHerramienta(QStringLiteral("ID_Deshacer"));
    EXPECT_EQ(w->txtFicAlega->toPlainText(), QString());
    EXPECT_TRUE(w->modoNuevo());
    // Undo leaves a new sheet without changes but still new; the two states are kept apart, and
    // saving it now would still add it.
    EXPECT_FALSE(w->hayCambios());
    prompter.answers = {Answer::Yes};
    w->pulsaHerramienta(QStringLiteral("ID_Salir"));
}

TEST_F(VentanaFichas, DeletingCorrectionsFollowsTheDiagnosticList)
{
    importaValidacion({incidencia(1, 122), incidencia(2, 122)}, 1);
    FichaEnCurso f = nuevaFicha();
    lineaGuardada(f, 1);
    lineaGuardada(f, 2);
    // The sheet now has 2 lines and 3 proposals: one for parcel 1 and two for parcel 2. The counts
    // below start from there.
    otraPropuesta(f, 1);  // a second proposal of parcel 2
    auto w = abre();
    w->vstIncidencias->setCurrentIndex(kFichaDiagnostico);
    w->jgrRecintos->setCurrentRow(filaRecinto(*w, 2));
    // The list stays on the enclosure of parcel 2 through the deletions, so this row number can be
    // reused to read the mark after each one.
    const int fila2 = filaDiagnostico(*w, 2);
    ASSERT_EQ(marca(*w, fila2, kColSolucionar), 1);
    w->vstIncidencias->setCurrentIndex(kFichaSuperficies);
    ASSERT_EQ(w->jgrActual->filas(), 2);
    // Row 1 is the line of parcel 2, the second one saved, so its two proposals are the ones
    // listed and deleted.
    w->jgrActual->irAFila(1);
    ASSERT_EQ(w->jgrPropuesta->filas(), 2);
    fotoFicha(w.get(), QStringLiteral("frmIncidencias_Borrar"));
    auto cuenta = [&](const char* sql) { return t.scalar(QString::fromUtf8(sql)).toInt(); };

    // One of two: only that proposal.
    prompter.answers = {Answer::No};
    w->pulsaHerramienta(QStringLiteral("ID_Borrar"));
    EXPECT_EQ(prompter.log.last().text, QStringLiteral("¿Está seguro de que desea borrar esa correción?"));
    EXPECT_EQ(cuenta("SELECT count(*) FROM D00FIP"), 3);
    prompter.answers = {Answer::Yes};
    w->pulsaHerramienta(QStringLiteral("ID_Borrar"));
    EXPECT_EQ(cuenta("SELECT count(*) FROM D00FIP"), 2);
    // The line keeps its other proposal, so neither the line nor the mark on the diagnostic list
    // may change.
    EXPECT_EQ(cuenta("SELECT count(*) FROM D00FIA"), 2);
    EXPECT_EQ(w->jgrPropuesta->filas(), 1);
    EXPECT_EQ(w->jgrActual->filas(), 2);
    EXPECT_EQ(marca(*w, fila2, kColSolucionar), 1);
    // The last one: the incidence's current data and its mark go too.
    prompter.answers = {Answer::Yes};
    w->pulsaHerramienta(QStringLiteral("ID_Borrar"));
    // Proposals go from 2 to 1 and lines from 2 to 1. The grid moves to the line left, parcel 1,
    // whose single proposal is the one shown.
    EXPECT_EQ(cuenta("SELECT count(*) FROM D00FIP"), 1);
    EXPECT_EQ(cuenta("SELECT count(*) FROM D00FIA"), 1);
    EXPECT_EQ(w->jgrActual->filas(), 1);
    EXPECT_EQ(w->jgrPropuesta->filas(), 1);
    EXPECT_EQ(marca(*w, fila2, kColSolucionar), 0);
    EXPECT_TRUE(prompter.errors.isEmpty());

    // Parcel 1 is not among the listed incidences (another enclosure): only its proposal goes.
    ASSERT_LT(filaDiagnostico(*w, 1), 0);
    prompter.answers = {Answer::Yes};
    w->pulsaHerramienta(QStringLiteral("ID_Borrar"));
    // The proposals reach 0 while the line of parcel 1 stays, both in the table and in the grid.
    EXPECT_EQ(cuenta("SELECT count(*) FROM D00FIP"), 0);
    EXPECT_EQ(cuenta("SELECT count(*) FROM D00FIA"), 1);
    EXPECT_EQ(w->jgrActual->filas(), 1);

    // A closed sheet takes no correction delete; the whole sheet goes all the same.
    t.exec(QStringLiteral("UPDATE D00FIC SET FFICESTADO = 2"));
    w->vstIncidencias->setCurrentIndex(kFichaGeneral);
    w->RefrescaIncidencias(false, false, false);
    w->vstIncidencias->setCurrentIndex(kFichaSuperficies);
    // No answer is queued: the refusal must come before any question, and the log is expected to
    // hold that message alone.
    prompter.log.clear();
    w->pulsaHerramienta(QStringLiteral("ID_Borrar"));
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("La ficha está cerrada")});
    EXPECT_EQ(cuenta("SELECT count(*) FROM D00FIA"), 1);
    w->vstIncidencias->setCurrentIndex(kFichaGeneral);
    prompter.answers = {Answer::Yes};
    w->pulsaHerramienta(QStringLiteral("ID_Borrar"));
    // Adding both counts checks at once that the sheet and the line still left under it have gone.
    EXPECT_EQ(cuenta("SELECT count(*) FROM D00FIC") + cuenta("SELECT count(*) FROM D00FIA"), 0);
    EXPECT_EQ(w->vstIncidencias->currentIndex(), kFichaGeneral);
    EXPECT_EQ(bloqueo(), QString());
    EXPECT_FALSE(w->vstIncidencias->isTabEnabled(kFichaDetalles));
}

TEST_F(VentanaFichas, TheProposalCellsCheckAndDeriveAsTheyAreTyped)
{
    importaValidacion({incidencia(1, 122)}, 1);
    FichaEnCurso f = nuevaFicha();
    lineaGuardada(f, 1);
    // Sets the aid line letters of two crops, one letter for 007 and none for 033, for the last
    // part of the test.
    t.exec(QStringLiteral("UPDATE M00PRD SET FPRDLINAYU = 'A' WHERE FPRDCODIGO = '007'"));
    t.exec(QStringLiteral("UPDATE M00PRD SET FPRDLINAYU = '' WHERE FPRDCODIGO = '033'"));
    auto w = abre();
    w->vstIncidencias->setCurrentIndex(kFichaSuperficies);
    w->jgrActual->irAFila(0);
    RejillaLineasFicha* p = w->jgrPropuesta;
    ASSERT_EQ(p->filas(), 1);
    p->irAFila(0);
    RowEditor* ed = p->editor;
    // Commits a value as the cell editor does, with its checks and derived cells; false means
    // refused. ponValor, by contrast, writes the value and is used to set the scene.
    auto escribe = [&](const char* clave, const QString& valor) {
        return ed->commitCell(0, ed->columnIndex(QLatin1String(clave)), valor);
    };
    auto valor = [&](const char* clave) { return p->valor(0, QLatin1String(clave)).toString(); };

    ASSERT_TRUE(escribe("CodPrd", QStringLiteral("1")));
    // Codes are filled with zeros to their length, so "1" becomes "001"; the crop's own cell
    // follows from the code.
    EXPECT_EQ(valor("CodPrd"), QStringLiteral("001"));
    EXPECT_EQ(valor("Cultivo"), QStringLiteral("001"));
    EXPECT_TRUE(w->hayCambios());
    ASSERT_TRUE(escribe("CodPrv", QStringLiteral("3")));
    ASSERT_TRUE(escribe("CodMun", QStringLiteral("5")));
    EXPECT_EQ(valor("CodPrv") + valor("CodMun"), QStringLiteral("03005"));
    ASSERT_TRUE(escribe("CodPrv", QString()));
    // A municipality makes no sense without its province, so emptying the province empties it too.
    EXPECT_EQ(valor("CodMun"), QString());
    // An aid line is placed first so that the change of crop has something to clear; without it
    // the check that follows would prove nothing about that cell.
    p->ponValor(0, QStringLiteral("LinAyu"), QStringLiteral("AU"));
    ASSERT_TRUE(escribe("CodPrd", QStringLiteral("023")));
    EXPECT_EQ(valor("CodVar") + valor("Variedad") + valor("LinAyu"), QString());
    // The crop just typed, 023, is what makes the R unacceptable: the check looks at the other
    // cells of the row, not at this value alone.
    EXPECT_FALSE(escribe("SecReg", QStringLiteral("R")));
    EXPECT_EQ(prompter.log.last().text, QStringLiteral("No existe barbecho de regadío"));
    ASSERT_TRUE(escribe("SupCat", QStringLiteral("1.5")));
    EXPECT_EQ(valor("SupCat"), QStringLiteral("1,5"));
    prompter.log.clear();
    // SupSem is given 2,5 against the 1,5 of SupCat. The value is taken, as commitCell returns
    // true, and the message informs without refusing.
    ASSERT_TRUE(escribe("SupSem", QStringLiteral("2,5")));
    ASSERT_EQ(prompter.log.size(), 1);
    EXPECT_TRUE(prompter.log.first().text.startsWith(QStringLiteral("Error 115")));
    EXPECT_EQ(prompter.log.first().icon, Icon::Critical);
    // A crop of one variety row shows it, with nothing to choose, as the save stores it.
    ASSERT_TRUE(escribe("CodPrd", QStringLiteral("105")));
    EXPECT_EQ(valor("CodVar"), QStringLiteral("100"));
    EXPECT_FALSE(valor("Variedad").isEmpty());
    // With one variety there is nothing to decide: the code 100 is filled in and its cell is
    // closed to typing.
    EXPECT_FALSE(ed->canEdit(0, ed->columnIndex(QStringLiteral("CodVar"))));
    fotoFicha(w.get(), QStringLiteral("frmIncidencias_VariedadUnica"));
    // Aid lines: one letter is taken without the dialog, none leaves the cell.
    ASSERT_TRUE(escribe("CodPrd", QStringLiteral("007")));
    // Activating the cell is what asks for the crop's aid lines. With the single letter A it is
    // written directly, so no modal window holds up the test.
    ed->activate(0, ed->columnIndex(QStringLiteral("LinAyu")));
    EXPECT_EQ(valor("LinAyu"), QStringLiteral("A"));
    ASSERT_TRUE(escribe("CodPrd", QStringLiteral("033")));
    ed->activate(0, ed->columnIndex(QStringLiteral("LinAyu")));
    EXPECT_EQ(valor("LinAyu"), QString());
    fotoFicha(w.get(), QStringLiteral("frmIncidencias_Editada"));

    // Undo puts the row back as it was loaded.
    prompter.answers = {Answer::Yes};
    // The undo drops every cell typed since the load at once, including the derived ones, and
    // CodPrd returns to empty.
    w->pulsaHerramienta(QStringLiteral("ID_Deshacer"));
    EXPECT_EQ(valor("CodPrd"), QString());
    EXPECT_FALSE(w->hayCambios());
}

TEST_F(VentanaFichas, AidLinesOfSeveralLettersAreChosenInTheDeclarationsDialog)
{
    importaValidacion({incidencia(1, 122)}, 1);
    FichaEnCurso f = nuevaFicha();
    lineaGuardada(f, 1);
    t.exec(QStringLiteral("UPDATE M00PRD SET FPRDLINAYU = 'AU' WHERE FPRDCODIGO = '033'"));
    // The dialog belongs to the declaration module, and the sheet window reaches it through the
    // registered entry points, so they have to be in place first.
    Declaracion::RegistraEntradas();
    Declaracion::RegistraVentanas();
    auto w = abre();
    w->vstIncidencias->setCurrentIndex(kFichaSuperficies);
    RejillaLineasFicha* p = w->jgrPropuesta;
    ASSERT_EQ(p->filas(), 1);
    p->irAFila(0);
    RowEditor* ed = p->editor;
    ASSERT_TRUE(ed->commitCell(0, ed->columnIndex(QStringLiteral("CodPrd")), QStringLiteral("033")));
    // The dialog shows the crop's letters; the ones ticked there come back into the cell.
    QString dialogo, elegidas;
    // Activating the cell blocks while the dialog is open, so the work in it is queued beforehand
    // and runs once the dialog's event loop starts.
    QTimer::singleShot(0, w.get(), [&] {
        auto* d = qobject_cast<frmLineaAyuda*>(QApplication::activeModalWidget());
        if (!d) return;
        dialogo = d->LetLinAyu + QLatin1Char('|') + d->letPrd;
        // Clicked only if it is not ticked yet, since a second click would take the letter away.
        if (!d->casilla(QLatin1Char('A'))->isChecked()) d->casilla(QLatin1Char('A'))->click();
        // Read before the save closes the dialog; it is then compared with what reaches the cell.
        elegidas = d->GetLineas();
        d->findChild<QAction*>(QStringLiteral("ID_Guardar_Cerrar"))->trigger();
    });
    ed->activate(0, ed->columnIndex(QStringLiteral("LinAyu")));
    EXPECT_EQ(dialogo, QStringLiteral("AU|033"));
    EXPECT_TRUE(elegidas.contains(QLatin1Char('A')));
    EXPECT_EQ(p->valor(0, QStringLiteral("LinAyu")).toString(), elegidas);

    // Without the declaration's windows the dialog is not available: said so, the cell as it was.
    EntryPoints::add(Declaracion::kFrmLineaAyuda, QStringLiteral("Líneas de ayuda"));
    prompter.log.clear();
    ed->activate(0, ed->columnIndex(QStringLiteral("LinAyu")));
    EXPECT_EQ(prompter.log.size(), 1);
    EXPECT_EQ(p->valor(0, QStringLiteral("LinAyu")).toString(), elegidas);
    // The registry is shared by the whole program, so the entry is put back for the tests that
    // follow.
    Declaracion::RegistraVentanas();
}

TEST_F(VentanaFichas, LeavingAChangedRowAsksFirst)
{
    importaValidacion({incidencia(1, 122)}, 1);
    FichaEnCurso f = nuevaFicha();
    lineaGuardada(f, 1);
    // Index 0 is the only line there is; with a second proposal the grid has another row to move
    // to.
    otraPropuesta(f, 0);
    auto w = abre();
    w->vstIncidencias->setCurrentIndex(kFichaSuperficies);
    w->jgrActual->irAFila(0);
    RejillaLineasFicha* p = w->jgrPropuesta;
    ASSERT_EQ(p->filas(), 2);
    p->irAFila(0);
    // Kept from the loaded row, to tell whether the undo brings back the saved area or merely
    // empties it.
    const QString antes = p->valor(0, QStringLiteral("SupSem")).toString();
    ASSERT_TRUE(p->editor->commitCell(0, p->editor->columnIndex(QStringLiteral("SupSem")), QStringLiteral("0,75")));
    prompter.answers = {Answer::No};
    p->grid->setCurrentRow(1);
    EXPECT_EQ(p->filaActual(), 0);
    EXPECT_EQ(p->valor(0, QStringLiteral("SupSem")).toString(), QStringLiteral("0,75"));
    EXPECT_TRUE(w->hayCambios());
    prompter.answers = {Answer::Yes};
    p->grid->setCurrentRow(1);
    // Yes throws the change away but does not complete the move: the row is loaded again and stays
    // current, so the user has to choose the other row once more.
    EXPECT_EQ(p->filaActual(), 0);
    EXPECT_EQ(p->valor(0, QStringLiteral("SupSem")).toString(), antes);
    EXPECT_FALSE(w->hayCambios());
}

TEST_F(VentanaFichas, ChangingTheIncidenceShownAsksAboutUnsavedProposals)
{
    // Surface incidences on parcels 1 to 3, nut incidences on parcels 4 and 5.
    QList<FicheroDiagnostico::Registro> registros{incidencia(1, 122), incidencia(2, 122), incidencia(3, 122)};
    for (int parcela : {4, 5}) {
        FicheroDiagnostico::Registro r = incidencia(parcela, 204, 125, 7);
        // The file gives 777 in this field, and the M00INC row inserted below links it to SupSem
        // for incidence 204.
        r.insert(QStringLiteral("NU_SUP_3"), QStringLiteral("777"));
        registros << r;
    }
    importaValidacion(registros, 1);
    t.exec(QStringLiteral("INSERT INTO M00INC (Id, FINCCODIGO, FINCCAMDBF, FINCCAMMDB, Cultivo) VALUES "
                          "(9001, 204, 'NU_SUP_3', 'SupSem', 'C')"));
    FichaEnCurso f = nuevaFicha();
    for (int parcela : {1, 2, 4, 5}) lineaGuardada(f, parcela);
    // Each incidence's proposal tells whose it is: its area is the incidence's running number and a quarter.
    t.exec(QStringLiteral("UPDATE D00FIP SET FFIPSUPSEM = FFIPNUMDIA + 0.25"));
    auto w = abre();
    const QString pregunta = QStringLiteral("No ha guardado los cambios realizados. ¿Quiere salir sin guardarlos?");
    // Both tabs work the same way, each with its pair of grids, so the same steps run on one and
    // then on the other.
    struct Caso {
        int pestana;
        RejillaLineasFicha* actual;
        RejillaLineasFicha* propuesta;
    } casos[] = {{kFichaSuperficies, w->jgrActual, w->jgrPropuesta},
                 {kFichaCascara, w->jgrCasActual, w->jgrCasPropuesto}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.pestana);
        w->vstIncidencias->setCurrentIndex(c.pestana);
        RejillaLineasFicha* a = c.actual;
        RejillaLineasFicha* p = c.propuesta;
        const int lineas = a->filas();  // the surface tab lists the nut lines too
        ASSERT_GE(lineas, 2);
        a->irAFila(0);
        auto area = [&] { return p->valor(0, QStringLiteral("SupSem")).toDouble(); };
        // Worked out from the line that is current at that moment, so comparing it with area()
        // checks that the two grids go together.
        auto suya = [&] { return a->valor(a->filaActual(), QStringLiteral("fIncNumero")).toDouble() + 0.25; };
        ASSERT_EQ(area(), suya());
        // The 0,75 differs from any saved area, which are whole numbers plus 0.25, so the changed
        // row is easy to recognise.
        ASSERT_TRUE(p->editor->commitCell(0, p->editor->columnIndex(QStringLiteral("SupSem")), QStringLiteral("0,75")));
        ASSERT_TRUE(w->hayCambios());
        // No: back on the incidence left, its change kept.
        prompter.log.clear();
        prompter.answers = {Answer::No};
        a->irAFila(1);
        EXPECT_EQ(prompter.texts(), QStringList{pregunta});
        // The grid has already moved when the question is asked, so keeping the change also means
        // bringing the current line back to 0.
        EXPECT_EQ(a->filaActual(), 0);
        EXPECT_EQ(p->valor(0, QStringLiteral("SupSem")).toString(), QStringLiteral("0,75"));
        EXPECT_TRUE(w->hayCambios());
        // Yes: back on it too, its proposals as saved.
        prompter.answers = {Answer::Yes};
        a->irAFila(1);
        EXPECT_EQ(a->filaActual(), 0);
        EXPECT_EQ(area(), suya());
        EXPECT_FALSE(w->hayCambios());
        // Nothing pending: the proposals follow the row without a question.
        prompter.log.clear();
        a->irAFila(1);
        EXPECT_TRUE(prompter.log.isEmpty());
        EXPECT_EQ(a->filaActual(), 1);
        EXPECT_EQ(area(), suya());
        // A new proposal of a saved incidence left: Yes drops the proposal alone and the row chosen stays.
        w->pulsaHerramienta(QStringLiteral("ID_Insertarnuevo"));
        // One saved proposal and the new one. Dropping the new one must bring the count back to 1
        // when this line is left.
        ASSERT_EQ(p->filas(), 2);
        ASSERT_TRUE(w->modoNuevo());
        prompter.answers = {Answer::Yes};
        a->irAFila(0);
        EXPECT_EQ(prompter.log.last().text, pregunta);
        // The line itself was saved, so it stays: only its unsaved proposal is removed. Unlike a
        // changed row, the move to the row chosen does go through.
        EXPECT_EQ(a->filas(), lineas);
        EXPECT_EQ(a->filaActual(), 0);
        EXPECT_EQ(p->filas(), 1);
        EXPECT_EQ(area(), suya());
        EXPECT_FALSE(w->modoNuevo());
        EXPECT_FALSE(w->hayCambios());
    }

    // A line ticked on the diagnostic list and left unsaved goes with its proposal; the row chosen stays.
    w->vstIncidencias->setCurrentIndex(kFichaDiagnostico);
    w->jgrRecintos->setCurrentRow(filaRecinto(*w, 3));
    pulsaSolucionar(*w, filaDiagnostico(*w, 3));
    ASSERT_EQ(w->vstIncidencias->currentIndex(), kFichaSuperficies);
    RejillaLineasFicha* a = w->jgrActual;
    // The seeded line is the last one, so this is its row number and also the number of saved
    // lines before it.
    const int sembrada = a->filas() - 1;
    ASSERT_EQ(a->filaActual(), sembrada);
    ASSERT_TRUE(w->modoNuevo());
    prompter.answers = {Answer::No};
    a->irAFila(1);
    EXPECT_EQ(a->filas(), sembrada + 1);
    EXPECT_EQ(a->filaActual(), sembrada);
    EXPECT_TRUE(w->modoNuevo());
    prompter.answers = {Answer::Yes};
    a->irAFila(1);
    // Here the line was never stored, so it goes along with its proposal and the count falls by
    // one. Row 1 lies above it and keeps its number, so the move ends where it was asked to.
    EXPECT_EQ(a->filas(), sembrada);
    EXPECT_EQ(a->filaActual(), 1);
    EXPECT_EQ(w->jgrPropuesta->valor(0, QStringLiteral("SupSem")).toDouble(),
              a->valor(1, QStringLiteral("fIncNumero")).toDouble() + 0.25);
    EXPECT_FALSE(w->modoNuevo());
    EXPECT_FALSE(w->hayCambios());
    // The four lines saved at the start are still the only ones: nothing seeded or discarded has
    // reached the database.
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT count(*) FROM D00FIA")).toInt(), 4);
    EXPECT_TRUE(prompter.errors.isEmpty());
}

TEST_F(VentanaFichas, KeysAndLeavingAProposalGrid)
{
    importaValidacion({incidencia(1, 122)}, 1);
    FichaEnCurso f = nuevaFicha();
    lineaGuardada(f, 1);
    auto w = abre();
    w->vstIncidencias->setCurrentIndex(kFichaSuperficies);
    RejillaLineasFicha* p = w->jgrPropuesta;
    ASSERT_EQ(p->filas(), 1);
    QTreeView* vista = p->grid->view();
    // The view works with model indexes, so the cell of data row 0 is looked up by its column key.
    auto celda = [&](const char* clave) {
        return p->grid->model()->indexOfDataRow(0).siblingAtColumn(p->editor->columnIndex(QLatin1String(clave)));
    };
    // Asked for afresh at each use, because the editor exists only while a cell is being edited;
    // null means that none is open.
    auto editor = [&] { return qobject_cast<QLineEdit*>(p->grid->cellEditor()); };
    vista->setFocus();
    vista->setCurrentIndex(celda("SupCat"));

    // Not editing: Enter neither opens the cell nor moves on; Escape does not close the window.
    QTest::keyClick(vista, Qt::Key_Return);
    EXPECT_EQ(editor(), nullptr);
    EXPECT_EQ(vista->currentIndex(), celda("SupCat"));
    QTest::keyClick(vista, Qt::Key_Escape);
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(prompter.log.isEmpty());

    // Typed: a full stop and Enter give commas; Escape keeps what was typed.
    QTest::keyClick(vista, Qt::Key_2);
    ASSERT_NE(editor(), nullptr);
    QTest::keyClicks(editor(), QStringLiteral("."));
    QTest::keyClick(editor(), Qt::Key_5);
    EXPECT_EQ(editor()->text(), QStringLiteral("2,5"));
    QTest::keyClick(editor(), Qt::Key_Escape);
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(editor()->text(), QStringLiteral("2,5"));
    QTest::keyClick(editor(), Qt::Key_Return);
    // In an open cell Enter adds a comma and does not finish the editing, hence the second comma;
    // Backspace removes it so that Tab can commit a valid number.
    EXPECT_EQ(editor()->text(), QStringLiteral("2,5,"));
    QTest::keyClick(editor(), Qt::Key_Backspace);
    QTest::keyClick(editor(), Qt::Key_Tab);
    EXPECT_EQ(editor(), nullptr);
    EXPECT_EQ(p->valor(0, QStringLiteral("SupCat")).toString(), QStringLiteral("2,5"));
    EXPECT_TRUE(w->hayCambios());

    // Letters are typed in capitals; a refused value keeps the cell in editing when the focus leaves the grid.
    vista->setCurrentIndex(celda("Poligo"));
    QTest::keyClick(vista, Qt::Key_A);
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(editor()->text(), QStringLiteral("A"));
    prompter.log.clear();
    QWidget* fuera = w->jgrActual->grid->view();
    // Moving the focus commits the cell. As "A" is not a number the value is refused, and the grid
    // has to take the focus back so that the text can be corrected.
    fuera->setFocus();
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("Debe introducir un valor numérico")});
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(editor()->text(), QStringLiteral("A"));
    EXPECT_TRUE(editor()->hasFocus());
    // Accepted, it is taken and the focus goes.
    editor()->selectAll();
    QTest::keyClicks(editor(), QStringLiteral("12"));
    fuera->setFocus();
    EXPECT_EQ(editor(), nullptr);
    EXPECT_EQ(p->valor(0, QStringLiteral("Poligo")).toString(), QStringLiteral("12"));
    EXPECT_TRUE(fuera->hasFocus());
    // The cells typed above are still unsaved, so closing asks and needs this answer ready.
    prompter.answers = {Answer::Yes};
    w->pulsaHerramienta(QStringLiteral("ID_Salir"));
}

TEST_F(VentanaFichas, HelpFollowsThePointerAndTheTab)
{
    importaValidacion({incidencia(1, 122)}, 1);
    FichaEnCurso f = nuevaFicha();
    lineaGuardada(f, 1);
    auto w = abre();
    EXPECT_EQ(w->whatsThis(), QStringLiteral("81"));
    // Indexed by the number of the tab; the first entry is the list's own topic, and the last two
    // tabs share 825.
    const QString temas[] = {QStringLiteral("81"),  QStringLiteral("821"), QStringLiteral("822"), QStringLiteral("823"),
                             QStringLiteral("824"), QStringLiteral("825"), QStringLiteral("825")};
    for (int pestana = kFichaDetalles; pestana <= kFichaCascara; ++pestana) {
        w->vstIncidencias->setCurrentIndex(pestana);
        EXPECT_EQ(w->whatsThis(), temas[pestana]) << pestana;
        fotoFicha(w.get(), QStringLiteral("frmIncidencias_%1").arg(pestana));
    }
    w->vstIncidencias->setCurrentIndex(kFichaGeneral);
    EXPECT_EQ(w->whatsThis(), QStringLiteral("81"));

    // The pointer over a column: its help text is the grid's tooltip and shows in the help line.
    w->vstIncidencias->setCurrentIndex(kFichaSuperficies);
    // Sends the viewport a mouse move over the middle of the cell in row 0, with local and global
    // positions. The real pointer does not move, so the test does not depend on where it happens
    // to be.
    auto sobre = [&](DataGrid* g, const char* clave) {
        const QModelIndex i = g->model()->indexOfDataRow(0).siblingAtColumn(g->columnIndex(QLatin1String(clave)));
        const QPoint en = g->view()->visualRect(i).center();
        QMouseEvent mueve(QEvent::MouseMove, en, g->view()->viewport()->mapToGlobal(en), Qt::NoButton, Qt::NoButton,
                          Qt::NoModifier);
        QApplication::sendEvent(g->view()->viewport(), &mueve);
    };
    const QString sigpac = QStringLiteral("Introduzca la superficie total (en has) del recinto SIG");
    sobre(w->jgrPropuesta->grid, "SupCat");
    EXPECT_EQ(w->jgrPropuesta->grid->view()->toolTip(), sigpac);
    // The help line shows the same text as the tooltip with a blank in front.
    EXPECT_EQ(w->lblMensajes->text(), QStringLiteral(" ") + sigpac);
    sobre(w->jgrPropuesta->grid, "Codigo");
    EXPECT_EQ(w->lblMensajes->text(), QStringLiteral(" Criterio de la incidencia"));
    // A column without a help text empties the line.
    sobre(w->jgrActual->grid, "Codigo");
    EXPECT_EQ(w->lblMensajes->text(), QString());
    // While the grid has the focus the line shows its tooltip.
    sobre(w->jgrPropuesta->grid, "SupCat");
    // The focus goes to a grid whose tooltip was emptied above, so the line empties too; returning
    // to the proposals brings back the text left in their tooltip.
    w->jgrActual->grid->view()->setFocus();
    EXPECT_EQ(w->lblMensajes->text(), QString());
    w->jgrPropuesta->grid->view()->setFocus();
    EXPECT_EQ(w->lblMensajes->text(), QStringLiteral(" ") + sigpac);
    // The diagnostic list too.
    w->vstIncidencias->setCurrentIndex(kFichaDiagnostico);
    w->jgrRecintos->setCurrentRow(filaRecinto(*w, 1));
    sobre(w->jgrDiagnosticoRecintos, "Solucionar");
    EXPECT_EQ(w->lblMensajes->text(), QStringLiteral(" Marque la incidencia que desea resolver"));
}

TEST_F(VentanaFichas, LivestockLinesEditByTheirEarTag)
{
    importaValidacion({incidencia(1, 122)}, 1);
    FichaEnCurso f = nuevaFicha();
    // Two lines of the same sheet, one without an ear tag and one with it; the sheet's number
    // takes the place of both %1.
    t.exec(QStringLiteral(
               "INSERT INTO D00FIG (Id, FFIGCIFNIF, FFIGNUMERO, FFIGNUMVAL, FFIGNUMDIA, FFIGINCIDE, FFIGCROTALA) "
               "VALUES (77, '12345678Z', %1, 1, 98, 5100, NULL), (78, '12345678Z', %1, 1, 99, 5100, 'ES0123')")
               .arg(f.numero));
    auto w = abre();
    w->vstIncidencias->setCurrentIndex(kFichaGanaderia);
    RejillaLineasFicha* g = w->jgrGanaderia;
    ASSERT_EQ(g->filas(), 2);
    // Finds which row has no ear tag, as the order in which they load is not assumed. With two
    // rows, 1 - sin is the other one.
    const int sin = g->valor(0, QStringLiteral("Crotal")).toString().isEmpty() ? 0 : 1;
    g->irAFila(sin);
    auto edita = [&](int fila, const char* clave) {
        return g->editor->canEdit(fila, g->editor->columnIndex(QLatin1String(clave)));
    };
    EXPECT_TRUE(edita(sin, "fFigCodExp"));
    // Without an ear tag the holding code is the one cell open to typing, out of the five tried
    // here.
    for (const char* k : {"fFigNumOrd", "fFigCrotal", "fFigTramo", "fFigTipo"}) EXPECT_FALSE(edita(sin, k)) << k;
    // A holding code beginning with a digit is checked by its province alone.
    prompter.log.clear();
    const bool tomado =
        g->editor->commitCell(sin, g->editor->columnIndex(QStringLiteral("fFigCodExp")), QStringLiteral("09XX1"));
    // The expected result comes from the province check itself and is not written as a constant,
    // so the test holds whatever provinces the base data has. A prompter of its own keeps its
    // messages out of the log of the window.
    const bool comoProvincia = [&] {
        QString c = QStringLiteral("09XX1");
        Error e;
        FakePrompter otro;
        return Funciones::CompruebaProvinciaExplotacion(datos, c, true, &otro, e);
    }();
    EXPECT_EQ(tomado, comoProvincia);
    // The editable cells depend on the row, so the grid moves to the line with the tag before
    // asking about it.
    g->irAFila(1 - sin);
    EXPECT_FALSE(edita(1 - sin, "fFigCodExp"));
    EXPECT_TRUE(edita(1 - sin, "fFigCrotal"));
}

TEST_F(VentanaFichas, NotesDescriptionSigpacAndFind)
{
    importaValidacion({incidencia(1, 122)}, 1);
    nuevaFicha();
    auto w = abre();
    CierraModales modales;
    // Notes of an applicant locked elsewhere: the lock's message, no window.
    t.exec(QStringLiteral("INSERT INTO M00USU (Id, FUSUCODIGO, FUSUNOMBRE) VALUES (101, '0002', 'MARÍA')"));
    {
        Error e;
        // Makes user 0002 present for as long as this block lasts, so that the lock written next
        // belongs to someone connected.
        HeldFile otra = Presence::take(t.folder(), "0002", &e);
        t.exec(QStringLiteral("UPDATE D00SOL SET Bloqueo = '0002'"));
        w->pulsaHerramienta(QStringLiteral("ID_Notas"));
        ASSERT_EQ(prompter.log.size(), 1);
        EXPECT_TRUE(prompter.log.first().text.contains(QStringLiteral("bloqueado por el usuario MARÍA")));
        EXPECT_TRUE(modales.abiertas.isEmpty());
    }
    // Takes the lock away by hand; now the notes can open, and closing them must leave the
    // applicant free again.
    t.exec(QStringLiteral("UPDATE D00SOL SET Bloqueo = NULL"));
    w->pulsaHerramienta(QStringLiteral("ID_Notas"));
    EXPECT_EQ(modales.abiertas, QStringList{QStringLiteral("frmNotas")});
    EXPECT_EQ(bloqueo(), QString());
    // The description from the list opens without an incidence.
    w->pulsaHerramienta(QStringLiteral("ID_Descripciondeincidencias"));
    EXPECT_EQ(modales.abiertas.last(), QStringLiteral("frmDescripcionesIncidencias"));
    EXPECT_EQ(modales.incidencia, 0);
    // The two listings open their windows; the SIGPAC look-up is the declaration's.
    RegistraVentanas();
    Declaracion::RegistraEntradas();
    Declaracion::RegistraVentanas();
    w->pulsaHerramienta(QStringLiteral("ID_ConsultasdeIncidencias"));
    EXPECT_EQ(modales.abiertas.last(), QStringLiteral("frmConsultaIncidencias"));
    w->pulsaHerramienta(QStringLiteral("ID_Fichasporestado"));
    EXPECT_EQ(modales.abiertas.last(), QStringLiteral("frmEstadoFichas"));
    // No SIGPAC path: said so, nothing kept.
    const QString ruta = Sesion.sRutaSigpac;
    Sesion.sRutaSigpac.clear();
    prompter.log.clear();
    w->pulsaHerramienta(QStringLiteral("ID_ConsultaSIGPAC"));
    Sesion.sRutaSigpac = ruta;
    EXPECT_EQ(prompter.texts(),
              QStringList{QStringLiteral("Los datos del CD-ROM del SIGPAC no están disponibles.\r\n"
                                         "Asegúrese de que ha indicado la localización de los mismos")});
    // Nothing may be kept after a failed look-up, so that a later one with a valid path starts
    // from the beginning.
    EXPECT_EQ(w->datosSigpac(), nullptr);
    // With the file: the look-up opens over it, and a second opening takes a fresh copy in place of the first.
    (void)SigpacDePrueba(t);
    Sesion.sRutaSigpac = QDir(t.folder()).filePath(QStringLiteral("SIGPAC13.MDB"));
    modales.abiertas.clear();
    w->pulsaHerramienta(QStringLiteral("ID_ConsultaSIGPAC"));
    EXPECT_NE(w->datosSigpac(), nullptr);
    w->pulsaHerramienta(QStringLiteral("ID_ConsultaSIGPAC"));
    Sesion.sRutaSigpac = ruta;
    EXPECT_EQ(modales.abiertas, (QStringList{QStringLiteral("frmCSigPAC"), QStringLiteral("frmCSigPAC")}));
    EXPECT_NE(w->datosSigpac(), nullptr);
    // Find: an applicant without incidences moves nothing.
    t.exec(QStringLiteral("INSERT INTO D00SOL (Id, FSOLCIFNIF, FSOLNOMBRE, FSOLAPELL1, FSOLAPELL2) VALUES "
                          "(2, '11111111H', 'LUIS', 'SANZ', 'RUIZ')"));
    QTimer elige;
    // Stands in for the user's choice: it leaves the applicant in the shared search result and
    // accepts the dialog. It fires after 5 ms, ahead of the 10 ms of the timer that closes modal
    // windows, so the search ends as accepted.
    QObject::connect(&elige, &QTimer::timeout, [&] {
        if (auto* b = qobject_cast<frmQuikFind*>(QApplication::activeModalWidget())) {
            Funciones::oResultadoBusqueda().add(QStringLiteral("CIF/NIF"), QStringLiteral("11111111H"));
            b->accept();
        }
    });
    elige.start(5);
    const int antes = w->jgrIncidencias->currentRow();
    w->pulsaHerramienta(QStringLiteral("ID_Buscar"));
    // Luis is registered but has no row in this list, so the current row and the tab must stay as
    // they were.
    EXPECT_EQ(w->jgrIncidencias->currentRow(), antes);
    EXPECT_EQ(w->vstIncidencias->currentIndex(), kFichaGeneral);
}

// Every tool of the incidence windows is reached from the keyboard.
TEST_F(VentanaFichas, EveryToolOfTheIncidenceWindowsAnswersItsKey)
{
    FakeReportSink informes;
    // Each entry gives a name and a function that builds the window anew; the first one also names
    // the key expected for a tool, Ctrl+G for saving.
    VentanasTest::compruebaTeclas({
        {"frmIncidencias",
         [&] { return std::make_unique<frmIncidencias>(datos, &prompter); },
         {{"ID_Guardar_Cerrar", QKeySequence(Qt::CTRL | Qt::Key_G)}}},
        {"frmConsultaCriterios",
         [&] {
             // This window needs its applicant, request and description callback, so they are
             // filled in before it is handed over. The callback does nothing, as what matters here
             // is the key and not the description.
             auto w = std::make_unique<frmConsultaCriterios>(datos, &prompter);
             w->LetCifNif = kCif;
             w->LetSolicitud = QStringLiteral("1");
             w->abreDescripcion = [](qint64) {};
             return w;
         }},
        {"frmConsultaDiagnostico", [&] { return std::make_unique<frmConsultaDiagnostico>(datos, &prompter); }},
        {"frmEstadoFichas", [&] { return std::make_unique<frmEstadoFichas>(datos, &prompter, &informes); }},
        {"frmImportarNumeroFechaPAC",
         [&] { return std::make_unique<frmImportarNumeroFechaPAC>(datos, &prompter, &informes); }},
        {"frmImportarFechaIncidencias",
         [&] { return std::make_unique<frmImportarFechaIncidencias>(datos, &prompter, &informes); }},
    });
}

}  // namespace
