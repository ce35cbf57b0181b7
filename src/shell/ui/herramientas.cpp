#include "shell/ui/herramientas.h"

#include <QAbstractButton>
#include <QAction>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QShortcut>
#include <QTabBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWidget>
#include <QWidgetAction>
#include <utility>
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
        if (icono.isNull() && h.icono != kSinIcono) icono = ventana->style()->standardIcon(h.icono);
        auto* a = new QAction(icono, QString::fromUtf8(h.texto), ventana);
        a->setObjectName(id);
        if (*h.ayuda)
            a->setToolTip(QString::fromUtf8(h.ayuda));
        else if (opciones.ayudaDelTexto)
            a->setToolTip(QString::fromUtf8(h.texto).remove(QLatin1Char('&')).trimmed());
        QObject::connect(a, &QAction::triggered, ventana, [pulsada, id] { pulsada(id); });
        acciones.insert(id, a);
    }
    teclas(ventana);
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

QToolBar* creaBarra(QWidget* ventana, const QString& nombre, const QString& titulo, FormaBarra forma)
{
    auto* barra = new QToolBar(titulo, ventana);
    barra->setObjectName(nombre);
    if (forma.lado > 0) barra->setIconSize(QSize(forma.lado, forma.lado));
    barra->setToolButtonStyle(forma.estilo);
    teclas(barra);
    return barra;
}

namespace {

// A tool with a menu gets its drop-down arrow beside the button.
void anade(QToolBar* barra, QAction* a)
{
    barra->addAction(a);
    if (a->menu())
        if (auto* b = qobject_cast<QToolButton*>(barra->widgetForAction(a)))
            b->setPopupMode(QToolButton::MenuButtonPopup);
}

}  // namespace

void agrupa(QToolBar* barra, const QHash<QString, QAction*>& acciones,
            std::initializer_list<std::initializer_list<const char*>> grupos, bool separadorFinal)
{
    int n = 0;
    for (const auto& grupo : grupos) {
        if (n++ > 0) barra->addSeparator();
        for (const char* id : grupo) {
            if (QAction* a = acciones.value(QLatin1String(id))) anade(barra, a);
        }
    }
    if (separadorFinal) barra->addSeparator();
}

void ajustaSeparadores(QToolBar* barra)
{
    QAction* pendiente = nullptr;  // the first separator after the last visible tool
    bool hayHerramienta = false;
    for (QAction* a : barra->actions()) {
        if (a->isSeparator()) {
            a->setVisible(false);
            if (hayHerramienta && !pendiente) pendiente = a;
        } else if (a->isVisible()) {
            if (pendiente) pendiente->setVisible(true);
            pendiente = nullptr;
            hayHerramienta = true;
        }
    }
}

void anadeTabla(QToolBar* barra, const QHash<QString, QAction*>& acciones, std::span<const Herramienta> tabla)
{
    for (const Herramienta& h : tabla)
        if (QAction* a = acciones.value(QLatin1String(h.id))) anade(barra, a);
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
    if (QAction* a = acciones.value(QStringLiteral("ID_Guardar_Cerrar")))
        a->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
    if (QAction* a = acciones.value(QStringLiteral("ID_Buscar"))) a->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_B));
}


// ---- the commands' keys

namespace {

constexpr const char* kConTeclas = "surcanoTeclasHerramientas";

using Teclas = QList<std::pair<QKeySequence, const QObject*>>;

// The commands of the window's toolbars in the order they show: tools with a command of their own, not the controls
// placed in a bar nor its separators.
QList<QAction*> comandosDe(const QWidget* ventana)
{
    QList<QAction*> out;
    for (QToolBar* barra : ventana->findChildren<QToolBar*>()) {
        if (barra->window() != ventana) continue;
        for (QAction* a : barra->actions())
            if (!a->isSeparator() && !qobject_cast<QWidgetAction*>(a) && !out.contains(a)) out << a;
    }
    return out;
}

// The window an action or shortcut belongs to: that of the nearest widget above it that is not a menu (a menu is a
// window of its own); the window's own child dialogs are other windows.
const QWidget* ventanaDe(const QObject* o)
{
    for (const QObject* p = o->parent(); p; p = p->parent())
        if (p->isWidgetType() && !qobject_cast<const QMenu*>(p)) return static_cast<const QWidget*>(p)->window();
    return nullptr;
}

// The keys the window's other controls answer, each with who answers it: the mnemonics of buttons, of labels with a
// buddy, of frames, tabs and menu bars, and the keys of the other actions and shortcuts.
Teclas otrasTeclas(const QWidget* ventana, const QList<QAction*>& comandos)
{
    Teclas out;
    const auto mnemonico = [&out](const QString& texto, const QObject* quien) {
        if (const QKeySequence k = QKeySequence::mnemonic(texto); !k.isEmpty()) out.append({k, quien});
    };
    for (QWidget* w : ventana->findChildren<QWidget*>()) {
        if (w->window() != ventana) continue;
        if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            auto* t = qobject_cast<QToolButton*>(b);
            if (!t || !comandos.contains(t->defaultAction())) mnemonico(b->text(), b);
        } else if (auto* l = qobject_cast<QLabel*>(w)) {
            if (l->buddy()) mnemonico(l->text(), l);
        } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
            mnemonico(g->title(), g);
        } else if (auto* t = qobject_cast<QTabBar*>(w)) {
            for (int i = 0; i < t->count(); ++i) mnemonico(t->tabText(i), t);
        } else if (auto* m = qobject_cast<QMenuBar*>(w)) {
            for (QAction* a : m->actions()) mnemonico(a->text(), a);
        }
    }
    for (QAction* a : ventana->findChildren<QAction*>())
        if (!comandos.contains(a) && ventanaDe(a) == ventana)
            for (const QKeySequence& k : a->shortcuts()) out.append({k, a});
    for (QShortcut* s : ventana->findChildren<QShortcut*>())
        if (ventanaDe(s) == ventana)
            for (const QKeySequence& k : s->keys()) out.append({k, s});
    return out;
}

// Alt and the letter or digit, an accent left aside; empty for any other character.
QKeySequence conAlt(QChar c)
{
    const QChar base = QString(c).normalized(QString::NormalizationForm_D).front().toUpper();
    if (base >= QLatin1Char('A') && base <= QLatin1Char('Z'))
        return QKeySequence(Qt::ALT | Qt::Key(Qt::Key_A + (base.unicode() - u'A')));
    if (base >= QLatin1Char('0') && base <= QLatin1Char('9'))
        return QKeySequence(Qt::ALT | Qt::Key(Qt::Key_0 + (base.unicode() - u'0')));
    return {};
}

// A free key for a command: the initial of a word of its caption or tool tip, else another of their letters, else
// any letter or digit.
QKeySequence teclaLibre(const QAction* a, const QSet<QKeySequence>& ocupadas)
{
    const QString texto = a->text().remove(QLatin1Char('&')) + QLatin1Char(' ') + a->toolTip();
    QString candidatas;
    for (qsizetype i = 0; i < texto.size(); ++i)
        if (texto[i].isLetterOrNumber() && (i == 0 || !texto[i - 1].isLetterOrNumber())) candidatas += texto[i];
    candidatas += texto + QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
    for (QChar c : candidatas)
        if (const QKeySequence k = conAlt(c); !k.isEmpty() && !ocupadas.contains(k)) return k;
    return {};
}

QString nombreDe(const QObject* o)
{
    if (!o->objectName().isEmpty()) return o->objectName();
    if (auto* a = qobject_cast<const QAction*>(o)) return a->text();
    if (auto* b = qobject_cast<const QAbstractButton*>(o)) return b->text();
    return QString::fromLatin1(o->metaObject()->className());
}

// The commands of the window not given their keys yet get them; the window's bars are watched for commands added
// later (a bar that grows once a report runs).
void asignaTeclas(QWidget* ventana)
{
    ventana->setProperty(kConTeclas, true);
    const QList<QAction*> comandos = comandosDe(ventana);
    QSet<QKeySequence> ocupadas;
    for (const auto& tecla : otrasTeclas(ventana, comandos)) ocupadas.insert(tecla.first);
    for (QAction* a : comandos)
        for (const QKeySequence& k : a->shortcuts()) ocupadas.insert(k);
    // The letters the captions mark first, in the bars' order; then the others.
    QList<QAction*> sinLetra;
    for (QAction* a : comandos) {
        if (a->property(kConTeclas).toBool()) continue;
        a->setProperty(kConTeclas, true);
        const QKeySequence k = QKeySequence::mnemonic(a->text());
        if (!k.isEmpty() && a->shortcuts().contains(k)) continue;
        if (k.isEmpty() || ocupadas.contains(k)) {
            sinLetra << a;
            continue;
        }
        a->setShortcuts(a->shortcuts() << k);
        ocupadas.insert(k);
    }
    for (QAction* a : sinLetra) {
        const QKeySequence k = teclaLibre(a, ocupadas);
        if (k.isEmpty()) continue;  // warned of below
        ocupadas.insert(k);
        a->setToolTip(a->toolTip() + QStringLiteral(" (") + k.toString(QKeySequence::NativeText) + QLatin1Char(')'));
        a->setShortcuts(a->shortcuts() << k);
    }
    for (QToolBar* barra : ventana->findChildren<QToolBar*>())
        if (barra->window() == ventana) teclas(barra);
    for (const QString& conflicto : teclasEnConflicto(ventana))
        qWarning("%s: %s", qPrintable(ventana->objectName()), qPrintable(conflicto));
}

// Gives the keys when the widget it watches first shows, and to a command added to a bar of a window that has them,
// once the code adding it has set it up.
class TeclasAlMostrar : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* w = static_cast<QWidget*>(watched);
        const bool conTeclas = w->window()->property(kConTeclas).toBool();
        if (event->type() == QEvent::Show && !conTeclas) asignaTeclas(w->window());
        if (event->type() == QEvent::ActionAdded && conTeclas && qobject_cast<QToolBar*>(w))
            QTimer::singleShot(0, w, [w] { asignaTeclas(w->window()); });
        return false;
    }
};

}  // namespace

void teclas(QWidget* widget)
{
    static constexpr const char* kVigilado = "surcanoTeclasVigilado";
    if (widget->property(kVigilado).toBool()) return;
    widget->setProperty(kVigilado, true);
    widget->installEventFilter(new TeclasAlMostrar(widget));
}

QStringList teclasEnConflicto(QWidget* ventana)
{
    const QList<QAction*> comandos = comandosDe(ventana);
    Teclas todas = otrasTeclas(ventana, comandos);
    QStringList out;
    for (QAction* a : comandos) {
        if (a->shortcuts().isEmpty()) out << nombreDe(a) + QStringLiteral(" has no key");
        for (const QKeySequence& k : a->shortcuts()) todas.append({k, a});
    }
    for (qsizetype i = 0; i < todas.size(); ++i)
        for (qsizetype j = i + 1; j < todas.size(); ++j) {
            const auto& [k, quien] = todas[i];
            const auto& [otra, otro] = todas[j];
            const bool deComando = comandos.contains(qobject_cast<QAction*>(const_cast<QObject*>(quien))) ||
                                   comandos.contains(qobject_cast<QAction*>(const_cast<QObject*>(otro)));
            if (k == otra && quien != otro && deComando)
                out << k.toString(QKeySequence::NativeText) + QStringLiteral(": ") + nombreDe(quien) +
                           QStringLiteral(", ") + nombreDe(otro);
        }
    return out;
}

}  // namespace Toolbar
