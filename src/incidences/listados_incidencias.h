#pragma once

#include <memory>

#include "shell/report/report_listing.h"

class cClaseDatosADO;

namespace Incidencias {

// The window of the sheets by state, opened by the sheet window's command.
inline const QString kVentanaEstadoFichas = QStringLiteral("frmEstadoFichas");

// The three incidence listings of the choice window, in the order of its options.
enum class ListadoIncidencias { PendientesPorSolicitante, SolicitantesPendientes, VAceptado };
inline constexpr int kListadosIncidencias = 3;
QString textoListadoIncidencias(ListadoIncidencias listado);
QString tituloListadoIncidencias(ListadoIncidencias listado);  // the preview's caption
std::unique_ptr<Report> creaListadoIncidencias(cClaseDatosADO& datos, ListadoIncidencias listado);

// The sheet states the sheet-state window offers, in its order: "ABIERTA", "CERRADA", "REMESADA".
QStringList EstadosConsultaFichas();
// The state code of one of those names (0, 2 or 3); -1 for another text.
int CodigoEstadoFicha(const QString& nombre);
// The search's rows over the sheets in that state (a code of the list above).
QString BusquedaEstadoFichas(int estado);

// Whether the data object's user holds the applicant's lock now (read errors count as not held).
bool BloqueadoPorUsuario(cClaseDatosADO& datos, const QString& cifNif);

}  // namespace Incidencias

// Incidences per applicant (pending, or marked "V" as accepted), grouped by applicant.
class rptIncidenciasPorSolicitante : public ListingReport {
public:
    rptIncidenciasPorSolicitante(cClaseDatosADO& datos, const QString& nombre, const QString& subtitulo,
                                 const QString& consulta);

protected:
    void reportStart() override;
    QVariant groupKey(int level, const ReportRow& row) const override;
    void formatGroupHeader(int level, const ReportRow& row) override;

private:
    cClaseDatosADO& datos_;
    QString consulta_;
};

// The applicants with pending incidences that no sheet answers.
class rptSolicitantesIncidenciasPendientes : public ListingReport {
public:
    explicit rptSolicitantesIncidenciasPendientes(cClaseDatosADO& datos);

protected:
    void reportStart() override;

private:
    cClaseDatosADO& datos_;
};

// The sheets in one state, with their count.
class rptConsultaFichas : public ListingReport {
public:
    explicit rptConsultaFichas(cClaseDatosADO& datos);

    QString Estado;

protected:
    void reportStart() override;
    void formatReportFooter() override;

private:
    cClaseDatosADO& datos_;
};
