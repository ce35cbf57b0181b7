#include "shell/ui/datagrid.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFont>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>
#include <numeric>

#include "shell/session/form_settings.h"
#include "shell/text/interaction.h"
#include "shell/text/spanish_collation.h"
#include "shell/text/spanish_text.h"

namespace {
const char* const kColumnMime = "application/x-surcano-grid-column";

bool isBlank(const QVariant& v)
{
    return v.isNull() || !v.isValid() || (v.typeId() == QMetaType::QString && v.toString().isEmpty());
}

bool isNumeric(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Double: case QMetaType::Float: case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

int compareValues(const QVariant& a, const QVariant& b)
{
    const bool ea = isBlank(a), eb = isBlank(b);
    if (ea || eb) return ea == eb ? 0 : (ea ? -1 : 1);
    if (isNumeric(a) && isNumeric(b)) {
        const double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (a.typeId() == QMetaType::QDate && b.typeId() == QMetaType::QDate) {
        const QDate x = a.toDate(), y = b.toDate();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    const QString x = a.toString(), y = b.toString();
    const int c = SpanishCollation::compare(x, y);
    return c != 0 ? c : x.compare(y);
}
}  // namespace

// ---- model

GridModel::GridModel(QObject* parent) : QAbstractItemModel(parent) { rebuild(); }

void GridModel::setColumns(const QList<GridColumn>& columns)
{
    beginResetModel();
    columns_ = columns;
    groups_.clear();
    sort_.clear();
    rebuild();
    endResetModel();
}

int GridModel::columnIndex(const QString& key) const
{
    for (int i = 0; i < columns_.size(); ++i)
        if (columns_[i].key.compare(key, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

void GridModel::setRows(const Funciones::RowArray& datos, int rows)
{
    beginResetModel();
    data_ = datos;
    rowCount_ = std::max(0, rows);
    rebuild();
    endResetModel();
}

QVariant GridModel::value(int dataRow, int column) const
{
    if (column < 0 || column >= data_.size() || dataRow < 0) return {};
    const QVariantList& field = data_[column];
    return dataRow < field.size() ? field[dataRow] : QVariant();
}

void GridModel::setValue(int dataRow, int column, const QVariant& value)
{
    if (column < 0 || dataRow < 0 || dataRow >= rowCount_) return;
    while (data_.size() <= column) data_.append(QVariantList());
    QVariantList& field = data_[column];
    while (field.size() <= dataRow) field.append(QVariant());
    field[dataRow] = value;
    const auto touches = [column](const QList<GridSortKey>& keys) {
        return std::any_of(keys.begin(), keys.end(), [column](const GridSortKey& k) { return k.column == column; });
    };
    if (touches(groups_) || touches(sort_)) {
        beginResetModel();
        rebuild();
        endResetModel();
        return;
    }
    const QModelIndex at = indexOfDataRow(dataRow);
    if (at.isValid()) Q_EMIT dataChanged(at.siblingAtColumn(column), at.siblingAtColumn(column));
}

void GridModel::appendRow(const QVariantList& values)
{
    beginResetModel();
    const int columns = std::max<int>(static_cast<int>(values.size()), static_cast<int>(data_.size()));
    while (data_.size() < columns) data_.append(QVariantList());
    for (int c = 0; c < columns; ++c) {
        QVariantList& field = data_[c];
        while (field.size() < rowCount_) field.append(QVariant());
        field.append(c < values.size() ? values[c] : QVariant());
    }
    ++rowCount_;
    rebuild();
    endResetModel();
}

void GridModel::removeDataRow(int dataRow)
{
    if (dataRow < 0 || dataRow >= rowCount_) return;
    beginResetModel();
    for (QVariantList& field : data_)
        if (dataRow < field.size()) field.removeAt(dataRow);
    --rowCount_;
    if (rowCount_ == 0) data_ = Funciones::RowArray();
    rebuild();
    endResetModel();
}

void GridModel::updateRow(int dataRow, const QVariantList& values)
{
    if (dataRow < 0 || dataRow >= rowCount_) return;
    beginResetModel();
    while (data_.size() < values.size()) data_.append(QVariantList());
    for (int c = 0; c < values.size(); ++c) {
        QVariantList& field = data_[c];
        while (field.size() <= dataRow) field.append(QVariant());
        field[dataRow] = values[c];
    }
    rebuild();
    endResetModel();
}

void GridModel::setGroups(const QList<GridSortKey>& groups)
{
    beginResetModel();
    groups_ = groups;
    rebuild();
    endResetModel();
}

void GridModel::setSortKeys(const QList<GridSortKey>& keys)
{
    beginResetModel();
    sort_ = keys;
    rebuild();
    endResetModel();
}

int GridModel::compare(int a, int b, int column) const { return compareValues(value(a, column), value(b, column)); }

void GridModel::rebuild()
{
    std::vector<int> order(static_cast<size_t>(rowCount_));
    std::iota(order.begin(), order.end(), 0);
    QList<GridSortKey> keys = groups_;
    keys.append(sort_);
    if (!keys.isEmpty()) {
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            for (const GridSortKey& k : keys) {
                const int c = compare(a, b, k.column);
                if (c != 0) return k.order == Qt::AscendingOrder ? c < 0 : c > 0;
            }
            return false;
        });
    }

    nodes_.clear();
    nodes_.push_back(Node{});
    leafNode_.assign(static_cast<size_t>(rowCount_), 0);
    leafPosition_.assign(static_cast<size_t>(rowCount_), 0);
    const int levels = static_cast<int>(groups_.size());
    std::vector<int> open(static_cast<size_t>(levels), -1);  // node open at each level
    int previous = -1;
    for (int row : order) {
        // The first level whose value changes opens new groups from there down.
        int from = levels;
        for (int l = 0; l < levels; ++l) {
            if (previous < 0 || compare(previous, row, groups_[l].column) != 0) {
                from = l;
                break;
            }
        }
        for (int l = from; l < levels; ++l) {
            const int parentId = l == 0 ? 0 : open[static_cast<size_t>(l - 1)];
            Node node;
            node.parent = parentId;
            node.level = l;
            node.value = value(row, groups_[l].column);
            node.rowInParent = static_cast<int>(nodes_[static_cast<size_t>(parentId)].groups.size());
            nodes_.push_back(node);
            const int id = static_cast<int>(nodes_.size()) - 1;
            nodes_[static_cast<size_t>(parentId)].groups.push_back(id);
            open[static_cast<size_t>(l)] = id;
        }
        const int holder = levels == 0 ? 0 : open[static_cast<size_t>(levels - 1)];
        Node& h = nodes_[static_cast<size_t>(holder)];
        leafNode_[static_cast<size_t>(row)] = holder;
        leafPosition_[static_cast<size_t>(row)] = static_cast<int>(h.leaves.size());
        h.leaves.push_back(row);
        for (int id = holder; id >= 0; id = nodes_[static_cast<size_t>(id)].parent) ++nodes_[static_cast<size_t>(id)].count;
        previous = row;
    }
}

int GridModel::nodeOf(const QModelIndex& index) const
{
    if (!index.isValid()) return 0;
    const Node& p = nodes_[static_cast<size_t>(index.internalId())];
    if (p.groups.empty()) return -1;
    return p.groups[static_cast<size_t>(index.row())];
}

int GridModel::dataRow(const QModelIndex& index) const
{
    if (!index.isValid() || index.model() != this) return -1;
    const Node& p = nodes_[static_cast<size_t>(index.internalId())];
    if (!p.groups.empty() || index.row() >= static_cast<int>(p.leaves.size())) return -1;
    return p.leaves[static_cast<size_t>(index.row())];
}

bool GridModel::isGroupRow(const QModelIndex& index) const { return index.isValid() && nodeOf(index) > 0; }

QModelIndex GridModel::indexOfDataRow(int row) const
{
    if (row < 0 || row >= rowCount_) return {};
    return createIndex(leafPosition_[static_cast<size_t>(row)], 0, quintptr(leafNode_[static_cast<size_t>(row)]));
}

QModelIndex GridModel::firstDataIndex() const
{
    int id = 0;
    while (!nodes_[static_cast<size_t>(id)].groups.empty()) id = nodes_[static_cast<size_t>(id)].groups.front();
    const Node& n = nodes_[static_cast<size_t>(id)];
    if (n.leaves.empty()) return {};
    return indexOfDataRow(n.leaves.front());
}

QModelIndex GridModel::index(int row, int column, const QModelIndex& parent) const
{
    if (row < 0 || column < 0 || column >= columns_.size()) return {};
    const int pid = nodeOf(parent);
    if (pid < 0) return {};
    const Node& p = nodes_[static_cast<size_t>(pid)];
    const size_t size = p.groups.empty() ? p.leaves.size() : p.groups.size();
    if (static_cast<size_t>(row) >= size) return {};
    return createIndex(row, column, quintptr(pid));
}

QModelIndex GridModel::parent(const QModelIndex& child) const
{
    if (!child.isValid()) return {};
    const int pid = static_cast<int>(child.internalId());
    if (pid == 0) return {};
    const Node& n = nodes_[static_cast<size_t>(pid)];
    return createIndex(n.rowInParent, 0, quintptr(n.parent));
}

int GridModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid() && parent.column() != 0) return 0;
    const int id = nodeOf(parent);
    if (id < 0) return 0;
    const Node& n = nodes_[static_cast<size_t>(id)];
    return static_cast<int>(n.groups.empty() ? n.leaves.size() : n.groups.size());
}

int GridModel::columnCount(const QModelIndex&) const { return static_cast<int>(columns_.size()); }

QString GridModel::groupText(const Node& node) const
{
    const GridColumn& c = columns_[groups_[node.level].column];
    const QString v = isBlank(node.value) ? emptyGroupCaption() : SpanishText::valueText(node.value);
    return c.caption + QStringLiteral(": ") + v;
}

QVariant GridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid()) return {};
    const int group = nodeOf(index);
    if (group > 0) {
        if (index.column() != 0) return {};
        if (role == Qt::DisplayRole) return groupText(nodes_[static_cast<size_t>(group)]);
        if (role == Qt::FontRole) {
            QFont f;
            f.setBold(true);
            return f;
        }
        return {};
    }
    const int row = dataRow(index);
    if (row < 0) return {};
    const GridColumn& c = columns_[index.column()];
    if (c.checkBox) {
        if (role == Qt::CheckStateRole)
            return SpanishText::toBoolean(value(row, index.column())).value_or(false) ? Qt::Checked : Qt::Unchecked;
        if (role == Qt::DisplayRole) return {};
    }
    switch (role) {
    case Qt::DisplayRole: {
        const QVariant v = value(row, index.column());
        if (!c.format.isEmpty() && isNumeric(v)) return SpanishText::format(v.toDouble(), c.format);
        return SpanishText::valueText(v);
    }
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(c.alignment);
    default:
        return {};
    }
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= columns_.size()) return {};
    if (role == Qt::DisplayRole) return columns_[section].caption;
    if (role == Qt::ToolTipRole && !columns_[section].helpText.isEmpty()) return columns_[section].helpText;
    return {};
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractItemModel::flags(index);
    if (index.isValid() && dataRow(index) >= 0 && index.column() < columns_.size()) {
        const GridColumn& c = columns_[index.column()];
        if (c.checkBox && c.editable) f |= Qt::ItemIsUserCheckable;
    }
    return f;
}

bool GridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    const int row = dataRow(index);
    if (role != Qt::CheckStateRole || row < 0 || index.column() >= columns_.size()) return false;
    const GridColumn& c = columns_[index.column()];
    if (!c.checkBox || !c.editable) return false;
    const bool checked = value.toInt() == Qt::Checked;
    if (checkHook_ && !checkHook_(row, index.column(), checked)) return false;
    setValue(row, index.column(), checked ? 1 : 0);
    Q_EMIT cellChecked(row, index.column(), checked);
    return true;
}

// ---- widget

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

    view_->setModel(model_);
    view_->setUniformRowHeights(true);
    view_->setRootIsDecorated(false);
    view_->setAlternatingRowColors(true);
    view_->setSelectionBehavior(QAbstractItemView::SelectRows);
    view_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    view_->setAllColumnsShowFocus(true);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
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
        for (int c = 0; c < columnCount(); ++c) positions << view_->header()->visualIndex(c) + 1;
        FormSettings::saveColumnPositions(objectName(), positions);
        Q_EMIT layoutSaved();
    });
    connect(header, &QHeaderView::sectionResized, this, [this](int logical, int, int size) {
        if (applying_ || logical >= columnCount()) return;
        if (logical < widthKept_.size()) widthKept_[logical] = true;
        model_->column(logical).widthTwips = FormSettings::toTwips(size);
        FormSettings::saveColumnWidth(objectName(), logical + 1, FormSettings::toTwips(size));
        Q_EMIT layoutSaved();
    });
    connect(view_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current, const QModelIndex& previous) {
                // A column entered shows its help text in the window's help line.
                if (current.column() != previous.column() && current.column() >= 0 &&
                    current.column() < columnCount()) {
                    const QString help = model_->columns()[current.column()].helpText;
                    if (auto* line = window()->findChild<QLabel*>(QStringLiteral("lblMensajes")); line && !help.isEmpty())
                        line->setText(QStringLiteral(" ") + help);
                }
                if (model_->dataRow(current) != model_->dataRow(previous) || !previous.isValid())
                    Q_EMIT currentRowChanged(model_->dataRow(current));
            });
    connect(view_, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        const int row = model_->dataRow(index);
        if (row >= 0) Q_EMIT rowActivated(row);
    });
    refreshGroupBox();
}

void DataGrid::setColumns(const QList<GridColumn>& columns)
{
    const bool was = applying_;
    applying_ = true;
    model_->setColumns(columns);
    for (int c = 0; c < columns.size(); ++c) {
        view_->header()->resizeSection(c, FormSettings::toPixels(columns[c].widthTwips));
        view_->setColumnHidden(c, !columns[c].visible);
    }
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
        if (content > 0 && view_->rootIsDecorated() && header->visualIndex(c) == 0) content += view_->indentation();
        const int needed = std::max(header->sectionSizeHint(c), std::min(content, widest));
        if (needed > header->sectionSize(c)) header->resizeSection(c, needed);
    }
    applying_ = was;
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
    std::sort(out.begin(), out.end());
    return out;
}

void DataGrid::setMaxGroups(int n, const QString& refusal)
{
    maxGroups_ = n;
    refusal_ = refusal;
}

bool DataGrid::addGroup(int column, bool userChange)
{
    if (column < 0 || column >= columnCount()) return false;
    QList<GridSortKey> groups = model_->groups();
    for (const GridSortKey& g : groups)
        if (g.column == column) return false;
    if (groups.size() >= maxGroups_) {
        QApplication::beep();
        if (prompter_)
            prompter_->message(refusal_, Icon::Critical);
        else
            QMessageBox::critical(this, QString(), refusal_);
        return false;
    }
    groups.append({column, Qt::AscendingOrder});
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
    groups[level].order = groups[level].order == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    const int row = currentRow();
    model_->setGroups(groups);
    afterRebuild();
    setCurrentRow(row);
}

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

int DataGrid::columnPosition(int column) const { return view_->header()->visualIndex(column); }

void DataGrid::moveColumn(int column, int position)
{
    QHeaderView* header = view_->header();
    const int from = header->visualIndex(column);
    if (from < 0 || position < 0 || position >= columnCount() || from == position) return;
    header->moveSection(from, position);
}

int DataGrid::columnWidthTwips(int column) const
{
    return FormSettings::toTwips(view_->header()->sectionSize(column));
}

void DataGrid::setColumnWidthTwips(int column, int twips)
{
    if (column >= 0 && column < widthKept_.size()) widthKept_[column] = true;
    view_->header()->resizeSection(column, FormSettings::toPixels(twips));
}

void DataGrid::saveGroups()
{
    if (applying_) return;
    QList<int> columns;
    for (const GridSortKey& g : model_->groups()) columns << g.column + 1;
    FormSettings::saveGroups(objectName(), columns);
    Q_EMIT layoutSaved();
}

void DataGrid::saveSort()
{
    if (applying_) return;
    QList<FormSettings::SortKey> keys;
    for (const GridSortKey& k : model_->sortKeys())
        keys.append({k.column + 1, k.order == Qt::AscendingOrder ? 1 : -1});
    FormSettings::saveSort(objectName(), keys);
    Q_EMIT layoutSaved();
}

void DataGrid::refresh() { afterRebuild(); }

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
                view_->setFirstColumnSpanned(r, parent, true);
                mark(child);
            }
        };
        mark(QModelIndex());
        view_->expandAll();
    }
    const QList<GridSortKey>& keys = model_->sortKeys();
    view_->header()->setSortIndicator(keys.isEmpty() ? -1 : keys.first().column,
                                      keys.isEmpty() ? Qt::AscendingOrder : keys.first().order);
    refreshGroupBox();
}

void DataGrid::refreshGroupBox()
{
    // Chips after the hint, before the stretch.
    while (groupLayout_->count() > 2) {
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
        connect(chip, &QToolButton::clicked, this, [this, level] { reverseGroup(level, true); });
        auto* remove = new QToolButton(groupBox_);
        remove->setObjectName(QStringLiteral("quitarGrupo%1").arg(level + 1));
        remove->setText(QStringLiteral("×"));
        remove->setAutoRaise(true);
        remove->setToolTip(QStringLiteral("Quitar la agrupación"));
        connect(remove, &QToolButton::clicked, this, [this, level] { removeGroup(level, true); });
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
            pressedSection_ = e->button() == Qt::LeftButton ? header->logicalIndexAt(e->position().toPoint()) : -1;
            pressPos_ = e->position().toPoint();
        } else if (event->type() == QEvent::MouseMove && pressedSection_ >= 0) {
            auto* e = static_cast<QMouseEvent*>(event);
            if ((e->buttons() & Qt::LeftButton) && e->position().y() < -6) {
                // Dragged up out of the heading, towards the group box: end the heading's own move first.
                const int section = pressedSection_;
                pressedSection_ = -1;
                QMouseEvent release(QEvent::MouseButtonRelease, QPointF(pressPos_), QPointF(pressPos_), Qt::LeftButton,
                                    Qt::NoButton, Qt::NoModifier);
                QApplication::sendEvent(header->viewport(), &release);
                auto* drag = new QDrag(this);
                auto* mime = new QMimeData;
                mime->setData(QLatin1String(kColumnMime), QByteArray::number(section));
                drag->setMimeData(mime);
                drag->exec(Qt::MoveAction);
                return true;
            }
        } else if (event->type() == QEvent::MouseButtonRelease) {
            pressedSection_ = -1;
        }
    } else if (watched == groupBox_) {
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
    } else if (watched == view_ && event->type() == QEvent::KeyPress) {
        auto* e = static_cast<QKeyEvent*>(event);
        if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && currentRow() >= 0) {
            Q_EMIT rowActivated(currentRow());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
