#pragma once

#include "livestock/formularios_ganaderos.h"
#include "shell/text/tool_state.h"

// The edit state of the livestock window and the tools it offers on each tab, kept apart from the widgets.
namespace Ganaderia {

// The three toolbar states of the window.
enum class Modo { Navegacion = 0, Edicion = 1, Guardado = 2 };

// The window's state flags as the tools see them.
struct EstadoVentana {
    bool bModificado = false;     // the current tab has unsaved changes
    bool bModificadoPGR = false;  // a field of the premium form's header changed
    bool bNuevo = false;          // a new line is being added (grid tabs) or the form has no row yet
    bool bNuevoPGR = true;        // the application has no D00PGR row
    bool bCargando = false;       // a form is being filled by the program
    bool bNavegacion = true;      // the navigation tools may be enabled
    bool bCerrada = false;        // the application is closed: no tool that writes is offered
};

// The tools of the tab for the mode, in order (later steps override earlier ones). lineas counts the lines of the
// tab's grid, lineasPGR those of the premium form's grid. The edit state sets bModificado; the saved state clears
// it and bModificadoPGR. On a closed application the tools that write end disabled.
ToolStates EstadoHerramientas(EstadoVentana& e, Modo modo, Pestana pestana, int lineas, int lineasPGR);

// A change of a control or a cell: the edit state, unless already modified or loading (then no steps).
ToolStates MarcaModificado(EstadoVentana& e, Pestana pestana, int lineas, int lineasPGR);
// A change of the premium form's header: the edit state once, while bModificado keeps its value.
ToolStates MarcaModificadoPGR(EstadoVentana& e, int lineasPGR);

// The navigation tools of the window.
const QStringList& HerramientasNavegacion();

}  // namespace Ganaderia
