#pragma once

#include <QString>

class Prompter;
class ProgressWindow;
class cClaseDatosADO;
struct tSesion;

namespace Administracion {

inline const QString kTituloRecalculo = QStringLiteral("Actualizar cálculo de importes");
inline const QString kRecalculoCancelado = QStringLiteral("Proceso cancelado por el usuario");
inline const QString kImportesActualizados = QStringLiteral("Los importes han sido actualizados correctamente");

// Recomputes every application's single-payment, allowance, area-aid and livestock amounts, its t00REI, t00RIP
// and T00RDU rows and its D00DE3 amounts, alone in the network. Each application is one transaction: a cancel or
// a failure leaves it as it was, and those done before keep their new amounts.
void ActualizarCalculoImportes(cClaseDatosADO& datos, tSesion& sesion, Prompter& prompter, ProgressWindow& ventana);

}  // namespace Administracion
