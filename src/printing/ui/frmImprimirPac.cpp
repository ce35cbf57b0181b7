/*
 * Lists applications, narrows them by province and criteria, and prints the selected ones with the
 * chosen forms, mode and copies. The first show loads the list through Carga; the criteria buttons
 * and the refresh tool load it again, and each load goes through CargaSolicitudes, which replaces
 * filas_ and the grid's rows together. Imprimir turns the selected rows and the boxes into the
 * arguments of Impresion::Imprimir, which reports back through a progress sink and a callback.
 * While imprimiendo_ is set, printing and notes are disabled and closing only asks the run to
 * stop.
 */
#include "printing/ui/frmImprimirPac.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

#include "shell/db/cclasedatosado.h"
#include "shell/session/funciones_globales.h"
#include "shell/session/funciones_sesion.h"
#include "shell/session/listas.h"
#include "shell/session/sesion.h"
#include "shell/text/help_texts.h"
#include "shell/text/interaction.h"
#include "shell/ui/criterios_lista.h"
#include "shell/ui/cursor_espera.h"
#include "shell/ui/datagrid.h"
#include "shell/ui/formularios.h"
#include "shell/ui/herramientas.h"
#include "shell/ui/navegacion_filas.h"
#include "shell/ui/printer_choice_dialog.h"
#include "shell/ui/progress_bar.h"
#include "shell/ui/window_frame.h"

namespace {

// An id added here needs its own branch in tlbImprimir_ToolClick, which otherwise takes it for a
// row movement.
const Toolbar::Herramienta kHerramientasImprimir[] = {
    {"ID_Imprimir", "&Imprimir", "Imprimir", QStyle::SP_DialogApplyButton},
    {"ID_Actualizar", "Actuali&zar", "Actualizar filas", QStyle::SP_BrowserReload},
    {"ID_Buscar", "&Buscar ... ", "Buscar", QStyle::SP_FileDialogContentsView},
    {"ID_Notas", "Notas", "Notas", QStyle::SP_FileDialogInfoView},
    {"ID_Atras", "Atrás", "Atrás", QStyle::SP_ArrowBack},
    {"ID_Salir", "&Salir", "", QStyle::SP_DialogCloseButton},
};

// The list's columns, in the order of its query.
enum ColumnaImprimir { kCifNif, kSolicitante, kSolicitud, kEstado = 12, kProvincia = 14 };

// The position of each column is what the enum above counts on: EstadoSolicitudes is at 12 and
// Provincia at 14, counting from 0. A column inserted before them shifts both, so the query, this
// list and the enum have to change together.
QList<GridColumn> columnasImprimir()
{
    // A narrow check box column. The key is read as Latin-1 and the title as UTF-8, so accents
    // belong in the title only.
    const auto marca = [](const char* clave, const char* titulo) {
        GridColumn c(QLatin1String(clave), QString::fromUtf8(titulo), 520, Qt::AlignCenter);
        c.checkBox = true;
        return c;
    };
    const auto derecha = Qt::AlignRight | Qt::AlignVCenter;
    QList<GridColumn> c = {
        {QStringLiteral("CIFNIF"), QStringLiteral("CIF / NIF"), 1250},
        {QStringLiteral("Solicitante"), QStringLiteral("Solicitante"), 2800},
        {QStringLiteral("Solicitud"), QStringLiteral("Solic."), 620, derecha},
        marca("Superficie", "Sup"),
        marca("Ganaderia", "Gan"),
        marca("IC", "IC"),
        marca("PAC", "PAC"),
        marca("AMB", "AMB"),
        marca("FORE", "FORE"),
        marca("REM", "REM"),
        marca("Modificacion", "Modif."),
        {QStringLiteral("Fecha Modificacion"), QStringLiteral("Últ. Modif"), 1150},
        {QStringLiteral("EstadoSolicitudes"), QStringLiteral("Estado"), 2000},
        {QStringLiteral("Remesa"), QStringLiteral("Remesa"), 700, derecha},
        {QStringLiteral("Provincia"), QStringLiteral("Provincia"), 1400},
        {QStringLiteral("Nº Pag"), QStringLiteral("Nº Pag"), 700, derecha},
    };
    c[kSolicitante].textTip = true;
    return c;
}

// Object names by box number. The same index picks the title in kTitulosCajas and is cast to
// CajaImpreso, so the order here must follow that enumeration.
const char* const kNombresCajas[] = {"optDG",     "optDER",   "optDERDE",  "optPAC",    "optCAS",    "optFOR0",
                                     "optFOR1",   "optCER",   "optSUBFOR", "optPGR",    "optVN",     "optGAN1698",
                                     "optICR",    "optSUB",   "optDOC",    "optAUT",    "optCOND",   "optRAS",
                                     "optOviCap", "optLac",   "optMODPAC", "optMODCAS", "optALEDOC", "optALEGEN",
                                     "optREM",    "optLCPAC", "optLisErr", "optAnexo",  "optCerBan", "optComNAL"};
// Catches a missing or extra name at compile time, but not two names in the wrong order.
static_assert(std::size(kNombresCajas) == Impresion::kCajasImpreso);

// The bar as the run's progress, cancelled when the user closes the window during the run.
class BarraImprimir : public ProgressBarSink {
public:
    // Keeps a reference to the window's flag, not a copy, so that a change made by reject() during
    // the run is seen by the next cancelled(). The flag must therefore outlive this object.
    BarraImprimir(QProgressBar* barra, const bool& cancelar) : ProgressBarSink(barra), cancelar_(cancelar) {}
    bool cancelled() const override { return cancelar_; }

private:
    const bool& cancelar_;
};

}  // namespace

frmImprimirPac::frmImprimirPac(cClaseDatosADO& datos, tSesion& sesion, Prompter* prompter, PrinterChoice* impresora,
                               const InstalledPrinters* impresoras, QWidget* parent)
    : VentanaLista(datos, prompter, impresora, parent), sesion_(sesion)
{
    // A printer list passed in stays the caller's and must outlive the window; without one the
    // window creates and owns its own. The rest of the class uses impresoras_ and need not know
    // which it is.
    if (!impresoras) impresorasPropias_ = std::make_unique<SystemPrinters>();
    impresoras_ = impresoras ? impresoras : impresorasPropias_.get();

    // The tools come before the rest because the frame takes the menu and the bar as arguments,
    // and the selection handler connected in creaCuerpo switches tools on and off.
    creaHerramientas();
    QVBoxLayout* layout = WindowFrame::begin(this, QStringLiteral("frmImprimirPac"), QStringLiteral("Imprimir"),
                                             QSize(1220, 860), mnuImprimir, tlbImprimir, false);
    auto* cuerpo = new QWidget(this);
    WindowFrame::body(layout, QMargins(8, 6, 8, 4))->addWidget(cuerpo, 1);
    creaCuerpo(cuerpo);
    lblMensajes = WindowFrame::helpLine(this, layout, 1, 8);
    stbImprimir = WindowFrame::statusBar(this, layout, QStringLiteral("stbImprimir"));
    Funciones::InicializaFormulario(this);
}

frmImprimirPac::~frmImprimirPac() = default;

void frmImprimirPac::creaHerramientas()
{
    // The callback leads to tlbImprimir_ToolClick, the one place where an id is turned into an
    // action.
    std::tie(mnuImprimir, tlbImprimir) =
        montaHerramientas(kHerramientasImprimir, [this](const QString& id) { tlbImprimir_ToolClick(id); },
                          QStringLiteral("mnuImprimir"), QStringLiteral("tlbImprimir"), {"ID_Imprimir", "ID_Notas"},
                          {{"ID_Atras", "Atrás"},
                           {"ID_Imprimir", "Imprimir"},
                           {"ID_Buscar", "Buscar"},
                           {"ID_Actualizar", "Actualizar"},
                           {"ID_Notas", "Notas"},
                           {"ID_Fila_Anterior", "Fila anterior"},
                           {"ID_Fila_Siguiente", "Fila siguiente"}},
                          {{"ID_Atras"},
                           {"ID_Imprimir"},
                           {"ID_Buscar", "ID_Actualizar"},
                           {"ID_Fila_Anterior", "ID_Fila_Siguiente"},
                           {"ID_Notas"}});
}

void frmImprimirPac::creaCuerpo(QWidget* cuerpo)
{
    auto* v = new QVBoxLayout(cuerpo);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(6);

    // Crea receives the addresses of the check box members and sets them; the group, the province
    // list and the buttons come back in the struct. None of these members can be used before this
    // call.
    const CriteriosLista::Marco criterio = CriteriosLista::Crea(
        cuerpo, QStringLiteral("vseCriterio"), QStringLiteral("6105"), QStringLiteral("&Aplicar Selección"),
        {{&chkPAC, "chkPAC", "PAC", "6106"},
         {&chkAMB, "chkAMB", "AMB", "6107"},
         {&chkIC, "chkIC", "IC", "6108"},
         {&chkSuperficie, "chkSuperficie", "Superficie", "6109"},
         {&chkGanaderia, "chkGanaderia", "Ganadería", "6111"},
         {&chkCerradas, "chkCerradas", "Incluir CERRADAS", "6110", 3}});
    vseCriterio = criterio.grupo;
    cbPrv = criterio.provincia;
    cmdAplicarCriterio = criterio.aplicar;
    cmdTodos = criterio.todas;
    // The criteria speak of the applications to print, not of a remittance's.
    cmdAplicarCriterio->setToolTip(QStringLiteral("6112"));
    cmdTodos->setToolTip(QStringLiteral("6114"));
    v->addWidget(vseCriterio);

    lblCriterio = CriteriosLista::Etiqueta(cuerpo);
    v->addWidget(lblCriterio);

    jgrImprimir = creaRejilla(cuerpo, QStringLiteral("jgrImprimir"), columnasImprimir(), kCifNif);
    v->addWidget(jgrImprimir, 1);

    // Mode, forms, page and copies.
    auto* abajo = new QHBoxLayout;
    auto* modo = new QGridLayout;
    auto* lblTipo = new QLabel(QStringLiteral("Tipo &de impresión:"), cuerpo);
    cboTipoImpresion = new QComboBox(cuerpo);
    cboTipoImpresion->setObjectName(QStringLiteral("cboTipoImpresion"));
    cboTipoImpresion->setToolTip(QStringLiteral("6103"));
    lblTipo->setBuddy(cboTipoImpresion);
    // The three modes share one parent, which is enough for Qt to make them exclude each other
    // without a button group.
    optTodos = new QRadioButton(QStringLiteral("Todos"), cuerpo);
    optTodos->setObjectName(QStringLiteral("optTodos"));
    optAlguno = new QRadioButton(QStringLiteral("Alguno"), cuerpo);
    optAlguno->setObjectName(QStringLiteral("optAlguno"));
    optPagina = new QRadioButton(QStringLiteral("Página concreta"), cuerpo);
    optPagina->setObjectName(QStringLiteral("optPagina"));
    for (QRadioButton* o : {optTodos, optAlguno, optPagina}) o->setToolTip(QStringLiteral("6101"));
    optTodos->setChecked(true);
    auto* lblPagina = new QLabel(QStringLiteral("Página:"), cuerpo);
    fplNumPagina = new QSpinBox(cuerpo);
    fplNumPagina->setObjectName(QStringLiteral("fplNumPagina"));
    // The box starts at 0 and accepts it; seleccionImpresos passes the number on whatever the
    // mode, and the check before a run judges it.
    fplNumPagina->setRange(0, 99);
    fplNumPagina->setToolTip(HelpTexts::text(6101));
    lblPagina->setBuddy(fplNumPagina);
    auto* lblCopias = new QLabel(QStringLiteral("Copias:"), cuerpo);
    fplCopias = new QSpinBox(cuerpo);
    fplCopias->setObjectName(QStringLiteral("fplCopias"));
    fplCopias->setRange(1, 9);
    fplCopias->setValue(1);
    fplCopias->setToolTip(HelpTexts::text(6104));
    lblCopias->setBuddy(fplCopias);
    modo->addWidget(lblTipo, 0, 0);
    modo->addWidget(cboTipoImpresion, 0, 1);
    modo->addWidget(optTodos, 1, 0, 1, 2);
    modo->addWidget(optAlguno, 2, 0, 1, 2);
    modo->addWidget(optPagina, 3, 0, 1, 2);
    modo->addWidget(lblPagina, 4, 0);
    modo->addWidget(fplNumPagina, 4, 1);
    modo->addWidget(lblCopias, 5, 0);
    modo->addWidget(fplCopias, 5, 1);
    modo->setRowStretch(6, 1);
    abajo->addLayout(modo);

    vseImpresos = new QGroupBox(QStringLiteral("Impresos"), cuerpo);
    vseImpresos->setObjectName(QStringLiteral("vseImpresos"));
    auto* gi = new QGridLayout(vseImpresos);
    gi->setContentsMargins(8, 6, 8, 6);
    gi->setHorizontalSpacing(16);
    // Six boxes to a row: box 13 goes to row 13 / 6 = 2, column 13 % 6 = 1.
    for (int i = 0; i < Impresion::kCajasImpreso; ++i) {
        cajas[i] = CriteriosLista::NuevaCasilla(vseImpresos, kNombresCajas[i], Impresion::kTitulosCajas[i], "");
        gi->addWidget(cajas[i], i / 6, i % 6);
    }
    abajo->addWidget(vseImpresos, 1);
    v->addLayout(abajo);

    barTrabajando = new QProgressBar(cuerpo);
    barTrabajando->setObjectName(QStringLiteral("barTrabajando"));
    barTrabajando->setVisible(false);
    v->addWidget(barTrabajando);

    // The first callback only rewrites the caption; the other two also reload the list.
    CriteriosLista::Conecta(
        criterio, this, [this] { MuestraCriterio(true); }, [this] { aplicarCriterio(); }, [this] { mostrarTodas(); });
    for (QRadioButton* o : {optTodos, optAlguno, optPagina})
        connect(o, &QRadioButton::clicked, this, [this] { ActivaImpresos(); });
    // The connection belongs to the view's present selection model. Giving the view another model
    // would replace it, and the tools would no longer follow the selection.
    connect(jgrImprimir->view()->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { habilitaHerramientas(); });
    // clicked comes only from the user, not from setChecked, so the starting mode has to be
    // applied by hand.
    ActivaImpresos();
}

// Qt sends a show event each time the window reappears, and loading again would drop the user's
// selection and filter. The flag is set before Carga so that a show event arriving during the load
// does not start a second one.
void frmImprimirPac::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (cargada_) return;
    cargada_ = true;
    Carga();
}

void frmImprimirPac::Carga()
{
    const CursorEspera espera;
    Funciones::MuestraUsuarioBarraEstado(stbImprimir, sesion_.sNombreUsuario);
    // Comes before MuestraCriterio because the first load fills the province list, whose current
    // text goes into the caption.
    CargaSolicitudes({});
    MuestraCriterio(false);
    // The entries are added once, so a second Carga does not double them, but the mode goes back
    // to BORRADOR each time.
    if (cboTipoImpresion->count() == 0)
        cboTipoImpresion->addItems({QStringLiteral("BORRADOR"), QStringLiteral("DEFINITIVA")});
    cboTipoImpresion->setCurrentIndex(0);
    vaAlSolicitanteActual(true);
}

// Loads the list for a filter. If either step fails, the error is reported and the rows, the count
// and the selection stay as they were.
void frmImprimirPac::CargaSolicitudes(const Impresion::FiltroImprimir& filtro)
{
    CursorEspera espera;
    Funciones::RowArray filas;
    QString consulta = Impresion::kConsultaImprimir;
    // The query's text is constant and the filter is given to this call alone, so it has to
    // succeed before the query runs.
    Error e = Impresion::ParametrosListaImprimir(datos_, sesion_, filtro);
    if (!e) e = Funciones::CargaDatosArray(datos_, consulta, filas);
    // Removed by hand before a possible message, which would otherwise appear under the wait
    // cursor.
    espera.quita();
    if (e) {
        prompter_->reportError(e.at(objectName(), QStringLiteral("CargaSolicitudes")));
        return;
    }
    // The array goes by column first and row second, so the length of the first column is the
    // number of rows; with no columns there is no first one to ask.
    numFilas_ = filas.isEmpty() ? 0 : int(filas.first().size());
    filas_ = filas;
    jgrImprimir->setRows(filas_, numFilas_);
    Funciones::MuestraMensajeBarraEstado(stbImprimir, Funciones::TextoSolicitudes(numFilas_));
    // Filled only while empty, since a later load may be filtered by province and would cut the
    // choices down to that one. Rows from Soria, Ávila and Soria give "Soria", "Ávila" and
    // "TODAS", with the last one selected.
    if (cbPrv->count() == 0) {
        // The distinct province names in the order they first appear, then "TODAS".
        QStringList nombres;
        for (int f = 0; f < numFilas_; ++f) {
            const QString p = filas_.value(kProvincia).value(f).toString();
            if (!p.isEmpty() && !nombres.contains(p)) nombres << p;
        }
        nombres << Impresion::kTodasImprimir;
        cbPrv->addItems(nombres);
        cbPrv->setCurrentIndex(cbPrv->count() - 1);
    }
    Funciones::ConfiguraJanusGridEx(jgrImprimir);
    jgrImprimir->view()->clearSelection();
    // Set directly, because clearing a selection that is already empty sends no signal and
    // habilitaHerramientas would not run.
    herramientas_.value(QStringLiteral("ID_Imprimir"))->setEnabled(false);
    herramientas_.value(QStringLiteral("ID_Notas"))->setEnabled(false);
}

Impresion::CriteriosImprimir frmImprimirPac::criterios() const
{
    Impresion::CriteriosImprimir c;
    c.pac = chkPAC->isChecked();
    c.amb = chkAMB->isChecked();
    c.ic = chkIC->isChecked();
    c.superficie = chkSuperficie->isChecked();
    c.ganaderia = chkGanaderia->isChecked();
    c.cerradas = chkCerradas->isChecked();
    return c;
}

// Describes the controls as they stand now, which need not match the rows shown until a filter is
// applied.
void frmImprimirPac::MuestraCriterio(bool conCriterio)
{
    lblCriterio->setText(Impresion::TextoCriterioImprimir(conCriterio, cbPrv->currentText(), criterios()));
}

void frmImprimirPac::aplicarCriterio()
{
    MuestraCriterio(true);
    CargaSolicitudes(Impresion::FiltroImprimir::aplicar(cbPrv->currentText(), criterios()));
}

// Leaves the kind-of-aid boxes out of the filter but still respects the province and "Incluir
// CERRADAS".
void frmImprimirPac::mostrarTodas()
{
    const QString p = cbPrv->currentText();
    if (p.isEmpty() || p == Impresion::kTodasImprimir)
        MuestraCriterio(false);
    else
        lblCriterio->setText(Impresion::TextoProvinciaImprimir(p));
    CargaSolicitudes(Impresion::FiltroImprimir::todas(p, chkCerradas->isChecked()));
}

// With no province or "TODAS" it loads with the empty filter, as Carga does; with a province it
// applies the boxes as they are now.
void frmImprimirPac::actualizar()
{
    const QString p = cbPrv->currentText();
    if (p.isEmpty() || p == Impresion::kTodasImprimir)
        CargaSolicitudes({});
    else
        CargaSolicitudes(Impresion::FiltroImprimir::aplicar(p, criterios()));
}

void frmImprimirPac::ActivaImpresos()
{
    const bool todos = optTodos->isChecked();
    const bool pagina = optPagina->isChecked();
    for (int i = 0; i < Impresion::kCajasImpreso; ++i) {
        // "Todos" keeps the boxes' values; the other modes start from none.
        if (!todos) cajas[i]->setChecked(false);
        cajas[i]->setEnabled(!todos && !(pagina && Impresion::CajaSinPagina(Impresion::CajaImpreso(i))));
    }
    fplNumPagina->setEnabled(pagina);
    if (pagina) fplNumPagina->setFocus();
}

// A plain copy of the controls with no checks: marks and page are copied in every mode, and modo
// goes with them to tell how to read them.
Impresion::SeleccionImpresos frmImprimirPac::seleccionImpresos() const
{
    Impresion::SeleccionImpresos s;
    s.modo = optTodos->isChecked()    ? Impresion::ModoSeleccion::Todos
             : optAlguno->isChecked() ? Impresion::ModoSeleccion::Alguno
                                      : Impresion::ModoSeleccion::Pagina;
    for (int i = 0; i < Impresion::kCajasImpreso; ++i) s.cajas[i] = cajas[i]->isChecked();
    s.pagina = fplNumPagina->value();
    s.copias = fplCopias->value();
    return s;
}

// The check talks to the user through the prompter and knows nothing of the widgets; foco is how
// it asks for the cursor in the page box.
bool frmImprimirPac::CompruebaSeleccion()
{
    bool foco = false;
    const bool pasa = Impresion::CompruebaSeleccion(seleccionImpresos(), *prompter_, &foco);
    if (foco) fplNumPagina->setFocus();
    return pasa;
}

// Printing takes one row or more, notes exactly one. Both read imprimiendo_, so this has to be
// called after each change of that flag.
void frmImprimirPac::habilitaHerramientas()
{
    const qsizetype n = jgrImprimir->selectedRows().size();
    herramientas_.value(QStringLiteral("ID_Imprimir"))->setEnabled(n > 0 && !imprimiendo_);
    herramientas_.value(QStringLiteral("ID_Notas"))->setEnabled(n == 1 && !imprimiendo_);
}

void frmImprimirPac::Imprimir()
{
    QList<int> filas = jgrImprimir->selectedRows();
    // Puts the rows in list order, so the printing order does not depend on how they were
    // selected.
    std::sort(filas.begin(), filas.end());
    QList<Impresion::SolicitudImprimir> seleccion;
    // seleccion[i] is built from row filas[i]. The callback below relies on that pairing, so one
    // list must not be sorted or filtered without the other.
    for (int f : filas) seleccion.append({filas_[kCifNif].value(f).toString(), filas_[kSolicitud].value(f).toInt()});
    bool foco = false;
    // The forms are checked first, so their message appears even with no row selected; an empty
    // selection by itself ends without a message.
    if (!Impresion::CompruebaSeleccion(seleccionImpresos(), *prompter_, &foco) || seleccion.isEmpty()) {
        if (foco) fplNumPagina->setFocus();
        return;
    }
    Impresion::OpcionesImprimir o;
    o.borrador = cboTipoImpresion->currentText() == QLatin1String("BORRADOR");
    o.seleccion = seleccionImpresos();
    o.predireccionada = sesion_.bImpresionPredireccionada;
    o.carpetaBD = datos_.directorio();
    // A folder set on the window wins; otherwise the platform's application data folder is used.
    o.carpetaDatos =
        carpetaDatos.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) : carpetaDatos;
    o.codigoEntidad = Funciones::sCodigoEntidad;
    // Both flags are set before the tools are refreshed and the run starts: the refresh reads the
    // first, and a stop left over from an earlier run would cancel this one at once.
    imprimiendo_ = true;
    cancelar_ = false;
    habilitaHerramientas();
    barTrabajando->setValue(0);
    barTrabajando->setVisible(true);
    {
        // The inner block ends the sink and the callback with the run, since they hold references
        // to the flag and to the local row list.
        BarraImprimir barra(barTrabajando, cancelar_);
        Impresion::ServiciosImprimir s{datos_, *prompter_, barra, *impresora_, impresoras_};
        // A closed application's row reads its new state.
        s.alCerrar = [&](int i) {
            // i counts within the selection, not the grid: with rows 2, 5 and 9 selected, 1 means
            // row 5. A number outside the selection gives -1 and is ignored.
            const int f = filas.value(i, -1);
            if (f < 0) return;
            // The window's own array and the grid's model are both changed, which keeps them in
            // step without a reload that would lose the selection.
            filas_[kEstado][f] = QStringLiteral("CERRADA");
            jgrImprimir->model()->setValue(f, kEstado, QStringLiteral("CERRADA"));
        };
        // The selection passed the window's check above: the run's own check is silent then.
        ultima_ = Impresion::Imprimir(s, seleccion, o);
    }
    barTrabajando->setVisible(false);
    // Cleared before the refresh, so that the tools come back according to the rows still
    // selected.
    imprimiendo_ = false;
    habilitaHerramientas();
}

void frmImprimirPac::Navegar(const QString& id) { Funciones::MueveFilaGrid(jgrImprimir, id); }

void frmImprimirPac::tlbImprimir_ToolClick(const QString& id)
{
    if (id == QLatin1String("ID_Atras") || id == QLatin1String("ID_Salir")) {
        reject();
    } else if (id == QLatin1String("ID_Imprimir")) {
        Imprimir();
    } else if (id == QLatin1String("ID_Actualizar")) {
        actualizar();
    } else if (id == QLatin1String("ID_Buscar")) {
        buscar(stbImprimir);
    } else if (id == QLatin1String("ID_Notas")) {
        notas(jgrImprimir->currentRow());
    } else {
        // Ids not named above are handed to the grid as row movements.
        Navegar(id);
    }
}

void frmImprimirPac::reject()
{
    // During a run, closing stops it after the application being printed.
    if (imprimiendo_) {
        // The window stays open: the run finds the flag through BarraImprimir::cancelled(), and
        // the user has to close again once it has ended.
        cancelar_ = true;
        return;
    }
    VentanaLista::reject();
}
