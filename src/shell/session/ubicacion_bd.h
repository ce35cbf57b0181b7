#pragma once

#include <QString>

#include "shell/session/funciones_bd.h"

namespace Funciones {

// The rules of the database location window, which switches the running program to the database of another folder,
// or gives an opening another folder when the configured one cannot be used; and the opening of the office's
// database, with its way back.

// The folder a path stands for, which the field shows and takes: that of a "surcano.db3" (letter case aside), the whole
// path of anything else. The database in use, the file chosen in the dialog and the field's text all go through it.
QString TextoUbicacionElegida(const QString& archivo);

// The auxiliary database that must stand beside the application database.
inline const QString kNombreBDIncidencias = QStringLiteral("Incidencias.mdb");

// What a folder offered as the database's location is found to be, in the order it is judged.
enum class EstadoUbicacion {
    Usable,           // the office's files, readable and writable, a database at the program's version and level
    Inalcanzable,     // the folder cannot be reached: its drive or share is not connected, or it is not there
    SinBaseDatos,     // no "surcano.db3" in it
    SinIncidencias,   // no "Incidencias.mdb" beside the database
    SinPermiso,       // a file or the folder cannot be read or written
    NoEsIncidencias,  // "Incidencias.mdb" is damaged, or no database
    IncidenciasJet,   // "Incidencias.mdb" is an Access (Jet) database, which must be supplied converted to SQLite
    NoEsDelPrograma,  // "surcano.db3" is damaged, or no database of this program
    NoSeLee,          // reading the database failed
    MasModerna,       // made by a newer program: refused
    PorActualizar,    // of an earlier version or level, or without its capture post: a start brings it up to date
};

struct UbicacionJuzgada {
    EstadoUbicacion estado = EstadoUbicacion::Usable;
    QString carpeta;  // the folder judged, as given
    QString archivo;  // the file or folder the verdict is about
    QString motivo;   // what the clerk is told of it; empty when usable
};

// Whether the folder can be reached and holds the office's two files. Nothing is opened.
UbicacionJuzgada CompruebaArchivosUbicacion(const QString& carpeta);
// The whole judgement of a folder before the program switches to it: its files, their permissions, and its database,
// opened to be read only.
UbicacionJuzgada JuzgaUbicacion(const QString& carpeta);
// Whether a restore may put a database in the folder: it can be reached, and the clerk may write in it and the
// database it holds, if any.
UbicacionJuzgada CompruebaUbicacionRestauracion(const QString& carpeta);

// What the clerk is told when the office's database cannot be opened where it is: what is wrong, what to do, and the
// three ways on (choose the location again, try again, exit).
QString MensajeUbicacionInicio(const UbicacionJuzgada& juicio);

// Every opening of the office's database: that of a folder, or of a database file's path, connected into oDatos
// (sRutaBD then names the file). A folder or file that cannot be used (its drive gone, a file of the office missing,
// no permission, no database of the program) is told by MensajeUbicacionInicio, and the clerk chooses the location
// again (the location window, which stores the folder it takes), tries again or gives up; false then, and the program
// must end. alIniciar: at start-up, which brings an older database up to date, rather than when the program opens
// again the database it closed (where a folder left empty is its drive gone). Without a path, the locate question
// and dialog first (PreguntaLocalizaBD).
bool AbreUbicacion(UiSesion& ui, const QString& ruta, bool alIniciar);
// The folder a restore started before any database is open ("/RESTAURAR") works in, judged as AbreUbicacion judges
// (CompruebaUbicacionRestauracion), with the same way back; false when the clerk gave up.
bool UbicacionParaRestaurar(UiSesion& ui, QString& carpeta);

// The accept button of the running program's window. The status bar of the main window is refreshed by the caller on
// Cierra.
ResultadoUbicacion AceptaUbicacionBD(UiSesion& ui, const QString& campo);
// The accept button of the window shown while no database is open: a folder judged usable becomes the configured
// location, which the opening then opens. One to bring up to date, as the clerk agrees: at start-up (alIniciar) it
// is taken too, for the start to update it; otherwise it is stored and the program ends, for the next start to.
ResultadoUbicacion AceptaUbicacionSinBD(UiBaseDatos& ui, const QString& campo, bool alIniciar);

}  // namespace Funciones
