#pragma once

#include <QStringList>

#include "schemes/ui/ventana_complementaria.h"

// A scheme window whose lines are held in memory and written back whole by its save (tobacco and sugar contracts):
// the grid with its adding mark, a line added on the new-row line with its order number, the delete of a stored line
// at once, the grid's pending line committed before a save, and the order numbers the save gave.
class VentanaLineas : public VentanaComplementaria {
    Q_OBJECT
public:
    RowEditor* editorLineas() { return &editor_; }
    DataGrid* rejilla() const { return lineas_; }
    // A line is being added (from "ID_Insertar", or a window that holds new data) until a save, a line deleted or
    // the changes given up.
    bool anadiendo() const { return anadiendo_; }

protected:
    // The stored lines are in tabla, whose fields begin with prefijo; columnaNumero holds the line's order number;
    // deleting a line stamps the application by the window's crops.
    VentanaLineas(cClaseDatosADO& datos, Prompter& prompter, const QString& nombre, const QString& titulo,
                  std::span<const Toolbar::Herramienta> herramientas, QWidget* parent, const QString& tabla,
                  const QString& prefijo, const QStringList& cultivos, int columnaNumero);

    // The grid on the editor's columns (set before), with the window's row check.
    DataGrid* creaRejilla(QWidget* padre, const QString& nombre, const QList<GridColumn>& columnas,
                          RowEditor::RowCheck propia);
    // The lines as read, without a new-row line; anadiendo: the window holds new data (no line may be added yet).
    void muestraLineas(const QList<QVariantList>& filas, bool anadiendo);
    // "ID_Insertar": the pending line committed, then the new-row line offered with the next order number; the window
    // is modified and adding.
    void insertaLinea();
    // The delete of the current line: a stored one at once (refused on a closed application, stamped), then out of
    // the grid; a line never saved stays. The adding mark is cleared.
    void borraLinea(const char* procedimiento);
    // The grid's pending edit and changed line committed (while saving the row check asks nothing): false when
    // refused.
    bool confirmaLineas();
    // After a save: not adding, no new-row line, the order numbers those written.
    void lineasGuardadas();

    // The Insert key in the grid adds a line, as "ID_Insertar" does.
    bool eventFilter(QObject* watched, QEvent* event) override;

    RowEditor editor_;
    DataGrid* lineas_ = nullptr;

private:
    QString tabla_;
    QString prefijo_;
    QStringList cultivos_;
    int columnaNumero_;
    bool anadiendo_ = false;
};
