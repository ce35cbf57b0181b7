#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

#include "remittance/copias_remesa.h"
#include "remittance/destino_remesa.h"
#include "remittance/numeracion_remesa.h"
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
    // After a restore that could not keep the numbering, the office may have sent numbers past the counter through any
    // workstation: the run takes its number past every one of the office's files and copies of its kind found where
    // runs write (CarpetasRemesas), each passed over.
    [[nodiscard]] Error pasaLaNumeracionPerdida(const OpcionesDestino& opciones);
    // Whether the target takes a file: the folder checked as PreparaDestino checks it (told to the user), the send
    // folder made and written to (error set). PreparaDestino judges it again once the number is taken.
    bool juzgaDestino(const OpcionesDestino& opciones, Error& error);
    // What a run that records nothing leaves: no list file, no numbered target folder, no copied file.
    void limpia(bool copiado);
    // Within the recording: the numbers this run passed over, each with what its file carried (a working file of
    // this workstation aside).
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
