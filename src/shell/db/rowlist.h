#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

#include "shell/text/nocase.h"

// The named columns of a query's rows, with their index by name: made once and shared by every list read through
// the same statement.
struct RowHeader {
    QStringList columns;
    QHash<NoCase, int> index;

    static std::shared_ptr<const RowHeader> make(const QStringList& columns);
};

// The rows of a query held in memory: named columns in their order, a current row and movement. It keeps no link
// to the statement that produced it, so it stays valid after the statement ends. Changing a value changes only
// the copy in memory.
class RowList {
public:
    RowList() = default;
    RowList(const QStringList& columns, QList<QVariantList> rows);
    RowList(std::shared_ptr<const RowHeader> header, QList<QVariantList> rows);

    int columnCount() const { return static_cast<int>(columns().size()); }
    const QStringList& columns() const { return header_->columns; }
    QString columnName(int column) const { return columns().value(column); }
    const std::shared_ptr<const RowHeader>& header() const { return header_; }
    // Index of a column by name without regard to letter case; -1 when there is none.
    int columnIndex(const QString& name) const;
    // The same for a name the code spells out: the checks look the same few names up on every row, so each is
    // remembered by where its text lies (and compared again, the text being the caller's).
    int columnIndex(QLatin1String name) const;

    int rowCount() const { return static_cast<int>(rows_.size()); }
    bool isEmpty() const { return rows_.isEmpty(); }
    const QList<QVariantList>& rows() const { return rows_; }

    // Current row: 0 .. rowCount()-1; atEnd() past the last row, atStart() before the first. An empty list is at
    // both ends.
    int position() const { return position_; }
    bool atEnd() const { return position_ >= rowCount(); }
    bool atStart() const { return position_ < 0 || rows_.isEmpty(); }
    bool hasRow() const { return position_ >= 0 && position_ < rowCount(); }
    void first() { position_ = 0; }
    void last() { position_ = rows_.isEmpty() ? 0 : rowCount() - 1; }
    void next();
    void previous();
    // Moves to a row; false (and past the end) when there is no such row.
    bool seek(int row);

    // Values of the current row; null when there is no current row or no such column. The reference is the
    // list's own, good while it is neither changed nor destroyed.
    const QVariant& value(int column) const;
    const QVariant& value(const QString& column) const;
    const QVariant& value(int row, int column) const
    {
        return row >= 0 && row < rowCount() ? cell(rows_[row], column) : null_;
    }
    // A value of a row of a list, as QList::value gives it but without copying it.
    static const QVariant& cell(const QVariantList& row, qsizetype column)
    {
        return column >= 0 && column < row.size() ? row[column] : null_;
    }
    void setValue(const QString& column, const QVariant& value);
    void setValue(int column, const QVariant& value);

private:
    static const std::shared_ptr<const RowHeader>& empty();
    static inline const QVariant null_{};

    std::shared_ptr<const RowHeader> header_ = empty();
    mutable QHash<const char*, int> spelled_;
    QList<QVariantList> rows_;
    int position_ = 0;
};
