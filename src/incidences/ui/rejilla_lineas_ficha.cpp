/*
 * Couples a DataGrid with the RowEditor that holds its rows and column rules. Rows enter through
 * carga or agrega, are read back from the editor, and change either by editing or through
 * ponValor. The flag propio_ is raised around the class's own writes so that they do not emit
 * cambiado. The grid's current-row signal is passed on as filaCambiada, together with the row that
 * was current before.
 */
#include "incidences/ui/rejilla_lineas_ficha.h"

#include <QVBoxLayout>
#include <utility>

#include "shell/text/row_editor.h"
#include "shell/ui/datagrid.h"

using namespace Incidencias;

RejillaLineasFicha::RejillaLineasFicha(RejillaFicha tipo, Prompter& prompter, QWidget* parent)
    : QWidget(parent), tipo_(tipo)
{
    grid = new DataGrid(this);
    grid->setObjectName(NombreRejilla(tipo));
    grid->setPrompter(&prompter);
    editor = new RowEditor(this);
    editor->setPrompter(&prompter);
    QList<GridColumn> columnas;
    QList<EditColumn> reglas;
    for (const ColumnaLinea& c : ColumnasLinea(tipo)) {
        // A column with a format is right-aligned, one without is left-aligned. The display column
        // and the edit column come from the same ColumnaLinea, so both lists keep the same order.
        GridColumn g(c.clave, c.titulo, c.ancho,
                     c.formato.isEmpty() ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignRight | Qt::AlignVCenter,
                     c.formato);
        g.visible = c.visible;
        g.helpText = c.ayuda;
        g.checkBox = c.tipo == EditKind::Check;
        columnas << g;
        EditColumn e(c.clave, c.tipo);
        e.readOnly = c.soloLectura;
        e.maxLength = c.longitud;
        reglas << e;
    }
    editor->setColumns(reglas);
    grid->setColumns(columnas);
    grid->setEditor(editor);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(grid);
    connect(editor, &RowEditor::valueChanged, this, [this](int, int) {
        if (!propio_) Q_EMIT cambiado();
    });
    // std::exchange hands over the old row and stores the new one before the slots run: going from
    // row 2 to row 5 emits (5, 2) with filaActual_ already 5.
    connect(grid, &DataGrid::currentRowChanged, this,
            [this](int fila) { Q_EMIT filaCambiada(fila, std::exchange(filaActual_, fila)); });
}

void RejillaLineasFicha::carga(const QList<FilaLinea>& filas)
{
    propio_ = true;
    editor->setRows(filas);
    propio_ = false;
    // A copy taken before the load belongs to the old rows, so cargaFila returns false until
    // salvaFila runs again.
    copia_.clear();
    // A grid with rows always has a current one: the first after a load.
    if (!filas.isEmpty() && filaActual() < 0) grid->setCurrentRow(0);
}

int RejillaLineasFicha::filas() const { return editor->rowCount(); }

int RejillaLineasFicha::filaActual() const
{
    const int f = grid->currentRow();
    // A grid index outside the editor's rows counts as no current row.
    return f >= 0 && f < filas() ? f : -1;
}

FilaLinea RejillaLineasFicha::fila(int i) const { return i >= 0 && i < filas() ? editor->row(i) : FilaLinea(); }

QVariant RejillaLineasFicha::valor(int fila, const QString& clave) const { return editor->value(fila, clave); }

void RejillaLineasFicha::ponValor(int fila, const QString& clave, const QVariant& valor)
{
    const int c = editor->columnIndex(clave);
    if (c < 0 || fila < 0 || fila >= filas()) return;
    propio_ = true;
    editor->setValue(fila, c, valor);
    propio_ = false;
}

void RejillaLineasFicha::ponFila(int fila, const FilaLinea& valores)
{
    // Values go by position and stop at the shorter side, so a short row leaves the remaining
    // columns as they were.
    for (int c = 0; c < editor->columnCount() && c < valores.size(); ++c)
        ponValor(fila, editor->columns().at(c).key, valores.at(c));
}

void RejillaLineasFicha::irAFila(int fila, bool arriba)
{
    if (fila < 0 || fila >= filas()) return;
    grid->setCurrentRow(fila);
    if (arriba) {
        const QModelIndex i = grid->model()->indexOfDataRow(fila);
        grid->view()->scrollTo(i, QAbstractItemView::PositionAtTop);
    }
}

int RejillaLineasFicha::agrega(const FilaLinea& fila)
{
    // The whole row set is rebuilt and set again with the new row last; unlike carga, this keeps
    // copia_.
    QList<FilaLinea> todas;
    for (int i = 0; i < filas(); ++i) todas << editor->row(i);
    todas << fila;
    propio_ = true;
    editor->setRows(todas);
    propio_ = false;
    const int nueva = filas() - 1;
    irAFila(nueva);
    return nueva;
}

void RejillaLineasFicha::quita(int fila)
{
    if (fila < 0 || fila >= filas()) return;
    propio_ = true;
    editor->removeRow(fila);
    propio_ = false;
    // Removing index 4 of 5 rows leaves 4, and qMin(4, 3) picks the new last row.
    if (filas() > 0 && filaActual() < 0) grid->setCurrentRow(qMin(fila, filas() - 1));
}

int RejillaLineasFicha::buscaIncidencia(const QVariant& numVal, const QVariant& numDia) const
{
    for (int i = 0; i < filas(); ++i) {
        const FilaLinea& f = editor->row(i);
        // Compared as integers, so the text "12" matches the number 12 and a null matches 0.
        if (f.value(0).toLongLong() == numVal.toLongLong() && f.value(1).toLongLong() == numDia.toLongLong()) return i;
    }
    return -1;
}

void RejillaLineasFicha::ponLista(const QString& clave, const ListaValores& lista)
{
    const int c = editor->columnIndex(clave);
    if (c < 0) return;
    editor->column(c).choices = lista;
    editor->column(c).showsValue = true;
}

void RejillaLineasFicha::editable(const QString& clave, bool on)
{
    const int c = editor->columnIndex(clave);
    if (c >= 0) editor->column(c).readOnly = !on;
}

void RejillaLineasFicha::salvaFila()
{
    const int f = filaActual();
    copia_ = f >= 0 ? editor->row(f) : QVariantList();
}

bool RejillaLineasFicha::cargaFila(int fila)
{
    const int f = fila >= 0 ? fila : filaActual();
    // The copy is not used up: it can be put into several rows, one call each.
    if (copia_.isEmpty() || f < 0) return false;
    ponFila(f, copia_);
    return true;
}
