#pragma once

#include "printing/forms/formulario_bloques.h"

namespace Impresion {

// Form SUB, the subrogation of agri-environment commitments: a block form printing, for each previous holder, sheets
// of 4 subrogated enclosure lines, 2 breed lines and 4 species lines (the holder's lists, matched on the whole
// CIF/NIF), the holder's block in the foot of each of its sheets and the holder's total or partial mark in the head.
class rptSUB : public FormularioBloques {
public:
    explicit rptSUB(cClaseDatosADO& datos);

    static constexpr int kParcelas = 4;
    static constexpr int kRazas = 2;
    static constexpr int kEspecies = 4;

    // The subrogated area of an enclosure line: empty for 0, else with two decimals.
    static QString SuperficieSubrogada(const QVariant& superficie);

protected:
    QString consulta() const override { return QStringLiteral("[Consulta linea SUB]"); }
    QString campoPaginas() const override { return QStringLiteral("FIMPNSUB"); }
    void inicioBloques() override;
    Error rellena() override { return {}; }
    void rellenaCabeceraFormulario() override;
    void rellenaPieFormulario() override;
    void hojaCompleta() override;
    bool otraHoja() const override;

private:
    // The holder's lines of the application's lists.
    void filtra();

    ReportRows recintos_, razas_, especies_;
    ListaBloques parcelas_, razasTitular_, especiesTitular_;
    int titular_ = 0;     // the holder whose lists the blocks take
    int titularPie_ = 0;  // the holder of the sheet last completed, whose foot prints
    bool cambio_ = false;
};

// Form SUB-FOR, the subrogation of afforestation commitments: for each previous holder and file, sheets of 4 lines
// of 4 parcels (16 parcels a sheet), with the file number and total or partial mark in the head and the holder's
// name, reason, detail and documents in the foot.
class rptSUBFOR : public FormularioOficial {
public:
    explicit rptSUBFOR(cClaseDatosADO& datos);

    static constexpr int kLineas = 4;
    static constexpr int kParcelasLinea = 4;

protected:
    QString consulta() const override { return QStringLiteral("[Titulares de forestacion subrrogados declarados]"); }
    QString campoPaginas() const override { return QStringLiteral("FIMPNSFO"); }
    void inicio() override;
    bool quedanFilas() const override { return linea_ < kLineas * int(hojas_.size()); }
    void rellenaCabeceraFormulario() override;
    void rellenaPieFormulario() override;
    Error rellena() override;

private:
    // One sheet: a holder's file and its parcels from primera on (at most 16), with the holder's D00TSF row.
    struct HojaSubFor {
        QString nif, expediente;
        int primera = 0, parcelas = 0;
        QVariantList titular;  // the "[Consulta linea SubFor]" row of the holder and file, or empty
    };
    const HojaSubFor* hoja(int pagina) const;
    QVariant deTitular(const HojaSubFor& h, const QString& columna) const;

    std::vector<HojaSubFor> hojas_;
    QStringList columnasTitular_;
    int linea_ = 0;  // lines printed
};

}  // namespace Impresion
