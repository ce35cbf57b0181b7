#pragma once

#include "printing/forms/formulario_oficial.h"

namespace Impresion {

// An annex of the applicant: one page on the listing page format (its margins and width, the layout's own fonts),
// laid out afresh at each start so that it follows the format in force. Its data take the applicant's CIF/NIF
// alone; a value that is missing prints as an empty field.
class AnexoSolicitante : public FormularioOficial {
protected:
    AnexoSolicitante(const QString& nombre, cClaseDatosADO& datos, bool lineaFecha);

    bool escribeSolicitud() const override { return false; }
    QString campoPaginas() const override { return {}; }
    void inicio() final;
    // The page's controls, on the detail, at the width in force.
    virtual void disponer(ReportSection& s) = 0;
    // The report's other reads, after its rows.
    virtual void leeDatos() {}

    // The rows of a named query ([CIFNIF] written); a failed read leaves them empty.
    ReportRows consultaAuxiliar(const QString& nombre);
    // A column of the first row as text; empty when the row or the column is missing.
    static QString texto(const ReportRows& filas, const char* columna);

    // Layout helpers; y from the top of the detail, each returns the y below what it placed.
    double titulo(ReportSection& s, const QString& nombre, double y, const QString& texto, double puntos = 13);
    double parrafo(ReportSection& s, const QString& nombre, double y, const QString& texto, double alto = 600);
    // A caption and its value on one line.
    double dato(ReportSection& s, const QString& nombre, double y, const QString& rotulo, double anchoRotulo = 1800);

    static constexpr double kLinea = 330;  // a line of text at the annexes' size
};

}  // namespace Impresion
