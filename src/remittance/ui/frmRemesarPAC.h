#pragma once

#include <QDialog>
#include <QHash>
#include <QList>
#include <QUrl>
#include <functional>
#include <memory>

#include "remittance/lista_remesar.h"
#include "remittance/proceso_remesar.h"
#include "shell/db/funciones_consultas.h"

class CampoRuta;
class DataGrid;
class PrinterChoice;
class Prompter;
class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QMenuBar;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QStatusBar;
class QToolBar;
class QToolButton;
class cClaseDatosADO;
struct tSesion;

// "Remesar": the closed applications of the office, the user's selection under the remittance's rules, the target
// and the run that sends them. As "Remesa de solicitudes incompletas" (Especial) it lists every closed or remitted
// in-term application without criteria or limit.
class frmRemesarPAC : public QDialog {
    Q_OBJECT
public:
    // Without a prompter or a printer the window uses its own dialogs.
    frmRemesarPAC(cClaseDatosADO& datos, tSesion& sesion, Prompter* prompter = nullptr, PrinterChoice* impresora = nullptr,
                  QWidget* parent = nullptr);
    ~frmRemesarPAC() override;

    // Set before the window is shown.
    bool Especial = false;

    // What the window shows modally, and the media probe; tests answer them here.
    std::function<QString(const QString& origen)> busca;                   // the CIF/NIF chosen, empty for none
    std::function<void(const QString& cifNif, const QString& nombre)> muestraNotas;
    std::function<void(const QList<Remesar::IncidenciaRemesa>&)> muestraIncidencias;
    std::function<QString(const QString& titulo)> eligeCarpeta;
    std::function<bool(const QUrl&)> abreWeb;                              // the desktop's browser
    const FuncionesDisco::SondaSoporte* sonda = nullptr;
    QString carpetaDatos;  // working folders and list file; the user's data folder when empty

    // ---- Procedures
    void Carga();  // what opening the window does (done when it is first shown)
    void CargaSolicitudes(const Remesar::FiltroRemesa& filtro);
    void CargaSolicitudesEspecial();
    void MuestraCriterio();
    void AplicarCriterio();
    void MostrarTodas();
    // The selection checked as after a click or a key in the grid.
    void CompruebaSeleccion();
    void ProcesoRemesar();
    void AbreWebTelematica(bool trasRemesa);
    void Navegar(const QString& id);
    void tlbRemesar_ToolClick(const QString& id);
    QAction* herramienta(const QString& id) const { return herramientas_.value(id); }
    const QList<Remesar::IncidenciaRemesa>& incidencias() const { return incidencias_; }
    const Remesar::ResultadoRemesa& ultimaRemesa() const { return ultima_; }

    // ---- Controls
    QMenuBar* mnuRemesar = nullptr;
    QToolBar* tlbRemesar = nullptr;
    QGroupBox* vseCriterios = nullptr;
    QComboBox* cbPrv = nullptr;
    QCheckBox* chkPAC = nullptr;
    QCheckBox* chkAMB = nullptr;
    QCheckBox* chkSuperficie = nullptr;
    QCheckBox* chkGanaderia = nullptr;
    QCheckBox* chkIC = nullptr;
    QCheckBox* chkRemesadas = nullptr;
    QCheckBox* chkComREM = nullptr;
    QPushButton* cmdAplicarCriterio = nullptr;
    QPushButton* cmdTodos = nullptr;
    QLabel* lblCriterio = nullptr;
    QLabel* lblNumero = nullptr;
    DataGrid* jgrRemesar = nullptr;
    QGroupBox* fraDestino = nullptr;
    QRadioButton* optFichero = nullptr;
    QRadioButton* optInternet = nullptr;
    CampoRuta* txtDestino = nullptr;
    QCheckBox* chkFormatear = nullptr;
    QToolButton* sspIxenWEB = nullptr;
    QProgressBar* barTrabajando = nullptr;
    QLabel* lblMensajes = nullptr;
    QStatusBar* stbRemesar = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override;

private:
    void creaHerramientas();
    void creaCuerpo(QWidget* cuerpo);
    void cargaGrid(QString consulta);
    void valoresCriterio(Remesar::CriteriosRemesa& c) const;
    void validaDestino();
    // "Formatear" never applies: disks are not formatted here.
    void HabilitaFormatear();
    void habilitaHerramientas();
    void buscar();
    void notas();
    void cambiaDestino();
    QString provinciaElegida() const;

    cClaseDatosADO& datos_;
    tSesion& sesion_;
    std::unique_ptr<Prompter> prompterPropio_;
    std::unique_ptr<PrinterChoice> impresoraPropia_;
    Prompter* prompter_ = nullptr;
    PrinterChoice* impresora_ = nullptr;
    QHash<QString, QAction*> herramientas_;
    Funciones::RowArray filas_;
    int numFilas_ = 0;
    int numColumnas_ = 0;
    QHash<QString, QString> provincias_;  // names by code
    QList<Remesar::IncidenciaRemesa> incidencias_;
    Remesar::ResultadoRemesa ultima_;
    bool cargada_ = false;
    bool comprobando_ = false;
    bool rutaFija_ = false;
};
