#pragma once

#include "printing/forms/formulario_oficial.h"
#include "printing/paginacion.h"

namespace Impresion {

// Form CER, "CERTIFICACIÓN DE PRIMAS DEL RÉGIMEN DE AYUDAS A LA FORESTACIÓN": the maintenance works done on each
// afforestation parcel, five parcels a sheet, and the lease-extension box. The head is filled even without works.
class rptCER : public FormularioOficial {
public:
    explicit rptCER(cClaseDatosADO& datos);

    static constexpr int kLineas = kMantenimientosHoja;

protected:
    QString consulta() const override { return QStringLiteral("[Consulta linea parcelas CER]"); }
    QString campoPaginas() const override { return QStringLiteral("FIMPNCER"); }
    bool cabeceraSinFilas() const override { return true; }
    void inicio() override;
    Error rellena() override;
};

}  // namespace Impresion
