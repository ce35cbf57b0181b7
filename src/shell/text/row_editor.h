#pragma once

#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

#include "shell/text/interaction.h"

// What a cell of an editable grid is.
enum class EditKind {
    Text,    // typed
    List,    // chosen from the column's value list
    Check,   // ticked (stored 1 or 0)
    Dialog,  // its handler opens a dialog when editing starts and may return the value to commit
    Button,  // its handler runs when the cell is pressed
    None,    // shown only
};

// One column of an editable grid and the rules of its cells.
struct EditColumn {
    EditColumn() = default;
    explicit EditColumn(const QString& key_, EditKind kind_ = EditKind::Text) : key(key_), kind(kind_) {}

    QString key;
    EditKind kind = EditKind::Text;
    bool readOnly = false;
    int maxLength = 0;                        // characters; 0: no limit
    QString allowedChars;                     // the characters that may be typed; empty: any
    QList<QPair<QVariant, QString>> choices;  // value list: value -> text shown
    QVariant defaultValue;                    // what a new row starts with
    bool showsValue = false;                  // a list column whose value not in the list still shows as it is
    bool upperCase = false;                   // a typed text is written in capitals as it is typed
};

// Why a commit was refused. An empty message means the check already told the user (or asked) itself.
struct Refusal {
    QString message;
    Icon icon = Icon::Warning;
    int column = -1;  // the cell the refusal names, where the user goes on; -1: the one being committed
};

// The rows of an editable grid and the rules that guard them, without widgets: which cell may be edited and how,
// the checks run when a cell or a row is committed, the cells derived after a commit, the F9 copy of the last
// committed row, the new-row line below the rows (editing it makes a row) and the cells whose activation calls a
// handler. Values the window writes itself (setValue) run no rule.
class RowEditor : public QObject {
    Q_OBJECT
public:
    using EditCheck = std::function<bool(int row, int column)>;
    using CellCheck = std::function<std::optional<Refusal>(int row, int column, const QVariant& value)>;
    using RowCheck = std::function<std::optional<Refusal>(int row)>;
    using Derivation = std::function<void(int row, int column)>;
    using CellHandler = std::function<std::optional<QVariant>(int row, int column)>;
    using StartValue = std::function<std::optional<QVariant>(int row, int column)>;
    using StartCheck = std::function<std::optional<Refusal>(int row, int column)>;

    explicit RowEditor(QObject* parent = nullptr);

    void setColumns(const QList<EditColumn>& columns);
    const QList<EditColumn>& columns() const { return columns_; }
    EditColumn& column(int c) { return columns_[c]; }
    int columnCount() const { return static_cast<int>(columns_.size()); }
    int columnIndex(const QString& key) const;

    void setRows(const QList<QVariantList>& rows);
    int rowCount() const { return static_cast<int>(rows_.size()); }
    const QVariantList& row(int r) const { return rows_[r]; }
    QVariant value(int row, int column) const;
    QVariant value(int row, const QString& key) const { return value(row, columnIndex(key)); }
    // A value the window writes itself: no rule runs.
    void setValue(int row, int column, const QVariant& value);
    void removeRow(int row);

    // The empty line below the rows; editing it makes a row. Its index is rowCount().
    void setNewRowLine(bool on) { newRowLine_ = on; }
    bool hasNewRowLine() const { return newRowLine_; }
    bool isNewRowLine(int row) const { return newRowLine_ && row == rowCount(); }

    // The text a cell shows: the value list's text for a list column, else the value's.
    QString text(int row, int column) const;
    QString choiceText(int column, const QVariant& value) const;

    // Whether the cell may be edited now: a column that is read-only or shown only never; then the edit check.
    bool canEdit(int row, int column) const;
    // What an editor opened on the cell starts from: a proposal when the start-value rule gives one (the user may
    // take it or type over it; the cell itself is not changed until a commit), else the cell's value.
    QVariant startValue(int row, int column) const;
    // The user sets out to edit a cell (an editor is about to open on it): false when the cell may not be edited or
    // the start check refuses, whose refusal is shown as commitCell shows one.
    bool startEdit(int row, int column);
    // Whether a typed character is taken by the column (its allowed characters).
    bool acceptsChar(int column, QChar ch) const;

    // Commits a value the user typed, chose, ticked or copied: the column's own limits, then the cell check; an
    // accepted value is stored, the new-row line becomes a row and the derivations run. A refusal is shown through
    // the prompter (when there is one and it has a message) and kept in lastRefusal(); nothing changes.
    bool commitCell(int row, int column, const QVariant& value);
    // The row check when the user leaves a changed row; accepted, the row becomes the last committed row.
    bool commitRow(int row);
    bool rowPending(int row) const { return row >= 0 && row == pendingRow_; }
    const std::optional<Refusal>& lastRefusal() const { return lastRefusal_; }

    // F9: the value of the same column of the last committed row, committed into the cell. False when there is no
    // such row, the cell may not be edited, or the value was refused.
    bool copyFromLast(int row, int column);
    bool copying() const { return copying_; }
    const QVariantList& lastCommitted() const { return lastCommitted_; }

    // A dialog or button cell pressed: its handler runs; a value it returns is committed as typed.
    bool activate(int row, int column);

    // The next cell that may be edited after (row, column), along the row and then to the next row; the new-row
    // line counts as a row. The columns are gone through in the order given (all of them in their own order when
    // none is), backwards to the cell before. (-1, -1) when none.
    QPair<int, int> nextCell(int row, int column, const QList<int>& order = {}, bool backwards = false) const;
    // The entry of a list column that typed text chooses: the first whose value begins with it, else the first
    // whose text does, letter case aside; -1 when none.
    int choiceFor(int column, const QString& typed) const;

    void setPrompter(Prompter* prompter) { prompter_ = prompter; }
    void setEditCheck(EditCheck check) { editCheck_ = std::move(check); }
    // Asked by startEdit only, so that it may tell the user why (the edit check is asked whenever the grid paints).
    void setStartCheck(StartCheck check) { startCheck_ = std::move(check); }
    void setCellCheck(CellCheck check) { cellCheck_ = std::move(check); }
    void setRowCheck(RowCheck check) { rowCheck_ = std::move(check); }
    // Runs after a committed value of that column (-1: of any column).
    void addDerivation(int column, Derivation derivation);
    void setHandler(int column, CellHandler handler);
    void setStartValue(StartValue rule) { startValue_ = std::move(rule); }

Q_SIGNALS:
    void valueChanged(int row, int column);
    void rowInserted(int row);
    void rowRemoved(int row);
    void rowCommitted(int row);
    void rowsReset();

private:
    std::optional<Refusal> limits(int column, const QVariant& value) const;
    bool refuse(std::optional<Refusal> refusal);

    QList<EditColumn> columns_;
    QList<QVariantList> rows_;
    bool newRowLine_ = false;
    int pendingRow_ = -1;  // the row changed since its last commit
    QVariantList lastCommitted_;
    bool copying_ = false;
    std::optional<Refusal> lastRefusal_;
    Prompter* prompter_ = nullptr;
    EditCheck editCheck_;
    StartCheck startCheck_;
    CellCheck cellCheck_;
    RowCheck rowCheck_;
    QList<QPair<int, Derivation>> derivations_;
    QList<QPair<int, CellHandler>> handlers_;
    StartValue startValue_;
};
