#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The menus and toolbar of the main window: every tool with its "ID_" identifier, its caption and where it sits,
// and the rules of which tools show. The window builds its actions from this; commands are dispatched by the
// identifier.
namespace MenuPrincipal {

struct Herramienta {
    QString id;       // "ID_Imprimir"
    QString caption;  // "&Imprimir"
    QString padre;    // identifier of the menu or submenu it sits in; empty for a menu of the bar
    QString tooltip;  // empty: the caption without its "&"
    bool separadorAntes = false;
};

// Every tool of the menu bar, menus and submenus before their tools, in menu order.
const QList<Herramienta>& herramientas();
// Tools that only the toolbar carries.
const QList<Herramienta>& soloBarra();
// Identifiers of the toolbar in order; an empty text is a separator.
const QStringList& barra();

// The tool of an identifier; nullptr when there is none.
const Herramienta* busca(const QString& id);
// The caption without its access-key "&" (a doubled "&&" stays one "&").
QString sinAcceso(const QString& caption);

// Whether the tool is a menu or submenu header (it opens tools, it runs no command).
bool esMenu(const QString& id);
// Tools that start no command: the headers and the few tools the program keeps without one.
bool sinComando(const QString& id);

// Tools a restricted entity does not see; the tools inside a hidden menu go with it.
const QStringList& ocultasEntidadRestringida();
// The incidences menu, shown with its tooltip to every entity that is not restricted.
inline const QString kIncidencias = QStringLiteral("ID_Incidencias");
inline const QString kTooltipIncidencias = QStringLiteral("Se habilitará en el periodo de incidencias");

// Whether a tool shows, given the capture post: hidden for a restricted entity when it or a menu it sits in is one
// of the restricted tools.
bool visible(const QString& id, bool entidadRestringida);

// Commands that ask the long-process question first.
bool preguntaProcesoLargo(const QString& id);
inline const QString kTextoProcesoLargo = QStringLiteral("El proceso puede durar varios minutos.\r\n¿Desea continuar?");
// Commands that open the SIGPAC database before they run (the applicant window and the global checks).
bool abreSigpac(const QString& id);
// The command that also opens the previous-campaign and sugar-beet databases.
inline const QString kMantenimientoSolicitantes = QStringLiteral("ID_MantenimientoSolicitantes");

}  // namespace MenuPrincipal
