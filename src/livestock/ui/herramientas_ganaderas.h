/*
 * Builds a dialog's toolbar from a table of tools; crea has to run before the rest is of use,
 * since it fills tools, then makes barra and places the actions on it by group.
 */
#pragma once

#include <QAction>
#include <QHash>
#include <QToolBar>

#include <functional>
#include <initializer_list>
#include <span>

#include "shell/ui/herramientas.h"

// The toolbar of the livestock dialogs: captions under the pictures, at the style's size, in groups.
struct HerramientasGanaderas {
    QToolBar* barra = nullptr;
    QHash<QString, QAction*> tools;

    void crea(QWidget* ventana, const QString& nombre, std::span<const Toolbar::Herramienta> tabla,
              std::initializer_list<std::initializer_list<const char*>> grupos,
              const std::function<void(const QString&)>& pulsada)
    {
        tools = Toolbar::crea(ventana, tabla, pulsada, {.ayudaDelTexto = true});
        barra = Toolbar::creaBarra(ventana, nombre, {}, {.estilo = Qt::ToolButtonTextUnderIcon, .lado = 0});
        Toolbar::agrupa(barra, tools, grupos, false);
    }
    // An id absent from tools yields a null action and is ignored.
    void enable(const QString& id, bool on)
    {
        if (QAction* a = tools.value(id)) a->setEnabled(on);
    }
};
