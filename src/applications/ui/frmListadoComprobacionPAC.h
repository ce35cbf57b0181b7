#pragma once

#include <QDialog>
#include <QHash>
#include <memory>

#include "applications/comprobacion_solicitud.h"
#include "shell/db/funciones_consultas.h"

class DataGrid;
class Prompter;
class QAction;
class QLabel;
class QStatusBar;
class QTabWidget;
class QToolBar;
class cClaseDatosADO;

// "Consulta de errores y listado de comprobación": one application's errors as the last validation left them, the
// documents and plans its print preparation recorded, and its allegation texts, read-only.
class frmListadoComprobacionPAC : public QDialog {
    Q_OBJECT
public:
    frmListadoComprobacionPAC(cClaseDatosADO& datos, Prompter* prompter = nullptr, QWidget* parent = nullptr);
    ~frmListadoComprobacionPAC() override;

    // Set before Carga().
    QString LetCifNif;
    QString LetNombreSolicitante;
    QString LetSolicitud;

    // What the window does when it loads.
    void Carga();
    void pulsaHerramienta(const QString& id);
    QAction* herramienta(const QString& id) const { return herramientas_.value(id); }
    const Solicitudes::Alegaciones& alegaciones() const { return alegaciones_; }

    QLabel* lblSolicitante = nullptr;
    QTabWidget* tabComprobacion = nullptr;
    DataGrid* dbgErrores = nullptr;
    DataGrid* jgrDocumento = nullptr;
    DataGrid* jgrCroquis = nullptr;
    DataGrid* jgrR38 = nullptr;
    QToolBar* tlbComprobacion = nullptr;
    QStatusBar* stbComprobacion = nullptr;

protected:
    void reject() override;

private:
    void muestraAlegaciones();
    DataGrid* gridActivo() const;

    cClaseDatosADO& datos_;
    std::unique_ptr<Prompter> prompterPropio_;
    Prompter* prompter_ = nullptr;
    QHash<QString, QAction*> herramientas_;
    Solicitudes::Alegaciones alegaciones_;
    Funciones::RowArray errores_, documentos_, croquis_;
};
