// The tobacco and sugar windows, offscreen: their line grids typed into, their tools and what they write.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSettings>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>
#include <memory>

#include "shell/db/solicitud_cerrada.h"
#include "schemes/ui/frmAzucar.h"
#include "schemes/ui/frmTabaco.h"
#include "schemes/ui/lineas_ventanas.h"
#include "shell/db/funciones_codigos.h"
#include "shell/text/funciones_formularios.h"
#include "shell/ui/datagrid.h"
#include "shell/ui/edit_fields.h"

using namespace Complementarias;

namespace {

class VentanasContratos : public LineasVentanas {
protected:
    // Fixes the person so that a test names just the application. This template hides the base one
    // of the same name, so the call inside has to stay qualified: unqualified, it would find this
    // one-argument version and not compile.
    template <class Ventana>
    std::unique_ptr<Ventana> abre(int solicitud)
    {
        return LineasVentanas::abre<Ventana>(kPersona, solicitud);
    }
    // The cell of a line (the new-row line after the last one).
    static QModelIndex celda(DataGrid* g, int fila, int columna)
    {
        // A data row goes through indexOfDataRow because its number need not be its row in the
        // model.
        if (fila < g->rowCount()) return g->model()->indexOfDataRow(fila).siblingAtColumn(columna);
        // Any fila at or past rowCount() lands on the last model row. With two contracts, fila 2
        // is the new-row line; once that line has become a contract, the same 2 is found by the
        // branch above.
        return g->model()->index(g->model()->rowCount() - 1, columna);
    }
    // Opens the cell's editor as the user does; nullptr when none opens.
    static QWidget* edita(DataGrid* g, int fila, int columna)
    {
        const QModelIndex c = celda(g, fila, columna);
        g->view()->setCurrentIndex(c);
        g->view()->edit(c);
        QApplication::processEvents();
        // The cell is looked up again because opening the editor and running the events may change
        // the model, and a plain QModelIndex is not meant to be kept across such changes.
        return g->view()->indexWidget(celda(g, fila, columna));
    }
    // Types a text into a cell and presses Enter; false when no editor opened.
    static bool teclea(DataGrid* g, int fila, int columna, const QString& texto)
    {
        // The cast also gives null when the cell opened another kind of editor, such as a value
        // list, so false covers that case too.
        auto* e = qobject_cast<QLineEdit*>(edita(g, fila, columna));
        if (!e) return false;
        // Selects the old content so that the typed keys replace it and are not added to it.
        e->selectAll();
        QTest::keyClicks(e, texto);
        QTest::keyClick(e, Qt::Key_Return);
        QApplication::processEvents();
        // True means that an editor was there to type in, not that the grid took the text: a
        // refused date such as "0103" returns true as well.
        return true;
    }
    // Chooses a value list's text in a cell and presses Enter.
    static bool elige(DataGrid* g, int fila, int columna, const QString& texto)
    {
        auto* box = qobject_cast<QComboBox*>(edita(g, fila, columna));
        if (!box) return false;
        // The text must match the list exactly. For one that is not there findText gives -1, which
        // leaves the box without a selection, and the result is still true.
        box->setCurrentIndex(box->findText(texto));
        QTest::keyClick(box, Qt::Key_Return);
        QApplication::processEvents();
        return true;
    }
    // Gives one text per stored contract in number order, as number|registration|date|kilograms,
    // for example "1|REG-7|2013-03-01|2500". The date shows as it is stored, not as the grid
    // displays it.
    QStringList contratosTabaco()
    {
        return filas(QStringLiteral("SELECT FCTRNUMORD || '|' || FCTRNUMREG || '|' || FCTRFECREG || '|' || FCTRKILOS "
                                    "FROM D00CTR WHERE FCTRCIFNIF=? AND FCTRCODSOL=? ORDER BY FCTRNUMORD"),
                     {kPersona, kTabaco});
    }
    // A contract typed on the new-row line after "Insertar".
    void contrato(frmTabaco& w, const QString& registro, const QString& fecha, const QString& kilos)
    {
        pulsa(w, "ID_Insertar");
        // Read after the insert and before the first cell is filled. Choosing the first value
        // turns the new-row line into data row f, so the same number stays right for the remaining
        // cells.
        const int f = w.jgrContratos->rowCount();
        // An ASSERT that fails in here ends this helper and not the calling test, which goes on
        // with a half-filled line.
        ASSERT_TRUE(elige(w.jgrContratos, f, kTabCCAA, QStringLiteral("CASTRELIA")));
        ASSERT_TRUE(teclea(w.jgrContratos, f, kTabFecha, fecha));
        ASSERT_TRUE(teclea(w.jgrContratos, f, kTabRegistro, registro));
        ASSERT_TRUE(elige(w.jgrContratos, f, kTabVariedad, QStringLiteral("BURLEY")));
        ASSERT_TRUE(teclea(w.jgrContratos, f, kTabKg, kilos));
    }
    // Joins the producer type with the group's name, CIF and number: "1|APT DEL
    // VALLE|F03001013|12" for a group, "2|||0" for an individual producer. In SQL a NULL part
    // would make the whole text NULL, so these results also show that the missing texts are stored
    // as empty.
    QString grupoTabaco()
    {
        return de1(kPersona, kTabaco, "FDE1ENTTAB || '|' || FDE1RAZTAB || '|' || FDE1CIFAPA || '|' || FDE1APATAB")
            .toString();
    }
};

TEST_F(VentanasContratos, ANewTobaccoApplicationOpensAsAnIndividualProducerReadyToSaveAndClosesWithoutAQuestion)
{
    auto w = abre<frmTabaco>(kTabaco);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Datos del Tabaco"));
    EXPECT_TRUE(w->optEntaso2->isChecked());
    EXPECT_FALSE(w->fraAgrupacion->isEnabled());
    // Save is active although nothing has been modified: the preset producer type can be stored as
    // it stands, while closing loses nothing and so asks nothing.
    EXPECT_FALSE(w->modificado());
    for (const char* id : {"ID_Guardar_Cerrar", "ID_Deshacer"}) EXPECT_TRUE(activa(*w, id)) << id;
    for (const char* id : {"ID_Borrar", "ID_Insertar", "ID_BorrarContrato"}) EXPECT_FALSE(activa(*w, id)) << id;
    EXPECT_EQ(w->herramienta(QStringLiteral("ID_Borrar"))->toolTip(), QStringLiteral("Borrar todo (Alt+B)"));
    EXPECT_EQ(w->herramienta(QStringLiteral("ID_BorrarContrato"))->toolTip(),
              QStringLiteral("Borrar el contrato seleccionado (Alt+O)"));
    foto(w.get(), "frmTabaco_nueva");
    // The snapshot shows that merely opening and closing the window writes nothing.
    const QStringList antes = todo();
    w->close();
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(prompter.log.isEmpty());
    EXPECT_EQ(todo(), antes);

    // Saved as it opened: an individual producer, without group data; then contracts may be added.
    w = abre<frmTabaco>(kTabaco);
    pulsa(*w, "ID_Guardar_Cerrar");
    EXPECT_TRUE(prompter.log.isEmpty()) << prompter.texts().join(" | ").toStdString();
    EXPECT_EQ(grupoTabaco(), QStringLiteral("2|||0"));
    EXPECT_FALSE(activa(*w, "ID_Guardar_Cerrar"));
    // Insert was off until this first save; the other tobacco tests therefore save once before
    // they add a contract.
    EXPECT_TRUE(activa(*w, "ID_Insertar"));
    EXPECT_TRUE(activa(*w, "ID_Borrar"));
}

TEST_F(VentanasContratos, TheRegistrationDateIsTypedDayFirstAndAContractNeedsItsKilograms)
{
    auto w = abre<frmTabaco>(kTabaco);
    pulsa(*w, "ID_Guardar_Cerrar");
    // By keyboard: Insert in the grid adds a contract.
    w->jgrContratos->view()->setFocus();
    QTest::keyClick(w->jgrContratos->view(), Qt::Key_Insert);
    EXPECT_TRUE(w->modificado());
    // While a new line is pending neither another insert nor a contract delete is offered; the
    // save further down brings the insert back.
    EXPECT_FALSE(activa(*w, "ID_Insertar"));
    EXPECT_FALSE(activa(*w, "ID_BorrarContrato"));
    DataGrid* g = w->jgrContratos;
    ASSERT_TRUE(elige(g, 0, kTabCCAA, QStringLiteral("CASTRELIA")));
    ASSERT_EQ(g->rowCount(), 1);
    // Choosing a text in the list also fills a separate code column: "CASTRELIA" gives "04" here,
    // and "BURLEY" gives "002" below. The line takes its number at the same moment.
    EXPECT_EQ(w->editorLineas()->value(0, kTabCodCma).toString(), QStringLiteral("04"));
    EXPECT_EQ(w->editorLineas()->value(0, kTabNumero).toInt(), 1);

    // "0103" is no date: refused, the editor stays open with it.
    prompter.log.clear();
    ASSERT_TRUE(teclea(g, 0, kTabFecha, QStringLiteral("0103")));
    EXPECT_EQ(prompter.texts(), QStringList{kFechaIncorrecta});
    EXPECT_EQ(prompter.log[0].icon, Icon::Critical);
    // The widget is fetched again from the cell: finding it there with "0103" still in it shows
    // that the refusal neither closed the editor nor put the old value back.
    auto* abierto = qobject_cast<QLineEdit*>(g->view()->indexWidget(celda(g, 0, kTabFecha)));
    ASSERT_NE(abierto, nullptr);
    EXPECT_EQ(abierto->text(), QStringLiteral("0103"));
    abierto->selectAll();
    // Typed straight into the open editor, as a user correcting the mistake would do, without
    // opening the cell anew.
    QTest::keyClicks(abierto, QStringLiteral("010313"));
    QTest::keyClick(abierto, Qt::Key_Return);
    // "010313" is read as day 01, month 03, year 13, so 1 March 2013; read month first it would be
    // 3 January. The cell holds a QDate, and the slashes belong to the display.
    EXPECT_EQ(w->editorLineas()->value(0, kTabFecha), QVariant(QDate(2013, 3, 1)));
    EXPECT_EQ(g->model()->data(celda(g, 0, kTabFecha)).toString(), QStringLiteral("01/03/2013"));
    ASSERT_TRUE(teclea(g, 0, kTabRegistro, QStringLiteral("reg-7")));
    EXPECT_EQ(w->editorLineas()->value(0, kTabRegistro).toString(), QStringLiteral("REG-7"));
    ASSERT_TRUE(elige(g, 0, kTabVariedad, QStringLiteral("BURLEY")));
    EXPECT_EQ(w->editorLineas()->value(0, kTabCodVar).toString(), QStringLiteral("002"));

    // Kilograms 0 or none: the save stops on the contract and writes nothing.
    for (const char* kilos : {"0", ""}) {
        SCOPED_TRACE(kilos);
        ASSERT_TRUE(teclea(g, 0, kTabKg, QLatin1String(kilos)));
        const QStringList antes = todo();
        prompter.log.clear();
        pulsa(*w, "ID_Guardar_Cerrar");
        EXPECT_EQ(prompter.texts(), QStringList{kFaltaKilos});
        EXPECT_EQ(todo(), antes);
        // A refused save leaves the window modified, so the contract can be corrected and saved
        // again, as happens next with 2500.
        EXPECT_TRUE(w->modificado());
    }
    ASSERT_TRUE(teclea(g, 0, kTabKg, QStringLiteral("2500")));
    // The thousands point is display only: the grid shows "2.500" and the table gets 2500.
    EXPECT_EQ(g->model()->data(celda(g, 0, kTabKg)).toString(), QStringLiteral("2.500"));
    prompter.log.clear();
    pulsa(*w, "ID_Guardar_Cerrar");
    EXPECT_TRUE(prompter.log.isEmpty()) << prompter.texts().join(" | ").toStdString();
    EXPECT_EQ(contratosTabaco(), QStringList{"1|REG-7|2013-03-01|2500"});
    EXPECT_FALSE(w->modificado());
    EXPECT_TRUE(activa(*w, "ID_Insertar"));
    EXPECT_EQ(g->rowCount(), 1);
    foto(w.get(), "frmTabaco");
}

TEST_F(VentanasContratos, ThreeContractsDisableInsertAndADeletedOneIsGoneAtOnce)
{
    // This parcel decides the stamp checked below: with it the delete takes the state from 1 to 0.
    // The test without a tobacco parcel sees the state stay at 1 and just the date written.
    parcela(kPersona, kTabaco, QStringLiteral("083"));
    auto w = abre<frmTabaco>(kTabaco);
    pulsa(*w, "ID_Guardar_Cerrar");
    for (const char* registro : {"R1", "R2", "R3"}) {
        contrato(*w, QLatin1String(registro), QStringLiteral("010313"), QStringLiteral("100"));
        // The save has to come inside the loop, since Insert stays off while a line is pending.
        pulsa(*w, "ID_Guardar_Cerrar");
        ASSERT_TRUE(prompter.log.isEmpty()) << prompter.texts().join(" | ").toStdString();
    }
    EXPECT_EQ(contratosTabaco(), (QStringList{"1|R1|2013-03-01|100", "2|R2|2013-03-01|100", "3|R3|2013-03-01|100"}));
    // Three contracts are the limit, so the third save leaves Insert off while deleting remains
    // possible.
    EXPECT_FALSE(activa(*w, "ID_Insertar"));
    EXPECT_TRUE(activa(*w, "ID_BorrarContrato"));
    // Destroys the window before the next one opens. Assigning alone would build the new window
    // first and destroy the old one afterwards.
    w.reset();

    // The second contract deleted: gone at once, the application stamped and reopened.
    estado(kPersona, kTabaco, 1);
    w = abre<frmTabaco>(kTabaco);
    EXPECT_FALSE(activa(*w, "ID_Insertar"));
    // Rows count from 0, so this is the second contract, "R2".
    w->jgrContratos->setCurrentRow(1);
    pulsa(*w, "ID_BorrarContrato");
    // Read without a save in between. The delete leaves a gap, and the remaining contracts keep
    // the numbers 1 and 3 until the next save.
    EXPECT_EQ(contratosTabaco(), (QStringList{"1|R1|2013-03-01|100", "3|R3|2013-03-01|100"}));
    EXPECT_EQ(sello(kPersona, kTabaco), QStringLiteral("0|2013-05-20"));
    EXPECT_EQ(w->jgrContratos->rowCount(), 2);
    EXPECT_TRUE(activa(*w, "ID_Insertar"));
    // Closing without saving keeps the delete.
    prompter.answers = {Answer::Yes};
    w->close();
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(contratosTabaco(), (QStringList{"1|R1|2013-03-01|100", "3|R3|2013-03-01|100"}));

    // Saved again the contracts are numbered 1 and 2, and so are the grid's: deleting the second deletes "R3".
    w = abre<frmTabaco>(kTabaco);
    // Going to option 1 and back ends on the same choice but marks the window as modified, which
    // gives the save below something to do.
    w->optEntaso1->click();
    w->optEntaso2->click();
    pulsa(*w, "ID_Guardar_Cerrar");
    EXPECT_EQ(contratosTabaco(), (QStringList{"1|R1|2013-03-01|100", "2|R3|2013-03-01|100"}));
    w->jgrContratos->setCurrentRow(1);
    pulsa(*w, "ID_BorrarContrato");
    EXPECT_EQ(contratosTabaco(), QStringList{"1|R1|2013-03-01|100"});
    EXPECT_EQ(w->jgrContratos->rowCount(), 1);

    // On a closed application the delete is refused and the contract stays.
    estado(kPersona, kTabaco, 2);
    const QStringList antes = todo();
    prompter.log.clear();
    w->jgrContratos->setCurrentRow(0);
    // The state was changed while the window was open, so the refusal shows that it is looked up
    // when the tool is pressed and not remembered from the opening.
    pulsa(*w, "ID_BorrarContrato");
    EXPECT_EQ(prompter.texts(), QStringList{Funciones::kDeclaracionCerrada});
    EXPECT_EQ(todo(), antes);
    EXPECT_EQ(w->jgrContratos->rowCount(), 1);
}

TEST_F(VentanasContratos, TheGroupDataGoWithOption1AndItsNumberIsChecked)
{
    auto w = abre<frmTabaco>(kTabaco);
    w->optEntaso1->click();
    EXPECT_TRUE(w->modificado());
    EXPECT_TRUE(w->fraAgrupacion->isEnabled());
    // Choosing option 1 unlocks the group and moves the focus to its number, which starts at 0.
    EXPECT_EQ(QApplication::focusWidget(), w->txtNumapa);
    EXPECT_EQ(w->txtNumapa->text(), QStringLiteral("0"));

    // A negative number is refused as the field is left.
    w->txtNumapa->selectAll();
    QTest::keyClicks(w->txtNumapa, QStringLiteral("-5"));
    QTest::keyClick(w->txtNumapa, Qt::Key_Tab);
    // Lets queued focus changes run before the focus is read; the refusal has to bring it back
    // from the field that Tab went to.
    QApplication::processEvents();
    EXPECT_EQ(prompter.texts(), QStringList{kNumeroAPANegativo});
    EXPECT_EQ(QApplication::focusWidget(), w->txtNumapa);

    // With 0 the save is refused, the focus back on the number.
    w->txtNumapa->setText(QStringLiteral("0"));
    w->txtRazsoc->setText(QStringLiteral("APT DEL VALLE"));
    w->txtDe1CifApa->setText(QStringLiteral("F03001013"));
    // Moves the focus away from the number on purpose; otherwise finding it there after the
    // refused save would prove nothing.
    w->txtRazsoc->setFocus();
    const QStringList antes = todo();
    prompter.log.clear();
    pulsa(*w, "ID_Guardar_Cerrar");
    EXPECT_EQ(prompter.texts(), QStringList{kNumeroAPCero});
    EXPECT_EQ(prompter.log[0].icon, Icon::Critical);
    EXPECT_EQ(QApplication::focusWidget(), w->txtNumapa);
    EXPECT_EQ(todo(), antes);
    w->txtNumapa->setText(QStringLiteral("12"));
    prompter.log.clear();
    pulsa(*w, "ID_Guardar_Cerrar");
    EXPECT_TRUE(prompter.log.isEmpty()) << prompter.texts().join(" | ").toStdString();
    EXPECT_EQ(grupoTabaco(), QStringLiteral("1|APT DEL VALLE|F03001013|12"));
    w.reset();

    // Stored: shown; the individual producer empties and locks the group, and saves it empty.
    w = abre<frmTabaco>(kTabaco);
    EXPECT_TRUE(w->optEntaso1->isChecked());
    EXPECT_EQ(w->txtRazsoc->text(), QStringLiteral("APT DEL VALLE"));
    EXPECT_EQ(w->txtNumapa->text(), QStringLiteral("12"));
    // Filling the fields from the stored data must not count as a change by the user.
    EXPECT_FALSE(w->modificado());
    w->optEntaso2->click();
    EXPECT_TRUE(w->txtRazsoc->text().isEmpty());
    EXPECT_TRUE(w->txtDe1CifApa->text().isEmpty());
    EXPECT_FALSE(w->fraAgrupacion->isEnabled());
    pulsa(*w, "ID_Guardar_Cerrar");
    // The stored number falls from 12 to 0 along with the emptied texts, so nothing of the group
    // outlives the change of type.
    EXPECT_EQ(grupoTabaco(), QStringLiteral("2|||0"));
}

TEST_F(VentanasContratos, TheTobaccoDataOfAClosedApplicationStayAndAnOpenOneIsStampedByItsCrop)
{
    auto w = abre<frmTabaco>(kTabaco);
    pulsa(*w, "ID_Guardar_Cerrar");
    contrato(*w, QStringLiteral("R1"), QStringLiteral("020313"), QStringLiteral("10"));
    pulsa(*w, "ID_Guardar_Cerrar");
    for (int cerrado : {2, 3, 4}) {
        SCOPED_TRACE(cerrado);
        estado(kPersona, kTabaco, cerrado);
        // Makes a change, so that there is something to save when the closed state refuses it.
        w->optEntaso1->click();
        const QStringList antes = todo();
        prompter.log.clear();
        pulsa(*w, "ID_Guardar_Cerrar");
        prompter.answers = {Answer::Yes};
        pulsa(*w, "ID_Borrar");
        // Exactly two messages, one for the save and one for the delete. The delete's own question
        // is missing, so the state is checked before the user is asked to confirm; the queued Yes
        // is never a way past it.
        EXPECT_EQ(prompter.texts(), (QStringList{Funciones::kDeclaracionCerrada, Funciones::kDeclaracionCerrada}));
        EXPECT_EQ(todo(), antes);
        EXPECT_TRUE(w->modificado());
        prompter.answers = {Answer::Yes};
        // Takes the window back to its stored data, so that the next state starts with option 2
        // and the click on option 1 is a change again.
        pulsa(*w, "ID_Deshacer");
    }

    // Open, without a tobacco parcel: the date only; the delete asks and empties everything.
    estado(kPersona, kTabaco, 1);
    prompter.log.clear();
    prompter.answers = {Answer::Yes};
    pulsa(*w, "ID_Borrar");
    EXPECT_EQ(prompter.texts(), QStringList{kBorrarDatos});
    EXPECT_EQ(sello(kPersona, kTabaco), QStringLiteral("1|2013-05-20"));
    // The delete stores type 0, not the 2 of a saved individual producer. The window still shows
    // option 2, with the tools as they are on a new application: save on, delete off.
    EXPECT_EQ(grupoTabaco(), QStringLiteral("0|||0"));
    EXPECT_TRUE(contratosTabaco().isEmpty());
    EXPECT_TRUE(w->optEntaso2->isChecked());
    EXPECT_EQ(w->jgrContratos->rowCount(), 0);
    EXPECT_TRUE(activa(*w, "ID_Guardar_Cerrar"));
    EXPECT_FALSE(activa(*w, "ID_Borrar"));
}

TEST_F(VentanasContratos, ClosingAChangedContractsWindowAsksOnce)
{
    for (const bool tabaco : {true, false}) {
        SCOPED_TRACE(tabaco);
        // Held as the common base so that one set of checks serves both windows.
        std::unique_ptr<VentanaComplementaria> w;
        if (tabaco) {
            auto t = abre<frmTabaco>(kTabaco);
            t->optEntaso1->click();
            w = std::move(t);
        } else {
            auto a = abre<frmAzucar>(kAzucar);
            // The sugar window offers Insert without a first save, and a pending line counts as a
            // change even with no cell filled.
            pulsa(*a, "ID_Insertar");
            w = std::move(a);
        }
        ASSERT_TRUE(w->modificado());
        prompter.log.clear();
        prompter.answers = {Answer::No};
        w->close();
        EXPECT_TRUE(w->isVisible());
        prompter.answers = {Answer::Yes, Answer::Yes};
        // Two answers are queued although one question is expected. If leaving asked twice, the
        // second Yes would let it through and the count below would be 3: one for the refused
        // close and two here.
        pulsa(*w, "ID_Salir");
        EXPECT_FALSE(w->isVisible());
        EXPECT_EQ(preguntas(), 2);
        EXPECT_EQ(prompter.texts().value(1), Funciones::kSalirSinGuardar);
    }
}

TEST_F(VentanasContratos, FourIndividualAndTwoCollectiveSugarLinesAreSavedAndASixthDisablesInsert)
{
    parcela(kPersona, kAzucar, QStringLiteral("126"));
    auto w = abre<frmAzucar>(kAzucar);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Datos del Azúcar"));
    // Unlike the tobacco window, a new sugar application has nothing to store before its first
    // line, so save starts off.
    EXPECT_FALSE(activa(*w, "ID_Guardar_Cerrar"));
    EXPECT_FALSE(activa(*w, "ID_Borrar"));
    DataGrid* g = w->jgrAzucar;
    for (int n = 0; n < 6; ++n) {
        SCOPED_TRACE(n);
        const bool colectiva = n >= 4;
        // The previous pass left the state at 0. Setting it back to 1 makes the check at the end
        // of the pass show that this save, and not an earlier one, reopened the application.
        estado(kPersona, kAzucar, 1);
        pulsa(*w, "ID_Insertar");
        EXPECT_FALSE(activa(*w, "ID_Insertar"));
        // The type comes first because the other cells do not open before it is chosen. Passes 0
        // to 3 are individual and 4 and 5 collective.
        ASSERT_TRUE(elige(g, n, kAzuTipo, colectiva ? QStringLiteral("Colectivo") : QStringLiteral("Individual")));
        ASSERT_TRUE(teclea(g, n, kAzuRazonEmpresa, QStringLiteral("azucarera del sur")));
        ASSERT_TRUE(teclea(g, n, kAzuFactoria, QStringLiteral("la rinconada")));
        ASSERT_TRUE(teclea(g, n, kAzuContrato, QStringLiteral("c-%1").arg(n)));
        if (colectiva) {
            ASSERT_TRUE(teclea(g, n, kAzuRazonProductor, QStringLiteral("coop")));
            ASSERT_TRUE(teclea(g, n, kAzuCifProductor, QStringLiteral("f03001013")));
        }
        pulsa(*w, "ID_Guardar_Cerrar");
        ASSERT_TRUE(prompter.log.isEmpty()) << prompter.texts().join(" | ").toStdString();
        // A parcel of "126" (and none of "082") reopens the application.
        EXPECT_EQ(sello(kPersona, kAzucar), QStringLiteral("0|2013-05-20"));
    }
    // Individual lines end in "||" because their producer name and CIF are stored as empty texts.
    // The names and contract numbers typed in lower case come back in capitals.
    EXPECT_EQ(filas(QStringLiteral("SELECT FCTANUMORD || '|' || FCTATIPCONT || '|' || FCTARAZAZU || '|' || "
                                   "FCTACONTAZU || '|' || FCTARAZPRA || '|' || FCTACIFPRA FROM D00CTA WHERE "
                                   "FCTACIFNIF=? AND FCTACODSOL=? ORDER BY FCTANUMORD"),
                    {kPersona, kAzucar}),
              (QStringList{"1|1|AZUCARERA DEL SUR|C-0||", "2|1|AZUCARERA DEL SUR|C-1||", "3|1|AZUCARERA DEL SUR|C-2||",
                           "4|1|AZUCARERA DEL SUR|C-3||", "5|2|AZUCARERA DEL SUR|C-4|COOP|F03001013",
                           "6|2|AZUCARERA DEL SUR|C-5|COOP|F03001013"}));
    EXPECT_FALSE(activa(*w, "ID_Insertar"));
    EXPECT_TRUE(activa(*w, "ID_Borrar"));
    foto(w.get(), "frmAzucar");

    // A line deleted: refused on a closed application; on an open one gone at once, the application stamped.
    g->setCurrentRow(3);
    estado(kPersona, kAzucar, 3);
    QStringList antes = todo();
    prompter.log.clear();
    pulsa(*w, "ID_Borrar");
    EXPECT_EQ(prompter.texts(), QStringList{Funciones::kDeclaracionCerrada});
    EXPECT_EQ(todo(), antes);
    EXPECT_EQ(g->rowCount(), 6);
    estado(kPersona, kAzucar, 1);
    prompter.log.clear();
    pulsa(*w, "ID_Borrar");
    // Deleting one sugar line asks nothing, whereas the tobacco window's delete of everything asks
    // first.
    EXPECT_TRUE(prompter.log.isEmpty());
    EXPECT_EQ(g->rowCount(), 5);
    EXPECT_EQ(sello(kPersona, kAzucar), QStringLiteral("0|2013-05-20"));
    EXPECT_EQ(filas(QStringLiteral("SELECT group_concat(FCTACONTAZU) FROM D00CTA WHERE FCTACIFNIF=? AND FCTACODSOL=?"),
                    {kPersona, kAzucar}),
              QStringList{"C-0,C-1,C-2,C-4,C-5"});
    // Closed, the save is refused too.
    estado(kPersona, kAzucar, 2);
    antes = todo();
    prompter.log.clear();
    pulsa(*w, "ID_Guardar_Cerrar");
    EXPECT_EQ(prompter.texts(), QStringList{Funciones::kDeclaracionCerrada});
    EXPECT_EQ(todo(), antes);
    estado(kPersona, kAzucar, 1);

    // A collective line switched to individual is saved without its producer.
    ASSERT_TRUE(elige(g, 4, kAzuTipo, QStringLiteral("Individual")));
    EXPECT_FALSE(activa(*w, "ID_Borrar"));
    EXPECT_FALSE(activa(*w, "ID_Insertar"));
    // The grid keeps the producer after the switch to individual; it is the save that leaves it
    // out of the table.
    EXPECT_EQ(w->editorLineas()->value(4, kAzuRazonProductor).toString(), QStringLiteral("COOP"));
    prompter.log.clear();
    pulsa(*w, "ID_Guardar_Cerrar");
    EXPECT_TRUE(prompter.log.isEmpty()) << prompter.texts().join(" | ").toStdString();
    // The line is looked up by contract because its number changes: it was 6, and the save after
    // the delete makes it 5. Its type is now 1 and its producer empty.
    EXPECT_EQ(filas(QStringLiteral("SELECT FCTANUMORD || '|' || FCTATIPCONT || '|' || FCTARAZPRA || '|' || FCTACIFPRA "
                                   "FROM D00CTA WHERE FCTACIFNIF=? AND FCTACODSOL=? AND FCTACONTAZU='C-5'"),
                    {kPersona, kAzucar}),
              QStringList{"5|1||"});
}

TEST_F(VentanasContratos, TheProducerCellsWaitForACollectiveTypeAndRefuseANif)
{
    auto w = abre<frmAzucar>(kAzucar);
    pulsa(*w, "ID_Insertar");
    DataGrid* g = w->jgrAzucar;
    // Before a type: the company, factory, contract and producer cells say so and open no editor.
    for (int c : {kAzuRazonEmpresa, kAzuCifProductor}) {
        prompter.log.clear();
        // No editor and exactly one message per attempt: the grid turns the edit down itself and
        // tells the user to choose the type first.
        EXPECT_EQ(edita(g, 0, c), nullptr);
        EXPECT_EQ(prompter.texts(), QStringList{kAntesTipoContrato});
    }
    ASSERT_TRUE(elige(g, 0, kAzuTipo, QStringLiteral("Individual")));
    // On an individual line the producer cells cannot be edited, and nothing is said.
    prompter.log.clear();
    for (int c : {kAzuRazonProductor, kAzuCifProductor}) {
        EXPECT_EQ(edita(g, 0, c), nullptr);
        // Here the cell's own flags rule the edit out, which is why no message appears, unlike the
        // attempt before a type was chosen.
        EXPECT_FALSE(g->model()->flags(celda(g, 0, c)) & Qt::ItemIsEditable);
    }
    EXPECT_TRUE(prompter.log.isEmpty());
    ASSERT_TRUE(elige(g, 0, kAzuTipo, QStringLiteral("Colectivo")));
    auto* cif = qobject_cast<QLineEdit*>(edita(g, 0, kAzuCifProductor));
    ASSERT_NE(cif, nullptr);
    QTest::keyClicks(cif, QStringLiteral("12345678z"));
    // Capitals are applied while typing, before Enter is pressed.
    EXPECT_EQ(cif->text(), QStringLiteral("12345678Z"));
    QTest::keyClick(cif, Qt::Key_Return);
    EXPECT_EQ(prompter.texts(), QStringList{Funciones::kNIFNoCIF});
    // The refused text does not reach the line. The same editor widget stays open on the cell, so
    // the user can correct what was typed.
    EXPECT_TRUE(w->editorLineas()->value(0, kAzuCifProductor).toString().isEmpty());
    EXPECT_EQ(g->view()->indexWidget(celda(g, 0, kAzuCifProductor)), cif);
}

}  // namespace
