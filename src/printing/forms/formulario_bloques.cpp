/*
 * Prints a form as a fixed sequence of blocks on a sheet, each block a small report shown through
 * a sub-report control of the detail. The base form's formatDetail asks siguienteBloque for the
 * next block, and its afterDetail calls trasBloque to release it and open another sheet when the
 * current one is full. enHoja_ counts the blocks placed on the sheet, and the position in a kind's
 * list tells which row comes next.
 */
#include "printing/forms/formulario_bloques.h"

#include <algorithm>

namespace Impresion {

// Division rounded up: 12 items at 6 a page give 11 / 6 + 1 = 2, and 13 give 12 / 6 + 1 = 3.
int PaginasDe(int n, int porPagina) { return n <= 0 || porPagina <= 0 ? 0 : (n - 1) / porPagina + 1; }

BloqueFormulario::BloqueFormulario(const QString& nombre, ReportRow fila, bool cabecera, bool pie, Relleno relleno)
    : Report(nombre), fila_(fila), relleno_(std::move(relleno))
{
    setFont(ReportFont{QStringLiteral("Arial"), 8});
    reportHeader.visible = cabecera;
    reportFooter.visible = pie;
}

void BloqueFormulario::pon(const QString& control, const QVariant& valor)
{
    for (ReportSection* s : sections())
        if (ReportControl* c = s->find(control)) {
            c->setValue(valor);
            return;
        }
}

Report::Line BloqueFormulario::formatDetail(const ReportRow&)
{
    // One line at most: the row's, or an empty one.
    if (impreso_) return Line::End;
    impreso_ = true;
    if (relleno_) relleno_(*this, fila_);
    return Line::Next;
}

FormularioBloques::FormularioBloques(const QString& nombre, cClaseDatosADO& datos, Partes partes,
                                     Orientation orientacion)
    : FormularioOficial(nombre, datos, Disposicion::Bloques, orientacion, partes)
{
    detail.height = 0;
}

void FormularioBloques::anadeTipo(TipoBloque tipo)
{
    // Every kind's control stands at the top of the detail; a pass shows one and is as high as its block.
    detail.addSubReport(tipo.control, 0, 0, ancho(), 0).visible = false;
    // Both vectors grow together, as enHoja_[k] is the count for tipos_[k]. The list is held by
    // pointer and must outlive the runs.
    tipos_.push_back(std::move(tipo));
    enHoja_.push_back(0);
}

bool FormularioBloques::otraHoja() const
{
    return std::any_of(tipos_.begin(), tipos_.end(), [](const TipoBloque& t) { return t.lista->quedan(); });
}

int FormularioBloques::hojasNecesarias() const
{
    int hojas = 1;
    for (const TipoBloque& t : tipos_) hojas = std::max(hojas, PaginasDe(t.lista->filas.size(), t.porHoja));
    return hojas;
}

void FormularioBloques::inicio()
{
    std::fill(enHoja_.begin(), enHoja_.end(), 0);
    for (TipoBloque& t : tipos_) t.lista->posicion = 0;
    inicioBloques();
    // Rewound again in case inicioBloques moved the positions while it read the lists.
    for (TipoBloque& t : tipos_) t.lista->posicion = 0;
}

bool FormularioBloques::siguienteBloque()
{
    for (size_t k = 0; k < tipos_.size(); ++k) {
        TipoBloque& t = tipos_[k];
        // A kind is passed over once its quota for the sheet is met, so the first one still short
        // supplies the block. With 2 of A and 3 of B a sheet prints A A B B B, even when the rows
        // of A have run out.
        if (enHoja_[k] >= t.porHoja) continue;
        for (size_t j = 0; j < tipos_.size(); ++j) detail[tipos_[j].control].visible = j == k;
        ReportControl& c = detail[t.control];
        ReportRow fila;
        if (t.lista->quedan()) fila = ReportRow(&t.lista->filas, t.lista->posicion++);
        const int i = enHoja_[k]++;
        auto bloque = std::make_unique<BloqueFormulario>(t.informe, fila, t.cabecera && i == 0,
                                                         t.pie && i == t.porHoja - 1, t.relleno);
        if (t.disposicion) t.disposicion(*bloque);
        c.report = std::move(bloque);
        return true;
    }
    return false;
}

void FormularioBloques::trasBloque()
{
    for (const TipoBloque& t : tipos_) detail[t.control].report.reset();
    // Nothing more to do while a kind still lacks blocks. When the sheet is full and no other
    // follows, the counts stay full, which makes siguienteBloque return false and ends the form.
    for (size_t k = 0; k < tipos_.size(); ++k)
        if (enHoja_[k] < tipos_[k].porHoja) return;
    hojaCompleta();
    if (otraHoja()) {
        std::fill(enHoja_.begin(), enHoja_.end(), 0);
        newPage();
    }
}

}  // namespace Impresion
