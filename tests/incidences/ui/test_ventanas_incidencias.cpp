/*
 * Works the diagnostic file windows as a user would, with keys and clicks, and checks their
 * messages, focus and results. The fixture imports real small .dbf files into the test database,
 * and its prompter records each message and gives the answers queued beforehand. File, folder,
 * search and window-opening steps are replaced by callbacks set on the window, so no system dialog
 * blocks a test. Answers and callbacks have to be in place before the key or click that needs
 * them, because the window uses them during that same event.
 */
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "incidences/entradas_incidencias.h"
#include "incidences/incidencias_fixture.h"
#include "incidences/ui/frmConsultaDiagnostico.h"
#include "incidences/ui/frmDescripcionesIncidencias.h"
#include "incidences/ui/frmEliminarValidacion.h"
#include "incidences/ui/frmImportarDiagnostico.h"
#include "incidences/ui/frmTrocear.h"
#include "incidences/validaciones.h"
#include "shell/db/busqueda.h"
#include "shell/ui/campo_ruta.h"
#include "shell/ui/datagrid.h"
#include "shell/ui/edit_fields.h"

using namespace Incidencias;

namespace {

// With SURCANO_SHOTS set to a folder, each window's picture is kept there for a look.
void fotoIncidencias(QWidget* w, const char* nombre)
{
    const QString carpeta = qEnvironmentVariable("SURCANO_SHOTS");
    if (carpeta.isEmpty()) return;
    // Saving a picture doesn't create missing folders, so the folder is made first.
    QDir().mkpath(carpeta);
    // Pending layout and paint work is done before the picture is taken.
    QApplication::processEvents();
    w->grab().save(QDir(carpeta).filePath(QLatin1String(nombre) + QStringLiteral(".png")));
}

void abre(QWidget* w)
{
    w->show();
    // A widget reports hasFocus only while its window is active, and many checks below depend on
    // that.
    QApplication::setActiveWindow(w);
    (void)QTest::qWaitForWindowActive(w);
}

void escribe(QLineEdit* e, const QString& texto)
{
    // Real key presses go through the box's validator and editing signals, which setText would
    // skip. Selecting all first makes the new text replace the old instead of being added to it.
    e->setFocus();
    e->selectAll();
    QTest::keyClicks(e, texto);
}

using VentanasDiagnostico = Diagnosticos;

TEST_F(VentanasDiagnostico, ImportDialogProposesANumberChecksItsBoxesAndAsksAboutANumberAlreadyImported)
{
    {
        // With nothing imported the proposed number is 1. The block destroys this dialog before
        // the import, and the second dialog then proposes 2.
        frmImportarDiagnostico w(datos, &prompter);
        abre(&w);
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Importar fichero de diagnóstico"));
        EXPECT_EQ(w.txtNumVal->text(), QStringLiteral("1"));
        fotoIncidencias(&w, "frmImportarDiagnostico");
        EXPECT_LE(w.width(), 1280);
    }
    const QString ruta = fichero(QStringLiteral("diag.dbf"), {FicheroDiagnostico::registro()});
    importa(ruta, 1);
    prompter.log.clear();

    frmImportarDiagnostico w(datos, &prompter);
    abre(&w);
    EXPECT_EQ(w.txtNumVal->text(), QStringLiteral("2"));
    // Enter presses Aceptar: the file is asked for first.
    w.txtNumVal->setFocus();
    QTest::keyClick(w.txtNumVal, Qt::Key_Return);
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("Debe introducir el nombre del fichero de incidencias")});
    EXPECT_TRUE(w.txtFichero->edit()->hasFocus());
    // F4 in the box chooses the file.
    w.eligeFichero = [&](const QString& titulo, const QString& filtro, const QString&) {
        EXPECT_EQ(titulo, QStringLiteral("Localizar fichero de indicencias"));
        EXPECT_EQ(filtro, QStringLiteral("Fichero de indicencias (*.dbf)"));
        return ruta;
    };
    QTest::keyClick(w.txtFichero->edit(), Qt::Key_F4);
    EXPECT_EQ(w.GetFichero(), QDir::toNativeSeparators(ruta));
    // A file that is not there keeps the focus in the box.
    prompter.log.clear();
    escribe(w.txtFichero->edit(), dir.filePath(QStringLiteral("falta.dbf")));
    QTest::keyClick(w.txtFichero->edit(), Qt::Key_Tab);
    // Leaving the box with Tab starts the check. Any queued focus change has to be settled before
    // hasFocus is read below.
    QApplication::processEvents();
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("El fichero ") + dir.filePath(QStringLiteral("falta.dbf")) +
                                            QStringLiteral(" no existe")});
    EXPECT_TRUE(w.txtFichero->edit()->hasFocus());
    // With a valid file and an empty number, the press gets past the file check and reaches the
    // number check.
    w.txtFichero->setText(ruta);
    w.txtNumVal->clear();
    prompter.log.clear();
    w.cmdAceptar->click();
    EXPECT_EQ(prompter.texts(),
              QStringList{QStringLiteral("Debe introducir el nº de validación del fichero de diagnóstico")});
    // Number 1 is imported: Cancel keeps the dialog, OK accepts it.
    escribe(w.txtNumVal, QStringLiteral("1"));
    prompter.log.clear();
    // The answer is queued before the click because the question is asked inside it. After Cancel,
    // GetImportar must stay false, or a caller would import over number 1.
    prompter.answers = {Answer::Cancel};
    w.cmdAceptar->click();
    EXPECT_EQ(prompter.log.size(), 1);
    EXPECT_TRUE(prompter.log[0].question);
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(w.GetImportar());
    prompter.answers = {Answer::Ok};
    w.cmdAceptar->click();
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(w.GetImportar());
    // Tells the caller that the accepted number was already in use.
    EXPECT_TRUE(w.ExisteNumVal());
    EXPECT_FALSE(w.FicheroTroceado());
    EXPECT_EQ(w.GetNumValidacion(), 1);
}

TEST_F(VentanasDiagnostico, SplitDialogEnablesTheRangeWithItsOptionAndChecksInOrder)
{
    frmTrocear w(&prompter);
    abre(&w);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Trocear fichero de diagnóstico"));
    EXPECT_FALSE(w.txtDesde->isEnabled());
    // The checks run in a fixed order: file, type of split, range, folder. Each press below comes
    // after one more item is filled in, so each message shows how far the checks got. Only the
    // last text is compared because the log is not cleared between presses.
    w.cmdAceptar->click();
    EXPECT_EQ(prompter.texts().last(), QStringLiteral("Debe introducir el nombre del fichero de diagnóstico"));
    const QString ruta = fichero(QStringLiteral("diag.dbf"), {FicheroDiagnostico::registro()});
    w.txtFichero->setText(ruta);
    w.cmdAceptar->click();
    EXPECT_EQ(prompter.texts().last(), QStringLiteral("Debe indicar el tipo de troceado"));
    EXPECT_TRUE(w.optTipo[0]->hasFocus());
    // The options by keyboard: the arrows move to the range option and the space bar takes it.
    for (int i = 0; i < 3; ++i) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    ASSERT_TRUE(w.optTipo[3]->hasFocus());
    QTest::keyClick(w.optTipo[3], Qt::Key_Space);
    EXPECT_TRUE(w.optTipo[3]->isChecked());
    EXPECT_TRUE(w.txtDesde->isEnabled());
    EXPECT_TRUE(w.lblHasta->isEnabled());
    w.cmdAceptar->click();
    EXPECT_EQ(prompter.texts().last(), QStringLiteral("Debe indicar el rango de puestos"));
    // Focus lands on the first box of the range, so the next keys can be typed without selecting
    // it.
    EXPECT_TRUE(w.txtDesde->hasFocus());
    QTest::keyClicks(w.txtDesde, QStringLiteral("0001"));
    escribe(w.txtHasta, QStringLiteral("0009"));
    w.cmdAceptar->click();
    EXPECT_EQ(prompter.texts().last(), QStringLiteral("Debe introducir el nombre del directorio"));
    fotoIncidencias(&w, "frmTrocear");
    w.eligeCarpeta = [&](const QString& titulo) {
        EXPECT_EQ(titulo, QStringLiteral("Directorio de los ficheros troceados"));
        return dir.path();
    };
    QTest::keyClick(w.txtDirectorio->edit(), Qt::Key_F4);
    w.cmdAceptar->click();
    EXPECT_TRUE(w.GetTrocear());
    // The type is the index of the chosen option in optTipo, here 3, the one that takes a range.
    EXPECT_EQ(w.GetTipo(), 3);
    EXPECT_EQ(w.Peticion().desde, QStringLiteral("0001"));
    EXPECT_EQ(w.GetHastaPuesto(), QStringLiteral("0009"));
    EXPECT_EQ(w.GetDirectorio(), QDir::toNativeSeparators(dir.path()));
    // Moving to an option without a range must disable the boxes again, even though they hold
    // text.
    w.optTipo[1]->click();
    EXPECT_FALSE(w.txtDesde->isEnabled());
}

TEST_F(VentanasDiagnostico, RemovalDialogShowsTheNumberAndRemovesIt)
{
    importa(fichero(QStringLiteral("v1.dbf"), {FicheroDiagnostico::registro()}), 1);
    prompter.log.clear();
    frmEliminarValidacion w(datos, &prompter);
    // The number is handed over before the window is shown; the dialog displays it and removes
    // that validation.
    w.LetNumVal(QStringLiteral("1"));
    abre(&w);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Eliminar validación"));
    EXPECT_EQ(w.txtNumVal->text(), QStringLiteral("1"));
    fotoIncidencias(&w, "frmEliminarValidacion");
    prompter.answers = {Answer::Yes};
    // The key goes to the window and not to a button, so Return alone must start the removal. The
    // Yes queued above answers its confirmation.
    QTest::keyClick(&w, Qt::Key_Return);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(filas(), 0);
    EXPECT_EQ(prompter.texts().last(), QStringLiteral("La validación se eliminó con éxito."));
}

TEST_F(VentanasDiagnostico, BrowserListsByValidationSearchesAndOpensTheDescription)
{
    t.exec(QStringLiteral("INSERT INTO D00SOL (Id, FSOLCIFNIF, FSOLNOMBRE, FSOLAPELL1, FSOLAPELL2) VALUES "
                          "(1, '12345678Z', 'ANA', 'RUIZ', 'SOTO'), (2, '11111111H', 'LUIS', 'ABAD', 'GIL')"));
    // Validation 1 holds two applicants and validation 2 repeats the first one. That makes the
    // list differ between one validation and all of them.
    importa(fichero(QStringLiteral("v1.dbf"),
                    {FicheroDiagnostico::registro(),
                     FicheroDiagnostico::registro(QStringLiteral("11111111"), QStringLiteral("H"), 2)}),
            1);
    importa(fichero(QStringLiteral("v2.dbf"), {FicheroDiagnostico::registro()}), 2);
    prompter.log.clear();
    frmConsultaDiagnostico w(datos, &prompter);
    QStringList entradas;
    QVariantMap propiedades;
    // Records which windows are asked for instead of opening them. The names add up, but
    // propiedades keeps just those of the last call.
    w.abreEntrada = [&](const QString& e, const QVariantMap& p) {
        entradas << e;
        propiedades = p;
    };
    abre(&w);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Consulta de ficheros de diagnóstico"));
    // Todas plus validations 1 and 2.
    ASSERT_EQ(w.cboNumVal->count(), 3);
    EXPECT_EQ(w.cboNumVal->currentText(), QStringLiteral("Todas"));
    // Three records were imported but two rows are listed: the applicant present in both
    // validations appears once.
    EXPECT_EQ(w.jgrDiagnostico->rowCount(), 2);
    EXPECT_TRUE(w.stbDiagnostico->findChildren<QLabel*>().first()->text().contains(QStringLiteral("2 incidencias")));
    // The name comes from D00SOL, joined as first name and both surnames.
    EXPECT_EQ(w.jgrDiagnostico->model()->value(0, 1).toString(), QStringLiteral("ANA RUIZ SOTO"));
    fotoIncidencias(&w, "frmConsultaDiagnostico");
    // Validation 2 chosen by keyboard.
    w.cboNumVal->setFocus();
    // End jumps to the last of the three entries, and the list must be filled again at once,
    // without any button.
    QTest::keyClick(w.cboNumVal, Qt::Key_End);
    EXPECT_EQ(w.cboNumVal->currentText(), QStringLiteral("2"));
    EXPECT_EQ(w.jgrDiagnostico->rowCount(), 1);
    // Back to all, the search moves to the chosen applicant.
    QTest::keyClick(w.cboNumVal, Qt::Key_Home);
    EXPECT_EQ(w.jgrDiagnostico->rowCount(), 2);
    // Stands in for the search window, which leaves its choice in the shared oResultadoBusqueda.
    // It is cleared first so that no value of an earlier search remains, and the browser then
    // looks for the row with that CIF/NIF.
    w.busca = [&](const QString& origen) {
        EXPECT_EQ(origen, kBusquedaDiagnostico);
        Funciones::oResultadoBusqueda().clear();
        Funciones::oResultadoBusqueda().add(QStringLiteral("CIF/NIF"), QStringLiteral("11111111H"));
    };
    w.herramienta(QStringLiteral("ID_Buscar"))->trigger();
    EXPECT_EQ(w.jgrDiagnostico->model()->value(w.jgrDiagnostico->currentRow(), 0).toString(),
              QStringLiteral("11111111H"));
    w.herramienta(QStringLiteral("ID_Descripciondeincidencias"))->trigger();
    w.herramienta(QStringLiteral("ID_ConsultasdeIncidencias"))->trigger();
    EXPECT_EQ(entradas, (QStringList{kFrmDescripcionesIncidencias, kFrmConsultaIncidencias}));
    EXPECT_EQ(propiedades.isEmpty(), true);
    // The search left another applicant's row current, so this is a real move back to the first
    // row.
    w.herramienta(QStringLiteral("ID_Primerregistro"))->trigger();
    EXPECT_EQ(w.jgrDiagnostico->currentRow(), 0);
    EXPECT_TRUE(prompter.errors.isEmpty());
}

TEST_F(VentanasDiagnostico, TheDescriptionDialogOpensEmptyOrOnItsCode)
{
    {
        frmDescripcionesIncidencias w(datos, &prompter);
        // No Incidencia has been set, so the load must leave every box empty.
        w.Carga();
        abre(&w);
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Descripción de incidencias"));
        // The cast gives the braces a single element type, which the loop needs to deduce the
        // list.
        for (QLineEdit* e : {static_cast<QLineEdit*>(w.txtNuminc), w.txtDescri, w.txtDesc_Efecto})
            EXPECT_TRUE(e->text().isEmpty());
        EXPECT_TRUE(w.txtCVD->toPlainText().isEmpty());
        w.cmdAceptar->click();
        EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("Debe introducir un número de incidencia")});
        // Typed and Enter.
        QTest::keyClicks(w.txtNuminc, QStringLiteral("122"));
        QTest::keyClick(w.txtNuminc, Qt::Key_Return);
        EXPECT_FALSE(w.txtDescri->text().isEmpty());
        EXPECT_TRUE(w.txtConvCD->toPlainText().startsWith(QStringLiteral("CD_NUMPAC = NumPAC\n")));
        fotoIncidencias(&w, "frmDescripcionesIncidencias");
    }
    // Changes the catalogue row between the two dialogs. The second one must show this text in
    // txtCVD and leave txtConvCD empty, although the same code 122 filled it above.
    t.exec(QStringLiteral("UPDATE M00VAL SET FVALCVD = 'No se Requieren' WHERE FVALNUMINC = 122"));
    frmDescripcionesIncidencias w(datos, &prompter);
    // Must be set before Carga, which loads the boxes for this code.
    w.Incidencia = 122;
    w.Carga();
    EXPECT_EQ(w.txtNuminc->text(), QStringLiteral("122"));
    EXPECT_EQ(w.txtCVD->toPlainText(), QStringLiteral("No se Requieren"));
    EXPECT_TRUE(w.txtConvCD->toPlainText().isEmpty());
    prompter.log.clear();
    escribe(w.txtNuminc, QStringLiteral("77777"));
    w.cmdAceptar->click();
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("No existe el numero de incidencia")});
    // A code that isn't found leaves the boxes as they were, still with the data of 122.
    EXPECT_EQ(w.txtCVD->toPlainText(), QStringLiteral("No se Requieren"));
}

}  // namespace
