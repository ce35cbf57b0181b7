/*
 * Drives the print window as a clerk would, over the data and the recording prompter and printer
 * that OficinaImprimir provides. SetUp prepares two applications, each test opens the window with
 * abre, and the tests then click controls or call the tool handler directly. Results are read back
 * from the list, the messages, the printer's record and the database. In the list kPersona's
 * closed application is row 0 and kOtra's ready one is row 1, and many tests rely on that order.
 */
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

#include "shell/session/sesion.h"
#include "printing/oficina_imprimir.h"
#include "printing/ui/frmImprimirPac.h"
#include "shell/ui/datagrid.h"
#include "shell/ui/herramientas.h"
#include "support/ventanas_test.h"

namespace {

// The list of the print window over the remittance office: one application ready, one closed, the others open.
class VentanaImprimir : public ::testing::Test, public OficinaImprimir {
protected:
    // Declared in this class, so it is destroyed before the base class parts whose objects the
    // window was given pointers to.
    std::unique_ptr<frmImprimirPac> w;

    // Runs before the window exists, so the first load of the list already finds both applications
    // in their states. A negative result from cierra ends the test here, before its body runs.
    void SetUp() override
    {
        ASSERT_GE(cierra(kPersona), 0);
        lista(kOtra);
    }
    // Left for each test to call, because some must change the session or the user before the
    // window loads its list.
    void abre()
    {
        w = std::make_unique<frmImprimirPac>(datos, sesion, &prompter, &impresora);
        w->carpetaDatos = carpetaDatos.path();
        w->resize(1220, 860);
        VentanasTest::muestraActiva(w.get());
    }
    // Gives each row as column 0, a slash and column 12, for example kPersona followed by
    // "/CERRADA". The rows keep the list's order, so comparing the result checks the sorting as
    // well as the content.
    QStringList listadas() const
    {
        QStringList r;
        for (int f = 0; f < w->jgrImprimir->rowCount(); ++f)
            r << w->jgrImprimir->model()->value(f, 0).toString() + QLatin1Char('/') +
                     w->jgrImprimir->model()->value(f, 12).toString();
        return r;
    }
    // Replaces the selection with the given data rows. Each number is turned into a view index by
    // indexOfDataRow, and the rows add up because the flags select without clearing. Pending
    // events are handled before returning, so that a test sees the tools in their new state.
    void selecciona(std::initializer_list<int> filas)
    {
        w->jgrImprimir->view()->clearSelection();
        for (int f : filas) {
            const QModelIndex i = w->jgrImprimir->model()->indexOfDataRow(f);
            w->jgrImprimir->view()->selectionModel()->select(i,
                                                             QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
        QApplication::processEvents();
    }
    // Saves a picture of the window only when SURCANO_SHOTS names a folder, and otherwise does
    // nothing, so an ordinary run writes no files. A name used twice keeps the later picture.
    void foto(const char* nombre)
    {
        const QString carpeta = qEnvironmentVariable("SURCANO_SHOTS");
        if (carpeta.isEmpty()) return;
        QDir().mkpath(carpeta);
        QApplication::processEvents();
        w->grab().save(QDir(carpeta).filePath(QLatin1String(nombre) + QStringLiteral(".png")));
    }
};

TEST_F(VentanaImprimir, TheListShowsTheUsersApplicationsReadyOrClosedButNeverOpen)
{
    abre();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Imprimir"));
    EXPECT_EQ(w->lblCriterio->text(), QStringLiteral("Listado de solicitudes de TODAS las provincias."));
    // Loaded with every state from 1 to 4.
    EXPECT_EQ(listadas(),
              QStringList({kPersona + QStringLiteral("/CERRADA"), kOtra + QStringLiteral("/LISTA PARA IMPRIMIR")}));
    EXPECT_EQ(w->cboTipoImpresion->currentText(), QStringLiteral("BORRADOR"));
    EXPECT_TRUE(w->optTodos->isChecked());
    EXPECT_EQ(w->cbPrv->currentText(), QStringLiteral("TODAS"));
    EXPECT_FALSE(w->herramienta(QStringLiteral("ID_Imprimir"))->isEnabled());
    // One click is enough to change the criterion text, before any filter button is pressed.
    w->chkCerradas->click();
    EXPECT_EQ(w->lblCriterio->text(), QStringLiteral("Listado de solicitudes de la provincia de TODAS,NO PAC,NO "
                                                     "AGROAMBIENTAL,SIN SUPERFICIES,SIN GANADERIA,SIN ayuda ZMZD,EN "
                                                     "CUALQUIER ESTADO"));
    // The second click puts the box back as it was at opening. cmdTodos then lists only the ready
    // application, although the first load with the box in this same state also showed the closed
    // one.
    w->chkCerradas->click();
    w->cmdTodos->click();
    EXPECT_EQ(w->lblCriterio->text(), QStringLiteral("Listado de solicitudes de TODAS las provincias."));
    EXPECT_EQ(listadas(), QStringList({kOtra + QStringLiteral("/LISTA PARA IMPRIMIR")}));
    w->chkCerradas->click();
    w->cmdTodos->click();
    EXPECT_EQ(listadas(),
              QStringList({kPersona + QStringLiteral("/CERRADA"), kOtra + QStringLiteral("/LISTA PARA IMPRIMIR")}));
    foto("frmImprimirPac");

    // "Aplicar Selección" filters each flag both ways: an application is listed only when each flag equals its box.
    const auto marca = [this](const char* sql) { return t.scalar(QLatin1String(sql), {kOtra}).toLongLong() != 0; };
    // The expected flags are read from the database instead of written here, so the test still
    // holds if the sample data of kOtra changes.
    const std::pair<QCheckBox*, bool> casillas[] = {
        {w->chkPAC, marca("SELECT FDECSOLPAC FROM D00DEC WHERE FDECCIFNIF = ?")},
        {w->chkAMB, marca("SELECT FDECSOLAMB FROM D00DEC WHERE FDECCIFNIF = ?")},
        {w->chkIC, marca("SELECT FDE1CONIC FROM D00DE1 WHERE FDE1CIFNIF = ?")},
        {w->chkSuperficie, marca("SELECT FDE1SUPERFI FROM D00DE1 WHERE FDE1CIFNIF = ?")},
        {w->chkGanaderia, marca("SELECT FDE1GANADE FROM D00DE1 WHERE FDE1CIFNIF = ?")}};
    // With every box equal to its stored flag the application must be listed. This is the starting
    // point for the loop below.
    for (const auto& [casilla, valor] : casillas) casilla->setChecked(valor);
    w->cmdAplicarCriterio->click();
    EXPECT_TRUE(listadas().contains(kOtra + QStringLiteral("/LISTA PARA IMPRIMIR")));
    // Each pass turns one box against its flag, expects the application to disappear, and puts the
    // box back. Without that last step the next pass would have two boxes wrong and would prove
    // nothing about its own.
    for (const auto& [casilla, valor] : casillas) {
        SCOPED_TRACE(casilla->objectName().toStdString());
        casilla->setChecked(!valor);
        w->cmdAplicarCriterio->click();
        EXPECT_FALSE(listadas().contains(kOtra + QStringLiteral("/LISTA PARA IMPRIMIR")));
        casilla->setChecked(valor);
    }
}

TEST_F(VentanaImprimir, TheApplicantLastWorkedOnIsTheCurrentRow)
{
    // Has to be set before the window opens, since that is when the current row is chosen. It is
    // cleared straight afterwards so that the value doesn't reach other tests; row 1 is kOtra.
    Sesion.sCifNifActual = kOtra;
    abre();
    Sesion.sCifNifActual.clear();
    EXPECT_EQ(w->jgrImprimir->currentRow(), 1);
}

TEST_F(VentanaImprimir, AnOrdinaryUserSeesOnlyTheApplicantsOfHisEntity)
{
    sesion.sTipoUsuario = QStringLiteral("U");
    sesion.sCodigoUsuario = QStringLiteral("0002");
    abre();
    EXPECT_EQ(w->jgrImprimir->rowCount(), 0);
    sesion.sCodigoUsuario = QStringLiteral("0001");  // entity codes ending in 0001
    // The user code changed while the window was open, and a refresh is expected to follow it
    // without opening the window again.
    w->tlbImprimir_ToolClick(QStringLiteral("ID_Actualizar"));
    EXPECT_EQ(listadas(),
              QStringList({kPersona + QStringLiteral("/CERRADA"), kOtra + QStringLiteral("/LISTA PARA IMPRIMIR")}));
}

TEST_F(VentanaImprimir, TheFormSelectionIsCheckedBeforeAnythingHappens)
{
    abre();
    selecciona({0});
    EXPECT_TRUE(w->herramienta(QStringLiteral("ID_Imprimir"))->isEnabled());
    w->optPagina->click();
    EXPECT_TRUE(w->fplNumPagina->isEnabled());
    EXPECT_FALSE(w->cajas[Impresion::optDG]->isEnabled());
    EXPECT_FALSE(w->cajas[Impresion::optCerBan]->isEnabled());
    EXPECT_TRUE(w->cajas[Impresion::optDOC]->isEnabled());
    EXPECT_TRUE(w->cajas[Impresion::optAnexo]->isEnabled());
    EXPECT_TRUE(w->cajas[Impresion::optALEGEN]->isEnabled());
    foto("frmImprimirPac_pagina");
    // Two boxes: nothing, and nothing said.
    w->cajas[Impresion::optDER]->setChecked(true);
    w->cajas[Impresion::optPAC]->setChecked(true);
    w->tlbImprimir_ToolClick(QStringLiteral("ID_Imprimir"));
    EXPECT_TRUE(prompter.log.isEmpty());
    // One box is left, so the form choice is now valid and the print call gets as far as the
    // missing page number.
    w->cajas[Impresion::optPAC]->setChecked(false);
    w->tlbImprimir_ToolClick(QStringLiteral("ID_Imprimir"));
    // Changing to this option clears the box that was ticked, which is why the next print call
    // complains that no form is marked.
    w->optAlguno->click();
    EXPECT_FALSE(w->cajas[Impresion::optDER]->isChecked());
    w->tlbImprimir_ToolClick(QStringLiteral("ID_Imprimir"));
    // Three print calls give two messages, in this order; the one with two boxes ticked adds none.
    EXPECT_EQ(prompter.texts(), QStringList({QStringLiteral("No ha indicado el número de página a imprimir"),
                                             QStringLiteral("No ha marcado ningún impreso")}));
    // No call got as far as the printer dialog, and the application of kOtra is still in state 1.
    EXPECT_EQ(impresora.dialogs, 0);
    EXPECT_EQ(de2(kOtra, "FDE2ESTPAC").toInt(), 1);
}

// The back tool reads as in every other window: its caption beside its picture, its key marked and named in its tip.
// The kind of printing, the choice a clerk makes before each run, is one key away: its label's letter takes the
// focus to it, a letter no tool or other control of the window answers.
TEST_F(VentanaImprimir, TheKindOfPrintingIsReachedByItsLabelsLetter)
{
    abre();
    QLabel* etiqueta = nullptr;
    // The label is found through its buddy, the control that its mnemonic gives the focus to, so
    // the test doesn't depend on the label's name or wording.
    for (QLabel* l : w->findChildren<QLabel*>())
        if (l->buddy() == w->cboTipoImpresion) etiqueta = l;
    ASSERT_NE(etiqueta, nullptr);
    // Turns the letter after the ampersand into a shortcut, as "A&trás" gives Alt+T. A text
    // without an ampersand gives an empty sequence, which the next check stops on before tecla[0]
    // is used.
    const QKeySequence tecla = QKeySequence::mnemonic(etiqueta->text());
    ASSERT_FALSE(tecla.isEmpty()) << etiqueta->text().toStdString();
    // Moves the focus away first, so that finding it on the combo box afterwards can only be the
    // work of the key.
    w->jgrImprimir->view()->setFocus();
    QTest::keyClick(w->windowHandle(), tecla[0].key(), tecla[0].keyboardModifiers());
    EXPECT_EQ(QApplication::focusWidget(), w->cboTipoImpresion) << etiqueta->text().toStdString();
    EXPECT_EQ(Toolbar::teclasEnConflicto(w.get()), QStringList());
    foto("frmImprimirPac");
}

TEST_F(VentanaImprimir, TheBackToolReadsAtrasWithItsAccent)
{
    abre();
    QAction* a = w->herramienta(QStringLiteral("ID_Atras"));
    ASSERT_TRUE(a);
    auto* boton = qobject_cast<QToolButton*>(w->tlbImprimir->widgetForAction(a));
    ASSERT_TRUE(boton);
    // The button shows the action's icon text, which Qt by default takes from the text without its
    // ampersand. That is why the caption and the action's own text differ below.
    EXPECT_EQ(boton->text(), QStringLiteral("Atrás"));
    EXPECT_EQ(a->text(), QStringLiteral("A&trás"));
    EXPECT_EQ(a->toolTip(), QStringLiteral("Atrás (Alt+T)"));
}

// Each input control tells what it does in this window, not in the remittance window.
TEST_F(VentanaImprimir, TheHelpLineSpeaksOfPrinting)
{
    abre();
    const struct {
        QWidget* control;
        const char* texto;
    } casos[] = {
        {w->cbPrv, "Indique los criterios de las solicitudes a imprimir"},
        {w->chkPAC, "Ver las Solicitudes PAC a imprimir"},
        {w->chkAMB, "Ver las Solicitudes AMB a imprimir"},
        {w->chkIC, "Ver las Solicitudes con IC a imprimir"},
        {w->chkSuperficie, "Ver las Solicitudes de Superficie a imprimir"},
        {w->chkGanaderia, "Ver las Solicitudes de Ganadería a imprimir"},
        {w->chkCerradas, "Incluir las Solicitudes YA IMPRESAS"},
        {w->cmdAplicarCriterio, "Aplicar el criterio a las solicitudes a imprimir"},
        {w->cmdTodos, "Mostrar TODAS las Solicitudes a imprimir SIN CRITERIO"},
        {w->cboTipoImpresion, "Indique si la impresión es modo BORRADOR o DEFINITIVA"},
        {w->optAlguno, "Indique los datos de la impresión"},
        {w->fplCopias, "Indique los datos de la impresión"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.control->objectName().toStdString());
        // The help line follows the focus, so each control is given it in turn and the events are
        // handled before the label is read.
        c.control->setFocus();
        QApplication::processEvents();
        // The window puts a space before the text. The table holds plain char strings with
        // accents, hence the conversion from UTF-8.
        EXPECT_EQ(w->lblMensajes->text(), QStringLiteral(" ") + QString::fromUtf8(c.texto));
    }
    foto("frmImprimirPac_ayuda");
}

// A date kept as ISO text shows as the windows write dates; the list keeps what it read.
TEST_F(VentanaImprimir, TheLastChangeShowsAsASpanishDate)
{
    abre();
    const QString guardada = de2(kOtra, "FDE2FECMOD").toString();
    // The first ten characters are the yyyy-MM-dd part, so a time after it doesn't upset the
    // conversion.
    const QDate fecha = QDate::fromString(guardada.left(10), Qt::ISODate);
    ASSERT_TRUE(fecha.isValid()) << guardada.toStdString();
    // The column is looked up by its name in the data, "Fecha Modificacion", which is not the
    // heading the user sees.
    const int columna = w->jgrImprimir->model()->columnIndex(QStringLiteral("Fecha Modificacion"));
    ASSERT_GE(columna, 0);
    EXPECT_EQ(w->jgrImprimir->model()->headerData(columna, Qt::Horizontal).toString(), QStringLiteral("Últ. Modif"));
    const QModelIndex celda = w->jgrImprimir->model()->indexOfDataRow(1).siblingAtColumn(columna);
    // data gives the text on display, as dd/MM/yyyy, while value gives the stored text unchanged.
    // Both are checked so that formatting the date can't alter what the list holds.
    EXPECT_EQ(w->jgrImprimir->model()->data(celda).toString(), fecha.toString(QStringLiteral("dd/MM/yyyy")));
    EXPECT_EQ(w->jgrImprimir->model()->value(1, columna), QVariant(guardada));
    foto("frmImprimirPac_fecha");
}

TEST_F(VentanaImprimir, AFinalRunClosesTheReadyApplicationAndItsRowSaysSo)
{
    abre();
    const int listado = w->filas()[15].value(1).toInt();
    // Prepared again after the list was loaded: the forms print the total stored now, not the list's.
    paginas(kOtra, 1, {{QStringLiteral("FIMPNDG"), 1}, {QStringLiteral("FIMPNLISTC"), 3}}, QStringLiteral("03"));
    // The new pages add up to 1 + 3 = 4. If the list had loaded 4 as well, the check on the
    // printed text at the end couldn't tell which of the two totals was used.
    ASSERT_NE(listado, 4);
    // Drops earlier messages, so that the comparison below sees only those of this run.
    prompter.log.clear();
    selecciona({1});
    w->cboTipoImpresion->setCurrentText(QStringLiteral("DEFINITIVA"));
    w->fplCopias->setValue(2);
    w->tlbImprimir_ToolClick(QStringLiteral("ID_Imprimir"));
    EXPECT_TRUE(prompter.errors.isEmpty());
    EXPECT_EQ(prompter.texts(),
              QStringList({QStringLiteral("Se ha seleccionado 1 solicitud para imprimir en modo DEFINITIVA")}));
    EXPECT_EQ(impresora.presetCopies, 2);
    // The final run moves the application from state 1 to 2. The list must show it as closed
    // without a refresh from the test.
    EXPECT_EQ(de2(kOtra, "FDE2ESTPAC").toInt(), 2);
    EXPECT_EQ(listadas(), QStringList({kPersona + QStringLiteral("/CERRADA"), kOtra + QStringLiteral("/CERRADA")}));
    // Checked as soon as the handler returns: the progress bar is gone and the tool can be used
    // again.
    EXPECT_FALSE(w->barTrabajando->isVisible());
    EXPECT_TRUE(w->herramienta(QStringLiteral("ID_Imprimir"))->isEnabled());
    // Stops the test if nothing was printed, since received[0] would not exist. The first document
    // must then carry the control text built with 4, the total stored after the list was loaded.
    ASSERT_FALSE(impresora.received.empty());
    EXPECT_TRUE(
        impresora.received[0].dump.contains(Impresion::TextoCajaControl(false, de2(kOtra, "FDE2DC").toString(), 4)));
    EXPECT_EQ(bloqueo(kOtra), QString());
}

}  // namespace
