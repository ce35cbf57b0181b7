#include "shell/ui/datagrid.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QStyledItemDelegate>
#include <algorithm>

#include "shell/text/cp1252.h"
#include "shell/text/row_editor.h"
#include "shell/text/spanish_text.h"

// Editable mode: thin editors made from the row editor's column rules; every commit goes through the row editor.

namespace {

bool isBacktab(const QKeyEvent* event)
{
    return event->key() == Qt::Key_Backtab || (event->key() == Qt::Key_Tab && (event->modifiers() & Qt::ShiftModifier));
}

// The cells whose handler opens a dialog (or does what their button says).
bool opensDialog(EditKind kind) { return kind == EditKind::Dialog || kind == EditKind::Button; }

// The key a dialog cell's help line names.
const QString kDialogKey = QStringLiteral("(F4)");

class GridEditDelegate : public QStyledItemDelegate {
public:
    explicit GridEditDelegate(DataGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        RowEditor* e = grid_->editor();
        const int row = grid_->model()->dataRow(index);
        if (!e || !e->startEdit(row, index.column())) return nullptr;
        const EditColumn& c = e->columns()[index.column()];
        if (c.kind == EditKind::List) {
            auto* box = new QComboBox(parent);
            for (const auto& [value, text] : c.choices) box->addItem(text, value);
            return box;
        }
        if (c.kind != EditKind::Text) return nullptr;
        auto* line = new QLineEdit(parent);
        line->setFrame(false);
        if (c.maxLength > 0) line->setMaxLength(c.maxLength);
        if (c.upperCase)
            connect(line, &QLineEdit::textEdited, line, [line](const QString& t) {
                const int pos = line->cursorPosition();
                line->setText(Cp1252::toUpper(t));
                line->setCursorPosition(pos);
            });
        if (!c.allowedChars.isEmpty())
            line->setValidator(new QRegularExpressionValidator(
                QRegularExpression(QStringLiteral("[%1]*").arg(QRegularExpression::escape(c.allowedChars))), line));
        return line;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        // An editor starts from the editor's start value; later refreshes show the cell's own.
        const int row = grid_->model()->dataRow(index);
        const bool opening = !editor->property(kStarted).toBool();
        editor->setProperty(kStarted, true);
        const QVariant v = opening && grid_->editor() ? grid_->editor()->startValue(row, index.column())
                                                      : grid_->model()->value(row, index.column());
        if (auto* box = qobject_cast<QComboBox*>(editor))
            box->setCurrentIndex(box->findData(v.toString()));
        else if (auto* line = qobject_cast<QLineEdit*>(editor))
            line->setText(SpanishText::valueText(v));
    }

    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        model->setData(index, editedValue(editor), Qt::EditRole);
    }

    // A list shows its entries whole: in a narrow column it is as wide as its widest entry, within the grid.
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override
    {
        QStyledItemDelegate::updateEditorGeometry(editor, option, index);
        auto* box = qobject_cast<QComboBox*>(editor);
        if (!box) return;
        QRect r = box->geometry();
        const int room = box->parentWidget()->width() - r.left();
        r.setWidth(std::max(r.width(), std::min(box->sizeHint().width(), room)));
        box->setGeometry(r);
    }

    // Commits the editor's value as Enter does; refused, the editor stays open on the cell with what was typed,
    // and keeps the focus.
    bool commit(QWidget* editor, int row, int column)
    {
        RowEditor* e = grid_->editor();
        const QPointer<QWidget> vivo(editor);  // a handler may have reloaded the grid meanwhile
        checking_ = true;
        const bool accepted = e->commitCell(row, column, editedValue(editor));
        checking_ = false;
        if (!vivo) return accepted;
        if (!accepted) {
            editor->setFocus();
            return false;
        }
        Q_EMIT closeEditor(editor, NoHint);
        return true;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* editor = qobject_cast<QWidget*>(watched);
        // The refusal's message takes the focus: that is not the user leaving the cell, which would commit again.
        if (editor && checking_ && event->type() == QEvent::FocusOut) return false;
        if (editor && event->type() == QEvent::FocusOut && grid_->holdsRefusedCell() &&
            leavesGrid(editor, static_cast<QFocusEvent*>(event)->reason())) {
            // Committed as Enter commits it; refused, the commit has given the editor the focus back.
            const QModelIndex at = grid_->view()->currentIndex();
            commit(editor, grid_->model()->dataRow(at), at.column());
            return true;
        }
        if (!editor || event->type() != QEvent::KeyPress) return QStyledItemDelegate::eventFilter(watched, event);
        if (const DataGrid::KeyHook& hook = grid_->keyHook(); hook && hook(static_cast<QKeyEvent*>(event), editor))
            return true;
        const int key = static_cast<QKeyEvent*>(event)->key();
        RowEditor* e = grid_->editor();
        if (!e) return QStyledItemDelegate::eventFilter(watched, event);
        const QModelIndex at = grid_->view()->currentIndex();
        const int row = grid_->model()->dataRow(at);
        if (const std::optional<bool> back = DataGrid::leaveKey(static_cast<QKeyEvent*>(event))) {
            // A refused value keeps the editor open with what was typed, and the focus.
            if (commit(editor, row, at.column())) grid_->leaveGrid(*back);
            return true;
        }
        if (key == Qt::Key_F9) {
            if (e->copyFromLast(row, at.column())) Q_EMIT closeEditor(editor, NoHint);
            return true;
        }
        if (auto* box = qobject_cast<QComboBox*>(editor);
            box && choose(box, static_cast<QKeyEvent*>(event), at.column()))
            return true;
        const bool back = isBacktab(static_cast<QKeyEvent*>(event));
        if (key != Qt::Key_Return && key != Qt::Key_Enter && key != Qt::Key_Tab && !back)
            return QStyledItemDelegate::eventFilter(watched, event);
        // A refused value keeps the editor open with what was typed.
        const int column = at.column();
        if (!commit(editor, row, column)) return true;
        grid_->goToNextCell(row, column, back);  // a new-row line that became a row has moved the current index
        return true;
    }

private:
    // A key typed on a list chooses the entry that what was typed on this editor so far chooses, else the one the
    // key alone does; nothing chosen, the value stays. A space before anything is typed still opens the list.
    bool choose(QComboBox* box, QKeyEvent* event, int column) const
    {
        const QString text = event->text();
        if (text.isEmpty() || !text.front().isPrint() || (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
            return false;
        QString typed = box->property(kTyped).toString();
        if (typed.isEmpty() && text == QLatin1String(" ")) return false;
        typed += text;
        int choice = grid_->editor()->choiceFor(column, typed);
        if (choice < 0) choice = grid_->editor()->choiceFor(column, typed = text);
        box->setProperty(kTyped, choice < 0 ? QString() : typed);
        if (choice >= 0 && choice < box->count()) box->setCurrentIndex(choice);
        return true;
    }

    // The focus gone to another control of the grid's window, outside the grid.
    bool leavesGrid(QWidget* editor, Qt::FocusReason reason) const
    {
        if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason) return false;
        QWidget* now = QApplication::focusWidget();
        if (!now || now == editor || editor->isAncestorOf(now) || grid_->isAncestorOf(now)) return false;
        return grid_->window()->isAncestorOf(now);
    }

    static QVariant editedValue(QWidget* editor)
    {
        if (auto* box = qobject_cast<QComboBox*>(editor)) return box->currentData();
        if (auto* line = qobject_cast<QLineEdit*>(editor)) return line->text();
        return {};
    }

    DataGrid* grid_;
    bool checking_ = false;
    static constexpr const char* kStarted = "surcanoEditorStarted";
    static constexpr const char* kTyped = "surcanoTyped";
};

}  // namespace

void DataGrid::setEditor(RowEditor* editor)
{
    model_->setEditor(editor);
    view_->setItemDelegate(new GridEditDelegate(this));
    view_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                           QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    view_->setSelectionMode(QAbstractItemView::SingleSelection);
    view_->setSelectionBehavior(QAbstractItemView::SelectItems);
    setGroupBoxVisible(false);
    afterRebuild();
    connect(view_->selectionModel(), &QItemSelectionModel::currentChanged, this, &DataGrid::leaveRow);
    // An editor that goes before the grid (a window's member) leaves it read-only: a cell editor still open when the
    // window closes commits nowhere.
    connect(editor, &QObject::destroyed, this, [this] { model_->setEditor(nullptr); });
    connect(editor, &RowEditor::rowsReset, this, [this] {
        afterRebuild();
        fitColumns();
    });
    connect(view_, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        if (this->editor()) this->editor()->activate(model_->dataRow(index), index.column());
    });
}

// A cell editor still open closes, uncommitted, while the grid is whole: as it goes (the focus it loses as the grid
// hides) it would reach the delegate, and through it a grid half destroyed.
DataGrid::~DataGrid()
{
    if (QWidget* abierto = cellEditor()) Q_EMIT view_->itemDelegate()->closeEditor(abierto);
}

QWidget* DataGrid::cellEditor() const
{
    const QModelIndex at = view_->currentIndex();
    return at.isValid() ? view_->indexWidget(at) : nullptr;
}

bool DataGrid::commitEdit()
{
    const QModelIndex at = view_->currentIndex();
    QWidget* w = at.isValid() ? view_->indexWidget(at) : nullptr;
    auto* delegate = dynamic_cast<GridEditDelegate*>(view_->itemDelegate());
    if (!w || !delegate || !editor()) return true;
    return delegate->commit(w, model_->dataRow(at), at.column());
}

void DataGrid::leaveRow(const QModelIndex& current, const QModelIndex& previous)
{
    RowEditor* e = editor();
    const int left = model_->dataRow(previous);
    if (!e || returning_ || left < 0 || model_->dataRow(current) == left || !e->rowPending(left)) return;
    if (e->commitRow(left)) return;
    const int named = e->lastRefusal() ? e->lastRefusal()->column : -1;
    returning_ = true;
    view_->selectionModel()->setCurrentIndex(
        model_->indexOfDataRow(left).siblingAtColumn(named >= 0 ? named : previous.column()),
        QItemSelectionModel::ClearAndSelect);
    returning_ = false;
}

void DataGrid::focusCell(int dataRow, int column)
{
    const QModelIndex row = model_->indexOfDataRow(dataRow);
    if (!row.isValid() || column < 0 || column >= columnCount()) return;
    view_->setFocus(Qt::OtherFocusReason);
    view_->selectionModel()->setCurrentIndex(row.siblingAtColumn(column), QItemSelectionModel::ClearAndSelect);
    view_->scrollTo(row.siblingAtColumn(column));
}

std::optional<bool> DataGrid::leaveKey(const QKeyEvent* event)
{
    if (!(event->modifiers() & Qt::ControlModifier)) return std::nullopt;
    if (event->key() != Qt::Key_Tab && event->key() != Qt::Key_Backtab) return std::nullopt;
    return isBacktab(event);
}

void DataGrid::leaveGrid(bool backwards)
{
    // The window's focus chain from the grid on, as Tab would go through it, past the grid's own widgets.
    for (QWidget* w = backwards ? previousInFocusChain() : nextInFocusChain(); w && w != this;
         w = backwards ? w->previousInFocusChain() : w->nextInFocusChain()) {
        if (isAncestorOf(w) || w->window() != window() || !(w->focusPolicy() & Qt::TabFocus) || !w->isEnabled() ||
            !w->isVisible())
            continue;
        w->setFocus(backwards ? Qt::BacktabFocusReason : Qt::TabFocusReason);
        return;
    }
}

QString DataGrid::columnHelp(int column) const
{
    if (column < 0 || column >= columnCount()) return {};
    const QString help = model_->columns()[column].helpText;
    const RowEditor* e = editor();
    if (!e || column >= e->columnCount() || !opensDialog(e->columns()[column].kind)) return help;
    return help.isEmpty() ? kDialogKey : help + QLatin1Char(' ') + kDialogKey;
}

void DataGrid::offerNewRowLine(bool on)
{
    RowEditor* e = editor();
    if (!e || e->hasNewRowLine() == on) return;
    const int row = currentRow();
    const int column = view_->currentIndex().column();
    e->setNewRowLine(on);
    // The model shows the line (or drops it) once it reads the rows again; a row being edited stays pending.
    model_->loadFromEditor();
    afterRebuild();
    if (!on) {
        if (e->rowCount() > 0)
            view_->setCurrentIndex(
                model_->indexOfDataRow(qBound(0, row, e->rowCount() - 1)).siblingAtColumn(qMax(0, column)));
        return;
    }
    int first = 0;
    while (first < e->columnCount() && !e->canEdit(e->rowCount(), first)) ++first;
    view_->setCurrentIndex(model_->index(model_->rowCount() - 1, first < e->columnCount() ? first : 0));
}

void DataGrid::goToNextCell(int dataRow, int column, bool backwards)
{
    const auto [row, next] = editor()->nextCell(dataRow, column, shownColumns(), backwards);
    if (row < 0) return;
    const QModelIndex to = row < model_->dataRowCount() ? model_->indexOfDataRow(row).siblingAtColumn(next)
                                                        : model_->index(model_->rowCount() - 1, next);
    view_->selectionModel()->setCurrentIndex(to, QItemSelectionModel::ClearAndSelect);
}

bool DataGrid::editKey(QKeyEvent* event)
{
    const QModelIndex at = view_->currentIndex();
    const int row = model_->dataRow(at);
    if (row < 0) return false;
    const EditKind kind =
        at.column() < editor()->columnCount() ? editor()->columns()[at.column()].kind : EditKind::None;
    switch (event->key()) {
    case Qt::Key_F9: editor()->copyFromLast(row, at.column()); return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (opensDialog(kind)) {
            editor()->activate(row, at.column());
            return true;
        }
        goToNextCell(row, at.column());
        return true;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: goToNextCell(row, at.column(), isBacktab(event)); return true;
    case Qt::Key_F4:
    case Qt::Key_Down:
    case Qt::Key_Space: {
        const Qt::KeyboardModifiers opens = event->key() == Qt::Key_Down ? Qt::AltModifier : Qt::NoModifier;
        if (event->modifiers() != opens) return false;
        if (opensDialog(kind)) {
            editor()->activate(row, at.column());
            return true;
        }
        if (kind != EditKind::List || event->key() == Qt::Key_Space) return false;
        view_->edit(at);
        if (auto* box = qobject_cast<QComboBox*>(cellEditor())) box->showPopup();
        return true;
    }
    default: return false;
    }
}
