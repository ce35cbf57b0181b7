#pragma once

#include <QDialog>
#include <QHash>
#include <functional>
#include <initializer_list>
#include <memory>
#include <span>

#include "shell/db/funciones_consultas.h"
#include "shell/ui/herramientas.h"

class DataGrid;
class Prompter;
class QAction;
class QProgressBar;
class QStatusBar;
class QToolBar;
class cClaseDatosADO;

// What the two windows that import from the capture workstations share: the toolbar, the frame (the body above
// the working bar, the help line and the status bar), the grid of the workstations read from the office, and the
// question before the chosen rows are imported.
class VentanaPuestos : public QDialog {
public:
    ~VentanaPuestos() override;

    QAction* herramienta(const QString& id) const { return herramientas_.value(id); }
    virtual void pulsaHerramienta(const QString& id) = 0;
    // Whether an import ran: the applicant register reads its list again.
    bool Importado() const { return importado_; }

    DataGrid* jgrImportar = nullptr;
    QProgressBar* barTrabajando = nullptr;
    QToolBar* tlbImportar = nullptr;
    QStatusBar* stbImportar = nullptr;

protected:
    VentanaPuestos(cClaseDatosADO& datos, Prompter* prompter, QWidget* parent);
    void reject() override;

    // The toolbar (the window's own tools in `grupos`) and the frame around the body's widget, which `cuerpo` makes
    // (jgrImportar among its widgets).
    void creaMarco(const QString& nombre, const QString& titulo, const QSize& tamano,
                   std::span<const Toolbar::Herramienta> propias,
                   std::initializer_list<std::initializer_list<const char*>> grupos,
                   const std::function<QWidget*()>& cuerpo);
    // The workstations into jgrImportar and puestos_.
    void leePuestos();
    // "Se ha seleccionado 1 <singular>", "Se han seleccionado n <plural>": true when answered OK.
    bool confirmaSeleccion(int n, const QString& singular, const QString& plural);

    cClaseDatosADO& datos_;
    std::unique_ptr<Prompter> propio_;
    Prompter* prompter_ = nullptr;
    QHash<QString, QAction*> herramientas_;
    Funciones::RowArray puestos_;
    int numFilas_ = 0, numColumnas_ = 0;
    bool importado_ = false;
};
