/*
 * Runs the applicant maintenance window: it builds the tools and tabs, loads the list, and guards
 * tab changes and close requests. The list tab picks an applicant; leaving it loads his data, and
 * coming back releases his lock. EstadoEdicion keeps the unsaved flag and the enabled tools in
 * step, and both the tab switch and Ocultar consult that flag before edits are dropped. Flags such
 * as bCambiandoPestana_ and bRefrescando_ silence the handlers while the code itself moves tabs or
 * rows. Ventana shares one window, and hiding it keeps it loaded for the next showing.
 */
#include "applicants/ui/frmSolicitantes.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QShowEvent>
#include <QStatusBar>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetAction>

#include "applicants/crotales.h"
#include "applicants/estado_edicion.h"
#include "applicants/guardar_solicitante.h"
#include "applicants/lista_solicitantes.h"
#include "applicants/recuperar_datos.h"
#include "shell/db/cclasedatosado.h"
#include "shell/db/cclasedatosdao.h"
#include "shell/db/funciones_matrices.h"
#include "shell/text/interaction.h"
#include "shell/session/principal.h"
#include "shell/session/sesion.h"
#include "shell/ui/cursor_espera.h"
#include "shell/ui/datagrid.h"
#include "shell/ui/edit_fields.h"
#include "shell/ui/formularios.h"
#include "shell/ui/herramientas.h"
#include "shell/ui/navegacion_filas.h"
#include "shell/ui/iconos.h"
#include "shell/ui/tool_states.h"
#include "shell/ui/window_frame.h"
#include "shell/ui/window_prompter.h"
#include "shell/ui/window_report_sink.h"

using namespace Solicitantes;

namespace {

// Tools of tlbSolicitantes: identifier, caption, tool tip and picture.
const Toolbar::Herramienta kHerramientas[] = {
    {"ID_Notas", "&Notas", "Notas sobre este solicitante", QStyle::SP_FileDialogInfoView},
    {"ID_Autorizacion", "Autori&zación", "", QStyle::SP_DialogYesButton},
    {"ID_Torvel", "&Obtener datos de TORVEL ", "", QStyle::SP_DriveNetIcon},
    {"ID_DerechosRPU", "Importar &Derechos", "Importar derechos", QStyle::SP_ArrowDown},
    {"ID_ReOrdenarDerechos", "Reordenar derechos", "Pulse para reordenar los derechos", QStyle::SP_ArrowUp},
    {"ID_ListarIncRecintos", "Incidencias de recintos", "Información sobre los recintos declarados",
     QStyle::SP_MessageBoxInformation},
};

// Serves both as the name given to the window frame and as the window named in error reports.
const QString kVentanaSol = QStringLiteral("frmSolicitantes");

}  // namespace

namespace {
// The QPointer turns null by itself when the window is destroyed, for instance along with its
// parent. Cargada then answers nullptr instead of a dangling pointer, and Ventana makes a new
// window.
QPointer<frmSolicitantes>& ventanaDelPrograma()
{
    static QPointer<frmSolicitantes> ventana;
    return ventana;
}
}  // namespace

// The arguments count only when the window is made; while it exists, later calls get the same one
// with its first database and parent.
frmSolicitantes* frmSolicitantes::Ventana(cClaseDatosADO& datos, QWidget* principal)
{
    QPointer<frmSolicitantes>& ventana = ventanaDelPrograma();
    if (!ventana) ventana = new frmSolicitantes(datos, nullptr, principal);
    return ventana;
}

frmSolicitantes* frmSolicitantes::Cargada() { return ventanaDelPrograma(); }

frmSolicitantes::frmSolicitantes(cClaseDatosADO& datos, Prompter* prompter, QWidget* parent, ReportSink* informes)
    : QDialog(parent), datos_(datos)
{
    prompter_ = WindowPrompter::givenOrOwn(prompter, this, propio_);
    if (!informes) informesPropios_ = std::make_unique<WindowReportSink>(this);
    informes_ = informes ? informes : informesPropios_.get();
    contexto_ = ContextoActual();
    // The tools come before the frame because WindowFrame::begin is handed the finished menu bar
    // and toolbar.
    creaHerramientas();
    QVBoxLayout* layout = WindowFrame::begin(this, kVentanaSol, QStringLiteral("Mantenimiento de Solicitantes"),
                                             QSize(1000, 700), mnuSolicitantes, tlbSolicitantes);

    vstSolicitantes = new QTabWidget(this);
    vstSolicitantes->setObjectName(QStringLiteral("vstSolicitantes"));
    vstSolicitantes->setDocumentMode(false);
    const QList<QString>& titulos = TitulosPestanas();
    // The tabs must be added in the order of the kGeneral to kDerechosRPU constants: the code
    // compares currentIndex() with them and enables tabs by ranges of them.
    vstSolicitantes->addTab(creaGeneral(), titulos[kGeneral]);
    vstSolicitantes->addTab(creaDetalles(), titulos[kDetalles]);
    vstSolicitantes->addTab(creaRecintos(), titulos[kRecintos]);
    vstSolicitantes->addTab(creaExplotaciones(), titulos[kExplotaciones]);
    vstSolicitantes->addTab(creaCrotales(), titulos[kCrotales]);
    vstSolicitantes->addTab(creaDer(), titulos[kDer]);
    vstSolicitantes->addTab(creaDerechos(), titulos[kDerechosRPU]);
    WindowFrame::body(layout, QMargins(6, 6, 6, 2))->addWidget(vstSolicitantes, 1);

    // Two lines: some help texts carry a second one (the ear tag's copy key).
    lblMensajes = WindowFrame::helpLine(this, layout, 2, 6);
    stbSolicitantes = WindowFrame::statusBar(this, layout, QStringLiteral("stbSolicitantes"));
    lblSigpac = new QLabel(stbSolicitantes);
    lblSigpac->setObjectName(QStringLiteral("lblSigpac"));
    stbSolicitantes->addPermanentWidget(lblSigpac);

    for (QWidget* pagina : {vstSolicitantes->widget(kDetalles), vstSolicitantes->widget(kRecintos),
                            vstSolicitantes->widget(kExplotaciones), vstSolicitantes->widget(kCrotales),
                            vstSolicitantes->widget(kDer), vstSolicitantes->widget(kDerechosRPU)})
        conectaCambios(pagina);
    connect(vstSolicitantes, &QTabWidget::currentChanged, this, [this](int i) { cambioPestana(i); });
    conectaEventos();

    // Comes last because it configures the grids and frames that the tab builders have just made.
    Carga();
}

// Releases the lock here too, for a window destroyed without passing through Ocultar.
frmSolicitantes::~frmSolicitantes()
{
    ultimoCrotal_.clear();
    bloqueo_.suelta();
    Funciones::GuardaPosicionFormulario(this);
}

// Makes each tool once as a QAction and then places that same action in the toolbar, the menus or
// both. Enabling it through herramientas_ therefore changes it wherever it appears. The
// identifiers in the groups and menus must match those in the tool tables, since h() finds nothing
// for an unknown one.
void frmSolicitantes::creaHerramientas()
{
    tlbSolicitantes = Toolbar::creaBarra(this, QStringLiteral("tlbSolicitantes"));
    herramientas_ =
        Toolbar::crea(this, {Toolbar::kHerramientasEdicion, Toolbar::kHerramientasFilas, kHerramientas},
                      [this](const QString& id) { tlbSolicitantes_ToolClick(id); }, {.salirEstandar = true});
    auto h = [this](const char* id) { return herramientas_.value(QString::fromLatin1(id)); };
    Toolbar::atajosEdicion(herramientas_);
    // Row buttons with their drop-down menus.
    Funciones::MenusFilas(this, herramientas_);
    Toolbar::agrupa(tlbSolicitantes, herramientas_,
                    {{"ID_Guardar_Cerrar", "ID_Guardar_Nuevo", "ID_Deshacer"},
                     {"ID_Insertarnuevo", "ID_Borrar"},
                     {"ID_Buscar", "ID_Actualizar"},
                     {"ID_Fila_Anterior", "ID_Fila_Siguiente"},
                     {"ID_Imprimir", "ID_Notas", "ID_Autorizacion"},
                     {"ID_Torvel", "ID_DerechosRPU", "ID_ReOrdenarDerechos", "ID_ListarIncRecintos"}},
                    true);

    cboHerramientaSexo = new QComboBox(tlbSolicitantes);
    cboHerramientaSexo->setObjectName(QStringLiteral("cboHerramientaSexo"));
    cboHerramientaSexo->setToolTip(QStringLiteral("Sexo para crotales nuevos"));
    cboHerramientaSexo->setMinimumContentsLength(10);
    // addWidget wraps the combo box in an action. Storing that action in herramientas_ under its
    // identifier lets marcaHerramienta switch the combo like an ordinary tool.
    QAction* sexo = tlbSolicitantes->addWidget(cboHerramientaSexo);
    sexo->setObjectName(QStringLiteral("ID_Sexo"));
    sexo->setText(QStringLiteral("&Sexo"));
    herramientas_.insert(sexo->objectName(), sexo);
    cboHerramientaTipo = new QComboBox(tlbSolicitantes);
    cboHerramientaTipo->setObjectName(QStringLiteral("cboHerramientaTipo"));
    cboHerramientaTipo->setToolTip(QStringLiteral("Tipo para crotales nuevos"));
    cboHerramientaTipo->setMinimumContentsLength(10);
    QAction* tipo = tlbSolicitantes->addWidget(cboHerramientaTipo);
    tipo->setObjectName(QStringLiteral("ID_Tipo"));
    tipo->setText(QStringLiteral("&Tipo"));
    herramientas_.insert(tipo->objectName(), tipo);
    // activated fires only for a choice by the user, so filling the combo in Carga does not run
    // the handler.
    connect(cboHerramientaSexo, &QComboBox::activated, this, [this] { herramientaSexoElegida(); });

    // The expanding blank widget takes up the spare width and pushes the exit tool to the far end
    // of the bar.
    auto* espacio = new QWidget(tlbSolicitantes);
    espacio->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    tlbSolicitantes->addWidget(espacio);
    tlbSolicitantes->addAction(h("ID_Salir"));

    mnuSolicitantes = new QMenuBar(this);
    mnuSolicitantes->setObjectName(QStringLiteral("mnuSolicitantes"));
    QMenu* archivo = mnuSolicitantes->addMenu(QStringLiteral("&Archivo"));
    for (const char* id : {"ID_Guardar_Cerrar", "ID_Guardar_Nuevo"}) archivo->addAction(h(id));
    archivo->addSeparator();
    archivo->addAction(h("ID_Imprimir"));
    archivo->addSeparator();
    archivo->addAction(h("ID_Salir"));
    QMenu* edicion = mnuSolicitantes->addMenu(QStringLiteral("&Edición"));
    for (const char* id : {"ID_Deshacer", "ID_Insertarnuevo", "ID_Borrar"}) edicion->addAction(h(id));
    edicion->addSeparator();
    for (const char* id : {"ID_Buscar", "ID_Actualizar"}) edicion->addAction(h(id));
    edicion->addSeparator();
    for (const char* id : {"ID_Notas", "ID_Autorizacion"}) edicion->addAction(h(id));
    QMenu* registros = mnuSolicitantes->addMenu(QStringLiteral("&Registros"));
    QMenu* ir = registros->addMenu(QStringLiteral("&Ir a"));
    for (const char* id : {"ID_Primerregistro", "ID_Anterior", "ID_Siguiente", "ID_Ultimo"}) ir->addAction(h(id));
    registros->addSeparator();
    for (const char* id : {"ID_Torvel", "ID_DerechosRPU", "ID_ReOrdenarDerechos", "ID_ListarIncRecintos"})
        registros->addAction(h(id));
}

QAction* frmSolicitantes::herramienta(const QString& id) const { return herramientas_.value(id); }

// An identifier without a tool is ignored.
void frmSolicitantes::marcaHerramienta(const QString& id, bool on)
{
    if (QAction* a = herramientas_.value(id)) a->setEnabled(on);
}

void frmSolicitantes::reporta(Error e, const QString& procedimiento)
{
    prompter_->reportError(e.at(kVentanaSol, procedimiento));
}

// ---- loading, showing and hiding

void frmSolicitantes::Carga()
{
    const CursorEspera espera;
    Funciones::InicializaFormulario(this);
    Funciones::MuestraUsuarioBarraEstado(stbSolicitantes, Sesion.sNombreUsuario);
    bModificado_ = false;
    ultimoCrotal_.clear();
    // The list is read when the window first shows: start-up loads the window hidden and need not wait for it.
    bListaPendiente_ = true;
    Funciones::ConfiguraJanusGridEx(jgrSolicitantes, false);
    for (DataGrid* g : {jgrRecintos, jgrExplotaciones, jgrCrotales, jgrDerechos}) Funciones::ConfiguraJanusGridEx(g);
    bNuevo_ = false;
    cboHerramientaSexo->clear();
    cboHerramientaSexo->addItems(SexosHerramienta());
    vseDetallesParcelas->setEnabled(false);
    vseDetallesExplotaciones->setEnabled(false);
    vseDetallesCrotales->setEnabled(false);
    cmdAutonomico->setEnabled(false);
    if (jgrSolicitantes->rowCount() == 0) habilitaPestanas(kDetalles, kDerechosRPU, false);
    bNuevo_ = false;
    // Both calls clear bModificado_; the tool states of kNavegando are applied last, on top of
    // those of kGuardado. The same pair is used after a list reload and after a tab change.
    EstadoEdicion(kGuardado);
    EstadoEdicion(kNavegando);
    pestanaAnterior_ = vstSolicitantes->currentIndex();
}

void frmSolicitantes::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for instance when a minimised window is
    // restored. They must not reload the list or move the focus, so only showings made by the
    // program count.
    if (!event->spontaneous()) {
        Activa();
        // The list takes the keyboard: arrows, Enter to open, Insert for a new applicant.
        if (pestana() == kGeneral) jgrSolicitantes->view()->setFocus();
    }
}

// Runs at each showing by the program. The list is read the first time and afterwards only when
// RefrescaGrid asks for it; otherwise the rows and the current position stay as they were left.
void frmSolicitantes::Activa()
{
    if (RefrescaGrid || bListaPendiente_) {
        bListaPendiente_ = false;
        CargaListaSolicitantes();
        bNuevo_ = false;
        EstadoEdicion(kGuardado);
        EstadoEdicion(kNavegando);
        RefrescaGrid = false;
        habilitaPestanas(kDetalles, kDerechosRPU, jgrSolicitantes->rowCount() > 0);
    }
    // Places the list on the session's applicant once in the life of the window. The flag is set
    // even when there is no such applicant or he is not in the list, so later showings keep the
    // row the user left.
    if (!bPrimeraActivacion_) {
        if (!Sesion.sCifNifActual.isEmpty()) {
            const int fila = Funciones::BuscarEnMatrizDoble(jgrSolicitantes->model()->rows(),
                                                            QVariant(Sesion.sCifNifActual), kColCifNif + 1);
            if (fila >= 0) jgrSolicitantes->setCurrentRow(fila);
        }
        bPrimeraActivacion_ = true;
    }
    // Worked out anew each time, because Ocultar drops the SIGPAC database and the caller hands it
    // over again before the next showing.
    const bool disponible = sigpac_ != nullptr;
    const QIcon icono = style()->standardIcon(QStyle::SP_DriveCDIcon);
    lblSigpac->setPixmap(icono.pixmap(16, 16, disponible ? QIcon::Normal : QIcon::Disabled));
    lblSigpac->setToolTip(disponible ? QStringLiteral("CD-ROM SIGPAC disponible")
                                     : QStringLiteral("CD-ROM SIGPAC NO disponible"));
    vstDatosSIGPAC->setTabEnabled(1, false);
}

// Only stores the database; the indicator in the status bar follows when Activa next runs.
void frmSolicitantes::SetoSIGPAC(std::shared_ptr<cClaseDatosDAO> db) { sigpac_ = std::move(db); }

// Common end of the ways to close the window. It returns false, with the window still open, only
// when the user chooses to keep unsaved changes. Otherwise it hides the window and puts it back to
// its resting state: list tab, no lock, no auxiliary databases.
bool frmSolicitantes::Ocultar()
{
    // Done before the question about unsaved changes, so a pending renumbering is carried out even
    // if the user then stays in the window.
    if (bRenumerarPendiente_) {
        RenumerarDerechos();
        bRenumerarPendiente_ = false;
    }
    if (bModificado_) {
        if (!Funciones::ConfirmaSalirSinGuardar(*prompter_)) return false;
        // The base class is called directly because reject() is overridden here and would lead
        // back into Ocultar.
        QDialog::done(QDialog::Rejected);
        bModificado_ = false;
        if (!Principal::bSaliendo) {
            // Dropped without reading the applicant again, which would lock him once more as the clerk leaves (and
            // fail with the drive gone); the detail tabs read him when they are next entered.
            bNuevo_ = false;
            EstadoEdicion(kGuardado);
        }
    } else {
        QDialog::done(QDialog::Rejected);
    }
    if (QWidget* w = parentWidget()) w->update();
    // The flag keeps cambioPestana from treating this move as a switch by the user, with its
    // questions and loading. As that handler is skipped, pestanaAnterior_ has to be set by hand:
    // if it still said kCrotales, the next click on that tab would look like no change and would
    // load nothing.
    bCambiandoPestana_ = true;
    vstSolicitantes->setCurrentIndex(kGeneral);
    bCambiandoPestana_ = false;
    pestanaAnterior_ = kGeneral;
    ultimoCrotal_.clear();
    bloqueo_.suelta();
    habilitaPestanas(kRecintos, kDer, jgrSolicitantes->rowCount() > 0);
    // Gives up this window's share of each database; an object goes away only when its last holder
    // lets go of it.
    sigpac_.reset();
    recuperarWin_.reset();
    recuperarWinRA_.reset();
    recuperarOlivar_.reset();
    return true;
}

// Escape arrives here, so it gets the same question and clean-up as the other ways of closing.
void frmSolicitantes::reject() { Ocultar(); }

void frmSolicitantes::closeEvent(QCloseEvent* event)
{
    // Ignoring the event stops Qt from closing the window on its own; Ocultar decides whether it
    // goes.
    event->ignore();
    Ocultar();
}

// ---- editing states

int frmSolicitantes::pestana() const { return vstSolicitantes->currentIndex(); }

// The list and data tabs both work on the applicant list. The default case covers kDer as well as
// kDerechosRPU, so the options tab counts the rows of the entitlements grid.
DataGrid* frmSolicitantes::gridDePestana(int p) const
{
    switch (p) {
    case kGeneral:
    case kDetalles: return jgrSolicitantes;
    case kRecintos: return jgrRecintos;
    case kExplotaciones: return jgrExplotaciones;
    case kCrotales: return jgrCrotales;
    default: return jgrDerechos;
    }
}

// The tools depend on the mode, the current tab, the rows of its grid and bNuevo_. Callers must
// therefore set bNuevo_ and move to the right tab before calling. Repainting is held back
// meanwhile so that the toolbar changes in one step.
void frmSolicitantes::EstadoEdicion(int modo)
{
    tlbSolicitantes->setUpdatesEnabled(false);
    if (modo == kEditando) bModificado_ = true;
    if (modo == kGuardado || modo == kNavegando) bModificado_ = false;
    const int p = pestana();
    Toolbar::apply(herramientas_, Solicitantes::EstadoEdicion(static_cast<Solicitantes::Modo>(modo), p,
                                                              gridDePestana(p)->rowCount(), bNuevo_));
    tlbSolicitantes->setUpdatesEnabled(true);
}

void frmSolicitantes::MarcarModificado()
{
    // Only the first edit after a save or load switches the tools; further keystrokes return at
    // once.
    if (bModificado_) return;
    EstadoEdicion(kEditando);
}

void frmSolicitantes::ActivaHerramientasCrotales(bool on)
{
    marcaHerramienta(QStringLiteral("ID_Sexo"), on);
    marcaHerramienta(QStringLiteral("ID_Tipo"), on);
}

// Both ends are included: a call from kRecintos to kDer leaves kDerechosRPU as it was.
void frmSolicitantes::habilitaPestanas(int desde, int hasta, bool on)
{
    for (int i = desde; i <= hasta; ++i) vstSolicitantes->setTabEnabled(i, on);
}

QString frmSolicitantes::mensajeEstado() const
{
    auto* parte = stbSolicitantes->findChild<QLabel*>(QStringLiteral("parte1"));
    // The first character of the label is dropped, so a text of five characters comes back as its
    // last four. Without the label the result is empty.
    return parte ? parte->text().mid(1) : QString();
}

// ---- the applicant list

QString frmSolicitantes::cifNifActual() const
{
    return Funciones::ValorCelda(jgrSolicitantes, QStringLiteral("CIF/NIF")).toString();
}

QString frmSolicitantes::nombreActual() const
{
    return Funciones::ValorCelda(jgrSolicitantes, QStringLiteral("Solicitante")).toString();
}

// Reads into local variables first, so a failed query is reported and leaves the previous rows on
// screen and in aSolicitantes_.
void frmSolicitantes::CargaListaSolicitantes()
{
    const QString filtro = FiltroUsuario(Sesion.sTipoUsuario, Sesion.sCodigoUsuario);
    Funciones::RowArray lista;
    int filas = 0, columnas = 0;
    if (Error e = Solicitantes::CargaListaSolicitantes(datos_, filtro, lista, filas, columnas)) {
        reporta(e, QStringLiteral("CargaListaSolicitantes"));
        return;
    }
    aSolicitantes_ = lista;
    filasSolicitantes_ = filas;
    // An empty result keeps the column count of the grid instead of the one from the query.
    columnasSolicitantes_ = filas > 0 ? columnas : jgrSolicitantes->columnCount();
    jgrSolicitantes->setRows(aSolicitantes_, filasSolicitantes_);
    if (filas > 0)
        jgrSolicitantes->setCurrentRow(jgrSolicitantes->model()->dataRow(jgrSolicitantes->model()->firstDataIndex()));
    Funciones::MuestraMensajeBarraEstado(stbSolicitantes, TextoSolicitantes(filas));
}

// Brings the list into line after a change. For a new or modified applicant the row is built from
// the fields of the data tab, without a query, so those must still show the applicant just saved.
// With all three arguments false the whole list is read again.
void frmSolicitantes::RefrescaSolicitantes(bool nuevo, bool borrado, bool modificado)
{
    const CursorEspera espera;
    GridModel* m = jgrSolicitantes->model();
    const int actual = jgrSolicitantes->currentRow();
    if (nuevo || modificado) {
        const DatosSolicitante d = leeDetalles();
        CeldasSolicitante c;
        c.cifNif = d.cifNif;
        c.apellido1 = d.apellido1;
        c.apellido2 = d.apellido2;
        c.nombre = d.nombre;
        c.numeroExpediente = d.numeroExpediente;
        c.municipio = lblMunNombre->text();
        c.provincia = lblPrvNombre->text();
        c.banco = lblBanNombre->text();
        c.apellido1Representante = d.apellido1Representante;
        c.apellido2Representante = d.apellido2Representante;
        c.nombreRepresentante = d.nombreRepresentante;
        QVariantList fila = FilaListaSolicitante(c);
        // Keeps the row and selection handlers quiet, since they would otherwise query
        // entitlements and switch tabs halfway through the update.
        bRefrescando_ = true;
        if (nuevo) {
            // The last cell holds the number of applications, which the data tab does not have: it
            // starts empty for a new applicant, while a modified one keeps the value already in
            // the grid.
            fila.append(QVariant());
            m->appendRow(fila);
            jgrSolicitantes->setCurrentRow(m->dataRowCount() - 1);
        } else if (actual >= 0) {
            fila.append(m->value(actual, kColNumSolicitudes));
            m->updateRow(actual, fila);
            jgrSolicitantes->setCurrentRow(actual);
        }
        bRefrescando_ = false;
    } else if (borrado) {
        if (actual >= 0) {
            bRefrescando_ = true;
            m->removeDataRow(actual);
            bRefrescando_ = false;
            const int n = m->dataRowCount();
            // Stays at the same position, or moves to the new last row. With five rows and row 4
            // removed, n is 4 and min(4, 3) selects row 3. The flag is already off here, so the
            // row handler can set the entitlements tab for the applicant now current.
            if (n > 0) jgrSolicitantes->setCurrentRow(std::min(actual, n - 1));
        }
    } else {
        bCargandoLista_ = true;
        CargaListaSolicitantes();
        Funciones::ConfiguraJanusGridEx(jgrSolicitantes, false);
        bCargandoLista_ = false;
    }
    // The window's own copy and count are taken back from the model, which has just changed.
    aSolicitantes_ = m->rows();
    filasSolicitantes_ = m->dataRowCount();
}

bool frmSolicitantes::TieneDerechos()
{
    const QString cif = cifNifActual();
    // Without a current applicant the answer is false and no query is made.
    return !cif.isEmpty() && Solicitantes::TieneDerechos(datos_, cif);
}

void frmSolicitantes::jgrSolicitantes_RowChange()
{
    if (bCargandoLista_ || bRefrescando_) return;
    // This tab is open only for applicants with entitlements, so it follows the current row.
    vstSolicitantes->setTabEnabled(kDerechosRPU, TieneDerechos());
}

void frmSolicitantes::jgrSolicitantes_SelectionChange()
{
    if (bCargandoLista_ || bRefrescando_) return;
    // The detail tabs show one applicant, so they need exactly one selected row; with none or
    // several they close. The range stops at kDer because jgrSolicitantes_RowChange decides on
    // kDerechosRPU.
    const bool una = jgrSolicitantes->selectedRows().size() == 1;
    habilitaPestanas(kDetalles, kDer, una && jgrSolicitantes->rowCount() > 0);
    marcaHerramienta(QStringLiteral("ID_Notas"), una);
}

// ---- tabs

void frmSolicitantes::cambioPestana(int nueva)
{
    if (bCambiandoPestana_) return;
    const int anterior = pestanaAnterior_;
    if (nueva == anterior) return;
    bool cancelar = false;
    int destino = nueva;
    bCambiandoPestana_ = true;
    // The switch runs with the old tab still current; it may cancel or pick another tab.
    vstSolicitantes->setCurrentIndex(anterior);
    vstSolicitantes_Switch(anterior, destino, cancelar);
    if (!cancelar) {
        vstSolicitantes->setCurrentIndex(destino);
        pestanaAnterior_ = destino;
    }
    bCambiandoPestana_ = false;
    if (!cancelar) vstSolicitantes_Click(destino);
}

// Decides on a change of tab while the old one is still current. It may refuse through cancelar or
// redirect through nueva: going to kRecintos with an empty applicant list closes that tab and sets
// nueva to kDetalles. The order matters, as unsaved edits are settled before anything else is
// loaded.
void frmSolicitantes::vstSolicitantes_Switch(int anterior, int& nueva, bool& cancelar)
{
    marcaHerramienta(QStringLiteral("ID_ListarIncRecintos"), false);
    lblMensajes->clear();
    if (bModificado_) {
        if (!Funciones::ConfirmaSalirSinGuardar(*prompter_)) {
            cancelar = true;
            return;
        }
        // A new applicant left on the data tab has no stored record to go back to, so only the
        // flag is cleared; otherwise the applicant is read again in place of the edits.
        if (bNuevo_ && anterior == kDetalles)
            bModificado_ = false;
        else
            CargaDatosSolicitantes(false);
    }
    // The new-applicant state ends on leaving a detail tab but survives leaving the list, because
    // the load just below needs it to tell a new applicant from a stored one.
    if (anterior != kGeneral) bNuevo_ = false;
    if (anterior == kGeneral && nueva != kGeneral) {
        // If the applicant cannot be loaded the user stays on the list.
        if (!CargaDatosSolicitantes(bNuevo_)) {
            cancelar = true;
            return;
        }
    }
    if (anterior == kDer || anterior == kDerechosRPU) vstSolicitantes->setTabEnabled(kDerechosRPU, TieneDerechos());
    if (anterior != kGeneral && nueva == kRecintos && bRecuperado_) {
        Cancelado = false;
        ofreceRecintosAnteriores();
    }
    // Recovered holdings are brought in only for an applicant whose personal data were recovered,
    // while his grid is still empty and the database is at hand.
    if (anterior != kGeneral && nueva == kExplotaciones && bRecuperado_ && jgrExplotaciones->rowCount() == 0 &&
        recuperarWin_)
        RecuperarDatos::Explotaciones(datos_, recuperarWin_.get(), txtSolCifNif->text(), *prompter_,
                                      [this] { CargaJgrExplotaciones(false); });
    if (nueva == kGeneral) {
        const CursorEspera espera;
        // Back on the list no applicant is being shown, so his lock is released for others.
        bloqueo_.suelta();
        habilitaPestanas(kRecintos, kDer, true);
    }
    const bool hayLista = jgrSolicitantes->rowCount() > 0;
    if (nueva == kRecintos || nueva == kExplotaciones || nueva == kCrotales) {
        DataGrid* g = gridDePestana(nueva);
        const bool hayFilas = g->rowCount() > 0;
        // With no rows there is no record to edit, so the frame below the grid is closed.
        if (!hayFilas) {
            if (nueva == kRecintos) vseDetallesParcelas->setEnabled(false);
            if (nueva == kExplotaciones) {
                vseDetallesExplotaciones->setEnabled(false);
                cmdAutonomico->setEnabled(false);
            }
            if (nueva == kCrotales) vseDetallesCrotales->setEnabled(false);
        }
        if (!hayLista) {
            vstSolicitantes->setTabEnabled(nueva, false);
            nueva = kDetalles;
        } else {
            marcaHerramienta(QStringLiteral("ID_Borrar"), hayFilas);
            if (nueva == kRecintos) marcaHerramienta(QStringLiteral("ID_ListarIncRecintos"), hayFilas);
            muestraCuenta(g);
        }
    }
    if (nueva == kGeneral || nueva == kDetalles)
        Funciones::MuestraMensajeBarraEstado(stbSolicitantes, TextoSolicitantes(jgrSolicitantes->rowCount()));
    if ((nueva == kDer || nueva == kDerechosRPU) && hayLista) muestraCuenta(jgrDerechos);
}

// Called once the new tab is current, because EstadoEdicion takes the tools from pestana() and the
// row count of that tab's grid.
void frmSolicitantes::vstSolicitantes_Click(int)
{
    EstadoEdicion(kGuardado);
    EstadoEdicion(kNavegando);
    vstSolicitantes->setFocus();
}
