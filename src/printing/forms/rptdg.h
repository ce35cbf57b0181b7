#pragma once

#include "printing/forms/formulario_oficial.h"

namespace Impresion {

// The general data page, front ("DG - Anverso"): the applicant, the legal representative, the spouse, the
// notification address, the bank account, the receiving entity and one box per aid line or measure requested; in
// final runs a barcode of the CIF/NIF and the control code.
class rptDG : public FormularioOficial {
public:
    explicit rptDG(cClaseDatosADO& datos);

    // The aid boxes: control and D00DEC column, in the order of the page.
    struct Ayuda {
        const char* control;
        const char* columna;
        const char* texto;
    };
    static const std::vector<Ayuda>& Ayudas();

    // The version of the program as the page prints it: stored "1450" gives "14.5.0".
    static QString TextoVersion(const QString& numero);
    // The receiving entity: "4" and the stored code from its second character when filed individually.
    static QString EntidadReceptora(const QString& codigo, bool individual);

protected:
    QString consulta() const override { return QStringLiteral("[Consulta Linea DG]"); }
    QString campoPaginas() const override { return QStringLiteral("FIMPNDG"); }
    void inicio() override;
    Error rellena() override;

private:
    // "Sexo": the two boxes prefijo + "varon" and prefijo + "mujer" with their captions.
    void sexo(ReportSection& s, const QString& prefijo, double x, double y);
};

}  // namespace Impresion
