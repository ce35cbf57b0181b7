#pragma once

#include <QList>
#include <QString>

#include "declaration/guardar_declaracion.h"

#include "shell/db/cclasedatosado.h"

class Prompter;
class ProgressSink;

namespace Declaracion {

// Parcel numbers of a modification: added or changed parcels are numbered from here.
inline constexpr int kPrimeraParcelaModificacion = 1501;

// Renumbers the application's parcels form by form when a declaration window is closed: ordinary parcels 1, 2, 3
// ..., those added or changed in a modification 1501, 1502 ... in their present order; lines and sketch points
// follow their parcel. Nothing is done unless something was saved. One transaction.
Error RenumeraAlCerrar(cClaseDatosADO& datos, const QString& cifNif, int solicitud, bool algoGuardado);

// Closing either declaration window: when something was saved since the window was set up for the application, its
// parcels are renumbered as above, the progress showing "Comprobando parcelas..." and "Cambiando parcela..." row by
// row. A closed application is left as it is (the refusal is shown). False when the renumbering failed: the error
// has been reported with the window's name and the window stays visible.
bool OcultarFormulario(cClaseDatosADO& datos, Prompter& prompter, ProgressSink& progreso, const QString& ventana,
                       const QString& cifNif, int solicitud, bool algoGuardado);

// The MS-DOS-style window's renumbering: parcels as on closing, and the lines of ordinary parcels compacted to 1, 2,
// 3 ... in their order; parcels of a modification keep their line numbers. One transaction, which reads what it
// renumbers; with the window's reading, the application's parcels must be as read (otherwise 9001, nothing moved).
Error Renumerar(cClaseDatosADO& datos, const QString& cifNif, int solicitud, const LecturaDeclaracion* leida = nullptr);

// Parcels as on closing, with the added or changed ones numbered from primeraModificada. One transaction, checked
// against the window's reading as above when one is given.
Error RenumeraParcelas(cClaseDatosADO& datos, const QString& cifNif, int solicitud, int primeraModificada,
                       const LecturaDeclaracion* leida = nullptr);

// The MS-DOS-style window's copy of the application's lines ("[Declaración de superficies DOS]"), in entry order
// and line number.
[[nodiscard]] Error CargaLineasDOS(cClaseDatosADO& datos, const QString& cifNif, int solicitud,
                                   QList<LineaLista>& lineas);

// Renumerar, then the window's copy read again with the new numbers. On failure the copy is left as it was.
[[nodiscard]] Error Renumerar(cClaseDatosADO& datos, const QString& cifNif, int solicitud, QList<LineaLista>& lineas);

}  // namespace Declaracion
