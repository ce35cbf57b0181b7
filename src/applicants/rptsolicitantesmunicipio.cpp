/*
 * Builds a listing grouped by province and, inside it, by municipality, with a count at the foot
 * of each group. The constructor sets out the bands and columns and ties the groups to the row
 * fields with countGroup. reportStart obtains the query text for the logged-on user and runs it,
 * leaving any failure in error_. errorInicio therefore tells something only once the report has
 * started.
 */
#include "applicants/rptsolicitantesmunicipio.h"

#include "shell/db/funciones_consultas.h"
#include "shell/session/sesion.h"

namespace {
// The codes decide where a group changes and the names are only displayed, so two places that
// share a name under different codes stay apart.
const QString kCodPrv = QStringLiteral("Código provincia");
const QString kPrv = QStringLiteral("Provincia");
const QString kCodMun = QStringLiteral("Código municipio");
const QString kMun = QStringLiteral("Municipio");
}  // namespace

rptSolicitantesMunicipio::rptSolicitantesMunicipio(cClaseDatosADO& datos)
    : CountedListing(QStringLiteral("rptSolicitantesMunicipio"), Orientation::Portrait,
                     QStringLiteral("Fichero de Solicitantes"), QStringLiteral("Listado por provincia y municipio")),
      datos_(datos)
{
    // The column headings follow each municipality's heading, not the page's. The CIF/NIF and the counts stand at
    // the right edge; names and places take the rest of the width.
    const double cif = printWidth - 1400;
    // The page header holds no column headings here, so it is cut to 1240 and its second rule is
    // hidden.
    pageHeader.height = 1240;
    pageHeader.find(QStringLiteral("linCabecera2"))->visible = false;

    ReportSection& provincia = addGroup().header;
    provincia.height = 360;
    provincia.addLabel(QStringLiteral("lblProvincia"), 0, 60, 1000, 260, QStringLiteral("Provincia:"))
        .font(QStringLiteral("Tahoma"), 9, true);
    provincia.addField(QStringLiteral("txtCodProvincia"), 1000, 60, 500, 260).font(QStringLiteral("Tahoma"), 9, true);
    provincia.addField(QStringLiteral("txtProvincia"), 1500, 60, printWidth - 1500, 260)
        .font(QStringLiteral("Tahoma"), 9, true);

    ReportSection& municipio = addGroup().header;
    municipio.height = 580;
    municipio.addLabel(QStringLiteral("lblMunicipio"), 300, 40, 1000, 240, QStringLiteral("Municipio:")).bold();
    municipio.addField(QStringLiteral("txtCodMunicipio"), 1300, 40, 500, 240).bold();
    municipio.addField(QStringLiteral("txtMunicipio"), 1800, 40, printWidth - 1800, 240).bold();
    // The heading band starts just below the municipality's line, which ends at 40 + 240 = 280. It
    // has to be chosen before the columns are added, since their headings go into it.
    setHeadingBand(municipio, 300);
    addColumn(QStringLiteral("Apellidos y Nombre / Razón social"), QStringLiteral("Nombre"), 600, cif - 200 - 600);
    addColumn(QStringLiteral("CIF/NIF"), QStringLiteral("CIF/NIF"), cif, 1400);
    municipio.addLine(QStringLiteral("linMunicipio"), 600, 560, printWidth, 560).tag = QStringLiteral("False");

    // Group 1 is the inner one, the municipality; group 0, further down, is the province, in the
    // order of the addGroup calls.
    ReportSection& totalMunicipio = group(1).footer;
    totalMunicipio.height = 340;
    totalMunicipio.addLabel(QStringLiteral("lblTotalMunicipio"), 600, 40, 600, 240, QStringLiteral("Total:")).bold();
    totalMunicipio.addField(QStringLiteral("txtTotalNomMunicipio"), 1200, 40, cif - 200 - 1200, 240).bold();
    totalMunicipio.addField(QStringLiteral("txtTotalMunicipio"), cif, 40, 1400, 240)
        .bold()
        .formatted(QStringLiteral("#,##0"));

    ReportSection& totalProvincia = group(0).footer;
    totalProvincia.height = 400;
    totalProvincia.addLabel(QStringLiteral("lblTotalProvincia"), 0, 80, 600, 260, QStringLiteral("Total:"))
        .font(QStringLiteral("Tahoma"), 9, true);
    totalProvincia.addField(QStringLiteral("txtTotalNomProvincia"), 600, 80, cif - 200 - 600, 260)
        .font(QStringLiteral("Tahoma"), 9, true);
    totalProvincia.addField(QStringLiteral("txtTotalProvincia"), cif, 80, 1400, 260)
        .font(QStringLiteral("Tahoma"), 9, true)
        .formatted(QStringLiteral("#,##0"));

    // Header fields come first, footer fields second, then the field for the count. The province
    // is tied before the municipality, as the groups were added.
    countGroup(kCodPrv, {{QStringLiteral("txtCodProvincia"), kCodPrv}, {QStringLiteral("txtProvincia"), kPrv}},
               {{QStringLiteral("txtTotalNomProvincia"), kPrv}}, QStringLiteral("txtTotalProvincia"));
    countGroup(kCodMun, {{QStringLiteral("txtCodMunicipio"), kCodMun}, {QStringLiteral("txtMunicipio"), kMun}},
               {{QStringLiteral("txtTotalNomMunicipio"), kMun}}, QStringLiteral("txtTotalMunicipio"));
}

void rptSolicitantesMunicipio::reportStart()
{
    CountedListing::reportStart();
    QString nombre = QStringLiteral("[Listado de Solicitantes por municipio]");
    const QString sql = Funciones::DameConsulta(nombre, Sesion.sCodigoUsuario);
    setRows(ReportRows::fromQuery(datos_, sql, {}, &error_));
}
