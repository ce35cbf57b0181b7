#pragma once

#include <QList>
#include <QVariant>
#include <vector>

#include "shell/db/funciones_consultas.h"

// Searches in the arrays that windows keep: the loaders' tables (field by row) and plain lists.
namespace Funciones {

// A list of rows, each row a list of values (as some windows build their tables).
using FilasTabla = std::vector<QVariantList>;

// Equality of two cell values: numbers (and numeric texts against numbers) numerically, texts exactly, Null equal
// to nothing.
bool MismoValor(const QVariant& a, const QVariant& b);

// Index of the first element equal to the value; -1 when none.
int BuscarEnMatrizSimple(const QVariantList& lista, const QVariant& valor);

// Index of the first row of a loader's table (tabla[field][row]) whose k-th field equals the k-th value, for every
// value given; with columna above 0 only the first value is compared, with field columna - 1. -1 when the table is
// empty or no row matches.
int BuscarEnMatrizDoble(const RowArray& tabla, const QVariantList& valores, int columna = 0);
int BuscarEnMatrizDoble(const RowArray& tabla, const QVariant& valor, int columna = 0);
// The same over a list of rows: row r matches when its k-th element equals the k-th value.
int BuscarEnMatrizDoble(const FilasTabla& filas, const QVariantList& valores);

}  // namespace Funciones
