#pragma once

#include <QString>
#include <functional>

#include "shell/text/error.h"

class cClaseDatosADO;
class Prompter;

// The application database of this process: where it is, opening it, the capture post it holds, and closing it.
namespace Funciones {

// The process's one data object over the application database; AbreBD connects it and CierraBD disconnects it.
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

// What a change of database asks besides: the capture-post and log-on windows.
class UiSesion : public UiBaseDatos {
public:
    // The capture-post window; false when it was cancelled.
    virtual bool pideEntidad() = 0;
    // The log-on window; false when the program must end without asking more (the exclusive mark is held).
    virtual bool logon() = 0;
    virtual void cursorEspera(bool espera) { Q_UNUSED(espera); }
};

// Start-up's procedures that the main window and maintenance need around a compaction or a backup.
struct ProcedimientosBD {
    // Closes the database: the exclusive mark, the connection and the presence file.
    std::function<void()> CierraBD;
    // Opens again the database that was open, asking only when it is no longer there; false when none was opened.
    std::function<bool()> AbreBD;
    // Closes everything and ends the program.
    std::function<void()> SalirAplicacion;
};

// The database file's name; folders and file paths convert into each other by it.
inline const QString kNombreBD = QStringLiteral("surcano.db3");

// Whether the clerk may read and write the database file, as the start asks before it opens one; the start refuses
// one he may not with kSinPermisosBD.
bool PuedeEscribirBD(const QString& archivo);
inline const QString kSinPermisosBD = QStringLiteral("No dispone de permisos de red para poder abrir la base de datos");

// The folder of the database (General\Database_Path); empty when unset.
QString DameRutaBD();

// Opens the database of a folder or file path into oDatos; without one, asks where it is. False when the user
// gave up: the program must end.
bool AbreBD(UiBaseDatos& ui, const QString& ruta = {});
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
