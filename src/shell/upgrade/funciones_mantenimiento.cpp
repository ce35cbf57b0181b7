/*
 * Compacts the SQLite database, at the user's request or as the program closes, and reports on
 * requests, parcels and loaded incidences. Closing enters through MantenimientoAlCerrar, which
 * checks that no other user is connected, runs CompactarBD in its automatic mode and then copies
 * the database folder's data. The two share the exclusive mark held through the session: it is
 * taken before the work and given back when the work is refused or fails. The remaining functions
 * each run one named query and turn its rows, or their absence, into a message or an answer.
 */
#include "shell/upgrade/funciones_mantenimiento.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <filesystem>
#include <sqlite3.h>

#include "shell/db/cclasedatosado.h"
#include "shell/upgrade/copia_bd.h"
#include "shell/session/funciones_sesion.h"
#include "shell/db/funciones_solicitud.h"
#include "shell/text/interaction.h"
#include "shell/text/paths.h"
#include "shell/text/presence.h"
#include "shell/session/sesion.h"
#include "shell/text/settings.h"
#include "shell/text/spanish_text.h"
#include "shell/text/system_errors.h"

namespace Funciones {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Opens the database again and logs the same user on; the program ends when either fails.
void reconecta(cClaseDatosADO& datos, tSesion& sesion, Prompter& prompter, const ProcedimientosBD& bd)
{
    // The conditions stop at the first failure: with no AbreBD callback, or when it gives false,
    // no log-on is tried and the exit callback runs.
    if (!bd.AbreBD || !bd.AbreBD() || !logOnAgain(datos, sesion, prompter)) {
        if (bd.SalirAplicacion) bd.SalirAplicacion();
    }
}

// A file error of the compaction: the disk, not the database, is at fault.
bool esErrorDeFichero(const Error& e)
{
    // SQLite's extended codes keep the primary code in the low byte: SQLITE_IOERR_WRITE is 778,
    // and 778 & 0xff gives 10, SQLITE_IOERR.
    const int primary = e.number & 0xff;
    // The low byte counts only above 255, where a number can be an extended code; smaller numbers
    // must match one of the listed codes exactly.
    return e.number == ErrorNumber::FileNotFoundText || e.number == ErrorNumber::FileNotFound ||
           (e.number > 255 && (primary == SQLITE_IOERR || primary == SQLITE_FULL || primary == SQLITE_CANTOPEN)) ||
           e.number == SQLITE_IOERR || e.number == SQLITE_FULL;
}

QString texto(const QVariant& v) { return SpanishText::valueText(v); }

// Leaving while the database's folder takes no mark (its drive gone, say): what happened, what the exit leaves
// undone, and that what was saved is where it was. Nothing here is a process refused or to try again.
QString salidaSinCarpeta(const QString& carpeta, const Error& fallo, bool compactar, bool copia)
{
    const SystemError::Kind clase =
        SystemError::kindOf(0, QDir(carpeta).filePath(Presence::markFileName()), SystemError::Kind::DiskError);
    const QString palabras = SystemError::ownWords(fallo);
    QString t = QStringLiteral("No se puede usar la base de datos de «") + QDir::toNativeSeparators(carpeta) +
                QStringLiteral("»: ") + SystemError::reason(clase) +
                (palabras.isEmpty() ? QString() : QStringLiteral(" (") + palabras + QLatin1Char(')')) +
                QStringLiteral(". El programa se cierra");
    // The two flags choose the ending: compactar alone gives "El programa se cierra sin compactar
    // la base de datos", and with neither set the sentence goes straight to the assurance about
    // saved data.
    if (compactar && copia)
        t += QStringLiteral(" sin compactar la base de datos ni copiarla en ") + kCarpetaCopia;
    else if (compactar)
        t += QStringLiteral(" sin compactar la base de datos");
    else if (copia)
        t += QStringLiteral(" sin copiar la base de datos en ") + kCarpetaCopia;
    return t + QStringLiteral("; no se ha perdido nada de lo guardado.");
}

}  // namespace

// True means that VACUUM succeeded. A refusal, a "no" from the user or an error gives false. With
// automatica set it asks nothing and leaves the database closed after a success, since the program
// is ending.
bool CompactarBD(cClaseDatosADO& datos, tSesion& sesion, Prompter& prompter, bool automatica,
                 const ProcedimientosBD& bd)
{
    if (!EstaSoloEnRed(datos, sesion, prompter, false)) return false;
    if (!automatica && prompter.ask(QStringLiteral("¿Está seguro de compactar la base de datos?"), Buttons::YesNo,
                                    Answer::No, Icon::Question) != Answer::Yes) {
        // EstaSoloEnRed left the mark held, so declining must release it or other users would stay
        // shut out.
        FinProcesoExclusivo(sesion);
        return false;
    }

    Error e;
    QString carpeta = Settings::databasePath();
    if (carpeta.isEmpty()) carpeta = datos.directorio();
    const QString anterior = Paths::findIgnoringCase(QDir(carpeta).filePath(kFicheroAnterior));
    std::error_code ec;
    // remove() also gives false when the file does not exist, but then ec is clear; only a real
    // failure to delete sets e, and that skips the VACUUM.
    if (!std::filesystem::remove(std::filesystem::path(anterior.toStdU16String()), ec) && ec)
        e = SystemError::ofFile(ErrorNumber::PermissionDenied, anterior, ec.value());
    // SQLite refuses VACUUM inside an open transaction, so the caller must not have one pending on
    // this connection.
    if (!e) e = datos.Ejecutar(QStringLiteral("vacuum;"), false);
    if (!e) {
        if (bd.CierraBD) bd.CierraBD();
        if (!automatica) {
            reconecta(datos, sesion, prompter, bd);
            prompter.message(QStringLiteral("La base de datos ha sido compactada correctamente"), Icon::Information);
        }
        return true;
    }

    // From here on the compaction has failed, at the deletion or at the VACUUM, and e says why.
    FinProcesoExclusivo(sesion);
    if (automatica) {
        // Closing the program: the error is logged and the program still closes.
        e.module = QStringLiteral("Formulario frmPrincipal");
        e.procedure = QStringLiteral("Form_QueryUnload");
        prompter.reportError(e);
        return false;
    }
    // Another user's lock is an ordinary situation and gets its own wording; it is tested before
    // the disk errors, and what is left goes to the error report with its origin.
    if (e.number == ErrorNumber::Locked) {
        prompter.message(QStringLiteral("No se puede abrir la base de datos de forma exclusiva") + kCrLf +
                             QStringLiteral("porque otro usuario la está usando."),
                         Icon::Critical);
    } else if (esErrorDeFichero(e)) {
        prompter.message(e.description, Icon::Critical);
    } else {
        e.module = QStringLiteral("Funciones");
        e.procedure = QStringLiteral("CompactarBD");
        prompter.reportError(e);
    }
    // Even after a failure the user goes on working, so the connection is closed and opened afresh
    // with the same user logged on.
    if (bd.CierraBD) bd.CierraBD();
    reconecta(datos, sesion, prompter, bd);
    return false;
}

// Nothing is compacted or copied unless both exclusivity checks pass. The aviso callback may be
// empty; when present it is told of each step before it starts.
void MantenimientoAlCerrar(cClaseDatosADO& datos, tSesion& sesion, Prompter& prompter, bool compactar, bool copia,
                           const ProcedimientosBD& bd, const std::function<void(PasoCierre, const QString&)>& aviso)
{
    // Read before CompactarBD can close the database, so the messages and the copy use the same
    // folder whatever happens to the connection.
    const QString carpeta = datos.directorio();
    Error fallo;
    if (!InicioProcesoExclusivo(datos, sesion, prompter, &fallo)) {
        // When fallo holds no error, the function leaves without a message of its own.
        if (fallo) prompter.message(salidaSinCarpeta(carpeta, fallo, compactar, copia), Icon::Warning);
        return;
    }
    if (!EstaSoloEnRed(datos, sesion, prompter, true)) return;
    // CompactarBD makes its own EstaSoloEnRed check and takes the mark again, so the one held here
    // is given back first.
    FinProcesoExclusivo(sesion);
    if (compactar) {
        if (aviso) aviso(PasoCierre::Compactar, QStringLiteral("Compactando base de datos..."));
        // The result is not looked at: a failed compaction has already been reported, and the copy
        // is still made if it was asked for.
        CompactarBD(datos, sesion, prompter, true, bd);
    }
    if (copia) {
        if (aviso)
            aviso(PasoCierre::Copiar, QStringLiteral("Copiando base de datos a ") +
                                          QDir::toNativeSeparators(QDir(carpeta).filePath(kCarpetaCopia)));
        if (Error e = CopiaSeguridadSalida(carpeta)) {
            e.module = QStringLiteral("Formulario frmPrincipal");
            e.procedure = QStringLiteral("Form_QueryUnload");
            prompter.reportError(e);
        }
    }
}

// Lists the requests that the query finds without applicant data. It changes nothing in the
// database; the message tells the user how to recover them.
void IntegridadSolicitudes(cClaseDatosADO& datos, Prompter& prompter)
{
    static const QString titulo = QStringLiteral("Solicitudes con problemas de integridad");
    const std::optional<RowList> filas = datos.EjecutaQuery(QStringLiteral("[Solicitudes sin padre]"));
    // No value means that the query failed, which differs from an empty result: claiming that no
    // problems were found would then be untrue.
    if (!filas) return;
    if (filas->isEmpty()) {
        prompter.message(QStringLiteral("No se han encontrado solicitudes con problemas de integridad"),
                         Icon::Information, titulo);
        return;
    }
    QString t = QStringLiteral("Solicitudes sin datos de solicitante") + kCrLf;
    for (int r = 0; r < filas->rowCount(); ++r) {
        // The columns are read by position, so the query must give the CIF/NIF, the request and
        // its state in that order; a null state becomes 0 through toInt.
        t += kCrLf + QStringLiteral("CIF/NIF: ") + texto(filas->value(r, 0)) + QLatin1Char('\t') +
             QStringLiteral(" Solicitud:") + texto(filas->value(r, 1)) + QLatin1Char('\t') +
             QStringLiteral(" Estado: ") + NombreEstadoSolicitud(filas->value(r, 2).toInt());
    }
    t += kCrLf + kCrLf +
         QStringLiteral("Para recuperar la información contenida en estas solicitudes debe introducir de nuevo los "
                        "datos del solicitante.");
    prompter.message(t, Icon::Critical, titulo);
}

// Works as IntegridadSolicitudes does, over parcels without declared enclosures, and reads two
// columns: the CIF/NIF and the request.
void IntegridadParcelas(cClaseDatosADO& datos, Prompter& prompter)
{
    static const QString titulo = QStringLiteral("Parcelas con problemas de integridad");
    const std::optional<RowList> filas = datos.EjecutaQuery(QStringLiteral("[Parcelas sin recintos]"));
    if (!filas) return;
    if (filas->isEmpty()) {
        prompter.message(QStringLiteral("No se han encontrado parcelas con problemas de integridad"), Icon::Information,
                         titulo);
        return;
    }
    QString t = QStringLiteral("Parcelas sin recintos declarados en las siguientes solicitudes: ") + kCrLf;
    for (int r = 0; r < filas->rowCount(); ++r) {
        t += kCrLf + QStringLiteral("CIF/NIF: ") + texto(filas->value(r, 0)) + QLatin1Char('\t') +
             QStringLiteral(" Solicitud:") + texto(filas->value(r, 1));
    }
    t += kCrLf + kCrLf +
         QStringLiteral("Para recuperar la información contenida en estas parcelas debe eliminar la solicitud y crear "
                        "una nueva.");
    prompter.message(t, Icon::Critical, titulo);
}

// False covers both an empty result and a failed query, so a caller cannot tell them apart; the
// user is told that nothing is loaded only in the first case.
bool HayIncidenciasCargadas(cClaseDatosADO& datos, Prompter& prompter)
{
    const std::optional<RowList> filas = datos.EjecutaQuery(QStringLiteral("[Fechas de diagnostico]"));
    if (filas && !filas->isEmpty()) return true;
    if (filas) prompter.message(QStringLiteral("No hay ninguna incidencia cargada"), Icon::Warning);
    return false;
}

}  // namespace Funciones
