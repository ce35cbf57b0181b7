#pragma once

#include <QDialog>
#include <QHash>
#include <memory>

#include "shell/db/funciones_consultas.h"

class DataGrid;
class Prompter;
class QAction;
class QProgressBar;
class QStatusBar;
class QToolBar;
class cClaseDatosADO;

// "Importar por puesto": the finished applications of the chosen capture workstations, each appended to its
// applicant and marked exported in its workstation.
class frmImportarporPuesto : public QDialog {
    Q_OBJECT
public:
    explicit frmImportarporPuesto(cClaseDatosADO& datos, Prompter* prompter = nullptr, QWidget* parent = nullptr);
    ~frmImportarporPuesto() override;

    QAction* herramienta(const QString& id) const { return herramientas_.value(id); }
    void Herramienta(const QString& id);
    void CargaPuestos();
    void ImportarporPuesto();
    bool Importado() const { return importado_; }

    DataGrid* jgrImportar = nullptr;
    QProgressBar* barTrabajando = nullptr;
    QToolBar* tlbImportar = nullptr;
    QStatusBar* stbImportar = nullptr;

protected:
    void reject() override;

private:
    cClaseDatosADO& datos_;
    std::unique_ptr<Prompter> propio_;
    Prompter* prompter_ = nullptr;
    QHash<QString, QAction*> herramientas_;
    Funciones::RowArray filas_;
    int numFilas_ = 0, numColumnas_ = 0;
    bool importado_ = false;
};
