#pragma once

#include <QDialog>
#include <QHash>
#include <memory>
#include <optional>

#include "incidences/fichas.h"
#include "incidences/guardar_ficha.h"
#include "incidences/lista_diagnostico.h"

class DataGrid;
class Prompter;
class QAction;
class QComboBox;
class QKeyEvent;
class QLabel;
class QMenuBar;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QStatusBar;
class QTabWidget;
class QToolBar;
class RejillaLineasFicha;
class cClaseDatosADO;
class cClaseDatosDAO;

// "Fichas de incidencias": the applicants with diagnosed incidences and their sheets, the sheet's details, the
// diagnostic list from which incidences are put on the sheet, and its surface, livestock, other and nut lines.
// One widget per tab page; the rules live in the core (fichas.h, composicion.h, guardar_ficha.h,
// lista_diagnostico.h).
class frmIncidencias : public QDialog {
    Q_OBJECT
public:
    explicit frmIncidencias(cClaseDatosADO& datos, Prompter* prompter = nullptr, QWidget* parent = nullptr);
    ~frmIncidencias() override;

    QAction* herramienta(const QString& id) const { return herramientas_.value(id); }
    // Runs a tool as its button or menu entry would.
    void Herramienta(const QString& id);

    // The procedures the other sheet commands build on.
    void CargaSolicitantes();
    bool CargaDatos();
    void RefrescaIncidencias(bool nueva, bool borrada, bool modificada);
    void CargaRecintos();
    void CargaDiagnostico();
    void CargaActual();
    void CargaCasActual();
    void CargaPropuesta(const QVariant& numVal, const QVariant& numDia);
    void CargaCasPropuesto(const QVariant& numVal, const QVariant& numDia);
    void CargaGanaderia();
    void CargaOtros();
    void EstadoBotones(int modo);
    void MarcaCambios();
    void LimpiaDetalles();
    void Navegar(const QString& herramienta, const QString& cifNifAnterior);
    bool CargaVariedades(const QString& producto);
    void EdicionGanaderia();
    void NuevaPropuesta();
    void NuevaPropuestaCas();
    bool Guardar();
    // The commands of the toolbar.
    void Deshacer();
    void Borrar();
    void Buscar();
    void Notas();
    void DescripcionIncidencia();
    void ConsultaSigpac();
    // The SIGPAC database the look-up opened last; kept until the window closes.
    cClaseDatosDAO* datosSigpac() const { return sigpac_.get(); }
    // The "Solucionar" box of a diagnostic row pressed: the composition rules; the box itself never changes.
    void SolucionarIncidencia(int fila);
    // Double click on a diagnostic row: its line on its tab.
    void IrALinea(int fila);

    bool hayCambios() const { return cambios_; }
    bool modoNuevo() const { return ficha_.nuevo; }
    int numeroFicha() const { return ficha_.numero; }

    QTabWidget* vstIncidencias = nullptr;
    QToolBar* tlbIncidencias = nullptr;
    QMenuBar* mnuIncidencias = nullptr;
    QStatusBar* stbIncidencias = nullptr;
    QLabel* lblMensajes = nullptr;
    // General
    QLineEdit* txtSolicitante = nullptr;
    QLineEdit* txtFicFichas = nullptr;
    QLineEdit* txtFicNumero = nullptr;
    DataGrid* jgrIncidencias = nullptr;
    // Detalles
    QLabel* lblSolicitante = nullptr;
    QPlainTextEdit* txtFicAlega = nullptr;
    QPlainTextEdit* txtFicDocAdj = nullptr;
    QLineEdit* txtFicFecReg = nullptr;
    // Diagnóstico
    QRadioButton* optRecintos = nullptr;
    QRadioButton* optGenerales = nullptr;
    QRadioButton* optTodas = nullptr;
    QRadioButton* optTratadas = nullptr;
    QRadioButton* optNoTratadas = nullptr;
    QRadioButton* optEfectoPago = nullptr;
    QRadioButton* optSinEfectoPago = nullptr;
    QComboBox* cboNumVal = nullptr;
    DataGrid* jgrRecintos = nullptr;
    DataGrid* jgrDiagnosticoRecintos = nullptr;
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
    QWidget* paginaGeneral();
    QWidget* paginaDetalles();
    QWidget* paginaDiagnostico();
    QWidget* paginaLineas(RejillaLineasFicha*& actual, RejillaLineasFicha*& propuesta, Incidencias::RejillaFicha tipo);
    void filaLista(int fila);
    void cambioPestana(int pestana);
    void cargaLineas(RejillaLineasFicha* rejilla);
    void cargaPropuestas(RejillaLineasFicha* rejilla, const QVariant& numVal, const QVariant& numDia);
    void cargaTodasLineas();
    void reacciona();
    void negritas();
    QString cifNifFila() const;
    // A row of the list as the grid shows it.
    QVariantList filaVista(int fila) const;
    QVariant valorLista(int columna) const;
    int filaDeFicha(const QString& cifNif, int numero) const;
    void error(const Error& e, const QString& procedimiento);
    RejillaLineasFicha* rejillaDe(Incidencias::RejillaFicha tipo) const;
    void creaMenus();
    void borraFicha();
    void borraLinea(int pestana);
    int filaDiagnosticoDe(const QVariant& numVal, const QVariant& numDia) const;
    void reglasPropuestas(RejillaLineasFicha* rejilla);
    void reglasLineas(RejillaLineasFicha* rejilla);
    void dejaFila(RejillaLineasFicha* rejilla);
    // A new current row of jgrActual or jgrCasActual: the proposals follow it, the unsaved changes asked first.
    void filaActualCambiada(RejillaLineasFicha* actual, RejillaLineasFicha* propuesta, int fila, int anterior);
    // A key in a proposal grid or its cell editor; true when taken.
    bool teclaPropuesta(RejillaLineasFicha* rejilla, QKeyEvent* tecla, QWidget* celda);
    std::optional<QVariant> lineaAyuda(RejillaLineasFicha* rejilla, int fila);
    bool eventFilter(QObject* objeto, QEvent* evento) override;

    cClaseDatosADO& datos_;
    std::unique_ptr<Prompter> propio_;
    Prompter* prompter_ = nullptr;
    QHash<QString, QAction*> herramientas_;
    Funciones::RowArray lista_;
    int filasLista_ = 0;
    Funciones::RowArray recintos_;
    int filasRecintos_ = 0;
    Funciones::RowArray diagnostico_;
    int filasDiagnostico_ = 0;
    Incidencias::FichaEnCurso ficha_;
    QString nombre_;             // the applicant's name as the list shows it
    QVariant validacionFicha_;   // FFICNUMVAL of the sheet shown
    bool cambios_ = false;
    bool fechaCambiada_ = false;
    bool reacciones_ = false;    // the window sets its options itself: their reactions wait
    bool propio_cambio_ = false; // the window changes the tab itself
    bool cambiandoFila_ = false; // a current-data grid's change of row is being handled
    bool activado_ = false;
    int pestana_ = 0;
    std::unique_ptr<cClaseDatosDAO> sigpac_;
    QVariant tomado_;            // the value the last cell check took, as it is to be stored
    QString productoVariedades_;
    bool variedadLista_ = false;
};
