#pragma once

#include <QString>

namespace Funciones {

class UiSesion;

// The rules of the database location window, which switches the running program to the database of another folder.

// What the field shows for a file chosen in the dialog: the folder of a "surcano.db3" (letter case aside), the whole
// path of any other file.
QString TextoUbicacionElegida(const QString& archivo);

enum class ResultadoUbicacion {
    Sigue,   // the window stays open
    Cierra,  // the window closes: nothing changed, or the new database is in use
    Salir,   // the program must end
};

// The accept button. The status bar of the main window is refreshed by the caller on Cierra.
ResultadoUbicacion AceptaUbicacionBD(UiSesion& ui, const QString& campo);

// "La versión de la base de datos (...) es más antigua ..."
QString MensajeVersionMasAntigua(const QString& versionBD);

}  // namespace Funciones
