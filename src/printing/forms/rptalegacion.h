#pragma once

#include <vector>

#include "printing/forms/formulario_bloques.h"

namespace Impresion {

// The allegation forms of the area declaration: every landscape sheet shows six lines of the parcels' situation
// before the change (the history the final print stored) and, under their own heading, six lines of their situation
// after it (the current declaration). A side prints its lines as the page count reckons them: each enclosure line,
// and under a parcel's first line whose crop has a variety the variety's name; blank lines once a side is done.
// Sheets follow while either side has lines left.
class AlegacionParcelas : public FormularioBloques {
public:
    static constexpr int kLineasLado = 6;

    // A field of a line: its control, the column it takes on each side (nullptr: the side has no such field), and
    // whether only a parcel's first enclosure line fills it.
    enum class Valor { Texto, MarcaX, MarcaS, SinVariedad, SinCero };
    struct CampoLinea {
        const char* control;
        const char* inicial;
        const char* final;
        bool primera;
        Valor valor = Valor::Texto;
    };

protected:
    AlegacionParcelas(const QString& nombre, cClaseDatosADO& datos, int impreso, const QString& campoPaginas);

    QString consulta() const override { return QStringLiteral("[Consulta Linea MOD (Final)]"); }
    QString campoPaginas() const override { return campoPaginas_; }
    Error rellena() override { return {}; }
    void inicioBloques() override;

    // The head: title band, file number and control code, applicant and the entry-registry box. Returns the y below.
    double cabeceraAlegacion(const QString& codigo, const QString& titulo);
    // A side's heading band at y ("1. SITUACIÓN INICIAL ...") with "OBJETO DE CAMBIOS:". Returns the y below.
    double rotuloLado(ReportSection& s, const QString& nombre, double y, const QString& texto);
    // The foot: the notes, page number, place and date line, signature and emblem; from y. Returns its height.
    double pieAlegacion(ReportSection& f, double y, const QStringList& notas);

    // Fills a side's data line from its row (inicial: the initial side).
    using RellenoLinea = std::function<void(BloqueFormulario&, const ReportRow&, bool inicial)>;
    // The head with the initial side's headings, and the two sides' line kinds (the block reports informe +
    // "Inicial" and + "Final"): lines of framed boxes, or of fields between column rules over a bottom rule.
    void disponeLados(const QString& codigo, const QString& titulo, const QString& informe,
                      std::span<const Columna> iniciales, std::span<const Columna> finales, bool regla,
                      const RellenoLinea& relleno);
    // Fills a line's fields of the table from the row of that side.
    static void rellenaCampos(BloqueFormulario& b, const ReportRow& r, bool inicial,
                              std::span<const CampoLinea> campos);
    // The line draws the variety of the row before it, or the row's data line is followed by its variety line.
    static bool esVariedad(const ReportRow& r);
    static bool sigueVariedad(const ReportRow& r);
    // A line's enclosure number is 1: the parcel's first line.
    static bool primeraLinea(const ReportRow& r, bool inicial);

private:
    ListaBloques inicial_, final_;
    int impreso_;
    QString campoPaginas_;
};

// ALEGA-PAC: the agricultural parcels (form 1).
class rptMODPAC : public AlegacionParcelas {
public:
    explicit rptMODPAC(cClaseDatosADO& datos);
};

// ALEGA-CAS: the nut-tree parcels (form 3), with the producer organisation in every foot.
class rptModCAS : public AlegacionParcelas {
public:
    explicit rptModCAS(cClaseDatosADO& datos);

protected:
    void rellenaPieFormulario() override;
};

// ALEGA-GENERAL: the general request. Its head (the regimes the changes concern and the applicant's allegations)
// on every sheet, four incidence answers a sheet, blank lines on the last; no page numbers.
class rptAlegaGeneral : public FormularioOficial {
public:
    explicit rptAlegaGeneral(cClaseDatosADO& datos);

    static constexpr int kLineas = 4;

protected:
    QString consulta() const override { return QStringLiteral("[Mantenimiento de Otras Alegaciones]"); }
    QString campoPaginas() const override { return QStringLiteral("fImpNMGEN"); }
    bool cabeceraSinFilas() const override { return true; }
    void inicio() override;
    void rellenaCabeceraFormulario() override;
    void rellenaPieFormulario() override;
    Error rellena() override;

private:
    ReportRows cabeza_;
};

// ALEGA-DOC: one page with a box beside each document that may go with the allegation, "X" on those handed in.
class rptAlegaDOC : public FormularioOficial {
public:
    explicit rptAlegaDOC(cClaseDatosADO& datos);

protected:
    QString consulta() const override { return QStringLiteral("[Consulta Linea AlegaDoc]"); }
    QString campoPaginas() const override { return QStringLiteral("FIMPNMDOC"); }
    // Without the documents' row the page prints with every box empty.
    SinFilas paginaSinFilas() const override { return SinFilas::Comunes; }
    void inicio() override;
    Error rellena() override;
};

}  // namespace Impresion
