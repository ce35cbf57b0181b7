#include "shell/db/rowlist.h"

RowList::RowList(const QStringList& columns, QList<QVariantList> rows) : columns_(columns), rows_(std::move(rows))
{
    // The first of two columns with the same name wins, as a look-up by name does in a query result.
    for (int i = static_cast<int>(columns_.size()) - 1; i >= 0; --i) index_.insert(NoCase(columns_[i]), i);
}

int RowList::columnIndex(const QString& name) const { return index_.value(NoCase(name), -1); }

int RowList::columnIndex(QLatin1String name) const
{
    const auto it = spelled_.constFind(name.data());
    if (it != spelled_.constEnd()) {
        const int i = *it;
        if (i < 0 ? !index_.contains(NoCase(QString(name)))
                  : (columns_[i] == name || columns_[i].compare(name, Qt::CaseInsensitive) == 0))
            return i;
    }
    const int i = columnIndex(QString(name));
    spelled_.insert(name.data(), i);
    return i;
}

void RowList::next()
{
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

QVariant RowList::value(int row, int column) const
{
    if (row < 0 || row >= rowCount()) return {};
    return rows_[row].value(column);
}

QVariant RowList::value(int column) const { return value(position_, column); }

QVariant RowList::value(const QString& column) const { return value(position_, columnIndex(column)); }

void RowList::setValue(int column, const QVariant& value)
{
    if (!hasRow() || column < 0 || column >= columnCount()) return;
    rows_[position_][column] = value;
}

void RowList::setValue(const QString& column, const QVariant& value) { setValue(columnIndex(column), value); }
