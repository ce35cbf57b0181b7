/*
 * Decides what the log-on window proposes and whether a log-on succeeds. Loading comes first: it
 * checks the exclusive mark, makes sure the built-in administrator exists and yields a name.
 * Accepting then checks name and password, remembers the name and stamps the user's row. The
 * session record and the current user of the data object are shared by both stages, so a failure
 * after the user check has to end the session again.
 */
#include "shell/session/logon.h"

#include <QProcessEnvironment>

#include "shell/db/cclasedatosado.h"
#include "shell/db/funciones_consultas.h"
#include "shell/session/funciones_sesion.h"
#include "shell/text/interaction.h"
#include "shell/session/sesion.h"
#include "shell/text/settings.h"

namespace Logon {

namespace {
const QString kUsuarios = QStringLiteral("M00USU");
const QString kAdministrador = QStringLiteral("0001");
}  // namespace

QString proposedName()
{
    // A remembered name wins; the environment is consulted only without one, first USERNAME, as
    // Windows sets it, then USER, as Unix systems do.
    const QString uid = Settings::uid();
    if (!uid.isEmpty()) return uid;
    const QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const QString user = env.value(QStringLiteral("USERNAME"));
    return user.isEmpty() ? env.value(QStringLiteral("USER")) : user;
}

Error ensureAdministrator(cClaseDatosADO& datos, bool& created)
{
    created = false;
    // Tested inside the write transaction, so that two workstations starting together create it once.
    const Error e = datos.EnTransaccion([&] {
        Error x;
        const RowList found =
            datos.LeerLista(QStringLiteral("SELECT 1 FROM M00USU WHERE FUSUCODIGO = ?"), {kAdministrador}, x);
        // Leaves with the read error, or with no error when the administrator is already there;
        // created stays false in both cases.
        if (x || !found.isEmpty()) return x;
        // The parameter table and the user row belong together: an error returned from here on
        // makes the transaction fail, so neither is kept without the other.
        x = Funciones::CrearTablaParametros(datos.Conexion(), kAdministrador);
        if (!x) x = datos.InicializaTabla(kUsuarios);
        if (x) return x;
        auto campo = [&](const char* name, const QVariant& value) {
            datos.Campo(kUsuarios, QLatin1String(name), value);
        };
        campo("FUSUCODIGO", kAdministrador);
        campo("FUSUNOMBRE", QStringLiteral("ADMINISTRADOR"));
        campo("FUSUPASS", QString());
        campo("FUSUTIPUSU", QStringLiteral("S"));
        for (const char* folder : {"FUSUSIGPAC", "fUsuMapas", "FUSUDIRPAN", "FUSUDIRENV"}) campo(folder, QString());
        for (const char* option : {"FUSUNUMINT", "FUSUINET", "FUSUMODEM", "FUSUPROXY"}) campo(option, false);
        x = datos.Nuevo(kUsuarios, false);
        created = !x;
        return x;
    });
    // The transaction can still fail after the lambda has set created, for instance when it is
    // committed.
    if (e) created = false;
    return e;
}

Error load(cClaseDatosADO& datos, tSesion& sesion, QString& name)
{
    name = proposedName();
    sesion.sNombreUsuario = name;
    Error e;
    // Checked before ensureAdministrator, so that nothing is written while another session holds
    // the database exclusively.
    if (Funciones::markHeldElsewhere(datos, sesion, &e))
        return Error::make(ErrorNumber::ExclusiveHeld, Funciones::MensajeProgramaBloqueado());
    if (e) return e;
    bool created = false;
    if ((e = ensureAdministrator(datos, created))) return e;
    if (created) name = QStringLiteral("Administrador");
    sesion.sNombreUsuario = name;
    return {};
}

Result accept(cClaseDatosADO& datos, tSesion& sesion, Prompter& prompter, const QString& name, const QString& password,
              const QDateTime& now)
{
    if (name.isEmpty()) {
        prompter.message(QStringLiteral("Debe indicar su nombre"), Icon::Critical);
        return Result::EmptyName;
    }
    bool wrongPassword = false;
    if (!Funciones::CheckUser(datos, sesion, prompter, name, password, &wrongPassword))
        return wrongPassword ? Result::WrongPassword : Result::Refused;

    // Stored as soon as the password is accepted, so the name is proposed next time even if the
    // write below fails.
    Settings::setUid(name);
    Error e;
    if (datos.LeerFila(kUsuarios, QStringLiteral("FUSUCODIGO = ?"), {datos.Usuario()}, e)) {
        datos.Campo(kUsuarios, QStringLiteral("Ultimo_Login"), now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
        e = datos.Actualizar(kUsuarios, false);
    } else if (!e) {
        e = Error::make(ErrorNumber::RowGone, QStringLiteral("El usuario ") + name + QStringLiteral(" ya no existe"));
    }
    if (e) {
        // A log-on half done would leave the user "connected" to himself: it is undone.
        Funciones::endSession(datos, sesion);
        prompter.reportError(e.at(QStringLiteral("frmLogon"), QStringLiteral("cmdAceptar")));
        return Result::Refused;
    }
    return Result::LoggedOn;
}

}  // namespace Logon
