#pragma once

#include <QHash>
#include <array>
#include <memory>

#include "printing/imprimir_pac.h"
#include "printing/lista_imprimir.h"
#include "shell/db/funciones_consultas.h"
#include "shell/ui/ventana_lista.h"

class DataGrid;
class InstalledPrinters;
class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QMenuBar;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStatusBar;
class QToolBar;
struct tSesion;

// "Imprimir": the applications ready for printing (or printed) of the office, the forms to print, the mode and the
// copies, and the run that prints them and, in final mode, closes them.
class frmImprimirPac : public VentanaLista {
    Q_OBJECT
public:
    // Without a prompter, a printer or the installed printers the window uses the system's.
    frmImprimirPac(cClaseDatosADO& datos, tSesion& sesion, Prompter* prompter = nullptr,
                   PrinterChoice* impresora = nullptr, const InstalledPrinters* impresoras = nullptr,
                   QWidget* parent = nullptr);
    ~frmImprimirPac() override;

    QString carpetaDatos;  // the temporary block files; the user's data folder when empty

    // ---- Procedures
    void Carga();  // what opening the window does (done when it is first shown)
    void CargaSolicitudes(const Impresion::FiltroImprimir& filtro);
    void MuestraCriterio(bool conCriterio);
    void ActivaImpresos();
    bool CompruebaSeleccion();
    void Imprimir();
    void Navegar(const QString& id);
    void tlbImprimir_ToolClick(const QString& id);
    const Impresion::ResultadoImprimir& ultimaImpresion() const { return ultima_; }
    // The list as loaded: one column per field.
    const Funciones::RowArray& filas() const { return filas_; }
    int numFilas() const { return numFilas_; }

    // ---- Controls
    QMenuBar* mnuImprimir = nullptr;
    QToolBar* tlbImprimir = nullptr;
    QGroupBox* vseCriterio = nullptr;
    QComboBox* cbPrv = nullptr;
    QCheckBox* chkPAC = nullptr;
    QCheckBox* chkAMB = nullptr;
    QCheckBox* chkIC = nullptr;
    QCheckBox* chkSuperficie = nullptr;
    QCheckBox* chkGanaderia = nullptr;
    QCheckBox* chkCerradas = nullptr;
    QPushButton* cmdTodos = nullptr;
    QPushButton* cmdAplicarCriterio = nullptr;
    QLabel* lblCriterio = nullptr;
    DataGrid* jgrImprimir = nullptr;
    QComboBox* cboTipoImpresion = nullptr;
    QRadioButton* optTodos = nullptr;
    QRadioButton* optAlguno = nullptr;
    QRadioButton* optPagina = nullptr;
    QGroupBox* vseImpresos = nullptr;
    std::array<QCheckBox*, Impresion::kCajasImpreso> cajas{};  // optDG ... optComNAL
    QSpinBox* fplNumPagina = nullptr;
    QSpinBox* fplCopias = nullptr;
    QProgressBar* barTrabajando = nullptr;
    QLabel* lblMensajes = nullptr;
    QStatusBar* stbImprimir = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void reject() override;

private:
    void creaHerramientas();
    void creaCuerpo(QWidget* cuerpo);
    Impresion::CriteriosImprimir criterios() const;
    void aplicarCriterio();
    void mostrarTodas();
    void actualizar();
    void habilitaHerramientas();
    Impresion::SeleccionImpresos seleccionImpresos() const;

    tSesion& sesion_;
    std::unique_ptr<InstalledPrinters> impresorasPropias_;
    const InstalledPrinters* impresoras_ = nullptr;
    Funciones::RowArray filas_;
    int numFilas_ = 0;
    Impresion::ResultadoImprimir ultima_;
    bool cargada_ = false;
    bool imprimiendo_ = false;
    bool cancelar_ = false;
};
