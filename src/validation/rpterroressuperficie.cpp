/*
 * Prints the area findings of one application, nine columns wide. The constructor fixes the
 * layout, while reportStart runs the query with the Let members, which must therefore be set
 * before the report starts, and turns the result into report rows. PonSolicitante changes only the
 * page header of the report it is given, so another listing can share it.
 */
#include "validation/rpterroressuperficie.h"

#include "shell/db/rowlist.h"
#include "validation/resumen_superficies_vista.h"

namespace {
const QColor kSombraErroresSup(225, 225, 225);
}  // namespace

rptErroresSuperficie::rptErroresSuperficie(cClaseDatosADO& datos)
    : ListingReport(QStringLiteral("rptErroresSuperficie"), Orientation::Portrait,
                    QStringLiteral("Listado de Errores de Superficie"), QString()),
      datos_(datos)
{
    // The headings' shaded band, under their texts.
    const double arriba = pageHeader[QStringLiteral("linCabecera1")].top + 30;
    ReportControl& banda =
        pageHeader.addShape(QStringLiteral("shpCabecera"), 0, arriba, printWidth, kLine - 20).filled(kSombraErroresSup);
    banda.style.lineWidth = 0;  // the heading rules above and below frame it
    // The second text of each column is the name under which FilasErroresSuperficie delivers the
    // field, so the two must agree. Its Orden field travels with the rows but has no column here.
    const Column columnas[] = {
        {"Criterio", "Criterio", 800, Align::Right, ""},    {"Descripción", "Descripcion", 4800, Align::Left, ""},
        {"Provincia", "Provincia", 850, Align::Center, ""}, {"Municipio", "Municipio", 900, Align::Center, ""},
        {"Políg.", "Poligono", 550, Align::Right, "###"},   {"Parc.", "Parcela", 700, Align::Right, "#####"},
        {"Recint.", "Recinto", 650, Align::Right, "###"},   {"Impreso", "Impreso", 750, Align::Right, "#####"},
        {"Nº Par.", "NumPar", 750, Align::Right, "#####"}};
    // Each column's text a little inside its width, so that neighbours never touch.
    addColumns(columnas, 0, 50, 50, [](const Column& c, ReportControl&, ReportControl& campo, double) {
        if (QLatin1String(c.field) == QLatin1String("Descripcion")) campo.wrapped(true);
    });
}

void rptErroresSuperficie::PonSolicitante(ListingReport& informe, const QString& solicitante, int solicitud)
{
    ReportControl& linea = informe.pageHeader[QStringLiteral("lblTitulo3")];
    linea.text = solicitante;
    ReportControl* numero = informe.pageHeader.find(QStringLiteral("lblNumSolicitud"));
    // The label is created on the first call only; a later run of the same report finds it and
    // just renews its text.
    if (!numero)
        numero = &informe.pageHeader.addLabel(QStringLiteral("lblNumSolicitud"), 0, linea.top, 0, linea.height, {})
                      .aligned(Align::Right);
    numero->style.font = linea.style.font;
    numero->text = QStringLiteral("Nº solicitud: ") + QString::number(solicitud);
    // The label is created without width, so the size is set here and the left edge follows from
    // it, which puts the right edge exactly at printWidth.
    numero->width = 2800;
    numero->left = informe.printWidth - numero->width;
}

void rptErroresSuperficie::reportStart()
{
    ListingReport::reportStart();
    // Errors while starting leave the listing without rows.
    Error e;
    const Validacion::FilasResumen f = Validacion::FilasErroresSuperficie(
        Validacion::ConsultaErroresSuperficie(datos_, LetTipo, LetCifNif, LetSolicitud, e));
    ReportRows filas(f.columnas, {});
    for (int r = 0; r < f.filas; ++r) {
        QVariantList fila;
        // The fields arrive as columns, so row r is gathered by taking element r of each:
        // campos[1][0] becomes the second cell of the first row. A field shorter than the rest
        // gives an empty value instead of failing.
        for (const QVariantList& campo : f.campos) fila << campo.value(r);
        filas.append(fila);
    }
    setRows(std::move(filas));
    PonSolicitante(*this, QStringLiteral("Solicitante:") + LetCifNif + QLatin1Char(' ') + LetNombreSolicitante,
                   LetSolicitud);
}
