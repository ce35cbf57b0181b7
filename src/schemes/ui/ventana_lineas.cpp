/*
 * Keeps a grid of lines in an editor for a window whose save writes them together. muestraLineas
 * fills the editor; insertaLinea commits what is pending and offers the new-row line, which is
 * withdrawn once a row is inserted. The adding mark follows this course and is cleared by
 * lineasGuardadas or by a completed borraLinea, which deletes a stored line at once instead of
 * waiting for the save.
 */
#include "schemes/ui/ventana_lineas.h"

#include <QKeyEvent>
#include <QTimer>
#include <QTreeView>

#include "schemes/lineas_complementarias.h"
#include "shell/ui/datagrid.h"

VentanaLineas::VentanaLineas(cClaseDatosADO& datos, Prompter& prompter, const QString& nombre, const QString& titulo,
                             std::span<const Toolbar::Herramienta> herramientas, QWidget* parent, const QString& tabla,
                             const QString& prefijo, const QStringList& cultivos, int columnaNumero)
    : VentanaComplementaria(datos, prompter, nombre, titulo, herramientas, true, parent),
      tabla_(tabla),
      prefijo_(prefijo),
      cultivos_(cultivos),
      columnaNumero_(columnaNumero)
{
}

DataGrid* VentanaLineas::creaRejilla(QWidget* padre, const QString& nombre, const QList<GridColumn>& columnas,
                                     RowEditor::RowCheck propia)
{
    lineas_ = creaLineas(padre, nombre, columnas, &editor_, std::move(propia));
    lineas_->view()->installEventFilter(this);
    connect(&editor_, &RowEditor::rowInserted, this, [this] {
        // One line is added at a time: once typed into, the new-row line goes (the grid stays on the line), so that
        // Enter past its last cell does not leave it.
        if (editor_.hasNewRowLine()) QTimer::singleShot(0, this, [this] { lineas_->offerNewRowLine(false); });
    });
    return lineas_;
}

void VentanaLineas::muestraLineas(const QList<QVariantList>& filas, bool anadiendo)
{
    anadiendo_ = anadiendo;
    editor_.setNewRowLine(false);
    editor_.setRows(filas);
    if (!filas.isEmpty()) lineas_->setCurrentRow(0);
}

void VentanaLineas::insertaLinea()
{
    if (!confirmaLineas()) return;
    // With three lines in the editor the new one defaults to number 4; confirmaLineas ran first,
    // so no line is half edited when they are counted.
    editor_.column(columnaNumero_).defaultValue = editor_.rowCount() + 1;
    anadiendo_ = true;
    marcaModificado();
    // marcaModificado does nothing on a window already modified, so the tools are set again here
    // for the new adding mark.
    refrescaHerramientas();
    lineas_->offerNewRowLine(true);
    lineas_->view()->setFocus();
}

void VentanaLineas::borraLinea(const char* procedimiento)
{
    const int fila = lineas_->currentRow();
    if (fila < 0 || fila >= editor_.rowCount()) return;
    bool guardada = false;
    const Complementarias::Guardado g =
        Complementarias::BorraLinea(datos_, prompter_, tabla_, prefijo_, LetCifNif, solicitud(),
                                    editor_.value(fila, columnaNumero_), cultivos_, guardada);
    if (g.error) {
        informa(g.error, procedimiento);
        return;
    }
    if (guardada && !g.guardado) return;  // refused: the application is closed
    if (guardada) editor_.removeRow(fila);
    anadiendo_ = false;
    refrescaHerramientas();
}

bool VentanaLineas::confirmaLineas()
{
    // The open cell goes into its row first, or the row would be committed without it; with no row
    // pending the result is true.
    if (!lineas_->commitEdit()) return false;
    for (int fila = 0; fila < editor_.rowCount(); ++fila)
        if (editor_.rowPending(fila)) return editor_.commitRow(fila);
    return true;
}

void VentanaLineas::lineasGuardadas()
{
    anadiendo_ = false;
    lineas_->offerNewRowLine(false);
    // The guard keeps the renumbering from marking the window just saved as modified.
    Guardia guardia(*this);
    Complementarias::NumeraLineas(editor_, columnaNumero_);
}

bool VentanaLineas::eventFilter(QObject* watched, QEvent* event)
{
    if (lineas_ && watched == lineas_->view() && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Insert) {
        pulsaHerramienta(QStringLiteral("ID_Insertar"));
        // The key is consumed even when the tool is disabled and does nothing.
        return true;
    }
    return VentanaComplementaria::eventFilter(watched, event);
}
