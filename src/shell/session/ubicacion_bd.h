#pragma once

#include <QString>

namespace Funciones {

class UiBaseDatos;
class UiSesion;

// The rules of the database location window, which switches the running program to the database of another folder,
// or gives start-up another folder when the configured one cannot be used.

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
    NoEsDelPrograma,  // "surcano.db3" is no database of this program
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

// Whether the folder can be reached and holds the office's two files: what start-up looks at before it opens the
// database. Nothing is opened.
UbicacionJuzgada CompruebaArchivosUbicacion(const QString& carpeta);
// The whole judgement of a folder before the program switches to it: its files, their permissions, and its database,
// opened to be read only.
UbicacionJuzgada JuzgaUbicacion(const QString& carpeta);

// What the clerk is told at start-up when the configured location cannot be used: what is wrong, what to do, and the
// three ways on (choose the location again, try again, exit).
QString MensajeUbicacionInicio(const UbicacionJuzgada& juicio);

enum class ResultadoUbicacion {
    Sigue,   // the window stays open
    Cierra,  // the window closes: nothing changed, or the new database is in use (at start-up: stored for it)
    Salir,   // the program must end
};

// The accept button of the running program's window. The status bar of the main window is refreshed by the caller on
// Cierra.
ResultadoUbicacion AceptaUbicacionBD(UiSesion& ui, const QString& campo);
// The accept button of the window start-up shows before any database is open: a folder judged usable, or to be
// brought up to date as the clerk agrees, becomes the configured location, which start-up then opens.
ResultadoUbicacion AceptaUbicacionInicio(UiBaseDatos& ui, const QString& campo);

}  // namespace Funciones
