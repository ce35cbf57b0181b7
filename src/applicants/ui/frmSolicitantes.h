#pragma once

#include <QDialog>
#include <QHash>
#include <QPointer>
#include <QVariant>

#include <functional>
#include <memory>

#include "applicants/estado_edicion.h"
#include "applicants/fichas_solicitante.h"
#include "applicants/solicitante.h"
#include "shell/db/funciones_consultas.h"
#include "shell/session/bloqueo_solicitante.h"

class DataGrid;
class DateField;
class DecimalField;
class IntegerField;
class MemoField;
class Prompter;
class ReportSink;
class QAction;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenuBar;
class QPushButton;
class QRadioButton;
class QStatusBar;
class QTabWidget;
class QToolBar;
class TextField;
class cClaseDatosADO;
class cClaseDatosDAO;

// "Mantenimiento de Solicitantes": the applicant list and, on further tabs, one applicant's data, SIGPAC enclosures,
// livestock holdings, ear tags, entitlement options and payment entitlements. Loaded once after log-on and kept;
// the main window sets the auxiliary databases and shows it modally (exec); a close request only hides it.
class frmSolicitantes : public QDialog {
    Q_OBJECT
public:
    // Without a prompter the window answers with its own message boxes; without a report sink its listings go to the
    // preview window.
    explicit frmSolicitantes(cClaseDatosADO& datos, Prompter* prompter = nullptr, QWidget* parent = nullptr,
                             ReportSink* informes = nullptr);
    ~frmSolicitantes() override;

    // The window of this run: made (loaded, hidden) the first time it is asked for and kept until the program ends.
    static frmSolicitantes* Ventana(cClaseDatosADO& datos, QWidget* principal);
    // That window when it has been made; nullptr before.
    static frmSolicitantes* Cargada();

    // ---- Properties other windows set (plain stores unless said otherwise)
    // The auxiliary databases, handed over before each showing; released when the window hides.
    void SetoSIGPAC(std::shared_ptr<cClaseDatosDAO> db);
    cClaseDatosDAO* SetoSIGPAC() const { return sigpac_.get(); }
    void SetoRecuperarWin(std::shared_ptr<cClaseDatosDAO> db) { recuperarWin_ = std::move(db); }
    void SetoRecuperarWinRA(std::shared_ptr<cClaseDatosDAO> db) { recuperarWinRA_ = std::move(db); }
    void SetoRecuperarOlivar(std::shared_ptr<cClaseDatosDAO> db) { recuperarOlivar_ = std::move(db); }
    cClaseDatosDAO* SetoRecuperarWin() const { return recuperarWin_.get(); }
    cClaseDatosDAO* SetoRecuperarWinRA() const { return recuperarWinRA_.get(); }
    bool RefrescaGrid = false;  // the list is reloaded at the next showing
    bool Cancelado = false;
    bool Plazo = false;

    // Every close request hides the window (after the unsaved-changes question); true when it was hidden.
    bool Ocultar();
    void reject() override;

    // ---- Procedures of the window that its tabs and commands share
    enum Modo { kNavegando = 0, kEditando = 1, kGuardado = 2 };
    void EstadoEdicion(int modo);
    void MarcarModificado();
    void CargaListaSolicitantes();
    void RefrescaSolicitantes(bool nuevo, bool borrado, bool modificado);
    bool TieneDerechos();
    void ActivaHerramientasCrotales(bool on);
    bool CargaDatosSolicitantes(bool nuevo);
    void LimpiaDatosSolicitante();
    bool Guardar();

    void CargaJgrRecintos(bool mensaje);
    void CargaJgrExplotaciones(bool mensaje);
    void CargaJgrCrotales(bool mensaje);
    void CargaJgrDerechos(bool mensaje);
    void RefrescaParcelas(bool alta, bool baja, bool cambio);
    void RefrescaExplotaciones(bool alta, bool baja, bool cambio);
    void RefrescaCrotales(bool alta, bool baja, bool cambio);
    void Refrescaderechos(bool alta, bool baja, bool cambio);
    void PintaDatosParcelas();
    void PintaDatosExplotaciones();
    void PintaDatosCrotales();
    void PintaDatosDerechos();
    void CargaJgrCDROM();
    void RecuperarRecintos();
    void RenumerarDerechos();
    void NuevoRecinto();
    void NuevaExplotacion();
    void NuevoCrotal();
    void NuevoDerecho();
    void InicializaOpciones();
    void LimpiaOpciones();

    // Moves the tab's grid to the row the search window left picked (the second half of "ID_Buscar").
    void AplicaBusqueda();

    // The toolbar's command handler, by the tool's identifier.
    void tlbSolicitantes_ToolClick(const QString& id);
    // The tool with that identifier (a QAction whose objectName it is); nullptr when there is none.
    QAction* herramienta(const QString& id) const;

    // State the commands and tests read.
    bool modificado() const { return bModificado_; }
    bool nuevo() const { return bNuevo_; }
    int pestana() const;
    // The "CIF/NIF" and "Solicitante" cells of the list's current row.
    QString cifNifActual() const;
    QString nombreActual() const;
    // The message part of the status bar.
    QString mensajeEstado() const;

    // ---- Controls
    QToolBar* tlbSolicitantes = nullptr;
    QMenuBar* mnuSolicitantes = nullptr;
    QComboBox* cboHerramientaSexo = nullptr;  // the tool "ID_Sexo"
    QComboBox* cboHerramientaTipo = nullptr;  // the tool "ID_Tipo"
    QTabWidget* vstSolicitantes = nullptr;
    QStatusBar* stbSolicitantes = nullptr;
    QLabel* lblMensajes = nullptr;
    QLabel* lblSigpac = nullptr;  // the SIGPAC indicator of the status bar

    DataGrid* jgrSolicitantes = nullptr;

    // "Detalles"
    TextField *txtSolCifNif = nullptr, *txtSolApell1 = nullptr, *txtSolApell2 = nullptr, *txtSolNombre = nullptr;
    QComboBox *cboSolTipSex = nullptr, *cboSolTipSexRL = nullptr, *cboSolTipSoc = nullptr, *cboSolRegMat = nullptr;
    QLabel *lblSolApell1 = nullptr, *lblSolAp1Con = nullptr;
    TextField *txtSolNifCon = nullptr, *txtSolAp1Con = nullptr, *txtSolAp2Con = nullptr, *txtSolNomCon = nullptr;
    TextField *txtSolDirecc = nullptr, *txtSolCodPrv = nullptr, *txtSolCodMun = nullptr, *txtSolCodPos = nullptr,
              *txtSolTelefo = nullptr;
    QLabel *lblPrvNombre = nullptr, *lblMunNombre = nullptr, *lblIncidencias = nullptr;
    TextField *txtBSOCodBan = nullptr, *txtBSOCodSuc = nullptr, *txtBSODigCon = nullptr, *txtBSOCuenta = nullptr;
    QLabel* lblBanNombre = nullptr;
    QPushButton* cmdCopiaBanco = nullptr;
    TextField *txtSolNumExp = nullptr, *txtSolCodEnt = nullptr, *txtSolEMail = nullptr, *txtSolNumInt = nullptr,
              *txtSolMovil = nullptr;
    QLabel* lblSolCodEnt = nullptr;
    IntegerField* txtSolNumSoc = nullptr;
    QCheckBox *chkSolATP = nullptr, *chkSolAgrExc = nullptr;
    QGroupBox* fraConyuge = nullptr;
    TextField *txtSolNifCo2 = nullptr, *txtSolAp1Co2 = nullptr, *txtSolAp2Co2 = nullptr, *txtSolNomCo2 = nullptr;
    DateField* txtSolFecNac = nullptr;

    // "Recintos SIG"
    DataGrid* jgrRecintos = nullptr;
    QGroupBox* vseDetallesParcelas = nullptr;
    TextField *txtPCACodPrv = nullptr, *txtPCACodMun = nullptr;
    QLabel *lblPrvNombreParcela = nullptr, *lblMunNombreParcela = nullptr;
    IntegerField *fplPCAPoligo = nullptr, *fplPCAParce = nullptr, *fplPCARecint = nullptr;
    DecimalField *fpdPCASupTot = nullptr, *fpdPCACAP = nullptr, *fpdPCAAutoev = nullptr, *fpdCAPDeclarado = nullptr;
    QCheckBox* chkPCAAleSig = nullptr;
    DecimalField *txtSigSupTot = nullptr, *fpdSIGCoeReg = nullptr, *fpdSIGCoePas = nullptr, *fpdSIGSupEle = nullptr,
                 *fpdSIGCAP = nullptr, *fpdSIGAutoev = nullptr;
    QLabel *lblSigCodUso = nullptr, *lblUssNomUso = nullptr;
    IntegerField *txtSIGNumCas = nullptr, *txtSIGNumAlm = nullptr, *txtSIGNumPis = nullptr, *txtSIGNumAlg = nullptr,
                 *txtSIGNumAve = nullptr, *txtSIGNumNog = nullptr;
    DecimalField *txtSupAdmNar = nullptr, *txtSupAdmMan = nullptr, *txtSupAdmLim = nullptr, *txtSupAdmPom = nullptr;
    QTabWidget* vstDatosSIGPAC = nullptr;

    // "Explotaciones Ganaderas"
    DataGrid* jgrExplotaciones = nullptr;
    QGroupBox* vseDetallesExplotaciones = nullptr;
    TextField *txtExpCodExp = nullptr, *txtExpCodAut = nullptr, *txtExpParaje = nullptr, *txtExpCodPrv = nullptr,
              *txtExpCodMun = nullptr, *txtExpNumord = nullptr;
    QLabel *lblPrvNombreExplotacion = nullptr, *lblMunNombreExplotacion = nullptr;
    DecimalField* fpdExpSuperf = nullptr;
    QRadioButton *optBOVINO = nullptr, *optOVICAP = nullptr, *optBOVOVICAP = nullptr, *optOTROS = nullptr;
    QButtonGroup* grpTipoExplotacion = nullptr;
    QPushButton* cmdAutonomico = nullptr;

    // "Crotales"
    DataGrid* jgrCrotales = nullptr;
    QGroupBox* vseDetallesCrotales = nullptr;
    TextField* txtCroNumIde = nullptr;
    QRadioButton *optCROSexo0 = nullptr, *optCROSexo1 = nullptr;  // "Bovino macho", "Vaca"
    QButtonGroup* grpSexo = nullptr;
    QComboBox* cboCroTipo = nullptr;

    // "Der"
    QCheckBox *chkA1 = nullptr, *chkA2 = nullptr, *chkB1 = nullptr, *chkB2 = nullptr, *chkB3 = nullptr;

    // "Derechos RPU"
    DataGrid* jgrDerechos = nullptr;
    QGroupBox* vseDetallesDerechos = nullptr;
    DecimalField *txtSolUGMPrf = nullptr, *txtSolUGMAct = nullptr, *txtUGMMinima = nullptr;
    TextField* txtDerID = nullptr;
    QComboBox *cboDerTipo = nullptr, *cboDerOrigen = nullptr;
    IntegerField* txtDerSuperf = nullptr;
    DecimalField* txtImpDer = nullptr;
    TextField* txtCmaOri = nullptr;
    QLabel* lblCMANombre = nullptr;
    QPushButton* cmdCmaOri = nullptr;
    QCheckBox* chkDerJusSUP = nullptr;

protected:
    // Each showing runs the activation rules (list reload on request, first positioning, SIGPAC indicator).
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Building the window.
    void creaHerramientas();
    QWidget* creaGeneral();
    QWidget* creaDetalles();
    QWidget* creaRecintos();
    QWidget* creaExplotaciones();
    QWidget* creaCrotales();
    QWidget* creaDer();
    QWidget* creaDerechos();
    void conectaCambios(QWidget* pagina);
    void conectaEventos();
    void Carga();
    void Activa();

    // The tab switch: may be cancelled.
    void vstSolicitantes_Switch(int anterior, int& nueva, bool& cancelar);
    void vstSolicitantes_Click(int pestana);
    void cambioPestana(int nueva);
    void habilitaPestanas(int desde, int hasta, bool on);

    // Grids shared mechanics.
    void jgrSolicitantes_RowChange();
    void jgrSolicitantes_SelectionChange();
    void filaDetalleCambiada(DataGrid* grid, int anterior);
    void cargaDetalle(DataGrid* grid, const QString& consulta, Funciones::RowArray& datos, bool mensaje);
    void refrescaDetalle(DataGrid* grid, bool alta, bool baja, bool cambio, const QVariantList& fila);
    // The applicant's name and the count of the grid's rows in the status bar.
    void muestraCuenta(DataGrid* grid);
    Solicitantes::Pestana pestanaDe(const DataGrid* grid) const;
    void actualizaMarcoDetalle(DataGrid* grid);
    DataGrid* gridDePestana(int pestana) const;

    // The data tab.
    Solicitantes::DatosSolicitante leeDetalles() const;
    void muestraDetalles(const Solicitantes::DatosSolicitante& d);
    void ajustaNombres();
    void ajustaEmpresaPersona(bool nuevoSolicitante);
    bool validaCampoDetalles(QWidget* campo);

    // Frame records.
    Solicitantes::Recinto leeRecinto() const;
    Solicitantes::Explotacion leeExplotacion() const;
    Solicitantes::Crotal leeCrotal() const;
    Solicitantes::Derecho leeDerecho() const;
    void aplicaCoeficientes(int momento);
    void limpiaSigpac();
    void CargaTiposAnimal(const QString& seleccion);
    void GuardaUltimoCrotal();
    void copiaUltimoCrotal(QWidget* desde);
    bool compruebaCodigo(QLineEdit* campo);
    void abreLookUp(QLineEdit* campo);
    void muestraAyudaCrotal(bool entra);

    // Field checks run when the focus leaves a field (and before a save for the focused one).
    void registraValidacion(QWidget* campo, std::function<bool()> validar);
    bool validaFoco();
    bool compruebaCampo(QWidget* campo);

    // Commands.
    bool dejaCambios();
    void comandoGuardar(bool nuevoDespues);
    void comandoDeshacer();
    void comandoInsertar();
    // A new record on the tab's frame (the entitlement options are cleared); false on the applicant tabs. The
    // regional code button is enabled only when asked.
    bool nuevaFicha(bool conAutonomico);
    // The data tab of a new applicant, ready for its CIF/NIF: the other tabs stay closed until it is saved.
    void editaNuevoSolicitante();
    void comandoBorrar();
    void comandoBuscar();
    void comandoActualizar();
    // Runs abre with the current applicant's CIF/NIF; from the list the applicant is locked meanwhile (on the other
    // tabs the window holds the lock already). Nothing when there is no applicant or the lock is refused.
    void conSolicitanteBloqueado(const std::function<void(const QString&)>& abre);
    void comandoNotas();
    void comandoAutorizacion();
    void comandoImprimir();
    void comandoTorvel();
    // Runs a write of the window's own to the shown applicant's row: the stamp the next save checks follows it.
    void escrituraPropia(const std::function<void()>& escribe);
    void comandoDerechosRPU();
    // The enclosures of the previous campaign offered for a new applicant whose personal data were recovered.
    void ofreceRecintosAnteriores();
    void MoverRegistro(const QString& id);
    void herramientaSexoElegida();
    void marcaHerramienta(const QString& id, bool on);
    void reporta(Error e, const QString& procedimiento);

    cClaseDatosADO& datos_;
    std::unique_ptr<Prompter> propio_;
    Prompter* prompter_;
    std::unique_ptr<ReportSink> informesPropios_;
    ReportSink* informes_;
    std::shared_ptr<cClaseDatosDAO> sigpac_, recuperarWin_, recuperarWinRA_, recuperarOlivar_;

    Solicitantes::Contexto contexto_;
    Solicitantes::EstadoSolicitante estado_;
    // The applicant the tabs after the list show: locked while they show him.
    BloqueoSolicitante bloqueo_;
    QHash<QString, QAction*> herramientas_;
    QHash<QWidget*, std::function<bool()>> validaciones_;

    void olvidaFichas();

    // Rows behind the grids (field by row), their counts.
    Funciones::RowArray aSolicitantes_, aRecintos_, aExplotaciones_, aCrotales_, aDerechos_;
    int filasSolicitantes_ = 0, columnasSolicitantes_ = 0;

    bool bNuevo_ = false;
    bool bModificado_ = false;
    bool bCargandoLista_ = false;
    bool bGuardando_ = false;
    bool bPintando_ = false;     // a row is being shown: edits stay quiet
    bool bRefrescando_ = false;  // a grid is being refreshed: row changes are ignored
    bool bCambiandoPestana_ = false;
    bool bValidando_ = false;
    bool bRenumerarPendiente_ = false;
    bool bPrimeraActivacion_ = false;
    bool bListaPendiente_ = false;  // the list has not been read since the window was loaded
    bool bRecuperado_ = false;      // personal data recovered for this new applicant
    int pestanaAnterior_ = 0;
    int filaAnterior_[7] = {-1, -1, -1, -1, -1, -1, -1};
    QString provinciaDefecto_, municipioDefecto_;
    QString sBancoAnterior_, sSucursalAnterior_;
    // The last ear tag saved or shown, copied with F9.
    QHash<QString, QVariant> ultimoCrotal_;
};
