#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <sys/types.h>

#include "shell/text/error.h"
#include "shell/text/extraccion_copia.h"

class ProgressSink;
class Prompter;
struct tSesion;
namespace Funciones {
struct ProcedimientosBD;
}

// Backup of the application database into "surcano.zip" and its restore; the archive's unpacking, which the import
// of a backup shares, stands below in the shell.
namespace CopiaSeguridad {

// Names in the database folder while a restore replaces the database.
inline const QString kFicheroExtraido = QStringLiteral("Copia-restaura de surcano.db3");
inline const QString kFicheroReemplazado = QStringLiteral("Copia-anterior de surcano.db3");

// Result codes of packing (0 to 21) and their texts; a code without a text gives an empty one.
QString TextoZip(int codigo);
inline constexpr int kZipCancelado = 9;

// "Error al comprimir: " + the code's text + " (" + code + ")"
QString MensajeErrorZip(int codigo);
// A packing that failed on a file: "Error " + code + " al comprimir. " and the failure told by its class.
QString MensajeErrorZip(int codigo, const Error& causa);

// Packs the database file, read consistent under a read transaction, as the one member "surcano.db3" of
// <carpeta>/surcano.zip: the archive is all that is written, and only there, so only the backup's own drive needs
// room and the database's is only read. What a run cut short left in carpeta (the archive under its temporary name,
// which carries the program's mark) is removed first, and nothing else there. The archive appears under its name
// only when complete, so a failed run leaves a previous one as it was; a folder lost meanwhile is told as its drive
// gone, and a file in write-ahead mode is not packed (MensajeAbiertaPorOtro). Nothing when done; else the error whose
// number is the result code and whose description is what the clerk is told (MensajeErrorZip).
[[nodiscard]] Error Comprime(const QString& ficheroBD, const QString& carpeta, ProgressSink& progreso);

// A database another program has open in write-ahead mode, which the backup cannot put back to the rollback journal
// to read it whole, or keeps busy: the file named, with what to do.
QString MensajeAbiertaPorOtro(const QString& ficheroBD);

// Whether the file, the caller's own copy of an archive's database, is a database of this program
// (Funciones::JuzgaCopia, whose progress shows from the start and whose Cancel stops it): what the program never makes
// is left out of the file, as dejados tells. Why not goes to motivo: the first object or table that differs
// (MensajeTablasDistintas, and MensajeObjetosDistintos, which also tells a bound its check reached), the check
// cancelled (kComprobacionCancelada) or why it could not be read; empty for a file that is no database of the program
// in good repair, or one of a later release (kCopiaNoValida).
bool EsBaseDatosPrograma(const QString& fichero, ProgressSink& progreso, QString* motivo = nullptr,
                         QStringList* dejados = nullptr);

// The calls that give a file a group (its owner kept), a mode and an owner (its group kept), as chown and chmod do: 0
// when done, else the error number. Without an owner's call, the owner is left as the file was made.
struct Permisos {
    std::function<int(const QString& fichero, gid_t grupo)> grupo;
    std::function<int(const QString& fichero, mode_t modo)> modo;
    std::function<int(const QString& fichero, uid_t dueno)> dueno;
};
Permisos PermisosSistema();

// Puts the checked file in the place of the live database by an atomic rename; the replaced file is kept beside it
// under kFicheroReemplazado until the new one is in place. At every moment the live name holds a whole database,
// with the replaced file's mode and, where the process and the file system allow it, its group and owner: the
// account that owns it, and the workstations that share it through that group, can still write it. A file system
// that keeps no modes leaves the mode as made.
Error Reemplaza(const QString& nuevo, const QString& vivo, const Permisos& permisos = PermisosSistema());

// The backup once the user is alone in the network under the exclusive mark: what a restore killed half-way left in
// the database folder removed, the database set as the start opens it (a file another program left in write-ahead
// mode put back to the rollback journal, through bd.AjustaBD where given), packed, the result told. Only a backup
// that was made closes the database (the mark kept), for the user to connect again; one that failed leaves the
// session as it was. True when the backup was made.
bool HacerCopia(tSesion& sesion, const Funciones::ProcedimientosBD& bd, const QString& ficheroBD,
                const QString& carpeta, Prompter& prompter, ProgressSink& progreso);

enum class Restauracion {
    NoIniciada,  // the confirmation was not given: nothing was closed
    Rechazada,   // told to the user before the database was closed: the program keeps the one it had
    Fallida,     // told to the user; the live database is as it was and closed
    Hecha,       // the program must end
};
// The restore: a folder given for the archive refused, and a database folder or live database the clerk may not
// write (told as the start tells it); what a backup or restore killed half-way left removed, the member extracted
// beside the database and checked (what the program never makes left out of it, and told), on its drive once checked
// (its writing there runs while it is checked), and refused where it
// could not keep the account that owns the live database (a restore from another system account that may not give
// it the file, whose mode would shut that account out); only then the confirmation word and (unless desdeFuera,
// started before any database is open) the question; the copy's views written from this release's texts
// (Schema::rebuildViews, one transaction), the remittance numbering that the live database reached (once its logs are
// dealt with, as the program's own open deals with them) kept in it, then the database closed (the mark kept) and the
// copy put in its place with the replaced file's owner, group and mode (Reemplaza). Every refusal and failure is told
// with its reason and kNadaRestaurado; once restored, the numbering kept or that could not be kept, and
// kEntreDeNuevo.
Restauracion Restaurar(tSesion& sesion, const Funciones::ProcedimientosBD& bd, bool desdeFuera, const QString& archivo,
                       const QString& carpetaBD, Prompter& prompter, ProgressSink& progreso,
                       const Permisos& permisos = PermisosSistema());

// Before a restore started without a database: the exclusive mark of the folder taken into the session and no
// other user connected; otherwise told, nothing held, false.
bool TomaMarcaRestauracion(const QString& carpetaBD, tSesion& sesion, Prompter& prompter);

inline const QString kPreguntaCorrecto = QStringLiteral("**CORRECTO**");
QString TextoConfirmacion();
inline const QString kPreguntaRestaurar =
    QStringLiteral("Después de restaurar la copia de seguridad deberá entrar de nuevo al programa. ¿Continuar?");
inline const QString kCopiaHecha = QStringLiteral("Copia de seguridad realizada con éxito");
inline const QString kRestauracionHecha = QStringLiteral("Restauración de la copia de seguridad realizada con éxito");
// Told last when a restore is done, by either path: the program ends then.
inline const QString kEntreDeNuevo = QStringLiteral(
    "El programa se cerrará ahora. Entre de nuevo al programa para trabajar con la base de datos restaurada.");
inline const QString kIndiqueArchivo =
    QStringLiteral("Indique el fichero surcano.zip de la copia de seguridad, no su carpeta.");
inline const QString kNadaRestaurado = QStringLiteral("No se ha restaurado nada.");
inline const QString kCopiaNoValida =
    QStringLiteral("La copia de seguridad no contiene una base de datos del programa en buen estado. No se ha "
                   "restaurado nada.");
// A refusal of the restore: its reason, and on a line of its own kNadaRestaurado.
QString MensajeNoRestaurada(const QString& motivo);
// Why a backup holding an object that the program does not make is refused: "La base de datos de la copia de
// seguridad no es como la hace el programa: " and the first such object.
QString MensajeObjetosDistintos(const QString& diferencia);
// Why a backup whose tables are not the program's is refused: "Las tablas de la copia de seguridad no son las del
// programa: " and their first difference.
QString MensajeTablasDistintas(const QString& diferencia);
// The objects of a backup that the program never makes, which its restore leaves out (Funciones::ObjetoDicho each):
// the first ten named, the number of the others after them; one is told as one.
QString MensajeObjetosDejados(const QStringList& objetos);
inline const QString kComprobacionCancelada =
    QStringLiteral("Se ha cancelado la comprobación de la copia de seguridad.");

// A remittance numbering that the restored database takes from the one it replaced: the remittances it numbers,
// their last number in the replaced database and in the backup.
struct NumeracionConservada {
    QString remesas;
    int ultima = 0;
    int enCopia = 0;
};
QString MensajeNumeracionConservada(const QList<NumeracionConservada>& numeraciones);
// The live database's numbering could not be read or kept, for the reason given.
QString MensajeNumeracionNoConservada(const QString& motivo);
inline const QString kCopiaSinEntidad = QStringLiteral("la copia de seguridad no tiene los datos de la entidad");
inline const QString kVivaIlegible = QStringLiteral("su fichero no se puede leer como base de datos");
inline const QString kVivaSinNumeracion = QStringLiteral("no se ha podido leer su numeración");

// Why a backup whose views cannot be written again is refused: "Las vistas de la copia de seguridad no se pueden
// escribir de nuevo." and the database's sentence.
QString MensajeVistasNoEscritas(const QString& detalle);

}  // namespace CopiaSeguridad
