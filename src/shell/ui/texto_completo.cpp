#include "shell/ui/texto_completo.h"

#include <QAbstractItemView>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTreeView>

TextoCompleto::TextoCompleto(QAbstractItemView* vista, int columna, QWidget* parent)
    : QWidget(parent), vista_(vista), columna_(columna)
{
    setObjectName(vista->objectName() + QStringLiteral("_completo"));
    auto* l = new QHBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    etiqueta_ = new QLabel(QStringLiteral("Te&xto completo:"), this);
    texto_ = new QPlainTextEdit(this);
    texto_->setObjectName(QStringLiteral("txtTextoCompleto"));
    texto_->setReadOnly(true);
    texto_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    texto_->setTabChangesFocus(true);
    texto_->setToolTip(QStringLiteral("Texto completo de la fila actual de la lista"));
    // Three lines: the longest descriptions, wrapped, at the width of a window.
    texto_->setFixedHeight(texto_->fontMetrics().lineSpacing() * 3 + 2 * texto_->frameWidth() +
                           int(2 * texto_->document()->documentMargin()));
    etiqueta_->setBuddy(texto_);
    l->addWidget(etiqueta_, 0, Qt::AlignTop);
    l->addWidget(texto_, 1);

    connect(vista->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { actualiza(); });
    // The model's own changes: rows loaded again, sorted, grouped or edited.
    QAbstractItemModel* m = vista->model();
    connect(m, &QAbstractItemModel::modelReset, this, [this] { actualiza(); });
    connect(m, &QAbstractItemModel::layoutChanged, this, [this] { actualiza(); });
    connect(m, &QAbstractItemModel::dataChanged, this, [this] { actualiza(); });
    connect(m, &QAbstractItemModel::rowsInserted, this, [this] { actualiza(); });
    connect(m, &QAbstractItemModel::rowsRemoved, this, [this] { actualiza(); });
    actualiza();
}

namespace {

// The column the list shows first: the current row stands there without scrolling the list sideways.
int primeraColumnaVista(const QAbstractItemView* vista)
{
    const QHeaderView* cabecera = nullptr;
    if (auto* arbol = qobject_cast<const QTreeView*>(vista)) cabecera = arbol->header();
    if (auto* tabla = qobject_cast<const QTableView*>(vista)) cabecera = tabla->horizontalHeader();
    if (cabecera)
        for (int v = 0; v < cabecera->count(); ++v)
            if (!cabecera->isSectionHidden(cabecera->logicalIndex(v))) return cabecera->logicalIndex(v);
    return 0;
}

}  // namespace

void TextoCompleto::actualiza()
{
    // A list that comes with rows stands on its first, so that its text is read at once.
    if (!vista_->currentIndex().isValid() && vista_->model()->rowCount() > 0)
        vista_->setCurrentIndex(vista_->model()->index(0, primeraColumnaVista(vista_)));
    const QModelIndex i = vista_->currentIndex();
    const QString t = i.isValid() ? i.siblingAtColumn(columna_).data(Qt::DisplayRole).toString().trimmed() : QString();
    if (texto_->toPlainText() != t) texto_->setPlainText(t);
}
