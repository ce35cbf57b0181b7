#pragma once

#include <array>
#include <initializer_list>

#include "printing/forms/formulario_oficial.h"

namespace Impresion {

// The line forms over the application's declared enclosures ("[Consulta Linea PAC]" kept to one form number): one
// enclosure a line, the agricultural parcel's own fields on its first enclosure line only, running area totals
// (each rounded half up to 2 decimals after every addition) printed on the last sheet.
class FormularioParcelas : public FormularioOficial {
protected:
    FormularioParcelas(const QString& nombre, cClaseDatosADO& datos, int impreso, int lineas);

    QString consulta() const override { return QStringLiteral("[Consulta Linea PAC]"); }
    void inicio() override;
    // More work at the start of the form's own.
    virtual void inicioParcelas() {}

    // A column of the row being printed.
    QVariant fila(const QString& columna) const { return filas().value(posicion_, columna); }
    // The row is the first enclosure line of its agricultural parcel.
    bool primeraLinea() const { return fila(QStringLiteral("FPACNUMPAC")).toInt() == 1; }
    // Adds the value to total i, kept rounded.
    void suma(int i, const QVariant& valor);
    double total(int i) const { return totales_[size_t(i)]; }
    // Empties the line's fields.
    void vacia(std::initializer_list<const char*> controles);
    // The SIGPAC enclosure's fields that the form has, from the row: province, municipality name and code,
    // polygon, parcel, enclosure, the area declared on it and its own area, the allegation mark ("S").
    void ponRecinto();
    // The foot's totals (as many as the foot has), on the last sheet.
    void rellenaTotales() override;

    // The head (title band, file number and control code, applicant) and below it the columns' headings; returns
    // the y below the headings.
    double cabeceraParcelas(const QString& codigo, const QString& titulo, std::span<const Columna> lista,
                            double altoTitulos, double altoLinea, double y0 = 0, double puntosTitulo = 6);
    // The foot: the totals (txtTotal1, ...) under the line fields named, "Impreso" n "de" N and the date line.
    void pieParcelas(std::initializer_list<const char*> columnasTotales, const QString& formato);

    static constexpr double kLineaParcelas = 460;

private:
    int impreso_;
    int numeroTotales_ = 0;
    std::array<double, 4> totales_{};
};

}  // namespace Impresion
