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
class QMenuBar;
class QStatusBar;
class QToolBar;
class ReportSink;
class cClaseDatosADO;

// "Consulta de solicitudes por estado": every application of the database in the chosen state, with search, row
// movement, the grid's saved layout and the printed listing. It writes nothing but its layout settings.
class frmEstSolPAC : public QDialog {
    Q_OBJECT
public:
    frmEstSolPAC(cClaseDatosADO& datos, Prompter* prompter = nullptr, ReportSink* informes = nullptr,
                 QWidget* parent = nullptr);
    ~frmEstSolPAC() override;

    void CargaEstadoSolicitudes();
    void ImprimeEstadoSolicitudes();
    void NavegaEstadoSolicitudes(const QString& herramienta);
    // Runs a tool as its button or menu entry would.
    void pulsaHerramienta(const QString& id);
    QAction* herramienta(const QString& id) const { return herramientas_.value(id); }

    // The search window: the CIF/NIF of the chosen row, empty when none was chosen. Replaced by tests.
    std::function<QString(const QString& origen)> busca;

    QComboBox* cboEstado = nullptr;
    DataGrid* jgrEstadoSolicitudes = nullptr;
    QToolBar* tlbEstadoSolicitudes = nullptr;
    QMenuBar* mnuEstadoSolicitudes = nullptr;
    QStatusBar* stbEstadoSolicitudes = nullptr;

protected:
    void reject() override;

private:
    void creaHerramientas();
    void buscar();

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
