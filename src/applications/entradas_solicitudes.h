#pragma once

#include <QString>

// The entries of the application file's own windows that the application window opens.
namespace Solicitudes {

inline const QString kFrmListadoComprobacionPAC = QStringLiteral("frmListadoComprobacionPAC");
inline const QString kFrmEstSolPAC = QStringLiteral("frmEstSolPAC");
// The question and the file choice of the delimiter import: "LetCifNif" in, "sRutaDelimitador" out.
inline const QString kImportaDelimitador = QStringLiteral("ImportarDeclaracionGrafica");
// The allegation texts dialog: "LetAlegacionesPAC", "LetAlegacionesIC", "LetAlegacionesAMB" and "LetEditarPAC",
// "LetEditarIC", "LetEditarAMB" in; "GetAlegacionesPAC", "GetAlegacionesIC", "GetAlegacionesAMB" out (the texts as
// accepted, unchanged when the dialog was cancelled).
inline const QString kFrmAlegaciones = QStringLiteral("frmAlegaciones");

void RegistraEntradas();

}  // namespace Solicitudes
