/*
 * Builds the printed listing in two stages. The constructor only lays out the columns and the
 * footer, while reportStart fetches the rows for the state named in Estado, so the caller sets
 * that name before the report runs. The footer total is then taken from the rows loaded there.
 */
#include "applications/rptconsultasolicitudes.h"

#include "applications/estado_solicitudes.h"
#include "shell/db/cclasedatosado.h"
#include "shell/text/interaction.h"

rptConsultaSolicitudes::rptConsultaSolicitudes(cClaseDatosADO& datos)
    : ListingReport(QStringLiteral("rptConsultaSolicitudes"), Orientation::Portrait,
                    QStringLiteral("Consulta de solicitudes por estado"), QStringLiteral("Listado de solicitudes")),
      datos_(datos)
{
    // The two numbers are left edge and width: 1300 wide from 0, then 1400 to 8000, then 8100 to
    // 9100, which leaves gaps of 100.
    addColumn(QStringLiteral("CIF/NIF"), QStringLiteral("CIFNIF"), 0, 1300);
    addColumn(QStringLiteral("Solicitante"), QStringLiteral("SOLICITANTE"), 1400, 6600);
    addColumn(QStringLiteral("Solicitud"), QStringLiteral("SOLICITUD"), 8100, 1000, Align::Right);

    reportFooter.height = 420;
    reportFooter.addLine(QStringLiteral("linTotal"), 0, 60, printWidth, 60);
    reportFooter.addLabel(QStringLiteral("lblTotal"), 0, 150, 1700, 220, QStringLiteral("Total de Solicitudes: "))
        .bold();
    reportFooter.addField(QStringLiteral("txtTotal"), 1700, 150, 1200, 220).bold().formatted(QStringLiteral("#,###"));
}

void rptConsultaSolicitudes::reportStart()
{
    ListingReport::reportStart();
    pageHeader[QStringLiteral("lblCondiciones")].text = QStringLiteral("Solicitudes cuyo estado es  ") + Estado;
    // The named query depends on this parameter, so it is set first. When that fails the rows are
    // emptied, and the listing comes out with none instead of another state's.
    if (Error e = Solicitudes::ParametroEstado(datos_, Solicitudes::ValorEstado(Estado))) {
        if (Prompter* p = datos_.prompter()) p->reportError(e.at(name(), QStringLiteral("ReportStart")));
        setRows({});
        return;
    }
    setRows(ReportRows::fromNamedQuery(datos_, Solicitudes::kConsultaEstado));
}

void rptConsultaSolicitudes::formatReportFooter() { reportFooter[QStringLiteral("txtTotal")].setValue(rows().size()); }
