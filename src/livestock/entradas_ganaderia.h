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

// The livestock window's sub-windows of one application: "LetCifNif", "LetSolicitud" (text), and for the summary
// "LetNombreSolicitante"; the summary drives the call's progress.
inline const QString kFrmAgricultores = QStringLiteral("frmAgricultores");
inline const QString kFrmRecintosPGR3 = QStringLiteral("frmRecintosPGR3");
inline const QString kFrmResumenGanaderas = QStringLiteral("frmResumenGanaderas");

// Registers the entries above (those not built yet answer that they are not available).
void RegistraEntradas();

}  // namespace Ganaderia
