#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include "shell/text/error.h"

class Prompter;
class cClaseDatosADO;
struct tSesion;

// The rules of the users window: who may change what, the checks of the code, name and type, the save (with the
// new user's parameter table and the refresh of one's own session) and the delete.
namespace Administracion {

inline const QString kTablaUsuarios = QStringLiteral("M00USU");
inline const QString kUsuarioAdministrador = QStringLiteral("0001");
inline const QString kTipoSupervisor = QStringLiteral("SUPERVISOR");

// The boxes of the window. The password is what was typed, never a stored value.
struct DatosUsuario {
    QString codigo;
    QString nombre;
    QString tipo;  // the type's name as M00TUS lists it
    QString contrasena;
    QString sigpac;
    QString dirAnterior;
    QString dirActual;
    QString dirEnvio;
    QString dirDerechos;
    QString dirDelimitador;
    QString dirRemolacha;
    bool numeroInterno = false;
    bool modoMsDos = false;
    // The row's stamp when it was read: the save is refused when another workstation wrote the row since.
    QVariant sello;
};

// Type names of M00TUS in table order.
Error TiposUsuario(cClaseDatosADO& datos, QStringList& nombres);

// The user's row into the boxes (the password left empty); hay false when the code has no row.
Error LeeUsuario(cClaseDatosADO& datos, const QString& codigo, DatosUsuario& usuario, bool& hay);

bool EsAdministrador(const tSesion& sesion);
// The password box is shown to administrators and on one's own row only.
bool VeContrasena(const tSesion& sesion, const QString& codigoFila);

// "Solo el Administrador puede dar de alta a otros usuarios" for anybody else; true when he may.
bool PuedeDarDeAlta(const tSesion& sesion, Prompter& prompter);

// The checks of the boxes as they lose the focus; each shows its message and answers false to keep the focus
// there. codigoLeido is the code of the row shown (empty for a new user).
bool CompruebaCodigo(cClaseDatosADO& datos, const tSesion& sesion, Prompter& prompter, const QString& codigoLeido,
                     const QString& codigo);
bool CompruebaTipo(Prompter& prompter, const QString& codigo, const QString& tipo);
bool CompruebaNombre(cClaseDatosADO& datos, Prompter& prompter, const QString& codigoLeido, const QString& nombre);

// Saves the boxes over the row read as codigoLeido, or as a new user when it is empty: the rights, the checks, the
// row in one transaction with the new code's parameter table, and the session record refreshed when the saved user
// is the logged-on one. Messages go to the user and errors to the error path; true when saved. The code must be
// filled already (the window's required-field check).
bool GuardaUsuario(cClaseDatosADO& datos, tSesion& sesion, Prompter& prompter, const QString& codigoLeido,
                   const DatosUsuario& usuario);

// The delete tool after the window's beep: administrators only, never the built-in administrator, then the
// question and the delete. True when deleted.
bool BorraUsuario(cClaseDatosADO& datos, const tSesion& sesion, Prompter& prompter, const QString& codigo);

// What the search window offers.
inline const QString kBusquedaUsuarios =
    QStringLiteral("SELECT M00Usu.FUsuCODIGO AS Código , M00Usu.FUsuNOMBRE AS Nombre FROM M00Usu");

// Messages of the window.
inline const QString kSoloAdminAlta = QStringLiteral("Solo el Administrador puede dar de alta a otros usuarios");
inline const QString kSoloAdminBorrar = QStringLiteral("Solo el Administrador puede borrar a otros usuarios");
inline const QString kSoloAdminModificar =
    QStringLiteral("Sólo el Administrador puede modificar los datos de otros usuarios");
inline const QString kCodigoAdministrador = QStringLiteral("No se puede cambiar al código al usuario 0001");
inline const QString kTipoAdministrador = QStringLiteral("No se puede cambiar el tipo de usuario al usuario 0001");
inline const QString kCodigoRepetido = QStringLiteral("Ya existe un usuario con ese código");
inline const QString kNombreRepetido = QStringLiteral("Ya existe un usuario con ese nombre");
// A user's code names his presence file, parameter table and stamps while he is logged on.
inline const QString kCodigoPropio = QStringLiteral("No puede cambiar su propio código mientras está conectado");
// A recreated 0001 would have no password.
inline const QString kBorrarAdministrador = QStringLiteral("No se puede borrar al usuario 0001");
// He keeps working on his parameter table until he leaves.
inline const QString kBorrarConectado = QStringLiteral(
    "No se puede borrar a un usuario mientras está conectado. Espere a que salga del programa y vuelva a intentarlo.");

}  // namespace Administracion
