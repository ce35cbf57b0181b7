#include "shell/ui/herramientas.h"

#include <QAbstractButton>
#include <QAction>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSet>
#include <QShortcut>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWidget>
#include <QWidgetAction>
#include <algorithm>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "shell/ui/iconos.h"

namespace Toolbar {

QHash<QString, QAction*> crea(QWidget* ventana, std::span<const Herramienta> tabla,
                              const std::function<void(const QString&)>& pulsada, OpcionesHerramientas opciones)
{
    QHash<QString, QAction*> acciones;
    for (const Herramienta& h : tabla) {
        const QString id = QString::fromUtf8(h.id);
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
            if (QAction* a = acciones.value(QString::fromUtf8(id))) anade(barra, a);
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
        if (QAction* a = acciones.value(QString::fromUtf8(h.id))) anade(barra, a);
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

// Every toolbar command of the program with its key, Alt and this letter, by the command's identifier (the report
// preview's tools by their names). The letter is the one the command's caption marks wherever the windows that show
// the command leave it free; commands that share a window take different letters, and a button, box or menu of a
// window whose letter is a command's takes another letter of its caption.
struct TeclaComando {
    const char* comando;
    char letra;
};

constexpr TeclaComando kTeclas[] = {
    {"Cancelar", 'C'},
    {"Exportar", 'E'},
    {"Guardar", 'G'},
    {"ID_Actualizar", 'Z'},
    {"ID_Alegaciones", '8'},
    {"ID_AlegaDoc", '8'},
    {"ID_Anterior", 'N'},
    {"ID_API", 'K'},
    {"ID_ASR", 'I'},
    {"ID_Atras", 'T'},
    {"ID_Autorizacion", 'T'},
    {"ID_BorraImpreso", 'O'},
    {"ID_Borraimpreso", 'O'},
    {"ID_Borrar", 'B'},
    {"ID_BorrarContrato", 'O'},
    {"ID_Buscar", 'U'},
    {"ID_Calculadora", 'C'},
    {"ID_CalculoDeRetiradayBarbecho", 'Y'},
    {"ID_Cascara", '3'},
    {"ID_CertificadoDeEnvioFicha", 'V'},
    {"ID_Certificadoenvio", 'D'},
    {"ID_CertificadoPresentacionFicha", 'W'},
    {"ID_CertificarFicha", 'C'},
    {"ID_CertificarRemesa", 'C'},
    {"ID_Citricos", '2'},
    {"ID_ConsultaErrLCPAC", 'E'},
    {"ID_ConsultasdeIncidencias", 'C'},
    {"ID_ConsultaSIGOleicola", '9'},
    {"ID_ConsultaSIGPAC", 'P'},
    {"ID_Contenido", 'C'},
    {"ID_Croquis", 'Q'},
    {"ID_CuadernoExplotacion", 'X'},
    {"ID_DatosSubrogacion", '6'},
    {"ID_DatosSubrogacionForestacion", '7'},
    {"ID_DerechosRPU", 'M'},
    {"ID_Descripciondeincidencias", 'R'},
    {"ID_Deshacer", 'D'},
    {"ID_DesmarcarTodos", 'D'},
    {"ID_DistribucionCatastral", 'U'},
    {"ID_Fichasporestado", 'H'},
    {"ID_Fila_Anterior", 'F'},
    {"ID_Fila_Siguiente", 'L'},
    {"ID_Guardar", 'G'},
    {"ID_Guardar_Cerrar", 'G'},
    {"ID_Guardar_Nuevo", 'Y'},
    {"ID_HacerCopiadeSeguridad", 'H'},
    {"ID_ICR", '5'},
    {"ID_ImpDeclaracionGrafica", 'I'},
    {"ID_Importar", 'I'},
    {"ID_ImportarVarias", 'V'},
    {"ID_Imprimir", 'I'},
    {"ID_ImprimirCertificadoPresentacion", 'J'},
    {"ID_Incidencias", 'I'},
    {"ID_Insertar", 'I'},
    {"ID_Insertarnuevo", 'V'},
    {"ID_Invertir", 'I'},
    {"ID_Legumbres", '4'},
    {"ID_ListarIncRecintos", 'C'},
    {"ID_MantenimientoSolicitantes", 'M'},
    {"ID_MantenimientoSolicitudes", 'O'},
    {"ID_Marcar", 'C'},
    {"ID_MenuImprimir", 'I'},
    {"ID_MostrarTodasLasParcelaCatastrales", 'M'},
    {"ID_Notas", 'N'},
    {"ID_Ordenarporimpresos", 'O'},
    {"ID_PlanExplotacion", 'P'},
    {"ID_Precargar", 'P'},
    {"ID_PrepImprimir", 'P'},
    {"ID_Primerregistro", 'P'},
    {"ID_Profesionales", 'J'},
    {"ID_RecintosPGR", 'C'},
    {"ID_Recupera", 'P'},
    {"ID_RemesaEspecial", 'K'},
    {"ID_Remesar", 'R'},
    {"ID_RemesarDeclaraciones", 'R'},
    {"ID_ReOrdenarDerechos", 'H'},
    {"ID_ResumenPAC", 'R'},
    {"ID_Salir", 'S'},
    {"ID_Siguiente", 'I'},
    {"ID_SolicitudesporestadoPAC", 'Q'},
    {"ID_SubmedidaAñoInicio", 'E'},
    {"ID_Tabaco", '1'},
    {"ID_Torvel", 'O'},
    {"ID_Ultimo", 'M'},
    {"Imprimir", 'I'},
    {"PaginaAnterior", 'N'},
    {"PaginaSiguiente", 'S'},
    {"ZoomMas", 'U'},
    {"ZoomMenos", 'D'},
};

constexpr const char* kConTeclas = "surcanoTeclasHerramientas";
constexpr const char* kDelMenu = "surcanoTeclaDelMenu";

// Alt and the letter of the menu of the menu bar that holds the command, then the letter of each entry down to the
// command (an open menu's entries answer their letter alone); none where one of them marks no letter or shares its
// letter with another entry of its menu.
QKeySequence rutaDeMenus(const QAction* comando)
{
    QList<QKeyCombination> teclas;
    for (const QAction* a = comando; a;) {
        const QKeySequence k = QKeySequence::mnemonic(a->text());
        if (k.isEmpty()) return {};
        const QMenu* menu = nullptr;
        bool enBarra = false;
        for (QObject* o : a->associatedObjects()) {
            if (auto* m = qobject_cast<const QMenu*>(o)) menu = m;
            enBarra = enBarra || qobject_cast<const QMenuBar*>(o);
        }
        if (enBarra) {
            teclas.prepend(k[0]);
            break;
        }
        if (!menu) return {};
        for (const QAction* otra : menu->actions())
            if (otra != a && otra->isVisible() && QKeySequence::mnemonic(otra->text()) == k) return {};
        teclas.prepend(k[0].key());
        a = menu->menuAction();
    }
    if (teclas.isEmpty() || teclas.size() > 4 || teclas.front().keyboardModifiers() != Qt::AltModifier) return {};
    while (teclas.size() < 4) teclas << QKeyCombination::fromCombined(0);
    return QKeySequence(teclas[0], teclas[1], teclas[2], teclas[3]);
}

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

// A control of the window other than its commands that answers the letter its caption marks: a button, a label with
// a buddy, a frame, a tab, a menu of a menu bar; with how its caption is changed.
struct Rotulo {
    QObject* quien;
    QString texto;
    std::function<void(const QString&)> cambia;
};

// A control the keyboard reaches, now or when its page of a tab shows: neither it nor a widget above it in the window
// is hidden, the pages a stack shows one at a time aside (a window hides the controls a mode of it does not use).
bool alcanzable(const QWidget* w, const QWidget* ventana)
{
    for (const QWidget* p = w; p && p != ventana; p = p->parentWidget())
        if (p->isHidden() && !qobject_cast<const QStackedWidget*>(p->parentWidget())) return false;
    return true;
}

// The window's captioned controls in the order they were made, the menus of its menu bars last; with todos, also those
// the window has hidden.
QList<Rotulo> rotulosDe(const QWidget* ventana, const QList<QAction*>& comandos, bool todos = false)
{
    QList<Rotulo> out, menus;
    for (QWidget* w : ventana->findChildren<QWidget*>()) {
        if (w->window() != ventana || (!todos && !alcanzable(w, ventana))) continue;
        if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            auto* t = qobject_cast<QToolButton*>(b);
            if (!t || !comandos.contains(t->defaultAction()))
                out.append({b, b->text(), [b](const QString& x) { b->setText(x); }});
        } else if (auto* l = qobject_cast<QLabel*>(w)) {
            if (l->buddy()) out.append({l, l->text(), [l](const QString& x) { l->setText(x); }});
        } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
            out.append({g, g->title(), [g](const QString& x) { g->setTitle(x); }});
        } else if (auto* t = qobject_cast<QTabBar*>(w)) {
            for (int i = 0; i < t->count(); ++i)
                out.append({t, t->tabText(i), [t, i](const QString& x) { t->setTabText(i, x); }});
        } else if (auto* m = qobject_cast<QMenuBar*>(w)) {
            for (QAction* a : m->actions()) menus.append({a, a->text(), [a](const QString& x) { a->setText(x); }});
        }
    }
    return out << menus;
}

// The keys of the window's actions other than its commands and of its shortcuts, each with who answers it.
Teclas atajosDe(const QWidget* ventana, const QList<QAction*>& comandos)
{
    Teclas out;
    for (QAction* a : ventana->findChildren<QAction*>())
        if (!comandos.contains(a) && ventanaDe(a) == ventana)
            for (const QKeySequence& k : a->shortcuts()) out.append({k, a});
    for (QShortcut* s : ventana->findChildren<QShortcut*>())
        if (ventanaDe(s) == ventana)
            for (const QKeySequence& k : s->keys()) out.append({k, s});
    return out;
}

// The keys the window's other controls answer, each with who answers it: the letters their captions mark, and the
// keys of the other actions and shortcuts.
Teclas otrasTeclas(const QWidget* ventana, const QList<QAction*>& comandos)
{
    Teclas out;
    for (const Rotulo& r : rotulosDe(ventana, comandos))
        if (const QKeySequence k = QKeySequence::mnemonic(r.texto); !k.isEmpty()) out.append({k, r.quien});
    return out << atajosDe(ventana, comandos);
}

// Alt and a letter or digit: the kind of key the table gives.
bool esTeclaDeLetra(const QKeySequence& k)
{
    if (k.count() != 1 || k[0].keyboardModifiers() != Qt::AltModifier) return false;
    const Qt::Key tecla = k[0].key();
    return (tecla >= Qt::Key_A && tecla <= Qt::Key_Z) || (tecla >= Qt::Key_0 && tecla <= Qt::Key_9);
}

QString nombreDe(const QObject* o)
{
    if (!o->objectName().isEmpty()) return o->objectName();
    if (auto* a = qobject_cast<const QAction*>(o)) return a->text();
    if (auto* b = qobject_cast<const QAbstractButton*>(o)) return b->text();
    return QString::fromLatin1(o->metaObject()->className());
}

QString textoDe(const QKeySequence& k) { return k.toString(QKeySequence::NativeText); }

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

// A clerk answers a dialog by reflex with Alt+A, "Aceptar", or Alt+C, "Cancelar", wherever he is: those keys never
// do anything else. A menu of a menu bar is left out: it only opens, and the main window's menus keep the letters
// the clerks know.
const QKeySequence& teclaAceptar()
{
    static const QKeySequence k(Qt::ALT | Qt::Key_A);
    return k;
}
const QKeySequence& teclaCancelar()
{
    static const QKeySequence k(Qt::ALT | Qt::Key_C);
    return k;
}

bool dice(const QString& texto, QLatin1String palabra)
{
    return conMarca(texto, {}).trimmed().compare(palabra, Qt::CaseInsensitive) == 0;
}
bool esAceptar(const QString& texto) { return dice(texto, QLatin1String("Aceptar")); }
// Qt's own dialogs say "Cancel" where no translation of theirs is installed.
bool esCancelar(const QString& texto)
{
    return dice(texto, QLatin1String("Cancelar")) || dice(texto, QLatin1String("Cancel"));
}

// The key is one the caption may not take: Alt+A but for an "Aceptar", Alt+C but for a "Cancelar" where the window
// shows one.
bool reservada(const QKeySequence& k, const QString& texto, bool hayCancelar)
{
    return (k == teclaAceptar() && !esAceptar(texto)) || (hayCancelar && k == teclaCancelar() && !esCancelar(texto));
}

// The keys a control may answer, in the order it takes them: "Aceptar" Alt+A and "Cancelar" Alt+C, the letter its
// caption marks, the initials of the caption's words, its other letters; only letters the keyboard types as they
// show, and none another control is kept for (a menu of a menu bar takes any).
QList<QKeySequence> candidatas(const QString& texto, bool hayCancelar = false, bool menu = false)
{
    const QString limpio = conMarca(texto, {});
    QString letras;
    for (qsizetype i = 0; i < limpio.size(); ++i)
        if (i == 0 || !limpio[i - 1].isLetterOrNumber()) letras += limpio[i];
    letras += limpio;
    QList<QKeySequence> out;
    if (esAceptar(texto)) out << teclaAceptar();
    if (esCancelar(texto)) out << teclaCancelar();
    if (const QKeySequence k = QKeySequence::mnemonic(texto); !k.isEmpty() && !out.contains(k)) out << k;
    for (QChar c : letras)
        if (const QKeySequence k = c.unicode() < 0x80 ? conAlt(c) : QKeySequence(); !k.isEmpty() && !out.contains(k))
            out << k;
    if (!menu) out.removeIf([&](const QKeySequence& k) { return reservada(k, texto, hayCancelar); });
    return out;
}

// The window shows a "Cancelar" (a command or a control), which Alt+C is kept for.
bool conCancelar(const QList<Rotulo>& rotulos, const QList<QAction*>& comandos)
{
    return std::any_of(rotulos.begin(), rotulos.end(), [](const Rotulo& r) { return esCancelar(r.texto); }) ||
           std::any_of(comandos.begin(), comandos.end(), [](const QAction* a) { return esCancelar(a->text()); });
}

// How the controls of a window share the keys left free: each one's candidates and what it was given (an empty key:
// no mark).
struct Reparto {
    QList<QList<QKeySequence>> opciones;
    QList<std::optional<QKeySequence>> elegidas;
    QSet<QKeySequence> ocupadas;
    bool sinMarca = false;  // a control left without a free candidate keeps no mark, rather than the share failing
    int pasos = 0;
};

// Gives each of the controls named that has none yet a key of its own among its candidates: the one with fewest free
// candidates first, trying them in order.
bool reparte(Reparto& r, const QList<qsizetype>& cuales)
{
    qsizetype siguiente = -1;
    qsizetype menos = 0;
    for (qsizetype i : cuales) {
        if (r.elegidas[i]) continue;
        const auto libres = std::count_if(r.opciones[i].begin(), r.opciones[i].end(),
                                          [&](const QKeySequence& k) { return !r.ocupadas.contains(k); });
        if (siguiente < 0 || libres < menos) {
            siguiente = i;
            menos = libres;
        }
    }
    if (siguiente < 0) return true;
    for (const QKeySequence& k : r.opciones[siguiente]) {
        if (r.ocupadas.contains(k)) continue;
        if (++r.pasos > 20000) return false;
        r.ocupadas.insert(k);
        r.elegidas[siguiente] = k;
        if (reparte(r, cuales)) return true;
        r.ocupadas.remove(k);
    }
    r.elegidas[siguiente].reset();
    if (!r.sinMarca || menos > 0) return false;
    r.elegidas[siguiente] = QKeySequence();
    return reparte(r, cuales);
}

// The commands keep their keys; a button, label, frame or tab whose letter a command or another control answers marks
// another letter of its caption, those with fewest letters to choose from choosing first, each keeping its own where
// it can, and the menus of a menu bar give way to all of them. Where the letters do not go round, a menu may take a
// letter from a control; failing that, a control left without a letter keeps no mark while the others still keep
// their own where they can.
void mueveMarcas(QWidget* ventana)
{
    const QList<QAction*> comandos = comandosDe(ventana);
    QSet<QKeySequence> base;
    for (const auto& tecla : atajosDe(ventana, comandos)) base.insert(tecla.first);
    for (QAction* a : comandos)
        for (const QKeySequence& k : a->shortcuts()) base.insert(k);
    const QList<Rotulo> rotulos = rotulosDe(ventana, comandos);
    const bool hayCancelar = conCancelar(rotulos, comandos);
    QList<const Rotulo*> marcados;
    Reparto r;
    QList<qsizetype> controles, menus;
    for (const Rotulo& rotulo : rotulos) {
        if (QKeySequence::mnemonic(rotulo.texto).isEmpty()) continue;
        const bool menu = qobject_cast<QAction*>(rotulo.quien);
        (menu ? menus : controles) << marcados.size();
        marcados << &rotulo;
        r.opciones << candidatas(rotulo.texto, hayCancelar, menu);
    }
    // A control whose letter no command and no other control answers keeps it, unless the others cannot share the
    // rest.
    const auto intenta = [&](bool quedan, bool sinMarca, std::initializer_list<QList<qsizetype>> fases) {
        r.elegidas = QList<std::optional<QKeySequence>>(marcados.size());
        r.ocupadas = base;
        r.sinMarca = sinMarca;
        r.pasos = 0;
        for (qsizetype i = 0; quedan && i < marcados.size(); ++i) {
            const QKeySequence k = QKeySequence::mnemonic(marcados[i]->texto);
            const bool suya =
                r.opciones[i].contains(k) && std::none_of(marcados.begin(), marcados.end(), [&](const Rotulo* otro) {
                    return otro != marcados[i] && QKeySequence::mnemonic(otro->texto) == k;
                });
            if (suya && !r.ocupadas.contains(k)) {
                r.elegidas[i] = k;
                r.ocupadas.insert(k);
            }
        }
        return std::all_of(fases.begin(), fases.end(), [&](const QList<qsizetype>& f) { return reparte(r, f); });
    };
    if (!intenta(true, false, {controles, menus}) && !intenta(false, false, {controles, menus}) &&
        !intenta(false, false, {controles + menus}) && !intenta(true, true, {controles, menus}) &&
        !intenta(false, true, {controles, menus}))
        return;  // warned of by the caller
    for (qsizetype i = 0; i < marcados.size(); ++i)
        if (*r.elegidas[i] != QKeySequence::mnemonic(marcados[i]->texto))
            marcados[i]->cambia(conMarca(marcados[i]->texto, *r.elegidas[i]));
}

// The commands of the window not given their keys yet take them from the table, their captions mark its letter and
// their tool tips name it; the window's bars are watched for commands added later (a bar that grows once a report
// runs).
void asignaTeclas(QWidget* ventana)
{
    ventana->setProperty(kConTeclas, true);
    QList<QAction*> delMenu;
    for (QAction* a : comandosDe(ventana)) {
        if (a->property(kConTeclas).toBool()) continue;
        a->setProperty(kConTeclas, true);
        if (a->property(kDelMenu).toBool()) {
            delMenu << a;
            continue;
        }
        const QKeySequence k = teclaDe(a->objectName());
        if (k.isEmpty()) continue;  // warned of below
        a->setText(conMarca(a->text(), k));
        a->setToolTip(a->toolTip() + QStringLiteral(" (") + textoDe(k) + QLatin1Char(')'));
        if (!a->shortcuts().contains(k)) a->setShortcuts(a->shortcuts() << k);
    }
    mueveMarcas(ventana);
    // The menus' letters as the share left them.
    for (QAction* a : delMenu)
        if (const QKeySequence k = rutaDeMenus(a); !k.isEmpty())
            a->setToolTip(a->toolTip() + QStringLiteral(" (") + textoDe(k) + QLatin1Char(')'));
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

// A push button or a tab: what must mark a letter where one is free.
bool botonOPestana(const Rotulo& r)
{
    return qobject_cast<const QPushButton*>(r.quien) || qobject_cast<const QTabBar*>(r.quien);
}

// The letters of the caption that nothing of the window answers yet, in the order they would be marked.
QList<QKeySequence> libresDe(const QString& texto, const QSet<QKeySequence>& ocupadas, bool hayCancelar)
{
    QList<QKeySequence> libres;
    for (const QKeySequence& k : candidatas(texto, hayCancelar))
        if (!ocupadas.contains(k)) libres << k;
    return libres;
}

// Every push button and tab the clerk can reach marks a letter of its caption where one is free (no command or other
// control answers it); two tabs of one bar never mark the same.
QStringList sinLetra(const QWidget* ventana, const QList<QAction*>& comandos, const Teclas& todas)
{
    QSet<QKeySequence> ocupadas;
    for (const auto& tecla : todas) ocupadas.insert(tecla.first);
    QStringList out;
    QHash<const QObject*, QList<QKeySequence>> deBarra;
    const QList<Rotulo> rotulos = rotulosDe(ventana, comandos);
    const bool hayCancelar = conCancelar(rotulos, comandos);
    for (const Rotulo& r : rotulos) {
        if (!botonOPestana(r)) continue;
        const QKeySequence k = QKeySequence::mnemonic(r.texto);
        if (qobject_cast<const QTabBar*>(r.quien) && !k.isEmpty()) {
            if (deBarra[r.quien].contains(k)) out << textoDe(k) + QStringLiteral(": two tabs of ") + nombreDe(r.quien);
            deBarra[r.quien] << k;
        }
        if (!k.isEmpty()) continue;
        QStringList libres;
        for (const QKeySequence& c : libresDe(r.texto, ocupadas, hayCancelar)) libres << textoDe(c);
        if (!libres.isEmpty())
            out << conMarca(r.texto, {}) + QStringLiteral(" marks no letter, though ") + libres.join(QLatin1Char(' ')) +
                       QStringLiteral(" is free");
    }
    return out;
}

// The caption of the tab whose page, not shown, holds the control; empty when its page is shown or it is on none.
QString paginaOcultaDe(const QObject* o)
{
    for (const auto* w = qobject_cast<const QWidget*>(o); w; w = w->parentWidget()) {
        const auto* pila = qobject_cast<const QStackedWidget*>(w->parentWidget());
        if (!pila || !w->isHidden()) continue;
        if (const auto* t = qobject_cast<const QTabWidget*>(pila->parentWidget()))
            if (const int i = t->indexOf(const_cast<QWidget*>(w)); i >= 0) return conMarca(t->tabText(i), {});
        return nombreDe(w);
    }
    return {};
}

// Only an "Aceptar" answers Alt+A, and every "Cancelar" answers Alt+C: its controls, its commands and its other
// shortcuts.
QStringList aceptarYCancelar(const QWidget* ventana, const QList<QAction*>& comandos)
{
    QStringList out;
    const auto comprueba = [&](const QString& texto, const QList<QKeySequence>& teclas) {
        const QString nombre = conMarca(texto, {}).trimmed();
        if (teclas.contains(teclaAceptar()) && !esAceptar(texto))
            out << nombre + QStringLiteral(" answers ") + textoDe(teclaAceptar()) +
                       QStringLiteral(", which only an Aceptar answers");
        if (esCancelar(texto) && !teclas.contains(teclaCancelar()))
            out << nombre + QStringLiteral(" does not answer ") + textoDe(teclaCancelar());
    };
    for (const Rotulo& r : rotulosDe(ventana, comandos))
        if (!qobject_cast<QAction*>(r.quien)) comprueba(r.texto, {QKeySequence::mnemonic(r.texto)});
    for (QAction* a : comandos) comprueba(a->text(), a->shortcuts() << teclaDeComando(a));
    for (const auto& [k, quien] : atajosDe(ventana, comandos)) {
        const auto* a = qobject_cast<const QAction*>(quien);
        if (k == teclaAceptar()) comprueba(a ? a->text() : nombreDe(quien), {k});
    }
    return out;
}

}  // namespace

QKeySequence teclaDe(const QString& comando)
{
    for (const TeclaComando& t : kTeclas)
        if (comando == QString::fromUtf8(t.comando)) {
            const int tecla = t.letra >= 'A' ? Qt::Key_A + (t.letra - 'A') : Qt::Key_0 + (t.letra - '0');
            return QKeySequence(Qt::ALT | Qt::Key(tecla));
        }
    return {};
}

void teclaDelMenu(QAction* comando) { comando->setProperty(kDelMenu, true); }

QKeySequence teclaDeComando(const QAction* comando)
{
    return comando->property(kDelMenu).toBool() ? rutaDeMenus(comando) : teclaDe(comando->objectName());
}

QString conMarca(const QString& texto, const QKeySequence& tecla)
{
    QString limpio;
    for (qsizetype i = 0; i < texto.size(); ++i) {
        if (texto[i] != QLatin1Char('&')) {
            limpio += texto[i];
        } else if (i + 1 < texto.size() && texto[i + 1] == QLatin1Char('&')) {
            limpio += QStringLiteral("&&");
            ++i;
        }
    }
    if (!esTeclaDeLetra(tecla)) return limpio;
    const QChar letra(tecla[0].key());  // Qt's keys of letters and digits are their upper-case characters
    qsizetype en = -1;
    for (qsizetype i = 0; i < limpio.size(); ++i) {
        if (limpio[i].toUpper() != letra) continue;
        if (i == 0 || !limpio[i - 1].isLetterOrNumber()) {
            en = i;
            break;
        }
        if (en < 0) en = i;
    }
    if (en >= 0) limpio.insert(en, QLatin1Char('&'));
    return limpio;
}

void teclas(QWidget* widget)
{
    static constexpr const char* kVigilado = "surcanoTeclasVigilado";
    if (widget->property(kVigilado).toBool()) return;
    widget->setProperty(kVigilado, true);
    widget->installEventFilter(new TeclasAlMostrar(widget));
}

void marcaLibres(QWidget* ventana)
{
    const QList<QAction*> comandos = comandosDe(ventana);
    QList<Rotulo> rotulos = rotulosDe(ventana, comandos, true);
    const bool hayCancelar = conCancelar(rotulos, comandos);
    // "Aceptar" and "Cancelar" take their keys; a control that held one gives it up and marks another below.
    QSet<const Rotulo*> sinLaSuya;
    for (Rotulo& r : rotulos) {
        if (qobject_cast<QAction*>(r.quien)) continue;
        QString nuevo = r.texto;
        if (esAceptar(r.texto))
            nuevo = conMarca(r.texto, teclaAceptar());
        else if (esCancelar(r.texto))
            nuevo = conMarca(r.texto, teclaCancelar());
        else if (reservada(QKeySequence::mnemonic(r.texto), r.texto, hayCancelar))
            nuevo = conMarca(r.texto, {});
        if (nuevo == r.texto) continue;
        if (QKeySequence::mnemonic(nuevo).isEmpty()) sinLaSuya.insert(&r);
        r.cambia(nuevo);
        r.texto = nuevo;
    }
    QSet<QKeySequence> ocupadas;
    for (const Rotulo& r : rotulos) ocupadas.insert(QKeySequence::mnemonic(r.texto));
    for (const auto& tecla : atajosDe(ventana, comandos)) ocupadas.insert(tecla.first);
    for (QAction* a : comandos)
        for (const QKeySequence& k : a->shortcuts()) ocupadas.insert(k);
    for (const Rotulo& r : rotulos) {
        if ((!botonOPestana(r) && !sinLaSuya.contains(&r)) || !QKeySequence::mnemonic(r.texto).isEmpty()) continue;
        const QList<QKeySequence> libres = libresDe(r.texto, ocupadas, hayCancelar);
        if (libres.isEmpty()) continue;
        ocupadas.insert(libres.front());
        r.cambia(conMarca(r.texto, libres.front()));
    }
}

QStringList teclasEnConflicto(QWidget* ventana)
{
    const QList<QAction*> comandos = comandosDe(ventana);
    Teclas todas = otrasTeclas(ventana, comandos);
    QStringList out;
    for (QAction* a : comandos) {
        const QKeySequence k = teclaDeComando(a);
        if (k.isEmpty())
            out << nombreDe(a) + (a->property(kDelMenu).toBool() ? QStringLiteral(" is not reached by its menus")
                                                                 : QStringLiteral(" has no key in the table"));
        for (const QKeySequence& otra : a->shortcuts()) {
            todas.append({otra, a});
            if (otra != k && esTeclaDeLetra(otra))
                out << nombreDe(a) + QStringLiteral(" answers ") + textoDe(otra) + QStringLiteral(", not ") +
                           textoDe(k);
        }
        if (k.isEmpty()) continue;
        if (!a->shortcuts().contains(k) && !a->property(kDelMenu).toBool())
            out << nombreDe(a) + QStringLiteral(" does not answer ") + textoDe(k);
        if (!a->toolTip().endsWith(QStringLiteral("(") + textoDe(k) + QLatin1Char(')')))
            out << nombreDe(a) + QStringLiteral("'s tool tip does not name ") + textoDe(k);
    }
    const auto esComando = [&](const QObject* o) {
        return std::any_of(comandos.begin(), comandos.end(), [o](const QAction* a) { return a == o; });
    };
    for (qsizetype i = 0; i < todas.size(); ++i)
        for (qsizetype j = i + 1; j < todas.size(); ++j) {
            auto [k, quien] = todas[i];
            auto [otra, otro] = todas[j];
            if (k != otra || quien == otro) continue;
            if (esComando(otro)) std::swap(quien, otro);
            if (const QString pagina = paginaOcultaDe(otro); esComando(quien) && !pagina.isEmpty())
                out << nombreDe(otro) + QStringLiteral(", on the page ") + pagina + QStringLiteral(", hides ") +
                           textoDe(k) + QStringLiteral(" of ") + nombreDe(quien);
            else
                out << textoDe(k) + QStringLiteral(": ") + nombreDe(todas[i].second) + QStringLiteral(", ") +
                           nombreDe(todas[j].second);
        }
    out << sinLetra(ventana, comandos, todas) << aceptarYCancelar(ventana, comandos);
    return out;
}

}  // namespace Toolbar
