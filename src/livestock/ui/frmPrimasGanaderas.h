#pragma once

#include <QDialog>
#include <QHash>
#include <array>
#include <memory>

#include "livestock/estado_ganaderas.h"
#include "livestock/guardar_ganaderas.h"
#include "shell/text/row_editor.h"

class PaginaGanadera;
class PaginaLAC;
class PaginaOVICAP;
class PaginaPGR;
class PaginaVN;
class Prompter;
class QAction;
class QLabel;
class QProgressBar;
class QStatusBar;
class QTabWidget;
class QToolBar;
class RejillaGanadera;
class cClaseDatosADO;

// "Primas Ganaderas": the livestock forms of one application, one tab per form. Made on first use and kept: a
// close request only hides it, and the next application is loaded into the same window.
class frmPrimasGanaderas : public QDialog {
    Q_OBJECT
public:
    explicit frmPrimasGanaderas(cClaseDatosADO& datos, Prompter* prompter = nullptr, QWidget* parent = nullptr);
    ~frmPrimasGanaderas() override;

    // The window of this run, made the first time it is asked for.
    static frmPrimasGanaderas* Ventana(cClaseDatosADO& datos, QWidget* principal);

    void LetCifNif(const QString& cifNif) { sol_.cifNif = cifNif; }
    void LetNombreSolicitante(const QString& nombre) { nombre_ = nombre; }
    void LetSolicitud(const QString& numero) { sol_.numero = numero.toInt(); }
    // Loads every form of the application and shows the window modally; returns when it is hidden. An error of
    // the load is reported and the window is not shown.
    void CargaDatosFormulario();
    // The load alone: false when the application's header rows could not be read.
    bool Carga();

    void tlbPrimasGanaderas_ToolClick(const QString& id);
    QAction* herramienta(const QString& id) const { return herramientas_.value(id); }
    // Every close request hides the window (after the unsaved-changes question); true when it was hidden.
    bool Ocultar();
    void reject() override;

    Ganaderia::Pestana pestana() const;
    const Ganaderia::EstadoVentana& estado() const { return estado_; }
    PaginaGanadera* pagina(Ganaderia::Pestana p) const { return paginas_[p]; }
    RejillaGanadera* rejilla(Ganaderia::Pestana p) const;

    QToolBar* tlbPrimasGanaderas;
    QTabWidget* vstPrimasGanaderas;
    QLabel* lblMensajes;
    QLabel* lblSolicitante;
    QProgressBar* barTrabajando;
    QStatusBar* stbPrimasGanaderas;
    PaginaPGR* paginaPGR;
    PaginaVN* paginaVN;
    PaginaOVICAP* paginaOVICAP;
    PaginaLAC* paginaLAC;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void creaHerramientas();
    void aplica(const ToolStates& pasos);
    void estadoHerramientas(Ganaderia::Modo modo);
    void guardadoYNavegacion();
    void marcaModificado();
    void marcaModificadoPGR();
    void habilitaPestanas();
    void cambioPestana(int nueva);
    // False when the tab cannot be entered (the suckler-cow form could not be loaded while that aid is asked).
    bool entraPestana(Ganaderia::Pestana p);
    // False when the form's row could not be read (the error is reported).
    bool cargaFormulario(Ganaderia::Pestana p);
    void cargaRejilla(Ganaderia::Pestana p);
    void muestraCuenta(Ganaderia::Pestana p);
    bool cerrada();
    bool validaFoco();
    bool compruebaCampo(QWidget* campo);
    void abreComunidades();
    void recuperaAsociativa();
    void lineaCambiada(Ganaderia::Pestana p, int fila);
    std::optional<Refusal> compruebaLinea(Ganaderia::Pestana p);

    void guardar();
    void deshacer();
    void insertar();
    void borrarLinea();
    void borrarImpreso();
    void navega(const QString& id);
    void abreEntrada(const QString& nombre);
    void recintos();

    cClaseDatosADO& datos_;
    std::unique_ptr<Prompter> propio_;
    Prompter* prompter_;
    Ganaderia::Solicitud sol_;
    QString nombre_;
    Ganaderia::MarcasGanaderas marcas_;
    Ganaderia::EstadoVentana estado_;
    bool bCerrada_ = false;
    bool bCerrando_ = false;
    bool bGuardando_ = false;
    bool cambiandoPestana_ = false;
    int pestanaActual_ = 0;
    std::array<PaginaGanadera*, Ganaderia::kNumPestanas> paginas_{};
    QHash<QString, QAction*> herramientas_;
};
