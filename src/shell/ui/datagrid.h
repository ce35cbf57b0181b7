#pragma once

#include <QList>
#include <QString>
#include <QTreeView>
#include <QWidget>
#include <functional>
#include <optional>

#include "shell/ui/datagrid_model.h"

class Prompter;
class QFrame;
class QHBoxLayout;
class QKeyEvent;
class QLabel;
class RowEditor;

// A data grid: the group box above (drop a column heading there to group by it; click a group to reverse its
// order) and the rows below. The user's changes of column order, widths, sort and grouping are kept in the
// settings section named after the grid (its objectName) as they happen.
class DataGrid : public QWidget {
    Q_OBJECT
public:
    explicit DataGrid(QWidget* parent = nullptr);
    // An open cell editor goes first, committing nothing.
    ~DataGrid() override;

    GridModel* model() const { return model_; }
    QTreeView* view() const { return view_; }

    // Columns start at their designed width, widened to their heading (see setRows for the values).
    void setColumns(const QList<GridColumn>& columns);
    int columnCount() const { return model_->columnCountTotal(); }
    int columnIndex(const QString& key) const { return model_->columnIndex(key); }
    // Loads rows (field by row) and makes the first row current. A column is widened, never narrowed, to show its
    // heading and the widest value of the first kFitRows rows, unless its width came from a saved layout or the
    // user (setColumnWidthTwips, or a resize of the heading).
    void setRows(const Funciones::RowArray& datos, int rows);
    static constexpr int kFitRows = 50;
    int rowCount() const { return model_->dataRowCount(); }

    // The current data row; -1 when none.
    int currentRow() const;
    void setCurrentRow(int dataRow);
    QList<int> selectedRows() const;

    // Groups by a column (0-based), ascending, unless the grid already has its maximum of groups (refused with a
    // beep and the message). True when the grouping was added.
    bool addGroup(int column, bool userChange = false);
    void removeGroup(int level, bool userChange = false);
    void reverseGroup(int level, bool userChange = false);
    // A heading click: that column alone, its order going none -> ascending -> descending -> none.
    void cycleSort(int column, bool userChange = false);

    int maxGroups() const { return maxGroups_; }
    void setMaxGroups(int n, const QString& refusal);
    // Who shows the refusal; without one, a message box.
    void setPrompter(Prompter* prompter) { prompter_ = prompter; }

    // Visual position (0-based) and width in twips of a column.
    int columnPosition(int column) const;
    void moveColumn(int column, int position);
    int columnWidthTwips(int column) const;
    // A saved width: loading rows leaves it as it is.
    void setColumnWidthTwips(int column, int twips);

    // Whether group rows open as they are made (the default); a list of many groups opens only the current row's.
    void setGroupsExpanded(bool expanded) { groupsExpanded_ = expanded; }

    // Lists that are never grouped leave the group box out.
    void setGroupBoxVisible(bool visible);
    // The last visible column takes the width the others leave free (its width is then not kept as the user's).
    void setLastColumnFills(bool on);

    // After the model's grouping or sort was changed directly: group rows, sort mark and group box again.
    void refresh();

    // Editable mode, after setColumns: the editor's rows, typed into through editors made from its column rules.
    // Enter and Tab commit the cell and go to the editor's next cell, Shift+Tab to the one before, through the
    // columns in the order they show; F9 copies from the last committed row, Enter, F4, Alt+Down, the space bar or
    // a double click on a dialog or button cell calls its handler, and leaving a changed row runs the row check (a
    // refused row keeps the current cell, or goes to the one its refusal names). On a list cell typing chooses the
    // entry (RowEditor::choiceFor), F4 or Alt+Down opens the list. The grid is not grouped while editable.
    void setEditor(RowEditor* editor);
    RowEditor* editor() const { return model_->editor(); }
    // The editor's new-row line offered (the cursor going to its first editable cell) or dropped (the cursor staying
    // on its row, or the last one).
    void offerNewRowLine(bool on);
    // The editor's next cell after that one (backwards: the one before) becomes current.
    void goToNextCell(int dataRow, int column, bool backwards = false);
    // The cell being edited, if any, committed as Enter commits it (a command about to read the rows calls it
    // first). False when its value was refused: the editor then stays open.
    bool commitEdit();
    // The grid takes the focus on the cell (the one a refusal names).
    void focusCell(int dataRow, int column);

    // Ctrl+Tab and Ctrl+Shift+Tab leave any grid, a cell being edited committed first: the focus goes to the next
    // (previous) control of the window outside the grid. True (backwards) or false for those keys; none otherwise.
    static std::optional<bool> leaveKey(const QKeyEvent* event);
    void leaveGrid(bool backwards);
    // A column's help text as the help line shows it: a dialog or button cell names the key that opens it (Enter,
    // F4, Alt+Down or the space bar).
    QString columnHelp(int column) const;

    // While set, changes are not written to the settings (a layout being applied).
    void setApplyingLayout(bool on) { applying_ = on; }

    // A key pressed in the grid or in its cell editor goes first to the hook, with the cell editor when one is open;
    // true: the key is taken.
    using KeyHook = std::function<bool(QKeyEvent* event, QWidget* cellEditor)>;
    void setKeyHook(KeyHook hook) { keyHook_ = std::move(hook); }
    const KeyHook& keyHook() const { return keyHook_; }
    // The editor open on the current cell, if any.
    QWidget* cellEditor() const;
    // The focus leaving the grid for another control of its window while a cell is edited commits the cell as Enter
    // would; a refused value keeps the cell in editing and the focus in it.
    void setHoldsRefusedCell(bool on) { holdsRefused_ = on; }
    bool holdsRefusedCell() const { return holdsRefused_; }
    // The help text of the column under the pointer becomes the grid's tooltip and shows in the window's help line.
    void setColumnHelpOnHover(bool on);

Q_SIGNALS:
    void currentRowChanged(int dataRow);
    void rowActivated(int dataRow);
    void layoutSaved();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refreshGroupBox();
    void saveGroups();
    void saveSort();
    void afterRebuild();
    // The captions of the open group rows (a path of captions for a nested one), and opening them again.
    QStringList openGroups() const;
    void reopenGroups(const QStringList& captions);
    void fitColumns();
    // The rows' heights worked out again: a wrapping column's width changed.
    void relayoutRows();
    int lastVisibleColumn() const;
    bool editKey(QKeyEvent* event);
    // The columns shown, in the order they show.
    QList<int> shownColumns() const;
    void leaveRow(const QModelIndex& current, const QModelIndex& previous);
    void showColumnHelp(int column);

    GridModel* model_;
    QTreeView* view_;
    QFrame* groupBox_;
    QHBoxLayout* groupLayout_;
    QLabel* groupHint_;
    int maxGroups_ = 4;
    QString refusal_;
    Prompter* prompter_ = nullptr;
    bool applying_ = false;
    bool groupsExpanded_ = true;
    bool lastFills_ = false;
    bool relayoutPending_ = false;
    QList<bool> widthKept_;    // per column: width from a saved layout or the user
    int pressedSection_ = -1;  // heading pressed, for a drag to the group box
    QPoint pressPos_;
    bool returning_ = false;  // going back to a row whose check refused
    KeyHook keyHook_;
    bool holdsRefused_ = false;
    bool helpOnHover_ = false;
    int hoverColumn_ = -1;  // the column whose help the pointer showed last
    QStringList openBeforeReset_;
};
