#pragma once

#include <QString>

// Windows of the incidences that the declaration window opens through the registry (EntryPoints).
namespace Incidencias {

// The agency's incidences of one parcel: "LetCifNif", "LetNombreSolicitante", "LetSolicitud", "LetImpreso",
// "letParcela".
inline const QString kFrmConsultaCriterios = QStringLiteral("frmConsultaCriterios");
// The description of one incidence: "Incidencia".
inline const QString kFrmDescripcionesIncidencias = QStringLiteral("frmDescripcionesIncidencias");

// Registers the entries above (those not built yet answer that they are not available).
void RegistraEntradas();

}  // namespace Incidencias
