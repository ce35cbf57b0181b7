#pragma once

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QTabBar>
#include <QToolBar>
#include <QWidget>

#include <gtest/gtest.h>

// A clerk's screen of 1280 x 1024 pixels, less the title bar and a task bar.
inline constexpr int kAnchoPantalla = 1280;
inline constexpr int kAltoPantalla = 1024 - 60;

// The window fits that screen with everything in sight: its minimum size is within the screen, and at the screen's
// size every control lies inside the window, every tool of its tool bars is shown (none behind an extension button)
// and every menu of its menu bar has its place in the bar.
inline void CabeEnPantalla(QWidget& w)
{
    const QSize minimo = w.minimumSizeHint().expandedTo(w.minimumSize());
    EXPECT_LE(minimo.width(), kAnchoPantalla);
    EXPECT_LE(minimo.height(), kAltoPantalla);
    w.resize(kAnchoPantalla, kAltoPantalla);
    w.show();
    QApplication::processEvents();
    EXPECT_LE(w.width(), kAnchoPantalla);
    const QRect ventana = w.rect();
    for (QWidget* c : w.findChildren<QWidget*>()) {
        if (!c->isVisibleTo(&w) || c->window() != &w) continue;
        if (!qobject_cast<QAbstractButton*>(c) && !qobject_cast<QLineEdit*>(c) && !qobject_cast<QComboBox*>(c) &&
            !qobject_cast<QAbstractItemView*>(c) && !qobject_cast<QTabBar*>(c))
            continue;
        const QRect r(c->mapTo(&w, QPoint(0, 0)), c->size());
        EXPECT_TRUE(ventana.contains(r)) << c->objectName().toStdString() << " " << c->metaObject()->className();
    }
    for (QToolBar* t : w.findChildren<QToolBar*>()) {
        if (!t->isVisibleTo(&w)) continue;
        for (QAction* a : t->actions()) {
            if (a->isSeparator()) continue;
            QWidget* b = t->widgetForAction(a);
            EXPECT_TRUE(b && b->isVisibleTo(t)) << a->objectName().toStdString();
        }
    }
    for (QMenuBar* m : w.findChildren<QMenuBar*>())
        for (QAction* a : m->actions())
            EXPECT_TRUE(m->rect().contains(m->actionGeometry(a))) << a->text().toStdString();
}
