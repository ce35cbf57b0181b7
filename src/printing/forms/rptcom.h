#pragma once

#include <vector>

#include "printing/forms/formulario_oficial.h"

namespace Impresion {

// The cross-compliance and commitments declaration ("COND-COM"): one page whose six boxes are ticked from the
// application's aid marks, the list of applicants whose agri-environmental commitments began in 2008 and the
// application's subrogated enclosures.
class rptCom : public FormularioOficial {
public:
    explicit rptCom(cClaseDatosADO& datos);

    // The seven rural-development codes whose subrogation ticks the two subrogation boxes.
    static const QStringList& CodigosSubrogacion1698();
    // Whether some subrogated enclosure of the application carries one of those codes, whole, in either column.
    bool TieneSubrogacion1698();

protected:
    QString consulta() const override { return QStringLiteral("[Consulta Linea DEC]"); }
    QString campoPaginas() const override { return QString(); }
    Error rellena() override;
};

}  // namespace Impresion
