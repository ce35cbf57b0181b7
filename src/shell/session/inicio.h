#pragma once

#include <QSize>
#include <QString>
#include <QStringList>

#include "shell/session/funciones_bd.h"

class ProgressWindow;

namespace Funciones {

// What start-up asks of the platform and the windows. The program gives the Qt windows; tests give fakes.
class UiInicio : public UiSesion {
public:
    // True when another instance of the program runs for this user; it has been asked to show its window.
    virtual bool otraInstancia() = 0;
    virtual QSize tamanoPantalla() = 0;
    virtual void muestraPrincipal() = 0;
    virtual ProgressWindow* trabajando() { return nullptr; }

    // Where windows and procedures of other subsystems join start-up as they are built; until then each is left
    // out. The backup window opened for a restore ("/RESTAURAR"): false when there is none yet.
    virtual bool hayRestauracion() { return false; }
    // Shows it; afterwards a database is open and a user logged on, or the result is false and the program ends.
    virtual bool restaura() { return false; }
    // Loads the windows that stay loaded while hidden (applicants, the two area declarations).
    virtual void cargaVentanasOcultas() {}
};

// The whole command line after the program's name, as one text.
QString LineaComandos(const QStringList& argumentos);

enum class FinInicio {
    Principal,  // the main window is shown: the program runs until it closes
    Salir,      // the program must end (SalirAplicacion)
};

// Start-up, from the command line to the main window.
FinInicio Main(UiInicio& ui, const QString& lineaComandos);

// Called once at start-up, before any work: the heap keeps the memory it has grown to rather than handing it back
// and faulting it in again (each printed page allocates and frees large buffers). Nothing where the C library is
// not glibc.
void AjustaMemoria();

}  // namespace Funciones
