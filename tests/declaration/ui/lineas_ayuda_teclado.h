#pragma once

#include <QApplication>
#include <QTest>
#include <QTimer>

#include "declaration/ui/frmLineaAyuda.h"

// The aid-line dialog that the next key opens is answered from the keyboard: the space bar ticks the box that has
// the focus, Alt+G keeps the lines. `abierto` tells whether it opened.
inline void MarcaLineaConTeclas(bool& abierto)
{
    abierto = false;
    QTimer::singleShot(0, [&abierto] {
        auto* d = qobject_cast<frmLineaAyuda*>(QApplication::activeModalWidget());
        if (!d) return;
        abierto = true;
        QTest::keyClick(d->windowHandle(), Qt::Key_Space);
        QTest::keyClick(d->windowHandle(), Qt::Key_G, Qt::AltModifier);
        if (d->isVisible()) d->close();
    });
}
