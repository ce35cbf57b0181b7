/*
 * Turns application states into what a listing by state needs: the names in state order, the value
 * behind a chosen name, the stored query parameter, the row-count text and the search SQL.
 */
#include "applications/estado_solicitudes.h"

#include "shell/db/funciones_consultas.h"
#include "shell/db/funciones_solicitud.h"
#include "shell/text/spanish_text.h"

namespace Solicitudes {

QStringList NombresEstados()
{
    QStringList l;
    using Funciones::EstadoSolicitud;
    for (int e = int(EstadoSolicitud::Abierta); e <= int(EstadoSolicitud::RemesadaTelematica); ++e)
        l << Funciones::NombreEstadoSolicitud(e);
    return l;
}

int ValorEstado(const QString& nombre)
{
    // indexOf gives -1 for a text outside the list; that becomes 0, the same result as for the
    // first name.
    const int i = static_cast<int>(NombresEstados().indexOf(nombre));
    return i < 0 ? 0 : i;
}

Error ParametroEstado(cClaseDatosADO& datos, int estado)
{
    return Funciones::GuardaParametros(datos, {{QStringLiteral("Estado"), estado}});
}

QString TextoSolicitudesEstado(int filas)
{
    return SpanishText::count(filas, QStringLiteral("solicitud"), QStringLiteral("solicitudes"));
}

QString BusquedaEstado(int estado)
{
    // The state is appended as digits, so the condition needs no quotes.
    return QStringLiteral("SELECT D00DE2.FDE2CIFNIF AS [CIF/NIF], D00DE2.FDE2CODSOL AS Solicitud FROM D00DE2 WHERE "
                          "D00DE2.fDe2EstPAC=") +
           QString::number(estado);
}

}  // namespace Solicitudes
