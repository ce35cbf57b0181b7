#pragma once

#include "printing/forms/anexo_solicitante.h"

namespace Impresion {

// "CERTIFICADO BANCARIO": the applicant's branch certifies that the account recorded for the applicant is held
// there. The annex row D00CBN with its municipality and province, and the applicant's account.
class rptCertiban : public AnexoSolicitante {
public:
    explicit rptCertiban(cClaseDatosADO& datos);

protected:
    QString consulta() const override { return QStringLiteral("[Certificado bancario]"); }
    void disponer(ReportSection& s) override;
    void leeDatos() override;
    Error rellena() override;

private:
    ReportRows banco_;
};

}  // namespace Impresion
