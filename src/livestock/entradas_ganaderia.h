#pragma once

#include <QString>

// Entry points of the livestock premiums that other subsystems reach through the registry (EntryPoints).
namespace Ganaderia {

// ResumenGanaderas.Resumen: the livestock checks of one application ("CifNif", "Solicitud", the call's progress).
inline const QString kResumen = QStringLiteral("ResumenGanaderas.Resumen");
// The livestock forms of one application, loaded and shown by their CargaDatosFormulario: "LetCifNif",
// "LetNombreSolicitante", "LetSolicitud" (text).
inline const QString kFrmPrimasGanaderas = QStringLiteral("frmPrimasGanaderas");
// The applicant's deregistration and transfer notices: "LetCifNif", "LetSolicitante".
inline const QString kFrmBajas = QStringLiteral("frmBajas");
inline const QString kFrmTraslados = QStringLiteral("frmTraslados");

// The windows the livestock window opens: the livestock summary ("LetCifNif", "LetSolicitud" as text,
// "LetNombreSolicitante"), the professional partners and the pasture enclosures ("LetCifNif", "LetSolicitud").
inline const QString kFrmResumenGanaderas = QStringLiteral("frmResumenGanaderas");
inline const QString kFrmAgricultores = QStringLiteral("frmAgricultores");
inline const QString kFrmRecintosPGR3 = QStringLiteral("frmRecintosPGR3");

// Registers the entries above (those not built yet answer that they are not available).
void RegistraEntradas();

}  // namespace Ganaderia
