/*
 * Holds a grid's cells as lists of variants and sends the user's edits through one gate,
 * commitCell: permission, column limits, cell check, then storing, signals and derivations.
 * copyFromLast and activate hand their values to that same gate, while setValue writes straight
 * into the cell. commitCell marks the row as pending; commitRow runs the row check, clears the
 * mark and keeps the copy that copyFromLast reads. Call setColumns before setRows, since it drops
 * the rows and sets the width they are filled up to. The checks are optional, and one that is not
 * set refuses nothing.
 */
#include "shell/text/row_editor.h"

#include <algorithm>

#include "shell/text/cp1252.h"

RowEditor::RowEditor(QObject* parent) : QObject(parent) {}

// Rows and the last committed row are indexed by column, so they cannot outlive the old columns.
// Checks, handlers and derivations stay, and their column numbers then refer to the new columns.
void RowEditor::setColumns(const QList<EditColumn>& columns)
{
    columns_ = columns;
    rows_.clear();
    pendingRow_ = -1;
    lastCommitted_.clear();
    Q_EMIT rowsReset();
}

// With duplicate keys the first column wins. The -1 for an unknown key can go straight into
// value(), which answers it with an empty variant.
int RowEditor::columnIndex(const QString& key) const
{
    for (int i = 0; i < columns_.size(); ++i)
        if (columns_[i].key.compare(key, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

void RowEditor::setRows(const QList<QVariantList>& rows)
{
    rows_ = rows;
    // Short rows are filled up because setValue and commitCell check the column against columns_
    // and then index the row directly.
    for (QVariantList& r : rows_)
        while (r.size() < columns_.size()) r.append(QVariant());
    pendingRow_ = -1;
    Q_EMIT rowsReset();
}

QVariant RowEditor::value(int row, int column) const
{
    if (row < 0 || row >= rows_.size() || column < 0 || column >= rows_[row].size()) return {};
    return rows_[row][column];
}

// Does not mark the row as pending, yet emits the same valueChanged as a commit, so a listener
// cannot tell the two apart.
void RowEditor::setValue(int row, int column, const QVariant& value)
{
    if (row < 0 || row >= rows_.size() || column < 0 || column >= columns_.size()) return;
    rows_[row][column] = value;
    Q_EMIT valueChanged(row, column);
}

void RowEditor::removeRow(int row)
{
    if (row < 0 || row >= rows_.size()) return;
    rows_.removeAt(row);
    // The pending mark follows its row: with row 5 pending, removing row 2 makes it 4.
    if (pendingRow_ == row)
        pendingRow_ = -1;
    else if (pendingRow_ > row)
        --pendingRow_;
    Q_EMIT rowRemoved(row);
}

QString RowEditor::choiceText(int column, const QVariant& value) const
{
    if (column < 0 || column >= columns_.size()) return {};
    const QString wanted = value.toString();
    // Values are compared as text, so a number 1 finds a choice stored as "1".
    for (const auto& [v, text] : columns_[column].choices)
        if (v.toString() == wanted) return text;
    const EditColumn& c = columns_[column];
    return c.kind == EditKind::List && !c.choices.isEmpty() && !c.showsValue ? QString() : wanted;
}

QString RowEditor::text(int row, int column) const { return choiceText(column, value(row, column)); }

QVariant RowEditor::startValue(int row, int column) const
{
    if (startValue_)
        if (std::optional<QVariant> v = startValue_(row, column)) return *v;
    return value(row, column);
}

// The row just below the last is accepted only while the new-row line is on. The edit check is
// then called with an index that has no row yet, so it should read cells through value(), not
// row().
bool RowEditor::canEdit(int row, int column) const
{
    if (column < 0 || column >= columns_.size() || row < 0 || row > rows_.size()) return false;
    if (row == rows_.size() && !newRowLine_) return false;
    const EditColumn& c = columns_[column];
    if (c.readOnly || c.kind == EditKind::None) return false;
    return !editCheck_ || editCheck_(row, column);
}

bool RowEditor::startEdit(int row, int column)
{
    lastRefusal_.reset();
    if (!canEdit(row, column)) return false;
    if (startCheck_)
        if (auto r = startCheck_(row, column)) return refuse(r);
    return true;
}

bool RowEditor::acceptsChar(int column, QChar ch) const
{
    if (column < 0 || column >= columns_.size()) return false;
    const QString& allowed = columns_[column].allowedChars;
    return allowed.isEmpty() || allowed.contains(ch);
}

std::optional<Refusal> RowEditor::limits(int column, const QVariant& value) const
{
    const EditColumn& c = columns_[column];
    if (c.kind == EditKind::List && !c.choices.isEmpty() && !value.isNull() && !value.toString().isEmpty()) {
        const QString v = value.toString();
        const bool listed = std::any_of(c.choices.begin(), c.choices.end(),
                                        [&](const QPair<QVariant, QString>& p) { return p.first.toString() == v; });
        // The empty refusal has no message, so the entry is turned down silently. Null and empty
        // values never get here, which lets the user clear a list cell.
        if (!listed) return Refusal{};
    }
    if (c.kind != EditKind::Text) return std::nullopt;
    const QString text = value.toString();
    if (c.maxLength > 0 && text.size() > c.maxLength) return Refusal{};
    for (QChar ch : text)
        if (!acceptsChar(column, ch)) return Refusal{};
    return std::nullopt;
}

// The result is always false, so that a caller can record the refusal, show it and leave in one
// statement.
bool RowEditor::refuse(std::optional<Refusal> refusal)
{
    lastRefusal_ = std::move(refusal);
    if (lastRefusal_ && prompter_ && !lastRefusal_->message.isEmpty())
        prompter_->message(lastRefusal_->message, lastRefusal_->icon);
    return false;
}

bool RowEditor::commitCell(int row, int column, const QVariant& value)
{
    lastRefusal_.reset();
    if (!canEdit(row, column)) return refuse(Refusal{});
    const EditColumn& rules = columns_[column];
    QVariant stored = rules.kind == EditKind::Check ? QVariant(value.toBool() ? 1 : 0) : value;
    // Capitals come before the limits: with only "AB" allowed, a typed "ab" is stored as "AB"
    // instead of being refused.
    if (rules.kind == EditKind::Text && rules.upperCase && stored.typeId() == QMetaType::QString)
        stored = Cp1252::toUpper(stored.toString());
    if (auto r = limits(column, stored)) return refuse(r);
    if (cellCheck_)
        if (auto r = cellCheck_(row, column, stored)) return refuse(r);
    // The row is made only after every check has passed, so a refusal leaves no empty row behind.
    // With 3 rows, a commit on row 3 appends the defaults and the new-row line moves to 4.
    // rowInserted goes out before valueChanged, so listeners know the row first.
    if (row == rows_.size()) {
        QVariantList fresh;
        for (const EditColumn& c : columns_) fresh.append(c.defaultValue);
        rows_.append(fresh);
        Q_EMIT rowInserted(row);
    }
    rows_[row][column] = stored;
    pendingRow_ = row;
    Q_EMIT valueChanged(row, column);
    // Runs in the order of registration, after the value is stored. A derivation that writes with
    // setValue starts no others, while one that calls commitCell comes back through here; none may
    // add derivations during the loop.
    for (const auto& [on, derive] : derivations_)
        if (on < 0 || on == column) derive(row, column);
    return true;
}

bool RowEditor::commitRow(int row)
{
    lastRefusal_.reset();
    // An index without a row, such as the untouched new-row line, counts as accepted, so the user
    // can leave it.
    if (row < 0 || row >= rows_.size()) return true;
    if (rowCheck_)
        if (auto r = rowCheck_(row)) return refuse(r);
    lastCommitted_ = rows_[row];
    if (pendingRow_ == row) pendingRow_ = -1;
    Q_EMIT rowCommitted(row);
    return true;
}

bool RowEditor::copyFromLast(int row, int column)
{
    if (lastCommitted_.isEmpty() || column < 0 || column >= lastCommitted_.size()) return false;
    // Raised only around the commit, so that checks and derivations can ask copying() and tell a
    // copy from typing.
    copying_ = true;
    const bool ok = commitCell(row, column, lastCommitted_[column]);
    copying_ = false;
    return ok;
}

bool RowEditor::activate(int row, int column)
{
    if (!canEdit(row, column)) return false;
    const EditKind kind = columns_[column].kind;
    if (kind != EditKind::Dialog && kind != EditKind::Button) return false;
    for (const auto& [on, handler] : handlers_) {
        if (on != column) continue;
        const std::optional<QVariant> result = handler(row, column);
        // A handler that returns nothing still counts as a handled press; a returned value can yet
        // be refused by commitCell. Only the first handler registered for the column runs.
        return result ? commitCell(row, column, *result) : true;
    }
    return false;
}

QPair<int, int> RowEditor::nextCell(int row, int column, const QList<int>& order, bool backwards) const
{
    QList<int> columns = order;
    if (columns.isEmpty())
        for (int c = 0; c < columnCount(); ++c) columns << c;
    const int n = static_cast<int>(columns.size());
    const int last = newRowLine_ ? rowCount() : rowCount() - 1;
    const int step = backwards ? -1 : 1;
    int at = static_cast<int>(columns.indexOf(column));
    if (at < 0) at = backwards ? n : -1;
    // The start column applies to the first row only; each later row is searched from its edge.
    // With order {0, 2}, going on from column 0 tries column 2, then column 0 of the next row. A
    // column missing from the order has its whole row searched.
    for (int r = row; r >= 0 && r <= last; r += step, at = backwards ? n : -1)
        for (int p = at + step; p >= 0 && p < n; p += step)
            if (canEdit(r, columns[p])) return {r, columns[p]};
    return {-1, -1};
}

int RowEditor::choiceFor(int column, const QString& typed) const
{
    if (typed.isEmpty() || column < 0 || column >= columnCount()) return -1;
    const QList<QPair<QVariant, QString>>& choices = columns_[column].choices;
    // All values are tried before any text: with A "Barley" and B "Oats", typing "b" picks the
    // second entry, because its value matches.
    for (bool byText : {false, true})
        for (int i = 0; i < choices.size(); ++i)
            if ((byText ? choices[i].second : choices[i].first.toString()).startsWith(typed, Qt::CaseInsensitive))
                return i;
    return -1;
}

void RowEditor::addDerivation(int column, Derivation derivation)
{
    derivations_.append({column, std::move(derivation)});
}

void RowEditor::setHandler(int column, CellHandler handler) { handlers_.append({column, std::move(handler)}); }
