#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

#include "remittance/destino_remesa.h"
#include "remittance/remesar.h"
#include "remittance/verificacion.h"
#include "shell/session/bloqueo_solicitante.h"
#include "shell/text/error.h"
#include "shell/text/registros_remesa.h"
#include "shell/text/settings.h"
#include "shell/text/text_file.h"

class PrinterChoice;
class Prompter;
class ProgressSink;
class cClaseDatosADO;
struct tSesion;

// The frame of a remittance run, whatever it sends (applications or incidence sheets): the exclusive mark, the
// number, the target, the working file and the list file, each item's block written with its applicant locked and
// cut back when it fails, and at the end the copy to the target and the recording of what passed in one
// transaction, every lock released on every path.
namespace Remesar {

// The procedure under which an unexpected error of a run is reported.
inline const QString kProcesoRemesar = QStringLiteral("ProcesoRemesar");
// After the failure that stopped a run before its recording.
inline const QString kRemesaDetenida = QStringLiteral(
    "La remesa se ha detenido: no se ha remesado nada ni se ha gastado ningún número de remesa. Cuando se haya "
    "resuelto el problema, vuelva a hacerla.");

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

// Who and what a run works with.
struct ServiciosRemesa {
    cClaseDatosADO& datos;
    tSesion& sesion;
    Prompter& prompter;
    ProgressSink& progreso;
    PrinterChoice& impresora;
    const FuncionesDisco::SondaSoporte& sonda = FuncionesDisco::SondaSistema();
    // The run-error window, shown with the run's incidences when there are any.
    std::function<void(const QList<IncidenciaRemesa>&)> muestraIncidencias = {};
    // Where the working folders and the list file go: the user's data folder when empty.
    QString carpetaDatos = {};
    const CopiasDestino& copias = CopiasSistema();
};

// The target the user chose: the telematic send folder, or a folder (with the "Formatear" box).
struct OpcionesDestino {
    bool telematica = false;
    QString destino;
    bool formatear = false;
};

// An item of a run: its applicant, the applicant's name (the order of the run) and its number.
struct ElementoRemesa {
    QString cifNif;
    QString nombre;
    int numero = 0;
};

// How a kind of remittance numbers its files, names them and records them, and where it last wrote.
struct NumeracionRemesa {
    const char* contador;  // the M00ENT column of the last number
    const char* prefijo;   // of the remittance file's name, before the office's code
    const char* tabla;     // of the recorded remittances
    const char* columnas;  // the beginning of that table's column names
    // The setting that keeps the folder its last run to a folder copied into: no log-on would know a typed one.
    QString (*ultimoDestino)();
    void (*guardaUltimoDestino)(const QString& carpeta);
    // What recorded remittances carried: the CIF/NIF, control code and number of each item recorded under a number
    // (the query's one parameter) or a later one, and the record layouts whose field "CodigoControl" keeps a block's
    // code in the file.
    const char* contenido;
    const RecordLayoutTable& (*registros)();
    // What a run of the kind sends, as the clerk remits it again: "las solicitudes", "las fichas".
    const char* elementos;
};
inline constexpr NumeracionRemesa kNumeracionSolicitudes{
    "FENTNENVIO",
    "REM",
    "D00REM",
    "FREM",
    Settings::ultimoDestinoRemesaPAC,
    Settings::setUltimoDestinoRemesaPAC,
    "SELECT FDE2CIFNIF, FDE2DC, FDE2REMPAC FROM D00DE2 WHERE FDE2REMPAC >= ?",
    Funciones::oRegistrosRemesa,
    "las solicitudes"};
inline constexpr NumeracionRemesa kNumeracionFichas{
    "FENTREMINC",
    "FIC",
    "D00RFI",
    "FRFI",
    Settings::ultimoDestinoRemesaFichas,
    Settings::setUltimoDestinoRemesaFichas,
    "SELECT FFICCIFNIF, FFICDC, FFICNUMREM FROM D00FIC WHERE FFICNUMREM >= ?",
    Funciones::oRegistrosFicha,
    "las fichas"};
// A remittance file's name: the kind's prefix, the office's code, the number in four digits, the province, ".ANE".
QString NombreFichero(const NumeracionRemesa& numeracion, const QString& entidad, int numero, const QString& provincia);

// The moment of a remittance's emission as its recorded row keeps it ("yyyy-MM-dd hh:mm:ss").
QString TextoEmision(const QDateTime& momento);
// The name of a run's copy until its recording commits: the final name, the digits of the emission moment that the
// recording keeps, and ".tmp" (which the sending does not pick up). The moment tells the run's copy from another
// run's of the same number.
QString NombreTemporal(const QString& nombreFinal, const QString& emision);

// The record, in this database, of a run's copy given to a target under its temporary name (the kind, the number
// and the emission moment that name it, and the database that made it, BaseDatos): written and committed before the
// copy is, deleted once the copy has its final name or is removed or gone. Only a copy that this database so recorded
// is one that the putting right may remove; one that another database recorded it never touches.
[[nodiscard]] Error AnotaCopia(cClaseDatosADO& datos, const NumeracionRemesa& numeracion, int numero,
                               const QString& emision);
[[nodiscard]] Error QuitaCopia(cClaseDatosADO& datos, const NumeracionRemesa& numeracion, int numero,
                               const QString& emision);
// Which database a record of a copy names: the database file's whole path, links resolved. Whatever a database
// holds travels with every copy of its file; only where the file lives tells a copy from the database it was taken
// of. Empty when the file cannot be found, which no record counts as this database.
QString BaseDatos(cClaseDatosADO& datos);

// A file or folder of the final name of the office's remittance of that kind and number in the folder, whatever its
// province: its path, or empty.
QString FicheroDelNumero(const QString& carpeta, const NumeracionRemesa& numeracion, const QString& entidad,
                         int numero);
// A number a run passed over: the file of it that was found, and whether that is the working file of that number
// on this workstation.
struct NumeroPasado {
    int numero = 0;
    QString fichero;
    bool trabajo = false;
};
// What a run says once it has taken its number, when it passed others over: each number passed over with its file,
// in order, then the number taken.
QString MensajeNumerosPasados(const QList<NumeroPasado>& pasados, int tomado);
// The same for one number whose file is at its target already: that file, and the number taken.
QString MensajeNumeroOcupado(const QString& fichero, int numero, int tomado);
// The same when it is the working file of that number on this workstation that may have gone out: whether it did
// nobody can tell (the database may have been set back since, or an earlier version of the program, which kept no
// marker, left it), and the number is passed over this once.
QString MensajeCopiaTrabajo(const QString& fichero, int numero, int tomado);
// Removes, in the working folders under the data folder, the markers beside working files of the office's
// remittances of either kind whose numbers are recorded: their runs got as far as the recording, so their working
// files may have gone out. An error only when the database cannot be read.
[[nodiscard]] Error QuitaMarcasRegistradas(cClaseDatosADO& datos, const QString& carpetaDatos);

// Puts right what runs of either kind stopped between their copy and its final name left in the send folder, the
// fixed remittance folder, the folder each kind last copied into and the destinations given, each with its
// numbered folders. Only a file whose whole name NombreTemporal builds for this office (kind's prefix, office,
// number in four digits, province in two, ".ANE", moment, ".tmp") is a copy of this office, or one named as the
// earlier versions named them, without the moment.
//
// A copy is the remittance recorded under its number when its moment is the recorded one's (whatever database its
// record names: the same database reached by another path, or a copy of its file, records the very remittance), or,
// without its moment, when it holds at least one block whose latest recorded sending is under that number, every
// block still recorded under it (the CIF/NIF and code of each), and each of its other blocks' applicants was
// recorded since under a higher number (sent again). Such a copy is judged by what it still carries of its own:
// - nothing, every block sent again since: not to be sent, and one that may be deleted, naming the later
//   remittances (kCopiaNoEnviar, MotivoReenviada);
// - while the office's numbers after it include remittances this database does not record (a restored backup keeps
//   the office's numbering; a number a run passed over is recorded, M00NPA, and is none of them): the clerk is asked
//   whether those remittances carried its applicants again (PreguntaCopiaSinRegistrar). Sí: as the former. No: as the
//   latter, every applicant of it to be remitted again after it. Cancelar: left, and asked again at the next log-on.
//   An answer is kept by the workstation, with the numbers it was given for;
// - otherwise it is to be sent: a copy with its moment takes its final name; one without it is told so
//   (kCopiaPorEnviar, MotivoPorEnviar). Its blocks sent again since, and after a No each of its applicants, are
//   named to be remitted again once it is sent (MotivoRemesarDeNuevo): for a copy renamed, in kCopiasRenombradas.
// A copy with its moment whose remittance is not recorded is removed only when this database recorded the copy
// (AnotaCopia); one that another database recorded is that database's (its run may be between its copy and its
// recording), told naming it and never touched; any other (another database's of the office or a copy the release
// before recorded nowhere, which cannot be told apart, or one without the moment whose number no remittance here
// has) is told and never touched; so is one whose number this database records for another remittance, told as not
// to be sent (and never as one to delete while it holds a block of an applicant recorded under its number).
// Files of other names, other offices' among them, and files of a final name are never touched. A copy is renamed
// or removed under the exclusive mark, taken for the while when the session does not hold it; when another
// workstation holds it, nothing is done to any copy, without a word. What cannot be removed or renamed, or is not
// this database's to touch, does not stop the others: all of them are told in one message (kCopiasSinArreglar),
// each with its reason; one left as it is only the first time it is told so. An error only when the database cannot
// be read or a record of a copy cannot be deleted.
[[nodiscard]] Error RecuperaCopias(cClaseDatosADO& datos, const tSesion& sesion, Prompter& prompter,
                                   const QStringList& destinos, const CopiasDestino& copias = CopiasSistema());
// The message of the copies that could not be put right, before one line for each: "<path>: <what> (<reason>)".
inline const QString kCopiasSinArreglar =
    QStringLiteral("No se han podido poner en orden estas copias de remesas que quedan en su destino:");
// What could not be done to a copy that no remittance recorded, and to one of a recorded remittance (before its
// final name).
inline const QString kCopiaNoBorrada = QStringLiteral("copia de una remesa no registrada que no se puede borrar");
inline const QString kCopiaNoRenombrada = QStringLiteral("copia de una remesa registrada que no puede llamarse ");
// A copy of this office that this database did not record, and whose it is: another database's of the office (a
// copy of the file, a restored backup, a training copy), the earlier version's, or either when nothing tells.
inline const QString kCopiaAjena =
    QStringLiteral("copia de remesa que esta base de datos no ha anotado y que se deja como está");
inline const QString kDeOtraBaseDeDatos = QStringLiteral("hecha por otra base de datos de esta oficina");
inline const QString kDeVersionAnterior = QStringLiteral("dejada por la versión anterior del programa");
inline const QString kDeOtraBaseOVersionAnterior =
    QStringLiteral("hecha por otra base de datos de esta oficina o dejada por la versión anterior del programa");
// kDeOtraBaseDeDatos naming that database (the path its record of the copy names).
QString DeOtraBaseDeDatos(const QString& base);
// Under the copies of kCopiaAjena, the first time they are told: what the clerk may do with them. Each is told once
// by each database on a workstation (the workstation's settings keep the copies told), not at every log-on and run.
inline const QString kQueHacerCopiasAjenas = QStringLiteral(
    "Cada copia que se deja como está se avisa una sola vez. La pone en orden la base de datos que la hizo, al entrar "
    "con ella en el programa. Si esa base de datos es esta misma en otra carpeta o ya no se usa, o si la copia la "
    "dejó la versión anterior del programa: si su remesa se registró, quite de su nombre lo que sigue a «.ANE» para "
    "que el envío la recoja; si no, bórrela.");

// A copy of this office whose number this database records for another remittance (another emission moment),
// whoever made it: given its final name it would be a second remittance of that number. Its line names the number
// and when the recorded one was sent (MotivoNoEnviar); under the lines, the first time, what the clerk may do with
// it. A copy told before as kCopiaAjena is told again so.
inline const QString kCopiaNoEnviar = QStringLiteral("copia de remesa que no debe enviarse y que se deja como está");
QString MotivoNoEnviar(int numero, const QString& emision);
inline const QString kQueHacerCopiasNoEnviar = QStringLiteral(
    "Una copia que no debe enviarse lleva el número de otra remesa que ya se registró: si se le quitara lo que sigue "
    "a «.ANE», el organismo pagador recibiría dos remesas con ese número. Puede borrarla o guardarla fuera de las "
    "carpetas de remesa. Cada una se avisa una sola vez.");

// A copy of this office without its run's moment that holds a block recorded under its number but is not the
// remittance recorded under it: its line names those blocks' applicants (MotivoNoBorrar) and, under the lines, the
// first time, it is told never to be deleted.
QString MotivoNoBorrar(const QStringList& cifNif);
inline const QString kQueHacerCopiasNoBorrar = QStringLiteral(
    "Una copia que no debe enviarse pero lleva bloques que esta base de datos tiene por enviados con su número puede "
    "ser lo único que queda de ese envío: no la borre. Guárdela fuera de las carpetas de remesa y compruebe con el "
    "organismo pagador qué recibió con ese número. Cada una se avisa una sola vez.");

// A copy that is the remittance recorded under its number, nothing of which is recorded under it any more, each of
// its blocks sent again since under a higher number: given its final name it would send each of them twice, the
// older after the newer. Told as one not to send (kCopiaNoEnviar); its line names the later remittances of each
// block (MotivoReenviada) or, when the clerk answered that remittances this database does not record carried them
// again, those numbers (MotivoLlevadaDeNuevo); under the lines, the first time, that it may be deleted.
QString MotivoReenviada(int numero, const QStringList& reenviados);
QString MotivoLlevadaDeNuevo(int numero, const QList<int>& sinRegistrar, int bloques);
inline const QString kQueHacerCopiasReenviadas = QStringLiteral(
    "Una copia cuyos bloques se enviaron todos de nuevo con un número mayor no debe enviarse: el organismo pagador "
    "los recibiría dos veces, los antiguos después de los nuevos. Puede borrarla. Cada una se avisa una sola vez.");

// The question for a copy that is the remittance recorded under its number, emitted at that moment, while this
// database records no remittance under the later numbers given (sinRegistrar), which may have carried again the
// blocks of the applicants cifNif: whether they did (Sí, No, Cancelar). The copy is at ruta.
QString PreguntaCopiaSinRegistrar(const NumeracionRemesa& numeracion, const QString& ruta, int numero,
                                  const QString& emision, const QList<int>& sinRegistrar, const QStringList& cifNif,
                                  const QStringList& deNuevo);
// Its first sentence: what the copy is and which remittances this database does not record.
QString MotivoSinRegistrar(int numero, const QString& emision, const QList<int>& sinRegistrar);

// A copy of this office without its run's moment that is the remittance this database records under its number: the
// sending does not pick it up until it has its final name. Its line names the remittance and the blocks sent again
// since, each applicant with the later numbers (MotivoPorEnviar), and then whose blocks are to be remitted again
// once it is sent (MotivoRemesarDeNuevo); under the lines, the first time, what to do.
inline const QString kCopiaPorEnviar =
    QStringLiteral("copia de una remesa registrada que el envío no recoge y que se deja como está");
QString MotivoPorEnviar(int numero, const QString& emision, const QStringList& reenviados);
QString MotivoRemesarDeNuevo(const NumeracionRemesa& numeracion, const QStringList& cifNif);
inline const QString kQueHacerCopiasPorEnviar = QStringLiteral(
    "Una copia de una remesa registrada es la que el organismo pagador debe recibir con ese número: quite de su "
    "nombre lo que sigue a «.ANE» para que el envío la recoja, y no la borre. Cada una se avisa una sola vez.");

// The message of the copies with their run's moment that took their final name while later remittances carried
// some of their blocks again, or may have: one line for each, "<path>: " and MotivoRemesarDeNuevo.
inline const QString kCopiasRenombradas = QStringLiteral(
    "Estas copias de remesas registradas han tomado su nombre para que el envío las recoja, pero llevan bloques de "
    "los que el organismo pagador puede tener ya otros más recientes:");

// What a run says in place of "Remesa finalizada" when its recorded copy, at temporal, could not take its final
// name: that the sending does not pick it up, and why.
QString MensajeSinNombreFinal(int numero, const QString& temporal, const QString& final, int errorSistema);
// The same when the copy was gone before it could take its final name: the remittance's file is not at the target,
// and the working file, which holds it, is to be copied there to send it.
QString MensajeCopiaDesaparecida(int numero, const QString& temporal, const QString& trabajo, const QString& carpeta);

// What differs between the kinds of remittance.
struct ClaseRemesa {
    NumeracionRemesa numeracion = kNumeracionSolicitudes;
    QString carpetaTrabajo;    // the working folder is RemesasPac/<this><number>
    int caracteresOrden = 10;  // of the working file's path, in each line of the list file
    QString textoCopia = QStringLiteral("Copiando REMESA.ANE...");  // the caption while the file is copied
    QString textoRegistro;  // the caption while the outcome is recorded (none when empty)
    std::function<QString(const ElementoRemesa&)> incidenciaBloqueado;
    std::function<QString(const ElementoRemesa&)> preguntaContinuar;
    // The run's document as the print dialog knows it, followed by its number; the dialog proposes its PDF under it.
    QString documento = QStringLiteral("Remesa");
};

// What became of an item's block: it passed; it failed (the user is asked whether to go on); or it was held back
// for a reason its incidence tells the clerk, and the run goes on without a question.
enum class Escrito { Pasa, Falla, Retenido };

// The steps of a run that differ between kinds, for MarcoRemesa::Corre.
struct PasosRemesa {
    QString confirmacion;                      // the OK/Cancel question
    QList<ElementoRemesa> elementos;           // the selection in the grid's order
    std::function<int(int elementos)> maximo;  // of the progress bar, once the target is ready
    int pasosPorElemento = 0;                  // the bar's advance after each item
    // The remittance file's name (error set when what it reads fails).
    std::function<QString(Error& error)> nombreFichero;
    // Writes item i of elementos into the working file from inicio; what became of its block.
    std::function<Escrito(int i, qint64 inicio)> escribe;
    std::function<Error()> registra;  // what the recording transaction writes besides the counter
    std::function<void()> imprime;    // after the recording
    bool finalizadaSiempre = false;   // "Remesa finalizada" when the run reached its end, recorded or not
    QString ventana;                  // under whose name an unexpected error is reported
};

class MarcoRemesa {
public:
    MarcoRemesa(ServiciosRemesa& servicios, ClaseRemesa clase);
    // Every applicant still locked is unlocked, the printer run ended and the exclusive mark released.
    ~MarcoRemesa();
    MarcoRemesa(const MarcoRemesa&) = delete;
    MarcoRemesa& operator=(const MarcoRemesa&) = delete;

    // A whole run: the mark, the putting right, the question, the number and the printer (without items, only the
    // putting right, under a mark that is free); the target; the working and list files (the run refused when a file
    // at the target has its final name already); each item in the order of its applicant's name (plain character
    // order) under Procesa; the copy and the recording; an unexpected error reported; the papers printed when the
    // remittance was recorded; the incidences told and "Remesa finalizada", or MensajeSinNombreFinal
    // (MensajeCopiaDesaparecida) when the recorded copy could not take its final name. True when the remittance was
    // recorded.
    bool Corre(const OpcionesDestino& destino, const PasosRemesa& pasos);

    // The exclusive mark, what runs stopped before their end left at the targets put right (RecuperaCopias) and in
    // the working folders (QuitaMarcasRegistradas), the question (OK/Cancel), the number (numera) and the printer,
    // whose dialog knows the run as the kind's document and that number, in this order. False when one is refused
    // or the putting right or the numbering cannot read the database (error set).
    bool Empieza(const QString& confirmacion, const OpcionesDestino& destino, Error& error);
    // The target, checked and prepared for the number numera took, or the first after it whose file is not in the
    // target's own folder of it (come there meanwhile, while the print dialog was open: the PDF it proposed then
    // takes the name of the number taken). Every number passed over, by numera or here, is told in one message
    // (MensajeNumerosPasados), before a removable medium's erase is asked, and the erase leaves every file named as
    // one of the office's remittances. False when the target is refused (told to the user) or on an error (error
    // set).
    bool PreparaDestino(const OpcionesDestino& opciones, Error& error);
    // The working folder with the empty working file of that name and its marker, and the list file. A working file
    // of that name that holds a block (a run that stopped before its recording) is kept under another name, never
    // one taken already (a counter is added then). False when a file of that name is at the target already (told
    // to the user: it is never replaced, and nothing is written) or on an error (error set).
    bool PreparaFicheros(const QString& nombreFichero, Error& error);

    // One item: its applicant locked (asking while another holds it), the working file's length remembered and
    // escribe(that length) run. A passed item keeps its applicant locked until the recording; a failed or held-back
    // one is cut out of the file and unlocked, and for a failed one the user is asked whether to go on. False when
    // the run stops there (error set on an unexpected error).
    bool Procesa(const ElementoRemesa& elemento, const std::function<Escrito(qint64 inicio)>& escribe, Error& error);

    // The end: with items passed, the emission moment taken, the copy recorded (AnotaCopia) and the file copied to
    // the target under its temporary name, in one transaction registra() (the items' marks and the remittance row
    // with that moment) and the counter, the working file's marker removed before it commits (the removal made to
    // last) and written back when it fails, the copy given its final name (never over a file that has it), the locks
    // released and the copy's record deleted once it has its final name (given by this run, or found under it when
    // another program's tidy-up gave it meanwhile) or is gone. True when the remittance was recorded, even when its
    // copy could not take its final name (Corre then says so). Otherwise nothing is recorded and nothing left at the
    // target: the list file removed, a numbered target folder too when nothing else is in it (the other kind's
    // remittance of that number may be), a copied file deleted with its record (the working file stays); error set
    // on an unexpected error.
    bool Registra(const std::function<Error()>& registra, Error& error);

    // The mark released and the run's incidences told ("Se han producido errores en la remesa" and the run-error
    // window).
    void Termina();

    int numero() const { return numero_; }
    bool telematica() const { return telematica_; }
    const QString& codigoEntidad() const { return entidad_; }
    const FuncionesDisco::Destino& destino() const { return destino_; }
    const QString& carpetaTrabajo() const { return carpetaTrabajo_; }
    const QString& nombreFichero() const { return nombreFichero_; }
    // The emission moment that the recording keeps (TextoEmision), taken as the copy is made.
    const QString& emision() const { return emision_; }
    QString rutaTrabajo() const;
    QString rutaOrden() const;
    const QList<ElementoRemesa>& pasados() const { return pasados_; }
    BarraProgreso& barra() { return barra_; }

    QList<IncidenciaRemesa> incidencias;

private:
    // The counter + 1, or the first number after it whose file is nowhere a file of it can be (ficheroEnviado),
    // whatever this run's target, so that a counter set back by a restored database never gives again a number that
    // was sent; the files found on the way kept for PreparaDestino to tell.
    [[nodiscard]] Error numera(const OpcionesDestino& opciones);
    // Whether the target takes a file: the folder checked as PreparaDestino checks it (told to the user), the send
    // folder made and written to (error set). PreparaDestino judges it again once the number is taken.
    bool juzgaDestino(const OpcionesDestino& opciones, Error& error);
    // What a run that records nothing leaves: no list file, no numbered target folder, no copied file.
    void limpia(bool copiado);
    // Within the recording: the numbers this run passed over, recorded as carrying none of this database's blocks
    // (a working file of this workstation aside).
    [[nodiscard]] Error anotaPasados();
    // Where the run's copy goes at the target, under its temporary name or its final one.
    QString rutaCopia(bool temporal) const;
    // A file of the office's remittance n of this kind wherever one can be: delDestino (where this run's target
    // would receive it), the send folder and the fixed remittance folder, under its final name or a copy's temporary
    // name, and the working folder of that number. Its path (empty when none), and whether it is the working file.
    struct FicheroOcupado {
        QString ruta;
        bool trabajo = false;
    };
    FicheroOcupado ficheroEnviado(const QStringList& delDestino, int n) const;
    // Whether a file of number n was found; one that was is kept for the run to tell.
    bool pasaPor(const FicheroOcupado& fichero, int n);
    QString carpetaTrabajoDe(int n) const;
    // The run's document as the print dialog knows it under number n.
    QString documento(int n) const;
    // The workstation's data folder: the run's own, else the user's.
    QString carpetaDatos() const;

    ServiciosRemesa& s_;
    ClaseRemesa clase_;
    BarraProgreso barra_;
    bool marca_ = false;
    bool impresora_ = false;
    int numero_ = 0;
    QList<NumeroPasado> saltados_;  // the numbers passed over, each with the file that made it so
    bool telematica_ = false;
    QString entidad_;
    FuncionesDisco::Destino destino_;
    QString carpetaTrabajo_;
    QString nombreFichero_;
    QString emision_;
    QString destinoFichero_;     // the folder given for a file target, absolute
    int sinNombreFinal_ = 0;     // the system's error number that kept the recorded copy from its final name
    bool copiaPerdida_ = false;  // the recorded copy was gone before it could take it
    TextFile::Writer orden_;
    std::vector<BloqueoSolicitante> bloqueados_;  // the applicants of the blocks that passed
    QList<ElementoRemesa> pasados_;
};

}  // namespace Remesar
