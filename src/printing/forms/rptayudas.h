#pragma once

#include "printing/forms/formulario_oficial.h"

namespace Impresion {

// Form ZMZD (report rptICR), the natural-handicap allowance: one page for each row of the application's allowance
// data: residence, holding, tenure, cooperatives with their shares, and the documents enclosed.
class rptICR : public FormularioOficial {
public:
    explicit rptICR(cClaseDatosADO& datos);

protected:
    QString consulta() const override { return QStringLiteral("[Consulta Linea ICR]"); }
    QString campoPaginas() const override { return {}; }
    bool paginaPorFila() const override { return true; }
    Error rellena() override;
};

// Form AUT, the members' authorisation to obtain their tax data: 19 members a sheet, each with a signature box; the
// date line in the head with the applicant's municipality, the addressee line in the foot.
class rptAUT : public FormularioOficial {
public:
    explicit rptAUT(cClaseDatosADO& datos);

    static constexpr int kLineas = 19;

protected:
    QString consulta() const override { return QStringLiteral("[Mantenimiento de Autorizacion]"); }
    QString campoPaginas() const override { return QStringLiteral("FIMPNAUT"); }
    void inicio() override;
    void rellenaCabeceraFormulario() override;
    Error rellena() override;
};

// Form RAS, "DATOS RESUMEN": the application's area for each aid regime, as plain numbers; no control-code box.
class rptRAS : public FormularioOficial {
public:
    explicit rptRAS(cClaseDatosADO& datos);

    // An area as the form prints it: a plain number with a decimal comma and no trailing zeros; a missing value is 0.
    static QString Superficie(const QVariant& valor);

protected:
    QString consulta() const override { return QStringLiteral("[Consulta Linea RAS]"); }
    QString campoPaginas() const override { return {}; }
    Error rellena() override;
};

}  // namespace Impresion
