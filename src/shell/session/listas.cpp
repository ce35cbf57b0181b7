/*
 * Holds the small steps shared by the list windows: a LIKE pattern for the user's entities, a
 * count text, and the showing of an applicant's notes under a lock.
 */
#include "shell/session/listas.h"

#include "shell/db/cclasedatosado.h"
#include "shell/session/bloqueo_solicitante.h"
#include "shell/session/funciones_sesion.h"
#include "shell/session/sesion.h"
#include "shell/text/funciones_valores.h"
#include "shell/text/interaction.h"
#include "shell/text/spanish_text.h"

namespace Funciones {

QString CodigoEntidadUsuario(const tSesion& sesion)
{
    // In LIKE each "_" stands for exactly one character, so user "0012" gives "_____0012", which
    // matches nine-character codes ending in "0012".
    return sesion.sTipoUsuario == QLatin1String("S") ? QStringLiteral("%")
                                                     : QStringLiteral("_____") + sesion.sCodigoUsuario;
}

QString TextoSolicitudes(int filas)
{
    return SpanishText::count(filas, QStringLiteral("solicitud"), QStringLiteral("Solicitudes"));
}

QString NombreNotas(cClaseDatosADO& datos, const QString& cifNif, Error& error)
{
    // A NULL operand would make the whole || chain NULL, hence ifnull.
    const RowList r = datos.LeerLista(
        QStringLiteral("SELECT trim(rtrim(ifnull(FSOLAPELL1, '')) || ' ' || rtrim(ifnull(FSOLAPELL2, '')) || ' ' || "
                       "rtrim(ifnull(FSOLNOMBRE, ''))) FROM D00SOL WHERE FSOLCIFNIF = ?"),
        {cifNif}, error);
    return NuloACadena(r.value(0, 0));
}

void NotasSolicitante(cClaseDatosADO& datos, Prompter& prompter, const QString& cifNif, const QString& ventana,
                      const std::function<void(const QString& cifNif, const QString& nombre)>& muestra)
{
    Error e;
    const QString nombre = NombreNotas(datos, cifNif, e);
    if (e) {
        prompter.reportError(e.at(ventana, QStringLiteral("ID_Notas")));
        return;
    }
    // The lock lasts until this function returns, so muestra must not return before the notes are
    // closed.
    const BloqueoSolicitante bloqueo(datos, prompter, cifNif);
    if (!bloqueo.tomado()) return;
    muestra(cifNif, nombre);
}

}  // namespace Funciones
