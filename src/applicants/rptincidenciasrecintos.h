#pragma once

#include "applicants/incidencias_recintos.h"
#include "shell/report/report.h"

class Prompter;
class ReportSink;
class cClaseDatosADO;
class cClaseDatosDAO;

// "Información sobre los recintos declarados": the enclosures with incidence 204, then those whose geometry
// changed, each part with its title, note and headings. The parts are sections of this report rather than blocks
// of another, so that a long part breaks across pages.
class rptIncidenciasRecintos : public Report {
public:
    rptIncidenciasRecintos();

    QString CifNif;
    QString Solicitante;
    QList<IncidenciasRecintos::Incidencia204> incidencias204;
    QList<IncidenciasRecintos::CambioGeometria> cambiosGeometria;

protected:
    void reportStart() override;
    void reportEnd() override;
    QVariant groupKey(int level, const ReportRow& row) const override;
    void formatGroupHeader(int level, const ReportRow& row) override;
    void formatGroupFooter(int level, const ReportRow& lastRow) override;
    Line formatDetail(const ReportRow& row) override;
    void formatPageHeader() override;

private:
    void cabeceras204(ReportSection& s, double top, const QString& prefijo);
    void cabecerasGeometria(ReportSection& s, double top, const QString& prefijo);
    int parteEnCurso_ = 0;            // the part whose lines are being printed
    bool cabeceraPendiente_ = false;  // its heading is printed, its first line not yet
};

namespace IncidenciasRecintos {

// ListarIncidenciasRecintos: opens the incidences database of the database folder, and shows the listing when
// anything concerns the applicant; otherwise, when the command asked for it (desdeComando), says that nothing was
// found. An error goes to the error path with the caller's procedure name.
void ListarIncidenciasRecintos(cClaseDatosADO& datos, cClaseDatosDAO* sigpac, const QString& cifNif,
                               const QString& solicitante, bool desdeComando, Prompter& prompter, ReportSink& informes,
                               const QString& procedimiento);

}  // namespace IncidenciasRecintos
