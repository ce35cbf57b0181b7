#pragma once

#include "printing/forms/formulario_oficial.h"

namespace Impresion {

// The general data page, reverse ("DG - Reverso"): the headings of the declarations, commitments, authorisations
// and legal references, and three boxes filled from the application.
class rptDGRev : public FormularioOficial {
public:
    explicit rptDGRev(cClaseDatosADO& datos);

    // The three boxes: control, column of "[Consulta Linea DG]" and caption.
    struct Casilla {
        const char* control;
        const char* columna;
        const char* texto;
    };
    static const std::vector<Casilla>& Casillas();

protected:
    QString consulta() const override { return QStringLiteral("[Consulta Linea DG]"); }
    QString campoPaginas() const override { return QStringLiteral("FIMPNDG"); }
    Error rellena() override;
};

}  // namespace Impresion
