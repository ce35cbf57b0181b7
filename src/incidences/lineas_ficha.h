#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "shell/text/error.h"
#include "shell/text/row_editor.h"

class cClaseDatosADO;

// The six line grids of an incidence sheet: their columns (key, caption, editing, the query column that fills
// them) and the loaders that read a sheet's lines into rows of those columns.
namespace Incidencias {

enum class RejillaFicha { Actual, Propuesta, CasActual, CasPropuesto, Ganaderia, Otros };

struct ColumnaLinea {
    QString clave;
    QString titulo;
    int ancho = 900;  // twips
    bool visible = true;
    EditKind tipo = EditKind::None;
    bool soloLectura = false;  // shown with its kind's look, never edited
    int longitud = 0;          // characters typed; 0: no limit
    QString formato;           // picture of a number
    QString ayuda;             // help line
    QString origen;            // the column of the grid's query that fills it; empty: none
};

const QList<ColumnaLinea>& ColumnasLinea(RejillaFicha rejilla);
QStringList ClavesLinea(RejillaFicha rejilla);
// Index of a column by key, without regard to letter case; -1 when none.
int ColumnaDeClave(RejillaFicha rejilla, const QString& clave);
// The grid's control name ("jgrActual", ...).
QString NombreRejilla(RejillaFicha rejilla);

// A line as a row of values in column order, and back.
using FilaLinea = QVariantList;
QVariant ValorLinea(RejillaFicha rejilla, const FilaLinea& fila, const QString& clave);
void PonValorLinea(RejillaFicha rejilla, FilaLinea& fila, const QString& clave, const QVariant& valor);
FilaLinea LineaVacia(RejillaFicha rejilla);

// The current-data grid of a tab (3 Superficies, 4 Ganadería, 5 Otros datos, 6 Cáscara) and the proposal grid of
// a current-data grid.
RejillaFicha RejillaDePestana(int pestana);
bool TienePropuestas(RejillaFicha rejilla);
RejillaFicha RejillaPropuestas(RejillaFicha actual);

// The sheet's lines of a current-data, livestock or other grid, or the proposals of one incidence (numVal, numDia),
// through the grid's named query with its parameters written; each row mapped to the grid's columns by name.
[[nodiscard]] Error CargaLineas(cClaseDatosADO& datos, RejillaFicha rejilla, const QString& cifNif, int numFic,
                                QList<FilaLinea>& filas, const QVariant& numVal = {}, const QVariant& numDia = {});

// The value lists filled when the window loads: crops by name, animal types, and the fixed ones.
using ListaValores = QList<QPair<QVariant, QString>>;
[[nodiscard]] Error ListaProductos(cClaseDatosADO& datos, ListaValores& lista);
[[nodiscard]] Error ListaTiposAnimal(cClaseDatosADO& datos, ListaValores& lista);
// The varieties of a crop by name (code -> name).
[[nodiscard]] Error ListaVariedades(cClaseDatosADO& datos, const QString& producto, ListaValores& lista);
const ListaValores& ListaSecanoRegadio();
const ListaValores& ListaTiposDerecho();
const ListaValores& ListaLineasGanaderas();

}  // namespace Incidencias
