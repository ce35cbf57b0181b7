/*
 * Supplies the office-wide applicant listings by option, and the common base of the listings that
 * cover one applicant. For the first, an Opcion selects the caption, the preview title and the
 * report object. For the second, a derived report passes its query name to the constructor, the
 * caller fills LetCifNif and LetNombre, and reportStart() then runs the query and completes the
 * heading. Those two fields therefore have to be set before the report starts.
 */
#include "applicants/listados.h"

#include "applicants/rptresumenimportessolicitante.h"
#include "applicants/rptsolicitantesalfabetico.h"
#include "applicants/rptsolicitantesbanco.h"
#include "applicants/rptsolicitantesconnotas.h"
#include "applicants/rptsolicitantesmunicipio.h"
#include "applicants/rptsolicitantesnumeroexpediente.h"
#include "applicants/rptsolicitantessinsolicitud.h"
#include "shell/db/cclasedatosado.h"

namespace Listados {

namespace {
// Removes only blanks at the end; leading blanks and other white space such as tabs stay.
QString sinBlancosFinales(QString texto)
{
    while (!texto.isEmpty() && texto.back() == QLatin1Char(' ')) texto.chop(1);
    return texto;
}
}  // namespace

// "Ana  ", "Ruiz " and "" are joined as "Ana Ruiz " and trimmed to "Ana Ruiz". An empty first
// surname leaves two blanks in the middle, since only the ends are trimmed.
QString NombreCompleto(const QString& nombre, const QString& apellido1, const QString& apellido2)
{
    return (sinBlancosFinales(nombre) + QLatin1Char(' ') + sinBlancosFinales(apellido1) + QLatin1Char(' ') +
            sinBlancosFinales(apellido2))
        .trimmed();
}

QString textoOpcion(Opcion opcion)
{
    switch (opcion) {
    case Opcion::Alfabetico: return QStringLiteral("Alfabético");
    case Opcion::Municipio: return QStringLiteral("Por provincia y municipio");
    case Opcion::NumeroExpediente: return QStringLiteral("Por nº de expediente");
    case Opcion::SinSolicitud: return QStringLiteral("Sin solicitud");
    case Opcion::Banco: return QStringLiteral("Por banco y sucursal");
    case Opcion::Importes: return QStringLiteral("De importes alfabético");
    case Opcion::ConNotas: return QStringLiteral("Con notas");
    }
    // Reached only by a value outside the enumeration. Having no default label lets a compiler
    // warn when a new option lacks its case, here and in the two switches below.
    return {};
}

QString tituloVistaPrevia(Opcion opcion)
{
    switch (opcion) {
    case Opcion::Alfabetico: return QStringLiteral("Listado alfabético de Solicitantes");
    case Opcion::Municipio: return QStringLiteral("Listado de Solicitantes por provincia y municipio");
    case Opcion::NumeroExpediente: return QStringLiteral("Listado de Solicitantes por número de expediente");
    case Opcion::SinSolicitud: return QStringLiteral("Listado de Solicitantes sin solicitudes");
    case Opcion::Banco: return QStringLiteral("Listado de Solicitantes por banco y sucursal");
    case Opcion::Importes: return QStringLiteral("Listado alfabetico de importes de Solicitantes");
    case Opcion::ConNotas: return QStringLiteral("Listado de Solicitantes con notas");
    }
    return {};
}

// The caller owns the report, which is built with a reference to datos, so the connection object
// has to outlive it. A value outside the enumeration gives a null pointer.
std::unique_ptr<Report> creaListado(cClaseDatosADO& datos, Opcion opcion)
{
    switch (opcion) {
    case Opcion::Alfabetico: return std::make_unique<rptSolicitantesAlfabetico>(datos);
    case Opcion::Municipio: return std::make_unique<rptSolicitantesMunicipio>(datos);
    case Opcion::NumeroExpediente: return std::make_unique<rptSolicitantesNumeroExpediente>(datos);
    case Opcion::SinSolicitud: return std::make_unique<rptSolicitantesSinSolicitud>(datos);
    case Opcion::Banco: return std::make_unique<rptSolicitantesBanco>(datos);
    case Opcion::Importes: return std::make_unique<rptResumenImportesSolicitante>(datos);
    case Opcion::ConNotas: return std::make_unique<rptSolicitantesConNotas>(datos);
    }
    return {};
}

}  // namespace Listados

ListadoDeSolicitante::ListadoDeSolicitante(cClaseDatosADO& datos, const QString& nombre, const QString& titulo3,
                                           QString consulta)
    : ListingReport(nombre, Orientation::Portrait, QStringLiteral("Fichero de Solicitantes"), titulo3),
      datos_(datos),
      consulta_(std::move(consulta))
{
    pageHeader.addLabel(QStringLiteral("lblSolicitante"), 0, 990, printWidth, 220, QStringLiteral("Solicitante:"))
        .bold();
    // Hidden by default; reservaCondiciones() shows it again for the reports that write a
    // condition.
    pageHeader[QStringLiteral("lblCondiciones")].visible = false;
}

// Each call shifts the controls from where they stand, so a second call would move them down
// twice.
void ListadoDeSolicitante::reservaCondiciones()
{
    // The shift is 30 more than the 220 given to the "Solicitante:" label.
    constexpr double kBajada = 250;
    for (const char* nombre : {"lblCondiciones", "linCabecera1", "linCabecera2"}) {
        ReportControl& c = pageHeader[QLatin1String(nombre)];
        c.top += kBajada;
    }
    pageHeader[QStringLiteral("lblCondiciones")].visible = true;
    pageHeader.height += kBajada;
    // Computed after the loop so that the band follows the moved line: a line at 1000 goes to 1250
    // and the band is set with 1280.
    setHeadingBand(pageHeader, pageHeader[QStringLiteral("linCabecera1")].top + 30);
}

// The order matters: the base class starts first, then "[CIFNIF]" and the derived report's
// parametros() are set, and only then does the named query run with them.
void ListadoDeSolicitante::reportStart()
{
    ListingReport::reportStart();
    datos_.ParamQuery(QStringLiteral("[CIFNIF]"), LetCifNif);
    parametros();
    setRows(ReportRows::fromNamedQuery(datos_, consulta_));
    // The text is completed here and not in the constructor, because LetCifNif and LetNombre are
    // still empty while the object is being built.
    ReportControl& solicitante = pageHeader[QStringLiteral("lblSolicitante")];
    solicitante.text = QStringLiteral("Solicitante:") + QLatin1Char(' ') + LetCifNif + QLatin1Char(' ') + LetNombre;
}
