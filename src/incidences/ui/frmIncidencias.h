#pragma once

#include <QDialog>
#include <QHash>
#include <memory>

#include "incidences/fichas.h"
#include "incidences/ui/pagina_diagnostico.h"
#include "incidences/ui/pagina_lineas_ficha.h"
#include "shell/session/bloqueo_solicitante.h"

class DataGrid;
class PaginaListaFichas;
class PrinterChoice;
class Prompter;
class ReportSink;
class QAction;
class QLabel;
class QMenuBar;
class QLineEdit;
class QPlainTextEdit;
class QStatusBar;
class QTabWidget;
class QToolBar;
class RejillaLineasFicha;
class cClaseDatosADO;
class cClaseDatosDAO;

// "Fichas de incidencias": the applicants with diagnosed incidences and their sheets, the sheet's details, the
// diagnostic list from which incidences are put on the sheet, and its surface, livestock, other and nut lines.
// One widget per tab page (pagina_*.h); the rules live in the core (fichas.h, lista_fichas.h, composicion.h,
// guardar_ficha.h, lista_diagnostico.h, edicion_lineas.h).
class frmIncidencias : public QDialog, public ControlesDiagnostico {
    Q_OBJECT
public:
    explicit frmIncidencias(cClaseDatosADO& datos, Prompter* prompter = nullptr, QWidget* parent = nullptr);
    ~frmIncidencias() override;

    QAction* herramienta(const QString& id) const { return herramientas_.value(id); }
    // Runs a tool as its button or menu entry would.
    void pulsaHerramienta(const QString& id);

    // The procedures the other sheet commands build on.
    void CargaSolicitantes();
    bool CargaDatos();
    void RefrescaIncidencias(bool nueva, bool borrada, bool modificada);
    void CargaRecintos() { paginaDiagnostico_->CargaRecintos(); }
    void CargaDiagnostico() { paginaDiagnostico_->CargaDiagnostico(); }
    void CargaActual() { superficies_->Carga(); }
    void CargaCasActual() { cascara_->Carga(); }
    void CargaPropuesta(const QVariant& numVal, const QVariant& numDia)
    {
        superficies_->CargaPropuestas(numVal, numDia);
    }
    void CargaCasPropuesto(const QVariant& numVal, const QVariant& numDia)
    {
        cascara_->CargaPropuestas(numVal, numDia);
    }
    void CargaGanaderia() { ganaderia_->Carga(); }
    void CargaOtros() { otros_->Carga(); }
    void EstadoBotones(int modo);
    void MarcaCambios();
    void LimpiaDetalles();
    void Navegar(const QString& herramienta);
    bool CargaVariedades(const QString& producto) { return superficies_->CargaVariedades(producto); }
    void EdicionGanaderia() { ganaderia_->EdicionGanaderia(); }
    void NuevaPropuesta() { superficies_->NuevaPropuesta(); }
    void NuevaPropuestaCas() { cascara_->NuevaPropuesta(); }
    bool Guardar();
    // The commands of the toolbar.
    void Deshacer();
    void Borrar();
    void Buscar();
    void Notas();
    void DescripcionIncidencia();
    void ConsultaSigpac();
    // The print run of the list's current sheet: draft to the preview, final to the printer chosen once.
    void ImprimeFicha(bool borrador);
    // Where the print run goes; the preview window and the print dialog when not set.
    ReportSink* informes = nullptr;
    PrinterChoice* impresora = nullptr;
    QString carpetaDatos;  // the user's data folder when empty
    // The SIGPAC database the look-up opened last; kept until the window closes.
    cClaseDatosDAO* datosSigpac() const { return sigpac_.get(); }
    // The "Solucionar" box of a diagnostic row pressed: the composition rules; the box itself never changes.
    void SolucionarIncidencia(int fila);
    // Double click on a diagnostic row: its line on its tab.
    void IrALinea(int fila);

    bool hayCambios() const { return estado_.cambios; }
    bool modoNuevo() const { return estado_.ficha.nuevo; }
    int numeroFicha() const { return estado_.ficha.numero; }

    QTabWidget* vstIncidencias = nullptr;
    QToolBar* tlbIncidencias = nullptr;
    QMenuBar* mnuIncidencias = nullptr;
    QStatusBar* stbIncidencias = nullptr;
    QLabel* lblMensajes = nullptr;
    // General: the list page's
    QLineEdit* txtSolicitante = nullptr;
    QLineEdit* txtFicFichas = nullptr;
    QLineEdit* txtFicNumero = nullptr;
    DataGrid* jgrIncidencias = nullptr;
    // Detalles
    QLabel* lblSolicitante = nullptr;
    QPlainTextEdit* txtFicAlega = nullptr;
    QPlainTextEdit* txtFicDocAdj = nullptr;
    QLineEdit* txtFicFecReg = nullptr;
    // Diagnóstico: the page's controls (ControlesDiagnostico).
    // Line tabs
    RejillaLineasFicha* jgrActual = nullptr;
    RejillaLineasFicha* jgrPropuesta = nullptr;
    RejillaLineasFicha* jgrGanaderia = nullptr;
    RejillaLineasFicha* jgrOtros = nullptr;
    RejillaLineasFicha* jgrCasActual = nullptr;
    RejillaLineasFicha* jgrCasPropuesto = nullptr;

protected:
    void reject() override;
    void showEvent(QShowEvent* event) override;

private:
    PaginaLineasFicha* paginaLineas(Incidencias::RejillaFicha tipo, int pestana,
                                    const QList<QPair<QString, Incidencias::ListaValores>>& listas);
    void filaLista(int fila);
    void cambioPestana(int pestana);
    void cargaTodasLineas();
    QString cifNifFila() const;
    // Of the list's current row.
    QVariant valorLista(int columna) const;
    void error(const Error& e, const QString& procedimiento);
    RejillaLineasFicha* rejillaDe(Incidencias::RejillaFicha tipo) const;
    void creaMenus();
    // "ID_Insertarnuevo" on General or Detalles: a new sheet of the current row's applicant, begun on Detalles.
    void NuevaFicha();
    void borraFicha();
    void borraLinea(int pestana);
    bool eventFilter(QObject* objeto, QEvent* evento) override;

    cClaseDatosADO& datos_;
    std::unique_ptr<Prompter> propio_;
    Prompter* prompter_ = nullptr;
    QHash<QString, QAction*> herramientas_;
    PaginaListaFichas* paginaLista_ = nullptr;
    PaginaDiagnostico* paginaDiagnostico_ = nullptr;
    PaginaLineasFicha* superficies_ = nullptr;
    PaginaLineasFicha* ganaderia_ = nullptr;
    PaginaLineasFicha* otros_ = nullptr;
    PaginaLineasFicha* cascara_ = nullptr;
    EstadoFicha estado_;          // the sheet shown, its unsaved changes, the window's own changes
    BloqueoSolicitante bloqueo_;  // the applicant of the sheet shown
    QString nombre_;              // the applicant's name as the list shows it
    QVariant validacionFicha_;    // FFICNUMVAL of the sheet shown
    bool fechaCambiada_ = false;
    bool propio_cambio_ = false;  // the window changes the tab itself
    bool activado_ = false;
    int pestana_ = 0;
    std::unique_ptr<cClaseDatosDAO> sigpac_;
};
