/*
 * Numbers an applicant's applications, derives marks from what is declared and inserts the header
 * rows, working on the row buffers of the data object. Deriving the marks changes buffers only;
 * rows are written by the insertion. Marks meant for a new application therefore have to be in the
 * buffers before it is inserted.
 */
#include "applications/solicitud.h"

#include "shell/db/cclasedatosado.h"
#include "shell/db/funciones_siguientes.h"
#include "shell/db/funciones_solicitud.h"

namespace Solicitudes {

namespace {
constexpr const char* kOrdenCreacion[] = {"D00DEC", "D00DE1", "D00DE2", "D00DE3", "D00ASR", "D00IMP"};
}  // namespace

int SiguienteSolicitud(cClaseDatosADO& datos, const QString& cifNif, Error& error)
{
    error = {};
    const RowList lista =
        datos.LeerLista(QStringLiteral("SELECT Max(FDECCODSOL) FROM D00DEC WHERE FDECCIFNIF=?"), {cifNif}, error);
    if (error) return 0;
    // Max over no rows still returns one row holding NULL, so an applicant without applications
    // gets 1; a highest number of 7 gives 8.
    if (lista.isEmpty() || lista.value(0, 0).isNull()) return 1;
    return lista.value(0, 0).toInt() + 1;
}

Error CalculaMarcasDerivadas(cClaseDatosADO& datos, const QString& cifNif, int solicitud, MarcasDerivadas* marcas)
{
    MarcasDerivadas m;
    Error e;
    m.pac = Funciones::HayAyudasSolicitadas(datos, e);
    if (!e) m.superficies = Funciones::HayDeclaracionSuperficies(datos, e);
    if (!e) m.ganaderia = Funciones::HayDeclaracionGanadera(datos, e);
    if (e) return e;
    const RowList ic = datos.LeerLista(
        QStringLiteral("SELECT 1 FROM D00ICR WHERE FICRCIFNIF=? AND FICRCODSOL=? LIMIT 1"), {cifNif, solicitud}, e);
    if (e) return e;
    m.conIC = !ic.isEmpty();
    // Reached only when every read has succeeded: an error returns earlier and leaves these fields
    // and marcas as they were.
    datos.Campo(QStringLiteral("D00DEC"), QStringLiteral("FDECSOLPAC"), m.pac);
    datos.Campo(QStringLiteral("D00DE1"), QStringLiteral("FDE1SUPERFI"), m.superficies);
    datos.Campo(QStringLiteral("D00DE1"), QStringLiteral("FDE1GANADE"), m.ganaderia);
    datos.Campo(QStringLiteral("D00DE1"), QStringLiteral("FDE1CONIC"), m.conIC);
    if (marcas) *marcas = m;
    return {};
}

Error InsertaSolicitudNueva(cClaseDatosADO& datos, const QDate& hoy, EstadoNueva estado)
{
    if (estado == EstadoNueva::Abierta)
        datos.Campo(QStringLiteral("D00DE2"), QStringLiteral("FDE2ESTPAC"), int(Funciones::EstadoSolicitud::Abierta));
    datos.Campo(QStringLiteral("D00DE2"), QStringLiteral("FDE2FECMOD"), hoy.toString(Qt::ISODate));
    // The first Nuevo that fails ends the loop, and its error, returned from the lambda, makes the
    // transaction fail as a whole.
    return datos.EnTransaccion([&]() -> Error {
        for (const char* tabla : kOrdenCreacion)
            if (Error e = datos.Nuevo(QLatin1String(tabla), false)) return e;
        return {};
    });
}

}  // namespace Solicitudes
