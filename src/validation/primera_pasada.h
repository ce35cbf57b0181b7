#pragma once

#include <QString>
#include <array>

#include "shell/db/rowlist.h"
#include "shell/text/error.h"
#include "validation/ejecucion.h"

namespace ResumenSuperficies {

// Whether the aid-line letters make the line a summary line (A B C G H J K L M O P Q S W X Z).
bool LineaConResumen(const QString& lineasAyuda);

// The yield class of a comarca's yield index: 1.2 "1", 1.5 "2", 1.8 "3", 2 "4"; any other index none.
QString ClaseRendimiento(const QVariant& indice);

// The crop group of the arable controls (1 to 4), 0 when the crop is in none.
int GrupoCultivo(const QString& cultivo);

// Where each value of a line lies in the line set "[Resumen de superficie]", found once for all its rows.
struct ColumnasLinea {
    explicit ColumnasLinea(const RowList& lineas);
    std::array<int, 28> posiciones;
};

// One row of the line set "[Resumen de superficie]" read into values.
LineaResumen LeeLinea(const RowList& lineas, int fila, const ColumnasLinea& columnas);
LineaResumen LeeLinea(const RowList& lineas, int fila);

// What the clerk is told of a line whose municipality or crop is in no row of its table.
inline const QString kTextoMunicipioSinFila = QStringLiteral(
    "La línea %1 de la parcela agrícola %2 del impreso %3 (provincia %4, municipio %5, polígono %6, parcela %7, "
    "recinto %8) tiene el municipio %5, que no está en la tabla de municipios. Corríjala y valide de nuevo.");
inline const QString kTextoCultivoSinFila = QStringLiteral(
    "La línea %1 de la parcela agrícola %2 del impreso %3 (provincia %4, municipio %5, polígono %6, parcela %7, "
    "recinto %8) tiene el cultivo %9, que no está en la tabla de productos. Corríjala y valide de nuevo.");
// The error that stops the run on such a line, naming the line and the code.
Error ErrorLineaSinFila(const LineaSinFila& sinFila);

// The first pass over the line set: the field checks, the nut-tree controls (not for a modification) and the
// accumulation of the work sets, totals, lists and flags of every line, in order. An error ends the run; a
// crop or municipality missing from the reference tables ends it after the line's field checks, with the line
// noted in run.lineaSinFila.
[[nodiscard]] Error PrimeraPasada(Ejecucion& run, const RowList& lineas);

}  // namespace ResumenSuperficies
