#pragma once

#include "printing/forms/formulario_oficial.h"

namespace Complementarias {

// The printed administrative checklist of an application with the natural-handicap allowance: one portrait page of
// questions answered "X" from the stored checklist, with the control date given and the capture post's responsible
// person at the foot. No control-code box, page numbers, draft label or place and date line.
class rptAdi : public Impresion::FormularioOficial {
public:
    explicit rptAdi(cClaseDatosADO& datos);

    // The control date printed, as "dd/mm/yy": the day the checklist is printed.
    QString LetFechaControl;

    // A question of the form and the field whose stored mark answers it.
    struct Pregunta {
        const char* control;
        const char* columna;  // of D00ADI; nullptr: a question the checklist does not record
        const char* texto;
    };

protected:
    QString consulta() const override { return QStringLiteral("[Consulta Linea ADI]"); }
    QString campoPaginas() const override { return {}; }
    void inicio() override;
    Error rellena() override;

private:
    QString responsable_;
};

}  // namespace Complementarias
