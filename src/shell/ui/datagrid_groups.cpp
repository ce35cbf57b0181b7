/*
 * Lets the user group and sort the grid, and turns a heading dragged upwards into a group. The
 * event filter starts a drag that carries the column's index, and a drop on the group box passes
 * that index to addGroup. Group and sort changes share one pattern: copy or build a key list, note
 * the current row, give the list to the model, run afterRebuild and set the row again. Adding or
 * removing a group and changing the sort can then be saved under the grid's object name, with
 * columns counted from 1.
 */
#include "shell/ui/datagrid.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QToolButton>

#include "shell/session/form_settings.h"
#include "shell/text/interaction.h"
#include "shell/ui/window_prompter.h"

// Grouping and sort: the group box, its chips, the heading dragged onto it, and what they save.

namespace {
// Both ends of the drag use this format name: the heading writes the column index under it, and
// the group box accepts a drag only if it finds it.
const char* const kColumnMime = "application/x-surcano-grid-column";
}  // namespace

void DataGrid::setMaxGroups(int n, const QString& refusal)
{
    maxGroups_ = n;
    refusal_ = refusal;
}

bool DataGrid::addGroup(int column, bool userChange)
{
    // Columns are 0-based here, and a dropped index also arrives through this check. An index out
    // of range is refused without a message, as is a column already grouped.
    if (column < 0 || column >= columnCount()) return false;
    QList<GridSortKey> groups = model_->groups();
    for (const GridSortKey& g : groups)
        if (g.column == column) return false;
    // Tested after the duplicate check, so dropping a column that is already a group shows no
    // refusal even when the limit is reached.
    if (groups.size() >= maxGroups_) {
        // The window prompter beeps before a critical message.
        WindowPrompter propio(this);
        (prompter_ ? *prompter_ : propio).message(refusal_, Icon::Critical);
        return false;
    }
    groups.append({column, Qt::AscendingOrder});
    // Read before setGroups, because the model reset there invalidates the view's indexes, the
    // current one included.
    const int row = currentRow();
    model_->setGroups(groups);
    afterRebuild();
    setCurrentRow(row);
    if (userChange) saveGroups();
    return true;
}

void DataGrid::removeGroup(int level, bool userChange)
{
    QList<GridSortKey> groups = model_->groups();
    if (level < 0 || level >= groups.size()) return;
    groups.removeAt(level);
    const int row = currentRow();
    model_->setGroups(groups);
    afterRebuild();
    setCurrentRow(row);
    if (userChange) saveGroups();
}

void DataGrid::reverseGroup(int level, bool)
{
    QList<GridSortKey> groups = model_->groups();
    if (level < 0 || level >= groups.size()) return;
    // Only the direction flips; the group keeps its level, so the nesting of the groups stays the
    // same.
    groups[level].order = groups[level].order == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    const int row = currentRow();
    model_->setGroups(groups);
    afterRebuild();
    setCurrentRow(row);
}

// Steps one column through ascending, descending and unsorted. For column 2 the key list goes from
// {2, ascending} to {2, descending} to empty. Choosing another column starts again at ascending
// and replaces the old key, so at most one key results.
void DataGrid::cycleSort(int column, bool userChange)
{
    if (column < 0 || column >= columnCount()) return;
    const QList<GridSortKey>& keys = model_->sortKeys();
    QList<GridSortKey> next;
    if (keys.isEmpty() || keys.first().column != column)
        next.append({column, Qt::AscendingOrder});
    else if (keys.first().order == Qt::AscendingOrder)
        next.append({column, Qt::DescendingOrder});
    const int row = currentRow();
    model_->setSortKeys(next);
    afterRebuild();
    setCurrentRow(row);
    if (userChange) saveSort();
}

void DataGrid::saveGroups()
{
    // While applying_ is set, nothing is stored and layoutSaved is not emitted; saveSort keeps the
    // same rule.
    if (applying_) return;
    QList<int> columns;
    // Groups on columns 0 and 3 are stored as 1 and 4, outermost first. The directions are not
    // part of this list.
    for (const GridSortKey& g : model_->groups()) columns << g.column + 1;
    FormSettings::saveGroups(objectName(), columns);
    Q_EMIT layoutSaved();
}

void DataGrid::saveSort()
{
    if (applying_) return;
    QList<FormSettings::SortKey> keys;
    // The direction becomes a sign: column 2 sorted descending is stored as {3, -1}.
    for (const GridSortKey& k : model_->sortKeys()) keys.append({k.column + 1, k.order == Qt::AscendingOrder ? 1 : -1});
    FormSettings::saveSort(objectName(), keys);
    Q_EMIT layoutSaved();
}

void DataGrid::refreshGroupBox()
{
    // Chips after the hint, before the stretch.
    while (groupLayout_->count() > 2) {
        // Position 1 is taken each time because the later items move down to fill it. takeAt hands
        // over the layout item but does not destroy its widget, so both are deleted.
        QLayoutItem* item = groupLayout_->takeAt(1);
        delete item->widget();
        delete item;
    }
    const QList<GridSortKey>& groups = model_->groups();
    groupHint_->setVisible(groups.isEmpty());
    for (int level = 0; level < groups.size(); ++level) {
        const GridSortKey& g = groups[level];
        auto* chip = new QToolButton(groupBox_);
        chip->setObjectName(QStringLiteral("grupo%1").arg(level + 1));
        chip->setText(model_->columns()[g.column].caption +
                      (g.order == Qt::AscendingOrder ? QStringLiteral(" ▲") : QStringLiteral(" ▼")));
        chip->setToolButtonStyle(Qt::ToolButtonTextOnly);
        // The level is captured by value, so a button acts on the position its group had when the
        // box was filled. The box must be filled again whenever the groups change.
        connect(chip, &QToolButton::clicked, this, [this, level] { reverseGroup(level, true); });
        auto* remove = new QToolButton(groupBox_);
        remove->setObjectName(QStringLiteral("quitarGrupo%1").arg(level + 1));
        remove->setText(QStringLiteral("×"));
        remove->setAutoRaise(true);
        remove->setToolTip(QStringLiteral("Quitar la agrupación"));
        connect(remove, &QToolButton::clicked, this, [this, level] { removeGroup(level, true); });
        // count() - 1 is the place just before the stretch. With two groups the order becomes
        // hint, chip, remove, chip, remove, stretch.
        groupLayout_->insertWidget(groupLayout_->count() - 1, chip);
        groupLayout_->insertWidget(groupLayout_->count() - 1, remove);
    }
}

bool DataGrid::eventFilter(QObject* watched, QEvent* event)
{
    QHeaderView* header = view_->header();
    if (watched == header->viewport()) {
        if (event->type() == QEvent::MouseButtonPress) {
            auto* e = static_cast<QMouseEvent*>(event);
            // The logical index identifies the column even if the headings are shown in another
            // order. Another mouse button, or a press outside the sections, leaves -1, which rules
            // out a drag.
            pressedSection_ = e->button() == Qt::LeftButton ? header->logicalIndexAt(e->position().toPoint()) : -1;
            pressPos_ = e->position().toPoint();
        } else if (event->type() == QEvent::MouseMove && pressedSection_ >= 0) {
            auto* e = static_cast<QMouseEvent*>(event);
            // The position is relative to the heading's viewport, so a negative y lies above it.
            // At -4 nothing starts yet; at -7 the drag does.
            if ((e->buttons() & Qt::LeftButton) && e->position().y() < -6) {
                // Dragged up out of the heading, towards the group box: end the heading's own move first.
                const int section = pressedSection_;
                // Cleared before the events below, since sendEvent passes through this filter
                // again and exec runs its own event loop. The local copy keeps the column for the
                // drag.
                pressedSection_ = -1;
                QMouseEvent release(QEvent::MouseButtonRelease, QPointF(pressPos_), QPointF(pressPos_), Qt::LeftButton,
                                    Qt::NoButton, Qt::NoModifier);
                QApplication::sendEvent(header->viewport(), &release);
                auto* drag = new QDrag(this);
                auto* mime = new QMimeData;
                mime->setData(QLatin1String(kColumnMime), QByteArray::number(section));
                drag->setMimeData(mime);
                // Blocks until the drag ends; a drop on the group box has by then gone through the
                // branch below.
                drag->exec(Qt::MoveAction);
                return true;
            }
        } else if (event->type() == QEvent::MouseButtonRelease) {
            pressedSection_ = -1;
        }
    } else if (watched == groupBox_) {
        // Enter and move must both be accepted, or Qt delivers no drop. QDragEnterEvent derives
        // from QDragMoveEvent, so one cast serves both.
        if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
            auto* e = static_cast<QDragMoveEvent*>(event);
            if (e->mimeData()->hasFormat(QLatin1String(kColumnMime))) {
                e->acceptProposedAction();
                return true;
            }
        } else if (event->type() == QEvent::Drop) {
            auto* e = static_cast<QDropEvent*>(event);
            if (e->mimeData()->hasFormat(QLatin1String(kColumnMime))) {
                addGroup(e->mimeData()->data(QLatin1String(kColumnMime)).toInt(), true);
                e->acceptProposedAction();
                return true;
            }
        }
    } else if (watched == view_->viewport() && event->type() == QEvent::MouseMove && helpOnHover_) {
        // The event is not consumed, so the view still receives the mouse move.
        showColumnHelp(view_->columnAt(static_cast<QMouseEvent*>(event)->position().toPoint().x()));
    } else if (watched == view_ && event->type() == QEvent::KeyPress) {
        auto* e = static_cast<QKeyEvent*>(event);
        // The order sets the priority: the hook sees each key first, then the keys that leave the
        // grid, then the editor, and last Enter, which activates the current row.
        if (keyHook_ && keyHook_(e, nullptr)) return true;
        if (const std::optional<bool> back = leaveKey(e)) {
            leaveGrid(*back);
            return true;
        }
        if (editor() && editKey(e)) return true;
        if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && currentRow() >= 0) {
            Q_EMIT rowActivated(currentRow());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
