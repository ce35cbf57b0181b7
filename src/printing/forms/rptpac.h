#pragma once

#include "printing/forms/formulario_parcelas.h"
#include "printing/paginacion.h"

namespace Impresion {

// Form PAC, "RELACIÓN DE PARCELAS AGRÍCOLAS": the enclosures of the parcels declared on form 1, eleven lines a
// sheet, the totals of the parcels' area, the declared area, the enclosures' area and the requested area on the
// last sheet.
class rptPAC : public FormularioParcelas {
public:
    explicit rptPAC(cClaseDatosADO& datos);

    static constexpr int kLineas = LineasHojaParcelas(1);
    // The pasture products (M00PRD "PASTOS PERMANENTES", of five years or more, and "PASTIZAL", of under five),
    // whose lines print the requested area and the pasture coefficients. The forms compare the code as a number.
    static constexpr int kProductoPastosPermanentes = 59;
    static constexpr int kProductoPastizal = 60;
    static constexpr bool EsProductoPastos(int producto)
    {
        return producto == kProductoPastosPermanentes || producto == kProductoPastizal;
    }
    // The declared pasture coefficient: the leading numbers of the two printed coefficients (a point as the
    // decimal separator, none counting 0) multiplied, over 100, rounded half up to 2 decimals, with no trailing
    // zeros.
    static QString CoeficienteDeclarado(const QString& cap, const QString& revision);

protected:
    QString campoPaginas() const override { return QStringLiteral("FIMPNPAC1"); }
    Error rellena() override;
};

}  // namespace Impresion
