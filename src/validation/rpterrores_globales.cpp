/*
 * Flattens the result of an office-wide check into report rows and prints them under boxed
 * headers. The incoming list mixes header rows and detail rows. setResultado pairs each detail row
 * with the header above it and copies the header's values into it, so groupKey and
 * formatGroupHeader need only the current row. One flag, fixed at construction, decides both the
 * header's fields and how header rows are told apart, so the layout and the flattening stay in
 * step.
 */
#include "validation/rpterrores_globales.h"

#include <algorithm>

#include "shell/report/report_render.h"
#include "shell/text/spanish_text.h"

namespace {

constexpr double kLineaError = 240;
constexpr double kCabeceraError = 1100;

const QStringList& columnasErrores()
{
    static const QStringList c{QStringLiteral("Grupo"),      QStringLiteral("CodErr"), QStringLiteral("Cabecera"),
                               QStringLiteral("CifNif"),     QStringLiteral("Nombre"), QStringLiteral("Solicitud"),
                               QStringLiteral("Descripcion")};
    return c;
}

}  // namespace

rptErrorGlobal::rptErrorGlobal(const QString& nombre, const QString& titulo, bool porSolicitante, bool conRecinto)
    : ListingReport(nombre, Orientation::Landscape, titulo, {}),
      porSolicitante_(porSolicitante),
      conRecinto_(conRecinto)
{
    // Two title lines and no column headings.
    keepDetailFonts = true;
    for (const char* c : {"lblTitulo3", "lblCondiciones", "linCabecera1", "linCabecera2"})
        pageHeader[QLatin1String(c)].visible = false;
    pageHeader.height = kCabeceraError;

    ReportGroup& g = addGroup();
    ReportSection& h = g.header;
    h.name = QStringLiteral("ghError204");
    g.footer.name = QStringLiteral("gfError204");
    h.height = 2 * kLineaError;
    h.addShape(QStringLiteral("shpCuadro"), 0, 60, printWidth, kLineaError + 60).framed();
    if (porSolicitante_) {
        h.addField(QStringLiteral("fldCifNif"), 100, 90, 1300, kLineaError).bold();
        h.addField(QStringLiteral("fldNombre"), 1500, 90, 9000, kLineaError).bold();
        h.addField(QStringLiteral("fldSolicitud"), 10600, 90, printWidth - 10700, kLineaError).bold();
    } else {
        h.addField(QStringLiteral("fldCodErr"), 100, 90, 700, kLineaError).bold();
        h.addField(QStringLiteral("fldNomErr"), 900, 90, printWidth - 1000, kLineaError).bold().wrapped(true);
    }
    // The footer prints nothing; its height is the gap before the next box.
    g.footer.height = 60;

    detail.height = kLineaError;
    detail.addField(QStringLiteral("fldDescripcion"), 0, 0, printWidth, kLineaError)
        .font(QStringLiteral("Courier New"), 8)
        .bound(QStringLiteral("Descripcion"));
}

// The rows as the report prints them: each detail row with the header it falls under.
void rptErrorGlobal::setResultado(const Validacion::ResultadoErrores& r)
{
    resultado_ = r;
    ReportRows filas(columnasErrores(), {});
    double grupo = 0;
    const Validacion::FilaErrorGlobal* cabecera = nullptr;
    for (const Validacion::FilaErrorGlobal& f : resultado_) {
        const bool esCabecera = porSolicitante_ ? f.CodErr > 0 : f.Grupo != grupo;
        // By applicant, a positive CodErr marks a header row; by finding, a change of Grupo does.
        // With Grupo 1, 1, 1, 2, 2 the first and fourth rows are headers and the other three are
        // details. Grupo starts from 0 here, so leading rows numbered 0 open no header. A header
        // with no details under it adds no row and is not printed.
        if (esCabecera) {
            grupo = f.Grupo;
            // Points into resultado_, so that list must not change while the loop runs.
            cabecera = &f;
            continue;
        }
        // Details that come before the first header have nothing to fall under and are dropped.
        if (!cabecera) continue;
        const QString descripcion =
            porSolicitante_ ? Validacion::UbicacionError310(f, conRecinto_, true) : Validacion::DetalleError204(f);
        filas.append({cabecera->Grupo, cabecera->CodErr, Validacion::CabeceraError204(*cabecera, true),
                      cabecera->CifNif, cabecera->Nombre, cabecera->Solicitud, descripcion});
    }
    setRows(std::move(filas));
}

// Only setResultado reads the held result, and the report rows carry their own values, so it can
// be released once printing ends.
void rptErrorGlobal::reportEnd() { resultado_.clear(); }

QVariant rptErrorGlobal::groupKey(int, const ReportRow& row) const
{
    return porSolicitante_ ? row[QStringLiteral("CifNif")] : row[QStringLiteral("Grupo")];
}

void rptErrorGlobal::formatGroupHeader(int, const ReportRow& row)
{
    ReportSection& h = group(0).header;
    if (porSolicitante_) {
        h[QStringLiteral("fldCifNif")].setValue(row[QStringLiteral("CifNif")]);
        h[QStringLiteral("fldNombre")].setValue(row[QStringLiteral("Nombre")]);
        h[QStringLiteral("fldSolicitud")].text =
            QStringLiteral("Solicitud: ") + SpanishText::valueText(row[QStringLiteral("Solicitud")]);
        // The applicant's header is a single line and keeps the constructor's height; only the
        // finding's header below grows.
        return;
    }
    h[QStringLiteral("fldCodErr")].setValue(row[QStringLiteral("CodErr")]);
    ReportControl& nombre = h[QStringLiteral("fldNomErr")];
    nombre.setValue(row[QStringLiteral("Cabecera")]);
    // The box takes the height of the text.
    const double alto =
        std::max(nombre.height, ReportRender::wrappedHeight(nombre.style.font, nombre.width, nombre.text));
    // A one-line text of 240 gives a box of 300 and a header of 480, the sizes set in the
    // constructor; a text 720 high gives 780 and 960. The field's own height is not changed here,
    // so it remains the minimum and a short header after a long one shrinks back.
    h[QStringLiteral("shpCuadro")].height = alto + 60;
    h.height = alto + kLineaError;
}

// The last argument has no effect for this listing: setResultado uses it only in the per-applicant
// branch.
rptError204::rptError204()
    : rptErrorGlobal(QStringLiteral("rptError204"), QStringLiteral("Listado del Error 204"), false, true)
{
}

rptError310::rptError310()
    : rptErrorGlobal(QStringLiteral("rptError310"), QStringLiteral("Listado del Error 310"), true, true)
{
}

rptError313::rptError313()
    : rptErrorGlobal(QStringLiteral("rptError313"), QStringLiteral("Listado del Error 313"), true, false)
{
}
