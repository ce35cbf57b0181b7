// The shared dialogs: look-up, search, notes, progress and information windows, driven offscreen.
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <gtest/gtest.h>

#include "shell/ado_fixture.h"
#include "shell/db/busqueda.h"
#include "shell/ui/datagrid.h"
#include "shell/ui/edit_fields.h"
#include "shell/ui/frmInfo.h"
#include "shell/ui/frmLookUp.h"
#include "shell/ui/frmNotas.h"
#include "shell/ui/frmQuikFind.h"
#include "shell/ui/frmTrabajando.h"
#include "support/test_env.h"

namespace {

// Drives the shared dialogs with synthetic mouse and key events and checks their widgets, their
// results and the values they store or hand back. A database case builds a fixture, passes its
// data object to the dialog's public members and then loads the dialog through Carga, or goes
// straight to exec in the keyboard cases. A look-up answers through the caller's line edits. A
// search answers through the Funciones statics, which outlive the window, so one case can leave a
// value behind for the next. Keyboard cases queue their key presses with a zero timer before exec,
// because exec blocks until the dialog closes.
QStringList column(DataGrid* grid, int c)
{
    QStringList out;
    QAbstractItemModel* m = grid->view()->model();
    for (int r = 0; r < m->rowCount(); ++r) out << m->index(r, c).data().toString();
    return out;
}

// Matches the whole object name, so the letters must be spelled exactly as the button has them, as
// in "mnñ". An unknown group gives nullptr, and the callers use the pointer without checking it.
QPushButton* letterButton(frmLookUp& w, const QString& letters)
{
    for (QPushButton* b : w.cmdLetras)
        if (b->objectName() == QStringLiteral("cmdLetra_") + letters) return b;
    return nullptr;
}

// A double click as a user makes it: the press that selects, then the double click.
void doubleClick(QTreeView* view, int row)
{
    // visualRect answers in viewport coordinates, which is why both clicks go to the viewport and
    // not to the view. The view must already be shown and the row on screen, or the point falls
    // outside it.
    const QPoint at = view->visualRect(view->model()->index(row, 0)).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
}

// Saves a picture of the window when SURCANO_SCREENSHOTS names a folder.
void shoot(QWidget* w, const QString& name)
{
    w->show();
    QApplication::processEvents();
    // grab paints the widget into a pixmap without needing a real screen. The check below
    // therefore runs in each call, even when no folder is named and nothing is saved.
    const QPixmap picture = w->grab();
    EXPECT_FALSE(picture.isNull());
    const QString folder = qEnvironmentVariable("SURCANO_SCREENSHOTS");
    if (!folder.isEmpty()) picture.save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

}  // namespace

TEST(LookUp, LettersNarrowAndTodosBringsAllBack)
{
    AdoFixture f;
    QLineEdit code, name;
    frmLookUp w;
    w.oDatos = &f.datos;
    w.prompter = &f.prompter;
    w.sTabla = QStringLiteral("lookProvincias");
    w.oControl1 = &code;
    w.oControl2 = &name;
    // The data object, the table and the target controls are set first, so that the load finds
    // them in place.
    w.Carga();
    w.show();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Provincias"));
    EXPECT_EQ(w.grdAlfabetico->rowCount(), 8);
    EXPECT_FALSE(w.cmdTodos->isEnabled());

    QTest::mouseClick(letterButton(w, QStringLiteral("abc")), Qt::LeftButton);
    EXPECT_EQ(column(w.grdAlfabetico, 0),
              QStringList({QStringLiteral("ALTAVERA"), QStringLiteral("BRUNEDA"), QStringLiteral("CORVALES")}));
    EXPECT_TRUE(w.cmdTodos->isEnabled());
    // A second letter group replaces the first instead of narrowing it further: with "abc" still
    // in force, MIRANTE could not appear.
    QTest::mouseClick(letterButton(w, QStringLiteral("mnñ")), Qt::LeftButton);
    EXPECT_EQ(column(w.grdAlfabetico, 0), QStringList({QStringLiteral("MIRANTE")}));
    QTest::mouseClick(w.cmdTodos, Qt::LeftButton);
    EXPECT_EQ(w.grdAlfabetico->rowCount(), 8);
    EXPECT_FALSE(w.cmdTodos->isEnabled());

    // Enter on a row of the visible grid puts the code and the name back into the caller's controls.
    QTest::mouseClick(letterButton(w, QStringLiteral("rst")), Qt::LeftButton);
    // The row counts within the narrowed list. Under "rst" row 0 is SALVADA, so code 37 comes
    // back, whereas row 0 of the full list is ALTAVERA.
    w.grdAlfabetico->setCurrentRow(0);
    QTest::keyClick(w.grdAlfabetico->view(), Qt::Key_Return);
    EXPECT_EQ(code.text(), QStringLiteral("37"));
    EXPECT_EQ(name.text(), QStringLiteral("SALVADA"));
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_TRUE(f.prompter.errors.isEmpty());
}

TEST(LookUp, FreeTextIsLiteralAndEmptyListShowsNoRows)
{
    AdoFixture f;
    // The doubled quote is SQL escaping; the stored name is D'ORSA. It gives the search below a
    // name with a quote in it.
    f.t.exec(QStringLiteral("UPDATE M00PRV SET FPRVNOMBRE = 'D''ORSA' WHERE FPRVCODPRV = '44'"));
    QLineEdit code;
    frmLookUp w;
    w.oDatos = &f.datos;
    w.sTabla = QStringLiteral("lookProvincias");
    w.oControl1 = &code;
    w.Carga();
    w.show();
    w.tabs->setCurrentIndex(1);
    EXPECT_FALSE(w.cmdBuscar->isEnabled());
    // Lower case and a quote in one text: "d'o" must find D'ORSA, so the search has to ignore case
    // and carry the quote as data instead of letting it end an SQL string.
    QTest::keyClicks(w.txtBuscar, QStringLiteral("d'o"));
    QTest::mouseClick(w.cmdBuscar, Qt::LeftButton);
    EXPECT_EQ(column(w.grdTexto, 0), QStringList({QStringLiteral("D'ORSA")}));
    doubleClick(w.grdTexto->view(), 0);
    EXPECT_EQ(code.text(), QStringLiteral("44"));

    f.t.exec(QStringLiteral("DELETE FROM M00PRV"));
    frmLookUp empty;
    empty.oDatos = &f.datos;
    empty.sTabla = QStringLiteral("lookProvincias");
    empty.oControl1 = &code;
    empty.Carga();
    // An empty list still has one model row, the notice itself, so a row count of 1 does not prove
    // that there is anything to pick.
    EXPECT_EQ(column(empty.grdAlfabetico, 0), QStringList({QStringLiteral("«No hay filas»")}));
    // The double click above left "44" here. Without clearing it, the check after Elige could not
    // tell an ignored pick from an old value.
    code.clear();
    empty.Elige(0);  // the line is no row to pick
    EXPECT_TRUE(code.text().isEmpty());
}

TEST(LookUp, TheKeyboardWorksTheListFromTheStart)
{
    AdoFixture f;
    QLineEdit code, name;
    frmLookUp w;
    w.oDatos = &f.datos;
    w.sTabla = QStringLiteral("lookProvincias");
    w.oControl1 = &code;
    w.oControl2 = &name;
    // The timer fires once the event loop of exec is running, so these steps act on a window that
    // is already open. Queued after exec, they would come too late.
    QTimer::singleShot(0, &w, [&] {
        QApplication::setActiveWindow(&w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        // The list has the focus: arrows move in it and Enter picks.
        EXPECT_TRUE(w.grdAlfabetico->view()->hasFocus());
        // The list starts on its first row, ALTAVERA, so one Down selects BRUNEDA, code 09. That
        // is the pair expected after exec returns.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        // Enter picks the selected row also when the focus is on a button.
        letterButton(w, QStringLiteral("abc"))->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // If Enter failed to pick, the window would stay open and exec would never return. Closing
        // it here turns a hang into failed checks on the code and the name.
        if (w.isVisible()) w.reject();
    });
    w.exec();
    EXPECT_EQ(code.text(), QStringLiteral("09"));
    EXPECT_EQ(name.text(), QStringLiteral("BRUNEDA"));

    // The text tab: typing goes to the box, Enter there searches, the next Enter picks.
    code.clear();
    frmLookUp t;
    t.oDatos = &f.datos;
    t.sTabla = QStringLiteral("lookProvincias");
    t.oControl1 = &code;
    QTimer::singleShot(0, &t, [&] {
        QApplication::setActiveWindow(&t);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&t));
        t.tabs->setCurrentIndex(1);
        EXPECT_TRUE(t.txtBuscar->hasFocus());
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("ZAR"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // The first Enter only ran the search. A code already filled in here would mean that it
        // had also picked a row.
        EXPECT_TRUE(code.text().isEmpty());
        EXPECT_EQ(column(t.grdTexto, 0), QStringList({QStringLiteral("ZARCEDA")}));
        // The second Enter goes to whichever widget has the focus at that moment, so pending
        // events are handled first.
        QApplication::processEvents();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        if (t.isVisible()) t.reject();
    });
    t.exec();
    EXPECT_EQ(code.text(), QStringLiteral("50"));
}

TEST(LookUp, KeptLoadedWindowIsOnlyHidden)
{
    AdoFixture f;
    QLineEdit code;
    frmLookUp* w = frmLookUp::Obtener();
    // QPointer turns null when its object is destroyed, which lets the case tell a hidden window
    // from a deleted one without touching a dangling pointer.
    QPointer<frmLookUp> guard(w);
    w->oDatos = &f.datos;
    w->sTabla = QStringLiteral("lookProvincias");
    w->oControl1 = &code;
    w->Carga();
    // The two boxes mirror each other: checking this one checks chkMantener2, and clearing
    // chkMantener2 further down is enough to let the window go.
    w->chkMantener1->setChecked(true);
    EXPECT_TRUE(w->chkMantener2->isChecked());
    w->Elige(1);
    QApplication::processEvents();
    ASSERT_TRUE(guard);
    // The kept window is the one handed out again, with its 8 rows still loaded.
    EXPECT_EQ(frmLookUp::Obtener(), w);
    EXPECT_EQ(w->grdAlfabetico->rowCount(), 8);
    w->chkMantener2->setChecked(false);
    w->reject();
    // A deferred delete waits for an event loop, and none runs here, so it is flushed by hand
    // before the guard is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(guard);
}

namespace {
// Four people chosen so that each search has a known number of hits: one row with true rights, two
// with false, and one whose name and rights are both null. Surnames sort in descending order as
// ZAMORA, ORTIZ, D'ORS, ABAD.
struct SearchFixture : AdoFixture {
    // The aliases are the field names the search window offers, and the brackets are needed
    // because CIF/NIF contains a slash. Id is selected as well but is not offered.
    QString source = QStringLiteral(
        "SELECT D00SOL.FSOLCIFNIF AS [CIF/NIF], D00SOL.FSOLAPELL1 AS Apellido, D00SOL.FSOLNOMBRE AS Nombre, "
        "D00SOL.FSOLDERTOD AS Derechos, Id FROM D00SOL ORDER BY D00SOL.FSOLAPELL1 DESC");
    SearchFixture()
    {
        t.exec(QStringLiteral("INSERT INTO D00SOL (Id, FSOLCIFNIF, FSOLNOMBRE, FSOLAPELL1, FSOLDERTOD) VALUES "
                              "(1, '1A', 'ANA', 'ZAMORA', 1), (2, '2B', 'LUIS', 'D''ORS', 0), "
                              "(3, '3C', 'EVA', 'ABAD', 0), (4, '4D', NULL, 'ORTIZ', NULL)"));
        // The last search is static and pre-fills the value box, so text left by an earlier case
        // would otherwise show up in this one.
        Funciones::sUltimaBusqueda().clear();
    }
    // Chooses the field, types the value and presses "Buscar ahora".
    void search(frmQuikFind& w, const QString& field, const QString& value)
    {
        w.show();
        w.cboCampo->setCurrentIndex(w.cboCampo->findText(field));
        w.cboValor->setEditText(value);
        // A misspelt field makes findText return -1, which leaves no field chosen and the button
        // disabled, so the mistake stops here. The assertion leaves this helper only; the calling
        // test goes on.
        ASSERT_TRUE(w.cmdBuscar->isEnabled());
        QTest::mouseClick(w.cmdBuscar, Qt::LeftButton);
    }
};
}  // namespace

TEST(QuikFind, OffersTheQuerysFieldsButId)
{
    SearchFixture f;
    // Set after the fixture is built, because its constructor clears this text.
    Funciones::sUltimaBusqueda() = QStringLiteral("ANA");
    frmQuikFind w;
    w.oDatos = &f.datos;
    w.sRecordSource = f.source;
    w.Carga();
    QStringList fields;
    for (int i = 0; i < w.cboCampo->count(); ++i) fields << w.cboCampo->itemText(i);
    EXPECT_EQ(fields, QStringList({QStringLiteral("CIF/NIF"), QStringLiteral("Apellido"), QStringLiteral("Nombre"),
                                   QStringLiteral("Derechos")}));
    EXPECT_EQ(w.cboCampo->currentIndex(), -1);
    EXPECT_EQ(w.cboValor->currentText(), QStringLiteral("ANA"));
    EXPECT_EQ(w.cboValor->itemText(0), QStringLiteral("«vacío»"));
    // A value alone is not enough: "ANA" is already in the box, but no field is chosen yet.
    EXPECT_FALSE(w.cmdBuscar->isEnabled());
}

TEST(QuikFind, OneHitClosesWithTheRow)
{
    struct Case {
        const char* field;
        const char* value;
        const char* cif;
    };
    // «vacío» finds the null name of 4D, «verdadero» the rights of 1 held by 1A, and "d'o" the
    // surname D'ORS of 2B. Each matches exactly one row, so the window closes without showing a
    // list.
    const Case cases[] = {{"Nombre", "«vacío»", "4D"}, {"Derechos", "«verdadero»", "1A"}, {"Apellido", "d'o", "2B"}};
    for (const Case& c : cases) {
        SearchFixture f;
        frmQuikFind w;
        w.oDatos = &f.datos;
        w.prompter = &f.prompter;
        w.sRecordSource = f.source;
        w.Carga();
        w.show();
        f.search(w, QString::fromUtf8(c.field), QString::fromUtf8(c.value));
        EXPECT_EQ(w.result(), QDialog::Accepted) << c.value;
        ASSERT_TRUE(Funciones::HayResultadoBusqueda()) << c.value;
        EXPECT_EQ(Funciones::oResultadoBusqueda().value(QStringLiteral("CIF/NIF")).toString(),
                  QString::fromUtf8(c.cif));
        EXPECT_TRUE(f.prompter.log.isEmpty()) << c.value;
        EXPECT_EQ(Funciones::sUltimaBusqueda(), QString::fromUtf8(c.value));
    }
}

TEST(QuikFind, TheKeyboardGoesFromTheValueToItsFieldAndSearches)
{
    SearchFixture f;
    Funciones::sUltimaBusqueda() = QStringLiteral("ANA");
    frmQuikFind w;
    w.oDatos = &f.datos;
    w.prompter = &f.prompter;
    w.sRecordSource = f.source;
    QTimer::singleShot(0, &w, [&] {
        QApplication::setActiveWindow(&w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        // Typing replaces the last value.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("ZAM"));
        EXPECT_EQ(w.cboValor->currentText(), QStringLiteral("ZAM"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), w.cboCampo);
        // "Apellido" is the second field; Enter then searches.
        QTest::keyClick(w.cboCampo, Qt::Key_Down);
        // No field is chosen at first, so the first Down lands on CIF/NIF and this one on
        // Apellido.
        QTest::keyClick(w.cboCampo, Qt::Key_Down);
        EXPECT_EQ(w.cboCampo->currentText(), QStringLiteral("Apellido"));
        QTest::keyClick(w.cboCampo, Qt::Key_Return);
        if (w.isVisible()) w.reject();
    });
    EXPECT_EQ(w.exec(), QDialog::Accepted);
    EXPECT_EQ(Funciones::oResultadoBusqueda().value(QStringLiteral("CIF/NIF")).toString(), QStringLiteral("1A"));
}

TEST(QuikFind, WildcardsAreLiteralAndTheValueHasAnEnd)
{
    SearchFixture f;
    frmQuikFind w;
    w.oDatos = &f.datos;
    w.prompter = &f.prompter;
    w.sRecordSource = f.source;
    w.Carga();
    // Both are LIKE wildcards. If they reached the query as such they would match the surnames in
    // the table; taken literally they match none.
    for (const QString& literal : {QStringLiteral("_"), QStringLiteral("%")}) {
        // texts() is compared as a whole list, so the message of the previous pass must go first.
        f.prompter.log.clear();
        f.search(w, QStringLiteral("Apellido"), literal);
        EXPECT_EQ(f.prompter.texts(), QStringList({QStringLiteral("Ninguna fila encontrada")}));
        EXPECT_FALSE(w.grdFilas->isVisibleTo(&w));
    }
    // The box takes no more than a field can hold; the search runs.
    f.prompter.log.clear();
    w.cboValor->setEditText(QString());
    w.cboValor->setFocus();
    // This types 300 characters, one Z and 299 A, of which the box keeps 255. Setting the text
    // from code below is cut to the same length, and so is the remembered search.
    QTest::keyClicks(w.cboValor, QStringLiteral("Z") + QString(299, QLatin1Char('A')));
    EXPECT_EQ(w.cboValor->currentText().size(), 255);
    f.search(w, QStringLiteral("Apellido"), QString(100000, QLatin1Char('A')));
    EXPECT_EQ(w.cboValor->currentText().size(), 255);
    EXPECT_EQ(f.prompter.texts(), QStringList({QStringLiteral("Ninguna fila encontrada")}));
    EXPECT_TRUE(f.prompter.errors.isEmpty());
    EXPECT_EQ(Funciones::sUltimaBusqueda().size(), 255);
}

TEST(QuikFind, SeveralHitsAreListedInTheQuerysOrder)
{
    SearchFixture f;
    frmQuikFind w;
    w.oDatos = &f.datos;
    w.prompter = &f.prompter;
    w.sRecordSource = f.source;
    w.Carga();
    w.show();
    // Not a number in a numeric field searches 0.
    f.search(w, QStringLiteral("Derechos"), QStringLiteral("doce"));
    // Two rows match, so no result is published until the user picks one.
    EXPECT_FALSE(Funciones::HayResultadoBusqueda());
    ASSERT_TRUE(w.grdFilas->isVisibleTo(&w));
    // "doce" counts as 0, which matches 2B and 3C but not 4D, whose rights are null. D'ORS comes
    // before ABAD because the query sorts surnames in descending order.
    EXPECT_EQ(column(w.grdFilas, 0), QStringList({QStringLiteral("2B"), QStringLiteral("3C")}));
    doubleClick(w.grdFilas->view(), 1);
    EXPECT_EQ(w.result(), QDialog::Accepted);
    // The key is in lower case on purpose: the result finds its columns whatever the case.
    EXPECT_EQ(Funciones::oResultadoBusqueda().value(QStringLiteral("cif/nif")).toString(), QStringLiteral("3C"));
    EXPECT_EQ(Funciones::oResultadoBusqueda().value(QStringLiteral("Apellido")).toString(), QStringLiteral("ABAD"));
}

TEST(QuikFind, NoHitAndBadDateKeepTheWindowOpen)
{
    SearchFixture f;
    frmQuikFind w;
    w.oDatos = &f.datos;
    w.prompter = &f.prompter;
    w.sRecordSource = f.source;
    w.Carga();
    f.search(w, QStringLiteral("Apellido"), QStringLiteral("xyz"));
    EXPECT_FALSE(Funciones::HayResultadoBusqueda());
    EXPECT_EQ(f.prompter.texts(), QStringList({QStringLiteral("Ninguna fila encontrada")}));
    EXPECT_EQ(f.prompter.log[0].icon, Icon::Warning);
    EXPECT_EQ(w.result(), 0);

    // Stored year first, while the user types the day first: 05/03/2013 below must find
    // 2013-03-05, the fifth of March and not the third of May.
    f.t.exec(QStringLiteral("INSERT INTO D00INC (FINCCIFNIF, FH_ACEPTAD) VALUES ('1A', '2013-03-05')"));
    frmQuikFind dates;
    dates.oDatos = &f.datos;
    dates.prompter = &f.prompter;
    dates.sRecordSource =
        QStringLiteral("SELECT D00INC.FINCCIFNIF AS [CIF/NIF], D00INC.FH_ACEPTAD AS Aceptada FROM D00INC");
    dates.Carga();
    f.prompter.log.clear();
    // February has no day 31, so the window answers with a message. It stays usable, and the next
    // search with a real date runs in the same window.
    f.search(dates, QStringLiteral("Aceptada"), QStringLiteral("31/02/2013"));
    EXPECT_EQ(f.prompter.texts(),
              QStringList({QStringLiteral("El texto introducido no puede convertirse a una expresión de fecha/hora "
                                          "válida")}));
    f.search(dates, QStringLiteral("Aceptada"), QStringLiteral("05/03/2013"));
    EXPECT_EQ(Funciones::oResultadoBusqueda().value(QStringLiteral("CIF/NIF")).toString(), QStringLiteral("1A"));
}

TEST(Notas, WindowInsertsEditsAndDeletesTheNote)
{
    AdoFixture f;
    // Joins every note of 1A with a bar, so a save that added a second row would show as two
    // texts. With no rows group_concat gives null, which is how the deletion is checked.
    const auto stored = [&] {
        return f.t.scalar(QStringLiteral("SELECT group_concat(FNOTNOTA, '|') FROM D00NOT WHERE FNOTCIFNIF='1A'"));
    };
    frmNotas w;
    w.oDatos = &f.datos;
    w.prompter = &f.prompter;
    w.CifNif = QStringLiteral("1A");
    w.nombre = QStringLiteral("ZAMORA ANA");
    w.Carga();
    w.show();
    EXPECT_EQ(w.lblNombre->text(), QStringLiteral("ZAMORA ANA"));
    EXPECT_FALSE(w.cmdGuardar->isEnabled());
    EXPECT_FALSE(w.cmdBorrar->isEnabled());

    QTest::keyClicks(w.txtNota, QStringLiteral("Llamar "));
    // Built by hand to carry the character as text with no key code. The expected note keeps the
    // space typed before it and the one typed after it, so the double space shows that only this
    // character was dropped.
    QKeyEvent outside(QEvent::KeyPress, 0, Qt::NoModifier, QStringLiteral("ł"));
    QApplication::sendEvent(w.txtNota, &outside);
    QTest::keyClicks(w.txtNota, QStringLiteral(" en mayo"));
    EXPECT_EQ(w.txtNota->toPlainText(), QStringLiteral("Llamar  en mayo"));  // ł has no Windows-1252 byte
    ASSERT_TRUE(w.cmdGuardar->isEnabled());
    QTest::mouseClick(w.cmdGuardar, Qt::LeftButton);
    EXPECT_EQ(stored().toString(), QStringLiteral("Llamar  en mayo"));
    EXPECT_TRUE(w.cmdBorrar->isEnabled());
    EXPECT_FALSE(w.cmdGuardar->isEnabled());

    // The second save must update the same row: the stored text becomes the longer note alone, not
    // the old and the new one joined by a bar.
    QTest::keyClicks(w.txtNota, QStringLiteral("!"));
    QTest::mouseClick(w.cmdGuardar, Qt::LeftButton);
    EXPECT_EQ(stored().toString(), QStringLiteral("Llamar  en mayo!"));

    QTest::mouseClick(w.cmdBorrar, Qt::LeftButton);
    EXPECT_TRUE(stored().isNull());
    EXPECT_TRUE(w.txtNota->toPlainText().isEmpty());
    EXPECT_FALSE(w.cmdBorrar->isEnabled());
    EXPECT_TRUE(f.prompter.errors.isEmpty());
}

TEST(Trabajando, CancelIsSeenOnceByTheOperation)
{
    frmTrabajando w;
    w.setWindowTitle(QStringLiteral("Copia de seguridad"));
    w.show();
    // The loop talks to the window only through this interface, as a long operation would.
    ProgressSink& sink = w;
    sink.setRange(0, 10);
    int seen = 0, steps = 0;
    for (int i = 0; i < 10; ++i) {
        if (sink.cancelled()) {
            ++seen;
            break;
        }
        sink.setValue(i);
        sink.setText(QStringLiteral("Paso %1").arg(i));
        ++steps;
        // The click comes after step 3 has been counted, so steps is 4. The next pass, with i at
        // 4, sees the cancellation before doing any work, which leaves "Paso 3" as the last text.
        if (i == 3) QTest::mouseClick(w.cmdCancelar, Qt::LeftButton);
    }
    EXPECT_EQ(seen, 1);
    EXPECT_EQ(steps, 4);
    EXPECT_EQ(w.lblTrabajando->text(), QStringLiteral("Paso 3"));
    EXPECT_EQ(w.cmdCancelar->text(), QStringLiteral("Cancelando..."));
    EXPECT_FALSE(w.cmdCancelar->isEnabled());
    QTest::mouseClick(w.cmdCancelar, Qt::LeftButton);  // disabled: nothing more
    EXPECT_TRUE(w.bCancelado);
    w.close();
    // The last value the loop set was 3, yet after closing the bar stands at its maximum of 10.
    EXPECT_EQ(w.barTrabajando->value(), 10);
}

TEST(Info, ShowsSubjectAndReadOnlyText)
{
    frmInfo w;
    w.setAsunto(QStringLiteral("Asunto"));
    w.setTexto(QStringLiteral("Línea 1\nLínea 2"));
    EXPECT_EQ(w.Asunto(), QStringLiteral("Asunto"));
    EXPECT_TRUE(w.txtTexto->isReadOnly());
    QTest::mouseClick(w.cmdContinuar, Qt::LeftButton);
    EXPECT_EQ(w.result(), QDialog::Accepted);
}

TEST(Screens, LookUpAndSearchDialogs)
{
    SearchFixture f;
    frmLookUp lookUp;
    lookUp.oDatos = &f.datos;
    lookUp.sTabla = QStringLiteral("lookMunicipios (Todas las provincias)");
    lookUp.Carga();
    shoot(&lookUp, QStringLiteral("frmLookUp"));

    frmQuikFind find;
    find.oDatos = &f.datos;
    find.prompter = &f.prompter;
    find.sRecordSource = f.source;
    find.Carga();
    shoot(&find, QStringLiteral("frmQuikFind"));
    // Rights of 0 match two rows, which brings up the list for the second picture; a single hit
    // would have closed the window.
    f.search(find, QStringLiteral("Derechos"), QStringLiteral("0"));
    shoot(&find, QStringLiteral("frmQuikFind_filas"));
}
