#pragma once

#include <QList>

#include "incidences/fichas.h"

class cClaseDatosADO;

// The sheet list as the sheet window keeps it after a save or a delete, without loading it again.
namespace Incidencias {

// The list (field by row, as CargaSolicitantes gives it) and its number of rows.
struct ListaFichas {
    Funciones::RowArray filas;
    int n = 0;
};

enum class CambioFicha { Nueva, Borrada, Modificada };

// What the list's grid shows again after a change.
struct CambiosListaFichas {
    bool agregada = false;  // a row was appended: the last one
    int quitada = -1;       // the row taken out; the rows after it moved up one
    QList<int> cambiadas;   // rows whose values changed, numbered as the list is now
    int actual = -1;        // the row to make current; -1 when none is
};

// The list after the sheet of row `fila` (its number `numero` once saved) changed. A new sheet of an applicant who
// already has sheets gets a row of its own, copied from the applicant's columns; a new or changed sheet's columns
// are read again. The last sheet of an applicant deleted leaves his row without a sheet; any other deleted sheet's
// row goes, and the applicant's next sheet by number, else his previous one, becomes current. After a new or
// deleted sheet every row of the applicant holds his new number of sheets. A row out of the list changes nothing.
// A failed read is given back with the rest of the list brought up to date.
[[nodiscard]] Error RefrescaListaFichas(cClaseDatosADO& datos, ListaFichas& lista, int fila, CambioFicha cambio,
                                        int numero, CambiosListaFichas& cambios);

}  // namespace Incidencias
