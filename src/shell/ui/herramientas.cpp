#include "shell/ui/herramientas.h"

#include <QAction>
#include <QWidget>

#include "shell/ui/iconos.h"

namespace Toolbar {

QHash<QString, QAction*> crea(QWidget* ventana, std::span<const Herramienta> tabla,
                              const std::function<void(const QString&)>& pulsada, OpcionesHerramientas opciones)
{
    QHash<QString, QAction*> acciones;
    for (const Herramienta& h : tabla) {
        const QString id = QString::fromLatin1(h.id);
        // The main window's pictures where the standard one reads badly (a blank sheet looks disabled).
        QIcon icono = opciones.salirEstandar && id == QLatin1String("ID_Salir") ? QIcon() : Iconos::herramienta(id);
        if (icono.isNull()) icono = ventana->style()->standardIcon(h.icono);
        auto* a = new QAction(icono, QString::fromUtf8(h.texto), ventana);
        a->setObjectName(id);
        if (*h.ayuda)
            a->setToolTip(QString::fromUtf8(h.ayuda));
        else if (opciones.ayudaDelTexto)
            a->setToolTip(QString::fromUtf8(h.texto).remove(QLatin1Char('&')).trimmed());
        QObject::connect(a, &QAction::triggered, ventana, [pulsada, id] { pulsada(id); });
        acciones.insert(id, a);
    }
    return acciones;
}

}  // namespace Toolbar
