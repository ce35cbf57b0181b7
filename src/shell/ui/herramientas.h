#pragma once

#include <QHash>
#include <QKeySequence>
#include <QStyle>

#include <functional>
#include <initializer_list>
#include <span>

class QAction;
class QMenuBar;
class QToolBar;
class QWidget;

namespace Toolbar {

// One tool of a window's table: identifier, caption, tool tip (empty: none of its own) and the standard picture
// used when the program has none for the identifier (kSinIcono: none).
struct Herramienta {
    const char* id;
    const char* texto;
    const char* ayuda;
    QStyle::StandardPixmap icono;
};

// A tool shown by its caption alone where the program has no picture of its own for it.
inline constexpr QStyle::StandardPixmap kSinIcono = QStyle::SP_CustomBase;

struct OpcionesHerramientas {
    bool salirEstandar = false;  // "ID_Salir" keeps the standard picture
    bool ayudaDelTexto = false;  // a tool without a tool tip takes its caption as one
};

// The editing tools of the maintenance windows (save, save and new, undo, insert, delete, search, refresh, print,
// exit) with the captions most of them give them; a window that words one otherwise names it again in its own
// table.
inline constexpr Herramienta kHerramientasEdicion[] = {
    {"ID_Guardar_Cerrar", "&Guardar", "Guardar", QStyle::SP_DialogSaveButton},
    {"ID_Guardar_Nuevo", "Guardar y nue&vo", "Guardar y nuevo", QStyle::SP_DialogApplyButton},
    {"ID_Deshacer", "&Deshacer", "Deshacer", QStyle::SP_DialogResetButton},
    {"ID_Insertarnuevo", "Insertar nue&vo", "Insertar registro", QStyle::SP_FileIcon},
    {"ID_Borrar", "&Borrar ", "Anular", QStyle::SP_TrashIcon},
    {"ID_Buscar", "&Buscar ... ", "Buscar", QStyle::SP_FileDialogContentsView},
    {"ID_Actualizar", "Actuali&zar", "Actualizar filas", QStyle::SP_BrowserReload},
    {"ID_Imprimir", "&Imprimir ...", "Imprimir", QStyle::SP_FileDialogDetailedView},
    {"ID_Salir", "&Salir", "", QStyle::SP_DialogCloseButton},
};

// The record and row tools: first, previous, next and last record, the two row buttons and their menus' entries.
inline constexpr Herramienta kHerramientasFilas[] = {
    {"ID_Primerregistro", "&Primer registro", "", QStyle::SP_MediaSkipBackward},
    {"ID_Anterior", "&Anterior", "", QStyle::SP_MediaSeekBackward},
    {"ID_Siguiente", "&Siguiente", "", QStyle::SP_MediaSeekForward},
    {"ID_Ultimo", "Últi&mo ", "", QStyle::SP_MediaSkipForward},
    {"ID_Fila_Anterior", "Fila anterior", "Fila anterior", QStyle::SP_ArrowLeft},
    {"ID_Fila_Siguiente", "Fila siguiente", "Fila siguiente", QStyle::SP_ArrowRight},
    {"ID_Filaanterior", "Fila anterior", "", QStyle::SP_ArrowLeft},
    {"ID_Primerafila", "Primera fila", "", QStyle::SP_MediaSkipBackward},
    {"ID_Siguientefila", "Siguiente fila", "", QStyle::SP_ArrowRight},
    {"ID_Ultimafila", "Ultima fila", "", QStyle::SP_MediaSkipForward},
};

// The window's actions, by identifier, each calling pulsada with its identifier.
QHash<QString, QAction*> crea(QWidget* ventana, std::span<const Herramienta> tabla,
                              const std::function<void(const QString&)>& pulsada, OpcionesHerramientas opciones = {});
// The same from several tables in their order; a tool named again by a later table takes that table's caption,
// tool tip and picture.
QHash<QString, QAction*> crea(QWidget* ventana, std::initializer_list<std::span<const Herramienta>> tablas,
                              const std::function<void(const QString&)>& pulsada, OpcionesHerramientas opciones = {});

// How a bar shows its tools: pictures alone, 20 pixels high, unless a window shows them otherwise.
struct FormaBarra {
    Qt::ToolButtonStyle estilo = Qt::ToolButtonIconOnly;
    int lado = 20;  // the pictures' side; 0: the style's own
};

// A window's toolbar.
QToolBar* creaBarra(QWidget* ventana, const QString& nombre, const QString& titulo = {}, FormaBarra forma = {});
// Adds groups of tools, a separator after each (after the last one too with separadorFinal); a tool with a menu
// gets its drop-down arrow beside the button.
void agrupa(QToolBar* barra, const QHash<QString, QAction*>& acciones,
            std::initializer_list<std::initializer_list<const char*>> grupos, bool separadorFinal);
// Shows each separator of the bar that stands between two visible tools, once, and hides the others (a group whose
// tools are all hidden leaves no separator of its own).
void ajustaSeparadores(QToolBar* barra);
// Adds the tools of a table in its order, without separators.
void anadeTabla(QToolBar* barra, const QHash<QString, QAction*>& acciones, std::span<const Herramienta> tabla);
// The menu bar of a list window: "Archivo" with these tools, a separator and "ID_Salir"; "Edición" with these;
// "Registros", "Ir a" with the first, previous, next and last record.
QMenuBar* menuLista(QWidget* ventana, const QString& nombre, const QHash<QString, QAction*>& acciones,
                    std::initializer_list<const char*> archivo, std::initializer_list<const char*> edicion);
// Ctrl+G saves and Ctrl+B searches.
void atajosEdicion(const QHash<QString, QAction*>& acciones);

// Every command of the toolbars of the widget's window answers the key the program's one table gives it, Alt and a
// letter, which its caption marks where it has the letter and its tool tip names; a button, label, frame, tab or menu
// of the window whose letter a command or another control answers marks another letter of its caption. Keys a
// command has already (function keys) stay. Done when the widget first shows and the window has all its controls,
// and for a command added to a bar later; what is left in conflict is warned of (teclasEnConflicto). crea and
// creaBarra call it; a window that builds its toolbar otherwise calls it on the bar.
void teclas(QWidget* widget);
// The key the table gives the command (its "ID_" identifier or, for the report preview's tools, their names); none
// when the table does not name it.
QKeySequence teclaDe(const QString& comando);
// The command is reached through its window's menu bar instead of by the table's key: Alt and the letter of its menu,
// then its own letter, which its tool tip names. For the main window, whose menus keep the letters the clerks know,
// so that its exit is not one key away.
void teclaDelMenu(QAction* comando);
// The keys that reach the command: its menus' where teclaDelMenu asked for them, the table's otherwise.
QKeySequence teclaDeComando(const QAction* comando);
// The caption with its mark ("&") on the key's letter, at the start of a word where one begins with it; without a
// mark when the caption lacks the letter.
QString conMarca(const QString& texto, const QKeySequence& tecla);
// Each push button and tab of the window, shown or hidden, that marks no letter marks the first of its caption no other
// control answers: for Qt's own dialogs, whose captions the program does not write.
void marcaLibres(QWidget* ventana);
// What keeps the window's keys from being the table's and the window's own: a command of its toolbars that the table
// does not name (or its menus do not reach), that does not answer the table's key or answers another letter, or whose
// tool tip does not name its key; any key two controls of the window answer (commands, buttons, labels with a buddy,
// frames, tabs, menu bars, shortcuts); and a push button or tab that marks no letter though one of its caption's is
// free. Empty when there is none.
QStringList teclasEnConflicto(QWidget* ventana);

}  // namespace Toolbar
