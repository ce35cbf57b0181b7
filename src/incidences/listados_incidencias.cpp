/*
 * Supplies the incidence listings and the sheets-by-state listing, along with the texts and state
 * codes used to choose among them. A factory turns a listing choice into a report object, and two
 * of its choices share one class that differs only in name, subtitle and query. Constructors only
 * lay out bands and columns; rows are read when the report starts, through a named query. The rest
 * are small lookups on sheet states and on an applicant's lock.
 */
#include "incidences/listados_incidencias.h"

#include "shell/db/cclasedatosado.h"
#include "shell/db/funciones_solicitud.h"

namespace {

// The column name that both applicant reports read, so their queries must return the CIF/NIF under
// exactly this name.
const QString kCifIncidencias = QStringLiteral("CIF/NIF");

struct ListadoInc {
    const char* opcion;
    const char* titulo;
};
// Indexed by the integer value of ListadoIncidencias without a range check, so the entries must
// stay in the order of its enumerators, with one for each.
const ListadoInc kListadosInc[] = {
    {"Incidencias pendientes por solicitante", "Listado de incidencias pendientes de tratar por solicitante"},
    {"Solicitantes con incidencias pendientes", "Listado de Solicitantes con incidencias pendientes"},
    {"Incidencias con V en Aceptado", "Listado de Incidencias con V en el campo Aceptado"},
};

// Parallel to kCodigosEstadosFichas: the name at an index belongs to the code at the same index. A
// new state has to be added to both arrays at the same position.
const char* const kEstadosFichas[] = {"ABIERTA", "CERRADA", "REMESADA"};
const Funciones::EstadoSolicitud kCodigosEstadosFichas[] = {Funciones::EstadoSolicitud::Abierta,
                                                            Funciones::EstadoSolicitud::Cerrada,
                                                            Funciones::EstadoSolicitud::RemesadaDisco};

}  // namespace

namespace Incidencias {

QString textoListadoIncidencias(ListadoIncidencias listado)
{
    return QString::fromUtf8(kListadosInc[int(listado)].opcion);
}

QString tituloListadoIncidencias(ListadoIncidencias listado)
{
    return QString::fromUtf8(kListadosInc[int(listado)].titulo);
}

// The caller owns the report returned. A value that matches no case gives an empty pointer, so the
// result can be tested before use.
std::unique_ptr<Report> creaListadoIncidencias(cClaseDatosADO& datos, ListadoIncidencias listado)
{
    switch (listado) {
    case ListadoIncidencias::PendientesPorSolicitante:
        return std::make_unique<rptIncidenciasPorSolicitante>(
            datos, QStringLiteral("rptPendientesporSolicitante"),
            QStringLiteral("Incidencias pendientes de tratar por solicitante"),
            QStringLiteral("[Incidencias pendientes por solicitante]"));
    case ListadoIncidencias::SolicitantesPendientes:
        return std::make_unique<rptSolicitantesIncidenciasPendientes>(datos);
    case ListadoIncidencias::VAceptado:
        return std::make_unique<rptIncidenciasPorSolicitante>(datos, QStringLiteral("rptIncidenciasVAceptado"),
                                                              QStringLiteral("Incidencias con V en Aceptado"),
                                                              QStringLiteral("[Incidencias con V en ACEPTADO]"));
    }
    return {};
}

QStringList EstadosConsultaFichas()
{
    QStringList out;
    for (const char* e : kEstadosFichas) out << QLatin1String(e);
    return out;
}

// The comparison is exact, letter case included: "CERRADA" gives the code of Cerrada, while
// "cerrada" or an empty text gives -1.
int CodigoEstadoFicha(const QString& nombre)
{
    for (size_t i = 0; i < std::size(kEstadosFichas); ++i)
        if (nombre == QLatin1String(kEstadosFichas[i])) return int(kCodigosEstadosFichas[i]);
    return -1;
}

// Takes the numeric code that CodigoEstadoFicha gives, not the state's name. The aliases CIF/NIF
// and Ficha become the names of the result's columns.
QString BusquedaEstadoFichas(int estado)
{
    return QStringLiteral("SELECT D00FIC.FFICCIFNIF AS [CIF/NIF], D00FIC.FFICNUMERO AS Ficha FROM D00FIC WHERE "
                          "D00FIC.FFICESTADO=") +
           QString::number(estado);
}

bool BloqueadoPorUsuario(cClaseDatosADO& datos, const QString& cifNif)
{
    // Without this exit, an empty user name would equal an empty Bloqueo, and an applicant nobody
    // has locked would be reported as locked by the user.
    if (datos.Usuario().isEmpty()) return false;
    Error e;
    const RowList filas =
        datos.LeerLista(QStringLiteral("SELECT Bloqueo FROM D00SOL WHERE FSOLCIFNIF = ?"), {cifNif}, e);
    // True only for the current user's own lock. A failed read, an applicant not found and a lock
    // held by someone else all give false, so false does not mean that the applicant is free.
    return !e && !filas.isEmpty() && filas.value(0, 0).toString() == datos.Usuario();
}

}  // namespace Incidencias

// ---- incidences grouped per applicant

rptIncidenciasPorSolicitante::rptIncidenciasPorSolicitante(cClaseDatosADO& datos, const QString& nombre,
                                                           const QString& subtitulo, const QString& consulta)
    : ListingReport(nombre, Orientation::Portrait, subtitulo, QString()), datos_(datos), consulta_(consulta)
{
    pageHeader.height = 1240;
    pageHeader[QStringLiteral("linCabecera2")].visible = false;

    // The applicant's texts end at 320 (60 + 260), clear of the 360 given to setHeadingBand, and
    // the closing line at 620 lies within the height of 640. Changing one of these figures means
    // checking the others.
    ReportSection& solicitante = addGroup().header;
    solicitante.height = 640;
    solicitante.addLabel(QStringLiteral("lblSolicitante"), 0, 60, 1200, 260, QStringLiteral("Solicitante:"))
        .font(QStringLiteral("Tahoma"), 9, true);
    solicitante.addField(QStringLiteral("txtCifNif"), 1200, 60, 1300, 260).font(QStringLiteral("Tahoma"), 9, true);
    solicitante.addField(QStringLiteral("txtNombre"), 2500, 60, printWidth - 2500, 260)
        .font(QStringLiteral("Tahoma"), 9, true);
    setHeadingBand(solicitante, 360);
    // Positions and widths leave a gap of 200 between columns: the first ends at 300 + 1500 = 1800
    // and the next starts at 2000.
    addColumn(QStringLiteral("Criterio"), QStringLiteral("CD_CRITERI"), 300, 1500, Align::Right,
              QStringLiteral("######"));
    addColumn(QStringLiteral("Primera Validación"), QStringLiteral("FINCPRIVAL"), 2000, 1800, Align::Right,
              QStringLiteral("##"));
    addColumn(QStringLiteral("Última Validación"), QStringLiteral("FINCULTVAL"), 4000, 1800, Align::Right,
              QStringLiteral("##"));
    addColumn(QStringLiteral("Nº Orden"), QStringLiteral("fIncNumDia"), 6000, 1500, Align::Right,
              QStringLiteral("######"));
    solicitante.addLine(QStringLiteral("linSolicitante"), 300, 620, printWidth, 620);
    group(0).footer.height = 120;
}

void rptIncidenciasPorSolicitante::reportStart()
{
    ListingReport::reportStart();
    // The query runs here and not in the constructor, so a report can be created without touching
    // the database and shows the data as it is when started.
    setRows(ReportRows::fromNamedQuery(datos_, consulta_));
}

// The level is ignored because the constructor adds a single group. Grouping by CIF/NIF and not by
// name keeps two applicants with the same name apart.
QVariant rptIncidenciasPorSolicitante::groupKey(int, const ReportRow& row) const { return row[kCifIncidencias]; }

void rptIncidenciasPorSolicitante::formatGroupHeader(int, const ReportRow& row)
{
    // The fields are found by the names given to them in the constructor, so a rename must be made
    // in both places.
    group(0).header[QStringLiteral("txtCifNif")].setValue(row[kCifIncidencias]);
    group(0).header[QStringLiteral("txtNombre")].setValue(row[QStringLiteral("Nombre")]);
}

// ---- applicants with pending incidences

rptSolicitantesIncidenciasPendientes::rptSolicitantesIncidenciasPendientes(cClaseDatosADO& datos)
    : ListingReport(QStringLiteral("rptSolicitantesIncidenciasPendientes"), Orientation::Portrait,
                    QStringLiteral("Solicitantes con incidencias pendientes de tratar"), QString()),
      datos_(datos)
{
    // The CIF/NIF column is set against the right edge and the name takes what remains, less a gap
    // of 100. With a printWidth of 10000, the CIF/NIF would start at 8400 and the name be 8300
    // wide.
    const double cif = printWidth - 1600;
    addColumn(QStringLiteral("Apellidos y Nombre / Razón social"), QStringLiteral("Nombre"), 0, cif - 100);
    addColumn(QStringLiteral("CIF/NIF"), kCifIncidencias, cif, 1600);
}

void rptSolicitantesIncidenciasPendientes::reportStart()
{
    ListingReport::reportStart();
    setRows(ReportRows::fromNamedQuery(datos_, QStringLiteral("[Solicitantes con incidencias pendientes]")));
}

// ---- sheets by state

rptConsultaFichas::rptConsultaFichas(cClaseDatosADO& datos)
    : ListingReport(QStringLiteral("rptConsultaFichas"), Orientation::Portrait,
                    QStringLiteral("Consulta de fichas por estado"), QStringLiteral("Listado de fichas")),
      datos_(datos)
{
    // The sheet number is placed from the right edge and the applicant's column fills the middle.
    // With a printWidth of 10000, ficha would be 8800 and the applicant's column 7000 wide,
    // running from 1700 to 8700.
    const double ficha = printWidth - 1200;
    addColumn(QStringLiteral("CIF/NIF"), QStringLiteral("CIFNIF"), 0, 1600);
    addColumn(QStringLiteral("Solicitante"), QStringLiteral("Solicitante"), 1700, ficha - 100 - 1700);
    addColumn(QStringLiteral("Ficha"), QStringLiteral("Ficha"), ficha, 1200, Align::Right);
    reportFooter.height = 400;
    reportFooter.addLine(QStringLiteral("linTotal"), 0, 40, printWidth, 40);
    reportFooter.addLabel(QStringLiteral("lblTotal"), 0, 100, 2000, 260, QStringLiteral("Total de Fichas: ")).bold();
    reportFooter.addField(QStringLiteral("txtTotal"), 2000, 100, 1500, 260).bold().formatted(QStringLiteral("#,###"));
}

void rptConsultaFichas::reportStart()
{
    ListingReport::reportStart();
    // Estado must be set before the report starts, since the constructor gives it no value. It
    // serves both as the condition printed in the page header and as the query's parameter, so the
    // heading names the state that was asked for.
    pageHeader[QStringLiteral("lblCondiciones")].text = QStringLiteral("Fichas cuyo estado es ") + Estado;
    // Has to come before fromNamedQuery, which runs the query that takes this parameter.
    datos_.ParamQuery(QStringLiteral("[Estado]"), Estado);
    setRows(ReportRows::fromNamedQuery(datos_, QStringLiteral("[Consulta estado fichas]")));
}

// The total is the number of rows loaded in reportStart, so it counts what the query returned
// without a second query.
void rptConsultaFichas::formatReportFooter() { reportFooter[QStringLiteral("txtTotal")].setValue(rows().size()); }
