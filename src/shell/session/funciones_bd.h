#pragma once

#include <QString>
#include <functional>

#include "shell/text/error.h"

class cClaseDatosADO;
class Prompter;

// The application database of this process: where it is, opening it, the capture post it holds, and closing it.
namespace Funciones {

// The process's one data object over the application database; ConectaBD connects it and CierraBD disconnects it.
cClaseDatosADO& oDatos();

// What opening and locating the database asks of the windows.
class UiBaseDatos {
public:
    virtual ~UiBaseDatos() = default;
    virtual Prompter& prompter() = 0;
    // The file-open dialog: the chosen file (which exists), or empty when it was closed without one. The filter is
    // written "description|patterns".
    virtual QString eligeArchivo(const QString& titulo, const QString& filtro, const QString& carpetaInicial) = 0;
    virtual void pitido() {}
};

// What the database location window comes to.
enum class ResultadoUbicacion {
    Sigue,   // the window stays open (closed: nothing was taken)
    Cierra,  // the window closes: nothing changed, or the new database is in use (with no database open: stored)
    Salir,   // the program must end
};

// What a change of database asks besides: the capture-post, log-on and location windows.
class UiSesion : public UiBaseDatos {
public:
    // The capture-post window; false when it was cancelled.
    virtual bool pideEntidad() = 0;
    // The log-on window; false when the program must end without asking more (the exclusive mark is held).
    virtual bool logon() = 0;
    virtual void cursorEspera(bool espera) { Q_UNUSED(espera); }
    // The database location window, shown while no database is open (at start-up, or when the program opens again
    // the database it closed): a folder taken there is stored as the configured location (Cierra). Without a window,
    // nothing is taken and the question that offered it comes again.
    virtual ResultadoUbicacion eligeUbicacion(bool alIniciar)
    {
        Q_UNUSED(alIniciar);
        return ResultadoUbicacion::Sigue;
    }
};

// Start-up's procedures that the main window and maintenance need around a compaction or a backup.
struct ProcedimientosBD {
    // Closes the database: the exclusive mark, the connection and the presence file.
    std::function<void()> CierraBD;
    // Opens again the database that was open, with the way back when it cannot (Funciones::AbreUbicacion); false
    // when none was opened.
    std::function<bool()> AbreBD;
    // Closes everything and ends the program.
    std::function<void()> SalirAplicacion;
    // Sets the open database as the start opens it, through the program's own connection (AjustaBD).
    std::function<Error()> AjustaBD;
};

// Sets the data object's open database as the start opens it (the rollback journal, full sync): a file another
// program left in write-ahead mode is put back, which only this connection can do once it has read the file in that
// mode. Busy where another program still has the file open in that mode; nothing when no database is open.
[[nodiscard]] Error AjustaBD(cClaseDatosADO& datos);

// The database file's name; folders and file paths convert into each other by it.
inline const QString kNombreBD = QStringLiteral("surcano.db3");

// Whether the clerk may read and write the database file, as the start asks before it opens one.
bool PuedeEscribirBD(const QString& archivo);
inline const QString kSinPermisosBD = QStringLiteral("No dispone de permisos de red para poder abrir la base de datos");
// Why the clerk may not work on a file of the office's database: the file named, with what to do (kSinPermisosBD
// first), or the sentence of its drive when that takes no writes; empty when he may read and write it, or it is not
// there.
QString MotivoSinPermiso(const QString& fichero);

// The folder of the database (General\Database_Path); empty when unset.
QString DameRutaBD();

// Connects oDatos to the database file (sRutaBD then names it). Another program holding the file to itself is asked
// about: try again or give up. False when it is not connected: fallo empty when the clerk gave up, else the failure,
// which nobody has been told (Funciones::AbreUbicacion tells it, with the way back).
bool ConectaBD(UiBaseDatos& ui, const QString& archivo, Error& fallo);
// Without a configured location: "No se encontró la base de datos Surcano.DB3…" and, accepted, the locate dialog
// (LocalizaBD). False when the clerk gave up.
bool PreguntaLocalizaBD(UiBaseDatos& ui);
// Completes a folder with the file name and makes sure the file is there, or has it located; sets sRutaBD.
bool CompruebaRutaBD(UiBaseDatos& ui, QString& ruta);
// The locate dialog, opened in the folder of General\Database_Path (the program's folder when unset); stores the
// chosen file's folder there and sets sRutaBD.
bool LocalizaBD(UiBaseDatos& ui);

// True when the database holds the capture post, whose identity it then copies into the process-wide values.
// An error is reported and leaves ok false.
bool HayCodigoEntidad(cClaseDatosADO& datos, Prompter& prompter, bool* ok = nullptr);
// The same read, its error returned.
Error LeePuestoCaptura(cClaseDatosADO& datos, bool& hay);
// Sets the process-wide identity of the capture post.
void TomaIdentidadPuesto(const QString& codigo, const QString& nombre, const QString& version, const QString& ixenWeb);
// True when every data table (a name beginning with an upper-case "D") has its row in M00IMP.
bool ImportacionConfigurada(cClaseDatosADO& datos, Prompter& prompter);

// Releases the exclusive mark, ends the session (its presence file deleted) and closes the connection.
void CierraBD();
// Closes everything and ends this process at once.
[[noreturn]] void SalirAplicacion();

}  // namespace Funciones
