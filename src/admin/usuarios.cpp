/*
 * Reads, checks, saves and deletes the rows of the users table for a caller that holds the boxes
 * as a DatosUsuario. LeerFila brings a row into the data object's buffer, Campo reads or sets
 * single columns there, and Nuevo or Actualizar writes the buffer out, so the order of those calls
 * matters. The reading functions hand their Error back; the checks, the save and the delete tell
 * the user through the Prompter and answer with a bool. GuardaUsuario runs the same checks again
 * itself, so it does not depend on a caller having run them.
 */
#include "admin/usuarios.h"

#include "admin/mantenimiento.h"
#include "shell/db/cclasedatosado.h"
#include "shell/db/funciones_consultas.h"
#include "shell/session/funciones_sesion.h"
#include "shell/session/passwords.h"
#include "shell/session/sesion.h"
#include "shell/text/interaction.h"
#include "shell/text/presence.h"

namespace Administracion {

namespace {

// Goes into the error reports as the place of the failure, together with a procedure name.
const QString kVentanaUsuarios = QStringLiteral("frmUsuarios");
const QString kColCodigo = QStringLiteral("FUSUCODIGO");

QString textoDe(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

// The stored type is the first letter of the type's name.
QString codigoTipo(const QString& nombreTipo) { return nombreTipo.left(1).toUpper(); }

// Turns the stored letter into the type's name. The name comes back empty when the read fails or
// no row of M00TUS has that code; only the returned Error tells the two apart.
Error nombreTipo(cClaseDatosADO& datos, const QString& codigo, QString& nombre)
{
    Error e;
    const RowList filas =
        datos.LeerLista(QStringLiteral("SELECT FTUSNOMBRE FROM M00TUS WHERE FTUSCODIGO = ?"), {codigo}, e);
    nombre = !e && !filas.isEmpty() ? textoDe(filas.value(0, 0)) : QString();
    return e;
}

// Fills the row buffer only; the caller then writes it with Nuevo or Actualizar. The code and type
// come as arguments because GuardaUsuario may have changed them from what the boxes hold.
void ponCampos(cClaseDatosADO& datos, const DatosUsuario& u, const QString& codigo, const QString& tipo,
               const QVariant& contrasena)
{
    auto campo = [&](const char* nombre, const QVariant& v) { datos.Campo(kTablaUsuarios, QLatin1String(nombre), v); };
    campo("FUSUCODIGO", codigo);
    campo("FUSUTIPUSU", tipo);
    campo("FUSUNOMBRE", u.nombre);
    // An invalid QVariant means "leave the password column alone". A null QString inside a
    // QVariant is still valid, so that one is written.
    if (contrasena.isValid()) campo("FUSUPASS", contrasena);
    campo("FUSUSIGPAC", u.sigpac);
    campo("FUSUDIRIDG", u.dirDelimitador);
    campo("FUSUDIRPAN", u.dirAnterior);
    campo("FUSUDIRPSU", u.dirActual);
    campo("FUSUDIRDER", u.dirDerechos);
    campo("FUSUDIRSRA", u.dirRemolacha);
    // Never stored empty: the remittances need a folder to go to.
    campo("FUSUDIRENV", u.dirEnvio.isEmpty() ? datos.directorio() : u.dirEnvio);
    campo("FUSUMSDOS", u.modoMsDos);
    campo("FUSUNUMINT", u.numeroInterno);
    // DatosUsuario has no member for these three, so each save sets them to false, on an existing
    // row too.
    for (const char* opcion : {"FUSUINET", "FUSUMODEM", "FUSUPROXY"}) campo(opcion, false);
}

}  // namespace

// The list is emptied first, so after an error the caller holds no names from an earlier call.
Error TiposUsuario(cClaseDatosADO& datos, QStringList& nombres)
{
    nombres.clear();
    Error e;
    const RowList filas = datos.LeerLista(QStringLiteral("select fTUSNombre from m00TUS ORDER BY rowid"), {}, e);
    for (int r = 0; !e && r < filas.rowCount(); ++r) nombres << textoDe(filas.value(r, 0));
    return e;
}

// The boxes are reset before the read, so a missing row or an error leaves them blank. An error
// can also come with hay true: the type's name is looked up last, when the other boxes are already
// filled.
Error LeeUsuario(cClaseDatosADO& datos, const QString& codigo, DatosUsuario& u, bool& hay)
{
    u = DatosUsuario();
    Error e;
    hay = datos.LeerFila(kTablaUsuarios, QStringLiteral("fUsuCodigo = ?"), {codigo}, e);
    if (e || !hay) return e;
    auto campo = [&](const char* nombre) { return datos.Campo(kTablaUsuarios, QLatin1String(nombre)); };
    u.codigo = textoDe(campo("FUSUCODIGO"));
    u.nombre = textoDe(campo("FUSUNOMBRE"));
    u.sigpac = textoDe(campo("FUSUSIGPAC"));
    u.dirAnterior = textoDe(campo("FUSUDIRPAN"));
    u.dirActual = textoDe(campo("FUSUDIRPSU"));
    u.dirEnvio = textoDe(campo("FUSUDIRENV"));
    u.dirDerechos = textoDe(campo("FUSUDIRDER"));
    u.dirDelimitador = textoDe(campo("FUSUDIRIDG"));
    u.dirRemolacha = textoDe(campo("FUSUDIRSRA"));
    u.modoMsDos = campo("FUSUMSDOS").toInt() != 0;
    u.numeroInterno = campo("FUSUNUMINT").toInt() != 0;
    // Kept as read, without conversion, because GuardaUsuario puts it back into the buffer when it
    // saves.
    u.sello = campo("Fecha_Modificacion");
    const QString tipo = textoDe(campo("FUSUTIPUSU"));
    return nombreTipo(datos, tipo, u.tipo);
}

// Decided by the type letter, not by the code: a user 0007 of type "S" has the same rights here as
// 0001.
bool EsAdministrador(const tSesion& sesion) { return sesion.sTipoUsuario == QLatin1String("S"); }

bool VeContrasena(const tSesion& sesion, const QString& codigoFila)
{
    return EsAdministrador(sesion) || codigoFila == sesion.sCodigoUsuario;
}

bool PuedeDarDeAlta(const tSesion& sesion, Prompter& prompter)
{
    if (EsAdministrador(sesion)) return true;
    prompter.message(kSoloAdminAlta, Icon::Critical);
    return false;
}

// Compares codes as plain text, so the code must come in its stored form. The rule for 0001 is
// tested before the one for one's own code, so 0001 changing his own code gets the first message.
bool CompruebaCodigo(cClaseDatosADO& datos, const tSesion& sesion, Prompter& prompter, const QString& codigoLeido,
                     const QString& codigo)
{
    if (codigo.isEmpty()) return true;
    if (codigoLeido == kUsuarioAdministrador && codigo != kUsuarioAdministrador) {
        prompter.message(kCodigoAdministrador, Icon::Warning);
        return false;
    }
    // With a session of 0005, changing 0005 to 0006 stops here. A new user has an empty
    // codigoLeido and skips this test.
    if (!codigoLeido.isEmpty() && codigoLeido == sesion.sCodigoUsuario && codigo != codigoLeido) {
        prompter.message(kCodigoPropio, Icon::Warning);
        return false;
    }
    bool existe = false;
    // codigoLeido goes along as the row to leave out, so that an unchanged code does not count as
    // a duplicate of itself. A failed query refuses the code, since nothing is known about it.
    if (Error e = ExisteOtro(datos, kTablaUsuarios, kColCodigo, codigo, kColCodigo, codigoLeido, existe)) {
        prompter.reportError(e.at(kVentanaUsuarios, QStringLiteral("txtUsuCodigo_Validate")));
        return false;
    }
    if (!existe) return true;
    prompter.message(kCodigoRepetido, Icon::Warning);
    return false;
}

// Restricts 0001 alone, and compares the type's whole name, not its letter.
bool CompruebaTipo(Prompter& prompter, const QString& codigo, const QString& tipo)
{
    if (codigo != kUsuarioAdministrador || tipo == kTipoSupervisor) return true;
    prompter.message(kTipoAdministrador, Icon::Warning);
    return false;
}

// A blank name passes without a query. Trimming serves that test only; the name is compared as it
// was typed.
bool CompruebaNombre(cClaseDatosADO& datos, Prompter& prompter, const QString& codigoLeido, const QString& nombre)
{
    if (nombre.trimmed().isEmpty()) return true;
    bool existe = false;
    // The log-on finds users by name without regard to letter case: a second one could never log on.
    if (Error e = ExisteOtro(datos, kTablaUsuarios, QStringLiteral("FUSUNOMBRE"), nombre, kColCodigo, codigoLeido,
                             existe, true)) {
        prompter.reportError(e.at(kVentanaUsuarios, QStringLiteral("txtUsuNombre_Validate")));
        return false;
    }
    if (!existe) return true;
    prompter.message(kNombreRepetido, Icon::Warning);
    return false;
}

// Goes from rights to checks to password to transaction, so nothing is written until all the
// refusals are past. For a user 0005 who is no administrator, saving 0005 goes on, while 0006 or
// an empty codigoLeido is refused.
bool GuardaUsuario(cClaseDatosADO& datos, tSesion& sesion, Prompter& prompter, const QString& codigoLeido,
                   const DatosUsuario& u)
{
    const bool nuevo = codigoLeido.isEmpty();
    const bool administrador = EsAdministrador(sesion);
    if (!administrador && nuevo) {
        prompter.message(kSoloAdminAlta, Icon::Critical);
        return false;
    }
    if (!administrador && codigoLeido != sesion.sCodigoUsuario) {
        prompter.message(kSoloAdminModificar, Icon::Critical);
        return false;
    }
    // From here on the checks, the row and the parameter table all use this one form of the code,
    // not the text of the box.
    const QString codigo = RellenaCodigo(u.codigo);
    if (!CompruebaCodigo(datos, sesion, prompter, codigoLeido, codigo)) return false;
    if (!CompruebaNombre(datos, prompter, codigoLeido, u.nombre)) return false;

    auto falla = [&](Error e) {
        prompter.reportError(e.at(kVentanaUsuarios, QStringLiteral("Guardar")));
        return false;
    };
    // "SUPERVISOR" gives "S", the letter EsAdministrador looks for.
    QString tipo = codigoTipo(u.tipo);
    QString nombreTipoGuardado = u.tipo;
    if (!administrador) {
        // Only an administrator gives types; anybody else keeps his own.
        tipo = sesion.sTipoUsuario;
        // CompruebaTipo compares names, so the session's letter has to be turned into one; the
        // type in the boxes is ignored.
        if (Error e = nombreTipo(datos, tipo, nombreTipoGuardado)) return falla(e);
    }
    if (!CompruebaTipo(prompter, codigo, nombreTipoGuardado)) return false;

    // An empty box keeps the stored password (a new user then has none).
    QVariant contrasena;
    // Three outcomes reach ponCampos: a hash replaces the password, a null string stores none for
    // a new user, and an invalid value keeps the column as it is.
    if (!u.contrasena.isEmpty()) {
        contrasena = Passwords::hash(u.contrasena);
        // An empty hash has to stop the save, or the row would be stored as that of a user without
        // a password.
        if (contrasena.toString().isEmpty())
            return falla(Error::make(0, QStringLiteral("No se pudo cifrar la contraseña")));
    } else if (nuevo) {
        contrasena = QString();
    }

    const Error e = datos.EnTransaccion([&]() -> Error {
        // Runs for edits as well as new users, because an administrator may have changed the code
        // and the parameter table goes by it.
        if (Error x = Funciones::CrearTablaParametros(datos.Conexion(), codigo)) return x;
        if (nuevo) {
            if (Error x = datos.InicializaTabla(kTablaUsuarios)) return x;
            datos.Campo(kTablaUsuarios, QStringLiteral("fUsuMapas"), QString());
            ponCampos(datos, u, codigo, tipo, contrasena);
            return datos.Nuevo(kTablaUsuarios, false);
        }
        Error x;
        // Looks for the row under its old code, since ponCampos puts the new one into the buffer
        // only afterwards. No row and no error means it was deleted meanwhile, which is turned
        // into an error so that the transaction fails.
        if (!datos.LeerFila(kTablaUsuarios, QStringLiteral("FUSUCODIGO = ?"), {codigoLeido}, x))
            return x ? x : Error::make(ErrorNumber::RowGone, kBorradoPorOtro);
        // The stamp of the row as the window read it, for the data class's check against later writes.
        if (u.sello.isValid()) datos.Campo(kTablaUsuarios, QStringLiteral("Fecha_Modificacion"), u.sello);
        ponCampos(datos, u, codigo, tipo, contrasena);
        return datos.Actualizar(kTablaUsuarios, false);
    });
    if (e) return falla(e);

    // CompruebaCodigo keeps a user from changing his own code, so this matches only when the
    // logged-on user saved his own row. The row is read again so that the session is filled from
    // what was stored.
    if (codigo == sesion.sCodigoUsuario) {
        Error x;
        if (!datos.LeerFila(kTablaUsuarios, QStringLiteral("FUSUCODIGO = ?"), {codigo}, x))
            return falla(x ? x : Error::make(ErrorNumber::RowGone, kBorradoPorOtro));
        Funciones::TomaDatosUsuario(datos, sesion);
        sesion.sDirDatosActuales = u.dirActual;
    }
    return true;
}

// The refusals come in order, rights, then 0001, then presence, and BorraFila is reached only when
// none applies.
bool BorraUsuario(cClaseDatosADO& datos, const tSesion& sesion, Prompter& prompter, const QString& codigo)
{
    if (!EsAdministrador(sesion)) {
        prompter.message(kSoloAdminBorrar, Icon::Critical);
        return false;
    }
    if (codigo == kUsuarioAdministrador) {
        prompter.message(kBorrarAdministrador, Icon::Warning);
        return false;
    }
    // His parameter table and views go with him: a session of his at another workstation would lose them under it.
    Error e;
    // An error while looking for his presence blocks the delete as well: not knowing counts as
    // connected.
    if (Presence::isConnected(datos.directorio(), codigo, &e) || e) {
        if (e)
            prompter.reportError(e.at(kVentanaUsuarios, QStringLiteral("Borrar")));
        else
            prompter.message(kBorrarConectado, Icon::Warning);
        return false;
    }
    // The callback removes the parameter table of the same code, so that it does not outlive the
    // row.
    return BorraFila(datos, prompter, kTablaUsuarios, kColCodigo, codigo, kVentanaUsuarios,
                     [&] { return Funciones::BorraTablaParametros(datos.Conexion(), codigo); });
}

}  // namespace Administracion
