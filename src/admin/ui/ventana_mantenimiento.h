#pragma once

#include <QDialog>
#include <QHash>
#include <functional>
#include <memory>

#include "shell/db/funciones_consultas.h"

class DataGrid;
class Prompter;
class QAction;
class QLabel;
class QStatusBar;
class QToolBar;
class QVBoxLayout;
class QWidget;
class cClaseDatosADO;
struct GridColumn;

// What the users and workstations windows share: the toolbar with its three states (modified, clean, record
// kind), the list from a named query in a grid, navigation, search, reload, the unsaved-changes question, and the
// help line and status bar. A window adds its boxes and its own load, new, save and delete.
class VentanaMantenimiento : public QDialog {
    Q_OBJECT
public:
    // ---- Tools and flags
    QAction* herramienta(const QString& id) const { return herramientas_.value(id); }
    bool Modificado() const { return modificado_; }
    bool Nuevo() const { return nuevo_; }
    // Runs a tool as its button would.
    virtual void pulsaHerramienta(const QString& id);

    DataGrid* grid() const { return grid_; }
    QStatusBar* barraEstado() const { return stb_; }

protected:
    // objectName of the window, of its toolbar and grid, the named query of the list and the search's SQL.
    VentanaMantenimiento(cClaseDatosADO& datos, Prompter* prompter, QWidget* parent, const QString& nombre,
                         const QString& titulo, const QString& barra, const QString& rejilla,
                         const QList<GridColumn>& columnas, const QString& consulta, const QString& busqueda);
    ~VentanaMantenimiento() override;

    // Where the window puts its boxes (under the grid).
    QVBoxLayout* cuerpo() const { return cuerpo_; }
    // Called once the boxes exist: any change in them marks the window modified.
    void conectaCambios(QWidget* marco);
    // Opening: the list, the grid's layout, the first row loaded.
    void Inicia();

    // The hooks of each window.
    virtual void CargaDatos() = 0;                   // the grid's current row into the boxes
    virtual void NuevoRegistro() = 0;                // empty boxes for a new row
    virtual bool PuedeInsertar() { return true; }    // before ID_Insertarnuevo
    virtual bool Guardar() = 0;                      // checks and saves the boxes
    virtual bool Borrar(const QString& codigo) = 0;  // deletes the row of that code
    virtual void Imprimir() {}
    virtual QWidget* campoCodigo() const = 0;          // focused for a new row
    virtual QString codigoGuardado() const = 0;        // the saved row's code, to find it in the list again
    virtual bool SigueNuevo() const { return false; }  // a save in new-row mode leaves the window in it

    // The toolbar states: modified (1), clean (2), record kind (0).
    void Estado(int estado);
    // The end of a row's load: the tools of a row read, or a new row where none was; the boxes clean.
    void FinCarga(bool leida);
    void MarcaModificado();
    void Limpia() { modificado_ = false; }
    void SetNuevo(bool nuevo) { nuevo_ = nuevo; }
    // Raised while a row is loaded so that the boxes' change events do not count.
    void SetCargando(bool on) { modificado_ = on; }

    void CargaLista();
    // The list's column that identifies a row (the first unless a window says otherwise).
    void setColumnaCodigo(int columna) { columnaCodigo_ = columna; }
    // Makes the list row whose code is given current; false when none holds it.
    bool VaACodigo(const QString& codigo);
    QString codigoActual() const;

    cClaseDatosADO& datos_;
    Prompter* prompter_ = nullptr;
    QLabel* lblMensajes = nullptr;

    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void creaHerramientas(const QString& barra);
    bool preguntaSalir();
    void guarda(bool yNuevo);
    void borra();
    void navega(const QString& id);
    void busca();
    void refresca();

    std::unique_ptr<Prompter> propio_;
    QHash<QString, QAction*> herramientas_;
    QToolBar* tlb_ = nullptr;
    DataGrid* grid_ = nullptr;
    QStatusBar* stb_ = nullptr;
    QVBoxLayout* cuerpo_ = nullptr;
    QString consulta_;
    QString busqueda_;
    Funciones::RowArray lista_;
    bool modificado_ = false;
    bool nuevo_ = false;
    int columnaCodigo_ = 0;
    bool recargando_ = false;
    bool cerrando_ = false;
};
