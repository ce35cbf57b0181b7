/*
 * Runs the livestock premium window: tabs with forms or grids of lines under one toolbar. Carga
 * reads the application's flags, fills the lists and opens the first tab; later tab changes pass
 * through cambioPestana and entraPestana, which read the tab again. Edits mark estado_, from which
 * the tool states are worked out, and the commands act on the current tab. cambiandoPestana_,
 * bCerrando_ and estado_.bCargando mute the window's own signals while code changes tabs, grids or
 * fields, so a new step that does this has to set the matching one.
 */
#include "livestock/ui/frmPrimasGanaderas.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>

#include "shell/db/solicitud_cerrada.h"
#include "declaration/detalle_parcela.h"
#include "livestock/entradas_ganaderia.h"
#include "livestock/rejillas_ganaderas.h"
#include "livestock/ui/paginas_ganaderas.h"
#include "shell/db/cclasedatosado.h"
#include "shell/session/entry_points.h"
#include "shell/session/principal.h"
#include "shell/text/row_editor.h"
#include "shell/ui/codigos.h"
#include "shell/ui/cursor_espera.h"
#include "shell/ui/datagrid.h"
#include "shell/ui/formularios.h"
#include "shell/ui/frmLookUp.h"
#include "shell/ui/frmNotas.h"
#include "shell/ui/herramientas.h"
#include "shell/ui/iconos.h"
#include "shell/ui/tool_states.h"
#include "shell/ui/window_prompter.h"

using namespace Ganaderia;

namespace {

// Tools of tlbPrimasGanaderas: identifier, caption, tool tip and picture.
const Toolbar::Herramienta kHerramientasGan[] = {
    {"ID_Guardar_Cerrar", "&Guardar", "", QStyle::SP_DialogSaveButton},
    {"ID_Guardar_Nuevo", "Guardar y nue&vo", "Guardar y nuevo", QStyle::SP_DialogApplyButton},
    {"ID_Deshacer", "&Deshacer", "", QStyle::SP_DialogResetButton},
    {"ID_Insertarnuevo", "Insertar nue&vo", "Insertar registro", QStyle::SP_FileIcon},
    {"ID_Borrar", "&Borrar ", "Anular", QStyle::SP_TrashIcon},
    {"ID_BorraImpreso", "Borra Im&preso", "Borrar el impreso", QStyle::SP_DialogDiscardButton},
    {"ID_Selecciona", "&Marcar", "Marcar", QStyle::SP_DialogYesButton},
    {"ID_Invertir", "&Invertir", "Invertir selección", QStyle::SP_BrowserReload},
    {"ID_OrdenaCro", "OrdenaCro", "Ordena la lista de crotales según las 4 últimas cifras.", QStyle::SP_ArrowDown},
    {"ID_ResumenPAC", "&Resumen", "Resumen", QStyle::SP_FileDialogDetailedView},
    {"ID_Notas", "&Notas", "Notas sobre este solicitante", QStyle::SP_FileDialogInfoView},
    {"ID_Profesionales", "Profesionales", "Profesionales de la agricultura", QStyle::SP_DirHomeIcon},
    {"ID_RecintosPGR", "RecintosPGR", "", QStyle::SP_DirIcon},
    {"ID_Primerregistro", "&Primer registro", "", QStyle::SP_MediaSkipBackward},
    {"ID_Anterior", "&Anterior", "", QStyle::SP_MediaSeekBackward},
    {"ID_Siguiente", "&Siguiente", "", QStyle::SP_MediaSeekForward},
    {"ID_Ultimo", "Últi&mo ", "", QStyle::SP_MediaSkipForward},
    {"ID_Fila_Anterior", "Fila_Anterior", "Fila anterior", QStyle::SP_ArrowLeft},
    {"ID_Fila_Siguiente", "Fila_Siguiente", "Fila siguiente", QStyle::SP_ArrowRight},
    {"ID_Filaanterior", "Fila anterior", "", QStyle::SP_ArrowLeft},
    {"ID_Primerafila", "Primera fila", "", QStyle::SP_MediaSkipBackward},
    {"ID_Siguientefila", "Siguiente fila", "", QStyle::SP_ArrowRight},
    {"ID_Ultimafila", "Ultima fila", "", QStyle::SP_MediaSkipForward},
    {"ID_Salir", "&Salir", "", QStyle::SP_DialogCloseButton},
    {"ID_Atras", "Atras", "Atrás", QStyle::SP_ArrowBack},
};

const QString kVentanaGan = QStringLiteral("frmPrimasGanaderas");
const QString kBorrarRegistro = QStringLiteral("¿ Está seguro de que desea borrar este registro ?");
const QString kEliminarImpresos = QStringLiteral("¿ Está seguro de querer eliminar estos impresos ?");
const QString kEliminarImpreso = QStringLiteral("¿ Está seguro de querer eliminar este impreso ?");
const QString kBorradosOtro = QStringLiteral("Los impresos han sido borrados por otro usuario");
const QString kBorradoOtro = QStringLiteral("El impreso han sido borrado por otro usuario");

// The QPointer turns null by itself when the window is destroyed, for example with its parent, so
// Ventana then builds a new one instead of returning a dangling pointer.
QPointer<frmPrimasGanaderas>& ventanaGanadera()
{
    static QPointer<frmPrimasGanaderas> v;
    return v;
}

}  // namespace

frmPrimasGanaderas* frmPrimasGanaderas::Ventana(cClaseDatosADO& datos, QWidget* principal)
{
    // One window is shared between calls: datos and principal count when it is created, and a
    // later call gets the window that exists.
    QPointer<frmPrimasGanaderas>& v = ventanaGanadera();
    if (!v) v = new frmPrimasGanaderas(datos, nullptr, principal);
    return v;
}

frmPrimasGanaderas::frmPrimasGanaderas(cClaseDatosADO& datos, Prompter* prompter, QWidget* parent)
    : QDialog(parent), datos_(datos)
{
    // Set before the pages are built, since several of them take a reference to it.
    prompter_ = WindowPrompter::givenOrOwn(prompter, this, propio_);
    setObjectName(kVentanaGan);
    setWindowTitle(QStringLiteral("Primas Ganaderas"));
    setModal(true);

    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(4, 4, 4, 0);
    creaHerramientas();
    l->addWidget(tlbPrimasGanaderas);
    lblSolicitante = new QLabel(this);
    lblSolicitante->setObjectName(QStringLiteral("lblSolicitante"));
    QFont f = lblSolicitante->font();
    f.setBold(true);
    lblSolicitante->setFont(f);
    lblSolicitante->setFrameShape(QFrame::StyledPanel);
    l->addWidget(lblSolicitante);

    vstPrimasGanaderas = new QTabWidget(this);
    vstPrimasGanaderas->setObjectName(QStringLiteral("vstPrimasGanaderas"));
    paginaPGR = new PaginaPGR(datos_, *prompter_);
    paginaVN = new PaginaVN(*prompter_);
    paginaOVICAP = new PaginaOVICAP;
    paginaLAC = new PaginaLAC;
    paginas_[kPGR] = paginaPGR;
    paginas_[kVN] = paginaVN;
    for (Pestana p : {kSM1, kRazas, kSM4, kSubrogSM2, kSubrogSM4})
        paginas_[p] = new PaginaLineas(p, datos_, *prompter_);
    paginas_[kOVICAP] = paginaOVICAP;
    paginas_[kLAC] = paginaLAC;
    // Called with empty flags because the titles alone are used here; habilitaPestanas sets later
    // what is visible and enabled.
    const auto titulos = Pestanas({}, false);
    for (int i = 0; i < kNumPestanas; ++i) {
        // The tabs are added in the order of Pestana, so tab index and enumerator are the same
        // number. pestana() and the other casts rely on it.
        vstPrimasGanaderas->addTab(paginas_[i], titulos[i].titulo);
        const Pestana p = static_cast<Pestana>(i);
        connect(paginas_[i], &PaginaGanadera::cambiado, this, [this, p](const QString& campo) {
            // The premium form has a changed flag of its own, because its tab holds a form and a
            // grid that can change separately.
            if (p == kPGR) {
                marcaModificadoPGR();
            } else {
                (void)campo;
                marcaModificado();
            }
        });
        if (RejillaGanadera* r = rejilla(p)) {
            // With bCerrando_ set, the code is writing the cells and not the user.
            connect(r->editor, &RowEditor::valueChanged, this, [this] {
                if (!bCerrando_) marcaModificado();
            });
            connect(r->grid, &DataGrid::currentRowChanged, this, [this, p](int fila) { lineaCambiada(p, fila); });
            // Asked when the user leaves a line; compruebaLinea can hold the grid there.
            r->editor->setRowCheck([this, p](int) { return compruebaLinea(p); });
            r->grid->view()->installEventFilter(this);
            // Cell editors are children of the viewport, so it has to be watched too for
            // eventFilter to see them appear.
            if (p == kRazas || p == kSM4 || p == kSubrogSM2) r->grid->view()->viewport()->installEventFilter(this);
            connect(r->grid->view(), &QAbstractItemView::doubleClicked, this, [this, r](const QModelIndex& ix) {
                // EntradaCelda gives a reason when the cell may not be opened; the double click
                // then shows it.
                if (const auto no = r->reglas->EntradaCelda(r->filaActual(), ix.column()))
                    prompter_->message(no->message, no->icon);
            });
        }
    }
    // Connected after the tabs are in, because adding the first one already emits currentChanged.
    connect(vstPrimasGanaderas, &QTabWidget::currentChanged, this, [this](int i) { cambioPestana(i); });
    l->addWidget(vstPrimasGanaderas, 1);

    lblMensajes = new QLabel(this);
    lblMensajes->setObjectName(QStringLiteral("lblMensajes"));
    lblMensajes->setFrameShape(QFrame::StyledPanel);
    lblMensajes->setMinimumHeight(lblMensajes->fontMetrics().height() + 6);
    l->addWidget(lblMensajes);
    barTrabajando = new QProgressBar(this);
    barTrabajando->setObjectName(QStringLiteral("barTrabajando"));
    barTrabajando->setVisible(false);
    l->addWidget(barTrabajando);
    stbPrimasGanaderas = new QStatusBar(this);
    stbPrimasGanaderas->setObjectName(QStringLiteral("stbPrimasGanaderas"));
    l->addWidget(stbPrimasGanaderas);

    for (QWidget* w : {static_cast<QWidget*>(paginaPGR->txtPGRCODCAU), static_cast<QWidget*>(paginaPGR->txtPGRCEBCIF),
                       static_cast<QWidget*>(paginaOVICAP->txtOVCCIFAGR)})
        w->installEventFilter(this);
    connect(paginaPGR->cmdComunidad, &QPushButton::clicked, this, [this] { abreComunidades(); });
    connect(paginaOVICAP->btnRecuperaExplotacion, &QPushButton::clicked, this, [this] { recuperaAsociativa(); });

    resize(1000, 720);
    Funciones::InicializaFormulario(this);
}

frmPrimasGanaderas::~frmPrimasGanaderas()
{
    // A cell still open commits as the window goes: nothing of the window may answer it then.
    for (int i = 0; i < kNumPestanas; ++i)
        if (RejillaGanadera* r = rejilla(static_cast<Pestana>(i))) {
            disconnect(r->editor, nullptr, this, nullptr);
            r->editor->setRowCheck({});
        }
    // Tabs going away change the current index, which would call cambioPestana on a window half
    // destroyed.
    disconnect(vstPrimasGanaderas, nullptr, this, nullptr);
    // The child widgets are deleted after this body ends, when the members that eventFilter uses
    // are gone, so their last events must not reach it.
    for (QObject* o : findChildren<QObject*>()) o->removeEventFilter(this);
}

void frmPrimasGanaderas::creaHerramientas()
{
    // The actions come first: the menus and the bar below look them up by identifier.
    herramientas_ =
        Toolbar::crea(this, kHerramientasGan, [this](const QString& id) { tlbPrimasGanaderas_ToolClick(id); },
                      {.ayudaDelTexto = true});
    // An identifier that is not in the table gives a null action, so the names used here have to
    // match it.
    auto h = [this](const char* id) { return herramientas_.value(QString::fromLatin1(id)); };
    h("ID_Guardar_Cerrar")->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
    auto* anterior = new QMenu(this);
    anterior->setObjectName(QStringLiteral("ID_mnu_Anterior"));
    anterior->addAction(h("ID_Filaanterior"));
    anterior->addAction(h("ID_Primerafila"));
    h("ID_Fila_Anterior")->setMenu(anterior);
    auto* siguiente = new QMenu(this);
    siguiente->setObjectName(QStringLiteral("ID_mnuSiguiente"));
    siguiente->addAction(h("ID_Siguientefila"));
    siguiente->addAction(h("ID_Ultimafila"));
    h("ID_Fila_Siguiente")->setMenu(siguiente);
    tlbPrimasGanaderas = Toolbar::creaBarra(this, QStringLiteral("tlbPrimasGanaderas"));
    Toolbar::agrupa(tlbPrimasGanaderas, herramientas_,
                    {{"ID_Guardar_Cerrar", "ID_Guardar_Nuevo", "ID_Deshacer"},
                     {"ID_Insertarnuevo", "ID_Borrar", "ID_BorraImpreso"},
                     {"ID_Primerregistro", "ID_Fila_Anterior", "ID_Fila_Siguiente", "ID_Ultimo"},
                     {"ID_ResumenPAC", "ID_Notas", "ID_Profesionales", "ID_RecintosPGR"},
                     {"ID_Salir"}},
                    false);
}

Pestana frmPrimasGanaderas::pestana() const { return static_cast<Pestana>(vstPrimasGanaderas->currentIndex()); }

// Null for a tab without a grid, which callers have to test.
RejillaGanadera* frmPrimasGanaderas::rejilla(Pestana p) const { return paginas_[p] ? paginas_[p]->rejilla : nullptr; }

// ---- states

void frmPrimasGanaderas::aplica(const ToolStates& pasos) { Toolbar::apply(herramientas_, pasos); }

void frmPrimasGanaderas::estadoHerramientas(Modo modo)
{
    const Pestana p = pestana();
    const int lineas = rejilla(p) ? rejilla(p)->lineas() : 0;
    // Takes the line count of the current tab and that of the premium grid, which counts on the
    // other tabs as well.
    aplica(EstadoHerramientas(estado_, modo, p, lineas, paginaPGR->rejilla->lineas()));
}

void frmPrimasGanaderas::guardadoYNavegacion()
{
    estadoHerramientas(Modo::Guardado);
    estadoHerramientas(Modo::Navegacion);
    // Set after both passes so that the pagexp flag has the last word on this tool.
    herramientas_.value(QStringLiteral("ID_Profesionales"))->setEnabled(marcas_.pagexp);
}

void frmPrimasGanaderas::marcaModificado()
{
    const Pestana p = pestana();
    aplica(MarcaModificado(estado_, p, rejilla(p) ? rejilla(p)->lineas() : 0, paginaPGR->rejilla->lineas()));
}

void frmPrimasGanaderas::marcaModificadoPGR() { aplica(MarcaModificadoPGR(estado_, paginaPGR->rejilla->lineas())); }

void frmPrimasGanaderas::habilitaPestanas()
{
    // The second argument tells whether the premium form is already stored, so this has to run
    // again whenever bNuevoPGR changes.
    const auto p = Pestanas(marcas_, !estado_.bNuevoPGR);
    for (int i = 0; i < kNumPestanas; ++i) {
        vstPrimasGanaderas->setTabVisible(i, p[i].visible);
        vstPrimasGanaderas->setTabEnabled(i, p[i].habilitada);
    }
}

bool frmPrimasGanaderas::cerrada()
{
    // Returns true, after a beep and a warning, when the application is closed. guardar, insertar
    // and both deletions begin with it and stop there.
    if (!bCerrada_) return false;
    QApplication::beep();
    Funciones::AvisaCerrada(*prompter_);
    return true;
}

void frmPrimasGanaderas::muestraCuenta(Pestana p)
{
    if (RejillaGanadera* r = rejilla(p))
        Funciones::MuestraMensajeBarraEstado(stbPrimasGanaderas, TextoEstado(p, r->lineas()));
}

// ---- loading

bool frmPrimasGanaderas::Carga()
{
    // Needs sol_ and nombre_ set. Returns false, with the error reported, when the header rows or
    // the closed state cannot be read; marcas_ and the pages then keep what they had.
    const CursorEspera espera;
    Funciones::MuestraUsuarioBarraEstado(stbPrimasGanaderas);
    lblSolicitante->setText(QStringLiteral(" ") + sol_.cifNif + QStringLiteral(" ") + nombre_ +
                            QStringLiteral(" Solicitud: ") + QString::number(sol_.numero));
    for (int i = 0; i < kNumPestanas; ++i) {
        vstPrimasGanaderas->setTabVisible(i, true);
        vstPrimasGanaderas->setTabEnabled(i, true);
    }
    LecturaMarcas l = LeeMarcasGanaderas(datos_, sol_.cifNif, sol_.numero);
    // Without its header rows the application cannot be shown: their first flag is not there to read.
    if (!l.error) (void)datos_.Campo(QStringLiteral("D00DEC"), QStringLiteral("FDECPRIVNO"), l.error);
    if (!l.error) (void)datos_.Campo(QStringLiteral("D00DE1"), QStringLiteral("FDE1SOLOCAL"), l.error);
    const Funciones::Cierre c = Funciones::EstaCerrada(datos_, sol_.cifNif, sol_.numero);
    // The first error wins. A D00DE2 row that does not exist is no read error, so the next line
    // turns it into one and both are reported in the same way.
    Error e = l.error ? l.error : c.error;
    if (!e && !c.existe) e = Error::make(ErrorNumber::FieldNotInBuffer, QStringLiteral("D00DE2"));
    if (e) {
        prompter_->reportError(e.at(kVentanaGan, QStringLiteral("CargaDatosFormulario")));
        return false;
    }
    marcas_ = l.marcas;
    bCerrada_ = c.cerrada;
    estado_.bCerrada = c.cerrada;
    // These frames are open only to an application whose pagcar flag is set.
    paginaPGR->vsCalidad->setEnabled(marcas_.pagcar);
    paginaPGR->vsCebadero->setEnabled(marcas_.pagcar);
    static_cast<PaginaLineas*>(paginas_[kSM4])->chkTRHSM4->setEnabled(marcas_.solsm4);

    const QStringList nifs = Declaracion::TitularesSubrogacion(datos_, sol_.cifNif, sol_.numero, e);
    const QStringList todas = CodigosExplotacion(datos_, sol_.cifNif, false, e);
    // The two subrogation grids offer the holders of the transfer; the breed and sub-measure 4
    // grids offer the holding codes.
    for (Pestana p : {kSubrogSM2, kSubrogSM4}) rejilla(p)->reglas->setLista(QStringLiteral("NifSub"), nifs);
    for (Pestana p : {kRazas, kSM4}) rejilla(p)->reglas->setLista(QStringLiteral("CodExp"), todas);
    for (int i = 0; i < kNumPestanas; ++i)
        if (RejillaGanadera* r = rejilla(static_cast<Pestana>(i)))
            r->reglas->setSolicitante(sol_.cifNif, marcas_.solsm2);

    // Filling the pages below must not count as an edit.
    estado_.bCargando = true;
    cargaFormulario(kPGR);
    cargaRejilla(kPGR);
    paginaPGR->rejilla->reglas->setLista(QStringLiteral("Código Explotación"),
                                         CodigosExplotacion(datos_, sol_.cifNif, true, e));
    cargaRejilla(kSM1);
    rejilla(kSM1)->reglas->setLista(QStringLiteral("Código Explotación"), todas);
    muestraCuenta(kPGR);
    // Comes after cargaFormulario(kPGR), which finds out whether the premium form is stored.
    habilitaPestanas();
    // The species are read just for the sub-measures applied for: M00SPC serves the SM2 grids and
    // M00SP4 the SM4 ones.
    if (marcas_.solsm2)
        rejilla(kRazas)->reglas->setLista(QStringLiteral("Especie"),
                                          NombresEspecies(datos_, QStringLiteral("M00SPC"), e));
    if (marcas_.subrog && marcas_.solsm2)
        rejilla(kSubrogSM2)
            ->reglas->setLista(QStringLiteral("Especie"), NombresEspecies(datos_, QStringLiteral("M00SPC"), e));
    if (marcas_.subrog && marcas_.solsm4)
        rejilla(kSubrogSM4)
            ->reglas->setLista(QStringLiteral("Especie"), NombresEspecies(datos_, QStringLiteral("M00SP4"), e));
    if (marcas_.solsm4)
        rejilla(kSM4)->reglas->setLista(QStringLiteral("Especie"),
                                        NombresEspecies(datos_, QStringLiteral("M00SP4"), e));
    estado_.bCargando = false;

    // The tab: the premium form when asked, else the first sub-measure; the one entered shows this application.
    cambiandoPestana_ = true;
    if (HayPrimasGanaderas(marcas_))
        vstPrimasGanaderas->setCurrentIndex(kPGR);
    else if (marcas_.sols1a || marcas_.sols1b)
        vstPrimasGanaderas->setCurrentIndex(kSM1);
    cambiandoPestana_ = false;
    // cambioPestana was muted above, so its work is done by hand: the tab is noted and then
    // loaded. The premium tab needs no second load.
    pestanaActual_ = vstPrimasGanaderas->currentIndex();
    if (pestana() != kPGR) entraPestana(pestana());
    estado_.bNavegacion = true;
    guardadoYNavegacion();
    return true;
}

void frmPrimasGanaderas::CargaDatosFormulario()
{
    // After a failed load the window is not shown at all.
    if (!Carga()) return;
    exec();
}

bool frmPrimasGanaderas::cargaFormulario(Pestana p)
{
    const QString tabla = TablaFormulario(p);
    // A tab without a form table has nothing to load and counts as a success.
    if (tabla.isEmpty()) return true;
    Error e;
    const std::optional<Formulario> f = LeeFormulario(datos_, p, sol_, e);
    if (e)
        prompter_->reportError(e.at(kVentanaGan, p == kPGR  ? QStringLiteral("CargaDatosPGR")
                                                 : p == kVN ? QStringLiteral("CargaVN_Vacro")
                                                            : QStringLiteral("CargaDatosTrashumancia")));
    // The earlier value is put back, not false, because Carga calls this in the middle of its own
    // loading and the flag has to stay set there.
    const bool antes = estado_.bCargando;
    estado_.bCargando = true;
    paginas_[p]->carga(f.value_or(Formulario{}));
    estado_.bCargando = antes;
    // No stored row is not a failure: the page is shown blank and marked as new. The function
    // returns false for a read error alone.
    estado_.bNuevo = !f;
    estado_.bModificado = false;
    if (p == kPGR) {
        estado_.bNuevoPGR = !f;
        estado_.bModificadoPGR = false;
        paginaPGR->lblCmaNombre->setText(paginaPGR->txtPGRCODCAU->text().isEmpty()
                                             ? QString()
                                             : NombreComunidad(datos_, paginaPGR->txtPGRCODCAU->text()));
        // The tabs from kVN on stay shut until the premium form is stored; guardar opens them
        // again through habilitaPestanas.
        if (!f)
            for (int i = kVN; i < kNumPestanas; ++i) vstPrimasGanaderas->setTabEnabled(i, false);
    }
    return !e;
}

void frmPrimasGanaderas::cargaRejilla(Pestana p)
{
    RejillaGanadera* r = rejilla(p);
    if (!r) return;
    Error e;
    const QList<QVariantList> lineas = LeeLineas(datos_, p, sol_.cifNif, sol_.numero, e);
    if (e) prompter_->reportError(e.at(kVentanaGan, QStringLiteral("Carga ") + NombreRejilla(p)));
    // Replacing the rows raises value and line changes that are not the user's. The earlier value
    // is kept because borrarImpreso calls this with the flag already set.
    const bool antes = bCerrando_;
    bCerrando_ = true;
    r->carga(lineas);
    bCerrando_ = antes;
    // Takes the copy that restauraFila puts back on undo.
    r->copiaFila();
    // The list of places depends on the holding code of the line, here column 0 of the first one.
    if (p == kPGR && !lineas.isEmpty()) r->reglas->CargaParajes(lineas.first().value(0).toString());
    muestraCuenta(p);
}

// ---- tabs

void frmPrimasGanaderas::cambioPestana(int nueva)
{
    if (cambiandoPestana_) return;
    // The widget has already moved to the new tab when this runs, so the tab left is known only
    // from pestanaActual_.
    const int vieja = pestanaActual_;
    if (estado_.bModificado || estado_.bModificadoPGR) {
        if (!Funciones::ConfirmaSalirSinGuardar(*prompter_)) {
            // The user stays: the old tab is put back with the signal muted, or this method would
            // run again and ask twice.
            cambiandoPestana_ = true;
            vstPrimasGanaderas->setCurrentIndex(vieja);
            cambiandoPestana_ = false;
            return;
        }
        // deshacer works on the current tab, so the premium tab is brought back for a moment. It
        // is undone because its line count still serves the tool states of other tabs. bCerrando_
        // keeps deshacer from asking again.
        if (vieja == kPGR) {
            cambiandoPestana_ = true;
            vstPrimasGanaderas->setCurrentIndex(vieja);
            bCerrando_ = true;
            deshacer();
            bCerrando_ = false;
            vstPrimasGanaderas->setCurrentIndex(nueva);
            cambiandoPestana_ = false;
        }
        estado_.bModificado = estado_.bModificadoPGR = false;
    }
    pestanaActual_ = nueva;
    lblMensajes->clear();
    // The tab may refuse to open; the window then returns to the one it left.
    if (!entraPestana(static_cast<Pestana>(nueva))) {
        cambiandoPestana_ = true;
        vstPrimasGanaderas->setCurrentIndex(vieja);
        cambiandoPestana_ = false;
        pestanaActual_ = vieja;
    }
    estado_.bNavegacion = true;
    guardadoYNavegacion();
}

// Loads the tab entered. Returns false when the cow form was asked for and cannot be read, and
// cambioPestana then goes back.
bool frmPrimasGanaderas::entraPestana(Pestana p)
{
    CursorEspera espera;
    herramientas_.value(QStringLiteral("ID_OrdenaCro"))->setEnabled(p == kVN || p == kOVICAP || p == kLAC);
    switch (p) {
    case kPGR:
        cargaFormulario(kPGR);
        cargaRejilla(kPGR);
        habilitaPestanas();
        paginaPGR->vsCalidad->setEnabled(marcas_.pagcar);
        paginaPGR->vsCebadero->setEnabled(marcas_.pagcar);
        break;
    case kVN:
        // The load runs in any case; its failure matters only if the application asks for the cow
        // premium.
        if (!cargaFormulario(kVN) && marcas_.privno) {
            // The wait cursor goes before a message that waits for the user.
            espera.quita();
            prompter_->message(QStringLiteral("No ha introducido crotales de vacas para este solicitante, o los "
                                              "tiene seleccionados en otra solicitud de vacas"),
                               Icon::Information);
            return false;
        }
        break;
    case kSM4:
        cargaRejilla(kSM4);
        cargaFormulario(kSM4);
        // cargaFormulario sets bNuevo when no form row is stored, but on this tab the flag speaks
        // of a new line, and none has been inserted yet.
        estado_.bNuevo = false;
        break;
    case kOVICAP:
        cargaFormulario(kOVICAP);
        paginaOVICAP->vsProdCalidad->setEnabled(marcas_.ovpcal);
        paginaOVICAP->vsOVPVUL->setEnabled(marcas_.ovpvul);
        paginaOVICAP->vsCAPVUL->setEnabled(marcas_.capvul);
        break;
    case kLAC:
        cargaFormulario(kLAC);
        paginaLAC->vsVulnerable->setEnabled(marcas_.lacvul);
        paginaLAC->vsFomento->setEnabled(marcas_.laccal);
        break;
    default:
        cargaRejilla(p);
        // cargaRejilla does not touch the flag, so a value left by the previous tab is cleared
        // here.
        estado_.bNuevo = false;
        break;
    }
    // The form tabs keep the premium form's count in the status bar.
    muestraCuenta(rejilla(p) ? p : kPGR);
    if (p == kPGR) setWhatsThis(QStringLiteral("3221"));
    if (p == kVN) setWhatsThis(QStringLiteral("3223"));
    return true;
}

// ---- lines

void frmPrimasGanaderas::lineaCambiada(Pestana p, int fila)
{
    RejillaGanadera* r = rejilla(p);
    // Passes over moves made by the code, an empty selection and grids of tabs that are not on
    // show.
    if (bCerrando_ || !r || fila < 0 || pestana() != p) return;
    if (estado_.bModificado) return;  // the line check asked already
    // The places offered belong to the holding of the line, so they are read again when the line
    // changes.
    if (p == kPGR && fila < r->lineas())
        r->reglas->CargaParajes(r->editor->value(fila, QStringLiteral("Código Explotación")).toString());
    r->copiaFila();
    estadoHerramientas(Modo::Guardado);
}

std::optional<Refusal> frmPrimasGanaderas::compruebaLinea(Pestana p)
{
    RejillaGanadera* r = rejilla(p);
    // While the code moves rows or a save is running, leaving the line is allowed without asking.
    if (bCerrando_ || bGuardando_) return std::nullopt;
    if (estado_.bModificado) {
        // The empty Refusal keeps the user on the line without a further message, the question
        // having been put already.
        if (!Funciones::ConfirmaSalirSinGuardar(*prompter_)) return Refusal{};
        // The line goes back as it was (a new one goes away) once the grid has left it.
        const int fila = r->filaActual();
        // A zero timer runs this after the current event. With the window as context, the call is
        // dropped if the window goes first.
        QTimer::singleShot(0, this, [this, r, fila] {
            bCerrando_ = true;
            if (estado_.bNuevo) {
                const int nueva = r->reglas->filaNueva();
                // The range test covers a new line that is no longer in the grid.
                if (nueva >= 0 && nueva < r->lineas()) r->editor->removeRow(nueva);
                r->ofreceLineaNueva(false);
                estado_.bNuevo = false;
            } else {
                const int actual = r->filaActual();
                // restauraFila works on the current line, so the grid returns to the one left,
                // restores it and moves on again.
                r->grid->setCurrentRow(fila);
                r->restauraFila();
                r->grid->setCurrentRow(actual);
            }
            bCerrando_ = false;
            guardadoYNavegacion();
            r->copiaFila();
        });
        return std::nullopt;
    }
    return std::nullopt;
}

// ---- toolbar

void frmPrimasGanaderas::tlbPrimasGanaderas_ToolClick(const QString& id)
{
    if (id == QLatin1String("ID_Guardar_Cerrar") || id == QLatin1String("ID_Guardar_Nuevo"))
        guardar();
    else if (id == QLatin1String("ID_Deshacer"))
        deshacer();
    else if (id == QLatin1String("ID_Insertarnuevo"))
        insertar();
    else if (id == QLatin1String("ID_Borrar"))
        borrarLinea();
    else if (id == QLatin1String("ID_BorraImpreso"))
        borrarImpreso();
    else if (id == QLatin1String("ID_Selecciona") || id == QLatin1String("ID_Invertir")) {
        if (!estado_.bModificado && !estado_.bCargando) estadoHerramientas(Modo::Edicion);
    } else if (id == QLatin1String("ID_OrdenaCro"))
        (void)validaFoco();
    else if (id == QLatin1String("ID_ResumenPAC"))
        abreEntrada(kFrmResumenGanaderas);
    else if (id == QLatin1String("ID_Profesionales"))
        abreEntrada(kFrmAgricultores);
    else if (id == QLatin1String("ID_RecintosPGR"))
        recintos();
    else if (id == QLatin1String("ID_Notas")) {
        frmNotas n(this);
        n.CifNif = sol_.cifNif;
        n.nombre = nombre_;
        // The notes window works with this window's connection and prompter, which stay valid
        // because exec returns before they can go.
        n.oDatos = &datos_;
        n.prompter = prompter_;
        n.exec();
    } else if (id == QLatin1String("ID_Salir") || id == QLatin1String("ID_Atras"))
        Ocultar();
    else if (Funciones::EsNavegacion(id))
        navega(id);
}

bool frmPrimasGanaderas::validaFoco()
{
    // A tool or its shortcut can run while a field still has the focus, so the check made on
    // leaving it has not happened yet. The three fields with rules of their own are checked
    // directly.
    QWidget* f = QApplication::focusWidget();
    if (f == paginaPGR->txtPGRCODCAU || f == paginaPGR->txtPGRCEBCIF || f == paginaOVICAP->txtOVCCIFAGR)
        return compruebaCampo(f);
    return Funciones::ValidarControles();
}

void frmPrimasGanaderas::guardar()
{
    if (cerrada() || !validaFoco()) return;
    const Pestana p = pestana();
    RejillaGanadera* r = rejilla(p);
    // Lets compruebaLinea pass while the save moves the current line.
    bGuardando_ = true;
    CursorEspera espera;
    Guardado g;
    bool intentado = true;
    // Picks the line to save: the new one if there is one, else the current one, else the last.
    // With 3 lines and the current row at 3, past the end, it gives 2.
    const auto filaLinea = [&]() {
        const int nueva = r->reglas->filaNueva();
        if (estado_.bNuevo && nueva >= 0 && nueva < r->lineas()) return nueva;
        return r->filaActual() < r->lineas() ? r->filaActual() : r->lineas() - 1;
    };
    if (p == kPGR) {
        if (estado_.bModificado || estado_.bModificadoPGR) {
            std::optional<LineaPGR> linea;
            // An empty grid gives -1, and the form is then saved without a line.
            const int fila = r->lineas() > 0 ? filaLinea() : -1;
            if (fila >= 0) {
                const QVariantMap c = r->celdas(fila);
                linea = LineaPGR{c.value(QStringLiteral("Código Explotación")).toString(),
                                 c.value(QStringLiteral("OrdExp")).toInt(), c.value(QStringLiteral("Orden")).toInt()};
            }
            // bNuevo alone is not enough, because cargaFormulario also sets it for a premium form
            // not yet stored; the row has to be the inserted one too.
            const bool nueva = estado_.bNuevo && fila >= 0 && fila == r->reglas->filaNueva();
            g = GuardaPGR(datos_, *prompter_, sol_, paginaPGR->valores(), estado_.bModificadoPGR, estado_.bNuevoPGR,
                          r->lineas(), linea, nueva);
            if (g.ok) {
                estado_.bNuevoPGR = false;
                if (nueva) {
                    bCerrando_ = true;
                    // The order number given by the save goes back into the grid, muted so that it
                    // does not mark the line as changed again.
                    r->editor->setValue(fila, r->editor->columnIndex(QStringLiteral("Orden")), g.numero);
                    bCerrando_ = false;
                    r->ofreceLineaNueva(false);
                }
                estado_.bNuevo = false;
                // Follows the change of bNuevoPGR, so that the first save of the premium form
                // opens the other tabs.
                habilitaPestanas();
                if (fila >= 0) r->grid->setCurrentRow(fila);
            }
        } else {
            intentado = false;
        }
    } else if (p == kVN || p == kOVICAP || p == kLAC) {
        if (estado_.bModificado)
            g = GuardaFormulario(datos_, *prompter_, sol_, p, paginas_[p]->valores(), marcas_);
        else
            intentado = false;
        if (g.ok) estado_.bNuevo = false;
    } else {
        // Sub-measure 4 keeps both its line and its transhumance flag.
        if (r->lineas() > 0) {
            const int fila = filaLinea();
            // Unlike the form tabs, a line is saved here without looking at bModificado.
            g = GuardaLinea(datos_, *prompter_, sol_, p, r->celdas(fila), estado_.bNuevo, marcas_.solsm2);
            if (g.ok) {
                bCerrando_ = true;
                // This number identifies the stored line; borrarLinea reads it from the same
                // column.
                r->editor->setValue(fila, r->editor->columnIndex(QStringLiteral("Numero")), g.numero);
                if (estado_.bNuevo) r->ofreceLineaNueva(false);
                r->grid->setCurrentRow(fila);
                bCerrando_ = false;
                estado_.bNuevo = false;
                muestraCuenta(p);
            }
        }
        // The flag is stored once the line has been, or when there is no line. It replaces g, so
        // the second result decides what follows; a failed line leaves the flag unsaved.
        if (p == kSM4 && (g.ok || r->lineas() == 0))
            g = GuardaFormulario(datos_, *prompter_, sol_, kSM4, paginas_[kSM4]->valores(), marcas_);
    }
    espera.quita();
    bGuardando_ = false;
    if (g.error) prompter_->reportError(g.error);
    // After a failure the copy of the line stays the one from before the edit, so undo still
    // works.
    if (g.ok) {
        guardadoYNavegacion();
        if (r) r->copiaFila();
    }
    (void)intentado;
}

void frmPrimasGanaderas::deshacer()
{
    const Pestana p = pestana();
    // With bCerrando_ already set, the caller has asked the user, as cambioPestana and Ocultar do.
    if (!bCerrando_ && (estado_.bModificado || estado_.bModificadoPGR) &&
        !Funciones::ConfirmaSalirSinGuardar(*prompter_))
        return;
    const bool antes = bCerrando_;
    bCerrando_ = true;
    RejillaGanadera* r = rejilla(p);
    if (p == kPGR && estado_.bModificadoPGR) cargaFormulario(kPGR);
    if (p == kSM4) cargaFormulario(kSM4);
    if (r) {
        // An inserted line is removed whole, since it has no earlier values to go back to; any
        // other line gets its copy back.
        if (estado_.bNuevo) {
            const int nueva = r->reglas->filaNueva();
            if (nueva >= 0 && nueva < r->lineas()) r->editor->removeRow(nueva);
            r->ofreceLineaNueva(false);
            estado_.bNuevo = false;
            if (r->lineas() > 0) r->grid->setCurrentRow(0);
        } else {
            r->restauraFila();
        }
        estadoHerramientas(Modo::Guardado);
        if (p == kRazas || p == kSM4) herramientas_.value(QStringLiteral("ID_Insertarnuevo"))->setEnabled(true);
    } else {
        // A tab without a grid reads its whole form again, and with no lines there is nothing to
        // insert or delete.
        cargaFormulario(p);
        estadoHerramientas(Modo::Guardado);
        herramientas_.value(QStringLiteral("ID_Insertarnuevo"))->setEnabled(false);
        herramientas_.value(QStringLiteral("ID_Borrar"))->setEnabled(false);
    }
    // Puts back the caller's value, which may still need to be set.
    bCerrando_ = antes;
    estadoHerramientas(Modo::Navegacion);
}

void frmPrimasGanaderas::insertar()
{
    if (cerrada()) return;
    const Pestana p = pestana();
    RejillaGanadera* r = rejilla(p);
    if (!r) return;
    if (estado_.bModificado && !Funciones::ConfirmaSalirSinGuardar(*prompter_)) return;
    bCerrando_ = true;
    // The user agreed to drop the changes, so the line goes back to its copy before another one is
    // offered.
    if (estado_.bModificado) r->restauraFila();
    r->grid->view()->setFocus();
    // The new line gets the next number: with three lines in the grid, 4.
    r->ofreceLineaNueva(true, r->lineas() + 1);
    bCerrando_ = false;
    // Set before the tool states are worked out, which depend on it.
    estado_.bNuevo = true;
    estadoHerramientas(Modo::Navegacion);
    estadoHerramientas(Modo::Guardado);
    estadoHerramientas(Modo::Edicion);
    r->grid->view()->edit(r->grid->view()->currentIndex());
}

void frmPrimasGanaderas::borrarLinea()
{
    if (cerrada()) return;
    const Pestana p = pestana();
    RejillaGanadera* r = rejilla(p);
    // No is the default answer, so a stray Enter does not delete.
    if (prompter_->ask(kBorrarRegistro, Buttons::YesNo, Answer::No, Icon::Warning) != Answer::Yes || !r) return;
    const int fila = r->filaActual();
    if (fila < 0 || fila >= r->lineas()) return;
    CursorEspera espera;
    // Premium lines are identified by "Orden", those of the other grids by "Numero".
    const QString clave = p == kPGR ? QStringLiteral("Orden") : QStringLiteral("Numero");
    QList<int> ordenes;
    // Collects the keys of the lines that remain, in grid order. BorraLinea gets the list by
    // pointer and can change it: with orders 1, 2, 3 and the second line deleted, it goes in as 1,
    // 3.
    for (int i = 0; i < r->lineas(); ++i)
        if (i != fila) ordenes << r->editor->value(i, clave).toInt();
    const Ganaderia::Borrado b =
        BorraLinea(datos_, *prompter_, sol_, p, r->editor->value(fila, clave).toInt(), &ordenes);
    if (b.error) prompter_->reportError(b.error);
    if (b.borrada) {
        bCerrando_ = true;
        // Removed before the loop below, so that position i in the list and row i in the grid are
        // the same line.
        r->editor->removeRow(fila);
        if (p == kPGR)
            for (int i = 0; i < ordenes.size() && i < r->lineas(); ++i)
                r->editor->setValue(i, r->editor->columnIndex(QStringLiteral("Orden")), ordenes[i]);
        // Deleting the last of three lines, row 2, moves to row 1; deleting the only one gives -1,
        // no current line.
        r->grid->setCurrentRow(qMin(fila, r->lineas() - 1));
        bCerrando_ = false;
        muestraCuenta(p);
    }
    estado_.bNuevo = false;
    espera.quita();
    guardadoYNavegacion();
    r->copiaFila();
}

void frmPrimasGanaderas::borrarImpreso()
{
    if (cerrada()) return;
    const Pestana p = pestana();
    // The tab decides just the wording of the question and of the notice; the breed and
    // sub-measure 4 tabs leave without doing anything.
    QString pregunta = kEliminarImpreso;
    QString yaBorrado = kBorradoOtro;
    if (p == kPGR) {
        pregunta = QStringLiteral("Si elimina este impreso,borrará TODOS los impresos de primas ganaderas de esta "
                                  "solicitud\n¿ Está seguro de querer borrar este impreso ?");
        yaBorrado = QStringLiteral("El impreso ha sido borrado por otro usuario");
    } else if (p == kVN || p == kOVICAP || p == kLAC) {
        pregunta = kEliminarImpresos;
        yaBorrado = kBorradosOtro;
    } else if (p == kRazas || p == kSM4) {
        return;
    }
    if (prompter_->ask(pregunta, Buttons::YesNo, Answer::No, Icon::Warning) != Answer::Yes) return;
    CursorEspera espera;
    const ResultadoBorrado b = BorraImpreso(datos_, *prompter_, p, sol_.cifNif, sol_.numero, sol_.hoy);
    espera.quita();
    if (b.error) {
        Error e = b.error;
        prompter_->reportError(e.at(kVentanaGan, QStringLiteral("ID_BorraImpreso")));
        return;
    }
    // Another user may have deleted the form first; that is told as information and the page is
    // not reloaded.
    if (b.estado == BorradoImpreso::YaBorrado) {
        prompter_->message(yaBorrado, Icon::Information);
        return;
    }
    if (b.estado != BorradoImpreso::Borrado) return;
    // The page is read again from the database instead of being emptied by hand. On the premium
    // tab this also sets bNuevoPGR, which habilitaPestanas then uses.
    bCerrando_ = true;
    if (p == kPGR) {
        cargaFormulario(kPGR);
        cargaRejilla(kPGR);
        habilitaPestanas();
    } else if (rejilla(p)) {
        cargaRejilla(p);
    } else {
        cargaFormulario(p);
    }
    bCerrando_ = false;
    // The deletion can change the application's flags, so they are read again; if that fails, the
    // earlier ones stay.
    LecturaMarcas l = LeeMarcasGanaderas(datos_, sol_.cifNif, sol_.numero);
    if (!l.error) marcas_ = l.marcas;
    guardadoYNavegacion();
}

void frmPrimasGanaderas::navega(const QString& id)
{
    RejillaGanadera* r = rejilla(pestana());
    if (!r) return;
    // A negative row means there is nowhere to move.
    const int fila = Funciones::MoverRegistro(id, r->filaActual(), r->lineas());
    if (fila >= 0) r->grid->setCurrentRow(fila);
}

void frmPrimasGanaderas::abreEntrada(const QString& nombre)
{
    // The property names have to match those read by the registered entries, and the number
    // travels as text. The call may refer to this window's members because the windows opened this
    // way are modal.
    EntryCall llamada(datos_, *prompter_);
    llamada.ventana = this;
    llamada.propiedades.insert(QStringLiteral("LetCifNif"), sol_.cifNif);
    llamada.propiedades.insert(QStringLiteral("LetSolicitud"), QString::number(sol_.numero));
    llamada.propiedades.insert(QStringLiteral("LetNombreSolicitante"), nombre_);
    (void)EntryPoints::call(nombre, llamada);
}

void frmPrimasGanaderas::recintos()
{
    Error e;
    if (PermiteRecintosPGR(datos_, *prompter_, sol_.cifNif, sol_.numero, e)) abreEntrada(kFrmRecintosPGR3);
    if (e) prompter_->reportError(e.at(kVentanaGan, QStringLiteral("ID_RecintosPGR")));
}

// ---- fields

bool frmPrimasGanaderas::compruebaCampo(QWidget* campo)
{
    // A message box takes the focus from the field, which would start the same check again and
    // open a second message. The inner call answers true and does nothing.
    static bool comprobando = false;
    if (comprobando) return true;
    comprobando = true;
    bool ok = true;
    if (campo == paginaPGR->txtPGRCODCAU) {
        // An empty code is accepted, and the name beside it is cleared.
        if (paginaPGR->txtPGRCODCAU->text().trimmed().isEmpty())
            paginaPGR->lblCmaNombre->clear();
        else
            ok = Funciones::CompruebaCodigo(this, paginaPGR->txtPGRCODCAU, datos_, *prompter_);
    } else if (campo == paginaPGR->txtPGRCEBCIF) {
        ok = CompruebaCifCebadero(paginaPGR->txtPGRCEBCIF->text(), *prompter_);
    } else if (campo == paginaOVICAP->txtOVCCIFAGR) {
        ok = CompruebaCifAsociativa(paginaOVICAP->txtOVCCIFAGR->text(), *prompter_);
    }
    comprobando = false;
    return ok;
}

void frmPrimasGanaderas::abreComunidades()
{
    frmLookUp* w = frmLookUp::Obtener(this);
    w->oDatos = &datos_;
    w->prompter = prompter_;
    // Clears the four targets before two are set, so that the third and fourth point to no
    // control.
    w->oControl1 = w->oControl2 = w->oControl3 = w->oControl4 = nullptr;
    w->sTabla = QStringLiteral("lookComunidades");
    w->oControl1 = paginaPGR->txtPGRCODCAU;
    w->oControl2 = paginaPGR->lblCmaNombre;
    w->exec();
    // The code is checked after the lookup closes, whatever the user did there.
    if (!compruebaCampo(paginaPGR->txtPGRCODCAU)) paginaPGR->txtPGRCODCAU->setFocus();
}

void frmPrimasGanaderas::recuperaAsociativa()
{
    Error e;
    // Without a result the page keeps what it shows.
    if (const auto f = RecuperaAsociativa(datos_, *prompter_, sol_.cifNif, e)) paginaOVICAP->pon(*f);
    if (e) prompter_->reportError(e.at(kVentanaGan, QStringLiteral("btnRecuperaExplotacion")));
}

bool frmPrimasGanaderas::eventFilter(QObject* watched, QEvent* event)
{
    // The cells typed into on the breed, sub-measure 4 and SM2 grids: "." is entered as "," and letters in upper
    // case.
    if (event->type() == QEvent::ChildPolished) {
        // The cell editor exists only while a cell is open, so it is caught as it appears. The
        // property marks it for the key branch below.
        if (auto* celda = qobject_cast<QLineEdit*>(static_cast<QChildEvent*>(event)->child())) {
            celda->setProperty("celdaGanadera", true);
            celda->installEventFilter(this);
        }
        return QDialog::eventFilter(watched, event);
    }
    if (event->type() == QEvent::KeyPress && watched->property("celdaGanadera").toBool()) {
        const QString t = static_cast<QKeyEvent*>(event)->text();
        const QString cambiado = t == QLatin1String(".") ? QStringLiteral(",") : t.toUpper();
        // "." becomes "," and "a" becomes "A". A key whose text would not change, such as a digit
        // or Backspace, goes on to the editor; a changed one is inserted and swallowed, or it
        // would be typed twice.
        if (t.size() == 1 && cambiado != t) {
            static_cast<QLineEdit*>(watched)->insert(cambiado);
            return true;
        }
        return QDialog::eventFilter(watched, event);
    }
    auto* campo = qobject_cast<QLineEdit*>(watched);
    // Hiding the window also takes the focus away; isVisible keeps that from raising a check.
    if (campo && event->type() == QEvent::FocusOut && isVisible()) {
        // The focus goes back after the event, since the move to the next widget is still under
        // way here.
        if (!compruebaCampo(campo)) QTimer::singleShot(0, campo, [campo] { campo->setFocus(); });
    } else if (campo == paginaPGR->txtPGRCODCAU && Funciones::EsTeclaBusqueda(event)) {
        abreComunidades();
        return true;
    } else if (event->type() == QEvent::KeyPress && qobject_cast<QTreeView*>(watched)) {
        // On the grids Esc, Enter and Delete do nothing (keys typed into an open cell go to its editor).
        auto* k = static_cast<QKeyEvent*>(event);
        auto* vista = static_cast<QTreeView*>(watched);
        // Swallowing them also keeps Escape from reaching the dialog, which would take it as a
        // wish to leave.
        if (k->key() == Qt::Key_Escape || k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter ||
            k->key() == Qt::Key_Delete)
            return true;
        // The breed of a line without species: the user is told before the cell opens.
        for (int i = 0; i < kNumPestanas; ++i)
            if (RejillaGanadera* r = rejilla(static_cast<Pestana>(i)); r && r->grid->view() == vista) {
                const QModelIndex ix = vista->currentIndex();
                // Stops F2 and keys that carry text, which could open the cell; arrows have no
                // text and still move through the grid.
                if (const auto no = r->reglas->EntradaCelda(r->filaActual(), ix.column());
                    no && (k->key() == Qt::Key_F2 || !k->text().isEmpty())) {
                    prompter_->message(no->message, no->icon);
                    return true;
                }
            }
    }
    return QDialog::eventFilter(watched, event);
}

// ---- closing

bool frmPrimasGanaderas::Ocultar()
{
    // Returns false when the user decides to stay; the window then remains open with its changes.
    if ((estado_.bModificado || estado_.bModificadoPGR) && !Funciones::ConfirmaSalirSinGuardar(*prompter_))
        return false;
    // An inserted line counts as pending even if nothing was typed in it.
    const bool pendiente = estado_.bModificado || estado_.bModificadoPGR || estado_.bNuevo;
    // Calls the base directly to end exec, because reject() is overridden to come back here.
    QDialog::done(QDialog::Rejected);
    hide();
    // The window is kept for the next call of Ventana, so what was given up is undone now. The
    // user has agreed already, hence bCerrando_; when the application is ending, this is left out.
    if (!Principal::bSaliendo && pendiente) {
        bCerrando_ = true;
        deshacer();
        bCerrando_ = false;
    }
    return true;
}

// Escape on the dialog arrives here and gets the same question as ID_Salir.
void frmPrimasGanaderas::reject() { Ocultar(); }

void frmPrimasGanaderas::closeEvent(QCloseEvent* event)
{
    // The close itself is refused in every case: Ocultar hides the window if the user agrees, and
    // the object lives on.
    event->ignore();
    Ocultar();
}
