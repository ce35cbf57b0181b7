#pragma once

#include <QString>

#include "shell/text/error.h"

class cClaseDatosADO;
class Prompter;
struct tSesion;

// Log-on, presence, the exclusive-process mark and applicant locks: how workstations sharing one database file
// keep out of each other's way.
namespace Funciones {

// Messages the callers of these procedures and the log-on window test for.
QString MensajeUsuarioConectado(const QString& nombre);  // "El usuario <name> ya está conectado a la base de datos"
QString MensajeProgramaBloqueado();                      // the exclusive mark is held by another session
QString MensajeContrasenaDanada(const QString& nombre);  // the stored password is no form the program can check
QString MensajeSoloEnRed();                              // "Debe estar solo en la red"

// Checks the user and starts his session: the user found by name (letter case aside), not connected elsewhere, the
// password right (a user without one chooses one first; one whose stored value cannot be checked is refused), the
// presence file held, his leftover applicant locks cleared, the session record filled and datos.Usuario() set.
// False, with its message shown, otherwise; datos has no user then. contrasenaIncorrecta, when given, tells whether
// the refusal was the wrong password.
bool CheckUser(cClaseDatosADO& datos, tSesion& sesion, Prompter& prompter, const QString& nombre,
               const QString& password, bool* contrasenaIncorrecta = nullptr);

// Logs the session's user on again without asking for his password, as after a compaction closed the connection.
bool logOnAgain(cClaseDatosADO& datos, tSesion& sesion, Prompter& prompter);

// Fills the session record from the M00USU buffer of its user's row, as the log-on does (the workstation's
// settings taking precedence over the row's SIGPAC path and send folder).
void TomaDatosUsuario(const cClaseDatosADO& datos, tSesion& sesion);

// Ends the session: presence file released, no user. The exclusive mark is left as it is.
void endSession(cClaseDatosADO& datos, tSesion& sesion);

// Whether another session holds the exclusive mark (a mark this session holds does not count).
bool markHeldElsewhere(const cClaseDatosADO& datos, const tSesion& sesion, Error* error = nullptr);

// Takes the exclusive-process mark; true when this session already holds it. A mark another session holds is told as
// another user's process; one that cannot be made (a read-only or gone drive) goes to the error window as that, or
// into fallo when one is given, for the caller to tell.
bool InicioProcesoExclusivo(cClaseDatosADO& datos, tSesion& sesion, Prompter& prompter, Error* fallo = nullptr);
void LiberaMarcaExclusiva(tSesion& sesion);
// Releases the mark and the user list.
void FinProcesoExclusivo(tSesion& sesion);

// True when no other user is connected; the mark then stays held until FinProcesoExclusivo. Silent: nothing is
// shown and, on False, the mark stays held too (the caller closes the database right after).
bool EstaSoloEnRed(cClaseDatosADO& datos, tSesion& sesion, Prompter& prompter, bool silencioso);

// How a try to lock an applicant ended.
enum class IntentoBloqueo {
    Tomado,
    DeOtro,    // another connected user holds it (told unless silent), or another workstation's write kept the
               // database busy until the user gave up waiting (told by the busy question)
    NoExiste,  // the applicant is gone (told unless silent)
    Fallido,   // the lock could not be read or written (a full, read-only or gone drive)
};
// Locks the applicant for the current user, in one write transaction from the read to the write. A failure goes to
// fallo when given, else to the error window, silent or not.
IntentoBloqueo IntentaBloquearSolicitante(cClaseDatosADO& datos, Prompter& prompter, const QString& cifNif,
                                          bool silencioso, Error* fallo = nullptr);
bool BloquearSolicitante(cClaseDatosADO& datos, Prompter& prompter, const QString& cifNif, bool silencioso);
// Releases the current user's lock; a lock another connected user holds stays. False only when the applicant is
// gone.
bool DesbloquearSolicitante(cClaseDatosADO& datos, const QString& cifNif);

}  // namespace Funciones
