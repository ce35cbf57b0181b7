// The integrated production groups, partners' authorisation and incidence answers windows, offscreen.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <gtest/gtest.h>
#include <memory>

#include "shell/db/solicitud_cerrada.h"
#include "incidences/entradas_incidencias.h"
#include "schemes/entradas_complementarias.h"
#include "schemes/ui/entradas_ventanas_complementarias.h"
#include "schemes/ui/frmAlegaInc.h"
#include "schemes/ui/frmAut.h"
#include "schemes/ui/frmDatosAPI.h"
#include "schemes/ui/lineas_ventanas.h"
#include "shell/db/busqueda.h"
#include "shell/db/funciones_codigos.h"
#include "shell/session/entry_points.h"
#include "shell/session/sesion.h"
#include "shell/text/funciones_formularios.h"
#include "shell/ui/datagrid.h"
#include "shell/ui/edit_fields.h"
#include "shell/ui/frmQuikFind.h"

using namespace Complementarias;

namespace {

// Adds to the shared line-window fixture the few shortcuts these tests repeat. The query helpers
// return each row as one text joined with "|" in a fixed order, so a single comparison covers the
// number of lines, their values and their order at once.
class VentanasListas : public LineasVentanas {
protected:
    // Replaces the field's text by real key strokes, so what the field does while it is typed in,
    // such as turning letters into capitals, takes part; setText would set the value without any
    // key. An empty texto sends no key at all: the old text is left selected, not erased.
    static void escribe(QLineEdit* e, const QString& texto)
    {
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, texto);
    }
    // Reads the record count from the status bar's label, found by its object name. The result is
    // used unchecked, so a bar without a label called "parte1" would crash the test instead of
    // failing it.
    static QString barra(frmAut& w) { return w.stbAutorizacion->findChild<QLabel*>(QStringLiteral("parte1"))->text(); }
    // Reads one column from the grid's own model, not from the database. Comparing it apart from
    // the stored rows shows a list that was not refreshed after a save.
    static QStringList lista(DataGrid* g, int columna = 0)
    {
        QStringList out;
        for (int r = 0; r < g->rowCount(); ++r) out << g->model()->value(r, columna).toString();
        return out;
    }
    // Sorted by CIF and then type, so the expected lists do not depend on the order of entry: a
    // line of B12345674 comes before one of F09000027 even when saved later.
    QStringList lineasApi()
    {
        return filas(QStringLiteral("SELECT FDAPCIFAPI || '|' || FDAPRAZSOC || '|' || FDAPTIPO FROM D00DAP WHERE "
                                    "FDAPCIFNIF=? AND FDAPCODSOL=? ORDER BY FDAPCIFAPI, FDAPTIPO"),
                     {kPersona, kAPI});
    }
    // Ordered by line number, so last() is the highest numbered partner. In SQL a null operand
    // makes the whole joined text null, so an expected row such as "1|12345678Z|PÉREZ||ANA" also
    // shows that the missing second surname is stored as an empty text.
    QStringList socios(int solicitud)
    {
        return filas(QStringLiteral("SELECT FAUTNUMORD || '|' || FAUTNIFSOC || '|' || FAUTAPE1SOC || '|' || "
                                    "FAUTAPE2SOC || '|' || FAUTNOMBRE FROM D00AUT WHERE FAUTCIFNIF=? AND FAUTCODSOL=? "
                                    "ORDER BY FAUTNUMORD"),
                     {kEmpresa, solicitud});
    }
    // Returns every answer line of the allegation, not just the one edited, so that a save that
    // spilled over to the neighbouring line would show.
    QStringList respuestas()
    {
        return filas(QStringLiteral("SELECT FAINNUMDIA || '|' || FAINPREDOC || '|' || FAINPROPU FROM D00AIN WHERE "
                                    "FAINCIFNIF=? AND FAINNUMERO=? ORDER BY FAINNUMDIA"),
                     {kGanadero, kAlegacion});
    }
    // A partner typed as a new line and saved with "Guardar y nuevo".
    void socio(frmAut& w, const QString& nif, const QString& apellido, const QString& nombre)
    {
        escribe(w.txtAutNifSoc, nif);
        // Leaving the code is what makes the window choose between a person's fields and a
        // company's; the fields below are typed only after that choice.
        QTest::keyClick(w.txtAutNifSoc, Qt::Key_Tab);
        escribe(w.txtAutApe1Soc, apellido);
        // For a company's CIF the name field is hidden, so it is skipped. isVisible() is true only
        // while the window itself is shown.
        if (w.txtAutNombre->isVisible()) escribe(w.txtAutNombre, nombre);
        pulsa(w, "ID_Guardar_Nuevo");
    }
};

// Follows one line from the empty window to a saved group of the list, then a second one typed by
// hand under the last entry, and finally reopens the second from the grid.
TEST_F(VentanasListas, AKnownGroupFillsAndLocksItsDataAndTheOthersEntryUnlocksThem)
{
    auto w = abre<frmDatosAPI>(kPersona, kAPI);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Datos de la Agrupación de producción integrada"));
    // Without lines: empty fields, the save offered.
    EXPECT_TRUE(w->lineaNueva());
    EXPECT_TRUE(w->txtCifAPI->text().isEmpty());
    // Minus one means nothing chosen. Zero would not do as "empty", since the first entry is
    // already a real group.
    EXPECT_EQ(w->cboApi->currentIndex(), -1);
    EXPECT_TRUE(activa(*w, "ID_Guardar_Cerrar"));
    EXPECT_FALSE(activa(*w, "ID_Borrar"));
    EXPECT_FALSE(activa(*w, "ID_Insertarnuevo"));
    // Four types and the prompt that stands in the first place, so the last type has index 4.
    EXPECT_EQ(w->cboTipoAPI->count(), 5);
    EXPECT_EQ(w->cboTipoAPI->itemText(0), QStringLiteral("<<Seleccione un valor>>"));

    w->cboApi->setCurrentIndex(1);
    EXPECT_EQ(w->txtCifAPI->text(), QStringLiteral("F09000027"));
    EXPECT_EQ(w->txtRazonAPI->text(), QStringLiteral("API OLIVAR 02 DE MERIDANIA S.COOP."));
    EXPECT_EQ(w->cboTipoAPI->currentText(), QStringLiteral("3=Olivar"));
    // The group came from the list, so its three data fields may be read but not changed. The
    // casts are needed because the initializer list takes one common pointer type.
    for (QWidget* c : {static_cast<QWidget*>(w->txtCifAPI), static_cast<QWidget*>(w->txtRazonAPI),
                       static_cast<QWidget*>(w->cboTipoAPI)})
        EXPECT_FALSE(c->isEnabled());
    EXPECT_TRUE(w->modificado());
    // The state is put at 1 before saving, so that the 0 read back in the seal is a change made by
    // the save and not the value it started with.
    estado(kPersona, kAPI, 1);
    pulsa(*w, "ID_Guardar_Cerrar");
    EXPECT_TRUE(prompter.log.isEmpty()) << prompter.texts().join(" | ").toStdString();
    EXPECT_EQ(lineasApi(), QStringList{"F09000027|API OLIVAR 02 DE MERIDANIA S.COOP.|3"});
    EXPECT_EQ(sello(kPersona, kAPI), QStringLiteral("0|2013-05-20"));
    EXPECT_EQ(lista(w->jgrAPI), QStringList{"F09000027"});
    EXPECT_FALSE(w->lineaNueva());
    EXPECT_TRUE(activa(*w, "ID_Borrar"));

    // The others' entry unlocks the fields; a NIF and a wrong code are refused as the CIF is left.
    pulsa(*w, "ID_Insertarnuevo");
    // The entry for groups outside the list is the last one, so it is reached by the count and
    // does not depend on how many groups precede it.
    w->cboApi->setCurrentIndex(w->cboApi->count() - 1);
    EXPECT_TRUE(w->txtCifAPI->isEnabled());
    EXPECT_TRUE(w->cboTipoAPI->isEnabled());
    // The first value is a well-formed NIF but no CIF. The second is a CIF with a wrong control
    // digit: for 1234567 the even places add 2+4+6=12 and the doubled odd ones 2+6+1+5=14; 26
    // needs 4 to reach the next ten, so B12345674 is right and B12345670 is not.
    for (const auto& [cif, mensaje] : {std::pair{"12345678Z", Funciones::kNIFNoCIF}, {"B12345670", kCifIncorrecto}}) {
        prompter.log.clear();
        escribe(w->txtCifAPI, QLatin1String(cif));
        QTest::keyClick(w->txtCifAPI, Qt::Key_Tab);
        // Lets anything queued by leaving the field run first, so that the message and the
        // returned focus are looked at once they have settled.
        QApplication::processEvents();
        EXPECT_EQ(prompter.texts(), QStringList{mensaje});
        EXPECT_EQ(prompter.log.value(0).icon, Icon::Critical);
        EXPECT_EQ(QApplication::focusWidget(), w->txtCifAPI);
    }
    escribe(w->txtCifAPI, QStringLiteral("B12345674"));
    escribe(w->txtRazonAPI, QStringLiteral("API DEL LLANO"));
    // The position in the list is not the stored code: index 4 is "5=Remolacha", and the row read
    // back below ends in 5.
    w->cboTipoAPI->setCurrentIndex(4);
    prompter.log.clear();
    pulsa(*w, "ID_Guardar_Nuevo");
    EXPECT_TRUE(prompter.log.isEmpty()) << prompter.texts().join(" | ").toStdString();
    EXPECT_EQ(lineasApi(),
              (QStringList{"B12345674|API DEL LLANO|5", "F09000027|API OLIVAR 02 DE MERIDANIA S.COOP.|3"}));
    // "Guardar y nuevo" leaves empty fields for the next line.
    EXPECT_TRUE(w->lineaNueva());
    EXPECT_TRUE(w->txtRazonAPI->text().isEmpty());

    // A stored line of a group not in the list opens under the others' entry with what it holds.
    clic(w->jgrAPI, w->jgrAPI->rowCount() - 1);
    // The grid shows the newer line last, whereas lineasApi() gives it first because it sorts by
    // CIF.
    EXPECT_EQ(w->txtCifAPI->text(), QStringLiteral("B12345674"));
    EXPECT_EQ(w->txtRazonAPI->text(), QStringLiteral("API DEL LLANO"));
    EXPECT_EQ(w->cboTipoAPI->currentText(), QStringLiteral("5=Remolacha"));
    EXPECT_TRUE(EsAgrupacionNoListada(w->cboApi->currentText()));
    EXPECT_TRUE(w->txtCifAPI->isEnabled());
    // Filling the fields from a stored line must not count as an edit; otherwise just looking at a
    // line would raise the unsaved changes question.
    EXPECT_FALSE(w->modificado());
    foto(w.get(), "frmDatosAPI");
}

TEST_F(VentanasListas, ASecondLineOfTheSameGroupAndTypeIsRefusedAndTheGridKeysActAsTheTools)
{
    auto w = abre<frmDatosAPI>(kPersona, kAPI);
    w->cboApi->setCurrentIndex(0);
    pulsa(*w, "ID_Guardar_Nuevo");
    w->cboApi->setCurrentIndex(0);
    // A copy of the whole stored data before the attempt. The equal copy afterwards shows that the
    // refusal came before any write, in other tables too.
    const QStringList antes = todo();
    prompter.log.clear();
    pulsa(*w, "ID_Guardar_Cerrar");
    EXPECT_EQ(prompter.texts(), QStringList{kLineaRegistrada});
    EXPECT_EQ(prompter.log[0].icon, Icon::Critical);
    EXPECT_EQ(todo(), antes);
    // A refused save keeps what was entered, so the user can correct it instead of starting again.
    EXPECT_TRUE(w->modificado());
    EXPECT_EQ(w->jgrAPI->rowCount(), 1);

    // Modified, no new line is offered; undone, Insert in the list starts one and Delete deletes the line, after its
    // question.
    EXPECT_FALSE(activa(*w, "ID_Insertarnuevo"));
    // Answers are queued before the tool is used, because the question is put and answered inside
    // that call. Here the Yes goes to the undo's question.
    prompter.answers = {Answer::Yes};
    pulsa(*w, "ID_Deshacer");
    EXPECT_FALSE(w->modificado());
    clic(w->jgrAPI, 0);
    EXPECT_FALSE(w->lineaNueva());
    EXPECT_EQ(w->txtCifAPI->text(), QStringLiteral("F03000015"));
    w->jgrAPI->view()->setFocus();
    prompter.log.clear();
    QTest::keyClick(w->jgrAPI->view(), Qt::Key_Insert);
    EXPECT_TRUE(prompter.log.isEmpty());
    // With nothing pending the key starts the new line at once, without a question. A Delete on
    // that new line then does nothing and asks nothing, since there is no stored line behind it.
    EXPECT_TRUE(w->lineaNueva());
    EXPECT_TRUE(w->txtCifAPI->text().isEmpty());
    QTest::keyClick(w->jgrAPI->view(), Qt::Key_Delete);
    EXPECT_TRUE(prompter.log.isEmpty());
    clic(w->jgrAPI, 0);
    EXPECT_FALSE(w->lineaNueva());
    // Again set to 1, so that the seal checked after the delete shows that deleting a line stamps
    // the application just as saving one does.
    estado(kPersona, kAPI, 1);
    prompter.log.clear();
    prompter.answers = {Answer::Yes};
    QTest::keyClick(w->jgrAPI->view(), Qt::Key_Delete);
    EXPECT_EQ(prompter.texts(), QStringList{kBorrarRegistro});
    EXPECT_TRUE(lineasApi().isEmpty());
    EXPECT_EQ(w->jgrAPI->rowCount(), 0);
    EXPECT_EQ(sello(kPersona, kAPI), QStringLiteral("0|2013-05-20"));
    // With its last line gone the window is back where an application without lines opens: on a
    // new line, with nothing to delete.
    EXPECT_TRUE(w->lineaNueva());
    EXPECT_FALSE(activa(*w, "ID_Borrar"));
}

// The state is changed in the database while the window stays open, so the save and the delete
// must look at it when they run and not rely on what held when the window was loaded.
TEST_F(VentanasListas, TheGroupsOfAClosedApplicationAreNeitherSavedNorDeleted)
{
    auto w = abre<frmDatosAPI>(kPersona, kAPI);
    w->cboApi->setCurrentIndex(2);
    pulsa(*w, "ID_Guardar_Cerrar");
    for (int cerrado : {2, 3, 4}) {
        estado(kPersona, kAPI, cerrado);
        // A fresh change in every round gives the save something to write; the undo that follows
        // drops it so that the delete meets an unmodified window.
        w->cboApi->setCurrentIndex(3);
        const QStringList antes = todo();
        prompter.log.clear();
        pulsa(*w, "ID_Guardar_Cerrar");
        pulsa(*w, "ID_Deshacer");
        // Takes the undo's question out of the log, leaving just the two refusals to compare. A
        // delete that asked before refusing would add a third text and fail.
        prompter.log.removeLast();
        prompter.answers = {Answer::Yes};
        pulsa(*w, "ID_Borrar");
        EXPECT_EQ(prompter.texts(), (QStringList{Funciones::kDeclaracionCerrada, Funciones::kDeclaracionCerrada}));
        EXPECT_EQ(todo(), antes);
        EXPECT_EQ(w->jgrAPI->rowCount(), 1);
    }
}

// Runs through the partner's two shapes, company and person, and then the numbering, which has to
// survive a deleted line in the middle.
TEST_F(VentanasListas, APartnersCifAsksForTheCompanyNameAndLinesAreNumberedFromTheHighest)
{
    auto w = abre<frmAut>(kEmpresa, 1);
    EXPECT_EQ(
        w->windowTitle(),
        QStringLiteral("Autorización solicitud información tributaria a la Tesorería General de la Seguridad Social"));
    // Unlike the groups' window, this one opens an empty list with its fields locked; a new
    // partner is begun with the insert tool.
    EXPECT_FALSE(w->txtAutNifSoc->isEnabled());
    EXPECT_FALSE(activa(*w, "ID_Borrar"));
    EXPECT_EQ(barra(*w), QStringLiteral("  0 registros"));
    pulsa(*w, "ID_Insertarnuevo");
    EXPECT_TRUE(w->txtAutNifSoc->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), w->txtAutNifSoc);

    // A company's CIF: the second surname and the name go, the first name field asks for the company name.
    escribe(w->txtAutNifSoc, QStringLiteral("b12345674"));
    // Checked before the Tab: the capitals come with the typing, not with leaving the field.
    EXPECT_EQ(w->txtAutNifSoc->text(), QStringLiteral("B12345674"));
    QTest::keyClick(w->txtAutNifSoc, Qt::Key_Tab);
    EXPECT_EQ(w->lblAutApe1Soc->text(), QStringLiteral("Razón Social:"));
    EXPECT_FALSE(w->txtAutApe2Soc->isVisible());
    EXPECT_FALSE(w->txtAutNombre->isVisible());
    EXPECT_FALSE(w->lblAutNombre->isVisible());
    const QStringList antes = todo();
    prompter.log.clear();
    pulsa(*w, "ID_Guardar_Cerrar");
    // The message names the company name and not the first surname, although both are typed in the
    // same field: it follows what the label shows for the code entered.
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("El campo Razón social es obligatorio. Debe rellenarlo")});
    EXPECT_EQ(QApplication::focusWidget(), w->txtAutApe1Soc);
    EXPECT_EQ(todo(), antes);
    // A NIF brings them back.
    escribe(w->txtAutNifSoc, QStringLiteral("12345678Z"));
    QTest::keyClick(w->txtAutNifSoc, Qt::Key_Tab);
    EXPECT_EQ(w->lblAutApe1Soc->text(), QStringLiteral("Primer apellido:"));
    EXPECT_TRUE(w->txtAutNombre->isVisible());
    EXPECT_TRUE(w->txtAutNombre->isEnabled());

    prompter.log.clear();
    estado(kEmpresa, 1, 1);
    // The second surname is left empty on purpose; it is not required of a person, and the save
    // below raises no message.
    escribe(w->txtAutApe1Soc, QStringLiteral("PÉREZ"));
    escribe(w->txtAutNombre, QStringLiteral("ANA"));
    pulsa(*w, "ID_Guardar_Nuevo");
    EXPECT_EQ(sello(kEmpresa, 1), QStringLiteral("0|2013-05-20"));
    socio(*w, QStringLiteral("00000000T"), QStringLiteral("RUIZ"), QStringLiteral("EVA"));
    socio(*w, QStringLiteral("B12345674"), QStringLiteral("SOCIEDAD AGRARIA"), QString());
    EXPECT_TRUE(prompter.log.isEmpty()) << prompter.texts().join(" | ").toStdString();
    // Numbers follow the order of entry. The company's name sits in the first surname's column,
    // with the other two left empty, hence the two bars at the end.
    EXPECT_EQ(socios(1),
              (QStringList{"1|12345678Z|PÉREZ||ANA", "2|00000000T|RUIZ||EVA", "3|B12345674|SOCIEDAD AGRARIA||"}));
    EXPECT_EQ(barra(*w), QStringLiteral("  3 registros"));

    // Line 2 deleted (Delete in the list, after its question): the next partner gets 4.
    w->jgrAutorizacion->setCurrentRow(w->jgrAutorizacion->rowCount() - 1);
    // The move to the last row just before makes this a true change of line whatever row was
    // current, so the partner to delete is loaded into the fields.
    w->jgrAutorizacion->setCurrentRow(1);
    EXPECT_EQ(w->txtAutNifSoc->text(), QStringLiteral("00000000T"));
    w->jgrAutorizacion->view()->setFocus();
    prompter.answers = {Answer::Yes};
    QTest::keyClick(w->jgrAutorizacion->view(), Qt::Key_Delete);
    EXPECT_EQ(prompter.texts(), QStringList{kBorrarRegistro});
    EXPECT_EQ(barra(*w), QStringLiteral("  2 registros"));
    pulsa(*w, "ID_Insertarnuevo");
    socio(*w, QStringLiteral("11111111H"), QStringLiteral("GARCÍA"), QStringLiteral("LUIS"));
    EXPECT_EQ(socios(1).last(), QStringLiteral("4|11111111H|GARCÍA||LUIS"));
    foto(w.get(), "frmAut");
}

TEST_F(VentanasListas, AChangedPartnerCodeUpdatesItsRowAndAPartnerGoneLoadsAsNew)
{
    CampoSocio fallo;
    const Socio s{QStringLiteral("12345678Z"), QStringLiteral("PÉREZ"), QString(), QStringLiteral("ANA")};
    // The same partner is stored in two applications of one company, so that a delete or an update
    // that forgot the application number would touch the wrong row.
    ASSERT_TRUE(GuardaSocio(datos, prompter, kEmpresa, 1, s, QString(), true, {}, fallo).guardado);
    ASSERT_TRUE(GuardaSocio(datos, prompter, kEmpresa, kEmpresaOtra, s, QString(), true, {}, fallo).guardado);

    auto w = abre<frmAut>(kEmpresa, kEmpresaOtra);
    EXPECT_EQ(barra(*w), QStringLiteral("  1 registro"));
    EXPECT_EQ(w->txtAutNifSoc->text(), QStringLiteral("12345678Z"));
    EXPECT_FALSE(w->txtAutNifSoc->isEnabled());
    EXPECT_FALSE(w->lineaNueva());
    // Another workstation deletes the line of this application; the first application keeps its own.
    auto otro = otroPuesto();
    bool borrada = false;
    // Deleted over a second connection, so the open window is not told and its grid still shows
    // the line. The click that follows reads it again and finds it gone.
    ASSERT_TRUE(BorraSocio(*otro, prompter, kEmpresa, kEmpresaOtra, s.nif, {}, borrada).guardado);
    clic(w->jgrAutorizacion, 0);
    EXPECT_TRUE(w->lineaNueva());
    EXPECT_TRUE(w->txtAutNifSoc->text().isEmpty());
    EXPECT_TRUE(w->txtAutNifSoc->isEnabled());
    EXPECT_FALSE(activa(*w, "ID_Borrar"));
    EXPECT_EQ(socios(1), QStringList{"1|12345678Z|PÉREZ||ANA"});
    // The window is destroyed before the next is opened. Assigning alone would build and show the
    // new one while the old one was still there.
    w.reset();

    // A changed code updates the row of its former code.
    w = abre<frmAut>(kEmpresa, 1);
    clic(w->jgrAutorizacion, 0);
    // The code was locked when the window opened on its line; it can be typed over once the line
    // has been clicked.
    escribe(w->txtAutNifSoc, QStringLiteral("22222222J"));
    QTest::keyClick(w->txtAutNifSoc, Qt::Key_Tab);
    prompter.log.clear();
    pulsa(*w, "ID_Guardar_Cerrar");
    EXPECT_TRUE(prompter.log.isEmpty()) << prompter.texts().join(" | ").toStdString();
    // The line keeps its number 1 and there is still one row: the former code finds the row and
    // the new one is written into it, with no insert beside it.
    EXPECT_EQ(socios(1), QStringList{"1|22222222J|PÉREZ||ANA"});
    EXPECT_EQ(lista(w->jgrAutorizacion), QStringList{"22222222J"});
    EXPECT_EQ(w->jgrAutorizacion->rowCount(), 1);
}

TEST_F(VentanasListas, ASearchForAnotherApplicationsPartnerLeavesThePosition)
{
    CampoSocio fallo;
    for (const char* nif : {"12345678Z", "00000000T"}) {
        const Socio s{QLatin1String(nif), QStringLiteral("APELLIDO"), QString(), QStringLiteral("NOMBRE")};
        ASSERT_TRUE(GuardaSocio(datos, prompter, kEmpresa, 1, s, QString(), true, {}, fallo).guardado);
    }
    const Socio otro{QStringLiteral("11111111H"), QStringLiteral("GARCÍA"), QString(), QStringLiteral("LUIS")};
    ASSERT_TRUE(GuardaSocio(datos, prompter, kEmpresa, kEmpresaOtra, otro, QString(), true, {}, fallo).guardado);
    auto w = abre<frmAut>(kEmpresa, 1);
    // Listed by code, not by entry: 12345678Z was saved first but stands second. The row numbers
    // expected below rest on this order.
    ASSERT_EQ(lista(w->jgrAutorizacion), (QStringList{"00000000T", "12345678Z"}));
    w->jgrAutorizacion->setCurrentRow(1);

    // The search window, run as the user would: a value typed, "Buscar ahora", the row chosen.
    QString buscado;
    // The search tool does not return until its window closes, so the test cannot act after
    // pressing it. The timer fires inside that window's own event loop and plays the user.
    QTimer reloj;
    QObject::connect(&reloj, &QTimer::timeout, [&] {
        for (QWidget* v : QApplication::topLevelWidgets()) {
            auto* f = qobject_cast<frmQuikFind*>(v);
            if (!f || !f->isVisible()) continue;
            // Stopped before the window is used, so that events run by the search cannot bring the
            // timer in a second time.
            reloj.stop();
            f->cboCampo->setCurrentIndex(f->cboCampo->findText(QStringLiteral("CifNif")));
            f->cboValor->setEditText(buscado);
            f->Buscar();
            // A row is chosen only if the search found one. If the window is still open after that
            // it is rejected, as otherwise the tool's call would not return and the test would
            // hang.
            if (f->isVisible() && f->grdFilas->rowCount() > 0) f->Elige(0);
            if (f->isVisible()) f->reject();
        }
    });
    // The first code belongs to the other application, so the cursor must stay on row 1; the
    // second is in this list and moves it to row 0. Starting on row 1 is what tells the two
    // outcomes apart.
    for (const auto& [valor, fila] : {std::pair{"11111111H", 1}, {"00000000T", 0}}) {
        SCOPED_TRACE(valor);
        buscado = QLatin1String(valor);
        reloj.start(20);
        pulsa(*w, "ID_Buscar");
        EXPECT_EQ(w->jgrAutorizacion->currentRow(), fila);
    }
    EXPECT_EQ(w->txtAutNifSoc->text(), QStringLiteral("00000000T"));
}

TEST_F(VentanasListas, AnAnswerIsSavedOnItsLineInCapitalsWithAtMostFiftyCharacters)
{
    // Unlike the other line windows, this one saves in a closed application. The seal is read now,
    // to show at the end that answering left it as it was.
    estado(kGanadero, kAlegacion, 2);
    const QString antesSello = sello(kGanadero, kAlegacion);
    auto w = abre<frmAlegaInc>(kGanadero, kAlegacion);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Incidencias que afectan al expediente"));
    EXPECT_FALSE(activa(*w, "ID_Guardar_Cerrar"));
    EXPECT_FALSE(activa(*w, "ID_Deshacer"));
    DataGrid* g = w->jgrOtros;
    ASSERT_EQ(g->rowCount(), 2);
    // The accepted mark is shown only.
    EXPECT_FALSE(w->editorLineas()->canEdit(0, kResAceptado));
    // A valid check state makes the view draw a tick box, although canEdit() says that the cell
    // takes no input.
    EXPECT_TRUE(
        g->model()->data(g->model()->indexOfDataRow(0).siblingAtColumn(kResAceptado), Qt::CheckStateRole).isValid());

    // The second line: the document ticked, "150" proposed.
    const QModelIndex documento = g->model()->indexOfDataRow(1).siblingAtColumn(kResDocumento);
    g->view()->setCurrentIndex(documento);
    ASSERT_TRUE(g->model()->setData(documento, Qt::Checked, Qt::CheckStateRole));
    EXPECT_TRUE(w->modificado());
    EXPECT_TRUE(activa(*w, "ID_Guardar_Cerrar"));
    const QModelIndex propuesta = g->model()->indexOfDataRow(1).siblingAtColumn(kResPropuesta);
    g->view()->setCurrentIndex(propuesta);
    g->view()->edit(propuesta);
    // While a cell is being edited, indexWidget() gives its open editor. The assertion stops the
    // test if none opened, before the pointer is used.
    auto* e = qobject_cast<QLineEdit*>(g->view()->indexWidget(propuesta));
    ASSERT_NE(e, nullptr);
    // Six characters and fifty more make 56. The editor stops at 50, which leaves the six and 44
    // of the rest.
    QTest::keyClicks(e, QStringLiteral("valor ") + QString(50, QLatin1Char('x')));
    EXPECT_EQ(e->text(), QStringLiteral("VALOR ") + QString(44, QLatin1Char('X')));
    e->selectAll();
    QTest::keyClicks(e, QStringLiteral("150"));
    // Pressed with the cell's editor still open and no Enter before it, so the save itself must
    // first take "150" from the editor.
    pulsa(*w, "ID_Guardar_Cerrar");
    EXPECT_TRUE(prompter.log.isEmpty()) << prompter.texts().join(" | ").toStdString();
    // Saved in a closed application, on that line only, and nothing stamped.
    EXPECT_EQ(respuestas(), (QStringList{"1|0|", "2|1|150"}));
    EXPECT_EQ(sello(kGanadero, kAlegacion), antesSello);
    EXPECT_FALSE(w->modificado());
    foto(w.get(), "frmAlegaInc");
}

// Tries to leave an edited line three times: refused, accepted, and once nothing is pending.
// Nothing is saved in between, so the stored answers end as they began.
TEST_F(VentanasListas, LeavingAnEditedAnswerAsksAndTheCursorStaysOnIt)
{
    auto w = abre<frmAlegaInc>(kGanadero, kAlegacion);
    DataGrid* g = w->jgrOtros;
    const QModelIndex documento = g->model()->indexOfDataRow(0).siblingAtColumn(kResDocumento);
    g->view()->setCurrentIndex(documento);
    ASSERT_TRUE(g->model()->setData(documento, Qt::Checked, Qt::CheckStateRole));
    const QModelIndex otra = g->model()->indexOfDataRow(1).siblingAtColumn(kResDocumento);

    // No: the edit stays, and so does the cursor.
    prompter.answers = {Answer::No};
    g->view()->setCurrentIndex(otra);
    // Lets a return of the cursor that was queued during the change of cell take place before the
    // row is checked.
    QApplication::processEvents();
    EXPECT_EQ(prompter.texts(), QStringList{Funciones::kSalirSinGuardar});
    EXPECT_EQ(g->currentRow(), 0);
    EXPECT_EQ(w->editorLineas()->value(0, kResDocumento).toInt(), 1);
    EXPECT_TRUE(w->modificado());
    // Yes: the edit is dropped, the cursor still on the edited line.
    prompter.log.clear();
    prompter.answers = {Answer::Yes};
    g->view()->setCurrentIndex(otra);
    QApplication::processEvents();
    EXPECT_EQ(prompter.texts(), QStringList{Funciones::kSalirSinGuardar});
    // Yes gives up the edit but does not carry out the move: the user has to choose the other line
    // again, which is what the third attempt does.
    EXPECT_EQ(g->currentRow(), 0);
    EXPECT_EQ(w->editorLineas()->value(0, kResDocumento).toInt(), 0);
    EXPECT_FALSE(w->modificado());
    EXPECT_FALSE(activa(*w, "ID_Guardar_Cerrar"));
    // Unchanged, the line is left without a question.
    prompter.log.clear();
    g->view()->setCurrentIndex(otra);
    EXPECT_EQ(g->currentRow(), 1);
    EXPECT_TRUE(prompter.log.isEmpty());
    EXPECT_EQ(respuestas(), (QStringList{"1|0|", "2|0|"}));
}

TEST_F(VentanasListas, AnAnswerDeletedByAnotherUserIsWrittenNowhereAndTheIncidenceIsDescribedThroughItsEntry)
{
    auto w = abre<frmAlegaInc>(kGanadero, kAlegacion);
    DataGrid* g = w->jgrOtros;
    const QModelIndex documento = g->model()->indexOfDataRow(0).siblingAtColumn(kResDocumento);
    g->view()->setCurrentIndex(documento);
    ASSERT_TRUE(g->model()->setData(documento, Qt::Checked, Qt::CheckStateRole));
    auto otro = otroPuesto();
    Error e;
    // Reads the answer over another connection, which leaves it as the row that Borrar() then
    // deletes. Borrar() gives back an error, so false means that it worked.
    ASSERT_TRUE(
        otro->LeerFila(QStringLiteral("D00AIN"), QStringLiteral("FAINCIFNIF=? AND FAINNUMDIA=1"), {kGanadero}, e));
    ASSERT_FALSE(otro->Borrar(QStringLiteral("D00AIN"), false));
    // Taken after the other user's delete, so an equal copy shows that the save neither updated
    // another line nor put the deleted one back.
    const QStringList antes = todo();
    prompter.log.clear();
    pulsa(*w, "ID_Guardar_Cerrar");
    EXPECT_EQ(prompter.texts(), QStringList{kBorradoPorOtro});
    EXPECT_EQ(prompter.log[0].icon, Icon::Information);
    EXPECT_TRUE(prompter.errors.isEmpty());
    EXPECT_EQ(todo(), antes);
    EXPECT_TRUE(w->modificado());

    // Entering the incidence cell, or the description tool, opens the description of that number.
    Incidencias::RegistraEntradas();
    QList<QVariant> pedidas;
    // Takes the place of the entry just registered with one that only notes the incidence asked
    // for, so no description window opens.
    EntryPoints::add(Incidencias::kFrmDescripcionesIncidencias, QStringLiteral("Descripción"), [&](EntryCall& c) {
        pedidas << c.propiedades.value(QStringLiteral("Incidencia"));
        return true;
    });
    prompter.answers = {Answer::Yes};
    pulsa(*w, "ID_Deshacer");
    g->view()->setCurrentIndex(g->model()->indexOfDataRow(0).siblingAtColumn(kResIncidencia));
    // The description is opened after the change of cell, once the event loop runs, so it is given
    // time before the tool is pressed.
    QTest::qWait(20);
    pulsa(*w, "ID_Descripciondeincidencias");
    // Two calls, in order: the cell passes its own content, the text "102", and the tool passes
    // the number 1.
    EXPECT_EQ(pedidas, (QList<QVariant>{QStringLiteral("102"), 1}));
    // Puts the real entry back. The recording one refers to a local list and must not outlive this
    // test.
    Incidencias::RegistraEntradas();
}

TEST_F(VentanasListas, TheWindowsAreReachedThroughTheirEntriesWithTheirProperties)
{
    Complementarias::RegistraEntradas();
    Complementarias::RegistraVentanas();
    for (const QString& nombre : {kFrmTabaco, kFrmAzucar, kFrmDatosAPI, kFrmAut, kFrmAlegaInc})
        EXPECT_TRUE(EntryPoints::available(nombre)) << nombre.toStdString();
    QString visto;
    QTimer reloj;
    QObject::connect(&reloj, &QTimer::timeout, [&] {
        // Runs while the entry's call waits on its window: it notes the properties received and
        // closes the window, which lets the call return.
        for (QWidget* v : QApplication::topLevelWidgets())
            if (auto* a = qobject_cast<frmAut*>(v); a && a->isVisible()) {
                visto = a->LetNombreSolicitante + QLatin1Char('|') + a->LetSolicitud;
                a->close();
            }
    });
    reloj.start(20);
    EntryCall llamada(datos, prompter);
    // The keys are the names of the window's own properties. The number travels as text with its
    // leading space, and the comparison below expects it unchanged.
    llamada.propiedades = {{QStringLiteral("LetCifNif"), kEmpresa},
                           {QStringLiteral("LetSolicitud"), QStringLiteral(" 1")},
                           {QStringLiteral("LetNombreSolicitante"), QStringLiteral("AGRÍCOLA DEL SUR SL")}};
    EXPECT_TRUE(EntryPoints::call(kFrmAut, llamada));
    EXPECT_EQ(visto, QStringLiteral("AGRÍCOLA DEL SUR SL| 1"));
    Complementarias::RegistraEntradas();
}

}  // namespace

namespace {

TEST_F(VentanasListas, AnAnswerIsGivenByKeyboard)
{
    // An application without incidence lines: an empty grid, the tools off.
    auto vacia = abre<frmAlegaInc>(kGanadero, 1);
    EXPECT_EQ(vacia->jgrOtros->rowCount(), 0);
    EXPECT_FALSE(activa(*vacia, "ID_Guardar_Cerrar"));
    EXPECT_FALSE(activa(*vacia, "ID_Deshacer"));
    // Closed before the application with lines is opened, so that the keyboard focus belongs to
    // one window only.
    vacia.reset();

    auto w = abre<frmAlegaInc>(kGanadero, kAlegacion);
    DataGrid* g = w->jgrOtros;
    QTreeView* v = g->view();
    v->setFocus();
    v->setCurrentIndex(g->model()->indexOfDataRow(1).siblingAtColumn(kResDocumento));
    // Space ticks the document; typing goes to the proposed value; Alt+G saves.
    QTest::keyClick(v, Qt::Key_Space);
    EXPECT_EQ(w->editorLineas()->value(1, kResDocumento).toInt(), 1);
    QTest::keyClick(v, Qt::Key_Tab);
    EXPECT_EQ(v->currentIndex().column(), int(kResPropuesta));
    QTest::keyClick(v, Qt::Key_S);
    // The first letter, sent to the list, opens the cell's editor. The rest must go to whichever
    // widget now has the focus, as the list no longer receives it.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("i"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // Read from the editor of lines, after Enter and before the save: "s" and "i" have become
    // "SI", in capitals as with a longer text.
    EXPECT_EQ(w->editorLineas()->value(1, kResPropuesta).toString(), QStringLiteral("SI"));
    QTest::keyClick(w.get(), Qt::Key_G, Qt::AltModifier);
    QApplication::processEvents();
    EXPECT_TRUE(prompter.log.isEmpty()) << prompter.texts().join(" | ").toStdString();
    EXPECT_EQ(respuestas(), (QStringList{"1|0|", "2|1|SI"}));
}

}  // namespace
