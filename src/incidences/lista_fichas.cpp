/*
 * Patches the in-memory sheet list after one sheet is added, changed or removed, keeping the row
 * count, the columns and each applicant's total in step. Only the affected sheet's columns are
 * read from the database. The steps depend on order: the old total and the CIF/NIF are taken
 * first, then rows are added or removed, and the totals are written last using the final row
 * numbers.
 */
#include "incidences/lista_fichas.h"

namespace Incidencias {

namespace {

void cambiada(CambiosListaFichas& cambios, int fila)
{
    // A new sheet's row is reported twice, after its columns are read and again with the totals,
    // but must be listed once.
    if (!cambios.cambiadas.contains(fila)) cambios.cambiadas << fila;
}

// The applicant's sheet shown in place of a deleted one: his next by number, else his previous one; -1 if none.
int otraFicha(const Funciones::RowArray& filas, int n, int fila)
{
    const QString cif = filas[kColFicCifNif][fila].toString();
    const int numero = filas[kColFicNumero][fila].toInt();
    int siguiente = -1, anterior = -1;
    for (int r = 0; r < n; ++r) {
        if (r == fila || filas[kColFicCifNif][r].toString() != cif) continue;
        const int m = filas[kColFicNumero][r].toInt();
        // With sheets 1, 2 and 4, deleting 2 gives 4, and deleting 4 gives 2. Numbers are
        // compared, so the rows may be in any order.
        if (m > numero && (siguiente < 0 || m < filas[kColFicNumero][siguiente].toInt())) siguiente = r;
        if (m < numero && (anterior < 0 || m > filas[kColFicNumero][anterior].toInt())) anterior = r;
    }
    return siguiente >= 0 ? siguiente : anterior;
}

}  // namespace

Error RefrescaListaFichas(cClaseDatosADO& datos, ListaFichas& lista, int fila, CambioFicha cambio, int numero,
                          CambiosListaFichas& cambios)
{
    cambios = CambiosListaFichas();
    Funciones::RowArray& filas = lista.filas;
    if (fila < 0 || fila >= lista.n) return {};
    const QString cif = filas[kColFicCifNif][fila].toString();
    const int antes = filas[kColFicTotFic][fila].toInt();  // the applicant's sheets before the change
    Error error;
    switch (cambio) {
    case CambioFicha::Nueva:
        // With a total of 0 the applicant's row has no sheet yet, so it is filled in place and no
        // row is added.
        if (antes != 0) {
            for (int c = 0; c < kNumColumnasFichas; ++c)
                filas[c].append(c <= kColFicNombre ? filas[c][fila] : QVariant());
            fila = lista.n++;
            cambios.agregada = true;
        }
        [[fallthrough]];
    case CambioFicha::Modificada: {
        const QVariantList columnas = ColumnasFicha(datos, cif, numero, error);
        for (int c = 0; c < columnas.size(); ++c) filas[kColFicNumero + c][fila] = columnas[c];
        cambiada(cambios, fila);
        cambios.actual = fila;
        break;
    }
    case CambioFicha::Borrada:
        if (antes < 2) {
            const QVariantList vacias = ColumnasSinFicha();
            for (int c = kColFicNumero; c <= kColFicNumVal; ++c) filas[c][fila] = vacias.value(c - kColFicNumero);
            filas[kColFicTotFic][fila] = 0;
            cambiada(cambios, fila);
            cambios.actual = fila;
            return error;
        }
        // Chosen while the deleted row still exists, as its number is needed. The index is then
        // shifted: deleting row 3 with row 5 chosen makes row 4 current.
        cambios.actual = otraFicha(filas, lista.n, fila);
        for (QVariantList& c : filas) c.removeAt(fila);
        --lista.n;
        cambios.quitada = fila;
        if (cambios.actual > fila) --cambios.actual;
        break;
    }
    if (cambio == CambioFicha::Modificada) return error;
    const int total = cambio == CambioFicha::Nueva ? antes + 1 : antes - 1;
    for (int r = 0; r < lista.n; ++r) {
        if (filas[kColFicCifNif][r].toString() != cif) continue;
        filas[kColFicTotFic][r] = total;
        cambiada(cambios, r);
    }
    return error;
}

}  // namespace Incidencias
