#pragma once

#include <QDialog>
#include <QHash>
#include <functional>
#include <memory>

#include "shell/db/funciones_consultas.h"

class DataGrid;
class Prompter;
class QAction;
class QMenuBar;
class QStatusBar;
class QToolBar;
class ReportSink;
class cClaseDatosADO;
namespace Administracion {
struct FicheroMaestro;
struct RangoMaestro;
}  // namespace Administracion

// A read-only browser of one reference table (comarcas, municipalities, crops, varieties, breeds or banks): its rows
// in a grid whose layout is kept, row movement, search and its listing. Which table, and how it is searched and
// printed, comes from the browser's row of Administracion::FicherosMaestros().
class frmMaestro : public QDialog {
    Q_OBJECT
public:
    frmMaestro(const Administracion::FicheroMaestro& maestro, cClaseDatosADO& datos, Prompter* prompter = nullptr,
               ReportSink* informes = nullptr, QWidget* parent = nullptr);
    ~frmMaestro() override;

    QAction* herramienta(const QString& id) const { return herramientas_.value(id); }
    // Runs a tool as its button or menu entry would.
    void pulsaHerramienta(const QString& id);

    // The search window over the given SQL, which leaves its chosen row in Funciones::oResultadoBusqueda(); the
    // range dialog of a listing. Replaced by tests.
    std::function<void(const QString& origen)> busca;
    std::function<void(const Administracion::RangoMaestro& rango)> pideRango;

    DataGrid* rejilla = nullptr;
    QToolBar* barra = nullptr;
    QMenuBar* menu = nullptr;
    QStatusBar* estado = nullptr;

protected:
    void reject() override;

private:
    void creaHerramientas();
    void buscar();
    void imprimir();

    const Administracion::FicheroMaestro& maestro_;
    cClaseDatosADO& datos_;
    std::unique_ptr<Prompter> prompterPropio_;
    std::unique_ptr<ReportSink> informesPropios_;
    Prompter* prompter_ = nullptr;
    ReportSink* informes_ = nullptr;
    QHash<QString, QAction*> herramientas_;
    Funciones::RowArray filas_;
    int numFilas_ = 0;
    int numColumnas_ = 0;
};
