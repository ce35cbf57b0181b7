#pragma once

#include "printing/forms/formulario_bloques.h"

namespace Impresion {

// Form PGR, front ("DATOS RESUMEN DE GANADERÍA"): a block form; every sheet lists 5 bovine holdings (mixed holdings
// included), under their heading 5 sheep-and-goat holdings (mixed ones again), and under theirs 4 professional
// partners with the previous year's community line. Sheets numbered against the PGR count.
class rptPGR : public FormularioBloques {
public:
    explicit rptPGR(cClaseDatosADO& datos);

    static constexpr int kBovino = 5;
    static constexpr int kOvinoCaprino = 5;
    static constexpr int kProfesionales = 4;

protected:
    QString consulta() const override { return QStringLiteral("[Consulta Linea PGR]"); }
    QString campoPaginas() const override { return QStringLiteral("FIMPNPGR"); }
    void inicioBloques() override;
    Error rellena() override { return {}; }

private:
    // The holdings' column headings at y.
    void titulosExplotacion(ReportSection& s, const QString& prefijo, double y);

    ListaBloques bovino_, ovinoCaprino_, profesionales_;
    QString comunidad_;  // "code - name" of the previous year's community, or empty
};

// Form PGR, reverse: 20 pasture-enclosure lines a sheet with the holdings they serve, and in the head the community
// fattening unit's NIF and the members' list mark. Numbered against the PGR count, as many sheets as its lines need.
class rptPGRRev : public FormularioOficial {
public:
    explicit rptPGRRev(cClaseDatosADO& datos);

    static constexpr int kLineas = 20;

protected:
    QString consulta() const override { return QStringLiteral("[Consulta Linea PGRRev]"); }
    QString campoPaginas() const override { return QStringLiteral("FIMPNPGR"); }
    // The head carries the form's own declarations, filled whether or not enclosures are listed.
    bool cabeceraSinFilas() const override { return true; }
    void inicio() override;
    void rellenaCabeceraFormulario() override;
    Error rellena() override;

private:
    ReportRows pgr_;
};

}  // namespace Impresion
