#pragma once

#include "printing/forms/anexo_solicitante.h"

namespace Impresion {

// The applicant's commitment to put the raw materials grown on the declared area to non-food uses: the annex row
// D00CNL, dated in the applicant's municipality.
class rptCompromiso : public AnexoSolicitante {
public:
    explicit rptCompromiso(cClaseDatosADO& datos);

protected:
    QString consulta() const override { return QStringLiteral("[Compromiso no alimentario]"); }
    void disponer(ReportSection& s) override;
    void leeDatos() override;
    Error rellena() override;

private:
    ReportRows municipio_;
};

}  // namespace Impresion
