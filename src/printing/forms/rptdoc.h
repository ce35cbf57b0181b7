#pragma once

#include "printing/forms/formulario_bloques.h"

namespace Impresion {

// Form DOC, front ("DOC - Anverso"): the documents enclosed, the organic-certification body, the nut producer's
// organisation and pruning residues, the tobacco association with the first three tobacco contracts, and the pulses
// programme. One page, numbered 1 against the DOC count.
class rptDOC : public FormularioOficial {
public:
    explicit rptDOC(cClaseDatosADO& datos);

    static constexpr int kContratosTabaco = 3;
    // A registration date as the form prints it: dd/mm/yyyy; a stored text that is no date prints as it is.
    static QString FechaRegistro(const QVariant& fecha);

protected:
    QString consulta() const override { return QStringLiteral("[Consulta Linea DOC]"); }
    QString campoPaginas() const override { return QStringLiteral("FIMPNDOC"); }
    SinFilas paginaSinFilas() const override { return SinFilas::TextosFijos; }
    Error rellena() override;

private:
    // A grey heading band of two lines, for the headings too long for one. Returns the y below.
    double bandaDoble(ReportSection& s, const QString& nombre, double y, const QString& texto);
};

// Form DOC, reverse ("DOC - Reverso"): the integrated-production groups, regrouped by group CIF, two boxes a sheet
// (empty boxes fill the last sheet), and in every foot the sugar contracts, at most two of each type. Numbered
// against the DOC count, as many sheets as its groups need.
class rptDOCRev : public FormularioBloques {
public:
    explicit rptDOCRev(cClaseDatosADO& datos);

    static constexpr int kContratosAzucar = 2;  // of each type

protected:
    QString consulta() const override { return QStringLiteral("[Consulta Linea DOC]"); }
    QString campoPaginas() const override { return QStringLiteral("FIMPNDOC"); }
    void inicioBloques() override;
    void rellenaPieFormulario() override;
    Error rellena() override { return {}; }

private:
    ListaBloques grupos_;
    QHash<QString, QString> azucar_;  // the foot's sugar-contract fields, read once a run
};

}  // namespace Impresion
