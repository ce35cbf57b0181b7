#pragma once

#include <QDialog>
#include <QHash>
#include <QMap>

#include "printing/preparacion_impresion.h"

class DataGrid;
class QAction;
class QLabel;
class QStatusBar;
class QTabWidget;
class QToolBar;
class RowEditor;
class cClaseDatosADO;
class cClaseDatosDAO;

// "Preparar para imprimir": the page counts, the document and plan checklists, last campaign's undeclared
// enclosures and the findings of one application; its save moves the application to "LISTA PARA IMPRIMIR".
class frmPrepImprimir : public QDialog {
    Q_OBJECT
public:
    frmPrepImprimir(cClaseDatosADO& datos, Prompter& prompter, QWidget* parent = nullptr);
    ~frmPrepImprimir() override;

    // Set by the gateway before Carga().
    QString LetCifNif;
    QString LetNombreSolicitante;
    QString LetSolicitud;
    cClaseDatosDAO* SetoSIGPAC = nullptr;
    QMap<QString, bool> banderasError;  // "LetError31" ... : any true keeps ID_Guardar disabled
    ProgressSink* progreso = nullptr;   // the application window's bar; its end hides it

    // The opening.
    void Carga();
    void pulsaHerramienta(const QString& id);
    // The save; true when the preparation was stored.
    bool Guardar();
    QAction* herramienta(const QString& id) const { return herramientas_.value(id); }
    const Impresion::Preparacion& preparacion() const { return p_; }
    bool cambiosPendientes() const { return cambios_; }

    QToolBar* tlbPrepararImprimir = nullptr;
    QTabWidget* vstPrepararImprimir = nullptr;
    DataGrid* dbgErrores = nullptr;
    DataGrid* jgrDocumento = nullptr;
    DataGrid* jgrCroquis = nullptr;
    DataGrid* jgrR38 = nullptr;
    QLabel* lblDocumentos = nullptr;
    QLabel* lblCroquis = nullptr;
    QLabel* lblSolicitante = nullptr;
    QLabel* lblNoSePodraPreparar = nullptr;  // why the save stays disabled, when an error flag is set
    QLabel* lblMensajes = nullptr;
    QLabel* lblSigpac = nullptr;
    QStatusBar* stbPrepararImprimir = nullptr;

protected:
    void reject() override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* paginaDocumentos();
    QWidget* paginaRecintos();
    void conectaRejillas();
    void ActivaGuardar();
    void ActivaMarcar();
    bool puedeSalir();
    void cargaDocumentos();
    void cargaCroquis();
    void cargaRecintos();
    void marcaDocumentos(bool invertir);
    void marcaCroquis(bool invertir);
    void compruebaAlegacion(int fila);
    void documentoCambiado(int fila);
    DataGrid* rejillaActiva() const;

    cClaseDatosADO& datos_;
    Prompter& prompter_;
    QHash<QString, QAction*> herramientas_;
    RowEditor* documentos_ = nullptr;
    RowEditor* croquis_ = nullptr;
    RowEditor* recintos_ = nullptr;
    Impresion::Preparacion p_;
    bool cambios_ = false;
    bool visitada_ = false;
    bool cargando_ = false;
    DataGrid* ultimaRejilla_ = nullptr;
};

namespace Impresion {
// The print preparation window in the registry (frmPrepImprimir).
void RegistraVentanaPreparacion();
}  // namespace Impresion
