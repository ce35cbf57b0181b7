// The data grid in editable mode over a row editor, driven offscreen with key clicks.
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QHeaderView>
#include <QTest>
#include <QTreeView>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <memory>

#include "shell/session/form_settings.h"
#include "shell/text/row_editor.h"
#include "shell/ui/datagrid.h"
#include "shell/ui/formularios.h"
#include "support/fake_prompter.h"

namespace {

// Column indexes shared by the editor's columns, the grid's columns and the cells of each row;
// changing the order means changing those lists too.
enum { eSup, eCod, eSR, eBtn };

// A shown grid of two rows over its own row editor. The grid is declared after the editor and the
// prompter, so it is destroyed first and what it points to outlives it.
struct Rejilla {
    FakePrompter prompter;
    RowEditor editor;
    DataGrid grid;
    int pressed = 0;

    Rejilla()
    {
        EditColumn sup(QStringLiteral("Sup"));
        // The length limit and the allowed characters act while typing, so the editor drops a
        // wrong key instead of refusing the value at commit.
        sup.maxLength = 4;
        sup.allowedChars = QStringLiteral("0123456789,");
        EditColumn cod(QStringLiteral("Cod"));
        EditColumn sr(QStringLiteral("S/R"), EditKind::List);
        // Each choice pairs the stored code with the text shown: the row keeps "S" and the cell
        // displays "Secano".
        sr.choices = {{QStringLiteral("S"), QStringLiteral("Secano")},
                      {QStringLiteral("R"), QStringLiteral("Regadío")}};
        editor.setColumns({sup, cod, sr, EditColumn(QStringLiteral("Btn"), EditKind::Button)});
        editor.setRows({{QStringLiteral("1"), QStringLiteral("001"), QStringLiteral("S"), QVariant()},
                        {QStringLiteral("2"), QStringLiteral("002"), QStringLiteral("R"), QVariant()}});
        editor.setNewRowLine(true);
        editor.setPrompter(&prompter);
        // Runs when a cell is committed. A Refusal stops the commit and its text goes to the
        // prompter; nullopt lets the value through.
        editor.setCellCheck([](int, int column, const QVariant& v) -> std::optional<Refusal> {
            if (column == eCod && v.toString() == QLatin1String("999"))
                return Refusal{QStringLiteral("Cultivo no existe")};
            return std::nullopt;
        });
        // Counts the presses and returns no value. The lambda keeps this, so the struct must stay
        // where it was built.
        editor.setHandler(eBtn, [this](int, int) -> std::optional<QVariant> {
            ++pressed;
            return std::nullopt;
        });
        grid.setObjectName(QStringLiteral("jgrEdicion"));
        grid.setColumns({GridColumn(QStringLiteral("Sup"), QStringLiteral("Sup")),
                         GridColumn(QStringLiteral("Cod"), QStringLiteral("Cód")),
                         GridColumn(QStringLiteral("S/R"), QStringLiteral("S/R")),
                         GridColumn(QStringLiteral("Btn"), QStringLiteral("Botón"))});
        grid.setEditor(&editor);
        grid.resize(600, 300);
        grid.show();
    }

    QTreeView* view() { return grid.view(); }
    // Indexes come from the grid's model, whose last row here is the new-row line, so row 2 is
    // valid before a third row exists.
    QModelIndex cell(int row, int column) { return grid.model()->index(row, column); }
    void goTo(int row, int column) { view()->setCurrentIndex(cell(row, column)); }
    // Starts editing the current cell and returns its editor.
    template <class W>
    W* edit()
    {
        QTest::keyClick(view(), Qt::Key_F2);
        return qobject_cast<W*>(view()->indexWidget(view()->currentIndex()));
    }
    // The text the cell displays, which in a list column is the entry's text and not the code that
    // editor.value gives.
    QString shown(int row, int column) { return cell(row, column).data().toString(); }
};

}  // namespace

TEST(DataGridEdit, TypedValueIsCommittedWithEnterAndTheNextCellIsCurrent)
{
    Rejilla r;
    r.goTo(0, eCod);
    auto* line = r.edit<QLineEdit>();
    ASSERT_NE(line, nullptr);
    // Selecting first makes the typed text replace "001" instead of joining it.
    line->selectAll();
    QTest::keyClicks(line, QStringLiteral("007"));
    QTest::keyClick(line, Qt::Key_Return);
    EXPECT_EQ(r.editor.value(0, eCod), QStringLiteral("007"));
    EXPECT_EQ(r.shown(0, eCod), QStringLiteral("007"));
    EXPECT_EQ(r.view()->indexWidget(r.cell(0, eCod)), nullptr);  // the editor closed
    // Enter commits and moves one column to the right in the same row.
    EXPECT_EQ(r.view()->currentIndex(), r.cell(0, eSR));
    EXPECT_EQ(r.shown(0, eSR), QStringLiteral("Secano"));  // a list cell shows its text
    // Choices can be given to a column that is already in use: the cell goes from "1" to "Uno"
    // without setting the rows again.
    r.editor.column(eSup).choices = {{QStringLiteral("1"), QStringLiteral("Uno")}};
    EXPECT_EQ(r.shown(0, eSup), QStringLiteral("Uno"));
}

// A grid that goes with a cell editor open closes it first: what was typed there runs no check and changes no value.
TEST(DataGridEdit, AGridThatGoesWithACellEditorOpenCommitsNothing)
{
    // Declared before the grid, because the lambdas below hold references to them that must still
    // be good while it is destroyed.
    int comprobadas = 0, cambios = 0;
    // Held by pointer so that the test can destroy the grid at a chosen moment, with its cell
    // editor still open.
    auto r = std::make_unique<Rejilla>();
    r->editor.setCellCheck([&comprobadas](int, int, const QVariant&) -> std::optional<Refusal> {
        ++comprobadas;
        return std::nullopt;
    });
    QObject::connect(&r->editor, &RowEditor::valueChanged, [&cambios] { ++cambios; });
    r->grid.activateWindow();
    // A widget has the focus only in an active window, and the focus matters here: a Qt item
    // delegate normally commits its editor when the focus leaves it, which destruction also brings
    // about.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&r->grid));
    r->goTo(0, eCod);
    auto* line = r->edit<QLineEdit>();
    ASSERT_NE(line, nullptr);
    QTest::keyClicks(line, QStringLiteral("123"));
    // Without the focus the destruction below would not set off that commit, and the zero counts
    // would prove nothing.
    ASSERT_TRUE(line->hasFocus());
    r.reset();
    EXPECT_EQ(comprobadas, 0);
    EXPECT_EQ(cambios, 0);
}

TEST(DataGridEdit, EditorsFollowTheColumnRules)
{
    Rejilla r;
    r.goTo(0, eSup);
    auto* line = r.edit<QLineEdit>();
    ASSERT_NE(line, nullptr);
    line->selectAll();
    // The x is not an allowed character and is dropped; 1, 2, the comma and 5 fill the four
    // places, so 6, 7 and 8 find no room.
    QTest::keyClicks(line, QStringLiteral("1x2,5678"));
    EXPECT_EQ(line->text(), QStringLiteral("12,5"));  // no letters, at most 4 characters
    QTest::keyClick(line, Qt::Key_Tab);
    EXPECT_EQ(r.editor.value(0, eSup), QStringLiteral("12,5"));
    EXPECT_EQ(r.view()->currentIndex(), r.cell(0, eCod));

    r.goTo(1, eSR);
    auto* box = r.edit<QComboBox>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->currentText(), QStringLiteral("Regadío"));
    // Entry 0 is Secano, and the commit stores its code S, not its text.
    box->setCurrentIndex(0);
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(r.editor.value(1, eSR), QStringLiteral("S"));
}

TEST(DataGridEdit, RefusedCommitKeepsTheEditorAndTheValue)
{
    Rejilla r;
    r.goTo(0, eCod);
    auto* line = r.edit<QLineEdit>();
    ASSERT_NE(line, nullptr);
    line->selectAll();
    QTest::keyClicks(line, QStringLiteral("999"));
    QTest::keyClick(line, Qt::Key_Return);
    EXPECT_EQ(r.prompter.texts(), QStringList{QStringLiteral("Cultivo no existe")});
    // The very same widget is still there, not a new one opened on the cell, so the typed text can
    // be corrected in place.
    EXPECT_EQ(r.view()->indexWidget(r.cell(0, eCod)), line);
    EXPECT_EQ(line->text(), QStringLiteral("999"));
    EXPECT_EQ(r.editor.value(0, eCod), QStringLiteral("001"));
    // A refusal does not block the cell: the next accepted value is committed through the same
    // editor.
    line->selectAll();
    QTest::keyClicks(line, QStringLiteral("010"));
    QTest::keyClick(line, Qt::Key_Return);
    EXPECT_EQ(r.editor.value(0, eCod), QStringLiteral("010"));
}

TEST(DataGridEdit, LeavingAChangedRowRunsTheRowCheckAndF9CopiesFromTheCommittedRow)
{
    Rejilla r;
    bool refuse = true;
    // The check reads refuse through a reference, so the test can turn it off later without
    // setting another check.
    r.editor.setRowCheck([&](int) -> std::optional<Refusal> {
        if (refuse) return Refusal{QStringLiteral("Fila incompleta")};
        return std::nullopt;
    });
    r.goTo(0, eCod);
    auto* line = r.edit<QLineEdit>();
    ASSERT_NE(line, nullptr);
    line->selectAll();
    QTest::keyClicks(line, QStringLiteral("123"));
    QTest::keyClick(line, Qt::Key_Return);
    // The commit before stayed in row 0 and did not run the row check; moving to row 1 does,
    // because row 0 has changed.
    r.goTo(1, eCod);
    EXPECT_EQ(r.prompter.texts(), QStringList{QStringLiteral("Fila incompleta")});
    EXPECT_EQ(r.grid.currentRow(), 0);  // the refused row stays current
    refuse = false;
    r.goTo(1, eCod);
    EXPECT_EQ(r.grid.currentRow(), 1);
    // F9 takes the value of the same column in the row above: "123" from row 0 replaces "002".
    QTest::keyClick(r.view(), Qt::Key_F9);
    EXPECT_EQ(r.editor.value(1, eCod), QStringLiteral("123"));
    EXPECT_EQ(r.shown(1, eCod), QStringLiteral("123"));
    // F9 inside an editor too.
    r.goTo(1, eSup);
    line = r.edit<QLineEdit>();
    ASSERT_NE(line, nullptr);
    // Here the editor takes the key: "1" from the row above replaces "2" and the editor closes,
    // with no Enter needed.
    QTest::keyClick(line, Qt::Key_F9);
    EXPECT_EQ(r.editor.value(1, eSup), QStringLiteral("1"));
    EXPECT_EQ(r.view()->indexWidget(r.cell(1, eSup)), nullptr);
}

TEST(DataGridEdit, NewRowLineAddsARowWhenEdited)
{
    Rejilla r;
    // The model counts the new-row line, while rowCount of the grid and of the editor count real
    // rows, hence 3 here against 2 there.
    ASSERT_EQ(r.grid.model()->rowCount(), 3);  // two rows and the new-row line
    EXPECT_TRUE(r.grid.model()->isNewRowLine(r.cell(2, 0)));
    r.goTo(2, eCod);
    auto* line = r.edit<QLineEdit>();
    ASSERT_NE(line, nullptr);
    QTest::keyClicks(line, QStringLiteral("050"));
    QTest::keyClick(line, Qt::Key_Return);
    // The commit turned the line into a real row and the model put a fresh line below it, so its
    // count goes from 3 to 4.
    ASSERT_EQ(r.editor.rowCount(), 3);
    EXPECT_EQ(r.grid.rowCount(), 3);
    EXPECT_EQ(r.grid.model()->rowCount(), 4);
    EXPECT_EQ(r.shown(2, eCod), QStringLiteral("050"));
    // The cursor goes on in the row just added, as after any commit with Enter, and does not jump
    // to the new line.
    EXPECT_EQ(r.view()->currentIndex(), r.cell(2, eSR));
    EXPECT_TRUE(r.grid.model()->isNewRowLine(r.cell(3, 0)));
}

TEST(DataGridEdit, EnterOnAButtonCellCallsItsHandler)
{
    Rejilla r;
    r.goTo(1, eBtn);
    QTest::keyClick(r.view(), Qt::Key_Return);
    EXPECT_EQ(r.pressed, 1);
    // visualRect gives viewport coordinates, so the clicks are sent to the viewport and not to the
    // view.
    const QPoint at = r.view()->visualRect(r.cell(0, eBtn)).center();
    QTest::mouseClick(r.view()->viewport(), Qt::LeftButton, {}, at);  // the press that selects, then the double click
    QTest::mouseDClick(r.view()->viewport(), Qt::LeftButton, {}, at);
    // The single click only selects: click and double click together add one press to the one made
    // with Enter.
    EXPECT_EQ(r.pressed, 2);
}

// A column the window hides keeps the width the user gave it: the next opening shows it as wide as before.
TEST(DataGridEdit, HidingAColumnDoesNotStoreItsWidthAsZero)
{
    Rejilla r;
    // Widths are stored under the grid's object name. A name of its own keeps the widths of this
    // test apart from those of the other tests.
    r.grid.setObjectName(QStringLiteral("jgrOculta"));
    r.view()->header()->resizeSection(eCod, 120);
    // Resizing the section has already stored the width. It is kept as read, to be compared
    // unchanged after hiding and after showing.
    const std::optional<int> antes = FormSettings::gridLayout(QStringLiteral("jgrOculta"), 4).widths[eCod];
    ASSERT_TRUE(antes.has_value());
    // Qt resizes a section to 0 when it hides it, and that resize must not be stored as if the
    // user had made it.
    r.view()->setColumnHidden(eCod, true);
    EXPECT_EQ(FormSettings::gridLayout(QStringLiteral("jgrOculta"), 4).widths[eCod], antes);
    r.view()->setColumnHidden(eCod, false);
    EXPECT_EQ(r.view()->header()->sectionSize(eCod), 120);
    EXPECT_EQ(FormSettings::gridLayout(QStringLiteral("jgrOculta"), 4).widths[eCod], antes);

    // A width of 0 that an earlier version stored that way is not applied to the next opening.
    FormSettings::saveColumnWidth(QStringLiteral("jgrOculta"), eCod + 1, 0);
    Rejilla otra;
    otra.grid.setObjectName(QStringLiteral("jgrOculta"));
    // The stored layout is looked up by object name, so the name has to be set before this call.
    Funciones::ConfiguraJanusGridEx(&otra.grid, false);
    EXPECT_GT(otra.view()->header()->sectionSize(eCod), 0);
}

namespace {

// Typed code, a form shown only, a read-only name, a pick list of regions, a typed column out of sight and the kilos.
enum { kCod, kImp, kNom, kReg, kOculta, kKg };

// A grid in which Tab can stop at kCod, kReg and kKg alone; the columns between them are there to
// be passed over, each for a different reason. It has no new-row line and no checks.
struct RejillaConLista {
    RowEditor editor;
    DataGrid grid;

    RejillaConLista()
    {
        EditColumn nom(QStringLiteral("Nom"));
        nom.readOnly = true;
        EditColumn reg(QStringLiteral("Reg"), EditKind::List);
        // The code "A" comes last although other texts begin with A, so a search by text alone
        // would stop at Andalucía before reaching it.
        reg.choices = {{QStringLiteral("01"), QStringLiteral("Andalucía")},
                       {QStringLiteral("02"), QStringLiteral("Aragón")},
                       {QStringLiteral("03"), QStringLiteral("Asturias")},
                       {QStringLiteral("A"), QStringLiteral("Zona A")}};
        editor.setColumns({EditColumn(QStringLiteral("Cod")), EditColumn(QStringLiteral("Imp"), EditKind::None), nom,
                           reg, EditColumn(QStringLiteral("Oculta")), EditColumn(QStringLiteral("Kg"))});
        editor.setRows({{QStringLiteral("1"), 1, QStringLiteral("UNO"), QStringLiteral("01"), QString(), 10},
                        {QStringLiteral("2"), 1, QStringLiteral("DOS"), QStringLiteral("02"), QString(), 20}});
        grid.setObjectName(QStringLiteral("jgrConLista"));
        QList<GridColumn> columnas;
        for (const char* c : {"Cod", "Imp", "Nom", "Reg", "Oculta", "Kg"})
            columnas << GridColumn(QLatin1String(c), QLatin1String(c));
        // Hidden in the grid but still editable in the row editor, so moving between cells has to
        // look at both.
        columnas[kOculta].visible = false;
        grid.setColumns(columnas);
        grid.setEditor(&editor);
        grid.resize(600, 300);
        grid.show();
        // QApplication::focusWidget() is null while no window is active, and the tests send their
        // keys to that widget.
        grid.activateWindow();
        (void)QTest::qWaitForWindowActive(&grid);
    }

    QTreeView* view() { return grid.view(); }
    QModelIndex cell(int row, int column) { return grid.model()->index(row, column); }
    QPair<int, int> at() { return {view()->currentIndex().row(), view()->currentIndex().column()}; }
    // Asked again before each key, because the focus passes between the view and the cell editors
    // as these open and close.
    QWidget* focus() { return QApplication::focusWidget(); }
};

}  // namespace

// Tab and Shift+Tab go through the editable columns in the order they show, with a cell editor open or not, over
// the columns shown only, read-only or out of sight, and on to the next or previous row.
TEST(DataGridEdit, TabAndShiftTabVisitEveryEditableColumnInOrder)
{
    RejillaConLista r;
    r.view()->setFocus();
    r.view()->setCurrentIndex(r.cell(0, kCod));
    // From kCod the step goes over kImp and kNom to kReg, then over kOculta to kKg, and after the
    // last column on to kCod of row 1.
    const QList<QPair<int, int>> adelante = {{0, kReg}, {0, kKg}, {1, kCod}, {1, kReg}};
    for (const auto& esperada : adelante) {
        QTest::keyClick(r.focus(), Qt::Key_Tab);
        EXPECT_EQ(r.at(), esperada);
    }
    const QList<QPair<int, int>> atras = {{1, kCod}, {0, kKg}, {0, kReg}, {0, kCod}};
    for (const auto& esperada : atras) {
        // Qt reports Shift+Tab as Key_Backtab with Shift held, so that is what a real keyboard
        // would send.
        QTest::keyClick(r.focus(), Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(r.at(), esperada);
    }
    // From an open editor, committing what was typed.
    QTest::keyClick(r.view(), '7');
    // A character typed on a cell opens its editor and replaces the old value: "7" is committed,
    // not "17".
    ASSERT_NE(qobject_cast<QLineEdit*>(r.focus()), nullptr);
    QTest::keyClick(r.focus(), Qt::Key_Tab);
    EXPECT_EQ(r.editor.value(0, kCod), QStringLiteral("7"));
    EXPECT_EQ(r.at(), QPair(0, int(kReg)));
    // The letter opens the list and chooses the code "A"; Shift+Tab then commits it and goes back
    // to kCod.
    QTest::keyClicks(r.focus(), QStringLiteral("a"));
    auto* lista = qobject_cast<QComboBox*>(r.view()->indexWidget(r.cell(0, kReg)));
    ASSERT_NE(lista, nullptr);
    QTest::keyClick(lista, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(r.editor.value(0, kReg).toString(), QStringLiteral("A"));
    EXPECT_EQ(r.at(), QPair(0, int(kCod)));
    // The columns dragged into another order are visited in that order.
    r.grid.moveColumn(kKg, 0);
    // With kKg dragged to the front, kCod shows second, so going back from it stays in row 0 and
    // lands on kKg.
    QTest::keyClick(r.focus(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(r.at(), QPair(0, int(kKg)));
}

// Typing on a pick-list cell chooses the first entry whose code, else whose text, begins with what was typed; F4 or
// Alt+Down opens the list.
TEST(DataGridEdit, APickListTakesItsValueFromTheKeyboard)
{
    // The cell starts at "02", which is what "x" leaves in place. Case is ignored. With "as" the a
    // first picks the code "A"; no code begins with "as", so the texts are tried and Asturias
    // gives "03".
    const struct {
        const char* tecleado;
        const char* valor;
    } casos[] = {
        {"03", "03"},  // by code
        {"ar", "02"},  // by text
        {"a", "A"},    // a code before a text
        {"as", "03"},  // what was typed so far
        {"x", "02"},   // nothing begins so: the value stays
    };
    for (const auto& c : casos) {
        // A new grid for each case, so neither the letters typed nor the value committed reach the
        // next one.
        RejillaConLista r;
        r.view()->setFocus();
        r.view()->setCurrentIndex(r.cell(1, kReg));
        // The first key goes to the view and opens the list; the ones after it go to the list,
        // which has the focus by then.
        for (const char* t = c.tecleado; *t; ++t) QTest::keyClick(r.focus(), *t);
        auto* lista = qobject_cast<QComboBox*>(r.focus());
        ASSERT_NE(lista, nullptr) << c.tecleado;
        QTest::keyClick(lista, Qt::Key_Tab);
        EXPECT_EQ(r.editor.value(1, kReg).toString(), QLatin1String(c.valor)) << c.tecleado;
        EXPECT_EQ(r.at(), QPair(1, int(kKg))) << c.tecleado;
    }
    const struct {
        Qt::Key tecla;
        Qt::KeyboardModifier modificador;
    } abren[] = {{Qt::Key_F4, Qt::NoModifier}, {Qt::Key_Down, Qt::AltModifier}};
    for (const auto& [tecla, modificador] : abren) {
        RejillaConLista r;
        r.view()->setFocus();
        r.view()->setCurrentIndex(r.cell(0, kReg));
        QTest::keyClick(r.view(), tecla, modificador);
        auto* lista = qobject_cast<QComboBox*>(r.view()->indexWidget(r.cell(0, kReg)));
        ASSERT_NE(lista, nullptr) << tecla;
        EXPECT_TRUE(lista->view()->isVisible()) << tecla;
        // Alt+Down must open the list and not act as a plain Down, which would move to row 1.
        EXPECT_EQ(r.at(), QPair(0, int(kReg))) << tecla;
        // The popup is a window of its own, so it is closed before the grid is destroyed at the
        // end of the turn.
        lista->hidePopup();
    }
}

// Enter, F4, Alt+Down and the space bar open a dialog or button cell, the cursor staying on it; its help line names
// the key, after the column's own help text.
TEST(DataGridEdit, ADialogCellOpensFromTheKeyboardAndItsHelpNamesTheKey)
{
    Rejilla r;
    r.view()->setFocus();
    const struct {
        Qt::Key tecla;
        Qt::KeyboardModifiers modificadores;
    } abren[] = {{Qt::Key_Return, Qt::NoModifier},
                 {Qt::Key_F4, Qt::NoModifier},
                 {Qt::Key_Down, Qt::AltModifier},
                 {Qt::Key_Space, Qt::NoModifier}};
    // One grid serves the whole loop and its count runs on, so each key has to add exactly one
    // press.
    int veces = 0;
    for (const auto& [tecla, modificadores] : abren) {
        r.goTo(0, eBtn);
        QTest::keyClick(r.view(), tecla, modificadores);
        EXPECT_EQ(r.pressed, ++veces) << tecla;
        EXPECT_EQ(r.view()->currentIndex(), r.cell(0, eBtn)) << tecla;
    }
    // A column without help text shows the key alone; with a text, the key comes after it in
    // brackets.
    EXPECT_EQ(r.grid.columnHelp(eBtn), QStringLiteral("(F4)"));
    r.grid.model()->column(eBtn).helpText = QStringLiteral("Datos del recinto");
    EXPECT_EQ(r.grid.columnHelp(eBtn), QStringLiteral("Datos del recinto (F4)"));
    r.grid.model()->column(eCod).helpText = QStringLiteral("Código del cultivo");
    // A plain text column has nothing to open, so its help gets no key.
    EXPECT_EQ(r.grid.columnHelp(eCod), QStringLiteral("Código del cultivo"));
}

// A row check that names a cell sends the cursor back to that cell of the refused row.
TEST(DataGridEdit, ARefusedRowGoesBackToTheCellItsRefusalNames)
{
    Rejilla r;
    r.editor.setRowCheck([](int) -> std::optional<Refusal> {
        Refusal no;
        // Only the column is filled in: a refusal without a text still holds the row back and says
        // where to go.
        no.column = eBtn;
        return no;
    });
    r.goTo(0, eCod);
    auto* line = r.edit<QLineEdit>();
    ASSERT_NE(line, nullptr);
    QTest::keyClicks(line, QStringLiteral("5"));
    QTest::keyClick(line, Qt::Key_Return);
    // The cursor is on kSR's neighbour of the edited cell, so finding it on the button cell later
    // can only come from the refusal.
    ASSERT_EQ(r.view()->currentIndex(), r.cell(0, eSR));
    r.goTo(1, eSup);
    EXPECT_EQ(r.view()->currentIndex(), r.cell(0, eBtn));
}

// A list opens as wide as its widest entry, however narrow its column.
TEST(DataGridEdit, AListInANarrowColumnShowsItsEntriesWhole)
{
    Rejilla r;
    // 300 twips are 20 pixels at 96 dots per inch, far too narrow for "Regadío" and its arrow.
    r.grid.setColumnWidthTwips(eSR, 300);
    r.goTo(1, eSR);
    auto* box = r.edit<QComboBox>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->currentText(), QStringLiteral("Regadío"));
    EXPECT_GE(box->width(), box->sizeHint().width());
    // Shows that the column did stay narrower than the list needs; otherwise the check before it
    // would hold without any widening.
    EXPECT_LT(r.view()->columnWidth(eSR), box->sizeHint().width());
}

namespace {

// A grid between two boxes of its window; the grid edits a code or only shows it.
struct VentanaConRejilla {
    QWidget ventana;
    RowEditor editor;
    QLineEdit* antes = new QLineEdit(&ventana);
    DataGrid* grid = new DataGrid(&ventana);
    QLineEdit* despues = new QLineEdit(&ventana);

    explicit VentanaConRejilla(bool editable)
    {
        antes->setObjectName(QStringLiteral("antes"));
        despues->setObjectName(QStringLiteral("despues"));
        grid->setObjectName(QStringLiteral("jgrEntreCajas"));
        auto* l = new QVBoxLayout(&ventana);
        l->addWidget(antes);
        l->addWidget(grid);
        l->addWidget(despues);
        grid->setColumns({GridColumn(QStringLiteral("Cod"), QStringLiteral("Cód")),
                          GridColumn(QStringLiteral("Nom"), QStringLiteral("Nombre"))});
        if (editable) {
            editor.setColumns({EditColumn(QStringLiteral("Cod")), EditColumn(QStringLiteral("Nom"))});
            editor.setRows({{QStringLiteral("001"), QStringLiteral("UNO")}});
            grid->setEditor(&editor);
        } else {
            // The outer index is the column, not the row: each entry lists the values of one
            // column, here one value each.
            Funciones::RowArray filas(2);
            filas[0] << QStringLiteral("001");
            filas[1] << QStringLiteral("UNO");
            grid->setRows(filas, 1);
        }
        ventana.resize(500, 300);
        ventana.show();
        ventana.activateWindow();
        (void)QTest::qWaitForWindowActive(&ventana);
        // Done once the window is active, so each case starts with the focus in the grid and the
        // first cell current.
        grid->view()->setFocus();
        grid->view()->setCurrentIndex(grid->model()->index(0, 0));
    }
};

}  // namespace

// Ctrl+Tab and Ctrl+Shift+Tab leave any grid for the next or previous control of its window; a value being typed
// is committed first.
TEST(DataGridEdit, CtrlTabLeavesTheGridForTheNextOrPreviousControl)
{
    const struct {
        bool editable;
        bool tecleando;
        bool atras;
        const char* destino;
    } casos[] = {
        {true, false, false, "despues"}, {true, false, true, "antes"},     {true, true, false, "despues"},
        {true, true, true, "antes"},     {false, false, false, "despues"}, {false, false, true, "antes"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(testing::Message() << c.editable << c.tecleando << c.atras);
        const QKeyCombination tecla =
            c.atras ? Qt::ControlModifier | Qt::ShiftModifier | Qt::Key_Backtab : Qt::ControlModifier | Qt::Key_Tab;
        VentanaConRejilla v(c.editable);
        // Typing opens a cell editor that takes the focus, so the widget that receives the
        // shortcut is looked up after this line.
        if (c.tecleando) QTest::keyClick(QApplication::focusWidget(), '7');
        QWidget* desde = QApplication::focusWidget();
        ASSERT_NE(desde, nullptr);
        QTest::keyClick(desde, tecla.key(), tecla.keyboardModifiers());
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        EXPECT_EQ(QApplication::focusWidget()->objectName(), QLatin1String(c.destino));
        if (c.editable) {
            // Leaving commits an open editor, so "7" is stored; with nothing typed, "001" stays
            // untouched.
            EXPECT_EQ(v.editor.value(0, 0), c.tecleando ? QStringLiteral("7") : QStringLiteral("001"));
        }
        // The shortcut moves the focus and not the cursor, unlike a plain Tab, so coming back
        // finds the same cell.
        EXPECT_EQ(v.grid->view()->currentIndex(), v.grid->model()->index(0, 0));
    }
}
