#pragma once

#include <QDateTime>
#include <QString>

#include "shell/text/error.h"

class cClaseDatosADO;
class Prompter;
struct tSesion;

// The rules of the log-on window.
namespace Logon {

// The name proposed at load: the last user name (General\UID), else the name of the user logged on to the system.
QString proposedName();

// Creates the built-in administrator "0001" with its parameter table when the user table lacks it, all or nothing;
// created tells whether it did.
Error ensureAdministrator(cClaseDatosADO& datos, bool& created);

// The window's load: ErrorNumber::ExclusiveHeld when another session holds the exclusive mark (the program must
// not be used then); otherwise the proposed name ("Administrador" when the built-in administrator had to be
// created), also put in the session record. Other errors of the load leave the name proposed so far.
Error load(cClaseDatosADO& datos, tSesion& sesion, QString& name);

enum class Result { LoggedOn, EmptyName, WrongPassword, Refused };

// The accept button: the name is required; CheckUser; then the name is kept for the next log-on and the user's
// Ultimo_Login is written. A failure of that write ends the session again and goes to the error path.
Result accept(cClaseDatosADO& datos, tSesion& sesion, Prompter& prompter, const QString& name, const QString& password,
              const QDateTime& now = QDateTime::currentDateTime());

}  // namespace Logon
