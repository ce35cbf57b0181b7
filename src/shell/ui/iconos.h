#pragma once

#include <QIcon>
#include <QPixmap>
#include <QSize>

// The pictures of the main window, drawn in code: the tools' icons, the SIGPAC disc, the pre-addressed printing
// sheet, the user of the status bar and the window's background.
namespace Iconos {

// The icon of a tool; a null icon for tools without one.
QIcon herramienta(const QString& id);
// The program's icon (the windows' icon).
QIcon programa();
QPixmap discoSigpac(int lado, bool disponible);
QPixmap impresion(int lado);
QPixmap usuario(int lado);
// The background of the main window at the given size.
QPixmap fondo(const QSize& size);

}  // namespace Iconos
