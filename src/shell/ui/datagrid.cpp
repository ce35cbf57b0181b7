/*
 * Wraps a tree view and its model in a grid whose columns can be moved, sized, sorted, wrapped and
 * grouped. Columns and rows go into the model; afterRebuild then restores what a rebuild loses in
 * the view, and fitColumns widens columns to their content. Header signals bring the user's
 * changes back, and those are stored through FormSettings under the grid's objectName. The flag
 * applying_ marks changes made by the code itself, which are not stored, and widthKept_ marks
 * columns whose width must not be fitted. Callers speak of data rows, which the model translates
 * to and from view indexes.
 */
#include "shell/ui/datagrid.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QSet>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>
#include <utility>

#include "shell/session/form_settings.h"

namespace {

// A column whose long texts wrap: each cell's height is its text's at the column's present width (the view asks
// without a width).
class WrapDelegate : public QStyledItemDelegate {
public:
    explicit WrapDelegate(QTreeView* view) : QStyledItemDelegate(view), view_(view) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem o(option);
        // Text is wrapped to the width of this rectangle, so it has to carry the column's width
        // for the height to come out right.
        o.rect = QRect(0, 0, view_->header()->sectionSize(index.column()), 1);
        return QStyledItemDelegate::sizeHint(o, index);
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        option->features |= QStyleOptionViewItem::WrapText;
    }

private:
    QTreeView* view_;
};

}  // namespace

DataGrid::DataGrid(QWidget* parent)
    : QWidget(parent),
      model_(new GridModel(this)),
      view_(new QTreeView(this)),
      groupBox_(new QFrame(this)),
      groupLayout_(new QHBoxLayout(groupBox_)),
      groupHint_(new QLabel(
          QStringLiteral("Arrastre hasta aquí un título de columna para agrupar los elementos por ese criterio."),
          groupBox_)),
      refusal_(QStringLiteral("Sólo se permite agrupar por cuatro campos diferentes"))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    groupBox_->setFrameShape(QFrame::StyledPanel);
    groupBox_->setAcceptDrops(true);
    groupBox_->installEventFilter(this);
    groupLayout_->setContentsMargins(4, 2, 4, 2);
    groupHint_->setEnabled(false);
    groupLayout_->addWidget(groupHint_);
    groupLayout_->addStretch(1);
    layout->addWidget(groupBox_);
    layout->addWidget(view_, 1);

    // Set before the connection to selectionModel() below, because setModel gives the view a new
    // selection model.
    view_->setModel(model_);
    view_->setUniformRowHeights(true);
    view_->setRootIsDecorated(false);
    view_->setAlternatingRowColors(true);
    view_->setSelectionBehavior(QAbstractItemView::SelectRows);
    view_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    view_->setAllColumnsShowFocus(true);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The view's own sorting stays off; a header click goes to cycleSort, and the indicator is set
    // from the model's sort keys in afterRebuild.
    view_->setSortingEnabled(false);
    view_->installEventFilter(this);
    QHeaderView* header = view_->header();
    header->setSectionsMovable(true);
    header->setSectionsClickable(true);
    header->setStretchLastSection(false);
    header->setSortIndicatorShown(true);
    header->setSortIndicator(-1, Qt::AscendingOrder);
    header->viewport()->installEventFilter(this);

    connect(header, &QHeaderView::sectionClicked, this, [this](int logical) { cycleSort(logical, true); });
    connect(header, &QHeaderView::sectionMoved, this, [this] {
        if (applying_) return;
        QList<int> positions;
        // Positions are stored counting from 1, in the order of the logical columns: the last of
        // three columns moved to the front gives 2, 3, 1.
        for (int c = 0; c < columnCount(); ++c) positions << view_->header()->visualIndex(c) + 1;
        FormSettings::saveColumnPositions(objectName(), positions);
        Q_EMIT layoutSaved();
    });
    connect(header, &QHeaderView::sectionResized, this, [this](int logical, int, int size) {
        // Row heights depend on the width whoever changed it, so this comes before the tests that
        // return early.
        if (logical < columnCount() && model_->columns()[logical].wrap) relayoutRows();
        // Hiding a column shrinks it to nothing; that is not a width the user chose.
        if (applying_ || logical >= columnCount() || size == 0) return;
        if (lastFills_ && logical == lastVisibleColumn()) return;  // follows the grid's width
        // From now on fitColumns leaves the column at the width the user gave it.
        if (logical < widthKept_.size()) widthKept_[logical] = true;
        model_->column(logical).widthTwips = FormSettings::toTwips(size);
        FormSettings::saveColumnWidth(objectName(), logical + 1, FormSettings::toTwips(size));
        Q_EMIT layoutSaved();
    });
    connect(view_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current, const QModelIndex& previous) {
                // A column entered shows its help text in the window's help line; a grid out of sight (on
                // another tab, or loaded before it shows) leaves the line alone.
                if (current.column() != previous.column() && current.column() >= 0 &&
                    current.column() < columnCount() && view_->isVisible()) {
                    const QString help = columnHelp(current.column());
                    if (auto* line = window()->findChild<QLabel*>(QStringLiteral("lblMensajes"));
                        line && !help.isEmpty())
                        line->setText(QStringLiteral(" ") + help);
                }
                // Moving between the cells of one row emits nothing. The test on previous lets the
                // first current cell through even when dataRow gives the same number for both
                // indexes.
                if (model_->dataRow(current) != model_->dataRow(previous) || !previous.isValid())
                    Q_EMIT currentRowChanged(model_->dataRow(current));
            });
    // A row changed, added or removed rebuilds the model: its group rows read across the width again and the
    // groups the user had open stay open.
    connect(model_, &QAbstractItemModel::modelAboutToBeReset, this, [this] { openBeforeReset_ = openGroups(); });
    // afterRebuild runs first, so that the groups are reopened on finished rows; exchange empties
    // the list for the next reset.
    connect(model_, &QAbstractItemModel::modelReset, this, [this] {
        afterRebuild();
        reopenGroups(std::exchange(openBeforeReset_, {}));
    });
    connect(view_, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        const int row = model_->dataRow(index);
        if (row >= 0) Q_EMIT rowActivated(row);
    });
    refreshGroupBox();
}

void DataGrid::setColumns(const QList<GridColumn>& columns)
{
    // The former value is put back at the end instead of false, so a call made while applying_ is
    // already set does not clear it early.
    const bool was = applying_;
    applying_ = true;
    model_->setColumns(columns);
    bool wraps = false;
    for (int c = 0; c < columns.size(); ++c) {
        view_->header()->resizeSection(c, FormSettings::toPixels(columns[c].widthTwips));
        view_->setColumnHidden(c, !columns[c].visible);
        auto* before = dynamic_cast<WrapDelegate*>(view_->itemDelegateForColumn(c));
        if (columns[c].wrap && !before) view_->setItemDelegateForColumn(c, new WrapDelegate(view_));
        if (!columns[c].wrap && before) {
            // The view does not own column delegates, so the old one is detached first and then
            // deleted here.
            view_->setItemDelegateForColumn(c, nullptr);
            delete before;
        }
        wraps = wraps || columns[c].wrap;
    }
    // Rows of one height are laid out faster: only a list whose texts wrap gives up on it.
    view_->setUniformRowHeights(!wraps);
    applying_ = was;
    widthKept_ = QList<bool>(columns.size(), false);
    afterRebuild();
    fitColumns();
}

void DataGrid::setRows(const Funciones::RowArray& datos, int rows)
{
    model_->setRows(datos, rows);
    afterRebuild();
    fitColumns();
}

void DataGrid::fitColumns()
{
    QHeaderView* header = view_->header();
    // A long free text must not push the other columns out of sight.
    const int widest = view_->fontMetrics().averageCharWidth() * 60;
    const int rows = std::min(model_->dataRowCount(), kFitRows);
    const bool was = applying_;
    applying_ = true;  // a fitted width is not the user's layout
    for (int c = 0; c < columnCount(); ++c) {
        if ((c < widthKept_.size() && widthKept_[c]) || view_->isColumnHidden(c)) continue;
        int content = 0;
        for (int r = 0; r < rows; ++r) {
            const QModelIndex index = model_->indexOfDataRow(r).siblingAtColumn(c);
            if (index.isValid()) content = std::max(content, view_->sizeHintForIndex(index).width());
        }
        // In a grouped grid the tree indents the leftmost column, and that space is not part of
        // the cell's size hint.
        if (content > 0 && view_->rootIsDecorated() && header->visualIndex(c) == 0) content += view_->indentation();
        // The limit applies to the content and not to the header. With widest at 420 and a short
        // header, a content of 900 asks for 420; a column already 500 wide stays so, because
        // columns are widened here and not narrowed.
        const int needed = std::max(header->sectionSizeHint(c), std::min(content, widest));
        if (needed > header->sectionSize(c)) header->resizeSection(c, needed);
    }
    applying_ = was;
}

void DataGrid::relayoutRows()
{
    // Once the widths have settled: a window being resized moves a filling column many times.
    if (relayoutPending_) return;
    relayoutPending_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before the layout, so that a width changed during it can ask for another
            // one.
            relayoutPending_ = false;
            view_->doItemsLayout();
        },
        Qt::QueuedConnection);
}

void DataGrid::setLastColumnFills(bool on)
{
    // Set before the header call, which may resize the last column at once: the sectionResized
    // handler must already know that this width is not to be stored.
    lastFills_ = on;
    view_->header()->setStretchLastSection(on);
}

int DataGrid::lastVisibleColumn() const
{
    const QHeaderView* header = view_->header();
    // Goes from right to left in the displayed order, which can differ from the logical one; -1
    // means that no column is shown.
    for (int v = header->count() - 1; v >= 0; --v) {
        const int logical = header->logicalIndex(v);
        if (!header->isSectionHidden(logical)) return logical;
    }
    return -1;
}

QList<int> DataGrid::shownColumns() const
{
    // Logical numbers in displayed order: with columns shown as 2, 0, 1 and column 0 hidden, the
    // list is 2, 1.
    QList<int> out;
    const QHeaderView* header = view_->header();
    for (int v = 0; v < header->count(); ++v)
        if (const int logical = header->logicalIndex(v); !header->isSectionHidden(logical)) out << logical;
    return out;
}

int DataGrid::currentRow() const { return model_->dataRow(view_->currentIndex()); }

void DataGrid::setCurrentRow(int dataRow)
{
    const QModelIndex index = model_->indexOfDataRow(dataRow);
    if (!index.isValid()) return;
    view_->setCurrentIndex(index);
    view_->scrollTo(index);
}

QList<int> DataGrid::selectedRows() const
{
    QList<int> out;
    for (const QModelIndex& index : view_->selectionModel()->selectedRows()) {
        const int row = model_->dataRow(index);
        if (row >= 0) out << row;
    }
    // The selection's order depends on how the rows were picked; callers get ascending data rows,
    // without group rows.
    std::sort(out.begin(), out.end());
    return out;
}

int DataGrid::columnPosition(int column) const { return view_->header()->visualIndex(column); }

void DataGrid::moveColumn(int column, int position)
{
    QHeaderView* header = view_->header();
    const int from = header->visualIndex(column);
    if (from < 0 || position < 0 || position >= columnCount() || from == position) return;
    // Emits sectionMoved, so a move made from code is stored like the user's unless applying_ is
    // set.
    header->moveSection(from, position);
}

int DataGrid::columnWidthTwips(int column) const { return FormSettings::toTwips(view_->header()->sectionSize(column)); }

void DataGrid::setColumnWidthTwips(int column, int twips)
{
    // Marked here too, since an unchanged width emits no sectionResized and would leave the column
    // open to fitting.
    if (column >= 0 && column < widthKept_.size()) widthKept_[column] = true;
    view_->header()->resizeSection(column, FormSettings::toPixels(twips));
}

void DataGrid::refresh() { afterRebuild(); }

void DataGrid::setColumnHelpOnHover(bool on)
{
    helpOnHover_ = on;
    hoverColumn_ = -1;
    view_->viewport()->setMouseTracking(on);
    if (on) view_->viewport()->installEventFilter(this);
}

void DataGrid::showColumnHelp(int column)
{
    if (column == hoverColumn_) return;
    hoverColumn_ = column;
    const QString help = columnHelp(column);
    // The grid's tooltip: what the help line shows while the grid has the focus.
    view_->setToolTip(help);
    if (auto* line = window()->findChild<QLabel*>(QStringLiteral("lblMensajes")))
        line->setText(help.isEmpty() ? QString() : QStringLiteral(" ") + help);
}

QStringList DataGrid::openGroups() const
{
    QStringList out;
    std::function<void(const QModelIndex&, const QString&)> walk = [&](const QModelIndex& parent, const QString& path) {
        const int n = model_->rowCount(parent);
        for (int r = 0; r < n; ++r) {
            const QModelIndex child = model_->index(r, 0, parent);
            if (!model_->isGroupRow(child)) return;
            if (!view_->isExpanded(child)) continue;
            // The key is the path of captions, so equal captions under different parents stay
            // apart: B under A differs from B under C. A closed group is skipped together with
            // whatever is open inside it.
            const QString key = path + QChar(0x1f) + child.data().toString();
            out << key;
            walk(child, key);
        }
    };
    if (!model_->groups().isEmpty()) walk(QModelIndex(), QString());
    return out;
}

void DataGrid::reopenGroups(const QStringList& captions)
{
    if (captions.isEmpty() || model_->groups().isEmpty()) return;
    const QSet<QString> open(captions.cbegin(), captions.cend());
    std::function<void(const QModelIndex&, const QString&)> walk = [&](const QModelIndex& parent, const QString& path) {
        const int n = model_->rowCount(parent);
        for (int r = 0; r < n; ++r) {
            const QModelIndex child = model_->index(r, 0, parent);
            if (!model_->isGroupRow(child)) return;
            const QString key = path + QChar(0x1f) + child.data().toString();
            // A group whose captions changed is not found and stays as it is. Descending through
            // opened groups is enough, because openGroups notes a group only under open parents.
            if (!open.contains(key)) continue;
            view_->expand(child);
            walk(child, key);
        }
    };
    walk(QModelIndex(), QString());
}

void DataGrid::setGroupBoxVisible(bool visible) { groupBox_->setVisible(visible); }

void DataGrid::afterRebuild()
{
    const bool grouped = !model_->groups().isEmpty();
    view_->setRootIsDecorated(grouped);
    if (grouped) {
        // Group rows read across the whole width.
        std::function<void(const QModelIndex&)> mark = [&](const QModelIndex& parent) {
            const int n = model_->rowCount(parent);
            for (int r = 0; r < n; ++r) {
                const QModelIndex child = model_->index(r, 0, parent);
                if (!model_->isGroupRow(child)) return;
                // Spanning is kept by the view, not the model, and so has to be set again after a
                // rebuild.
                view_->setFirstColumnSpanned(r, parent, true);
                mark(child);
            }
        };
        mark(QModelIndex());
        if (groupsExpanded_) view_->expandAll();
    }
    const QList<GridSortKey>& keys = model_->sortKeys();
    // The header has a single arrow, so it shows the first sort key; -1 takes it away when nothing
    // is sorted.
    view_->header()->setSortIndicator(keys.isEmpty() ? -1 : keys.first().column,
                                      keys.isEmpty() ? Qt::AscendingOrder : keys.first().order);
    refreshGroupBox();
}
