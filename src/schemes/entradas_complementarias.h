#pragma once

#include <QString>

// Windows of the complementary aid schemes that the application window opens through the registry (EntryPoints).
// Each is given "LetCifNif" and "LetSolicitud" (text) unless said otherwise, and is shown modally.
namespace Complementarias {

inline const QString kFrmTabaco = QStringLiteral("frmTabaco");
inline const QString kFrmAzucar = QStringLiteral("frmAzucar");
inline const QString kFrmRemolachaAzucarera = QStringLiteral("frmRemolachaAzucarera");
inline const QString kFrmLegumbres = QStringLiteral("frmLegumbres");
inline const QString kFrmOPCascara = QStringLiteral("frmOPCascara");
inline const QString kFrmICR = QStringLiteral("frmICR");
inline const QString kFrmSubrogacion = QStringLiteral("frmSubrogacion");
inline const QString kFrmSubrogacionForestacion = QStringLiteral("frmSubrogacionForestacion");
inline const QString kFrmDatosAPI = QStringLiteral("frmDatosAPI");
inline const QString kFrmAlegaDatos = QStringLiteral("frmAlegaDatos");
// "LetCifNif", "LetNombreSolicitante".
inline const QString kFrmAnexos = QStringLiteral("frmAnexos");
// "LetCifNif", "LetNombreSolicitante", "LetSolicitud".
inline const QString kFrmAut = QStringLiteral("frmAut");
// "LetCifNif", "LetSolicitante", "LetSolicitud" (integer).
inline const QString kFrmControlAdmIC = QStringLiteral("frmControlAdmIC");
inline const QString kFrmAlegaInc = QStringLiteral("frmAlegaInc");

// Registers the entries above (those not built yet answer that they are not available).
void RegistraEntradas();

}  // namespace Complementarias
