#pragma once

#include <QAction>
#include <QHash>
#include <QToolBar>

#include "shell/ui/herramientas.h"
#include "shell/ui/iconos.h"

// The toolbar of the livestock dialogs: one action per tool key, with its icon and caption.
struct HerramientasGanaderas {
    QToolBar* barra = nullptr;
    QHash<QString, QAction*> tools;

    QAction* add(const QString& id, const QString& texto, const QString& descripcion = {})
    {
        QAction* a = barra->addAction(Iconos::herramienta(id), QString(texto).remove(QLatin1Char('&')).trimmed());
        a->setObjectName(id);
        a->setToolTip(descripcion.isEmpty() ? a->text() : descripcion);
        tools.insert(id, a);
        Toolbar::teclas(barra);
        return a;
    }
    void enable(const QString& id, bool on)
    {
        if (QAction* a = tools.value(id)) a->setEnabled(on);
    }
};
