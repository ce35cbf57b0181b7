#pragma once

#include <QString>
#include <functional>

#include "shell/session/funciones_bd.h"
#include "shell/text/error.h"

class Prompter;
class cClaseDatosADO;
struct tSesion;

// Maintenance of the application database from the main window: compaction, the maintenance when the program
// closes, the integrity reports and the check before the incidence sheets.
namespace Funciones {

inline const QString kFicheroAnterior = QStringLiteral("surcano-Anterior.db3");

// Compacts the database while the user is alone in the network, under the exclusive mark: VACUUM, then the
// database is closed. By command (automatica false) the user confirms first, the database is opened again, the same
// user logged on again without his password, and the result told; a failed reconnection ends the program.
// Automatically (when the program closes) nothing is asked or told. True when it was compacted.
bool CompactarBD(cClaseDatosADO& datos, tSesion& sesion, Prompter& prompter, bool automatica,
                 const ProcedimientosBD& bd);

// The maintenance the main window's check boxes ask for when the program closes: only when the user is alone
// (asked silently), then the automatic compaction and the copy on exit. aviso tells the window which step starts
// (its text for the status bar) so that it can show it. Errors go to the error path; the program closes anyway. A
// database folder that takes no mark (its drive gone) is told as a warning: what happened, what is left undone, and
// that nothing saved was lost.
enum class PasoCierre { Compactar, Copiar };
void MantenimientoAlCerrar(cClaseDatosADO& datos, tSesion& sesion, Prompter& prompter, bool compactar, bool copia,
                           const ProcedimientosBD& bd,
                           const std::function<void(PasoCierre, const QString& texto)>& aviso = {});

// Applications whose applicant row is missing, told in one message; nothing is repaired.
void IntegridadSolicitudes(cClaseDatosADO& datos, Prompter& prompter);
// Applications with parcels but no declared enclosure, each once; nothing is repaired.
void IntegridadParcelas(cClaseDatosADO& datos, Prompter& prompter);

// Whether an agency diagnostic has been imported (the incidence sheets need one); tells the user when not.
bool HayIncidenciasCargadas(cClaseDatosADO& datos, Prompter& prompter);

}  // namespace Funciones
