#pragma once

#include <QString>

// Entry points of the area validation that other subsystems reach through the registry (EntryPoints).
namespace Validacion {

// ResumenSuperficies.ResumenSup: the validation run of one application. Properties "CifNif", "Solicitud",
// "TipoProducto" (in and out); the SIGPAC data object and the progress of the call. True when it ran to its end.
inline const QString kResumenSup = QStringLiteral("ResumenSuperficies.ResumenSup");
// Resumen.ResumenComun: the common checks of one application ("CifNif", "Solicitud", the call's progress).
inline const QString kResumenComun = QStringLiteral("Resumen.ResumenComun");
// The area summary window: "LetCifNif", "LetSolicitud", "LetNombreSolicitante" and the SIGPAC data object.
inline const QString kFrmResumenSuperficies = QStringLiteral("frmResumenSuperficies");

// Registers the entries above (the summary window, not built yet, answers that it is not available).
void RegistraEntradas();

}  // namespace Validacion
