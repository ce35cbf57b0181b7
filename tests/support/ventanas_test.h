#pragma once

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QScrollBar>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QShortcutEvent>
#include <QSizeGrip>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>
#include <QWidget>
#include <QWidgetAction>
#include <functional>
#include <memory>
#include <utility>

#include <gtest/gtest.h>

#include "shell/ui/herramientas.h"
#include "shell/ui/texto_completo.h"

// What window tests share: a window shown and active, typing into a field, and its picture.
namespace VentanasTest {

// With SURCANO_SHOTS set to a folder, the window's picture is kept there for a look.
inline void guardaImagen(QWidget* w, const char* nombre)
{
    const QString carpeta = qEnvironmentVariable("SURCANO_SHOTS");
    if (carpeta.isEmpty()) return;
    QDir().mkpath(carpeta);
    QApplication::processEvents();
    w->grab().save(QDir(carpeta).filePath(QLatin1String(nombre) + QStringLiteral(".png")));
}

inline void muestraActiva(QWidget* w)
{
    w->show();
    QApplication::setActiveWindow(w);
    (void)QTest::qWaitForWindowActive(w);
    QApplication::processEvents();
}

// The field's text replaced by what is typed.
inline void teclea(QLineEdit* e, const QString& texto)
{
    e->setFocus();
    e->selectAll();
    QTest::keyClicks(e, texto);
}

// Takes the commands' shortcut events before they run: which command a key reached, once and unambiguously.
class TeclaRecibida : public QObject {
public:
    QAction* recibida = nullptr;
    int veces = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Shortcut) return false;
        if (!static_cast<QShortcutEvent*>(event)->isAmbiguous()) {
            recibida = qobject_cast<QAction*>(watched);
            ++veces;
        }
        return true;
    }
};

// A command reached through its window's menus: its keys but the last open, menu by menu, the one that holds it, whose
// entry answers the last; the menus are closed again without running it.
inline QStringList porSusMenus(QWidget* w, QAction* a, const QKeySequence& k)
{
    QTest::keyClick(w->windowHandle(), k[0].key(), k[0].keyboardModifiers());
    for (int i = 1; i + 1 < k.count(); ++i)
        if (QWidget* menu = QApplication::activePopupWidget()) QTest::keyClick(menu, k[i].key());
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    const bool lleva = menu && menu->actions().contains(a) &&
                       QKeySequence::mnemonic(a->text()) == QKeySequence(Qt::ALT | k[k.count() - 1].key());
    while (QWidget* abierto = QApplication::activePopupWidget()) abierto->close();
    if (lleva) return {};
    return {a->objectName() + QLatin1Char(' ') + k.toString() + QStringLiteral(" no abre su menú")};
}

// Every enabled command of the shown window's toolbars in sight, pressed by each of its keys as the keyboard gives
// them: what does not reach its command alone (the command does not run), and what the toolbar helper finds in
// conflict. Empty when every command answers its keys.
inline QStringList teclasSinRespuesta(QWidget* w)
{
    QStringList fallos = Toolbar::teclasEnConflicto(w);
    QList<QAction*> comandos;
    for (QToolBar* barra : w->findChildren<QToolBar*>())
        if (barra->window() == w && barra->isVisible())
            for (QAction* a : barra->actions())
                if (!a->isSeparator() && !qobject_cast<QWidgetAction*>(a) && a->isEnabled() && a->isVisible() &&
                    !comandos.contains(a))
                    comandos << a;
    if (comandos.isEmpty()) fallos << QStringLiteral("ninguna herramienta a la vista");
    TeclaRecibida receptor;
    for (QAction* a : comandos) a->installEventFilter(&receptor);
    for (QAction* a : comandos) {
        if (const QKeySequence k = Toolbar::teclaDeComando(a); k.count() > 1) {
            fallos << porSusMenus(w, a, k);
            continue;
        }
        if (a->shortcuts().isEmpty()) fallos << a->objectName() + QStringLiteral(" sin tecla");
        for (const QKeySequence& k : a->shortcuts()) {
            receptor.recibida = nullptr;
            receptor.veces = 0;
            QTest::keyClick(w->windowHandle(), k[0].key(), k[0].keyboardModifiers());
            if (receptor.recibida != a || receptor.veces != 1)
                fallos << a->objectName() + QLatin1Char(' ') + k.toString() + QStringLiteral(" llega a ") +
                              (receptor.recibida ? receptor.recibida->objectName() : QStringLiteral("nada"));
        }
    }
    for (QAction* a : comandos) a->removeEventFilter(&receptor);
    return fallos;
}

// The window's toolbars as the user meets them: each bar's name, then its tools in order ("identifier|caption|tip|
// keys"), "--" for a separator and a control placed in the bar by its name in brackets.
inline QStringList barras(QWidget* w)
{
    QStringList out;
    for (QToolBar* barra : w->findChildren<QToolBar*>()) {
        if (barra->window() != w) continue;
        out << barra->objectName() + QLatin1Char(':');
        for (QAction* a : barra->actions()) {
            if (a->isSeparator()) {
                out << QStringLiteral("--");
            } else if (qobject_cast<QWidgetAction*>(a)) {
                out << QLatin1Char('[') + barra->widgetForAction(a)->objectName() + QLatin1Char(']');
            } else {
                QStringList teclas;
                for (const QKeySequence& k : a->shortcuts()) teclas << k.toString();
                out << QStringList{a->objectName(), a->text(), a->toolTip(), teclas.join(QLatin1Char(' '))}.join(
                    QLatin1Char('|'));
            }
        }
    }
    return out;
}

// The window shown and active, every key of every enabled tool in sight reaches its tool alone; the tools named have
// (at least) the keys given; its toolbars read as given, when given.
inline void compruebaTeclas(QWidget* w, const QList<std::pair<const char*, QKeySequence>>& teclas = {},
                            const QStringList& barrasEsperadas = {})
{
    SCOPED_TRACE(w->objectName().toStdString());
    muestraActiva(w);
    for (const auto& [id, tecla] : teclas) {
        auto* a = w->findChild<QAction*>(QLatin1String(id));
        ASSERT_NE(a, nullptr) << id;
        EXPECT_TRUE(a->shortcuts().contains(tecla)) << id << " " << tecla.toString().toStdString();
    }
    EXPECT_EQ(teclasSinRespuesta(w), QStringList());
    if (!barrasEsperadas.isEmpty()) {
        EXPECT_EQ(barras(w), barrasEsperadas);
    }
    guardaImagen(w, qPrintable(QStringLiteral("teclas_") + w->objectName()));
}

// Alt and each field's letter, pressed with the focus on another field, take the focus to that field (its focus
// proxy: the text of a path box); empty when every one does, otherwise what each key reached.
inline QStringList camposSinTecla(QWidget* w, const QList<std::pair<QWidget*, QKeySequence>>& campos)
{
    muestraActiva(w);
    QStringList fallos;
    for (qsizetype i = 0; i < campos.size(); ++i) {
        const auto& [campo, tecla] = campos[i];
        QWidget* antes = campos[(i + campos.size() - 1) % campos.size()].first;
        antes->setFocus();
        QTest::keyClick(w->windowHandle(), tecla[0].key(), tecla[0].keyboardModifiers());
        QWidget* destino = campo->focusProxy() ? campo->focusProxy() : campo;
        QWidget* foco = QApplication::focusWidget();
        if (foco != destino)
            fallos << tecla.toString() + QStringLiteral(" llega a ") +
                          (foco ? foco->objectName() + QLatin1Char('/') + QLatin1String(foco->metaObject()->className())
                                : QStringLiteral("nada")) +
                          QStringLiteral(", no a ") + campo->objectName();
    }
    return fallos;
}

// The list is one key away from the field desde: the letter its label marks, one no tool or other control of the
// window answers. Empty when it holds, otherwise what did not.
inline QStringList listaPorSuLetra(QWidget* w, QWidget* lista, QWidget* desde)
{
    muestraActiva(w);
    QLabel* etiqueta = nullptr;
    for (QLabel* l : w->findChildren<QLabel*>())
        if (l->buddy() == lista) etiqueta = l;
    if (!etiqueta) return {QStringLiteral("ninguna etiqueta lleva a la lista")};
    const QKeySequence tecla = QKeySequence::mnemonic(etiqueta->text());
    if (tecla.isEmpty()) return {etiqueta->text() + QStringLiteral(" no marca letra")};
    QStringList fallos;
    desde->setFocus();
    QTest::keyClick(w->windowHandle(), tecla[0].key(), tecla[0].keyboardModifiers());
    if (QApplication::focusWidget() != lista) fallos << tecla.toString() + QStringLiteral(" no llega a la lista");
    return fallos << Toolbar::teclasEnConflicto(w);
}

// The list's rows gone through with the arrow keys, as a clerk reads them: the list opens on its first row with that
// row's text under it, "Texto completo" shows the current row's whole text of the column each time, and Alt+X takes the
// focus there from the list. Empty when all holds, otherwise what did not.
inline QStringList textoCompletoSigue(QWidget* w, QAbstractItemView* lista, int columna)
{
    muestraActiva(w);
    auto* completo = w->findChild<TextoCompleto*>();
    if (!completo || !completo->isVisible()) return {QStringLiteral("ningún texto completo a la vista")};
    QStringList fallos;
    const QAbstractItemModel* m = lista->model();
    const QString primera = m->index(0, columna).data().toString().trimmed();
    if (lista->currentIndex().row() != 0 || completo->texto()->toPlainText() != primera)
        fallos << QStringLiteral("al abrir, fila %1: «%2»")
                      .arg(lista->currentIndex().row())
                      .arg(completo->texto()->toPlainText());
    if (lista->horizontalScrollBar()->value() != 0) fallos << QStringLiteral("al abrir, la lista corrida de lado");
    lista->setFocus();
    lista->setCurrentIndex(m->index(0, columna));
    for (int fila = 0; fila < m->rowCount(); ++fila) {
        if (fila > 0) QTest::keyClick(lista, Qt::Key_Down);
        const QString celda = lista->currentIndex().siblingAtColumn(columna).data().toString().trimmed();
        if (lista->currentIndex().row() != fila || completo->texto()->toPlainText() != celda)
            fallos << QStringLiteral("fila %1: «%2»").arg(fila).arg(completo->texto()->toPlainText());
    }
    QTest::keyClick(w->windowHandle(), Qt::Key_X, Qt::AltModifier);
    if (QApplication::focusWidget() != completo->texto()) fallos << QStringLiteral("Alt+X no llega al texto completo");
    return fallos << Toolbar::teclasEnConflicto(w);
}

// A window of a table of windows: how it opens (shown by the check), keys some of its tools must have, and its
// toolbars as barras reads them.
struct VentanaTeclas {
    const char* nombre;
    std::function<std::unique_ptr<QWidget>()> abre;
    QList<std::pair<const char*, QKeySequence>> teclas = {};
    QStringList barras = {};
};

// Each window of the table opened, its tools' keys checked, and closed without its own leaving questions.
inline void compruebaTeclas(const QList<VentanaTeclas>& ventanas)
{
    for (const VentanaTeclas& v : ventanas) {
        SCOPED_TRACE(v.nombre);
        std::unique_ptr<QWidget> w = v.abre();
        ASSERT_TRUE(w);
        compruebaTeclas(w.get(), v.teclas, v.barras);
        if (auto* d = qobject_cast<QDialog*>(w.get()))
            d->QDialog::done(QDialog::Rejected);
        else
            w->hide();
    }
}

// The window keeps one size grip to be resized by, and no part of its status bar (the user's name at its end) lies
// under it.
inline void compruebaAsidero(QWidget& w, QStatusBar* barra)
{
    const auto enVentana = [&](const QWidget* c) { return QRect(c->mapTo(&w, QPoint(0, 0)), c->size()); };
    int asideros = 0;
    for (QSizeGrip* g : w.findChildren<QSizeGrip*>()) {
        if (!g->isVisible()) continue;
        ++asideros;
        for (QLabel* parte : barra->findChildren<QLabel*>()) {
            if (!parte->isVisible()) continue;
            EXPECT_FALSE(enVentana(g).intersects(enVentana(parte))) << parte->objectName().toStdString();
        }
    }
    EXPECT_EQ(asideros, 1);
}

}  // namespace VentanasTest
