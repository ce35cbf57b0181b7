/*
 * Lists correction sheets by applicant and opens, edits, saves and deletes them over a set of
 * tabs. Leaving the General tab loads the sheet of the current row through CargaDatos, which locks
 * the applicant in bloqueo_; going back releases the lock and empties estado_.ficha. estado_ is
 * handed to the pages and holds the open sheet, the unsaved changes, and a flag raised while code
 * fills controls. Tab changes made by code raise propio_cambio_, so that cambioPestana neither
 * loads nor asks. Tool states go through EstadoBotones, normally first to clear the change flags
 * and then to compute the buttons.
 */
#include "incidences/ui/frmIncidencias.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>

#include "declaration/entradas_declaracion.h"
#include "incidences/borrar_ficha.h"
#include "incidences/composicion.h"
#include "incidences/entradas_incidencias.h"
#include "incidences/listados_incidencias.h"
#include "incidences/ui/frmDescripcionesIncidencias.h"
#include "incidences/ui/pagina_detalles_ficha.h"
#include "incidences/ui/pagina_lista_fichas.h"
#include "incidences/ui/rejilla_lineas_ficha.h"
#include "incidences/validaciones.h"
#include "shell/db/bd_auxiliares.h"
#include "shell/db/busqueda.h"
#include "shell/db/cclasedatosado.h"
#include "shell/db/cclasedatosdao.h"
#include "shell/session/entry_points.h"
#include "shell/session/sesion.h"
#include "shell/text/settings.h"
#include "shell/text/interaction.h"
#include "shell/text/funciones_confirmacion.h"
#include "shell/text/funciones_valores.h"
#include "shell/text/spanish_text.h"
#include "shell/ui/cursor_espera.h"
#include "shell/ui/datagrid.h"
#include "shell/ui/formularios.h"
#include "shell/ui/frmNotas.h"
#include "shell/ui/frmQuikFind.h"
#include "shell/ui/herramientas.h"
#include "shell/ui/navegacion_filas.h"
#include "shell/ui/tool_states.h"
#include "shell/ui/window_frame.h"
#include "shell/ui/window_prompter.h"

using namespace Incidencias;

namespace {

// The ids are matched as strings in pulsaHerramienta and in the menu and toolbar lists.
// ID_MenuImprimir has no branch there, since it merely carries the submenu with the two print
// tools.
const Toolbar::Herramienta kHerramientasFichas[] = {
    {"ID_Atras", "Atras", "Atrás", QStyle::SP_ArrowBack},
    {"ID_Borrar", "&Borrar", "Anular", QStyle::SP_TrashIcon},
    {"ID_Buscar", "&Buscar ...", "Buscar", QStyle::SP_FileDialogContentsView},
    {"ID_MenuImprimir", "&Imprimir", "", QStyle::SP_FileDialogDetailedView},
    {"ID_ImprimirBorrador", "Imprimir &borrador", "", QStyle::SP_FileDialogDetailedView},
    {"ID_ImprimirDefinitivo", "&Imprimir definitivo", "Imprimir", QStyle::SP_FileDialogDetailedView},
    {"ID_Notas", "&Notas", "Notas sobre este solicitante", QStyle::SP_FileDialogInfoView},
    {"ID_Descripciondeincidencias", "&Descripcion de incidencias", "Descripción de incidencias",
     QStyle::SP_MessageBoxInformation},
    {"ID_ConsultasdeIncidencias", "&Consultas de Incidencias", "Consultas de Incidencias",
     QStyle::SP_FileDialogListView},
    {"ID_Fichasporestado", "&Fichas por estado", "", QStyle::SP_FileDialogStart},
    {"ID_ConsultaSIGPAC", "ConsultaSIGPAC", "", QStyle::SP_DriveCDIcon},
};

// The tools of the sheet list, enabled on General and Detalles only.
constexpr const char* kHerramientasNavegacionFicha[] = {"ID_Buscar", "ID_Fila_Anterior", "ID_Fila_Siguiente",
                                                        "ID_Actualizar"};

}  // namespace

// The pages come first, then the list is filled, and the tab and row signals are connected near
// the end. Until then selecting a row or adding a tab does not reach cambioPestana or filaLista,
// which read controls that have to exist by that time.
frmIncidencias::frmIncidencias(cClaseDatosADO& datos, Prompter* prompter, QWidget* parent)
    : QDialog(parent), datos_(datos)
{
    prompter_ = WindowPrompter::givenOrOwn(prompter, this, propio_);
    const CursorEspera espera;

    herramientas_ =
        Toolbar::crea(this, {Toolbar::kHerramientasEdicion, Toolbar::kHerramientasFilas, kHerramientasFichas},
                      [this](const QString& id) { pulsaHerramienta(id); });
    Toolbar::atajosEdicion(herramientas_);
    Funciones::MenusFilas(this, herramientas_);
    creaMenus();
    tlbIncidencias = Toolbar::creaBarra(this, QStringLiteral("tlbIncidencias"), QStringLiteral("Herramientas"));
    Toolbar::agrupa(
        tlbIncidencias, herramientas_,
        {{"ID_Atras"},
         {"ID_Guardar_Cerrar"},
         {"ID_Deshacer"},
         {"ID_Insertarnuevo", "ID_Borrar"},
         {"ID_MenuImprimir", "ID_Buscar"},
         {"ID_Fila_Anterior", "ID_Fila_Siguiente"},
         {"ID_Actualizar"},
         {"ID_Notas"},
         {"ID_Descripciondeincidencias", "ID_ConsultasdeIncidencias", "ID_Fichasporestado", "ID_ConsultaSIGPAC"}},
        false);
    // Off while the window is being built; the EstadoBotones call at the end computes the real
    // states.
    for (const char* id : {"ID_Guardar_Cerrar", "ID_Deshacer", "ID_Borrar", "ID_MenuImprimir"})
        herramientas_.value(QLatin1String(id))->setEnabled(false);

    QVBoxLayout* layout = WindowFrame::begin(this, kVentanaFichas, kTituloFichas, QSize(1000, 700), mnuIncidencias,
                                             tlbIncidencias, false);
    QVBoxLayout* cuerpo = WindowFrame::body(layout, QMargins(6, 4, 6, 4));
    vstIncidencias = new QTabWidget(this);
    vstIncidencias->setObjectName(QStringLiteral("vstIncidencias"));
    paginaLista_ = new PaginaListaFichas(datos_, *prompter_, this);
    // These pointers are shortcuts to controls that belong to the page.
    txtSolicitante = paginaLista_->txtSolicitante;
    txtFicFichas = paginaLista_->txtFicFichas;
    txtFicNumero = paginaLista_->txtFicNumero;
    jgrIncidencias = paginaLista_->jgrIncidencias;
    // Tabs are addressed by the kFicha constants, so the pages have to be added in the order of
    // those numbers, here and in the paginaLineas calls below.
    vstIncidencias->addTab(paginaLista_, TitulosPestanas().at(kFichaGeneral));
    auto* detalles = new PaginaDetallesFicha(*prompter_, estado_, this);
    lblSolicitante = detalles->lblSolicitante;
    txtFicAlega = detalles->txtFicAlega;
    txtFicDocAdj = detalles->txtFicDocAdj;
    txtFicFecReg = detalles->txtFicFecReg;
    // The page tells whether the entry date was what changed. fechaCambiada_ remembers it because
    // Guardar stores that date through a function of its own.
    connect(detalles, &PaginaDetallesFicha::cambiado, this, [this](bool fecha) {
        if (fecha) fechaCambiada_ = true;
        MarcaCambios();
    });
    vstIncidencias->addTab(detalles, TitulosPestanas().at(kFichaDetalles));
    // The request is completed by a callback, so it takes the applicant and the sheet number that
    // estado_ holds when it runs, not those from the time the page was built.
    paginaDiagnostico_ = new PaginaDiagnostico(
        PaginaDiagnostico::Forma::Ficha, datos_, *prompter_, kVentanaFichas,
        [this](PeticionDiagnostico& p) {
            p.cifNif = estado_.ficha.cifNif;
            p.numFic = estado_.ficha.numero;
        },
        this);
    // Copies the page's control pointers into the window's own ControlesDiagnostico base. From
    // here on jgrDiagnosticoRecintos, optTodas, cboNumVal and the rest can be used directly;
    // before this line they do not point at the page's controls.
    static_cast<ControlesDiagnostico&>(*this) = *paginaDiagnostico_;
    vstIncidencias->addTab(paginaDiagnostico_, TitulosPestanas().at(kFichaDiagnostico));
    // The box is never changed by the user: the rules place the incidence and the save or delete marks it.
    jgrDiagnosticoRecintos->model()->setCheckHook([this](int fila, int columna, bool) {
        // The click serves as a command, and returning false for it rejects the change of the box
        // itself.
        if (columna == kColSolucionar) SolucionarIncidencia(fila);
        return false;
    });
    connect(jgrDiagnosticoRecintos, &DataGrid::rowActivated, this, &frmIncidencias::IrALinea);

    // The line tabs, with the value lists of their typed columns.
    ListaValores productos, tipos;
    // A failed read is reported and the window still opens, with the value list as the call left
    // it.
    if (Error e = ListaProductos(datos_, productos)) error(e, QStringLiteral("Load"));
    if (Error e = ListaTiposAnimal(datos_, tipos)) error(e, QStringLiteral("Load"));
    const QString secReg = QStringLiteral("SecReg"), cultivo = QStringLiteral("Cultivo");
    superficies_ = paginaLineas(
        RejillaFicha::Actual, kFichaSuperficies,
        {{secReg, ListaSecanoRegadio()}, {cultivo, productos}, {QStringLiteral("TipDer"), ListaTiposDerecho()}});
    ganaderia_ = paginaLineas(RejillaFicha::Ganaderia, kFichaGanaderia,
                              {{QStringLiteral("Linea"), ListaLineasGanaderas()}, {QStringLiteral("fFigTipo"), tipos}});
    otros_ = paginaLineas(RejillaFicha::Otros, kFichaOtros, {});
    cascara_ =
        paginaLineas(RejillaFicha::CasActual, kFichaCascara, {{secReg, ListaSecanoRegadio()}, {cultivo, productos}});
    // Superficies and Cascara have a pair of grids, incidences in actual and their proposals in
    // propuesta; Ganaderia and Otros use just actual.
    jgrActual = superficies_->actual;
    jgrPropuesta = superficies_->propuesta;
    jgrGanaderia = ganaderia_->actual;
    jgrOtros = otros_->actual;
    jgrCasActual = cascara_->actual;
    jgrCasPropuesto = cascara_->propuesta;
    cuerpo->addWidget(vstIncidencias, 1);
    lblMensajes = WindowFrame::helpLine(this, layout, 1, 6);
    stbIncidencias = WindowFrame::statusBar(this, layout, QStringLiteral("stbIncidencias"));
    for (PaginaLineasFicha* p : {superficies_, cascara_})
        connect(p, &PaginaLineasFicha::ayuda, lblMensajes, &QLabel::setText);

    // Delete, Insert and Enter on the list are handled in eventFilter.
    jgrIncidencias->view()->installEventFilter(this);
    connect(jgrIncidencias, &DataGrid::rowActivated, this, [this](int) {
        if (vstIncidencias->isTabEnabled(kFichaDetalles)) vstIncidencias->setCurrentIndex(kFichaDetalles);
    });
    Funciones::RellenaCombo(cboNumVal, ListaValidaciones(datos_, *prompter_), kTodas, true);

    Funciones::InicializaFormulario(this);
    Funciones::MuestraUsuarioBarraEstado(stbIncidencias);
    CargaSolicitantes();
    // Grouped by applicant ("Nombre"), sheets in number order.
    paginaLista_->Agrupa();
    for (DataGrid* g : {jgrRecintos, jgrDiagnosticoRecintos}) Funciones::ConfiguraJanusGridEx(g);
    for (RejillaLineasFicha* r : {jgrActual, jgrPropuesta, jgrGanaderia, jgrOtros, jgrCasActual, jgrCasPropuesto})
        Funciones::ConfiguraJanusGridEx(r->grid);
    // With the list grouped, the first row on screen need not be data row 0. firstDataIndex finds
    // the first sheet row below the groups, and dataRow turns it into the number that
    // setCurrentRow expects.
    if (jgrIncidencias->rowCount() > 0)
        jgrIncidencias->setCurrentRow(jgrIncidencias->model()->dataRow(jgrIncidencias->model()->firstDataIndex()));
    // currentRowChanged is not connected yet, so the row just selected has to be announced by
    // hand.
    filaLista(jgrIncidencias->currentRow());

    // The help line follows the pointer over the columns of every grid.
    for (DataGrid* g : findChildren<DataGrid*>()) g->setColumnHelpOnHover(true);
    setWhatsThis(QString::number(TemaAyudaFicha(kFichaGeneral, 0)));
    connect(vstIncidencias, &QTabWidget::currentChanged, this, &frmIncidencias::cambioPestana);
    connect(jgrIncidencias, &DataGrid::currentRowChanged, this, &frmIncidencias::filaLista);
    // Comes last because it reads the current tab, the current list row and the row counts of the
    // line grids.
    EstadoBotones(kModoNormal);
}

frmIncidencias::~frmIncidencias() = default;

// ---- Pages

PaginaLineasFicha* frmIncidencias::paginaLineas(RejillaFicha tipo, int pestana,
                                                const QList<QPair<QString, ListaValores>>& listas)
{
    auto* p = new PaginaLineasFicha(tipo, datos_, *prompter_, estado_, listas, this);
    connect(p, &PaginaLineasFicha::cambiado, this, &frmIncidencias::MarcaCambios);
    // The first call clears the change flags, the second computes the buttons from the cleared
    // state.
    connect(p, &PaginaLineasFicha::limpia, this, [this] {
        EstadoBotones(kModoLimpio);
        EstadoBotones(kModoNormal);
    });
    // addTab appends, so pestana has to equal the next free index; it is used here just for the
    // title.
    vstIncidencias->addTab(p, TitulosPestanas().at(pestana));
    return p;
}

// ---- The list

void frmIncidencias::CargaSolicitantes()
{
    // If the load fails, the status bar keeps its earlier text.
    if (paginaLista_->Carga())
        Funciones::MuestraMensajeBarraEstado(stbIncidencias, TextoSolicitantes(paginaLista_->filas()));
}

// Reads the current row of the list, not the loaded sheet. After the row moves, the values belong
// to the new row even though estado_.ficha still names the old one.
QVariant frmIncidencias::valorLista(int columna) const { return paginaLista_->valor(columna); }

// The callers take an empty result as "no applicant here" and stop.
QString frmIncidencias::cifNifFila() const { return valorLista(kColFicCifNif).toString(); }

// A row without a sheet leaves only the General tab enabled. The buttons are recomputed on General
// alone, and not while a new sheet is being started.
void frmIncidencias::filaLista(int fila)
{
    const bool ficha = paginaLista_->MuestraFila(fila);
    for (int t = kFichaDetalles; t < kNumPestanasFicha; ++t) vstIncidencias->setTabEnabled(t, ficha);
    if (vstIncidencias->currentIndex() == kFichaGeneral && !estado_.ficha.nuevo) EstadoBotones(kModoNormal);
}

// With no flag set the whole list is read again and the current sheet is looked up by applicant
// and number. With a flag, the page refreshes for that one change; nueva wins over borrada, and
// borrada over modificada. The old value of propio_cambio_ is put back afterwards, since a caller
// may already have raised it.
void frmIncidencias::RefrescaIncidencias(bool nueva, bool borrada, bool modificada)
{
    const bool antes = propio_cambio_;
    propio_cambio_ = true;
    if (!nueva && !borrada && !modificada) {
        const QString cif = cifNifFila();
        const int numero = valorLista(kColFicNumero).toInt();
        CargaSolicitantes();
        paginaLista_->Agrupa();
        // Row numbers can differ after a reload, so the sheet is found by its key. If it is gone,
        // the selection stays where the reload left it.
        const int fila = paginaLista_->filaDe(cif, numero);
        if (fila >= 0) jgrIncidencias->setCurrentRow(fila);
    } else if (!paginaLista_->Refresca(nueva     ? CambioFicha::Nueva
                                       : borrada ? CambioFicha::Borrada
                                                 : CambioFicha::Modificada,
                                       estado_.ficha.numero)) {
        propio_cambio_ = antes;
        return;
    }
    propio_cambio_ = antes;
    // The row number may be unchanged while its contents are new, in which case no row signal
    // comes, so the tabs and buttons are brought up to date here.
    filaLista(jgrIncidencias->currentRow());
}

// ---- Loading a sheet

bool frmIncidencias::CargaDatos()
{
    // Applicant and number come from the list's current row, so callers move the row first. A
    // false result means that no sheet was opened and bloqueo_ was not touched.
    const QString cif = cifNifFila();
    if (cif.isEmpty()) return false;
    // Owned by the window once the sheet is loaded; a failed load gives it back.
    BloqueoSolicitante bloqueo(datos_, *prompter_, cif);
    if (!bloqueo.tomado()) return false;
    estado_.ficha.cifNif = cif;
    nombre_ = valorLista(kColFicSolicitante).toString();
    // A new sheet has nothing to read: it gets number 0 and empty fields, and the line pages are
    // not loaded until Guardar has stored it.
    if (estado_.ficha.nuevo) {
        estado_.ficha.numero = 0;
        LimpiaDetalles();
    } else {
        estado_.ficha.numero = valorLista(kColFicNumero).toInt();
        CabeceraFicha c;
        bool existe = false;
        if (Error e = LeeFicha(datos_, cif, estado_.ficha.numero, c, existe)) {
            error(e, QStringLiteral("CargaDatos"));
            return false;
        }
        if (!existe) {
            prompter_->message(kFichaNoExiste, Icon::Warning);
            return false;
        }
        // Travels in estado_.ficha, which the save functions receive.
        estado_.ficha.sello = c.sello;
        validacionFicha_ = valorLista(kColFicNumVal);
        // Raised while code writes the fields, to tell this apart from typing by the user.
        estado_.reacciones = true;
        txtFicAlega->setPlainText(c.alegaciones);
        txtFicDocAdj->setPlainText(c.documentos);
        // The first ten characters of the value's text are the ISO day, yyyy-MM-dd; cutting there
        // drops any time that follows. A null date leaves the field empty.
        txtFicFecReg->setText(c.fechaRegistro.isNull() ? QString()
                                                       : SpanishText::date(QDate::fromString(
                                                             c.fechaRegistro.toString().left(10), Qt::ISODate)));
        // The entry date can be typed only while the sheet is in state RemesadaDisco.
        txtFicFecReg->setReadOnly(c.estado != Funciones::EstadoSolicitud::RemesadaDisco);
        estado_.reacciones = false;
        paginaDiagnostico_->Restablece(false);
        cargaTodasLineas();
        lblSolicitante->setText(TextoSolicitanteFicha(cif, nombre_, estado_.ficha.numero));
        EstadoBotones(kModoLimpio);
        EstadoBotones(kModoNormal);
        // Remembered for the session; showEvent uses it to place the list on this applicant.
        Sesion.sCifNifActual = cif;
    }
    // Reset after the fields are filled, so that nothing done while loading counts as an edit.
    estado_.cambios = false;
    fechaCambiada_ = false;
    bloqueo_ = std::move(bloqueo);
    return true;
}

// Reads the lines of the sheet in estado_ again, so the sheet has to be set first. cambioPestana
// also uses it to throw away a seeded line that was not saved.
void frmIncidencias::cargaTodasLineas()
{
    superficies_->Carga();
    ganaderia_->Carga();
    ganaderia_->EdicionGanaderia();
    otros_->Carga();
    cascara_->Carga();
}

// ---- The diagnostic tab

RejillaLineasFicha* frmIncidencias::rejillaDe(RejillaFicha tipo) const
{
    // Callers use the result without testing it, so a new RejillaFicha value needs its case here.
    switch (tipo) {
    case RejillaFicha::Actual: return jgrActual;
    case RejillaFicha::Propuesta: return jgrPropuesta;
    case RejillaFicha::CasActual: return jgrCasActual;
    case RejillaFicha::CasPropuesto: return jgrCasPropuesto;
    case RejillaFicha::Ganaderia: return jgrGanaderia;
    case RejillaFicha::Otros: return jgrOtros;
    }
    return nullptr;
}

// Takes the user from a diagnostic row to the line that corrects it. An incidence that already has
// a line is just shown; for another one a line is composed, added to the grid of its tab and left
// unsaved with the tools in change mode.
void frmIncidencias::SolucionarIncidencia(int fila)
{
    const PaginaDiagnostico* d = paginaDiagnostico_;
    if (fila < 0 || fila >= d->filas()) return;
    IncidenciaMarcada m;
    m.cifNif = estado_.ficha.cifNif;
    m.numVal = d->valor(fila, kColDiagNumVal).toLongLong();
    m.numDia = d->valor(fila, kColDiagNumero).toLongLong();
    m.codigo = d->valor(fila, kColDiagCriterio).toLongLong();
    m.solucionar = d->valor(fila, kColSolucionar).toInt() != 0;
    m.tratada = d->valor(fila, kColTratada).toInt() != 0;
    // The qualified name is needed, because the plain one would find this method. The lambda lets
    // the composition ask whether a grid already holds a line for this incidence; a negative row
    // means it does not.
    const Composicion r =
        Incidencias::SolucionarIncidencia(datos_, *prompter_, m, estado_.ficha.numero, [&](RejillaFicha t) {
            return rejillaDe(t)->buscaIncidencia(m.numVal, m.numDia);
        });
    // Tab 0 stands for nothing to place, so window and flags stay as they are.
    if (r.pestana == 0) return;
    RejillaLineasFicha* rejilla = rejillaDe(RejillaDePestana(r.pestana));
    // Without the flag cambioPestana would treat this as a move by the user and might ask about
    // unsaved changes.
    propio_cambio_ = true;
    vstIncidencias->setCurrentIndex(r.pestana);
    propio_cambio_ = false;
    if (!r.nueva) {
        rejilla->irAFila(r.lineaExistente, true);
        return;
    }
    estado_.reacciones = true;
    rejilla->agrega(r.linea);
    estado_.reacciones = false;
    if (r.pestana == kFichaSuperficies) {
        // The proposals shown belonged to the incidence that was current before, so they are
        // emptied before the first proposal of the new line is added.
        jgrPropuesta->carga({});
        NuevaPropuesta();
    } else if (r.pestana == kFichaCascara) {
        jgrCasPropuesto->carga({});
        NuevaPropuestaCas();
    }
    MarcaCambios();
    // nuevo together with a sheet number other than 0 means a seeded line, not a new sheet.
    // cambioPestana and Deshacer rely on that difference to drop the line.
    estado_.ficha.nuevo = true;
}

// Goes to the line of an incidence whose kColSolucionar box is set; for other rows it does
// nothing, as there is no line to look for.
void frmIncidencias::IrALinea(int fila)
{
    const PaginaDiagnostico* d = paginaDiagnostico_;
    if (fila < 0 || fila >= d->filas() || d->valor(fila, kColSolucionar).toInt() == 0) return;
    const QVariant numVal = d->valor(fila, kColDiagNumVal), numDia = d->valor(fila, kColDiagNumero);
    // The order matters if the same incidence stood in two grids: the first match wins, with
    // Cascara looked at before Superficies.
    const std::pair<RejillaLineasFicha*, int> orden[] = {{jgrCasActual, kFichaCascara},
                                                         {jgrOtros, kFichaOtros},
                                                         {jgrGanaderia, kFichaGanaderia},
                                                         {jgrActual, kFichaSuperficies}};
    for (const auto& [rejilla, pestana] : orden) {
        if (rejilla->filas() == 0) continue;
        const int f = rejilla->buscaIncidencia(numVal, numDia);
        if (f < 0) continue;
        propio_cambio_ = true;
        vstIncidencias->setCurrentIndex(pestana);
        propio_cambio_ = false;
        rejilla->irAFila(f, true);
        return;
    }
}

// ---- Tabs, tools and navigation

void frmIncidencias::cambioPestana(int pestana)
{
    // The signal brings just the new index, so pestana_ keeps the one being left.
    const int anterior = pestana_;
    pestana_ = pestana;
    setWhatsThis(QString::number(TemaAyudaFicha(pestana, whatsThis().toInt())));
    // Code changed the tab and has taken care of the sheet itself; only the buttons have to
    // follow.
    if (propio_cambio_) {
        EstadoBotones(estado_.cambios ? kModoCambios : kModoNormal);
        return;
    }
    if (anterior == kFichaGeneral && pestana != kFichaGeneral) {
        // The load takes the lock and fills the pages. If it fails, the window returns to General,
        // and the flag keeps that step from being handled as another move.
        if (!CargaDatos()) {
            propio_cambio_ = true;
            vstIncidencias->setCurrentIndex(kFichaGeneral);
            propio_cambio_ = false;
            pestana_ = kFichaGeneral;
        }
    } else if (pestana == kFichaGeneral && anterior != kFichaGeneral) {
        // When the user declines to lose the changes, the tab left is shown again, with lock and
        // sheet untouched.
        if (estado_.cambios && !Funciones::ConfirmaSalirSinGuardar(*prompter_)) {
            propio_cambio_ = true;
            vstIncidencias->setCurrentIndex(anterior);
            propio_cambio_ = false;
            pestana_ = anterior;
            return;
        }
        bloqueo_.suelta();
        // Has to be worked out before the sheet is reset. A sheet never saved still has number 0,
        // and NuevaFicha changed which tabs are enabled, so filaLista sets them again from the
        // list row.
        const bool nueva = estado_.ficha.nuevo && estado_.ficha.numero == 0;
        estado_.ficha = FichaEnCurso();
        estado_.cambios = false;
        fechaCambiada_ = false;
        if (nueva) filaLista(jgrIncidencias->currentRow());
    } else if (estado_.cambios && estado_.ficha.nuevo && estado_.ficha.numero != 0) {
        // A seeded line left unsaved for another tab is dropped.
        if (!Funciones::ConfirmaSalirSinGuardar(*prompter_)) {
            propio_cambio_ = true;
            vstIncidencias->setCurrentIndex(anterior);
            propio_cambio_ = false;
            pestana_ = anterior;
            return;
        }
        // Both flags drop before the reload, which replaces the grids' contents and with them the
        // seeded line.
        estado_.ficha.nuevo = false;
        estado_.cambios = false;
        cargaTodasLineas();
    }
    // General shows the count, Detalles nothing, and the remaining tabs the applicant, since the
    // label with the name is on Detalles.
    const QString texto = pestana == kFichaGeneral    ? TextoSolicitantes(paginaLista_->filas())
                          : pestana == kFichaDetalles ? QString()
                                                      : lblSolicitante->text();
    Funciones::MuestraMensajeBarraEstado(stbIncidencias, texto);
    EstadoBotones(estado_.cambios ? kModoCambios : kModoNormal);
}

// kModoCambios raises the change flag and kModoLimpio clears it along with the date flag; any
// other mode only recomputes. That is why callers pass kModoLimpio and then kModoNormal after a
// load, a save or an undo.
void frmIncidencias::EstadoBotones(int modo)
{
    if (modo == kModoCambios) estado_.cambios = true;
    if (modo == kModoLimpio) {
        estado_.cambios = false;
        fechaCambiada_ = false;
    }
    // The button rules see nothing but this context, so whatever they depend on has to be copied
    // into it from the current tab, list row and grids.
    ContextoBotones c;
    c.pestana = vstIncidencias->currentIndex();
    c.nuevo = estado_.ficha.nuevo;
    c.filaFicha = EsNumeroFicha(valorLista(kColFicNumero));
    c.totalFichas = valorLista(kColFicTotFic).toInt();
    c.propuestas = jgrPropuesta->filas();
    c.casPropuestas = jgrCasPropuesto->filas();
    c.ganaderia = jgrGanaderia->filas();
    c.otros = jgrOtros->filas();
    tlbIncidencias->setUpdatesEnabled(false);
    Toolbar::apply(herramientas_, Incidencias::EstadoBotones(modo, c));
    // Comes after apply so that this has the last word on the two tools, which the window does not
    // offer.
    for (const char* id : {"ID_Guardar_Nuevo", "ID_Imprimir"})
        if (QAction* a = herramientas_.value(QLatin1String(id))) a->setVisible(false);
    // Also after apply, and it overrides the rules: the list tools work on General and Detalles
    // and are off on the other tabs.
    for (const char* id : kHerramientasNavegacionFicha)
        if (QAction* a = herramientas_.value(QLatin1String(id))) a->setEnabled(c.pestana <= kFichaDetalles);
    tlbIncidencias->setUpdatesEnabled(true);
}

// The first edit switches the tools to change mode; further edits return at once instead of
// recomputing them for each keystroke.
void frmIncidencias::MarcaCambios()
{
    if (!estado_.cambios) EstadoBotones(kModoCambios);
}

// The flag covers the three text fields. The two option buttons take the diagnostic page back to
// its widest choice.
void frmIncidencias::LimpiaDetalles()
{
    estado_.reacciones = true;
    txtFicAlega->clear();
    txtFicDocAdj->clear();
    txtFicFecReg->clear();
    estado_.reacciones = false;
    optTodas->setChecked(true);
    optRecintos->setChecked(true);
}

// Moves along the list from whichever tab is open. On General the row change is enough; elsewhere
// the old applicant is released and the sheet of the new row is loaded into the same tab.
void frmIncidencias::Navegar(const QString& id)
{
    if (estado_.cambios) {
        if (!Funciones::ConfirmaSalirSinGuardar(*prompter_)) return;
        estado_.cambios = false;
        fechaCambiada_ = false;
    }
    const int antes = jgrIncidencias->currentRow();
    // At either end of the list nothing moves, and the open sheet keeps its lock.
    if (!Funciones::MueveFilaGrid(jgrIncidencias, id) || jgrIncidencias->currentRow() == antes) return;
    if (vstIncidencias->currentIndex() == kFichaGeneral) return;
    bloqueo_.suelta();
    // Otherwise CargaDatos would take the path for a new sheet and set its number to 0.
    estado_.ficha.nuevo = false;
    // An applicant without sheets has nothing to open: the list again.
    if (!EsNumeroFicha(valorLista(kColFicNumero)) || !CargaDatos()) vstIncidencias->setCurrentIndex(kFichaGeneral);
}

// Receives the clicks from menus and toolbar and also the keys that eventFilter translates, so
// checks placed here hold for both.
void frmIncidencias::pulsaHerramienta(const QString& id)
{
    if (id == QLatin1String("ID_Salir") || id == QLatin1String("ID_Atras")) {
        reject();
    } else if (id == QLatin1String("ID_Guardar_Cerrar")) {
        Guardar();
    } else if (id == QLatin1String("ID_Deshacer")) {
        Deshacer();
    } else if (id == QLatin1String("ID_Borrar")) {
        Borrar();
    } else if (id == QLatin1String("ID_Buscar")) {
        Buscar();
    } else if (id == QLatin1String("ID_Actualizar")) {
        // The reload runs after the question because it moves the list and may replace the row on
        // which the open sheet depends.
        if (estado_.cambios && !Funciones::ConfirmaSalirSinGuardar(*prompter_)) return;
        RefrescaIncidencias(false, false, false);
    } else if (id == QLatin1String("ID_Notas")) {
        Notas();
    } else if (id == QLatin1String("ID_Descripciondeincidencias")) {
        DescripcionIncidencia();
    } else if (id == QLatin1String("ID_ConsultaSIGPAC")) {
        ConsultaSigpac();
    } else if (id == QLatin1String("ID_Insertarnuevo")) {
        if (estado_.cambios && !Funciones::ConfirmaSalirSinGuardar(*prompter_)) return;
        const int t = vstIncidencias->currentIndex();
        // Insert depends on the tab: a proposal for the current incidence on Superficies and
        // Cascara, a new sheet on General and Detalles, nothing on the others.
        if (t == kFichaSuperficies || t == kFichaCascara) {
            if (t == kFichaSuperficies)
                NuevaPropuesta();
            else
                NuevaPropuestaCas();
            // Set before MarcaCambios, which passes it on to the button rules.
            estado_.ficha.nuevo = true;
            MarcaCambios();
            return;
        }
        if (t <= kFichaDetalles) NuevaFicha();
    } else if (Funciones::EsNavegacion(id)) {
        Navegar(id);
    } else if (id == QLatin1String("ID_ConsultasdeIncidencias") || id == QLatin1String("ID_Fichasporestado")) {
        EntryCall c(datos_, *prompter_);
        c.ventana = this;
        EntryPoints::call(id == QLatin1String("ID_Fichasporestado") ? kVentanaEstadoFichas : kFrmConsultaIncidencias,
                          c);
    } else if (id == QLatin1String("ID_ImprimirBorrador") || id == QLatin1String("ID_ImprimirDefinitivo")) {
        ImprimeFicha(id == QLatin1String("ID_ImprimirBorrador"));
    }
}

// Starts a sheet for the current applicant. The checks for pending incidences and for a province
// come before anything is released, so a refusal leaves the open sheet as it was.
void frmIncidencias::NuevaFicha()
{
    const bool enDetalles = vstIncidencias->currentIndex() == kFichaDetalles;
    // On an applicant's group row: the first row under it.
    const QModelIndex grupo = jgrIncidencias->view()->currentIndex().siblingAtColumn(0);
    if (jgrIncidencias->currentRow() < 0 && grupo.isValid() && jgrIncidencias->model()->isGroupRow(grupo) &&
        jgrIncidencias->model()->rowCount(grupo) > 0) {
        jgrIncidencias->view()->expand(grupo);
        jgrIncidencias->setCurrentRow(jgrIncidencias->model()->dataRow(jgrIncidencias->model()->index(0, 0, grupo)));
    }
    // Read after the group row has been resolved, since it takes the applicant from the current
    // row.
    const QString cif = cifNifFila();
    bool hay = false;
    QString provincia;
    QVariant validacion;
    if (Error e = DatosNuevaFicha(datos_, cif, Settings::provinciasRegion(), hay, provincia, validacion)) {
        error(e, QStringLiteral("CargaDatos"));
        return;
    }
    if (!hay) {
        prompter_->message(kSinIncidencias, Icon::Warning);
        return;
    }
    if (provincia.isEmpty()) {
        prompter_->message(SinProvinciaFicha(cif, valorLista(kColFicSolicitante).toString()), Icon::Warning);
        return;
    }
    // On Detalles the window already holds a lock for the open sheet; it is given back before
    // CargaDatos takes the one for the new sheet.
    if (enDetalles) bloqueo_.suelta();
    estado_.ficha = FichaEnCurso();
    // Has to be set before CargaDatos, which chooses by it between an empty sheet and reading one.
    // The province and validation stay in estado_.ficha until the save.
    estado_.ficha.nuevo = true;
    estado_.ficha.provinciaNueva = provincia;
    estado_.ficha.validacionNueva = validacion;
    if (!CargaDatos()) {
        // A failed load must not leave nuevo set, or the next load from the list would start an
        // empty sheet.
        estado_.ficha = FichaEnCurso();
        return;
    }
    lblSolicitante->setText(TextoSolicitanteFicha(cif, nombre_, 0));
    // filaLista had switched this tab off if the applicant has no sheets yet.
    vstIncidencias->setTabEnabled(kFichaDetalles, true);
    propio_cambio_ = true;
    vstIncidencias->setCurrentIndex(kFichaDetalles);
    propio_cambio_ = false;
    // The diagnostic and line tabs need a sheet number, so they stay off until Guardar has stored
    // the sheet.
    for (int p = kFichaDiagnostico; p < kNumPestanasFicha; ++p) vstIncidencias->setTabEnabled(p, false);
    txtFicAlega->setFocus();
    EstadoBotones(kModoLimpio);
    EstadoBotones(kModoNormal);
}

// Saves what the current tab shows: the whole header on Detalles, one line on the line tabs. A
// refused save returns false and leaves the changes marked. A line tab with no current row returns
// true without writing.
bool frmIncidencias::Guardar()
{
    const int t = vstIncidencias->currentIndex();
    // An entry date changed on an existing sheet is stored on its own, and this path ends with
    // false.
    if (!estado_.ficha.nuevo && fechaCambiada_) {
        GuardaFechaRegistro(datos_, *prompter_, estado_.ficha, txtFicFecReg->text());
        fechaCambiada_ = false;
        EstadoBotones(kModoLimpio);
        EstadoBotones(kModoNormal);
        return false;
    }
    const CursorEspera espera;
    ResultadoGuardar r = ResultadoGuardar::Guardado;
    if (t == kFichaDetalles) {
        // Kept from before the save, because the refresh of the list and the opening of the tabs
        // below depend on it.
        const bool nueva = estado_.ficha.nuevo;
        r = GuardaDetalles(datos_, *prompter_, estado_.ficha, txtFicAlega->toPlainText(), txtFicDocAdj->toPlainText());
        if (r != ResultadoGuardar::Guardado) return false;
        RefrescaIncidencias(nueva, false, !nueva);
        if (nueva) {
            // The label was written with number 0 when the sheet was started; it is built again
            // from the number held after the save.
            lblSolicitante->setText(TextoSolicitanteFicha(estado_.ficha.cifNif, nombre_, estado_.ficha.numero));
            for (int p = kFichaDiagnostico; p < kNumPestanasFicha; ++p) vstIncidencias->setTabEnabled(p, true);
            validacionFicha_ = estado_.ficha.validacionNueva;
            CargaRecintos();
            CargaDiagnostico();
            // CargaDatos left these pages alone for the new sheet.
            cargaTodasLineas();
        }
    } else if (t == kFichaSuperficies || t == kFichaCascara) {
        RejillaLineasFicha* a = t == kFichaSuperficies ? jgrActual : jgrCasActual;
        RejillaLineasFicha* p = t == kFichaSuperficies ? jgrPropuesta : jgrCasPropuesto;
        // Closes an open cell editor, so that the value being typed is part of the row read below.
        p->grid->commitEdit();
        const int fa = a->filaActual(), fp = p->filaActual();
        if (fa < 0 || fp < 0) return true;
        // A copy is passed to the save and put back into the grid afterwards, so the grid shows
        // the row as it came out of the save. If the save is refused, the grid keeps the user's
        // row.
        FilaLinea propuesta = p->fila(fp);
        r = GuardaSuperficie(datos_, *prompter_, estado_.ficha, a->tipo(), a->fila(fa), propuesta);
        if (r != ResultadoGuardar::Guardado) return false;
        p->ponFila(fp, propuesta);
        p->salvaFila();
        // The save can change the mark of the incidence, so the diagnostic list is read again
        // before the sheet's row in the main list is refreshed.
        CargaDiagnostico();
        RefrescaIncidencias(false, false, true);
    } else if (t == kFichaGanaderia || t == kFichaOtros) {
        RejillaLineasFicha* g = t == kFichaGanaderia ? jgrGanaderia : jgrOtros;
        g->grid->commitEdit();
        const int f = g->filaActual();
        if (f < 0) return true;
        r = GuardaLinea(datos_, *prompter_, estado_.ficha, g->tipo(), g->fila(f));
        if (r != ResultadoGuardar::Guardado) return false;
        g->salvaFila();
        CargaDiagnostico();
        RefrescaIncidencias(false, false, true);
    }
    Sesion.sCifNifActual = estado_.ficha.cifNif;
    // Lowered before the button calls, since their context includes it.
    estado_.ficha.nuevo = false;
    EstadoBotones(kModoLimpio);
    EstadoBotones(kModoNormal);
    return true;
}

// ---- Menus and commands

void frmIncidencias::creaMenus()
{
    // The actions have to exist already, so this runs after herramientas_ is filled; an unknown id
    // would give a null pointer.
    auto h = [this](const char* id) { return herramientas_.value(QLatin1String(id)); };
    auto* imprimir = new QMenu(QStringLiteral("&Imprimir"), this);
    imprimir->setObjectName(QStringLiteral("ID_MenuImprimir"));
    imprimir->addAction(h("ID_ImprimirBorrador"));
    imprimir->addAction(h("ID_ImprimirDefinitivo"));
    // With the submenu attached to the action, both the toolbar button and the entry in Archivo
    // open the same two print tools.
    h("ID_MenuImprimir")->setMenu(imprimir);

    mnuIncidencias = new QMenuBar(this);
    mnuIncidencias->setObjectName(QStringLiteral("mnuIncidencias"));
    auto menu = [this](const char* id, const char* texto) {
        QMenu* m = mnuIncidencias->addMenu(QString::fromUtf8(texto));
        m->setObjectName(QLatin1String(id));
        return m;
    };
    QMenu* archivo = menu("ID_Archivo", "&Archivo");
    archivo->addAction(h("ID_Guardar_Cerrar"));
    archivo->addSeparator();
    archivo->addAction(h("ID_MenuImprimir"));
    archivo->addSeparator();
    archivo->addAction(h("ID_Salir"));
    QMenu* edicion = menu("ID_Edicion", "&Edición");
    edicion->addAction(h("ID_Deshacer"));
    edicion->addSeparator();
    edicion->addAction(h("ID_Buscar"));
    QMenu* registros = menu("ID_Registros", "&Registros");
    QMenu* ir = registros->addMenu(QStringLiteral("&Ir a"));
    ir->setObjectName(QStringLiteral("ID_Ira"));
    for (const char* id : {"ID_Primerregistro", "ID_Anterior", "ID_Siguiente", "ID_Ultimo"}) ir->addAction(h(id));
    registros->addSeparator();
    registros->addAction(h("ID_Insertarnuevo"));
    registros->addAction(h("ID_Borrar"));
    registros->addSeparator();
    registros->addAction(h("ID_Actualizar"));
    QMenu* varios = menu("ID_Varios", "&Varios");
    for (const char* id :
         {"ID_Notas", "ID_Descripciondeincidencias", "ID_ConsultasdeIncidencias", "ID_Fichasporestado"})
        varios->addAction(h(id));
}

// What is undone depends on what is new. A new sheet is only blanked and stays new, a seeded line
// is dropped, and on an existing sheet Detalles is read again from the database while a line tab
// restores its current row.
void frmIncidencias::Deshacer()
{
    if (estado_.cambios && !Funciones::ConfirmaSalirSinGuardar(*prompter_)) return;
    const int t = vstIncidencias->currentIndex();
    if (estado_.ficha.nuevo) {
        if (t == kFichaDetalles) {
            LimpiaDetalles();
        } else if (t >= kFichaSuperficies) {
            // Cleared first, so that the reload or removal below no longer sees a line in
            // progress. Ganaderia and Otros lose their current row; the two tabs with proposals
            // are loaded again.
            estado_.ficha.nuevo = false;
            estado_.cambios = false;
            if (t == kFichaSuperficies)
                CargaActual();
            else if (t == kFichaCascara)
                CargaCasActual();
            else if (RejillaLineasFicha* g = t == kFichaGanaderia ? jgrGanaderia : jgrOtros)
                g->quita(g->filaActual());
        }
    } else if (t == kFichaDetalles) {
        CargaDatos();
    } else if (t == kFichaSuperficies) {
        jgrPropuesta->cargaFila();
    } else if (t == kFichaGanaderia) {
        jgrGanaderia->cargaFila();
    } else if (t == kFichaOtros) {
        jgrOtros->cargaFila();
    } else if (t == kFichaCascara) {
        jgrCasPropuesto->cargaFila();
    }
    EstadoBotones(kModoLimpio);
    EstadoBotones(kModoNormal);
}

// On General and Detalles the whole sheet is deleted, on a line tab one line; the diagnostic tab
// has nothing of its own to delete.
void frmIncidencias::Borrar()
{
    const int t = vstIncidencias->currentIndex();
    if (t == kFichaDiagnostico) return;
    if (t <= kFichaDetalles)
        borraFicha();
    else
        borraLinea(t);
    EstadoBotones(kModoLimpio);
    EstadoBotones(kModoNormal);
}

// Checks that the sheet exists before asking, locks the applicant through CargaDatos, and then
// deletes. Another user may act between the check and the lock, so the result of the deletion is
// tested as well.
void frmIncidencias::borraFicha()
{
    const QString cif = cifNifFila();
    const int numero = valorLista(kColFicNumero).toInt();
    // Number 0 is an applicant's row without a sheet.
    if (cif.isEmpty() || numero == 0) return;
    bool existe = false;
    if (Error e = ExisteFicha(datos_, cif, numero, existe)) return error(e, QStringLiteral("toolclick"));
    if (!existe) return prompter_->message(kFichaBorradaPorOtro, Icon::Warning);
    if (prompter_->ask(kPreguntaBorrarFicha, Buttons::YesNo, Answer::No, Icon::Question) != Answer::Yes) return;
    if (!CargaDatos()) return;
    CursorEspera espera;
    bool borrada = false;
    const Error e = BorraFicha(datos_, cif, numero, borrada);
    // Taken off before any message box can open.
    espera.quita();
    if (e) return error(e, QStringLiteral("toolclick"));
    if (!borrada) return prompter_->message(kFichaBorradaPorOtro, Icon::Warning);
    // Back on the list the applicant is released (the load above locked him on General too).
    if (vstIncidencias->currentIndex() != kFichaGeneral) {
        // This goes through cambioPestana, which releases the lock and resets the sheet. On
        // General no tab signal would come, so the other branch does both by hand.
        vstIncidencias->setCurrentIndex(kFichaGeneral);
    } else {
        bloqueo_.suelta();
        estado_.ficha = FichaEnCurso();
    }
    RefrescaIncidencias(false, true, false);
    Sesion.sCifNifActual.clear();
    Funciones::MuestraMensajeBarraEstado(
        stbIncidencias, SpanishText::count(paginaLista_->filas(), QStringLiteral("ficha"), QStringLiteral("Fichas")));
}

// Deletes the current line of a line tab. On Superficies and Cascara that is a proposal, and its
// incidence row goes too if the deletion says so; on Ganaderia and Otros the incidence row is the
// line itself.
void frmIncidencias::borraLinea(int t)
{
    if (FichaCerrada(valorLista(kColFicEstado))) return prompter_->message(kFichaCerrada, Icon::Information);
    RejillaLineasFicha* actual = rejillaDe(RejillaDePestana(t));
    const bool propuestas = TienePropuestas(actual->tipo());
    // For tabs without proposals actual and linea are the same grid, so fa and fl below are the
    // same row.
    RejillaLineasFicha* linea = propuestas ? rejillaDe(RejillaPropuestas(actual->tipo())) : actual;
    const int fa = actual->filaActual(), fl = linea->filaActual();
    if (fa < 0 || fl < 0) return;
    if (prompter_->ask(kPreguntaBorrarCorreccion, Buttons::YesNo, Answer::No, Icon::Question) != Answer::Yes) return;
    LineaABorrar l;
    l.rejilla = linea->tipo();
    l.cifNif = estado_.ficha.cifNif;
    l.numero = estado_.ficha.numero;
    // The incidence key is read from the incidence grid even when a proposal is deleted; the
    // proposal adds just its Orden.
    l.numVal = Funciones::NuloACero(actual->valor(fa, QStringLiteral("fIncNumVal")));
    l.numDia = Funciones::NuloACero(actual->valor(fa, QStringLiteral("fIncNumero")));
    if (propuestas) l.orden = Funciones::NuloACero(linea->valor(fl, QStringLiteral("Orden")));
    // Negative when the diagnostic list does not hold this incidence, which enLista passes on.
    const int fd = paginaDiagnostico_->filaDe(l.numVal, l.numDia);
    l.enLista = fd >= 0;
    // Counted before the removal: one row now means that none will be left.
    l.ultima = linea->filas() == 1;
    const int dc = jgrDiagnosticoRecintos->currentRow();
    l.validacionLista =
        dc >= 0 && dc < paginaDiagnostico_->filas() ? paginaDiagnostico_->valor(dc, kColDiagNumVal) : QVariant();
    CursorEspera espera;
    LineaBorrada r;
    const Error e = BorraLineaFicha(datos_, l, r);
    espera.quita();
    if (e) return error(e, QStringLiteral("toolclick"));
    if (!r.quitaLinea) return;
    // The rows are removed by code, so reactions are held off until both grids agree again.
    estado_.reacciones = true;
    linea->quita(fl);
    if (r.quitaActual) actual->quita(fa);
    estado_.reacciones = false;
    if (propuestas && r.quitaActual) {
        // The proposals of the incidence that is current now.
        const int f = actual->filaActual();
        (t == kFichaSuperficies ? superficies_ : cascara_)
            ->CargaPropuestas(actual->valor(f, QStringLiteral("fIncNumVal")),
                              actual->valor(f, QStringLiteral("fIncNumero")));
    }
    // The mark is cleared once the incidence has no line left. With proposals that is when its own
    // row went: deleting one of three proposals leaves quitaActual false and the mark set.
    if (propuestas ? r.quitaActual : r.quitaLinea) paginaDiagnostico_->ponValor(fd, kColSolucionar, 0);
    linea->salvaFila();
}

// Searches from any tab. Away from General the lock is released before the row moves, and the
// sheet of the row found is loaded in place.
void frmIncidencias::Buscar()
{
    if (estado_.cambios) {
        if (!Funciones::ConfirmaSalirSinGuardar(*prompter_)) return;
        EstadoBotones(kModoLimpio);
    }
    frmQuikFind::Busca(this, kBusquedaSolicitantesFichas, datos_, prompter_);
    Funciones::MuestraMensajeBarraEstado(stbIncidencias, QString());
    // A cancelled search ends here with the lock still held and the row unchanged.
    if (!Funciones::HayResultadoBusqueda()) return;
    const QString cif = Funciones::oResultadoBusqueda().value(QStringLiteral("CIF/NIF")).toString();
    const int fila = paginaLista_->filaDeSolicitante(cif);
    // An applicant found by the search may have no row in the list.
    if (fila < 0) return;
    const bool general = vstIncidencias->currentIndex() == kFichaGeneral;
    if (!general) bloqueo_.suelta();
    jgrIncidencias->setCurrentRow(fila);
    if (general) return;
    // As in Navegar, so that the load reads the sheet instead of starting a new one.
    estado_.ficha.nuevo = false;
    if (!EsNumeroFicha(valorLista(kColFicNumero)) || !CargaDatos()) vstIncidencias->setCurrentIndex(kFichaGeneral);
}

// If the applicant's row is not found and no error came back, the notes still open, without a
// name.
void frmIncidencias::Notas()
{
    const QString cif = cifNifFila();
    if (cif.isEmpty()) return;
    frmNotas notas(this);
    notas.CifNif = cif;
    notas.oDatos = &datos_;
    notas.prompter = prompter_;
    Error e;
    if (datos_.LeerFila(QStringLiteral("D00SOL"), QStringLiteral("FSOLCIFNIF = ?"), {cif}, e)) {
        auto campo = [&](const char* c) { return datos_.Campo(QStringLiteral("D00SOL"), QLatin1String(c)).toString(); };
        // Cuts blanks at the end only; those in front of a surname stay, while the first name is
        // trimmed on both sides.
        auto derecha = [](QString t) {
            while (t.endsWith(QLatin1Char(' '))) t.chop(1);
            return t;
        };
        notas.nombre = campo("FSOLNOMBRE").trimmed() + QLatin1Char(' ') + derecha(campo("FSOLAPELL1")) +
                       QLatin1Char(' ') + derecha(campo("FSOLAPELL2"));
    } else if (e) {
        return error(e, QStringLiteral("toolclick"));
    }
    // Away from General the window already holds the applicant's lock, so the notes open directly.
    if (vstIncidencias->currentIndex() != kFichaGeneral) {
        notas.exec();
        return;
    }
    // On the list nobody holds the applicant, so he is locked for as long as the notes are open;
    // the local object gives the lock back on return.
    const BloqueoSolicitante bloqueo(datos_, *prompter_, cif);
    if (!bloqueo.tomado()) return;
    notas.exec();
    Sesion.sCifNifActual = cif;
}

// Opens the descriptions at the code of the current row. On General and Detalles, or without a
// diagnostic row, the code stays 0.
void frmIncidencias::DescripcionIncidencia()
{
    qint64 codigo = 0;
    const int t = vstIncidencias->currentIndex();
    if (t == kFichaDiagnostico) {
        const int f = jgrDiagnosticoRecintos->currentRow();
        if (f >= 0 && f < paginaDiagnostico_->filas())
            codigo = paginaDiagnostico_->valor(f, kColDiagCriterio).toLongLong();
    } else if (t >= kFichaSuperficies) {
        RejillaLineasFicha* g = rejillaDe(RejillaDePestana(t));
        // The grids name the field differently: those with proposals call it Codigo, the others
        // Incidencia.
        const QString clave = TienePropuestas(g->tipo()) ? QStringLiteral("Codigo") : QStringLiteral("Incidencia");
        codigo = g->valor(g->filaActual(), clave).toLongLong();
    }
    frmDescripcionesIncidencias d(datos_, prompter_, this);
    // The target field has 16 bits, so codes up to 32767 pass unchanged.
    d.Incidencia = qint16(codigo);
    d.Carga();
    d.exec();
}

// The viewer object is kept in sigpac_, and the called window gets a plain pointer to it, so the
// object has to last as long as that window uses it.
void frmIncidencias::ConsultaSigpac()
{
    if (!Funciones::AbreSigpacConsulta(Sesion.sRutaSigpac, *prompter_, sigpac_)) return;
    EntryCall c(datos_, *prompter_);
    c.ventana = this;
    c.sigpac = sigpac_.get();
    EntryPoints::call(Declaracion::kFrmCSigPAC, c);
}

// The keys go straight to pulsaHerramienta without passing through the actions, so an action's
// enabled state does not count here. Returning true keeps the view from handling the key as well.
bool frmIncidencias::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == jgrIncidencias->view() && evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        if (tecla == Qt::Key_Delete) {
            pulsaHerramienta(QStringLiteral("ID_Borrar"));
            return true;
        }
        if (tecla == Qt::Key_Insert) {
            pulsaHerramienta(QStringLiteral("ID_Insertarnuevo"));
            return true;
        }
        // Without a current data row, as on a group row, Enter is left to the view.
        if ((tecla == Qt::Key_Return || tecla == Qt::Key_Enter) && jgrIncidencias->currentRow() >= 0) {
            if (vstIncidencias->isTabEnabled(kFichaDetalles)) vstIncidencias->setCurrentIndex(kFichaDetalles);
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

// The parameter is const, so the window and procedure names are added on a copy.
void frmIncidencias::error(const Error& e, const QString& procedimiento)
{
    Error copia = e;
    prompter_->reportError(copia.at(kVentanaFichas, procedimiento));
}

// Places the list on the session's applicant the first time the window is shown. activado_ stops
// later shows from moving the list away from the row the user has chosen since.
void frmIncidencias::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (activado_) return;
    activado_ = true;
    const QString cif = Sesion.sCifNifActual;
    if (cif.isEmpty()) return;
    const int r = paginaLista_->filaDeSolicitante(cif);
    if (r < 0) return;
    // Moving the row also runs filaLista, which sets the tabs for it.
    jgrIncidencias->setCurrentRow(r);
    jgrIncidencias->view()->scrollTo(jgrIncidencias->model()->indexOfDataRow(r), QAbstractItemView::PositionAtTop);
}

// QDialog also comes here for Escape and the close button. If the user chooses to stay, returning
// before the base call keeps the window open with its lock.
void frmIncidencias::reject()
{
    if (estado_.cambios && !Funciones::ConfirmaSalirSinGuardar(*prompter_)) return;
    Funciones::GuardaPosicionFormulario(this);
    bloqueo_.suelta();
    QDialog::reject();
}
