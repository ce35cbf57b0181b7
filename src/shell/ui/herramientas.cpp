#include "shell/ui/herramientas.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>
#include <QWidget>
#include <vector>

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

QHash<QString, QAction*> crea(QWidget* ventana, std::initializer_list<std::span<const Herramienta>> tablas,
                              const std::function<void(const QString&)>& pulsada, OpcionesHerramientas opciones)
{
    std::vector<Herramienta> todas;
    for (const std::span<const Herramienta>& tabla : tablas)
        for (const Herramienta& h : tabla) {
            auto igual = [&](const Herramienta& x) { return qstrcmp(x.id, h.id) == 0; };
            if (auto it = std::find_if(todas.begin(), todas.end(), igual); it != todas.end())
                *it = h;
            else
                todas.push_back(h);
        }
    return crea(ventana, std::span<const Herramienta>(todas), pulsada, opciones);
}

QToolBar* creaBarra(QWidget* ventana, const QString& nombre, const QString& titulo)
{
    auto* barra = new QToolBar(titulo, ventana);
    barra->setObjectName(nombre);
    barra->setIconSize(QSize(20, 20));
    barra->setToolButtonStyle(Qt::ToolButtonIconOnly);
    return barra;
}

void agrupa(QToolBar* barra, const QHash<QString, QAction*>& acciones,
            std::initializer_list<std::initializer_list<const char*>> grupos, bool separadorFinal)
{
    int n = 0;
    for (const auto& grupo : grupos) {
        if (n++ > 0) barra->addSeparator();
        for (const char* id : grupo) {
            QAction* a = acciones.value(QLatin1String(id));
            if (!a) continue;
            barra->addAction(a);
            if (a->menu())
                if (auto* b = qobject_cast<QToolButton*>(barra->widgetForAction(a)))
                    b->setPopupMode(QToolButton::MenuButtonPopup);
        }
    }
    if (separadorFinal) barra->addSeparator();
}

QMenuBar* menuLista(QWidget* ventana, const QString& nombre, const QHash<QString, QAction*>& acciones,
                    std::initializer_list<const char*> archivo, std::initializer_list<const char*> edicion)
{
    const auto h = [&](const char* id) { return acciones.value(QLatin1String(id)); };
    auto* barra = new QMenuBar(ventana);
    barra->setObjectName(nombre);
    QMenu* menuArchivo = barra->addMenu(QStringLiteral("&Archivo"));
    for (const char* id : archivo) menuArchivo->addAction(h(id));
    menuArchivo->addSeparator();
    menuArchivo->addAction(h("ID_Salir"));
    QMenu* menuEdicion = barra->addMenu(QStringLiteral("&Edición"));
    for (const char* id : edicion) menuEdicion->addAction(h(id));
    QMenu* ir = barra->addMenu(QStringLiteral("&Registros"))->addMenu(QStringLiteral("&Ir a"));
    for (const char* id : {"ID_Primerregistro", "ID_Anterior", "ID_Siguiente", "ID_Ultimo"}) ir->addAction(h(id));
    return barra;
}

void atajosEdicion(const QHash<QString, QAction*>& acciones)
{
    if (QAction* a = acciones.value(QStringLiteral("ID_Guardar_Cerrar"))) a->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
    if (QAction* a = acciones.value(QStringLiteral("ID_Buscar"))) a->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_B));
}

}  // namespace Toolbar
