// The editable grid's row model: edit rules, value lists, commit checks, derivations, F9 copy, the new-row line and
// the cells that call a handler.
#include <gtest/gtest.h>

#include "shell/text/row_editor.h"
#include "support/fake_prompter.h"

namespace {

// Area (typed, digits and comma, 8 characters), crop code (3 characters), dry/irrigated list, a flag, a
// read-only form column, a dialog cell and a button cell.
enum { cSup, cCod, cSR, cPC, cImp, cLin, cBtn };

// One row over these columns, with a prompter that records the messages. The editor keeps the
// prompter's address, so prompter is declared first and is destroyed last.
struct Parcelas {
    FakePrompter prompter;
    RowEditor e;
    Parcelas()
    {
        EditColumn sup{QStringLiteral("Sup")};
        sup.maxLength = 8;
        // The comma is the decimal sign, so "12.25" is refused. A column without this list, such
        // as the crop code, takes any character.
        sup.allowedChars = QStringLiteral("0123456789,");
        // Used when the new-row line becomes a row; the row set below brings its own values.
        sup.defaultValue = QStringLiteral("0");
        EditColumn cod{QStringLiteral("Cód Cult")};
        cod.maxLength = 3;
        EditColumn sr{QStringLiteral("S/R"), EditKind::List};
        // Each choice pairs the stored value with the text shown: S is stored and Secano is
        // displayed.
        sr.choices = {{QStringLiteral("S"), QStringLiteral("Secano")},
                      {QStringLiteral("R"), QStringLiteral("Regadío")}};
        EditColumn pc{QStringLiteral("PC"), EditKind::Check};
        pc.defaultValue = 0;
        EditColumn imp{QStringLiteral("Imp"), EditKind::Text};
        imp.readOnly = true;
        // On a Text column the choices just translate for display, and a value outside them is
        // shown as it is: 1 gives PAC, 9 gives "9".
        imp.choices = {{0, QString()}, {1, QStringLiteral("PAC")}};
        // The order has to match the enum above, whose names serve as column numbers in all the
        // tests.
        e.setColumns({sup, cod, sr, pc, imp, EditColumn{QStringLiteral("LINAYU"), EditKind::Dialog},
                      EditColumn{QStringLiteral("Btn"), EditKind::Button}});
        // The tests compare refused edits with these values, so changing one here means changing
        // the expected results too.
        e.setRows({{QStringLiteral("1,5"), QStringLiteral("001"), QStringLiteral("S"), 0, 1, QString(), QString()}});
        e.setPrompter(&prompter);
    }
};

}  // namespace

TEST(RowEditor, ColumnRulesDecideWhatACommitTakes)
{
    struct Case {
        int column;
        QVariant value;
        bool taken;
        QVariant stored;
    } cases[] = {
        {cSup, QStringLiteral("12,25"), true, QStringLiteral("12,25")},
        {cSup, QStringLiteral("12.25"), false, QStringLiteral("1,5")},      // a character not allowed
        {cSup, QStringLiteral("123456789"), false, QStringLiteral("1,5")},  // longer than 8
        {cCod, QStringLiteral("ABC"), true, QStringLiteral("ABC")},         // any character
        {cCod, QStringLiteral("ABCD"), false, QStringLiteral("001")},
        {cSR, QStringLiteral("R"), true, QStringLiteral("R")},
        {cSR, QStringLiteral("X"), false, QStringLiteral("S")},  // not in the value list
        {cPC, true, true, 1},                                    // a flag is stored 1 or 0
        {cImp, 3, false, 1},                                     // read-only
    };
    // A new editor per case, so a refused value can be checked against the starting one: "12.25"
    // must leave "1,5". A refusal must not mark the row as pending either.
    for (const Case& c : cases) {
        Parcelas p;
        EXPECT_EQ(p.e.commitCell(0, c.column, c.value), c.taken) << c.column << " " << c.value.toString().toStdString();
        EXPECT_EQ(p.e.value(0, c.column), c.stored) << c.column;
        EXPECT_EQ(p.e.rowPending(0), c.taken);
    }
}

TEST(RowEditor, AllowedCharactersAndListTexts)
{
    Parcelas p;
    EXPECT_TRUE(p.e.acceptsChar(cSup, QLatin1Char('7')));
    EXPECT_FALSE(p.e.acceptsChar(cSup, QLatin1Char('a')));
    EXPECT_TRUE(p.e.acceptsChar(cCod, QLatin1Char('a')));
    EXPECT_EQ(p.e.text(0, cSR), QStringLiteral("Secano"));
    EXPECT_EQ(p.e.text(0, cSup), QStringLiteral("1,5"));
    EXPECT_EQ(p.e.text(0, cImp), QStringLiteral("PAC"));  // shown through its value list, not edited
    // setValue writes past the edit rules, which is how a read-only cell gets 9 here and the list
    // cell gets X below.
    p.e.setValue(0, cImp, 9);
    EXPECT_EQ(p.e.text(0, cImp), QStringLiteral("9"));
    p.e.setValue(0, cSR, QStringLiteral("X"));
    EXPECT_EQ(p.e.text(0, cSR), QString());  // a list cell shows only what its list holds
    EXPECT_FALSE(p.e.canEdit(0, cImp));
    EXPECT_FALSE(p.e.canEdit(1, cSup));  // no new-row line
    // The edit check narrows the column's own rules cell by cell; it closes the crop code and
    // leaves the area open.
    p.e.setEditCheck([](int, int column) { return column != cCod; });
    EXPECT_FALSE(p.e.canEdit(0, cCod));
    EXPECT_TRUE(p.e.canEdit(0, cSup));
}

// A cell check answers nullopt to accept, a Refusal with a text to refuse and have it shown, or an
// empty Refusal to refuse in silence. In both refusals the old value stays.
TEST(RowEditor, RefusedCellCheckShowsItsMessageAndChangesNothing)
{
    Parcelas p;
    int derived = 0;
    p.e.addDerivation(cCod, [&](int, int) { ++derived; });
    p.e.setCellCheck([](int, int column, const QVariant& v) -> std::optional<Refusal> {
        if (column == cCod && v.toString() == QLatin1String("999"))
            return Refusal{QStringLiteral("Cultivo no existe"), Icon::Critical};
        if (column == cCod && v.toString() == QLatin1String("998")) return Refusal{};  // told the user itself
        return std::nullopt;
    });
    EXPECT_FALSE(p.e.commitCell(0, cCod, QStringLiteral("999")));
    ASSERT_EQ(p.prompter.log.size(), 1);
    EXPECT_EQ(p.prompter.log[0].text, QStringLiteral("Cultivo no existe"));
    EXPECT_EQ(p.prompter.log[0].icon, Icon::Critical);
    ASSERT_TRUE(p.e.lastRefusal().has_value());
    EXPECT_FALSE(p.e.commitCell(0, cCod, QStringLiteral("998")));
    EXPECT_EQ(p.prompter.log.size(), 1);
    EXPECT_EQ(p.e.value(0, cCod), QStringLiteral("001"));
    // Derivations run after a value is accepted, so the two refused codes ran none.
    EXPECT_EQ(derived, 0);
    EXPECT_TRUE(p.e.commitCell(0, cCod, QStringLiteral("002")));
    // A successful commit also clears the refusal kept from the one before.
    EXPECT_FALSE(p.e.lastRefusal().has_value());
    EXPECT_EQ(derived, 1);
}

// The derivation writes its cell through setValue, which runs neither the read-only rule nor the
// cell check: checks stays at 1 although the commit of 950 changed two cells.
TEST(RowEditor, DerivationsComputeOtherCellsWithoutRunningTheirRules)
{
    Parcelas p;
    int checks = 0;
    p.e.setCellCheck([&](int, int, const QVariant&) -> std::optional<Refusal> {
        ++checks;
        return std::nullopt;
    });
    // The form follows the crop; a read-only cell written by the window.
    p.e.addDerivation(cCod, [&](int row, int) {
        p.e.setValue(row, cImp, p.e.value(row, cCod).toString().startsWith(QLatin1Char('9')) ? 7 : 1);
    });
    int any = 0;
    // Column -1 registers for commits in whichever column. It ends at 2, one for the crop code and
    // one for the area; the derived write to cImp does not count.
    p.e.addDerivation(-1, [&](int, int) { ++any; });
    ASSERT_TRUE(p.e.commitCell(0, cCod, QStringLiteral("950")));
    EXPECT_EQ(p.e.value(0, cImp), 7);
    EXPECT_EQ(checks, 1);
    ASSERT_TRUE(p.e.commitCell(0, cSup, QStringLiteral("2")));
    EXPECT_EQ(p.e.value(0, cImp), 7);
    EXPECT_EQ(any, 2);
}

// The rules of the cell accept an area of "0", and the row check refuses it later, in commitRow.
// The row stays pending, so the user can correct the cell and commit again.
TEST(RowEditor, RowCheckRefusesAndKeepsTheRowPending)
{
    Parcelas p;
    p.e.setRowCheck([&](int row) -> std::optional<Refusal> {
        if (p.e.value(row, cSup).toString() == QLatin1String("0"))
            return Refusal{QStringLiteral("La superficie no puede ser cero")};
        return std::nullopt;
    });
    int committed = 0;
    QObject::connect(&p.e, &RowEditor::rowCommitted, [&](int) { ++committed; });
    ASSERT_TRUE(p.e.commitCell(0, cSup, QStringLiteral("0")));
    EXPECT_FALSE(p.e.commitRow(0));
    EXPECT_EQ(p.prompter.texts(), QStringList{QStringLiteral("La superficie no puede ser cero")});
    EXPECT_TRUE(p.e.rowPending(0));
    // A refused row must not become the source for F9.
    EXPECT_TRUE(p.e.lastCommitted().isEmpty());
    ASSERT_TRUE(p.e.commitCell(0, cSup, QStringLiteral("3")));
    EXPECT_TRUE(p.e.commitRow(0));
    EXPECT_FALSE(p.e.rowPending(0));
    EXPECT_EQ(committed, 1);
    EXPECT_EQ(p.e.lastCommitted().value(cSup), QStringLiteral("3"));
}

TEST(RowEditor, NewRowLineBecomesARowWithDefaultsWhenEdited)
{
    Parcelas p;
    // Row 1 is one past the last row, so it takes no value until the new-row line is switched on.
    EXPECT_FALSE(p.e.commitCell(1, cCod, QStringLiteral("005")));
    p.e.setNewRowLine(true);
    EXPECT_TRUE(p.e.isNewRowLine(1));
    int inserted = -1;
    QObject::connect(&p.e, &RowEditor::rowInserted, [&](int row) { inserted = row; });
    // A refused value on the line makes no row.
    EXPECT_FALSE(p.e.commitCell(1, cCod, QStringLiteral("0055")));
    // "0055" has four characters and the column allows three, so the line stays a line.
    EXPECT_EQ(p.e.rowCount(), 1);
    ASSERT_TRUE(p.e.commitCell(1, cCod, QStringLiteral("005")));
    EXPECT_EQ(inserted, 1);
    ASSERT_EQ(p.e.rowCount(), 2);
    // Columns with a default take it, the edited cell holds its value, and the rest stay invalid
    // QVariants.
    EXPECT_EQ(p.e.row(1), (QVariantList{QStringLiteral("0"), QStringLiteral("005"), QVariant(), 0, QVariant(),
                                        QVariant(), QVariant()}));
    EXPECT_TRUE(p.e.isNewRowLine(2));
    // The step from cPC skips the read-only cImp; from the last column it goes to the first cell
    // of the next line.
    EXPECT_EQ(p.e.nextCell(1, cPC), (QPair<int, int>(1, cLin)));
    EXPECT_EQ(p.e.nextCell(1, cBtn), (QPair<int, int>(2, cSup)));
}

TEST(RowEditor, F9CopiesTheSameColumnOfTheLastCommittedRowThroughTheRules)
{
    Parcelas p;
    p.e.setNewRowLine(true);
    EXPECT_FALSE(p.e.copyFromLast(0, cCod));  // nothing committed yet
    // A row without changes can be committed too, and that makes it the row F9 copies from.
    ASSERT_TRUE(p.e.commitRow(0));
    bool sawCopying = false;
    p.e.setCellCheck([&](int, int column, const QVariant&) -> std::optional<Refusal> {
        // The check can ask copying() to tell a copied value from a typed one; it is true just
        // while the copy runs.
        sawCopying = p.e.copying();
        if (column == cSR) return Refusal{QStringLiteral("No admite regadío")};
        return std::nullopt;
    });
    // Row 1 is still the new-row line, so this copy also creates the row.
    ASSERT_TRUE(p.e.copyFromLast(1, cCod));
    EXPECT_TRUE(sawCopying);
    EXPECT_FALSE(p.e.copying());
    EXPECT_EQ(p.e.value(1, cCod), QStringLiteral("001"));
    EXPECT_FALSE(p.e.copyFromLast(1, cSR));  // the copy runs the cell check
    EXPECT_EQ(p.e.value(1, cSR), QVariant());
    EXPECT_FALSE(p.e.copyFromLast(1, cImp));  // read-only
    // Later commits are what F9 copies next.
    ASSERT_TRUE(p.e.commitRow(1));
    // An empty function removes the check.
    p.e.setCellCheck({});
    ASSERT_TRUE(p.e.commitCell(0, cCod, QStringLiteral("444")));
    ASSERT_TRUE(p.e.commitRow(0));
    ASSERT_TRUE(p.e.copyFromLast(1, cCod));
    EXPECT_EQ(p.e.value(1, cCod), QStringLiteral("444"));
}

// A handler returns a value to be stored through the cell check, or nullopt when there is nothing
// to store.
TEST(RowEditor, DialogAndButtonCellsCallTheirHandlers)
{
    Parcelas p;
    int pressed = 0;
    // The handler captures this by reference, so each assignment below changes what the dialog
    // gives back next.
    std::optional<QVariant> chosen = QStringLiteral("AB");
    p.e.setHandler(cLin, [&](int, int) { return chosen; });
    p.e.setHandler(cBtn, [&](int, int) -> std::optional<QVariant> {
        ++pressed;
        return std::nullopt;
    });
    p.e.setCellCheck([](int, int column, const QVariant& v) -> std::optional<Refusal> {
        if (column == cLin && v.toString() == QLatin1String("ZZ")) return Refusal{QStringLiteral("Línea no válida")};
        return std::nullopt;
    });
    EXPECT_TRUE(p.e.activate(0, cLin));
    EXPECT_EQ(p.e.value(0, cLin), QStringLiteral("AB"));
    chosen = QStringLiteral("ZZ");  // the dialog's value runs the cell check
    EXPECT_FALSE(p.e.activate(0, cLin));
    EXPECT_EQ(p.e.value(0, cLin), QStringLiteral("AB"));
    chosen.reset();  // cancelled
    // True means the cell was handled, not that its value changed.
    EXPECT_TRUE(p.e.activate(0, cLin));
    EXPECT_TRUE(p.e.activate(0, cBtn));
    EXPECT_EQ(pressed, 1);
    EXPECT_FALSE(p.e.activate(0, cCod));  // not a handler cell
}
