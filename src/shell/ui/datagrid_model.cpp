/*
 * Keeps a grid's values in memory as fields by row and presents them to Qt as a tree of groups
 * with data rows at the bottom. rebuild() sorts row numbers, not the values, and builds nodes_
 * from that order, with leafNode_ and leafPosition_ as the way back from a data row to its place.
 * An index carries in internalId the node that holds it, not a node of its own. Changes that can
 * move rows run rebuild() between beginResetModel and endResetModel. With an editor set, user
 * edits go to it, and its signals bring the accepted values back here.
 */
#include "shell/ui/datagrid_model.h"

#include <QFont>
#include <algorithm>
#include <numeric>

#include "shell/text/spanish_collation.h"
#include "shell/text/row_editor.h"
#include "shell/text/spanish_text.h"

namespace {
// Zero and false are not blank: only null, invalid and empty text are. Sorting and group captions
// both rely on this.
bool isBlank(const QVariant& v)
{
    return v.isNull() || !v.isValid() || (v.typeId() == QMetaType::QString && v.toString().isEmpty());
}

bool isNumeric(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Bool: return true;
    default: return false;
    }
}

// What a cell shows of its value. Dates are kept as ISO text ("yyyy-mm-dd", with " hh:mm:ss" where a time is kept)
// and shown as the windows write dates; every other value as its text.
QString cellText(const QVariant& v)
{
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString();
        // The length is tested first, which keeps the character positions read here within the
        // text. Text shaped like a date but not valid, such as "2024-13-05", fails the check below
        // and is shown as ordinary text.
        if ((s.size() == 10 || (s.size() == 19 && s[10] == QLatin1Char(' '))) && s[4] == QLatin1Char('-') &&
            s[7] == QLatin1Char('-')) {
            const QDate d = QDate::fromString(s.left(10), Qt::ISODate);
            const QTime t = s.size() == 10 ? QTime(0, 0) : QTime::fromString(s.mid(11), QStringLiteral("HH:mm:ss"));
            if (d.isValid() && t.isValid()) {
                const QString fecha = SpanishText::date(d);
                // A time of midnight is left out, so "2024-03-05 00:00:00" reads the same as
                // "2024-03-05".
                return t == QTime(0, 0) ? fecha : fecha + QLatin1Char(' ') + SpanishText::time(t);
            }
        }
    }
    return SpanishText::valueText(v);
}

// Gives a negative, zero or positive result. Blanks equal each other and come before everything
// else when ascending. Two numbers compare by value, so 9 precedes 10, and two dates compare as
// dates; mixed or other types compare as text.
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
    // Texts that the collation ranks as equal are separated by a plain comparison, so 0 means
    // identical text. Grouping depends on it: different spellings get groups of their own.
    return c != 0 ? c : x.compare(y);
}
}  // namespace

// Even an empty model needs the root node, which the index methods and appendRow read without
// checking for it.
GridModel::GridModel(QObject* parent) : QAbstractItemModel(parent) { rebuild(); }

void GridModel::setColumns(const QList<GridColumn>& columns)
{
    beginResetModel();
    columns_ = columns;
    // Groups and sort keys refer to columns by number, so they cannot outlive the old column list.
    // The rows are kept.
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
    // A negative count is taken as no rows. Groups and sort keys stay, so new rows appear under
    // the current arrangement.
    rowCount_ = std::max(0, rows);
    rebuild();
    endResetModel();
}

QVariant GridModel::value(int dataRow, int column) const
{
    if (column < 0 || column >= data_.size() || dataRow < 0) return {};
    const QVariantList& field = data_[column];
    // A field may be shorter than the row count; its missing cells read as an invalid QVariant,
    // which counts as blank.
    return dataRow < field.size() ? field[dataRow] : QVariant();
}

void GridModel::setValue(int dataRow, int column, const QVariant& value)
{
    if (column < 0 || dataRow < 0 || dataRow >= rowCount_) return;
    while (data_.size() <= column) data_.append(QVariantList());
    QVariantList& field = data_[column];
    while (field.size() <= dataRow) field.append(QVariant());
    field[dataRow] = value;
    // A value in a group or sort column may move its row, so the whole order is rebuilt. With a
    // sort on column 2 alone, changing column 5 reports one changed cell, while changing column 2
    // resets the model.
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
    if (groups_.isEmpty() && sort_.isEmpty()) {
        // At the end of an unsorted list: inserted, so that an open editor and the current cell stay put.
        const int columns = std::max<int>(static_cast<int>(values.size()), static_cast<int>(data_.size()));
        // Without groups or sort, display order equals data order, so the new row's position under
        // the root is rowCount_. An editor's new-row line, if shown, moves down by one.
        beginInsertRows({}, rowCount_, rowCount_);
        while (data_.size() < columns) data_.append(QVariantList());
        for (int c = 0; c < columns; ++c) {
            QVariantList& field = data_[c];
            while (field.size() < rowCount_) field.append(QVariant());
            field.append(c < values.size() ? values[c] : QVariant());
        }
        // Extends the root and both lookup tables by hand, giving what rebuild() would have
        // produced. A change to how rebuild() fills them must be repeated here.
        Node& root = nodes_.front();
        leafNode_.push_back(0);
        leafPosition_.push_back(static_cast<int>(root.leaves.size()));
        root.leaves.push_back(rowCount_);
        ++root.count;
        ++rowCount_;
        endInsertRows();
        return;
    }
    // With groups or a sort the new row may belong anywhere, perhaps in a new group, so it is
    // stored last in the data and rebuild() finds its place.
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
    // Every later row moves down one number: after row 3 goes, row 4 becomes 3. The row numbers
    // held in the nodes are then out of date, hence the rebuild.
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
    // Columns beyond the given values keep what they had.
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
    // Group keys come before sort keys, so rows of one group end up next to each other and the
    // sort only orders rows inside the innermost groups.
    QList<GridSortKey> keys = groups_;
    keys.append(sort_);
    if (!keys.isEmpty()) {
        // The first key with a difference decides. Full ties return false, as a strict ordering
        // requires, and the stable sort then leaves them in data order.
        const auto before = [&](int a, int b) {
            for (const GridSortKey& k : keys) {
                const int c = compare(a, b, k.column);
                if (c != 0) return k.order == Qt::AscendingOrder ? c < 0 : c > 0;
            }
            return false;
        };
        // The query mostly returns the rows in the grid's order already; a stable sort would keep that order.
        if (!std::is_sorted(order.begin(), order.end(), before)) std::stable_sort(order.begin(), order.end(), before);
    }

    nodes_.clear();
    nodes_.push_back(Node{});
    // Indexed by data row, not by display position.
    leafNode_.assign(static_cast<size_t>(rowCount_), 0);
    leafPosition_.assign(static_cast<size_t>(rowCount_), 0);
    const int levels = static_cast<int>(groups_.size());
    std::vector<int> open(static_cast<size_t>(levels), -1);  // node open at each level
    int previous = -1;
    for (int row : order) {
        // The first level whose value changes opens new groups from there down.
        int from = levels;
        // Example with two levels: after a row (A, 1), a row (A, 2) differs at level 1 and opens
        // one node under the current A. A row (B, 2) differs at level 0 and opens both levels,
        // although its second value is unchanged.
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
            // Taken before the node joins its parent's list, so the size of that list is its
            // position there.
            node.rowInParent = static_cast<int>(nodes_[static_cast<size_t>(parentId)].groups.size());
            // push_back may move the whole vector, so nodes refer to each other by number. The
            // reference h below is taken only after the last node for this row has been added.
            nodes_.push_back(node);
            const int id = static_cast<int>(nodes_.size()) - 1;
            nodes_[static_cast<size_t>(parentId)].groups.push_back(id);
            open[static_cast<size_t>(l)] = id;
        }
        // Data rows hang from the innermost group, or from the root when there are no groups. A
        // node therefore has child groups or leaves, never both.
        const int holder = levels == 0 ? 0 : open[static_cast<size_t>(levels - 1)];
        Node& h = nodes_[static_cast<size_t>(holder)];
        leafNode_[static_cast<size_t>(row)] = holder;
        leafPosition_[static_cast<size_t>(row)] = static_cast<int>(h.leaves.size());
        h.leaves.push_back(row);
        // Climbs to the root, whose parent is -1, adding the row to the count of each node on the
        // way.
        for (int id = holder; id >= 0; id = nodes_[static_cast<size_t>(id)].parent)
            ++nodes_[static_cast<size_t>(id)].count;
        previous = row;
    }
}

// The index names its holder, so the node it stands for is looked up among the holder's groups by
// row. An invalid index means the root, 0, as Qt's convention for top-level parents requires; a
// holder without groups means a data row, -1.
int GridModel::nodeOf(const QModelIndex& index) const
{
    if (!index.isValid()) return 0;
    const Node& p = nodes_[static_cast<size_t>(index.internalId())];
    if (p.groups.empty()) return -1;
    return p.groups[static_cast<size_t>(index.row())];
}

bool GridModel::newRowLine() const { return editor_ && editor_->hasNewRowLine() && groups_.isEmpty(); }

bool GridModel::isNewRowLine(const QModelIndex& index) const
{
    // The line sits directly after the root's leaves: with 5 rows it is row 5, which has no entry
    // in the leaf tables.
    return index.isValid() && index.model() == this && newRowLine() && index.internalId() == 0 &&
           index.row() == static_cast<int>(nodes_.front().leaves.size());
}

int GridModel::dataRow(const QModelIndex& index) const
{
    if (!index.isValid() || index.model() != this) return -1;
    if (isNewRowLine(index)) return rowCount_;  // the row that editing the line makes
    const Node& p = nodes_[static_cast<size_t>(index.internalId())];
    // When the holder has child groups, its rows are group rows and have no data row.
    if (!p.groups.empty() || index.row() >= static_cast<int>(p.leaves.size())) return -1;
    return p.leaves[static_cast<size_t>(index.row())];
}

// Strictly above 0, since 0 is the root and -1 a data row.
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
    size_t size = p.groups.empty() ? p.leaves.size() : p.groups.size();
    // rowCount() adds the same extra line; the two must agree, or the view would ask for a row
    // that has no index.
    if (pid == 0 && newRowLine()) ++size;
    if (static_cast<size_t>(row) >= size) return {};
    return createIndex(row, column, quintptr(pid));
}

QModelIndex GridModel::parent(const QModelIndex& child) const
{
    if (!child.isValid()) return {};
    const int pid = static_cast<int>(child.internalId());
    // The child's holder is its parent node. That parent's own index is described by its position
    // and by its holder in turn, and uses column 0, the only column with children.
    if (pid == 0) return {};
    const Node& n = nodes_[static_cast<size_t>(pid)];
    return createIndex(n.rowInParent, 0, quintptr(n.parent));
}

int GridModel::rowCount(const QModelIndex& parent) const
{
    // Only column 0 has children, so the other cells of a group row report none.
    if (parent.isValid() && parent.column() != 0) return 0;
    const int id = nodeOf(parent);
    if (id < 0) return 0;
    const Node& n = nodes_[static_cast<size_t>(id)];
    return static_cast<int>(n.groups.empty() ? n.leaves.size() : n.groups.size()) + (id == 0 && newRowLine() ? 1 : 0);
}

int GridModel::columnCount(const QModelIndex&) const { return static_cast<int>(columns_.size()); }

QString GridModel::groupText(const Node& node) const
{
    // A caption function receives the raw value, blank ones included; the empty-group text is used
    // only without it.
    if (groupCaption_) return groupCaption_(node.value);
    const GridColumn& c = columns_[groups_[node.level].column];
    const QString v = isBlank(node.value) ? emptyGroupCaption() : cellText(node.value);
    return c.caption + QStringLiteral(": ") + v;
}

QVariant GridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid()) return {};
    const int group = nodeOf(index);
    if (group > 0) {
        // A group row has text and bold type in its first column only.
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
        // A column with a value list shows the list's text (a form number as its name, a code as its meaning).
        if (editor_ && index.column() < editor_->columnCount() && !editor_->columns()[index.column()].choices.isEmpty())
            return editor_->choiceText(index.column(), v);
        if (!c.format.isEmpty() && isNumeric(v)) return SpanishText::format(v.toDouble(), c.format);
        return cellText(v);
    }
    case Qt::TextAlignmentRole: return QVariant::fromValue(c.alignment);
    case Qt::ToolTipRole: {
        if (!c.textTip) return {};
        // Built from the display text, so the tip matches the cell, and an empty cell has no tip.
        const QString texto = data(index, Qt::DisplayRole).toString();
        return texto.isEmpty() ? QVariant() : QVariant(texto);
    }
    default: return {};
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
    if (editor_ && index.isValid() && dataRow(index) >= 0) {
        // The editor can refuse a single cell, which then keeps only the base flags. In this mode
        // its column kinds decide, and the column's own editable flag is not consulted.
        if (!editor_->canEdit(dataRow(index), index.column())) return f;
        const EditKind kind = editor_->columns()[index.column()].kind;
        if (kind == EditKind::Text || kind == EditKind::List) f |= Qt::ItemIsEditable;
        if (kind == EditKind::Check) f |= Qt::ItemIsUserCheckable;
        return f;
    }
    if (index.isValid() && dataRow(index) >= 0 && index.column() < columns_.size()) {
        const GridColumn& c = columns_[index.column()];
        if (c.checkBox && c.editable) f |= Qt::ItemIsUserCheckable;
    }
    return f;
}

bool GridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    const int row = dataRow(index);
    if (editor_ && row >= 0) {
        // Nothing is stored here: an accepted value returns through the editor's valueChanged
        // signal, which calls setValue.
        if (role == Qt::CheckStateRole) return editor_->commitCell(row, index.column(), value.toInt() == Qt::Checked);
        return role == Qt::EditRole && editor_->commitCell(row, index.column(), value);
    }
    if (role != Qt::CheckStateRole || row < 0 || index.column() >= columns_.size()) return false;
    const GridColumn& c = columns_[index.column()];
    if (!c.checkBox || !c.editable) return false;
    const bool checked = value.toInt() == Qt::Checked;
    // The hook runs before anything is stored, so a refusal leaves the cell untouched. cellChecked
    // follows the store, so its listeners already read the new value.
    if (checkHook_ && !checkHook_(row, index.column(), checked)) return false;
    setValue(row, index.column(), checked ? 1 : 0);
    Q_EMIT cellChecked(row, index.column(), checked);
    return true;
}


void GridModel::setEditor(RowEditor* editor)
{
    // Cuts the former editor's signals, so that it can no longer change these rows.
    if (editor_) disconnect(editor_, nullptr, this, nullptr);
    editor_ = editor;
    if (!editor_) return;
    // The check-box marks are written into the current columns. setColumns replaces them, so the
    // columns have to be set before the editor.
    for (int c = 0; c < columns_.size() && c < editor_->columnCount(); ++c)
        if (editor_->columns()[c].kind == EditKind::Check) columns_[c].checkBox = true;
    connect(editor_, &RowEditor::valueChanged, this,
            [this](int row, int column) { setValue(row, column, editor_->value(row, column)); });
    connect(editor_, &RowEditor::rowInserted, this, [this](int row) {
        // appendRow can only add at the end, so the insertion is taken over only when its number
        // equals the current row count.
        if (row == rowCount_) appendRow(editor_->row(row));
    });
    connect(editor_, &RowEditor::rowRemoved, this, &GridModel::removeDataRow);
    connect(editor_, &RowEditor::rowsReset, this, &GridModel::loadFromEditor);
    loadFromEditor();
}

// Turns the editor's rows into fields: 3 rows of 2 columns become 2 lists of 3 values. An editor
// must be set, and setRows then applies the present groups and sort.
void GridModel::loadFromEditor()
{
    Funciones::RowArray fields(editor_->columnCount());
    for (int r = 0; r < editor_->rowCount(); ++r)
        for (int c = 0; c < fields.size(); ++c) fields[c].append(editor_->value(r, c));
    setRows(fields, editor_->rowCount());
}
