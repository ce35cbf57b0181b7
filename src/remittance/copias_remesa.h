#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

#include "remittance/numeracion_remesa.h"
#include "shell/text/error.h"

class Prompter;
class cClaseDatosADO;
struct tSesion;

// The copies that remittance runs give their targets under a temporary name, and how each one left behind is judged
// and put right: what went out decides it.
namespace Remesar {

// What the run and the putting right do to a copy at a target: remove it, or give it its final name (never over a
// file or folder that has it). 0, or the system's error number. The system's by default; tests replace them.
class CopiasDestino {
public:
    virtual ~CopiasDestino() = default;
    virtual int borra(const QString& ruta) const;
    virtual int renombra(const QString& origen, const QString& destino) const;
};
const CopiasDestino& CopiasSistema();

// Why the copy at ruta could not be removed or renamed, from the system's error number.
QString MotivoCopia(int errorSistema, const QString& ruta);

// The record, in this database, of a run's copy given to a target under its temporary name (the kind, the number
// and the emission moment that name it, and the database that made it, BaseDatos): written and committed before the
// copy is, deleted once the copy has its final name or is removed or gone. Only a copy that this database so recorded
// is one that the putting right may remove; one that another database recorded it never touches. While it stands,
// its remittance has not gone out.
[[nodiscard]] Error AnotaCopia(cClaseDatosADO& datos, const NumeracionRemesa& numeracion, int numero,
                               const QString& emision);
[[nodiscard]] Error QuitaCopia(cClaseDatosADO& datos, const NumeracionRemesa& numeracion, int numero,
                               const QString& emision);
// Which database a record of a copy names: the database file's whole path, links resolved. Whatever a database
// holds travels with every copy of its file; only where the file lives tells a copy from the database it was taken
// of. Empty when the file cannot be found, which no record counts as this database.
QString BaseDatos(cClaseDatosADO& datos);

// The applicants of the blocks a remittance file carries, each once, in the file's order. Nothing when the file
// cannot be read or does not start with a block.
std::optional<QStringList> SolicitantesDe(const QString& ruta);

// Within a run's recording: a number it passed over, with what the file under its name carried (nothing when it
// could not be read: what went out under that number stays unknown).
[[nodiscard]] Error AnotaNumeroPasado(cClaseDatosADO& datos, const NumeracionRemesa& numeracion, int numero,
                                      const QString& entidad, const std::optional<QStringList>& solicitantes);
// Whether a restore could not keep the numbering of the kind: the office may have sent numbers past its counter.
bool NumeracionPerdida(cClaseDatosADO& datos, const NumeracionRemesa& numeracion, Error& e);
// Within the recording of the first run of the kind since: the numbering is the office's again.
[[nodiscard]] Error RecuperaNumeracion(cClaseDatosADO& datos, const NumeracionRemesa& numeracion);

// Puts right what runs of either kind stopped between their copy and its final name left in the send folder, the
// fixed remittance folder, the folder each kind last copied into and the destinations given, each with its
// numbered folders (CarpetasCopias). Only a name CopiaDeOficina reads as this office's is a copy.
//
// A copy is judged by what went out. A later remittance sent a block again only once it went out: this database
// records it and keeps no record of its copy (AnotaCopia). A number a run passed over carried what its file carried
// (AnotaNumeroPasado). The copy of a remittance this database records (with its moment, or without it when it
// carries what is recorded under its number), or of one within the numbering it holds that it does not record (a
// restore took the record back), is:
// - not to be sent, and one the clerk may delete, only where every block of it went out again later, naming the later
//   remittances (kCopiasNoEnviar, MotivoReenviada);
// - otherwise to be sent: a copy with its moment takes its final name (kCopiasRenombradas), one without it is told so
//   (kCopiasPorEnviar). Its blocks sent again since are named to be remitted again once it is sent; every applicant
//   of it is, wherever the database cannot know what went out since (later numbers it does not record, a later
//   remittance still kept as a copy, a numbering a restore could not keep, a number passed over whose file was not
//   read, a remittance it does not record).
// A copy this database recorded whose remittance it does not record is removed (its run stopped before its
// recording); one that another database recorded is that database's (its run may be between its copy and its
// recording), told naming it and never touched (kCopiasAjenas); so is one with its moment beyond its numbering. One without its moment beyond a numbering never set back is told not to
// be sent: its run stopped before its recording (MotivoNoRegistrada). One under a number this database records for
// another remittance is told not to be sent (MotivoNoEnviar), and never as one to delete while it holds a block of an
// applicant recorded under its number (MotivoNoBorrar).
// Files of other names, other offices' among them, and files of a final name are never touched. A copy is renamed
// or removed under the exclusive mark, taken for the while when the session does not hold it; when another
// workstation holds it, nothing is done to any copy, without a word. What cannot be removed or renamed is told at
// every putting right (kCopiasSinArreglar), with what the program will do; what the clerk is to do is told once by
// each database on a workstation (the workstation's settings keep the copies told). An error only when the database
// cannot be read or a record of a copy cannot be deleted.
[[nodiscard]] Error RecuperaCopias(cClaseDatosADO& datos, const tSesion& sesion, Prompter& prompter,
                                   const QStringList& destinos, const CopiasDestino& copias = CopiasSistema());

// The copies that could not be put right: the heading, one line for each ("<path>: <what> (<reason>)."), and what the
// program does about them.
inline const QString kCopiasSinArreglar =
    QStringLiteral("No se han podido poner en orden estas copias de remesas que quedan en su destino:");
inline const QString kCopiaNoBorrada = QStringLiteral("copia de una remesa no registrada que no se puede borrar");
inline const QString kCopiaNoRenombrada = QStringLiteral("copia de una remesa que debe enviarse y no puede llamarse ");
inline const QString kQueHaraSinArreglar = QStringLiteral(
    "El programa lo intentará de nuevo cada vez que se entre en el programa o se abra la ventana de remesa. Para que "
    "lo consiga, compruebe que se puede escribir en la carpeta de cada una, que ningún programa la tiene abierta y "
    "que ningún otro fichero o carpeta tiene el nombre que debe tomar.");

// The copies that took their final name, naming the applicants to remit again after them: the heading, then one line
// for each, "<path>: " and MotivoRemesarDeNuevo.
inline const QString kCopiasRenombradas = QStringLiteral(
    "Estas copias de remesas han tomado su nombre para que el envío las recoja, pero llevan bloques de los que el "
    "organismo pagador puede tener ya otros más recientes:");
// "una vez enviada, vuelva a remesar <las solicitudes> de <CIF/NIF, …>, para que el organismo pagador reciba sus
// datos más recientes después de los de esta copia."
QString MotivoRemesarDeNuevo(const NumeracionRemesa& numeracion, const QStringList& cifNif);

// Copies without their run's moment that the clerk is to give their final name: the heading, then one line for each,
// "<path>: " and MotivoPorEnviar (and MotivoRemesarDeNuevo).
inline const QString kCopiasPorEnviar = QStringLiteral(
    "Estas copias de remesas las dejó la versión anterior del programa, y el organismo pagador debe recibirlas: quite "
    "de su nombre lo que sigue a «.ANE» para que el envío las recoja, y no las borre. Cada una se avisa una sola vez.");
// What the copy is: the remittance recorded under its number (when it was emitted, if its row keeps it), or one that
// this database no longer records but that lies within its numbering; then the blocks sent again since, each applicant
// with the later numbers (in number order).
QString MotivoPorEnviar(int numero, const QString& emision, const QStringList& reenviados);

// Copies not to be sent: the heading, one line for each ("<path>: <reason>."), then what to do with those of each
// reason.
inline const QString kCopiasNoEnviar = QStringLiteral("Estas copias de remesas no deben enviarse:");
// Every block of it went out again under a higher number: given its final name it would send each twice, the older
// after the newer. The later remittances of each block.
QString MotivoReenviada(int numero, const QStringList& reenviados);
inline const QString kQueHacerCopiasReenviadas = QStringLiteral(
    "Una copia cuyos bloques se enviaron todos de nuevo con un número mayor no debe enviarse: el organismo pagador "
    "los recibiría dos veces, los antiguos después de los nuevos. Puede borrarla.");
// Its number went to another remittance that this database records (when it was emitted, if its row keeps it).
QString MotivoNoEnviar(int numero, const QString& emision);
inline const QString kQueHacerCopiasNoEnviar = QStringLiteral(
    "Una copia que no debe enviarse lleva el número de otra remesa que ya se registró: si se le quitara lo que sigue "
    "a «.ANE», el organismo pagador recibiría dos remesas con ese número. Puede borrarla o guardarla fuera de las "
    "carpetas de remesa.");
// And it holds blocks of applicants that this database has as sent under that number.
QString MotivoNoBorrar(const QStringList& cifNif);
inline const QString kQueHacerCopiasNoBorrar = QStringLiteral(
    "Una copia que no debe enviarse pero lleva bloques que esta base de datos tiene por enviados con su número puede "
    "ser lo único que queda de ese envío: no la borre. Guárdela fuera de las carpetas de remesa y compruebe con el "
    "organismo pagador qué recibió con ese número.");
// Left by the earlier version under a number this database never gave: its run stopped before its recording.
QString MotivoNoRegistrada(int numero);
inline const QString kQueHacerCopiasNoRegistradas = QStringLiteral(
    "Una copia con un número que esta base de datos no ha dado a ninguna remesa es la de un envío que se detuvo antes "
    "de registrarse, y no debe enviarse. Puede borrarla.");
inline const QString kCadaUnaUnaVez = QStringLiteral("Cada copia se avisa una sola vez.");

// Copies that this database did not record and leaves as they are: the heading, one line for each ("<path>: <whose>."),
// then what the clerk may do with them.
inline const QString kCopiasAjenas =
    QStringLiteral("Estas copias de remesas no las ha anotado esta base de datos, y se dejan como están:");
inline const QString kDeOtraBaseDeDatos = QStringLiteral("hecha por otra base de datos de esta oficina");
inline const QString kDeOtraBaseOVersionAnterior =
    QStringLiteral("hecha por otra base de datos de esta oficina o dejada por la versión anterior del programa");
// kDeOtraBaseDeDatos naming that database (the path its record of the copy names).
QString DeOtraBaseDeDatos(const QString& base);
inline const QString kQueHacerCopiasAjenas = QStringLiteral(
    "La pone en orden la base de datos que la hizo, al entrar con ella en el programa. Si esa base de datos es esta "
    "misma en otra carpeta o ya no se usa, o si la copia la dejó la versión anterior del programa: si su remesa se "
    "registró, quite de su nombre lo que sigue a «.ANE» para que el envío la recoja; si no, bórrela. Cada copia se "
    "avisa una sola vez.");

}  // namespace Remesar
