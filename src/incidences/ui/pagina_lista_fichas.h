#pragma once

#include <QVariant>
#include <QWidget>

#include "incidences/lista_fichas.h"

class DataGrid;
class Prompter;
class QLineEdit;
class cClaseDatosADO;

// The "General" tab of the sheet window: the applicants with diagnosed incidences and their sheets, grouped by
// applicant, and the current row's applicant, sheet count and sheet number.
class PaginaListaFichas : public QWidget {
    Q_OBJECT
public:
    PaginaListaFichas(cClaseDatosADO& datos, Prompter& prompter, QWidget* parent = nullptr);

    QLineEdit* txtSolicitante = nullptr;
    QLineEdit* txtFicFichas = nullptr;
    QLineEdit* txtFicNumero = nullptr;
    DataGrid* jgrIncidencias = nullptr;

    // The list read again; false when it could not be (said so).
    bool Carga();
    // Grouped by applicant, sheets in number order.
    void Agrupa();
    int filas() const { return lista_.n; }
    QVariant valor(int fila, int columna) const { return lista_.filas.value(columna).value(fila); }
    // Of the current row; Null when none.
    QVariant valor(int columna) const;
    // The row of the applicant's sheet (0: his row without sheets); -1 when not listed.
    int filaDe(const QString& cifNif, int numero) const;
    // The applicant's first row; -1 when not listed.
    int filaDeSolicitante(const QString& cifNif) const;
    // The row's fields above the grid; whether the row holds a sheet.
    bool MuestraFila(int fila);
    // The list after the current row's sheet changed (RefrescaListaFichas); false when no row is current.
    bool Refresca(Incidencias::CambioFicha cambio, int numero);
    // The sheet columns (number to validation) of a row as they are stored now.
    void PonColumnas(int fila, const QVariantList& columnas);

private:
    // A row of the list as the grid shows it.
    QVariantList filaVista(int fila) const;

    cClaseDatosADO& datos_;
    Prompter& prompter_;
    Incidencias::ListaFichas lista_;
};
