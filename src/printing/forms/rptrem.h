#pragma once

#include "printing/forms/formulario_parcelas.h"
#include "printing/paginacion.h"

namespace Impresion {

// Form REM, "SOLICITUD DE AYUDA A LOS PRODUCTORES DE REMOLACHA AZUCARERA": the applicant with the notification
// address, the beet file number and presentation date and, in final runs, the barcode of the CIF/NIF and the
// control code; one line per enclosure of the parcels declared on form 7, nine a sheet; the totals of the parcels'
// and the sown areas and the two contract boxes at the foot.
class rptREM : public FormularioParcelas {
public:
    explicit rptREM(cClaseDatosADO& datos);

    static constexpr int kLineas = LineasHojaParcelas(7);

protected:
    QString campoPaginas() const override { return QStringLiteral("fImpNREM"); }
    void inicioParcelas() override;
    void rellenaCabeceraFormulario() override;
    Error rellena() override;

private:
    // Read once at the start: the beet list's row of the applicant, the notification address and the contracts.
    QString fechaPresentacion_;
    QVariantList domicilio_;  // address, telephone, postcode, municipality, province, their names
    bool individual_ = false, colectivo_ = false;
};

}  // namespace Impresion
