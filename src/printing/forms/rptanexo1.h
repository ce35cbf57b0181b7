#pragma once

#include "printing/forms/anexo_solicitante.h"

namespace Impresion {

// "ANEXO I", "ENCARGO DE LA GESTIÓN": the applicant, or the applicant's legal representative, entrusts the
// recognised entity with presenting the single application and its documents. A company (a CIF) fills the block of
// legal persons, anyone else the block of natural persons; the entity comes from the office's entity code.
class rptAnexo1 : public AnexoSolicitante {
public:
    explicit rptAnexo1(cClaseDatosADO& datos);

    // The sentence by which the applicant entrusts the entity.
    static const QString kEncargo;

protected:
    QString consulta() const override { return QStringLiteral("[Municipio de solicitante]"); }
    void disponer(ReportSection& s) override;
    void leeDatos() override;
    Error rellena() override;

private:
    bool esCif_ = false;
    ReportRows solicitante_;
    ReportRows entidad_;
    ReportRows numeroEntidad_;
};

}  // namespace Impresion
