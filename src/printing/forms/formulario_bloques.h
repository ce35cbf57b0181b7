#pragma once

#include <functional>
#include <vector>

#include "printing/forms/formulario_oficial.h"

namespace Impresion {

// One block of a block form: a small report of its own given one row of a list, or none (it prints empty). Its
// heading (the report header) prints only when asked, and so does its closing section (the report footer); its
// one line is filled from the row by the form's filler.
class BloqueFormulario : public Report {
public:
    using Relleno = std::function<void(BloqueFormulario&, const ReportRow&)>;
    BloqueFormulario(const QString& nombre, ReportRow fila, bool cabecera, bool pie, Relleno relleno);

    // Sets a control of any of its sections, when it has it.
    void pon(const QString& control, const QVariant& valor);

protected:
    Line formatDetail(const ReportRow&) override;

private:
    ReportRow fila_;
    Relleno relleno_;
    bool impreso_ = false;
};

// A block form: every sheet is a fixed sequence of block kinds, so many blocks of each kind, each block a fresh
// block report given its list's current row (an empty block once the list is exhausted); a kind's heading prints on
// its first block of the sheet, its closing section (where it has one) on its last. Sheets follow while any list
// has rows left. The head and foot are the form's, on every sheet.
class FormularioBloques : public FormularioOficial {
protected:
    // The rows of one list and the next one to print.
    struct ListaBloques {
        ReportRows filas;
        int posicion = 0;
        bool quedan() const { return posicion < filas.size(); }
    };
    struct TipoBloque {
        QString control;  // the detail's sub-report control that shows the kind
        QString informe;  // the block report's name
        int porHoja = 0;
        ListaBloques* lista = nullptr;
        bool cabecera = false;  // the kind has a heading: on its first block of the sheet
        bool pie = false;       // the kind has a closing section: on its last block of the sheet
        std::function<void(BloqueFormulario&)> disposicion;  // lays out a new block
        BloqueFormulario::Relleno relleno;                   // fills it (the row may be none)
    };

    FormularioBloques(const QString& nombre, cClaseDatosADO& datos, Partes partes = Partes(),
                      Orientation orientacion = Orientation::Portrait);

    // Adds a kind, in the order of the sheet.
    void anadeTipo(TipoBloque tipo);
    // Whether another sheet follows the complete one: by default while any list has rows left.
    virtual bool otraHoja() const;
    // When a sheet's last block has printed (before otraHoja is asked).
    virtual void hojaCompleta() {}
    // More work at the start of a run, after the form's rows are read: the lists are read here.
    virtual void inicioBloques() {}
    // The sheets the lists need: the largest of each kind's pages, at least 1.
    int hojasNecesarias() const;

private:
    void inicio() final;
    bool siguienteBloque() final;
    void trasBloque() final;

    std::vector<TipoBloque> tipos_;
    std::vector<int> enHoja_;
};

// The pages n items take at so many a page; 0 for none.
int PaginasDe(int n, int porPagina);

}  // namespace Impresion
