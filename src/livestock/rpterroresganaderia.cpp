/*
 * Prints the findings of one type for one application as a three-column portrait listing. The
 * constructor defines the columns, and reportStart, which reads the Let members set beforehand,
 * writes the applicant's line into the header and hands the findings over as rows.
 */
#include "livestock/rpterroresganaderia.h"

#include "livestock/resumen_primas.h"

rptErroresGanaderia::rptErroresGanaderia(cClaseDatosADO& datos)
    : ListingReport(QStringLiteral("rptErroresGanaderia"), Orientation::Portrait,
                    QStringLiteral("Listado de Errores de Primas Ganaderas"), QString()),
      datos_(datos)
{
    addColumn(QStringLiteral("Criterio"), QStringLiteral("Criterio"), 0, 900, Align::Right);
    addColumn(QStringLiteral("Descripción"), QStringLiteral("Descripcion"), 1050, 6900).wrapped(true);
    addColumn(QStringLiteral("Crotal"), QStringLiteral("Crotal"), 8050, 1800);
}

QString rptErroresGanaderia::lineaSolicitante(const QString& cifNif, const QString& nombre, int solicitud,
                                              bool blancoTrasDosPuntos)
{
    // With blancoTrasDosPuntos false the identifier follows the colon directly, as in
    // "Solicitante:" + cifNif; only that blank depends on the flag.
    return QStringLiteral("Solicitante:") + (blancoTrasDosPuntos ? QStringLiteral(" ") : QString()) + cifNif +
           QLatin1Char(' ') + nombre + QStringLiteral("      Nº solicitud: ") + QString::number(solicitud);
}

void rptErroresGanaderia::reportStart()
{
    ListingReport::reportStart();
    pageHeader[QStringLiteral("lblTitulo3")].text =
        lineaSolicitante(LetCifNif, LetNombreSolicitante, LetSolicitud, false);
    Error e;
    // These names match the second argument of each addColumn call, and the values appended below
    // follow the same order.
    ReportRows filas(QStringList{QStringLiteral("Criterio"), QStringLiteral("Descripcion"), QStringLiteral("Crotal")},
                     {});
    for (const Ganaderia::FilaErrorGanaderia& f : Ganaderia::ErroresDeTipo(datos_, LetTipo, LetCifNif, LetSolicitud, e))
        filas.append({f.criterio, f.descripcion, f.crotal});
    setRows(std::move(filas));
}
