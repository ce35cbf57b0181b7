#pragma once

#include <QString>

#include "shell/db/cclasedatosado.h"

namespace Declaracion {

// Parcel numbers of a modification: added or changed parcels are numbered from here.
inline constexpr int kPrimeraParcelaModificacion = 1501;

// Renumbers the application's parcels form by form when a declaration window is closed: ordinary parcels 1, 2, 3
// ..., those added or changed in a modification 1501, 1502 ... in their present order; lines and sketch points
// follow their parcel. Nothing is done unless something was saved. One transaction.
Error RenumeraAlCerrar(cClaseDatosADO& datos, const QString& cifNif, int solicitud, bool algoGuardado);

// The MS-DOS-style window's renumbering: parcels as on closing, and the lines of ordinary parcels compacted to 1, 2,
// 3 ... in their order; parcels of a modification keep their line numbers. One transaction.
Error Renumerar(cClaseDatosADO& datos, const QString& cifNif, int solicitud);

// Parcels as on closing, with the added or changed ones numbered from primeraModificada. One transaction.
Error RenumeraParcelas(cClaseDatosADO& datos, const QString& cifNif, int solicitud, int primeraModificada);

}  // namespace Declaracion
