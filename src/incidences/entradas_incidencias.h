#pragma once

#include <QString>

// Windows of the incidences that other windows open through the registry (EntryPoints).
namespace Incidencias {

// The agency's incidences of one parcel: "LetCifNif", "LetNombreSolicitante", "LetSolicitud", "LetImpreso",
// "letParcela".
inline const QString kFrmConsultaCriterios = QStringLiteral("frmConsultaCriterios");
// The description of one incidence: "Incidencia".
inline const QString kFrmDescripcionesIncidencias = QStringLiteral("frmDescripcionesIncidencias");
// The incidence listings.
inline const QString kFrmConsultaIncidencias = QStringLiteral("frmConsultaIncidencias");

// Registers the entries above (those not built yet answer that they are not available).
void RegistraEntradas();

}  // namespace Incidencias
