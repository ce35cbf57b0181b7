/*
 * Sets up the Qt application, the Alt filter and the program's entries, then lets Funciones::Main
 * run the start-up before the event loop begins. Every way out goes through
 * Funciones::SalirAplicacion.
 */
#include <QApplication>

#include "shell/session/funciones_bd.h"
#include "shell/session/inicio.h"
#include "shell/text/product.h"
#include "shell/session/quit_signals.h"
#include "shell/ui/filtro_alt.h"
#include "shell/ui/registro_entradas.h"
#include "shell/ui/frmPrincipal.h"
#include "shell/ui/ventanas_inicio.h"

int main(int argc, char** argv)
{
    Funciones::AjustaMemoria();
    QApplication app(argc, argv);
    QApplication::setApplicationName(Product::name());
    QApplication::setOrganizationName(Product::name());
    QApplication::setApplicationVersion(Product::versionText());
    Toolbar::instalaFiltroAlt();

    RegistraEntradasPrograma();
    // Declared before signals because the handler captures it by reference: locals are destroyed
    // in reverse order, so the handler goes first.
    VentanasInicio ventanas;
    // A signal ends the program as closing the main window does; before there is one, at once.
    QuitOnSignals signals;
    QObject::connect(&signals, &QuitOnSignals::quitRequested, [&ventanas] {
        if (ventanas.principal())
            ventanas.principal()->close();
        else
            Funciones::SalirAplicacion();
    });

    // When start-up ends in Salir, the program leaves before entering the event loop.
    if (Funciones::Main(ventanas, Funciones::LineaComandos(QApplication::arguments())) == Funciones::FinInicio::Salir)
        Funciones::SalirAplicacion();
    app.exec();
    Funciones::SalirAplicacion();
}
