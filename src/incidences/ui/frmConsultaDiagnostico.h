#pragma once

#include <QDialog>
#include <QHash>
#include <functional>
#include <memory>

#include "shell/db/funciones_consultas.h"

class DataGrid;
class Prompter;
class QAction;
class QComboBox;
class QStatusBar;
class QToolBar;
class cClaseDatosADO;

// "Consulta de ficheros de diagnóstico": the stored incidences of one validation, or of all, with the applicant's
// name; search by CIF/NIF, the description of an incidence and the incidence listings.
class frmConsultaDiagnostico : public QDialog {
    Q_OBJECT
public:
    explicit frmConsultaDiagnostico(cClaseDatosADO& datos, Prompter* prompter = nullptr, QWidget* parent = nullptr);
    ~frmConsultaDiagnostico() override;

    QAction* herramienta(const QString& id) const { return herramientas_.value(id); }
    // Runs a tool as its button or menu entry would.
    void pulsaHerramienta(const QString& id);
    // Fills the grid for the validation chosen in the list.
    void CargaJgrDiagnostico();

    // The search window over the given SQL, which leaves its chosen row in Funciones::oResultadoBusqueda(), and
    // an entry point of another window by name with its properties: replaced by tests.
    std::function<void(const QString& origen)> busca;
    std::function<void(const QString& entrada, const QVariantMap& propiedades)> abreEntrada;

    QComboBox* cboNumVal = nullptr;
    DataGrid* jgrDiagnostico = nullptr;
    QToolBar* tlbDiagnostico = nullptr;
    QStatusBar* stbDiagnostico = nullptr;

protected:
    void reject() override;

private:
    void buscar();

    cClaseDatosADO& datos_;
    std::unique_ptr<Prompter> propio_;
    Prompter* prompter_ = nullptr;
    QHash<QString, QAction*> herramientas_;
    Funciones::RowArray filas_;
    int numFilas_ = 0;
    int numColumnas_ = 0;
};
