#pragma once

#include <QDialog>
#include <QHash>
#include <QVariant>
#include <functional>
#include <memory>

#include "applications/editor_cabecera.h"
#include "shell/db/funciones_consultas.h"

class DataGrid;
class InstalledPrinters;
class PrinterChoice;
class PaginaAgroambientales;
class PaginaAyudas;
class PaginaCabecera;
class PaginaOtrosAgroambientales;
class PaginaOtrosDatos;
class Prompter;
class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QProgressBar;
class QPushButton;
class QStatusBar;
class QTabWidget;
class QToolBar;
class cClaseDatosADO;
class cClaseDatosDAO;

// "Mantenimiento de Solicitudes": the applications of the applicants the user sees, grouped by applicant, and on
// the further pages the header of the selected application. Its toolbar opens every form of an application.
class frmSolicitudes : public QDialog {
    Q_OBJECT
public:
    // Without a prompter the window answers with its own message boxes.
    explicit frmSolicitudes(cClaseDatosADO& datos, Prompter* prompter = nullptr, QWidget* parent = nullptr);
    ~frmSolicitudes() override;

    // ---- Public properties (the new-application dialog writes the three kinds)
    int& LetCopiando() { return editor_.LetCopiando; }
    bool& LetModifi() { return editor_.LetModifi; }
    bool& LetComplementariaRemolacha() { return editor_.LetComplementariaRemolacha; }
    void SetoSIGPAC(std::shared_ptr<cClaseDatosDAO> db) { sigpac_ = std::move(db); }

    // How the window shows its modal dialogs (the new-application dialog, the search, the notes); tests answer
    // them here.
    std::function<int(QDialog&)> muestraDialogo;
    // The farm notebook's printer and the installed printers it chooses among; tests give fakes, otherwise the
    // window uses the print dialog and the system's printers.
    PrinterChoice* impresora = nullptr;
    const InstalledPrinters* impresorasInstaladas = nullptr;

    // ---- Procedures
    enum class Refresco { Completo, Fila, Alta, Baja };
    void RefrescaSolicitudes(Refresco modo);
    void CargaListaSolicitudes();
    void HabilitaImpresion();
    void HabilitaBotones();
    void HabilitaPestanas();
    void Navegar(const QString& id);
    bool CargaDatosSolicitudes();
    // The row change of the list.
    void jgrSolicitudes_RowColChange();
    // The toolbar's command handler, by the tool's identifier.
    void tlbSolicitudes_ToolClick(const QString& id);
    QAction* herramienta(const QString& id) const;
    // The search's second half: the list moves to the applicant's first row.
    void AplicaBusqueda(const QString& cifNif);

    // State the commands and tests read.
    Solicitudes::EditorCabecera& editor() { return editor_; }
    int pestana() const;
    QString cifNifActual() const;
    QVariant solicitudActual() const;
    QString mensajeEstado() const;
    bool modificado() const { return editor_.sinGuardar; }

    // ---- Controls
    QToolBar* tlbSolicitudes = nullptr;
    QMenuBar* mnuSolicitudes = nullptr;
    QTabWidget* vstSolicitudes = nullptr;
    DataGrid* jgrSolicitudes = nullptr;
    QLineEdit *txtSolicitante = nullptr, *txtNumsolicitudes = nullptr, *txtNumsolicitud = nullptr;
    QPushButton *cmdSuperficies = nullptr, *cmdGanaderas = nullptr;
    PaginaAyudas* pagAyudas = nullptr;
    PaginaOtrosDatos* pagOtrosDatos = nullptr;
    PaginaAgroambientales* pagAgro = nullptr;
    PaginaOtrosAgroambientales* pagOtrosAgro = nullptr;
    QProgressBar* barTrabajando = nullptr;
    QLabel* lblMensajes = nullptr;
    QStatusBar* stbSolicitudes = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void creaHerramientas();
    QWidget* creaGeneral();
    void conectaPagina(PaginaCabecera* pagina);
    void pinta();
    void aplica(const ToolStates& pasos);
    void marca(const QString& id, bool on);
    void reporta(Error e, const QString& procedimiento);
    int dialogo(QDialog& d);

    // Tabs: the switch may be cancelled.
    void cambioPestana(int nueva);
    bool vstSolicitudes_Switch(int anterior, int nueva);
    void paginasDetalle(bool on);
    // A new application's page gives its first field the focus, so that its keys work without a Tab first.
    void enfocaPrimerCampo();

    // The list.
    QString valorFila(int columna) const;
    bool filaSolicitud() const;
    void rellenaFila(int fila, const QVariantList& columnas);
    void seleccionaPrimeraDe(const QString& cifNif);

    // Commands.
    bool dejaCambios();
    // The preparation and the graphic declaration's import work on the application as it is saved: changes still on
    // the pages are saved first (Yes) or left (No); Cancel drops the command. The question names the command (its
    // identifier). False when it does not go on.
    bool guardaAntesDe(const QString& id);
    void comandoGuardar(bool nuevoDespues);
    void comandoDeshacer();
    void comandoInsertar();
    void comandoBorrar();
    void comandoBuscar();
    void comandoActualizar();
    void comandoNotas();
    void comandoSubventana(const QString& id);
    void comandoCuaderno();
    void comandoAdi();
    void comandoBajasTraslados(const QString& id);
    QString abreComplementaria(const std::function<bool(const QString&, Error&)>& puede, const QString& noPuede,
                               const QString& entrada, const QVariantMap& propiedades);
    void comandoAlegaInc();
    // The declaration (ID_Superficie, cmdSuperficies, ID_ImpDeclaracionGrafica) and the print preparation
    // (ID_PrepImprimir) through the gateway, then the list and header read again.
    void IrAForm(const QString& id);
    // Runs abre under the applicant's lock: from the list it is taken (with messages) and released after; on a
    // detail page the window holds it already. False when the lock was refused.
    bool conBloqueo(const std::function<void()>& abre);
    // After a sub-window on a detail page: the header as it is stored now, so that its save checks against what
    // the sub-window wrote and not against the load before it.
    void releeCabecera();
    void muestraDeNuevo(bool leer);
    // The applicant and application number over each header page.
    void rotulaPaginas();

    cClaseDatosADO& datos_;
    std::unique_ptr<Prompter> propio_;
    Prompter* prompter_;
    std::shared_ptr<cClaseDatosDAO> sigpac_;
    Solicitudes::EditorCabecera editor_;
    QHash<QString, QAction*> herramientas_;
    QMenu* mnuFlotante_ = nullptr;

    Funciones::RowArray aSolicitudes_;
    int numSolicitudes_ = 0;  // the current applicant's applications
    bool bCargandoLista_ = false;
    bool bRefrescando_ = false;
    bool bCambiandoPestana_ = false;
    bool bPrimeraActivacion_ = false;
    int pestanaAnterior_ = 0;
};
