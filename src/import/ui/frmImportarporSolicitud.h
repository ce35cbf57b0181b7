#pragma once

#include <QDialog>
#include <QHash>
#include <functional>
#include <memory>

#include "import/importar_puesto.h"
#include "shell/db/funciones_consultas.h"

class DataGrid;
class Prompter;
class QAction;
class QProgressBar;
class QStatusBar;
class QTabWidget;
class QToolBar;
class cClaseDatosADO;
class cClaseDatosDAO;

// "Importar por solicitud": the workstations on the first tab; the second lists the finished applications of the
// chosen one, and the selected ones are appended to their applicants (they stay finished in the workstation).
class frmImportarporSolicitud : public QDialog {
    Q_OBJECT
public:
    explicit frmImportarporSolicitud(cClaseDatosADO& datos, Prompter* prompter = nullptr, QWidget* parent = nullptr);
    ~frmImportarporSolicitud() override;

    QAction* herramienta(const QString& id) const { return herramientas_.value(id); }
    void Herramienta(const QString& id);
    void CargaPuestos();
    void CargaSolicitudes();
    void ImportarporSolicitud();
    void CierraOrigen();
    bool Importado() const { return importado_; }

    std::function<void(const QString& origen)> busca;

    QTabWidget* tabImportar = nullptr;
    DataGrid* jgrImportar = nullptr;
    DataGrid* jgrSolicitudes = nullptr;
    QProgressBar* barTrabajando = nullptr;
    QToolBar* tlbImportar = nullptr;
    QStatusBar* stbImportar = nullptr;

protected:
    void reject() override;

private:
    void PreCargarSolicitudes(const QString& carpeta);
    void pestanaCambiada(int pestana);
    void buscar();
    DataGrid* gridActual() const;

    cClaseDatosADO& datos_;
    std::unique_ptr<Prompter> propio_;
    Prompter* prompter_ = nullptr;
    QHash<QString, QAction*> herramientas_;
    Funciones::RowArray puestos_;
    int numFilas_ = 0, numColumnas_ = 0;
    std::unique_ptr<cClaseDatosDAO> origen_;
    QList<Importar::SolicitudPuesto> precarga_;
    bool importado_ = false;
};
