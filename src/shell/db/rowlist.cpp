/*
 * Finds columns by name and moves the current row of a list held in memory. A name becomes a
 * column number through the header's index, or -1, which value and setValue treat as no column.
 * The position may rest one step outside the rows at either end, so access checks it first.
 */
#include "shell/db/rowlist.h"

std::shared_ptr<const RowHeader> RowHeader::make(const QStringList& columns)
{
    auto h = std::make_shared<RowHeader>();
    h->columns = columns;
    // The first of two columns with the same name wins, as a look-up by name does in a query result.
    for (int i = static_cast<int>(columns.size()) - 1; i >= 0; --i) h->index.insert(NoCase(columns[i]), i);
    return h;
}

const std::shared_ptr<const RowHeader>& RowList::empty()
{
    static const std::shared_ptr<const RowHeader> none = RowHeader::make({});
    return none;
}

RowList::RowList(const QStringList& columns, QList<QVariantList> rows)
    : header_(RowHeader::make(columns)), rows_(std::move(rows))
{
}

// A null header is replaced by the shared empty one, since the look-ups dereference header_
// unchecked.
RowList::RowList(std::shared_ptr<const RowHeader> header, QList<QVariantList> rows)
    : header_(header ? std::move(header) : empty()), rows_(std::move(rows))
{
}

int RowList::columnIndex(const QString& name) const { return header_->index.value(NoCase(name), -1); }

int RowList::columnIndex(QLatin1String name) const
{
    const auto it = spelled_.constFind(name.data());
    if (it != spelled_.constEnd()) {
        // The address alone proves nothing, as other text may lie there later: a remembered number
        // is returned only if that column still has this name, a remembered -1 only if the index
        // still lacks it.
        const int i = *it;
        const QStringList& columns = header_->columns;
        if (i < 0 ? !header_->index.contains(NoCase(QString(name)))
                  : (columns[i] == name || columns[i].compare(name, Qt::CaseInsensitive) == 0))
            return i;
    }
    const int i = columnIndex(QString(name));
    spelled_.insert(name.data(), i);
    return i;
}

void RowList::next()
{
    // Stops at rowCount(): with 3 rows, next() goes no further than 3 and previous() no lower than
    // -1.
    if (position_ < rowCount()) ++position_;
}

void RowList::previous()
{
    if (position_ >= 0) --position_;
}

bool RowList::seek(int row)
{
    if (row < 0 || row >= rowCount()) {
        position_ = rowCount();
        return false;
    }
    position_ = row;
    return true;
}

const QVariant& RowList::value(int column) const { return value(position_, column); }

const QVariant& RowList::value(const QString& column) const { return value(position_, columnIndex(column)); }

void RowList::setValue(int column, const QVariant& value)
{
    if (!hasRow() || column < 0 || column >= columnCount()) return;
    rows_[position_][column] = value;
}

void RowList::setValue(const QString& column, const QVariant& value) { setValue(columnIndex(column), value); }
