#pragma once

#include <QDialog>
#include <QHash>
#include <QList>
#include <functional>
#include <span>

#include "shell/text/error.h"
#include "shell/text/row_editor.h"
#include "shell/text/tool_state.h"
#include "shell/ui/herramientas.h"

class DataGrid;
class Prompter;
class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QToolBar;
class QVBoxLayout;
class cClaseDatosADO;
struct GridColumn;

namespace Complementarias {
struct Guardado;
}

// The tools of the scheme windows' toolbars, by identifier, with their captions.
namespace HerramientasComplementarias {
inline constexpr Toolbar::Herramienta kSalir{"ID_Salir", "&Salir", "", QStyle::SP_DialogCloseButton};
inline constexpr Toolbar::Herramienta kAtras{"ID_Atras", "Atrás", "", QStyle::SP_ArrowBack};
inline constexpr Toolbar::Herramienta kGuardar{"ID_Guardar_Cerrar", "&Guardar", "", QStyle::SP_DialogSaveButton};
inline constexpr Toolbar::Herramienta kGuardarNuevo{"ID_Guardar_Nuevo", "Guardar y nue&vo", "",
                                                    QStyle::SP_DialogSaveButton};
inline constexpr Toolbar::Herramienta kDeshacer{"ID_Deshacer", "&Deshacer", "", QStyle::SP_DialogResetButton};
inline constexpr Toolbar::Herramienta kBorrar{"ID_Borrar", "&Borrar ", "Anular", QStyle::SP_TrashIcon};
inline constexpr Toolbar::Herramienta kInsertar{"ID_Insertar", "Insertar", "", QStyle::SP_FileIcon};
inline constexpr Toolbar::Herramienta kInsertarNuevo{"ID_Insertarnuevo", "Insertar nue&vo", "", QStyle::SP_FileIcon};
}  // namespace HerramientasComplementarias

// The frame every scheme window of an application is built on: caption and saved position, the toolbar acting by
// tool identifier, the modified flag with its load guard and the tool states, the help line, undo, the closing
// question (asked once, however the window is closed), CIF/NIF fields checked as they are left, list-and-detail grids
// and in-memory line grids. A window gives its controls, its load, save and delete, and the tools that depend on
// what it has stored.
class VentanaComplementaria : public QDialog {
    Q_OBJECT
public:
    ~VentanaComplementaria() override;

    QString LetCifNif;
    QString LetSolicitud;  // as the callers give it: the number as text

    // The load: position and help texts, then the window's data under the guard and the tool states of an unchanged
    // window. A failure goes through the error path as "Load".
    void Carga();
    // The toolbar: a tool acts by its identifier; a disabled one does nothing.
    void pulsaHerramienta(const QString& id);
    QAction* herramienta(const QString& id) const { return herramientas_.value(id); }
    bool modificado() const { return modificado_; }
    // Holding new data after a delete: save and undo stay on while the window is unchanged.
    bool datosNuevos() const { return datosNuevos_; }

    QToolBar* barra = nullptr;
    QLabel* lblMensajes = nullptr;  // the help line; none in a window without one

protected:
    VentanaComplementaria(cClaseDatosADO& datos, Prompter& prompter, const QString& nombre, const QString& titulo,
                          std::span<const Toolbar::Herramienta> herramientas, bool lineaAyuda, QWidget* parent);

    // The application number given in LetSolicitud.
    int solicitud() const;
    // Where the window lays out its controls, between the toolbar and the help line.
    QVBoxLayout* cuerpo() const { return cuerpo_; }

    // The window's value lists and data, shown under the guard. A failed read is left in error.
    virtual void cargaDatos(Error& error) = 0;
    // The save (tool "ID_Guardar_Cerrar", and "ID_Guardar_Nuevo" before nuevaLinea); true when it went through, and
    // then the window's copy of what is stored is current.
    virtual bool guarda() = 0;
    virtual void borra() {}
    virtual void nuevaLinea() {}
    // Undo once the question is answered (or not needed): reads the data again unless the window clears a new line.
    virtual void deshaz() { recarga(); }
    // Tools the frame does not handle.
    virtual void herramientaPropia(const QString&) {}
    // Tools that depend on what is stored, for the unchanged window.
    virtual ToolStates herramientasDatos() const { return {}; }
    // Tools a change turns off or on, besides save and undo (a report that prints what is stored).
    virtual ToolStates herramientasCambios() const { return {}; }
    virtual bool preguntaAlCerrar() const { return true; }
    // Whether the window's saves and deletes write the application's content, which a closed application refuses:
    // the frame then offers no tool that writes. A window whose data may change on a closed one says false.
    virtual bool escribeEnSolicitud() const { return true; }
    // The control that takes the focus when the window opens; none: Qt's choice.
    virtual QWidget* primerControl() const { return nullptr; }

    // The user's changes of these controls mark the window modified.
    void vigila(QLineEdit* campo);
    void vigila(QCheckBox* casilla);
    void vigila(QComboBox* lista);
    // A user change: unless the guard is on or the window is modified already, it becomes modified.
    void marcaModificado();
    // After a load, a save, an undo or a delete: unchanged, with the tool states of what is stored.
    void sinCambios();
    // The tool states again, after the window's own state changed (a line added or deleted): those of a modified
    // window (which win over the window's own) or of an unchanged one, with the window's own.
    void refrescaHerramientas();
    void setDatosNuevos(bool on) { datosNuevos_ = on; }
    // Reads the data again and sets the window unchanged, without asking.
    void recarga();

    // Held while the window fills its own controls: their changes do not count as the user's.
    class Guardia {
    public:
        explicit Guardia(VentanaComplementaria& v) : v_(v), antes_(v.cargando_) { v.cargando_ = true; }
        ~Guardia() { v_.cargando_ = antes_; }
        Guardia(const Guardia&) = delete;
        Guardia& operator=(const Guardia&) = delete;

    private:
        VentanaComplementaria& v_;
        bool antes_;
    };
    bool cargando() const { return cargando_; }
    bool guardando() const { return guardando_; }

    // The control's help text, shown in the help line while it has the focus.
    void ayuda(QWidget* control, const QString& texto);
    // A CIF/NIF field: nine characters in capitals, checked with its messages as it is left (empty passes);
    // soloEmpresa also refuses a valid NIF ("El dato introducido es un NIF , debe introducir un CIF"). A failure keeps
    // the focus in the field.
    void campoCif(QLineEdit* campo, bool soloEmpresa);
    // The check a field makes as the user leaves it (Tab, a click, a shortcut); a failure keeps the focus in the
    // field. It is also the field's pending check: a save made while the field has the focus runs it first and
    // stops when it fails.
    void alSalir(QLineEdit* campo, std::function<bool()> comprueba);
    // A check box whose caption is broken into lines no wider than ancho pixels; its changes mark the window
    // modified.
    QCheckBox* casilla(QWidget* padre, const char* nombre, const QString& titulo, int ancho = 0);
    // The same with the window's own check of the text (its messages shown by it).
    void campoCif(QLineEdit* campo, std::function<bool(const QString&)> comprueba);
    // alSalir with a check of the field's text.
    void compruebaAlSalir(QLineEdit* campo, std::function<bool(const QString&)> comprueba);

    // The end of a core save or delete: a failure goes through the error path under the window's name and the
    // procedure. True when it went through.
    bool termina(const Complementarias::Guardado& g, const char* procedimiento);
    void informa(Error e, const char* procedimiento);

    // A list of stored lines (list-and-detail windows): its layout kept under its name, at most four groupings (a
    // fifth refused with a beep and "Sólo se permite agrupar por cuatro campos diferentes"), a heading click sorts by
    // that column alone; Delete acts as "ID_Borrar", Insert as "ID_Insertarnuevo", Enter does nothing.
    DataGrid* creaLista(QWidget* padre, const QString& nombre, const QList<GridColumn>& columnas);
    // Its lines from the named query of the application, with the stored layout applied.
    bool cargaLista(DataGrid* lista, const QString& consulta);
    // A line saved: appended and gone to (nueva) or written over the current row, without loading it again.
    void refrescaLista(DataGrid* lista, const QVariantList& valores, bool nueva);
    // A line deleted: its row out of the list, the next one (or the last) current.
    void quitaDeLista(DataGrid* lista, int fila);
    // The question before a line is deleted, after a beep.
    bool confirmaBorrarLinea();
    // An in-memory line grid on the editor: editing marks the window modified; leaving a changed row runs the
    // window's own check (propia) and then, while the window is modified and not saving, the unsaved-changes
    // question: Yes gives the changes up and reads the data again, No keeps the row.
    DataGrid* creaLineas(QWidget* padre, const QString& nombre, const QList<GridColumn>& columnas, RowEditor* editor,
                         RowEditor::RowCheck propia);

    void reject() override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    cClaseDatosADO& datos_;
    Prompter& prompter_;

private:
    void Deshacer();
    void guardaDesdeHerramienta(bool yNueva);
    void aplica(const ToolStates& estados);
    // The pending check of the field that has the focus; true when it has none or it passes.
    bool compruebaPendiente();

    QHash<QString, QAction*> herramientas_;
    QVBoxLayout* cuerpo_ = nullptr;
    QHash<QObject*, std::function<bool()>> alSalir_;  // field -> its check as it is left
    QList<QObject*> listas_;
    bool modificado_ = false;
    bool cargando_ = false;
    bool guardando_ = false;
    bool datosNuevos_ = false;
    bool comprobando_ = false;
    bool cerrada_ = false;  // the application was closed when the window loaded
};
