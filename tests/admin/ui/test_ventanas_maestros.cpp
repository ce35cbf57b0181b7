/*
 * Drives the unit amounts window, the browsers and the range dialogs against a test database with
 * real key presses, clicks and triggered actions, then checks fields, stored columns, messages and
 * listings. The fixtures build on Oficina, which gives them the connection, a query helper and a
 * prompter that records what was asked and replies with the answers queued in it. Answers must
 * therefore be queued before the action that asks, and the recorded messages pile up until a test
 * clears them. Listings go to a fake sink instead of a real preview. Searches and look-ups run the
 * real dialogs, with a lambda or a timer standing in for the user.
 */
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

#include "admin/admin_fixture.h"
#include "admin/ficheros_maestros.h"
#include "admin/importes_unitarios.h"
#include "admin/ui/campo_importe.h"
#include "admin/ui/frmImportes.h"
#include "admin/ui/frmMaestro.h"
#include "admin/ui/frmRango.h"
#include "shell/db/busqueda.h"
#include "shell/report/report_export.h"
#include "shell/ui/comandos_principal.h"
#include "shell/ui/datagrid.h"
#include "shell/ui/frmLookUp.h"
#include "shell/ui/frmQuikFind.h"
#include "support/fake_report_sink.h"

using namespace Administracion;

namespace {

// With SURCANO_SHOTS set to a folder, the window's picture at the size it takes is kept there for a look.
void fotoMaestros(QWidget* w, const QString& nombre)
{
    const QString carpeta = qEnvironmentVariable("SURCANO_SHOTS");
    if (carpeta.isEmpty()) return;
    QDir().mkpath(carpeta);
    // Pending layout and paint events are handled first, so the picture shows the window as it has
    // settled.
    QApplication::processEvents();
    w->grab().save(QDir(carpeta).filePath(nombre + QStringLiteral(".png")));
}

// Focus changes and hasFocus() depend on the window being active, so the tests wait for that
// before sending keys. The result of the wait is dropped: running out of time is not a failure by
// itself.
void enPantalla(QWidget* w)
{
    w->show();
    QApplication::setActiveWindow(w);
    (void)QTest::qWaitForWindowActive(w);
}

void pulsa(QAction* a)
{
    ASSERT_TRUE(a);
    // trigger() does nothing on a disabled action, so without this check a test would go on as if
    // the command had run. An ASSERT here leaves only this helper; the calling test carries on.
    ASSERT_TRUE(a->isEnabled()) << a->objectName().toStdString();
    a->trigger();
}

// Types into a field as the user would: the focus first, what it holds selected, then the keys.
void escribe(QLineEdit* e, const QString& texto)
{
    // Moving the focus also makes the field that had it handle its focus loss, which is when
    // amounts are formatted and codes checked. With an empty text no key is sent, so the call just
    // moves the focus.
    e->setFocus(Qt::TabFocusReason);
    // If the field already had the focus, setFocus brings no new focus event, so the selection is
    // made explicitly for the first key to replace the old text.
    e->selectAll();
    QTest::keyClicks(e, texto);
}

// The label is dereferenced without a check, so the bar passed in must hold one named parte1.
QString barraMaestro(QStatusBar* barra) { return barra->findChild<QLabel*>(QStringLiteral("parte1"))->text(); }

// ---- Unit aid amounts

class VentanaImportesTest : public Oficina {
protected:
    // Every stored amount set to 1, as a save of the window leaves them.
    void todoAUno()
    {
        // The amounts are read first because saving needs the sello of the row as it stands; the
        // values read are not used.
        ImportesUnitarios i;
        bool hay = false;
        ASSERT_TRUE(LeeImportes(*datos, prompter, i, hay));
        QHash<QString, QString> textos;
        for (const CampoImporteUnitario& c : CamposImportes())
            textos.insert(QLatin1String(c.campo), QStringLiteral("1"));
        ASSERT_TRUE(GuardaImportes(*datos, prompter, textos, i.sello));
    }
    // Another workstation saves one amount.
    void otroPuestoGuarda(const char* campo, const char* texto)
    {
        // A prompter and a connection of its own keep this save apart from the window under test:
        // its messages do not mix with those the test counts.
        FakePrompter otro;
        std::unique_ptr<cClaseDatosADO> puesto = conecta(otro);
        puesto->Usuario(QStringLiteral("0002"));
        ImportesUnitarios i;
        bool hay = false;
        ASSERT_TRUE(LeeImportes(*puesto, otro, i, hay));
        QHash<QString, QString> textos;
        // The save gets the full set of texts, so the amounts just read are copied back as they
        // were and only then is the one that changes overwritten. Done in the other order, the
        // loop would put the old value back.
        for (auto it = i.valores.cbegin(); it != i.valores.cend(); ++it)
            textos.insert(it.key(), TextoImporte(it.value()));
        textos[QLatin1String(campo)] = QLatin1String(texto);
        ASSERT_TRUE(GuardaImportes(*puesto, otro, textos, i.sello));
    }
    double columna(const char* c)
    {
        // Reads the table directly, so the checks on stored values do not depend on what the
        // window shows. A column name cannot be a bound parameter, hence its place in the SQL
        // text.
        return t.scalar(QStringLiteral("SELECT %1 FROM M00IAG").arg(QLatin1String(c))).toDouble();
    }
};

TEST_F(VentanaImportesTest, OpensOnThePacPageWithTheStoredAmountsGroupedAndNothingToSave)
{
    frmImportes w(*datos, &prompter);
    enPantalla(&w);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Modificación de importes unitarios"));
    EXPECT_EQ(w.vstImportes->currentIndex(), 0);
    // tabText() returns the raw text, with the ampersand that marks the Alt shortcut letter still
    // in it.
    EXPECT_EQ(w.vstImportes->tabText(0), QStringLiteral("PA&C"));
    EXPECT_EQ(w.vstImportes->tabText(1), QStringLiteral("Ag&roambientales"));
    EXPECT_EQ(w.campo(QStringLiteral("txtImpAlgodo"))->text(), QStringLiteral("1.400,00"));
    EXPECT_EQ(w.campo(QStringLiteral("txtImpOveja"))->text(), QStringLiteral("10,50"));
    EXPECT_EQ(w.campo(QStringLiteral("txtImpMed6"))->text(), QStringLiteral("120,20"));
    // Save and undo need a pending change and start disabled; recovering the official amounts
    // needs none.
    EXPECT_FALSE(w.herramienta(QStringLiteral("ID_Guardar_Cerrar"))->isEnabled());
    EXPECT_FALSE(w.herramienta(QStringLiteral("ID_Deshacer"))->isEnabled());
    EXPECT_TRUE(w.herramienta(QStringLiteral("ID_Recupera"))->isEnabled());
    EXPECT_FALSE(w.Modificado());
    // The measures without a column of their own are not shown.
    EXPECT_EQ(w.findChildren<CampoImporte*>().size(), 39);
    EXPECT_FALSE(w.findChild<QLineEdit*>(QStringLiteral("txtImpMed1")));
    fotoMaestros(&w, QStringLiteral("frmImportes_PAC"));
    // The field used below is on the second page, and a widget on a hidden page cannot take the
    // focus, so the page is brought to the front first.
    w.vstImportes->setCurrentIndex(1);
    fotoMaestros(&w, QStringLiteral("frmImportes_Agroambientales"));
    // The help line shows the field's help.
    escribe(w.campo(QStringLiteral("txtImpM3E2")), QString());
    EXPECT_EQ(w.lblMensajes->text(), QStringLiteral(" Introduzca el importe unitario de la ayuda"));
}

TEST_F(VentanaImportesTest, OfficialAmountsOfTheMeasuresChangeOnlyThemAndLeavingWithoutSavingStoresNothing)
{
    // With 1 stored everywhere, an amount that was recovered can be told from one that was left
    // alone.
    todoAUno();
    frmImportes w(*datos, &prompter);
    enPantalla(&w);
    // The page is changed from the keyboard, as recovering acts on the page in front.
    QTest::keyClick(w.vstImportes->tabBar(), Qt::Key_Right);
    ASSERT_EQ(w.vstImportes->currentIndex(), 1);
    pulsa(w.herramienta(QStringLiteral("ID_Recupera")));
    for (const CampoImporteUnitario& c : CamposImportes()) {
        // Fields of the page in front must show their official amount and the others the stored 1.
        // For instance, txtImpM3E1 goes from 1,00 to 600,00.
        const QString esperado =
            c.pagina == PaginaImportes::Agroambientales ? TextoImporte(c.oficial) : QStringLiteral("1,00");
        EXPECT_EQ(w.campo(QLatin1String(c.campo))->text(), esperado) << c.campo;
    }
    EXPECT_EQ(w.campo(QStringLiteral("txtImpM3E1"))->text(), QStringLiteral("600,00"));
    EXPECT_TRUE(w.herramienta(QStringLiteral("ID_Guardar_Cerrar"))->isEnabled());
    EXPECT_TRUE(w.herramienta(QStringLiteral("ID_Deshacer"))->isEnabled());

    // Refusing the question keeps the window open with its changes; accepting it, through the
    // other exit command, closes the window. Both commands ask the same question, so the text is
    // expected twice.
    prompter.answers = {Answer::No};
    pulsa(w.herramienta(QStringLiteral("ID_Salir")));
    EXPECT_TRUE(w.isVisible());
    prompter.answers = {Answer::Yes};
    pulsa(w.herramienta(QStringLiteral("ID_Atras")));
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(prompter.texts(),
              QStringList(2, QStringLiteral("No ha guardado los cambios realizados. ¿Quiere salir sin guardarlos?")));
    // Read from the table after leaving: the recovered amounts never got past the window.
    EXPECT_DOUBLE_EQ(columna("FIMPM3E1"), 1);
    EXPECT_DOUBLE_EQ(columna("FIMPMED13"), 1);
}

TEST_F(VentanaImportesTest, TheSheepAmountsAreRecoveredStoredAndShownAgain)
{
    todoAUno();
    {
        // This window lives in a block of its own, so it is gone before the second one reads the
        // stored amounts.
        frmImportes w(*datos, &prompter);
        enPantalla(&w);
        EXPECT_EQ(w.campo(QStringLiteral("txtImpOveja"))->text(), QStringLiteral("1,00"));
        pulsa(w.herramienta(QStringLiteral("ID_Recupera")));
        EXPECT_EQ(w.campo(QStringLiteral("txtImpOveja"))->text(), QStringLiteral("10,50"));
        EXPECT_EQ(w.campo(QStringLiteral("txtImpCabra"))->text(), QStringLiteral("8,40"));
        // This field belongs to the page that is not in front, so recovering leaves it at the
        // stored 1.
        EXPECT_EQ(w.campo(QStringLiteral("txtImpM3E1"))->text(), QStringLiteral("1,00"));
        pulsa(w.herramienta(QStringLiteral("ID_Guardar_Cerrar")));
        EXPECT_TRUE(prompter.errors.isEmpty());
        EXPECT_FALSE(w.Modificado());
        EXPECT_FALSE(w.herramienta(QStringLiteral("ID_Guardar_Cerrar"))->isEnabled());
        // Saving does not close the window, whatever the action's name suggests. It turns the
        // changes into the new starting point and disables the save again.
        EXPECT_TRUE(w.isVisible());
        pulsa(w.herramienta(QStringLiteral("ID_Salir")));
        // Nothing is pending after the save, so leaving asks no question and the log stays empty.
        EXPECT_TRUE(prompter.log.isEmpty());
    }
    EXPECT_DOUBLE_EQ(columna("FIMPOVEJA"), 10.5);
    EXPECT_DOUBLE_EQ(columna("FIMPCABRA"), 8.4);
    // The whole page in front was recovered, not just the sheep and goats: this column was 1
    // before and is back at 1400.
    EXPECT_DOUBLE_EQ(columna("FIMPALGODO"), 1400);
    EXPECT_DOUBLE_EQ(columna("FIMPM3E1"), 1);
    // This second window is never shown: its constructor alone is enough to fill the fields from
    // the table.
    frmImportes w(*datos, &prompter);
    EXPECT_EQ(w.campo(QStringLiteral("txtImpOveja"))->text(), QStringLiteral("10,50"));
    EXPECT_EQ(w.campo(QStringLiteral("txtImpCabra"))->text(), QStringLiteral("8,40"));
}

TEST_F(VentanaImportesTest, AFullStopTypedInAnAmountIsTheDecimalComma)
{
    frmImportes w(*datos, &prompter);
    enPantalla(&w);
    // While an amount is being typed in it shows no thousands mark, so the only point typed is the comma.
    CampoImporte* algodon = w.campo(QStringLiteral("txtImpAlgodo"));
    // Taking the focus drops the thousands mark, so 1.400,00 turns into 1400,00. A point left in
    // the text would be confused with a typed decimal one.
    algodon->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(algodon->text(), QStringLiteral("1400,00"));
    // Moves the cursor to the end without selecting, so the 5 would make 1400,005 instead of
    // replacing the text.
    algodon->end(false);
    QTest::keyClicks(algodon, QStringLiteral("5"));
    EXPECT_EQ(algodon->text(), QStringLiteral("1400,00"));  // a third decimal is refused
    // A refused key must not count as a change, and neither must the new format the text took on
    // getting the focus.
    EXPECT_FALSE(w.Modificado());
    CampoImporte* cereales = w.campo(QStringLiteral("txtImpCereal"));
    escribe(cereales, QStringLiteral("12.5"));
    // Typing in the cereals field took the focus away from this one, which puts its thousands mark
    // back.
    EXPECT_EQ(algodon->text(), QStringLiteral("1.400,00"));
    EXPECT_EQ(cereales->text(), QStringLiteral("12,5"));
    EXPECT_TRUE(w.Modificado());
    // Leaving the field completes the decimals: 12,5 becomes 12,50.
    QTest::keyClick(cereales, Qt::Key_Tab);
    EXPECT_EQ(cereales->text(), QStringLiteral("12,50"));

    w.vstImportes->setCurrentIndex(1);
    for (const char* nombre : {"txtImpM3E2", "txtImpMed13"}) {
        CampoImporte* medida = w.campo(QLatin1String(nombre));
        // The typed point becomes a comma at once, giving 1234,75; the thousands mark comes when
        // the field loses the focus, giving 1.234,75.
        escribe(medida, QStringLiteral("1234.75"));
        EXPECT_EQ(medida->text(), QStringLiteral("1234,75")) << nombre;
    }
    QTest::keyClick(w.campo(QStringLiteral("txtImpMed13")), Qt::Key_Tab);
    EXPECT_EQ(w.campo(QStringLiteral("txtImpMed13"))->text(), QStringLiteral("1.234,75"));
    pulsa(w.herramienta(QStringLiteral("ID_Guardar_Cerrar")));
    EXPECT_TRUE(prompter.errors.isEmpty());
    EXPECT_DOUBLE_EQ(columna("FIMPCEREAL"), 12.5);
    EXPECT_DOUBLE_EQ(columna("FIMPM3E2"), 1234.75);
    EXPECT_DOUBLE_EQ(columna("FIMPMED13"), 1234.75);
    // This field was visited but not changed. Still being 1400 shows that the marks added and
    // removed on screen do not alter the number saved.
    EXPECT_DOUBLE_EQ(columna("FIMPALGODO"), 1400);
}

TEST_F(VentanaImportesTest, ReloadingWithoutChangesAsksNothingAndWithChangesAsksFirst)
{
    frmImportes w(*datos, &prompter);
    enPantalla(&w);
    // The change is stored after the window has read its amounts, so the 250 can only show up
    // through a reload.
    otroPuestoGuarda("txtImpVaca", "250");
    EXPECT_FALSE(w.herramienta(QStringLiteral("ID_Deshacer"))->isEnabled());
    pulsa(w.herramienta(QStringLiteral("ID_Actualizar")));
    // With nothing typed there is nothing to lose, so the reload asks no question.
    EXPECT_TRUE(prompter.log.isEmpty());
    EXPECT_EQ(w.campo(QStringLiteral("txtImpVaca"))->text(), QStringLiteral("250,00"));

    escribe(w.campo(QStringLiteral("txtImpVaca")), QStringLiteral("260"));
    prompter.answers = {Answer::No};
    pulsa(w.herramienta(QStringLiteral("ID_Deshacer")));
    // The text is still 260 without decimals because triggering an action does not move the focus
    // out of the field.
    EXPECT_EQ(w.campo(QStringLiteral("txtImpVaca"))->text(), QStringLiteral("260"));
    EXPECT_TRUE(w.Modificado());
    prompter.answers = {Answer::Yes};
    pulsa(w.herramienta(QStringLiteral("ID_Deshacer")));
    EXPECT_EQ(w.campo(QStringLiteral("txtImpVaca"))->text(), QStringLiteral("250,00"));
    EXPECT_FALSE(w.Modificado());
    // One question for each undo; the earlier reload without changes added none.
    EXPECT_EQ(prompter.log.size(), 2);
}

TEST_F(VentanaImportesTest, ASaveOverAnotherWorkstationsChangeIsRefusedAndKeepsWhatWasTyped)
{
    frmImportes w(*datos, &prompter);
    enPantalla(&w);
    escribe(w.campo(QStringLiteral("txtImpVaca")), QStringLiteral("300"));
    // The order matters: the window already holds the sello from its own reading, and this save
    // makes it out of date. A different amount is changed on purpose, as the check covers the row
    // and not just the field typed in.
    otroPuestoGuarda("txtImpNacVa", "30");
    pulsa(w.herramienta(QStringLiteral("ID_Guardar_Cerrar")));
    ASSERT_EQ(prompter.errors.size(), 1);
    EXPECT_EQ(prompter.errors[0].number, ErrorNumber::RowChanged);
    EXPECT_EQ(w.campo(QStringLiteral("txtImpVaca"))->text(), QStringLiteral("300"));
    EXPECT_TRUE(w.Modificado());
    EXPECT_TRUE(w.herramienta(QStringLiteral("ID_Guardar_Cerrar"))->isEnabled());
    // Nothing of the refused save is stored: the cow amount keeps its 200, and the other
    // workstation's 30 stays.
    EXPECT_DOUBLE_EQ(columna("FIMPVACA"), 200);
    EXPECT_DOUBLE_EQ(columna("FIMPNACVA"), 30);
    // Reloaded, the other workstation's amounts show and can be saved over.
    prompter.answers = {Answer::Yes};
    // Accepting drops what was typed and reads the row again with its current sello, so the next
    // save can go through. The 300 has to be typed once more.
    pulsa(w.herramienta(QStringLiteral("ID_Actualizar")));
    EXPECT_EQ(w.campo(QStringLiteral("txtImpNacVa"))->text(), QStringLiteral("30,00"));
    escribe(w.campo(QStringLiteral("txtImpVaca")), QStringLiteral("300"));
    pulsa(w.herramienta(QStringLiteral("ID_Guardar_Cerrar")));
    // Errors pile up during the test, so a size still at 1 means the second save raised none.
    EXPECT_EQ(prompter.errors.size(), 1);
    EXPECT_DOUBLE_EQ(columna("FIMPVACA"), 300);
    EXPECT_DOUBLE_EQ(columna("FIMPNACVA"), 30);
}

// ---- Browsers

class VentanaMaestroTest : public Oficina {
protected:
    // Opens a browser by its command, with the search and the range request replaced by versions
    // that need no user. The caller owns the window, which keeps pointers to the fixture's
    // prompter and sink.
    std::unique_ptr<frmMaestro> abre(const char* comando)
    {
        const FicheroMaestro* m = FicheroMaestroDe(QLatin1String(comando));
        EXPECT_TRUE(m);
        auto w = std::make_unique<frmMaestro>(*m, *datos, &prompter, &informes);
        // The search window, run as the user would: a field, a value, "Buscar ahora" and, when it lists several
        // rows, the one chosen.
        w->busca = [this](const QString& origen) {
            // The dialog ends with this lambda. Its outcome is read afterwards through Funciones,
            // which is where the tests look for it too.
            frmQuikFind f;
            f.sRecordSource = origen;
            f.oDatos = datos.get();
            f.prompter = &prompter;
            f.Carga();
            f.show();
            // The fields to search by must be loaded before this line, hence Carga() earlier:
            // findText() gives -1 for a text not in the list, which would leave no field selected.
            // The values are read when the search runs, so a test can set them after opening the
            // browser.
            f.cboCampo->setCurrentIndex(f.cboCampo->findText(campoBuscado));
            f.cboValor->setEditText(valorBuscado);
            f.Buscar();
            // A dialog still open with rows means the user has to choose one. If it has closed or
            // lists nothing, there is no row to pick.
            if (f.isVisible() && f.grdFilas->rowCount() > 0) f.Elige(filaElegida);
        };
        // Notes which range dialog was asked for instead of opening it.
        w->pideRango = [this](const RangoMaestro& r) { rangos << QLatin1String(r.ventana); };
        enPantalla(w.get());
        return w;
    }
    QString celda(frmMaestro& w, int columna)
    {
        // Reads from the current row, so a test moves to the row it wants first. The column counts
        // from 0 in the model, hidden columns included.
        return w.rejilla->model()->value(w.rejilla->currentRow(), columna).toString();
    }
    QString ajuste(const QString& rejilla, const char* clave)
    {
        // Grids keep their settings under their own name, as in jgrBancos/ColSort1. A missing key
        // reads as an empty text.
        return QSettings().value(rejilla + QLatin1Char('/') + QLatin1String(clave)).toString();
    }

    FakeReportSink informes;
    QString campoBuscado;
    QString valorBuscado;
    // Row picked when a search lists several; 0 is the first of them.
    int filaElegida = 0;
    QStringList rangos;
};

TEST_F(VentanaMaestroTest, EachBrowserShowsItsRowsWithTheirCountAndTheSearchFlagWhileOpen)
{
    for (const FicheroMaestro& m : FicherosMaestros()) {
        {
            // The window lives in an inner block, so the flag can be checked three times: while
            // open, once closed and after its destruction.
            auto w = abre(m.comando);
            EXPECT_EQ(w->objectName(), QLatin1String(m.ventana));
            EXPECT_EQ(w->windowTitle(), QString::fromUtf8(m.titulo));
            EXPECT_EQ(w->rejilla->objectName(), QLatin1String(m.rejilla));
            EXPECT_GT(w->rejilla->rowCount(), 0) << m.ventana;
            EXPECT_EQ(barraMaestro(w->estado), QStringLiteral(" %1 registros").arg(w->rejilla->rowCount()))
                << m.ventana;
            EXPECT_EQ(w->rejilla->currentRow(), 0) << m.ventana;
            // This flag is global, so a browser that left it set would affect whatever search came
            // next.
            EXPECT_EQ(Funciones::bPrimerCampoSinTabla(), m.primerCampoSinTabla) << m.ventana;
            fotoMaestros(w.get(), QLatin1String(m.ventana));
            pulsa(w->herramienta(QStringLiteral("ID_Ultimo")));
            EXPECT_EQ(w->rejilla->currentRow(), w->rejilla->rowCount() - 1) << m.ventana;
            // Going to the first row before the next one gives a fixed starting point, so row 1
            // proves a single step down.
            pulsa(w->herramienta(QStringLiteral("ID_Primerafila")));
            pulsa(w->herramienta(QStringLiteral("ID_Fila_Siguiente")));
            EXPECT_EQ(w->rejilla->currentRow(), 1) << m.ventana;
            pulsa(w->herramienta(QStringLiteral("ID_Atras")));
            EXPECT_FALSE(w->isVisible());
            EXPECT_FALSE(Funciones::bPrimerCampoSinTabla()) << m.ventana;
        }
        // Destroying the window must not set the flag again.
        EXPECT_FALSE(Funciones::bPrimerCampoSinTabla());
    }
    // The municipalities' grid shows the less-favoured flag as a box and the varieties' key column hidden.
    auto w = abre("ID_Municipios");
    EXPECT_TRUE(w->rejilla->model()->columns()[6].checkBox);
    EXPECT_EQ(w->rejilla->rowCount(), t.scalar(QStringLiteral("SELECT count(*) FROM M00MUN")).toInt());
    auto v = abre("ID_Variedades");
    EXPECT_FALSE(v->rejilla->model()->columns()[0].visible);
}

TEST_F(VentanaMaestroTest, AfterASearchTheBarSaysReadyWhetherOrNotARowWasFound)
{
    auto w = abre("ID_Comarcas");
    campoBuscado = QStringLiteral("Código");
    valorBuscado = QStringLiteral("0902");
    pulsa(w->herramienta(QStringLiteral("ID_Buscar")));
    // Column 1 holds the name and column 0 the full code, in which 0902 is comarca 02 of province
    // 09.
    EXPECT_EQ(celda(*w, 1), QStringLiteral("SIERRA DE BRUNEDA"));
    EXPECT_EQ(barraMaestro(w->estado), QStringLiteral(" Preparado"));

    auto otra = abre("ID_Comarcas");
    EXPECT_EQ(barraMaestro(otra->estado), QStringLiteral(" 16 registros"));
    // The field to search by stays as set for the first window; only the value changes, to one no
    // row has.
    valorBuscado = QStringLiteral("7777");
    pulsa(otra->herramienta(QStringLiteral("ID_Buscar")));
    EXPECT_FALSE(Funciones::HayResultadoBusqueda());
    // A search without result leaves the grid on the first row, where it was on opening.
    EXPECT_EQ(celda(*otra, 0), QStringLiteral("0301"));
    EXPECT_EQ(barraMaestro(otra->estado), QStringLiteral(" Preparado"));
}

TEST_F(VentanaMaestroTest, AVarietyWithoutCodeIsNeverFoundAndARepeatedBreedGoesToItsFirstRow)
{
    auto v = abre("ID_Variedades");
    // Starting from the last row makes any jump visible: if the search moved the grid, the current
    // row would differ from the one kept here.
    pulsa(v->herramienta(QStringLiteral("ID_Ultimafila")));
    const int ultima = v->rejilla->currentRow();
    campoBuscado = QStringLiteral("Código variedad");
    valorBuscado = QStringLiteral("...");
    pulsa(v->herramienta(QStringLiteral("ID_Buscar")));
    // The search dialog does find and return a row whose code is three dots; it is the browser
    // that does not go to it.
    ASSERT_TRUE(Funciones::HayResultadoBusqueda());
    EXPECT_EQ(Funciones::oResultadoBusqueda().value(QStringLiteral("Código variedad")).toString(),
              QStringLiteral("..."));
    EXPECT_EQ(v->rejilla->currentRow(), ultima);
    campoBuscado = QStringLiteral("Nombre");
    // The same grid does move for a search by name, so staying put above comes from the missing
    // code.
    valorBuscado = QStringLiteral("AMAZONIA");
    pulsa(v->herramienta(QStringLiteral("ID_Buscar")));
    EXPECT_EQ(celda(*v, 2), QStringLiteral("AMAZONIA"));

    auto r = abre("ID_Razas");
    campoBuscado = QStringLiteral("Raza");
    valorBuscado = QStringLiteral("LACHA");
    pulsa(r->herramienta(QStringLiteral("ID_Buscar")));
    ASSERT_TRUE(Funciones::HayResultadoBusqueda());
    EXPECT_EQ(celda(*r, 0), QStringLiteral("002"));
    // The species is checked as well as the code, because the breed name alone does not tell the
    // repeated rows apart.
    EXPECT_EQ(celda(*r, 2), QStringLiteral("BOVINO"));
}

TEST_F(VentanaMaestroTest, AHeadingCyclesItsOrderAndAnotherHeadingDropsIt)
{
    auto w = abre("ID_Bancos");
    QHeaderView* cabecera = w->rejilla->view()->header();
    // Clicks a heading the way the mouse does, on the header's viewport. The 10 pixels keep the
    // click off the edge of the section, where it could be taken as the start of a resize.
    auto clic = [&](int columna) {
        QTest::mouseClick(cabecera->viewport(), Qt::LeftButton, {},
                          QPoint(cabecera->sectionViewportPosition(columna) + 10, cabecera->height() / 2));
    };
    clic(1);
    // Columns are stored counting from 1 and the model counts from 0, so heading 1 is kept as 2.
    // The order is kept as 1 for ascending and -1 for descending.
    EXPECT_EQ(ajuste(QStringLiteral("jgrBancos"), "ColSort1"), QStringLiteral("2"));
    EXPECT_EQ(ajuste(QStringLiteral("jgrBancos"), "SortOrder1"), QStringLiteral("1"));
    // Sorting may leave the current row anywhere, so the test goes to the first record before
    // reading what is on top.
    pulsa(w->herramienta(QStringLiteral("ID_Primerregistro")));
    EXPECT_EQ(celda(*w, 1), QStringLiteral("BANCO DEL VALLE"));
    clic(1);
    EXPECT_EQ(ajuste(QStringLiteral("jgrBancos"), "SortOrder1"), QStringLiteral("-1"));
    pulsa(w->herramienta(QStringLiteral("ID_Primerregistro")));
    EXPECT_EQ(celda(*w, 1), QStringLiteral("CAJA RURAL DE MERIDANIA"));
    // The third click on the same heading removes the order and its key, and the rows are back in
    // code order, starting with 0001.
    clic(1);
    EXPECT_TRUE(ajuste(QStringLiteral("jgrBancos"), "ColSort1").isEmpty());
    pulsa(w->herramienta(QStringLiteral("ID_Primerregistro")));
    EXPECT_EQ(celda(*w, 0), QStringLiteral("0001"));
    clic(1);
    EXPECT_EQ(ajuste(QStringLiteral("jgrBancos"), "SortOrder1"), QStringLiteral("1"));
    // Clicking another heading replaces the order instead of adding a second key: heading 0 takes
    // the first place and is stored as 1.
    clic(0);
    EXPECT_EQ(ajuste(QStringLiteral("jgrBancos"), "ColSort1"), QStringLiteral("1"));
    EXPECT_EQ(w->rejilla->model()->sortKeys().size(), 1);
    EXPECT_EQ(w->rejilla->model()->sortKeys().first().column, 0);
}

TEST_F(VentanaMaestroTest, AFifthGroupIsRefusedASecondForBreedsAndRemovingThemAllClearsTheirKeys)
{
    auto w = abre("ID_Municipios");
    // Four groups is the limit, so these four are accepted and the next one is refused with a
    // message.
    for (int c : {3, 4, 5, 7}) EXPECT_TRUE(w->rejilla->addGroup(c, true));
    EXPECT_FALSE(w->rejilla->addGroup(1, true));
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("Sólo se permite agrupar por cuatro campos diferentes")});
    EXPECT_EQ(prompter.log[0].icon, Icon::Critical);
    for (const char* clave : {"Grupo1", "Grupo2", "Grupo3", "Grupo4"})
        EXPECT_FALSE(ajuste(QStringLiteral("jgrMunicipios"), clave).isEmpty()) << clave;
    // Group columns are also stored counting from 1: column 7, the last one added, is kept as 8.
    EXPECT_EQ(ajuste(QStringLiteral("jgrMunicipios"), "Grupo4"), QStringLiteral("8"));
    fotoMaestros(w.get(), QStringLiteral("frmMunicipios_agrupado"));
    for (int i = 0; i < 4; ++i) {
        // The remaining groups move up after each removal, so the button to press is the first one
        // each time. It is looked up anew because the earlier pointer may no longer be valid.
        auto* quitar = w->rejilla->findChild<QToolButton*>(QStringLiteral("quitarGrupo1"));
        ASSERT_TRUE(quitar);
        quitar->click();
    }
    for (const char* clave : {"Grupo1", "Grupo2", "Grupo3", "Grupo4"}) {
        // The keys must be gone, not just blank, which is why contains() is asked instead of
        // reading the value.
        EXPECT_FALSE(QSettings().contains(QStringLiteral("jgrMunicipios/") + QLatin1String(clave))) << clave;
    }

    // The check that follows compares the full list of messages, so the one about four fields is
    // cleared first.
    prompter.log.clear();
    auto r = abre("ID_Razas");
    EXPECT_TRUE(r->rejilla->addGroup(2, true));
    EXPECT_FALSE(r->rejilla->addGroup(1, true));
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("Sólo se permite agrupar por un campo")});
    // The saved grouping comes back when the browser opens again.
    r.reset();
    // The earlier window has been destroyed by now, so the grouping can only come from the saved
    // settings.
    auto otra = abre("ID_Razas");
    ASSERT_EQ(otra->rejilla->model()->groups().size(), 1);
    EXPECT_EQ(otra->rejilla->model()->groups().first().column, 2);
}

TEST_F(VentanaMaestroTest, PrintingListsBanksCropsAndBreedsWholeAndAsksTheOthersForARange)
{
    // An empty rango means the listing prints straight away with the given titulo. Otherwise the
    // browser asks for that range window and titulo is not used.
    const struct {
        const char* comando;
        const char* titulo;
        const char* rango;
    } casos[] = {{"ID_Bancos", "Listado de Bancos", ""},      {"ID_Cultivos", "Listado de Cultivos", ""},
                 {"ID_Razas", "Listado de Razas", ""},        {"ID_Comarcas", "", "frmRangoComarcas"},
                 {"ID_Municipios", "", "frmRangoMunicipios"}, {"ID_Variedades", "", "frmRangoVariedades"}};
    for (const auto& c : casos) {
        // Both lists belong to the fixture and outlive each window, so they are emptied before
        // every case.
        informes.shown.clear();
        rangos.clear();
        auto w = abre(c.comando);
        pulsa(w->herramienta(QStringLiteral("ID_Imprimir")));
        if (*c.rango) {
            EXPECT_TRUE(informes.shown.empty()) << c.comando;
            EXPECT_EQ(rangos, QStringList{QLatin1String(c.rango)});
        } else {
            // An ASSERT, because the next line reads the first listing and there must be one.
            ASSERT_EQ(informes.shown.size(), 1u) << c.comando;
            EXPECT_EQ(informes.shown[0].caption, QLatin1String(c.titulo));
            EXPECT_TRUE(rangos.isEmpty());
        }
    }
}

TEST(ComandosMaestrosTest, TheMainWindowOpensTheBrowsersAndTheAmounts)
{
    const auto& tabla = comandosPrincipal();
    for (const char* id :
         {"ID_Comarcas", "ID_Municipios", "ID_Cultivos", "ID_Variedades", "ID_Razas", "ID_Bancos", "ID_Importes"}) {
        ASSERT_TRUE(tabla.contains(QLatin1String(id))) << id;
        // An id can be in the table with an empty handler, so having the key is not enough. The
        // handlers are not called here.
        EXPECT_TRUE(static_cast<bool>(tabla.value(QLatin1String(id)))) << id;
    }
}

// ---- Range dialogs

// A sink that also notes whether the dialog was still on screen when its listing showed.
class SinkRango : public FakeReportSink {
public:
    // Dialog being watched, set on opening it and not owned. While it is null, a listing is noted
    // as shown without a dialog.
    QWidget* dialogo = nullptr;
    // One entry for each listing shown, in order.
    QList<bool> dialogoVisible;
    void preview(Report& report, const QString& caption) override
    {
        // Noted at the moment of the call, since some dialogs hide before the listing and others
        // close after it.
        dialogoVisible << (dialogo && dialogo->isVisible());
        FakeReportSink::preview(report, caption);
    }
};

class DialogoRangoTest : public Oficina {
protected:
    std::unique_ptr<frmRango> abre(ListadoMaestro listado)
    {
        auto w = std::make_unique<frmRango>(*RangoDe(listado), *datos, &prompter, &informes);
        // The sink watches a single dialog, the last one opened.
        informes.dialogo = w.get();
        enPantalla(w.get());
        return w;
    }
    // Types a code and goes on to the next box with Tab.
    void codigo(QLineEdit* caja, const QString& texto)
    {
        escribe(caja, texto);
        // Tab takes the focus out of the box, which is what pads the code, checks it and fills in
        // its name.
        QTest::keyClick(caja, Qt::Key_Tab);
        QApplication::processEvents();
    }
    QStringList impresos(const char* control)
    {
        // Collects what a control printed in the latest listing, one entry for each time it
        // appears. The dump has lines such as "txtCodigo: 0301", from which 0301 is kept; with no
        // listing shown the result is empty.
        QStringList out;
        if (informes.shown.empty()) return out;
        const QString prefijo = QLatin1String(control) + QStringLiteral(": ");
        for (const QString& l : ReportExport::dump(informes.shown.back().document).split(QLatin1Char('\n')))
            if (l.trimmed().startsWith(prefijo)) out << l.trimmed().mid(prefijo.size());
        return out;
    }
    // Opens the look-up with F4 on the box (or with its button, the focus left where it is) and picks the row whose
    // name is given; the number of rows listed.
    int buscaYElige(QLineEdit* caja, const QString& nombre, bool conBoton = false)
    {
        // Stays at -1 if the look-up never opens, which no expected count matches.
        int filas = -1;
        // The look-up is modal and blocks the call that opens it, so the choice is queued
        // beforehand and runs inside the list's own event loop. The captured locals are still
        // alive then, because this function is waiting for the list to close.
        QTimer::singleShot(0, [&] {
            auto* lista = qobject_cast<frmLookUp*>(QApplication::activeModalWidget());
            if (!lista) return;
            filas = lista->grdAlfabetico->rowCount();
            for (int r = 0; r < filas; ++r)
                if (lista->grdAlfabetico->model()->value(r, 0).toString() == nombre) {
                    lista->Elige(r);
                    return;
                }
            // With no row of that name the list is closed anyway; left open, it would block the
            // test for good.
            lista->reject();
        });
        if (conBoton) {
            // The button is found by the box's name with cmd in front. click() does not move the
            // focus, so the box being edited keeps it.
            caja->window()->findChild<QToolButton*>(QStringLiteral("cmd") + caja->objectName())->click();
        } else {
            caja->setFocus();
            QTest::keyClick(caja, Qt::Key_F4);
        }
        // The desktop gives the dialog back its activation once the list closes; the offscreen platform does not.
        enPantalla(caja->window());
        return filas;
    }

    SinkRango informes;
};

TEST_F(DialogoRangoTest, ShortCodesArePaddedAndEqualBoundsPrintTheSingleComarca)
{
    auto w = abre(ListadoMaestro::Comarcas);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Rango del Listado de Comarcas"));
    codigo(w->provinciaDesde, QStringLiteral("3"));
    EXPECT_EQ(w->provinciaDesde->text(), QStringLiteral("03"));
    EXPECT_EQ(w->findChild<QLabel*>(QStringLiteral("lbdPrvnombre"))->text(), QStringLiteral("ALTAVERA"));
    codigo(w->codigoDesde, QStringLiteral("1"));
    codigo(w->provinciaHasta, QStringLiteral("3"));
    // Typed without Tab, so this last code is still 1 when the dialog is accepted.
    // cmdAceptar->click() does not move the focus either, so accepting has to pad it to 01 by
    // itself.
    escribe(w->codigoHasta, QStringLiteral("1"));
    fotoMaestros(w.get(), QStringLiteral("frmRangoComarcas"));
    w->cmdAceptar->click();
    EXPECT_TRUE(prompter.log.isEmpty()) << prompter.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(w->codigoHasta->text(), QStringLiteral("01"));
    ASSERT_EQ(informes.shown.size(), 1u);
    EXPECT_EQ(informes.shown[0].caption, QStringLiteral("Listado de Comarcas"));
    EXPECT_EQ(impresos("lblCondiciones"),
              QStringList{QStringLiteral("Desde LLANOS DE ALTAVERA hasta LLANOS DE ALTAVERA")});
    // Equal bounds are a valid range: from 0301 to 0301 prints that one comarca.
    EXPECT_EQ(impresos("txtCodigo"), QStringList{QStringLiteral("0301")});
    // The comarcas dialog is still on screen while its listing shows and closes afterwards.
    EXPECT_EQ(informes.dialogoVisible, QList<bool>{true});
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(w->result(), QDialog::Accepted);
}

TEST_F(DialogoRangoTest, WithoutItsProvinceALookedUpComarcaIsUnknownUntilTheProvinceIsFilled)
{
    auto w = abre(ListadoMaestro::Comarcas);
    // With the province empty the look-up is not filtered, so it lists as many rows as the table
    // has.
    EXPECT_EQ(buscaYElige(w->codigoDesde, QStringLiteral("SIERRA DE BRUNEDA")),
              t.scalar(QStringLiteral("SELECT count(*) FROM M00COM")).toInt());
    // Only the comarca's own two digits go into the box. Without the province they identify
    // nothing, hence the message and the focus staying here.
    EXPECT_EQ(w->codigoDesde->text(), QStringLiteral("02"));
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("Código inexistente")});
    EXPECT_EQ(prompter.log[0].icon, Icon::Critical);
    EXPECT_EQ(w->focusWidget(), w->codigoDesde);
    // Leaving the box checks it again; emptied, it can be left for the province.
    w->provinciaDesde->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    // Trying to leave repeated the check: a second message, and the focus back in the box.
    EXPECT_EQ(prompter.log.size(), 2);
    EXPECT_EQ(w->focusWidget(), w->codigoDesde);
    w->codigoDesde->selectAll();
    QTest::keyClick(w->codigoDesde, Qt::Key_Delete);
    prompter.log.clear();
    // Once the province is 09, the same code 02 is found and its name appears.
    codigo(w->provinciaDesde, QStringLiteral("9"));
    codigo(w->codigoDesde, QStringLiteral("2"));
    EXPECT_TRUE(prompter.log.isEmpty());
    EXPECT_EQ(w->nombreDesde->text(), QStringLiteral("SIERRA DE BRUNEDA"));
    // With the province filled, the look-up lists that province's comarcas only.
    EXPECT_EQ(buscaYElige(w->codigoDesde, QStringLiteral("LLANOS DE BRUNEDA")), 2);
    EXPECT_EQ(w->codigoDesde->text(), QStringLiteral("01"));
    EXPECT_EQ(w->nombreDesde->text(), QStringLiteral("LLANOS DE BRUNEDA"));
    EXPECT_TRUE(prompter.log.isEmpty());
}

TEST_F(DialogoRangoTest, AMissingBoundOrADesdeAboveHastaKeepsTheDialogOpen)
{
    auto w = abre(ListadoMaestro::Comarcas);
    codigo(w->provinciaDesde, QStringLiteral("9"));
    codigo(w->codigoDesde, QStringLiteral("2"));
    codigo(w->provinciaHasta, QStringLiteral("3"));
    w->cmdAceptar->click();
    // Three of the four boxes are filled, so the message names the missing one and the focus goes
    // to it.
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("El campo Código Comarca es obligatorio. Debe rellenarlo")});
    EXPECT_TRUE(w->codigoHasta->hasFocus());
    escribe(w->codigoHasta, QStringLiteral("1"));
    prompter.log.clear();
    w->cmdAceptar->click();
    // Province and comarca are compared together: 0902 is above 0301, so the range is refused.
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("La Comarca Desde debe ser menor que la Comarca Hasta")});
    EXPECT_EQ(prompter.log[0].icon, Icon::Warning);
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(informes.shown.empty());
    // The refusal keeps what was typed, so the user can correct it.
    EXPECT_EQ(w->provinciaDesde->text(), QStringLiteral("09"));
    w->cmdCancelar->click();
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(informes.shown.empty());
}

TEST_F(DialogoRangoTest, AMunicipalityRangeChecksItsOrderAndPrintsItsBlocks)
{
    auto w = abre(ListadoMaestro::Municipios);
    EXPECT_EQ(buscaYElige(w->provinciaDesde, QStringLiteral("ALTAVERA")), 8);
    EXPECT_EQ(w->provinciaDesde->text(), QStringLiteral("03"));
    // The province chosen just before narrows this list to its 3 municipalities.
    EXPECT_EQ(buscaYElige(w->codigoDesde, QStringLiteral("VILLANUEVA DE ALTAVERA")), 3);
    EXPECT_EQ(w->codigoDesde->text(), QStringLiteral("001"));
    // The province typed short is padded before the look-up reads it.
    escribe(w->provinciaHasta, QStringLiteral("3"));
    // Opened with the button so that the focus stays in the province box, which still holds a bare
    // 3. The look-up must turn it into 03 before filtering, or the 3 rows would not come out.
    EXPECT_EQ(buscaYElige(w->codigoHasta, QStringLiteral("FUENTEALTA DE ALTAVERA"), true), 3);
    EXPECT_EQ(w->provinciaHasta->text(), QStringLiteral("03"));
    EXPECT_EQ(w->codigoHasta->text(), QStringLiteral("002"));
    fotoMaestros(w.get(), QStringLiteral("frmRangoMunicipios"));
    w->cmdAceptar->click();
    EXPECT_TRUE(prompter.log.isEmpty()) << prompter.texts().join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(informes.shown.size(), 1u);
    EXPECT_EQ(informes.shown[0].caption, QStringLiteral("Listado de Municipios"));
    EXPECT_EQ(impresos("lblCondiciones"),
              QStringList{QStringLiteral("Desde VILLANUEVA DE ALTAVERA hasta FUENTEALTA DE ALTAVERA")});
    // Both bounds are included: 03001 and 03002 are printed, and the province's third municipality
    // is left out.
    EXPECT_EQ(impresos("txtCodigo"), (QStringList{QStringLiteral("03001"), QStringLiteral("03002")}));

    auto otro = abre(ListadoMaestro::Municipios);
    codigo(otro->provinciaDesde, QStringLiteral("9"));
    codigo(otro->codigoDesde, QStringLiteral("1"));
    codigo(otro->provinciaHasta, QStringLiteral("3"));
    escribe(otro->codigoHasta, QStringLiteral("3"));
    // Here 09001 is above 03003. The log was still empty, so this message is expected alone.
    otro->cmdAceptar->click();
    EXPECT_EQ(prompter.texts(),
              QStringList{QStringLiteral("El Municipio Desde debe ser menor que el Municipio Hasta")});
    EXPECT_TRUE(otro->isVisible());
}

TEST_F(DialogoRangoTest, TheVarietyDialogGoesAwayBeforeItsListingAndAnEmptyRangePrintsNoLines)
{
    auto w = abre(ListadoMaestro::Variedades);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Rango del Listado de Variedades"));
    EXPECT_EQ(w->codigoDesde->toolTip(), QStringLiteral("Introduzca el código del cultivo"));
    // This dialog has no province boxes, and their pointers are null; code shared by the three
    // dialogs has to check them before use.
    EXPECT_FALSE(w->provinciaDesde);
    codigo(w->codigoDesde, QStringLiteral("2"));
    fotoMaestros(w.get(), QStringLiteral("frmRangoVariedades"));
    w->cmdAceptar->click();
    EXPECT_EQ(prompter.texts(),
              QStringList{QStringLiteral("El campo Código  Cultivo es obligatorio. Debe rellenarlo")});
    // Now both bounds are filled but reversed, 2 to 1, which gets past the missing field message
    // and reaches the one about order.
    escribe(w->codigoHasta, QStringLiteral("1"));
    prompter.log.clear();
    w->cmdAceptar->click();
    EXPECT_EQ(prompter.texts(),
              QStringList{QStringLiteral("El Código de Cultivo Desde debe ser menor que el Cultivo Hasta")});
    escribe(w->codigoDesde, QStringLiteral("1"));
    escribe(w->codigoHasta, QStringLiteral("2"));
    prompter.log.clear();
    w->cmdAceptar->click();
    EXPECT_TRUE(prompter.log.isEmpty()) << prompter.texts().join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(informes.shown.size(), 1u);
    EXPECT_EQ(informes.shown[0].caption, QStringLiteral("Listado de Variedades por Cultivo"));
    EXPECT_EQ(impresos("lblCondiciones"), QStringList{QStringLiteral("Desde TRIGO BLANDO hasta CEBADA")});
    // The heading names both crops, yet no variety line is printed: an empty range still shows its
    // listing and raises no message.
    EXPECT_TRUE(impresos("txtFVARCODIGO").isEmpty());
    // Unlike the comarcas dialog, this one is already hidden when its listing shows.
    EXPECT_EQ(informes.dialogoVisible, QList<bool>{false});
}

}  // namespace
