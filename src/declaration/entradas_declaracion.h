#pragma once

#include <QString>

// Windows of the area declaration that other windows open through the registry (EntryPoints).
namespace Declaracion {

// The two declaration windows, opened by the gateway through their ConfiguraFormulario / ConfiguraFormularioDOS:
// "LetCifNif", "LetNombreSolicitante", "LetSolicitud" (integer), "LetRenumerar" and the SIGPAC data object.
inline const QString kFrmDeclaracionSuperficies = QStringLiteral("frmDeclaracionSuperficies");
inline const QString kFrmDeclaracionSuperficiesDOS = QStringLiteral("frmDeclaracionSuperficiesDOS");
// The afforestation dialog of one parcel: "LetCifNif", "LetNombreSolicitante", "LetSolicitud", "LetImpreso",
// "letParcela" and the parcel's afforestation data.
inline const QString kFrmDatosForestacion = QStringLiteral("frmDatosForestacion");
// The area calculators: "LetCifNif", "LetNombreSolicitante", "LetSolicitud"; for the distribution the enclosure
// ("LetProvincia", "LetMunicipio" (cadastral code), "letPoligono", "letParcela", "letRecinto") and its area
// "LetSupCat" in hectares; for the regime summary "LetMSDOS", the grid's column keys "Setjgr" (a string list) and
// its rows "LetPAC" (a list of rows, each a list of values in the keys' order).
inline const QString kFrmDistribucionCatastral = QStringLiteral("frmDistribucionCatastral");
inline const QString kFrmBalanceRetirada = QStringLiteral("frmBalanceRetirada");
inline const QString kFrmASR = QStringLiteral("frmASR");
// The SIGPAC look-up over the SIGPAC data object of the call.
inline const QString kFrmCSigPAC = QStringLiteral("frmCSigPAC");
// The aid lines of a crop: "letPrd", "letVar", the letters the crop admits "LetLinAyu", the crop's name "LetTexto"
// and the letters chosen "LetLineas", which the entry gives back as the dialog leaves them.
inline const QString kFrmLineaAyuda = QStringLiteral("frmLineaAyuda");

// Registers the entries above (those not built yet answer that they are not available).
void RegistraEntradas();

}  // namespace Declaracion
