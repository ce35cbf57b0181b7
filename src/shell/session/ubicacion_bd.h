#pragma once

#include <QString>

namespace Funciones {

class UiSesion;

// The rules of the database location window, which switches the running program to the database of another folder.

// The folder a path stands for, which the field shows and takes: that of a "surcano.db3" (letter case aside), the whole
// path of anything else. The database in use, the file chosen in the dialog and the field's text all go through it.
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
