/*
 * Carries out commands on applicants: deleting a list of them, clearing the rights options of one,
 * and supplying the SQL and key column of the search for each tab. Deleting takes each applicant's
 * lock first and gives each his own transaction, so a failure does not undo those already deleted.
 * OrigenBusqueda and ClaveBusqueda belong together: the second names a column alias of the first.
 */
#include "applicants/comandos_solicitantes.h"

#include "shell/text/value_readers.h"
#include "applicants/estado_edicion.h"
#include "shell/db/cclasedatosado.h"
#include "shell/db/funciones_cascada.h"
#include "shell/session/bloqueo_solicitante.h"
#include "shell/text/funciones_sql.h"
#include "shell/text/interaction.h"

namespace Solicitantes {


namespace {
const QString kSolComandos = QStringLiteral("D00SOL");
}  // namespace

// Bloqueo holds the code of the user who has the lock. The LEFT JOIN still returns the row when
// that code matches no user, with a Null name.
QString MensajeSolicitanteBloqueado(cClaseDatosADO& datos, const QString& cifNif, Error& error)
{
    const RowList holder = datos.LeerLista(
        QStringLiteral("SELECT M00USU.FUSUNOMBRE FROM D00SOL LEFT JOIN M00USU ON M00USU.FUSUCODIGO = D00SOL.Bloqueo "
                       "WHERE D00SOL.FSOLCIFNIF = ?"),
        {cifNif}, error);
    return QStringLiteral("No se puede bloquear al solicitante porque está bloqueado por el usuario ") +
           Values::asText(holder.value(0));
}

// The first error ends the run. With three applicants and a failure on the second, borrados holds
// the first, detenido is true and the third is not touched.
ResultadoBorrarSolicitantes BorrarSolicitantes(cClaseDatosADO& datos, Prompter& prompter, ProgressSink& progreso,
                                               const QStringList& cifNifs)
{
    ResultadoBorrarSolicitantes out;
    const int n = static_cast<int>(cifNifs.size());
    progreso.setRange(0, n);
    for (int i = 0; i < n; ++i) {
        const QString& cifNif = cifNifs.at(i);
        BloqueoSolicitante bloqueo(datos, prompter, cifNif);
        // An applicant whose lock is not obtained is passed over; the run goes on and the progress
        // still counts him.
        if (bloqueo.tomado()) {
            bool existe = false;
            Error e = datos.EnTransaccion([&] {
                Error x;
                // The row is read first because Borrar works on the row in the buffer. If it is
                // already gone, existe stays false: no error, and no entry in borrados.
                existe = datos.LeerFila(kSolComandos, QStringLiteral("FSOLCIFNIF = ?"), {cifNif}, x);
                if (!x && existe) x = datos.Borrar(kSolComandos, false);
                // Inside the same transaction as the row itself, so the applicant and his
                // dependent rows go together or not at all.
                if (!x && existe) x = Funciones::BorrarEnCascada(datos, QStringLiteral("d00Sol"), {cifNif});
                return x;
            });
            if (!e && existe) out.borrados << cifNif;
            // Deleted, the row took its lock along: nothing to give back.
            if (!e) bloqueo.conserva();
            if (e) {
                bloqueo.suelta();
                if (e.number == ErrorNumber::DeleteLocked) {
                    // A separate Error, so that a failure of this lookup is reported as itself and
                    // not mixed with the one that stopped the delete.
                    Error readError;
                    const QString msg = MensajeSolicitanteBloqueado(datos, cifNif, readError);
                    if (readError)
                        prompter.reportError(readError.at(QStringLiteral("frmSolicitantes"),
                                                          QStringLiteral("tlbSolicitantes_ToolClick")));
                    else
                        prompter.message(msg, Icon::Information);
                } else {
                    prompter.reportError(
                        e.at(QStringLiteral("frmSolicitantes"), QStringLiteral("tlbSolicitantes_ToolClick")));
                }
                out.detenido = true;
                return out;
            }
        }
        // The index starts at 0, so the second of five shows "Borrando 2 de 5 solicitantes" and
        // the last one fills the bar.
        progreso.setValue(i + 1);
        progreso.setText(QStringLiteral("Borrando ") + QString::number(i + 1) + QStringLiteral(" de ") +
                         QString::number(n) + QStringLiteral(" solicitantes"));
    }
    return out;
}

// A missing row is no error here: e comes back empty and nothing is written.
Error BorrarOpcionesDerechos(cClaseDatosADO& datos, const QString& cifNif)
{
    Error e;
    if (!datos.LeerFila(kSolComandos, QStringLiteral("FSOLCIFNIF = ?"), {cifNif}, e)) return e;
    for (const char* c : {"FSOLDERTOD", "FSOLDERPAR", "FSOLTODUGM", "FSOLTODSUP", "FSOLPARSUP"})
        datos.Campo(kSolComandos, QString::fromLatin1(c), 0);
    return datos.Actualizar(kSolComandos, false);
}

// The General and Detalles tabs search among all the applicants; the others list only the rows of
// cifNif, which is appended as an SQL literal made by ValorSQL. An unknown tab gives an empty
// string.
QString OrigenBusqueda(int pestana, const QString& cifNif)
{
    const QString cif = Funciones::ValorSQL(cifNif);
    switch (pestana) {
    case kGeneral:
    case kDetalles:
        return QStringLiteral("SELECT RTrim(FSOLAPELL1) || ' ' || RTrim(FSOLAPELL2) || ' ' || RTrim(FSOLNOMBRE) AS "
                              "Solicitante, FSOLCIFNIF AS [CIF/NIF], FSOLNUMEXP AS [Nº expediente] FROM D00SOL");
    // D00PCA's municipality code is matched against FMUNCATAST, while the holdings below use
    // FMUNCODMUN; the two joins are not interchangeable. The LEFT JOINs keep rows whose province
    // or municipality is not found.
    case kRecintos:
        return QStringLiteral(
                   "SELECT D00PCA.FPCANUMORD AS Orden, M00PRV.FPRVNOMBRE AS Provincia, M00MUN.FMUNNOMBRE AS "
                   "Municipio, D00PCA.FPCAPOLIGO AS Poligono, D00PCA.FPCAPARCE AS Parcela, D00PCA.FPCARECINT AS "
                   "Recinto, D00PCA.FPCASUPCAT AS [Superficie catastral] FROM D00PCA LEFT JOIN M00PRV ON "
                   "M00PRV.FPRVCODPRV = D00PCA.FPCACODPRV LEFT JOIN M00MUN ON M00MUN.FMUNCODPRV = "
                   "D00PCA.FPCACODPRV "
                   "AND M00MUN.FMUNCATAST = D00PCA.FPCACODMUN WHERE D00PCA.FPCACIFNIF = ") +
               cif;
    case kExplotaciones:
        return QStringLiteral(
                   "SELECT D00EXP.FEXPCODEXP AS [Código Explotación], D00EXP.FEXPPARAJE AS [Finca o paraje], "
                   "D00EXP.FEXPSUPERF AS Superficie, M00PRV.FPRVNOMBRE AS Provincia, M00MUN.FMUNNOMBRE AS "
                   "Municipio "
                   "FROM D00EXP LEFT JOIN M00PRV ON M00PRV.FPRVCODPRV = D00EXP.FEXPCODPRV LEFT JOIN M00MUN ON "
                   "M00MUN.FMUNCODPRV = D00EXP.FEXPCODPRV AND M00MUN.FMUNCODMUN = D00EXP.FEXPCODMUN WHERE "
                   "D00EXP.FEXPCIFNIF = ") +
               cif;
    case kCrotales:
        return QStringLiteral("SELECT FCRONUMORD AS Orden, FCRONUMIDE AS Crotal FROM D00CRO WHERE FCROCIFNIF = ") + cif;
    case kDerechosRPU:
        return QStringLiteral("SELECT FDERNUMORD AS Orden, FDERID AS Derecho FROM D00DER WHERE FDERCIFNIF = ") + cif;
    default: return {};
    }
}

// The names must equal the aliases in OrigenBusqueda, without the SQL brackets, so an alias
// renamed there has to be changed here too. Orden is enough as a key because those lists are
// limited to one applicant.
QString ClaveBusqueda(int pestana)
{
    switch (pestana) {
    case kGeneral:
    case kDetalles: return QStringLiteral("CIF/NIF");
    case kRecintos:
    case kCrotales:
    case kDerechosRPU: return QStringLiteral("Orden");
    case kExplotaciones: return QStringLiteral("Código Explotación");
    default: return {};
    }
}

}  // namespace Solicitantes
