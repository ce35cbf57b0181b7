#pragma once

#include <QString>
#include <QStringList>

// Entry points of the printing subsystem that the application window reaches through the registry (EntryPoints).
namespace Impresion {

// The print preparation window: "LetCifNif", "LetNombreSolicitante", "LetSolicitud" (integer), the error flags
// ("LetError31", ...) and the SIGPAC data object; shown modally.
inline const QString kFrmPrepImprimir = QStringLiteral("frmPrepImprimir");

// The pages of the farm notebook in their print order ("rptAyuFeader1" ... "rptAyuFeader9", with "rptAyuFeader50",
// "51" and "52" after the fifth): each is given "LetiPag", "LetiPagTot", "LetCifNif", "LetNombreSolicitante" and
// "LetSolicitud" and hands its report to the caller through the call's entregaInforme, who prints it.
const QStringList& CuadernoExplotacion();

// The sheets its parcels page prints for so many lines (one per parcel and enclosure, "[SOLA con Recintos]"):
// always one at least, blank without parcels; the pages after it are numbered from there.
int HojasCuadernoParcelas(int lineas);

// Registers the entries above (those not built yet answer that they are not available).
void RegistraEntradas();

}  // namespace Impresion
