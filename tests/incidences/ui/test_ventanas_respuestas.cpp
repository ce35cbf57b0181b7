/*
 * Drives the windows that import the answers to remitted applications and sheets as a user would,
 * with tool actions, clicks and keys. A typical test puts rows in the database with the fixture's
 * helpers, writes an answer file, preloads it in a window, selects rows and triggers ID_Importar.
 * The outcome is read back from the database columns, from the texts the prompter logged and from
 * the reports the sink was shown. Rows must be loaded and selected before the import, since the
 * selection enables its action.
 */
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTest>
#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>

#include "incidences/respuestas_fixture.h"
#include "incidences/ui/frmImportarFechaIncidencias.h"
#include "incidences/ui/frmImportarNumeroFechaPAC.h"
#include "incidences/ui/frmNumSol.h"
#include "shell/report/report_export.h"
#include "shell/ui/campo_ruta.h"
#include "shell/ui/datagrid.h"
#include "shell/ui/edit_fields.h"
#include "support/ventanas_test.h"

using namespace Incidencias;

namespace {

// Reads as day, month, year, hour, minute and second, two digits each: the grid shows 05/03/2013
// and the database holds 2013-03-05 09:15:02.
const QString kFechaVentana = QStringLiteral("050313091502");

// The prompter and the sink are inherited members lent to the windows by address, so a window must
// go before the fixture does; the unique_ptr in the test body sees to that.
class VentanaRespuestas : public ::testing::Test, public RespuestasFixture {
protected:
    template <class V>
    std::unique_ptr<V> abre()
    {
        auto w = std::make_unique<V>(datos, &prompter, &sink);
        // Answers at once with respuestaDialogo and records the question in dialogos, so an import
        // that has to choose a target does not wait for a user.
        w->eligeDestino = [this](const QString& a, const QList<int>& c) {
            dialogos.append({a, c});
            return respuestaDialogo;
        };
        VentanasTest::muestraActiva(w.get());
        return w;
    }
    // Types the path and runs the preload tool. The assertion leaves only this helper when it
    // fails, so the test goes on after the call.
    void precarga(frmImportarRespuesta* w, const QString& ruta)
    {
        VentanasTest::teclea(w->txtOrigen->edit(), ruta);
        ASSERT_TRUE(w->herramienta(QStringLiteral("ID_Precargar"))->isEnabled());
        w->herramienta(QStringLiteral("ID_Precargar"))->trigger();
        QApplication::processEvents();
    }
    void seleccionaTodas(frmImportarRespuesta* w)
    {
        w->grid->view()->setFocus();
        w->grid->view()->selectAll();
    }
    QString estado(frmImportarRespuesta* w)
    {
        return w->stbImportar->findChild<QLabel*>(QStringLiteral("parte1"))->text().trimmed();
    }
};

}  // namespace

TEST_F(VentanaRespuestas, TheFileNumbersWindowPreLoadsFiltersAndImportsWithTheListing)
{
    remitida(kCif, 1, 4, 456);
    remitida(kOtro, 1, 4, 457);
    const QString ruta = fichero(
        {lineaExpediente(kCif, QStringLiteral("00456"), QStringLiteral("0000123"), kFechaVentana),
         lineaExpediente(kOtro, QStringLiteral("00457"), QStringLiteral("0000124"), kFechaVentana, 236, {139})});
    auto w = abre<frmImportarNumeroFechaPAC>();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Importar número de expediente y fecha de registro"));
    EXPECT_TRUE(w->optOrigen1->isChecked());
    EXPECT_FALSE(w->vseCriterio->isEnabled());
    EXPECT_FALSE(w->herramienta(QStringLiteral("ID_Precargar"))->isEnabled());
    EXPECT_TRUE(w->chkRPU->isChecked() && w->chkSuperficie->isChecked() && w->chkGanaderia->isChecked());
    EXPECT_FALSE(w->chkPAC->isChecked() || w->chkAMB->isChecked() || w->chkIC->isChecked());

    precarga(w.get(), ruta);
    EXPECT_TRUE(w->vseCriterio->isEnabled());
    ASSERT_EQ(w->jgrImportarNumero()->rowCount(), 2);
    EXPECT_EQ(estado(w.get()), QStringLiteral("2 Solicitudes"));
    const QModelIndex fecha = w->grid->model()->indexOfDataRow(0).siblingAtColumn(kExpFecha);
    EXPECT_EQ(fecha.data().toString(), QStringLiteral("05/03/2013"));
    // Two rows are loaded but none is selected, so there is nothing to import yet.
    EXPECT_FALSE(w->herramienta(QStringLiteral("ID_Importar"))->isEnabled());
    VentanasTest::guardaImagen(w.get(), "frmImportarNumeroFechaPAC");

    w->chkPAC->click();
    EXPECT_EQ(w->lblCriterio->text(), QStringLiteral("Listado de SOLICITUDES PAC,NO AGROAMBIENTAL,CON PAGO UNICO,CON "
                                                     "SUPERFICIES,CON GANADERIA,SIN Ayuda ZMZD"));
    w->chkPAC->click();
    // The default boxes keep one of the two lines, and the status text follows the filtered count,
    // not the loaded one.
    w->cmdAplicarCriterio->click();
    EXPECT_EQ(w->grid->rowCount(), 1);
    EXPECT_EQ(estado(w.get()), QStringLiteral("1 solicitud"));
    w->cmdTodos->click();
    EXPECT_EQ(w->grid->rowCount(), 2);

    seleccionaTodas(w.get());
    ASSERT_TRUE(w->herramienta(QStringLiteral("ID_Importar"))->isEnabled());
    w->herramienta(QStringLiteral("ID_Importar"))->trigger();
    EXPECT_EQ(w->result(), QDialog::Accepted);
    // The leading zeros go: 0000123 is stored as 123.
    EXPECT_EQ(sol(kCif, "FSOLNUMEXP").toString(), QStringLiteral("123"));
    EXPECT_EQ(de2(kOtro, 1, "FDE2FECPAC").toString(), QStringLiteral("2013-03-05 09:15:02"));
    ASSERT_EQ(sink.shown.size(), 1u);
    EXPECT_EQ(sink.shown[0].report, QStringLiteral("rptListadoCertificadoRemesa"));
}

// A run that an error stopped prints the certificate of the rows it wrote, and the window stays for the rest.
TEST_F(VentanaRespuestas, ARunStoppedByAnErrorPrintsTheCertificateOfTheRowsItWrote)
{
    remitida(kOtro, 1, 4, 457);
    remitida(kCif, 1, 4, 456);
    // SQLite itself refuses the date for one applicant, so the error comes in the middle of the
    // run and not before it. The order of the file matters: kOtro's line stands first and is
    // written, then kCif's fails, which gives 1 of 2.
    t.exec(
        QStringLiteral("CREATE TRIGGER falla BEFORE UPDATE OF FDE2FECPAC ON D00DE2 WHEN NEW.FDE2CIFNIF = '12345678Z' "
                       "BEGIN SELECT RAISE(ABORT, 'escritura imposible'); END"));
    auto w = abre<frmImportarNumeroFechaPAC>();
    precarga(w.get(),
             fichero({lineaExpediente(kOtro, QStringLiteral("00457"), QStringLiteral("0000124"), kFechaVentana),
                      lineaExpediente(kCif, QStringLiteral("00456"), QStringLiteral("0000123"), kFechaVentana)}));
    seleccionaTodas(w.get());
    w->herramienta(QStringLiteral("ID_Importar"))->trigger();
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(prompter.errors.size(), 1);
    EXPECT_TRUE(prompter.texts().contains(
        QStringLiteral("La importación se ha detenido: se ha importado 1 de las 2 elegidas y las demás no.")));
    ASSERT_EQ(sink.shown.size(), 1u);
    EXPECT_EQ(sink.shown[0].report, QStringLiteral("rptListadoCertificadoRemesa"));
    // The dump gives the report as text with one field to a line; the closing newline makes the
    // match cover the whole value.
    const QString texto = ReportExport::dump(sink.shown[0].document);
    EXPECT_TRUE(texto.contains(QStringLiteral("fldCIFNIF: ") + kOtro + QLatin1Char('\n'))) << texto.toStdString();
    EXPECT_FALSE(texto.contains(QStringLiteral("fldCIFNIF: ") + kCif)) << texto.toStdString();
}

TEST_F(VentanaRespuestas, TheDiskSourceWritesTheSameAndPrintsNoListing)
{
    remitida(kCif, 1, 4, 456);
    auto w = abre<frmImportarNumeroFechaPAC>();
    w->optOrigen0->click();
    precarga(w.get(),
             fichero({lineaExpediente(kCif, QStringLiteral("00456"), QStringLiteral("0000123"), kFechaVentana)}));
    seleccionaTodas(w.get());
    w->herramienta(QStringLiteral("ID_Importar"))->trigger();
    EXPECT_EQ(de2(kCif, 1, "FDE2FECPAC").toString(), QStringLiteral("2013-03-05 09:15:02"));
    EXPECT_TRUE(sink.shown.empty());
}

TEST_F(VentanaRespuestas, AFileOfWrongLinesEndsWithNoValidData)
{
    // The last argument, 234 here and 236 in the first test's second line, makes these two equal
    // lines fail the length check.
    const QString ruta = fichero(
        QStringList(2, lineaExpediente(kCif, QStringLiteral("00456"), QStringLiteral("1"), kFechaVentana, 234)));
    auto w = abre<frmImportarNumeroFechaPAC>();
    precarga(w.get(), ruta);
    EXPECT_EQ(prompter.texts(),
              (QStringList{kLongitudIncorrecta + QStringLiteral(": 2 líneas (1, 2)"), SinDatos(ruta)}));
    EXPECT_EQ(prompter.log.value(1).icon, Icon::Critical);
    EXPECT_EQ(w->grid->rowCount(), 0);
    EXPECT_FALSE(w->vseCriterio->isEnabled());
    // A missing file: told as one, the system's words after.
    prompter.log.clear();
    // Appending X names a file that does not exist. The expected text takes the system's words
    // from strerror, so it is not tied to one language.
    precarga(w.get(), ruta + QStringLiteral("X"));
    EXPECT_EQ(prompter.texts(),
              QStringList{QStringLiteral("No se encuentra ") + ruta +
                          QStringLiteral("X: compruebe su nombre y la carpeta en que está, y vuelva a "
                                         "intentarlo. (") +
                          QString::fromLocal8Bit(std::strerror(ENOENT)) + QLatin1Char(')')});
}

TEST_F(VentanaRespuestas, AFileOfMoreThanAThousandBadLinesIsRefusedWithNothingToImport)
{
    remitida(kCif, 1, 4, 456);
    const QString buena = lineaExpediente(kCif, QStringLiteral("00456"), QStringLiteral("0000123"), kFechaVentana);
    // A line cut to 100 characters and repeated 1001 times passes the limit of 1.000 wrong lines
    // by one. The good lines at both ends show that the whole file is refused, not just its wrong
    // part.
    const QString ruta = fichero(QStringList{buena} + QStringList(1001, buena.left(100)) + QStringList{buena});
    auto w = abre<frmImportarNumeroFechaPAC>();
    precarga(w.get(), ruta);
    EXPECT_EQ(prompter.texts(),
              QStringList{QStringLiteral("El fichero seleccionado no es válido.\r\nMás de 1.000 líneas incorrectas")});
    EXPECT_EQ(w->grid->rowCount(), 0);
    EXPECT_FALSE(w->herramienta(QStringLiteral("ID_Importar"))->isEnabled());
    EXPECT_EQ(sol(kCif, "FSOLNUMEXP").toString(), QString());
}

TEST_F(VentanaRespuestas, TheSearchMovesToTheApplicantsRow)
{
    auto w = abre<frmImportarNumeroFechaPAC>();
    precarga(w.get(), fichero({lineaExpediente(kCif, QStringLiteral("00456"), QStringLiteral("1"), kFechaVentana),
                               lineaExpediente(kOtro, QStringLiteral("00457"), QStringLiteral("2"), kFechaVentana)}));
    // Takes the place of the search and returns the applicant to look for; kOtro stands in data
    // row 1, so the window has to move there.
    w->busca = [](const QString&) { return RespuestasFixture::kOtro; };
    w->herramienta(QStringLiteral("ID_Buscar"))->trigger();
    EXPECT_EQ(w->grid->currentRow(), 1);
    w->herramienta(QStringLiteral("ID_Primerregistro"))->trigger();
    EXPECT_EQ(w->grid->currentRow(), 0);
}

// Importar follows the selection however it is made: the row a menu's row tool goes to (chosen from the keyboard
// while the file's field has the focus), the space bar in the list, select all, a click, and the selection the
// program drops.
TEST_F(VentanaRespuestas, ImportFollowsEveryChangeOfTheSelection)
{
    auto w = abre<frmImportarNumeroFechaPAC>();
    precarga(w.get(), fichero({lineaExpediente(kCif, QStringLiteral("00456"), QStringLiteral("1"), kFechaVentana),
                               lineaExpediente(kOtro, QStringLiteral("00457"), QStringLiteral("2"), kFechaVentana)}));
    QAction* importar = w->herramienta(QStringLiteral("ID_Importar"));
    ASSERT_FALSE(importar->isEnabled());

    // Registros > Ir a > Siguiente.
    w->txtOrigen->edit()->setFocus();
    // The key goes to the window handle and not to a widget, so it takes the way of a real key
    // press while the file's field has the focus.
    QTest::keyClick(w->windowHandle(), Qt::Key_R, Qt::AltModifier);
    ASSERT_TRUE(QApplication::activePopupWidget());
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_I);
    auto* irA = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_TRUE(irA);
    QAction* siguiente = w->herramienta(QStringLiteral("ID_Siguiente"));
    // Goes down until the tool is active, four steps at most, so a missing entry ends in the
    // assertion and not in an endless loop.
    for (int i = 0; i < 4 && irA->activeAction() != siguiente; ++i) QTest::keyClick(irA, Qt::Key_Down);
    ASSERT_EQ(irA->activeAction(), siguiente);
    QTest::keyClick(irA, Qt::Key_Return);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    // From the first row the tool moves to row 1 and selects it, and that alone enables the
    // import.
    EXPECT_EQ(w->grid->selectedRows(), QList<int>{1});
    EXPECT_TRUE(importar->isEnabled());
    // Ctrl and the space bar take the row out of the selection, the space bar alone puts it back.
    w->grid->view()->setFocus();
    QTest::keyClick(w->grid->view(), Qt::Key_Space, Qt::ControlModifier);
    EXPECT_FALSE(importar->isEnabled());
    QTest::keyClick(w->grid->view(), Qt::Key_Space);
    EXPECT_TRUE(importar->isEnabled());

    w->grid->view()->clearSelection();
    EXPECT_FALSE(importar->isEnabled());
    w->grid->view()->selectAll();
    EXPECT_TRUE(importar->isEnabled());
    w->grid->view()->clearSelection();
    const QModelIndex primera = w->grid->model()->indexOfDataRow(0);
    // visualRect is given in viewport coordinates, so the click is sent to the viewport and not to
    // the view.
    QTest::mouseClick(w->grid->view()->viewport(), Qt::LeftButton, {}, w->grid->view()->visualRect(primera).center());
    EXPECT_EQ(w->grid->selectedRows(), QList<int>{0});
    EXPECT_TRUE(importar->isEnabled());
}

TEST_F(VentanaRespuestas, TheSheetsWindowListsItsRowsAndImports)
{
    ficha(kCif, 1, 4, 3);
    remesaFichas(3);
    auto w = abre<frmImportarFechaIncidencias>();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Importar fecha de registro de fichas de incidencias"));
    // Null in this window: code shared by both import windows has to test it before use.
    EXPECT_EQ(w->vseCriterio, nullptr);
    precarga(w.get(),
             fichero({lineaFicha(kCif, QStringLiteral("01"), QStringLiteral("100613"))}, QStringLiteral("NFI.TXT")));
    ASSERT_EQ(w->jgrImportarFecha()->rowCount(), 1);
    EXPECT_EQ(estado(w.get()), QStringLiteral("1 ficha"));
    VentanasTest::guardaImagen(w.get(), "frmImportarFechaIncidencias");
    seleccionaTodas(w.get());
    w->herramienta(QStringLiteral("ID_Importar"))->trigger();
    // 100613 is day, month and two-digit year, so it is stored as 2013-06-10.
    EXPECT_EQ(fic(kCif, 1, "FFICFECREG").toString(), QStringLiteral("2013-06-10"));
    EXPECT_EQ(rfi(3).toString(), QStringLiteral("REGFIC-0000000000077"));
    ASSERT_EQ(sink.shown.size(), 1u);
    EXPECT_EQ(sink.shown[0].report, QStringLiteral("rptListadoCertificadoFicha"));
}

TEST_F(VentanaRespuestas, TheTargetDialogAsksForANumberOrCancel)
{
    frmNumSol d(&prompter);
    d.Solicitante = QStringLiteral("12345678Z 'GARCÍA PÉREZ JUAN'");
    d.Solicitudes = {1, 2};
    int destino = -1;
    // exec() blocks in its own event loop, so the steps are queued beforehand and run once that
    // loop turns. They must end by closing the dialog, or exec() would not return.
    QMetaObject::invokeMethod(
        &d,
        [&] {
            EXPECT_EQ(
                d.lblSolicitante->text(),
                QStringLiteral("El solicitante 12345678Z 'GARCÍA PÉREZ JUAN'\ntiene 2 solicitudes remesadas.\n ¿ A "
                               "cuál de ellas quiere asignar la fecha de entrada ? "));
            ASSERT_EQ(d.cboSolicitudes->count(), 2);
            EXPECT_EQ(d.cboSolicitudes->itemText(0), QStringLiteral("1"));
            VentanasTest::guardaImagen(&d, "frmNumSol");
            d.cmdAsignar->click();  // nothing chosen
            // Escape does not close the dialog: it brings the same request as pressing Asignar
            // with nothing chosen, hence two equal messages below.
            QTest::keyClick(&d, Qt::Key_Escape);
            EXPECT_TRUE(d.isVisible());
            d.cboSolicitudes->setCurrentIndex(1);
            d.cmdAsignar->click();
        },
        Qt::QueuedConnection);
    d.exec();
    // Index 1 of {1, 2} is application 2: the result is the number shown, not the position.
    destino = d.SolDestino();
    EXPECT_EQ(destino, 2);
    EXPECT_EQ(prompter.texts(), QStringList(2, QStringLiteral("Seleccione un número de solicitud y pulse Asignar")));

    prompter.log.clear();
    frmNumFic f(&prompter);
    f.Solicitante = QStringLiteral("12345678Z 'X'");
    f.Solicitudes = {1, 2, 3};
    QMetaObject::invokeMethod(
        &f,
        [&] {
            EXPECT_TRUE(f.lblSolicitante->text().contains(QStringLiteral("tiene 3 fichas remesadas.")));
            f.cmdAsignar->click();
            // A number is chosen but the dialog is cancelled, so FicDestino() must give 0, which
            // stands for no target, and the user is told that no date will be imported.
            f.cboSolicitudes->setCurrentIndex(0);
            f.cmdCancelar->click();
        },
        Qt::QueuedConnection);
    f.exec();
    EXPECT_EQ(f.FicDestino(), 0);
    EXPECT_EQ(prompter.texts(),
              (QStringList{QStringLiteral("Seleccione un número de ficha y pulse Asignar"),
                           QStringLiteral("Para este solicitante no se importará la fecha de entrada")}));
}
