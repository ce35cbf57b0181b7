#pragma once

#include <QList>
#include <QWidget>

#include "incidences/lineas_ficha.h"

class DataGrid;
class Prompter;
class RowEditor;

// A line grid of the sheet window: the grid, its row editor with the columns' kinds, and the copy of its current
// row that SalvaFila takes and CargaFila puts back. The current-data grids take no typing.
class RejillaLineasFicha : public QWidget {
    Q_OBJECT
public:
    RejillaLineasFicha(Incidencias::RejillaFicha tipo, Prompter& prompter, QWidget* parent = nullptr);

    Incidencias::RejillaFicha tipo() const { return tipo_; }
    DataGrid* grid = nullptr;
    RowEditor* editor = nullptr;

    void carga(const QList<Incidencias::FilaLinea>& filas);
    int filas() const;
    int filaActual() const;
    Incidencias::FilaLinea fila(int i) const;
    QVariant valor(int fila, const QString& clave) const;
    // Values the window writes itself: no edit rule runs and no change is signalled.
    void ponValor(int fila, const QString& clave, const QVariant& valor);
    void ponFila(int fila, const Incidencias::FilaLinea& valores);
    // The row becomes current; arriba: scrolled to the top of the grid.
    void irAFila(int fila, bool arriba = false);
    // Appends a row and makes it current; its index.
    int agrega(const Incidencias::FilaLinea& fila);
    void quita(int fila);
    // The row holding the incidence (first validation, running number); -1 when none.
    int buscaIncidencia(const QVariant& numVal, const QVariant& numDia) const;
    // The value list of a column.
    void ponLista(const QString& clave, const Incidencias::ListaValores& lista);
    // Whether a column takes typing now.
    void editable(const QString& clave, bool on);

    // SalvaFila and CargaFila.
    void salvaFila();
    // CargaFila puts the copy back into the current row, or into the row given.
    bool cargaFila(int fila = -1);

Q_SIGNALS:
    // The user changed a cell.
    void cambiado();
    // The current row changed; anterior: the row current before (-1 when none).
    void filaCambiada(int fila, int anterior);

private:
    Incidencias::RejillaFicha tipo_;
    int filaActual_ = -1;  // the current row as last signalled
    QVariantList copia_;
    bool propio_ = false;  // the window's own writes
};
