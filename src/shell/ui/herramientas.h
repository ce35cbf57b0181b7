#pragma once

#include <QHash>
#include <QStyle>

#include <functional>
#include <span>

class QAction;
class QWidget;

namespace Toolbar {

// One tool of a window's table: identifier, caption, tool tip (empty: none of its own) and the standard picture
// used when the program has none for the identifier.
struct Herramienta {
    const char* id;
    const char* texto;
    const char* ayuda;
    QStyle::StandardPixmap icono;
};

struct OpcionesHerramientas {
    bool salirEstandar = false;  // "ID_Salir" keeps the standard picture
    bool ayudaDelTexto = false;  // a tool without a tool tip takes its caption as one
};

// The window's actions, by identifier, each calling pulsada with its identifier.
QHash<QString, QAction*> crea(QWidget* ventana, std::span<const Herramienta> tabla,
                              const std::function<void(const QString&)>& pulsada, OpcionesHerramientas opciones = {});

}  // namespace Toolbar
