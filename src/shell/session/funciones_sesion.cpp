#include "shell/session/funciones_sesion.h"

#include <optional>

#include "shell/db/cclasedatosado.h"
#include "shell/text/interaction.h"
#include "shell/session/passwords.h"
#include "shell/text/presence.h"
#include "shell/session/sesion.h"
#include "shell/text/settings.h"
#include "shell/text/spanish_text.h"

namespace Funciones {

namespace {

const QString kModuloSesion = QStringLiteral("Funciones");
const QString kUsuarios = QStringLiteral("M00USU");
const QString kSolicitantes = QStringLiteral("D00SOL");

bool flag(const QVariant& v) { return SpanishText::toBoolean(v).value_or(false); }

QString text(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

// Asks a user without a usable password to choose one, typed twice; nothing when he gives up.
std::optional<QString> chooseNewPassword(Prompter& prompter, const QString& nombre)
{
    const QString title = QStringLiteral("Nueva contraseña");
    for (;;) {
        const std::optional<QString> first = prompter.inputSecret(
            QStringLiteral("El usuario ") + nombre +
                QStringLiteral(" no tiene contraseña. Escriba la contraseña que desea usar (de 1 a %1 caracteres):")
                    .arg(Passwords::kMaxLength),
            title);
        if (!first) return std::nullopt;
        if (!Passwords::isAcceptable(*first)) {
            prompter.message(
                QStringLiteral("La contraseña debe tener entre 1 y %1 caracteres").arg(Passwords::kMaxLength),
                Icon::Critical);
            continue;
        }
        const std::optional<QString> second =
            prompter.inputSecret(QStringLiteral("Vuelva a escribir la contraseña:"), title);
        if (!second) return std::nullopt;
        if (*second != *first) {
            prompter.message(QStringLiteral("Las dos contraseñas escritas no coinciden"), Icon::Critical);
            continue;
        }
        return first;
    }
}

// The code of the first user whose name is the given one, letter case aside; empty when there is none.
QString findUserCode(cClaseDatosADO& datos, const QString& nombre, Error& error)
{
    RowList users = datos.LeerLista(QStringLiteral("SELECT FUSUCODIGO, FUSUNOMBRE FROM M00USU ORDER BY rowid"), error);
    if (error) return {};
    for (users.first(); !users.atEnd(); users.next()) {
        if (QString::compare(text(users.value(1)), nombre, Qt::CaseInsensitive) == 0) return text(users.value(0));
    }
    return {};
}

void fillSession(const cClaseDatosADO& datos, tSesion& sesion)
{
    auto campo = [&](const char* name) { return datos.Campo(kUsuarios, QLatin1String(name)); };
    sesion.sCodigoUsuario = text(campo("FUSUCODIGO"));
    sesion.sTipoUsuario = text(campo("FUSUTIPUSU"));
    sesion.sNombreUsuario = text(campo("FUSUNOMBRE"));
    sesion.bModoMsDos = flag(campo("FUSUMSDOS"));
    const QString sigpac = Settings::pathSigPac();
    sesion.sRutaSigpac = sigpac.isEmpty() ? text(campo("FUSUSIGPAC")) : sigpac;
    const QString envio = Settings::pathEnvioRem();
    sesion.sDirEnvio = envio.isEmpty() ? text(campo("FUSUDIRENV")) : envio;
    sesion.sDirDatosAnteriores = text(campo("FUSUDIRPAN"));
    sesion.sDirDatosActuales.clear();
    sesion.sDirDerechos = text(campo("FUSUDIRDER"));
    sesion.bNumeroInterno = flag(campo("FUSUNUMINT"));
    sesion.sDirDeclaracionGrafica = text(campo("FUSUDIRIDG"));
    sesion.sDirRemolacha = text(campo("FUSUDIRSRA"));
}

// The session's start once the user is known: presence file, exclusive mark, new password, leftover locks,
// session record. The M00USU buffer holds the user's row. newHash, when set, replaces his stored password.
bool startSession(cClaseDatosADO& datos, tSesion& sesion, Prompter& prompter, const QString& nombre,
                  const QString& codigo, const QString& newHash)
{
    auto fail = [&] {
        sesion.iFicheroRed.release();
        datos.Usuario(QString());
        return false;
    };
    auto report = [&](Error e) {
        prompter.reportError(e.at(kModuloSesion, QStringLiteral("CheckUser")));
        return fail();
    };

    if (datos.directorio().isEmpty())
        return report(
            Error::make(ErrorNumber::PathNotFound, QStringLiteral("No se conoce la carpeta de la base de datos")));

    // The presence file first: from here on no other workstation can start a session of this user, so the locks
    // cleared below are really leftovers.
    for (;;) {
        Error e;
        HeldFile held = Presence::take(datos.directorio(), codigo, &e);
        if (held.isHeld()) {
            sesion.iFicheroRed = std::move(held);
            break;
        }
        if (e.number != ErrorNumber::PermissionDenied) return report(e);
        if (prompter.ask(MensajeUsuarioConectado(nombre), Buttons::RetryCancel, Answer::Retry, Icon::Warning) !=
            Answer::Retry)
            return fail();
    }

    // Held before the mark is tested, as an exclusive process takes the mark before it looks for sessions: one of
    // the two always sees the other.
    Error markError;
    if (markHeldElsewhere(datos, sesion, &markError)) {
        prompter.message(MensajeProgramaBloqueado(), Icon::Information);
        return fail();
    }
    if (markError) return report(markError);

    datos.Usuario(codigo);
    if (!newHash.isEmpty()) {
        Error e;
        if (!datos.LeerFila(kUsuarios, QStringLiteral("FUSUCODIGO = ?"), {codigo}, e)) {
            if (!e)
                e = Error::make(ErrorNumber::RowGone,
                                QStringLiteral("El usuario ") + nombre + QStringLiteral(" ya no existe"));
            return report(e);
        }
        datos.Campo(kUsuarios, QStringLiteral("FUSUPASS"), newHash);
        if ((e = datos.Actualizar(kUsuarios, false))) return report(e);
    }

    if (Error e = datos.Ejecutar(QStringLiteral("UPDATE D00SOL SET Bloqueo = '' WHERE Bloqueo = ?"), false, {codigo}))
        return report(e);

    fillSession(datos, sesion);
    return true;
}

}  // namespace

QString MensajeUsuarioConectado(const QString& nombre)
{
    return QStringLiteral("El usuario ") + nombre + QStringLiteral(" ya está conectado a la base de datos");
}

QString MensajeContrasenaDanada(const QString& nombre)
{
    return QStringLiteral("La contraseña guardada del usuario ") + nombre +
           QStringLiteral(" no es válida. El administrador debe asignarle una contraseña nueva");
}

QString MensajeProgramaBloqueado()
{
    return QStringLiteral("El programa esta bloqueado por otro usuario. Vuelva a intentarlo pasados unos instantes");
}

bool CheckUser(cClaseDatosADO& datos, tSesion& sesion, Prompter& prompter, const QString& nombre,
               const QString& password, bool* contrasenaIncorrecta)
{
    if (contrasenaIncorrecta) *contrasenaIncorrecta = false;
    endSession(datos, sesion);
    auto report = [&](Error e) {
        prompter.reportError(e.at(kModuloSesion, QStringLiteral("CheckUser")));
        return false;
    };

    Error e;
    const QString codigo = findUserCode(datos, nombre, e);
    if (e) return report(e);
    if (codigo.isEmpty() || !datos.LeerFila(kUsuarios, QStringLiteral("FUSUCODIGO = ?"), {codigo}, e)) {
        if (e) return report(e);
        prompter.message(QStringLiteral("Usuario inexistente"), Icon::Critical);
        return false;
    }

    const bool connected = datos.UsuarioConectado(codigo, e);
    if (e) return report(e);
    if (connected) {
        prompter.message(MensajeUsuarioConectado(nombre), Icon::Warning);
        return false;
    }

    const QVariant stored = datos.Campo(kUsuarios, QStringLiteral("FUSUPASS"));
    QString newHash;
    switch (Passwords::kind(stored)) {
    case Passwords::Kind::Hashed:
    case Passwords::Kind::Legacy:
        if (!Passwords::matches(stored, password)) {
            prompter.message(QStringLiteral("Contraseña incorrecta"), Icon::Critical);
            if (contrasenaIncorrecta) *contrasenaIncorrecta = true;
            return false;
        }
        // A password kept as typed by an older program is stored in the one-way form from now on.
        if (Passwords::kind(stored) == Passwords::Kind::Legacy) newHash = Passwords::hash(password);
        break;
    case Passwords::Kind::None: {
        // Another user's exclusive process (a backup) is told before he chooses a password he cannot use yet; the
        // session's start tests the mark again once his presence is held.
        Error markError;
        if (markHeldElsewhere(datos, sesion, &markError)) {
            prompter.message(MensajeProgramaBloqueado(), Icon::Information);
            return false;
        }
        if (markError) return report(markError);
        // Nobody works without a password: the user chooses one before his session starts.
        const std::optional<QString> chosen = chooseNewPassword(prompter, nombre);
        if (!chosen) return false;
        newHash = Passwords::hash(*chosen);
        if (newHash.isEmpty())
            return report(Error::make(7, QStringLiteral("No hay memoria suficiente para guardar la contraseña")));
        break;
    }
    case Passwords::Kind::Damaged:
        // Not a form the program can check: taking it for no password would hand the account to whoever comes.
        prompter.message(MensajeContrasenaDanada(nombre), Icon::Critical);
        return false;
    }
    return startSession(datos, sesion, prompter, nombre, codigo, newHash);
}

bool logOnAgain(cClaseDatosADO& datos, tSesion& sesion, Prompter& prompter)
{
    const QString codigo = sesion.sCodigoUsuario;
    const QString nombre = sesion.sNombreUsuario;
    endSession(datos, sesion);
    Error e;
    if (codigo.isEmpty() || !datos.LeerFila(kUsuarios, QStringLiteral("FUSUCODIGO = ?"), {codigo}, e)) {
        if (e) {
            prompter.reportError(e.at(kModuloSesion, QStringLiteral("CheckUser")));
            return false;
        }
        prompter.message(QStringLiteral("Usuario inexistente"), Icon::Critical);
        return false;
    }
    const bool connected = datos.UsuarioConectado(codigo, e);
    if (e) {
        prompter.reportError(e.at(kModuloSesion, QStringLiteral("CheckUser")));
        return false;
    }
    if (connected) {
        prompter.message(MensajeUsuarioConectado(nombre), Icon::Warning);
        return false;
    }
    return startSession(datos, sesion, prompter, nombre, codigo, QString());
}

QString MensajeSoloEnRed() { return QStringLiteral("Debe estar solo en la red"); }

void TomaDatosUsuario(const cClaseDatosADO& datos, tSesion& sesion) { fillSession(datos, sesion); }

void endSession(cClaseDatosADO& datos, tSesion& sesion)
{
    sesion.iFicheroRed.release();
    datos.Usuario(QString());
}

bool markHeldElsewhere(const cClaseDatosADO& datos, const tSesion& sesion, Error* error)
{
    if (error) *error = {};
    if (sesion.rsMarcaExclusiva.isHeld()) return false;
    return Presence::isExclusiveMarkHeld(datos.directorio(), error);
}

bool InicioProcesoExclusivo(cClaseDatosADO& datos, tSesion& sesion, Prompter& prompter, Error* fallo)
{
    if (fallo) *fallo = {};
    if (sesion.rsMarcaExclusiva.isHeld()) return true;
    Error e;
    HeldFile mark = datos.directorio().isEmpty() ? HeldFile() : Presence::takeExclusiveMark(datos.directorio(), &e);
    if (!mark.isHeld()) {
        // Only a mark another workstation holds is another user's process; a mark that cannot be made is told as
        // the failure it is.
        if (e && e.number != ErrorNumber::ExclusiveHeld) {
            e.at(kModuloSesion, QStringLiteral("InicioProcesoExclusivo"));
            if (fallo)
                *fallo = e;
            else
                prompter.reportError(e);
            return false;
        }
        prompter.message(QStringLiteral("No se puede continuar debido a que hay algún otro usuario realizando un "
                                        "proceso exclusivo."),
                         Icon::Warning);
        return false;
    }
    sesion.rsMarcaExclusiva = std::move(mark);
    return true;
}

void LiberaMarcaExclusiva(tSesion& sesion) { sesion.rsMarcaExclusiva.release(); }

void FinProcesoExclusivo(tSesion& sesion)
{
    sesion.rsMarcaExclusiva.release();
    sesion.rsUsuariosRed = RowList();
}

bool EstaSoloEnRed(cClaseDatosADO& datos, tSesion& sesion, Prompter& prompter, bool silencioso)
{
    if (!InicioProcesoExclusivo(datos, sesion, prompter)) return false;

    Error e;
    sesion.rsUsuariosRed = datos.LeerLista(QStringLiteral("select * from M00Usu"), e);
    bool alone = !e;
    const int codeColumn = sesion.rsUsuariosRed.columnIndex(QStringLiteral("FUSUCODIGO"));
    for (int row = 0; alone && row < sesion.rsUsuariosRed.rowCount(); ++row) {
        const QString codigo = text(sesion.rsUsuariosRed.value(row, codeColumn));
        if (codigo == sesion.sCodigoUsuario) continue;
        // Stale presence files of users met on the way are deleted by the test itself.
        if (datos.UsuarioConectado(codigo, e) || e) alone = false;
    }
    if (alone) return true;
    if (!silencioso) {
        FinProcesoExclusivo(sesion);
        prompter.message(MensajeSoloEnRed(), Icon::Warning);
    }
    return false;
}

bool BloquearSolicitante(cClaseDatosADO& datos, Prompter& prompter, const QString& cifNif, bool silencioso)
{
    return IntentaBloquearSolicitante(datos, prompter, cifNif, silencioso) == IntentoBloqueo::Tomado;
}

IntentoBloqueo IntentaBloquearSolicitante(cClaseDatosADO& datos, Prompter& prompter, const QString& cifNif,
                                          bool silencioso, Error* fallo)
{
    auto report = [&](Error e) {
        // The database busy with another workstation's write, and the user gave up waiting: that workstation's
        // hold, whatever row it is writing, and asked about as such by the runs.
        if (e.number == ErrorNumber::Locked) return IntentoBloqueo::DeOtro;
        e.at(kModuloSesion, QStringLiteral("BloquearSolicitante"));
        if (fallo)
            *fallo = e;
        else
            prompter.reportError(e);
        return IntentoBloqueo::Fallido;
    };
    // The read and the write in one write transaction: no other workstation can lock the applicant in between,
    // and a refusal names the holder that was really there.
    if (Error e = datos.AbrirTransaccion()) return report(e);
    Error e;
    if (!datos.LeerFila(kSolicitantes, QStringLiteral("FSOLCIFNIF = ?"), {cifNif}, e)) {
        (void)datos.ConfirmarTransaccion();  // nothing written
        if (e) return report(e);
        if (!silencioso)
            prompter.message(QStringLiteral("El solicitante con CIF/NIF ") + cifNif + QStringLiteral(" ya no existe"),
                             Icon::Warning);
        return IntentoBloqueo::NoExiste;
    }
    e = datos.Actualizar(kSolicitantes, false, true);
    if (!e) {
        if ((e = datos.ConfirmarTransaccion())) return report(e);
        return IntentoBloqueo::Tomado;
    }
    const bool refused = e.number == ErrorNumber::RowChanged || e.number == ErrorNumber::RowLockedAux;
    if (refused)
        (void)datos.ConfirmarTransaccion();  // refused before anything was written
    else
        (void)datos.CancelarTransaccion();
    if (!refused) return report(e);
    if (silencioso) return IntentoBloqueo::DeOtro;

    Error readError;
    if (!datos.LeerFila(kSolicitantes, QStringLiteral("FSOLCIFNIF = ?"), {cifNif}, readError)) {
        if (readError) return report(readError);
        prompter.message(QStringLiteral("El solicitante con CIF/NIF ") + cifNif + QStringLiteral(" ya no existe"),
                         Icon::Warning);
        return IntentoBloqueo::NoExiste;
    }
    const QString nombre =
        (text(datos.Campo(kSolicitantes, QStringLiteral("FSOLNOMBRE"))).trimmed() + QLatin1Char(' ') +
         text(datos.Campo(kSolicitantes, QStringLiteral("FSOLAPELL1"))).trimmed() + QLatin1Char(' ') +
         text(datos.Campo(kSolicitantes, QStringLiteral("FSOLAPELL2"))).trimmed())
            .trimmed();
    const QString holderCode = text(datos.Campo(kSolicitantes, QStringLiteral("Bloqueo")));
    // A list, not the M00USU buffer, which a caller may be working on.
    const RowList holder =
        datos.LeerLista(QStringLiteral("SELECT FUSUNOMBRE FROM M00USU WHERE FUSUCODIGO = ?"), {holderCode}, readError);
    if (readError) return report(readError);
    prompter.message(QStringLiteral("No se puede bloquear al solicitante ") + nombre + QStringLiteral(" (") + cifNif +
                         QStringLiteral(")  porque está bloqueado por el usuario ") + text(holder.value(0)),
                     Icon::Warning);
    return IntentoBloqueo::DeOtro;
}

bool DesbloquearSolicitante(cClaseDatosADO& datos, const QString& cifNif)
{
    if (datos.AbrirTransaccion()) return false;
    Error e;
    if (!datos.LeerFila(kSolicitantes, QStringLiteral("FSOLCIFNIF = ?"), {cifNif}, e)) {
        (void)datos.ConfirmarTransaccion();
        return false;
    }
    // Refused when another connected user holds the lock: his lock stays.
    e = datos.Actualizar(kSolicitantes, false, false);
    if (!e || e.number == ErrorNumber::RowChanged || e.number == ErrorNumber::RowLockedAux)
        (void)datos.ConfirmarTransaccion();
    else
        (void)datos.CancelarTransaccion();
    return true;
}

}  // namespace Funciones
