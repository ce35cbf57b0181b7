#pragma once

#include "printing/forms/formulario_parcelas.h"
#include "printing/paginacion.h"

namespace Impresion {

// Form CAS, "FRUTOS DE CÁSCARA": the enclosures of the nut plantations declared on form 3, nine lines a sheet, the
// trees recorded in SIGPAC and those declared, the totals of the parcels' and the planted areas on the last sheet.
class rptCascara : public FormularioParcelas {
public:
    explicit rptCascara(cClaseDatosADO& datos);

    static constexpr int kLineas = LineasHojaParcelas(3);

protected:
    QString campoPaginas() const override { return QStringLiteral("fImpNCAS"); }
    Error rellena() override;
};

}  // namespace Impresion
