#pragma once

#include <QAbstractItemModel>
#include <QList>
#include <QString>
#include <QVariant>
#include <functional>
#include <vector>

#include "shell/db/funciones_consultas.h"

class RowEditor;

// One column of a data grid.
struct GridColumn {
    GridColumn() = default;
    GridColumn(const QString& key_, const QString& caption_, int widthTwips_ = 1440,
               Qt::Alignment alignment_ = Qt::AlignLeft | Qt::AlignVCenter, const QString& format_ = {})
        : key(key_), caption(caption_), widthTwips(widthTwips_), alignment(alignment_), format(format_)
    {
    }

    QString key;      // name the windows use to read the column
    QString caption;  // heading
    int widthTwips = 1440;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    bool visible = true;
    QString helpText;       // a help-text number at design, the text once the window starts
    QString format;         // picture of SpanishText::format for numbers ("##,##0.00"); empty: the value's text
    bool checkBox = false;  // a flag shown as a check box (non-zero: ticked)
    bool editable = false;  // a check box the user may tick in the grid (see GridModel::setCheckHook)
    bool textTip = false;   // a cell's whole text is its tooltip: a long text the column cuts can be read
    bool wrap = false;      // a long text wraps in the column, its row as tall as it needs (a list not edited)
};

struct GridSortKey {
    int column = 0;  // 0-based
    Qt::SortOrder order = Qt::AscendingOrder;
};

// The rows a grid shows, held in memory as the loaders give them (field by row), with grouping up to four levels
// and a sort. The model answers the view from the array: no per-row objects, however many rows.
class GridModel : public QAbstractItemModel {
    Q_OBJECT
public:
    explicit GridModel(QObject* parent = nullptr);

    void setColumns(const QList<GridColumn>& columns);
    const QList<GridColumn>& columns() const { return columns_; }
    GridColumn& column(int c) { return columns_[c]; }
    int columnCountTotal() const { return static_cast<int>(columns_.size()); }
    // Index of a column by key, without regard to letter case; -1 when none.
    int columnIndex(const QString& key) const;

    // The rows: datos[field][row]; rows beyond the fields' length read as Null.
    void setRows(const Funciones::RowArray& datos, int rows);
    const Funciones::RowArray& rows() const { return data_; }
    int dataRowCount() const { return rowCount_; }
    QVariant value(int dataRow, int column) const;
    void setValue(int dataRow, int column, const QVariant& value);
    // Row changes as the windows make them; the view keeps its grouping and sort.
    void appendRow(const QVariantList& values);
    void removeDataRow(int dataRow);
    void updateRow(int dataRow, const QVariantList& values);

    // Grouping (columns, each with its order) and sort keys; each change rebuilds the view's rows.
    const QList<GridSortKey>& groups() const { return groups_; }
    const QList<GridSortKey>& sortKeys() const { return sort_; }
    void setGroups(const QList<GridSortKey>& groups);
    void setSortKeys(const QList<GridSortKey>& keys);
    // The caption of a group row from its value; without one, the column caption and the value.
    using GroupCaption = std::function<QString(const QVariant& value)>;
    void setGroupCaption(GroupCaption caption) { groupCaption_ = std::move(caption); }
    // Caption of a group row whose value is empty.
    QString emptyGroupCaption() const { return QStringLiteral("(vacío)"); }

    // The data row of an index; -1 for a group row or an invalid index.
    int dataRow(const QModelIndex& index) const;
    // The index of a data row (column 0); invalid when the row is not shown.
    QModelIndex indexOfDataRow(int dataRow) const;
    bool isGroupRow(const QModelIndex& index) const;
    // The first data row in display order; -1 when there are none.
    QModelIndex firstDataIndex() const;

    // Asked before the user ticks or clears an editable check-box cell; false refuses the change. Without one every
    // change is taken. An accepted change stores 1 or 0 and emits cellChecked.
    using CheckHook = std::function<bool(int dataRow, int column, bool checked)>;
    void setCheckHook(CheckHook hook) { checkHook_ = std::move(hook); }

    // Editable mode: the editor's rows are shown and every user change goes through its rules; the editor's own
    // changes come back here. With a new-row line, an empty line follows the rows while the grid is not grouped.
    void setEditor(RowEditor* editor);
    RowEditor* editor() const { return editor_; }
    // The editor's rows read again (as after its reset), its pending row left as it is.
    void loadFromEditor();
    bool isNewRowLine(const QModelIndex& index) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

Q_SIGNALS:
    void cellChecked(int dataRow, int column, bool checked);

private:
    struct Node {
        int parent = -1;
        int rowInParent = 0;
        int level = 0;
        QVariant value;
        std::vector<int> groups;  // child group nodes
        std::vector<int> leaves;  // data rows, when the node has no child groups
        int count = 0;            // data rows below
    };
    void rebuild();
    int nodeOf(const QModelIndex& index) const;  // group node an index stands for; -1 for a data row
    int compare(int a, int b, int column) const;
    bool newRowLine() const;
    QString groupText(const Node& node) const;

    QList<GridColumn> columns_;
    Funciones::RowArray data_;
    int rowCount_ = 0;
    QList<GridSortKey> groups_;
    QList<GridSortKey> sort_;
    std::vector<Node> nodes_;        // 0: the root
    std::vector<int> leafNode_;      // data row -> node holding it
    std::vector<int> leafPosition_;  // data row -> its row under that node
    CheckHook checkHook_;
    GroupCaption groupCaption_;
    RowEditor* editor_ = nullptr;
};
