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
class ReportSink;
class cClaseDatosADO;

// "Consulta de fichas por estado": the incidence sheets in one state, searched by CIF/NIF and printed.
class frmEstadoFichas : public QDialog {
    Q_OBJECT
public:
    frmEstadoFichas(cClaseDatosADO& datos, Prompter* prompter = nullptr, ReportSink* informes = nullptr,
                    QWidget* parent = nullptr);
    ~frmEstadoFichas() override;

    QAction* herramienta(const QString& id) const { return herramientas_.value(id); }
    void pulsaHerramienta(const QString& id);
    // Fills the grid with the sheets of the state chosen in the list.
    void CargaFichas();

    // The search window over the given SQL (leaves its row in Funciones::oResultadoBusqueda()): replaced by tests.
    std::function<void(const QString& origen)> busca;
    // Called when the window closes, so that the window behind it shows the sheets as they are now.
    std::function<void()> alCerrar;

    QComboBox* cboEstado = nullptr;
    DataGrid* jgrEstadoFichas = nullptr;
    QToolBar* tlbEstadoFichas = nullptr;
    QStatusBar* stbEstadoFichas = nullptr;

protected:
    void done(int r) override;

private:
    void buscar();

    cClaseDatosADO& datos_;
    std::unique_ptr<Prompter> propio_;
    std::unique_ptr<ReportSink> informesPropios_;
    Prompter* prompter_ = nullptr;
    ReportSink* informes_ = nullptr;
    QHash<QString, QAction*> herramientas_;
    Funciones::RowArray filas_;
    int numFilas_ = 0;
    int numColumnas_ = 0;
};
