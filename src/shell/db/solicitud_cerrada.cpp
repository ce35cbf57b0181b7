/*
 * Decides from the state in an application's D00DE2 row whether its content may be written, and
 * stamps the row after a change. The silent test only reads; the check for writers adds the
 * messages to the user. All of them work through the data object's buffer of that table, so the
 * row has to be read before a field is taken or set.
 */
#include "shell/db/solicitud_cerrada.h"

#include "shell/db/cclasedatosado.h"
#include "shell/text/funciones_valores.h"
#include "shell/text/interaction.h"

namespace Funciones {

namespace {

const QString kTablaEstado = QStringLiteral("D00DE2");
const QString kCampoEstado = QStringLiteral("FDE2ESTPAC");

bool leeEstado(cClaseDatosADO& datos, const QString& cifNif, int solicitud, Error& error)
{
    return datos.LeerFila(kTablaEstado, QStringLiteral("FDE2CIFNIF=? AND FDE2CODSOL=?"), {cifNif, solicitud}, error);
}

}  // namespace

const QStringList& HerramientasEscritura()
{
    static const QStringList ids{QStringLiteral("ID_Guardar_Cerrar"), QStringLiteral("ID_Guardar_Nuevo"),
                                 QStringLiteral("ID_Insertarnuevo"),  QStringLiteral("ID_Insertar"),
                                 QStringLiteral("ID_Borrar"),         QStringLiteral("ID_BorraImpreso"),
                                 QStringLiteral("ID_Borraimpreso"),   QStringLiteral("ID_BorrarContrato")};
    return ids;
}

ToolStates HerramientasSegunCierre(ToolStates pasos, bool cerrada)
{
    // The disabled entries go after the window's own steps, so that the closed state has the last
    // word on a tool named in both.
    if (cerrada)
        for (const QString& id : HerramientasEscritura()) pasos.append({id, false});
    return pasos;
}

long CodigoGuardado(cClaseDatosADO& datos, const QString& cifNif, int solicitud, Error& error)
{
    const RowList dc =
        datos.LeerLista(QStringLiteral("SELECT FDE2DC FROM D00DE2 WHERE FDE2CIFNIF = ? AND FDE2CODSOL = ?"),
                        {cifNif, solicitud}, error);
    // Without a row or a control code this gives 0, so only the error tells a failed read from
    // "none".
    return long(NuloACeroDoble(dc.value(0, 0)));
}

Cierre EstaCerrada(cClaseDatosADO& datos, const QString& cifNif, int solicitud)
{
    Cierre c;
    c.existe = leeEstado(datos, cifNif, solicitud, c.error);
    // The state is taken only when the row was found. An application without a row therefore
    // counts as not closed, and PermiteCambios lets it be changed.
    if (c.existe)
        c.cerrada = EsEstadoCerrado(Funciones::EstadoSolicitud(datos.Campo(kTablaEstado, kCampoEstado).toInt()));
    return c;
}

void AvisaCerrada(Prompter& prompter) { prompter.message(kDeclaracionCerrada, Icon::Information); }

bool PermiteCambios(cClaseDatosADO& datos, Prompter& prompter, const QString& cifNif, int solicitud)
{
    const Cierre c = EstaCerrada(datos, cifNif, solicitud);
    // Tested before the state: a failed read leaves cerrada false and would otherwise pass for an
    // open application.
    if (c.error) {
        Error e = c.error;
        prompter.reportError(e.at(QStringLiteral("Solicitudes"), QStringLiteral("PermiteCambios")));
        return false;
    }
    if (c.cerrada) {
        AvisaCerrada(prompter);
        return false;
    }
    return true;
}

Error SellaCambio(cClaseDatosADO& datos, const QString& cifNif, int solicitud, const QDate& hoy,
                  const QString& campoFecha, bool reabre)
{
    Error e;
    // A missing row returns here with an empty error, so the caller sees success although nothing
    // was stamped.
    if (!leeEstado(datos, cifNif, solicitud, e)) return e;
    if (reabre) datos.Campo(kTablaEstado, kCampoEstado, int(Funciones::EstadoSolicitud::Abierta));
    datos.Campo(kTablaEstado, campoFecha, hoy.toString(Qt::ISODate));
    // Setting the fields above only changes the buffer; this call writes them to the table.
    return datos.Actualizar(kTablaEstado, false);
}

}  // namespace Funciones
