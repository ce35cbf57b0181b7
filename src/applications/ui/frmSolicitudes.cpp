/*
 * Runs the window that lists applicants with their applications and edits the header of the
 * selected one on four detail pages. A row change in the grid on tab 0 goes through
 * jgrSolicitudes_RowColChange(), which rereads the row and sets tools, buttons and tabs. Leaving
 * tab 0 makes editor_ load the row's application; page edits go to editor_ and return to the
 * screen through pinta(). Going back to the list or closing asks about unsaved changes and
 * releases the editor's lock. Two flags, bRefrescando_ and bCargandoLista_, keep grid updates from
 * starting the row logic midway.
 */
#include "applications/ui/frmSolicitudes.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFont>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

#include "applications/lista_solicitudes.h"
#include "applications/ui/paginas_solicitud.h"
#include "shell/db/cclasedatosado.h"
#include "shell/db/funciones_codigos.h"
#include "shell/session/sesion.h"
#include "shell/db/funciones_matrices.h"
#include "shell/text/interaction.h"
#include "shell/ui/cursor_espera.h"
#include "shell/ui/datagrid.h"
#include "shell/ui/formularios.h"
#include "shell/ui/herramientas.h"
#include "shell/ui/navegacion_filas.h"
#include "shell/ui/iconos.h"
#include "shell/ui/tool_states.h"
#include "shell/ui/window_frame.h"
#include "shell/ui/window_prompter.h"


namespace {

// Tools of tlbSolicitudes and its menus: identifier, caption, tool tip and picture.
const Toolbar::Herramienta kHerramientasSol[] = {
    {"ID_Atras", "&Volver", "Volver", QStyle::SP_ArrowBack},
    {"ID_Insertarnuevo", "Insertar nue&vo", "Nueva solicitud", QStyle::SP_FileIcon},
    {"ID_Borrar", "&Borrar", "Borrar solicitud", QStyle::SP_TrashIcon},
    {"ID_Buscar", "&Buscar ...", "Buscar", QStyle::SP_FileDialogContentsView},
    {"ID_Ultimo", "Últi&mo", "", QStyle::SP_MediaSkipForward},
    {"ID_ImpDeclaracionGrafica", "Importar declaración gráfica", "Importar declaración gráfica",
     QStyle::SP_DialogOpenButton},
    {"ID_PrepImprimir", "&Preparar para imprimir ...", "Preparar para imprimir", QStyle::SP_FileDialogDetailedView},
    {"ID_ConsultaErrLCPAC", "Consulta &errores y LC ...", "Consulta de errores y listado de comprobación",
     QStyle::SP_MessageBoxWarning},
    {"ID_CuadernoExplotacion", "Cuaderno de explotación", "Cuaderno de explotación", QStyle::SP_FileDialogListView},
    {"ID_API", "Agrupación de producción integrada", "Datos de la Agrupación de producción integrada",
     QStyle::SP_DirLinkIcon},
    {"ID_Tabaco", "&Tabaco", "Datos del Tabaco", QStyle::SP_DirIcon},
    {"ID_Citricos", "Cítricos", "Cítricos", QStyle::SP_DirClosedIcon},
    {"ID_Cascara", "Frutos de &cáscara", "Datos OP de Frutos Cáscara", QStyle::SP_DirOpenIcon},
    {"ID_Legumbres", "&Legumbres", "Datos de legumbres", QStyle::SP_DriveFDIcon},
    {"ID_ICR", "ZMZD", "Ayudas ZMZD", QStyle::SP_DriveHDIcon},
    {"ID_DatosSubrogacion", "Datos de &subrogación", "Subrogación de compromisos agroambientales",
     QStyle::SP_FileLinkIcon},
    {"ID_DatosSubrogacionForestacion", "Subrogación de forestación", "Subrogación de compromisos de forestación",
     QStyle::SP_DirLinkIcon},
    {"ID_AlegaDoc", "Documentos de la alegación", "Documentos de la alegación", QStyle::SP_FileDialogInfoView},
    {"ID_SolicitudesporestadoPAC", "Solicitudes por &estado", "Solicitudes por estado", QStyle::SP_FileDialogListView},
    {"ID_Notas", "&Notas", "Notas sobre este solicitante", QStyle::SP_FileDialogInfoView},
    {"ID_Detalles", "&Detalles", "", QStyle::SP_FileDialogDetailedView},
    {"ID_Superficie", "&Superficie", "", QStyle::SP_DirIcon},
    {"ID_Ganaderia", "&Ganadería", "", QStyle::SP_DirIcon},
    {"ID_Anexos", "Ane&xos", "Documentos Anexos", QStyle::SP_FileIcon},
    {"ID_Traslados", "&Traslados", "", QStyle::SP_ArrowForward},
    {"ID_Bajas", "&Bajas", "", QStyle::SP_ArrowDown},
    {"ID_Autorizacion", "&AUT", "", QStyle::SP_DialogYesButton},
    {"ID_Adi", "&Control Administrativo IC", "", QStyle::SP_DialogApplyButton},
    {"ID_Azucar", "Solicitud en plazo", "", QStyle::SP_DirIcon},
    {"ID_ComplementariaRemolacha", "Complementaria de Remolacha", "", QStyle::SP_DirIcon},
};

const QString kVentanaSolicitudes = QStringLiteral("frmSolicitudes");

}  // namespace

// prompter_ must be initialised before editor_, which is given *prompter_. The body depends on
// order too: the tools come before the frame that takes their menu bar and toolbar, the pages
// before the signals that use them, and the first list load after the widgets it updates.
frmSolicitudes::frmSolicitudes(cClaseDatosADO& datos, Prompter* prompter, QWidget* parent)
    : QDialog(parent),
      datos_(datos),
      prompter_(WindowPrompter::givenOrOwn(prompter, this, propio_)),
      editor_(datos, *prompter_)
{
    editor_.pitido = [] { QApplication::beep(); };
    creaHerramientas();
    QVBoxLayout* layout = WindowFrame::begin(this, kVentanaSolicitudes, QStringLiteral("Mantenimiento de Solicitudes"),
                                             QSize(1100, 720), mnuSolicitudes, tlbSolicitudes);

    vstSolicitudes = new QTabWidget(this);
    vstSolicitudes->setObjectName(QStringLiteral("vstSolicitudes"));
    // Tab positions are used as plain numbers in the rest of the code: 0 is the list, 1 and 2 are
    // switched by paginasDetalle(), 3 and 4 follow editor_.paginasAgro. Inserting a tab in between
    // shifts them.
    vstSolicitudes->addTab(creaGeneral(), QStringLiteral("General"));
    pagAyudas = new PaginaAyudas(vstSolicitudes);
    pagOtrosDatos = new PaginaOtrosDatos(vstSolicitudes);
    pagAgro = new PaginaAgroambientales(vstSolicitudes);
    pagOtrosAgro = new PaginaOtrosAgroambientales(vstSolicitudes);
    vstSolicitudes->addTab(pagAyudas, QStringLiteral("Ayudas"));
    vstSolicitudes->addTab(pagOtrosDatos, QStringLiteral("Otros Datos"));
    vstSolicitudes->addTab(pagAgro, QStringLiteral("Ayudas Agroa&mbientales"));
    vstSolicitudes->addTab(pagOtrosAgro, QStringLiteral("Otros Datos Agroambientales"));
    for (PaginaCabecera* p : {static_cast<PaginaCabecera*>(pagAyudas), static_cast<PaginaCabecera*>(pagOtrosDatos),
                              static_cast<PaginaCabecera*>(pagAgro), static_cast<PaginaCabecera*>(pagOtrosAgro)})
        conectaPagina(p);
    WindowFrame::body(layout, QMargins(6, 6, 6, 2))->addWidget(vstSolicitudes, 1);

    barTrabajando = new QProgressBar(this);
    barTrabajando->setObjectName(QStringLiteral("barTrabajando"));
    barTrabajando->setTextVisible(true);
    barTrabajando->hide();
    layout->addWidget(barTrabajando);
    lblMensajes = WindowFrame::helpLine(this, layout, 1, 6);
    stbSolicitudes = WindowFrame::statusBar(this, layout, QStringLiteral("stbSolicitudes"));

    // Connected after the tabs are added, because adding the first tab already emits
    // currentChanged.
    connect(vstSolicitudes, &QTabWidget::currentChanged, this, [this](int i) { cambioPestana(i); });
    connect(jgrSolicitudes, &DataGrid::currentRowChanged, this, [this] { jgrSolicitudes_RowColChange(); });
    connect(jgrSolicitudes->view(), &QTreeView::doubleClicked, this, [this] {
        if (filaSolicitud() && vstSolicitudes->isTabEnabled(1)) vstSolicitudes->setCurrentIndex(1);
    });
    connect(jgrSolicitudes->view()->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
        // A group row has no data row of its own: its applicant's rules apply all the same.
        if (jgrSolicitudes->currentRow() < 0) jgrSolicitudes_RowColChange();
    });
    // Keys reach the view and mouse events its viewport, so eventFilter() is installed on both.
    // Mouse tracking delivers moves with no button pressed, which the cell help text needs.
    jgrSolicitudes->view()->installEventFilter(this);
    jgrSolicitudes->view()->viewport()->installEventFilter(this);
    jgrSolicitudes->view()->viewport()->setMouseTracking(true);
    connect(cmdSuperficies, &QPushButton::clicked, this, [this] { IrAForm(QStringLiteral("ID_Superficie")); });
    connect(cmdGanaderas, &QPushButton::clicked, this, [this] { comandoSubventana(QStringLiteral("ID_Ganaderia")); });
    connect(pagOtrosDatos->Command1, &QPushButton::clicked, this, [this] { comandoAlegaInc(); });
    connect(pagOtrosDatos->txtFecPAC, &QLineEdit::editingFinished, this, [this] {
        if (!editor_.ValidaFecha(pagOtrosDatos->txtFecPAC->text())) pagOtrosDatos->txtFecPAC->setFocus();
    });

    // Window opening.
    Funciones::InicializaFormulario(this);
    Funciones::MuestraUsuarioBarraEstado(stbSolicitudes, Sesion.sNombreUsuario);
    RefrescaSolicitudes(Refresco::Completo);
    HabilitaPestanas();
    paginasDetalle(vstSolicitudes->isTabEnabled(1));
    // The refresh above may have enabled these two tabs for the first row. The window opens with
    // them off, and a later row change or pinta() on a detail page sets them again.
    vstSolicitudes->setTabEnabled(3, false);
    vstSolicitudes->setTabEnabled(4, false);
    editor_.nuevo = false;
    // Nothing edited yet: the save and undo tools wait for a change.
    editor_.EstadoEdicion(Solicitudes::EditorCabecera::Edicion::Limpio);
    editor_.EstadoEdicion(Solicitudes::EditorCabecera::Edicion::Lista);
    pinta();
    pestanaAnterior_ = 0;
}

// reject() takes both steps as well; here they cover a window destroyed without being closed, so
// that the editor's lock is released then too.
frmSolicitudes::~frmSolicitudes()
{
    editor_.bloqueo.suelta();
    Funciones::GuardaPosicionFormulario(this);
}

// Toolbar, menus and floating menu share one QAction per identifier, so a state set through
// herramientas_ shows in all of them. The tools report their clicks to tlbSolicitudes_ToolClick()
// with that identifier.
void frmSolicitudes::creaHerramientas()
{
    tlbSolicitudes = Toolbar::creaBarra(this, QStringLiteral("tlbSolicitudes"), QStringLiteral("Herramientas"));
    herramientas_ = Toolbar::crea(this, {Toolbar::kHerramientasEdicion, Toolbar::kHerramientasFilas, kHerramientasSol},
                                  [this](const QString& id) { tlbSolicitudes_ToolClick(id); });
    // Yields null for an identifier found in none of the three tables, and the result is used
    // without a test, so an identifier must be in a table before it is named below.
    auto h = [this](const char* id) { return herramientas_.value(QString::fromLatin1(id)); };
    Toolbar::atajosEdicion(herramientas_);
    h("ID_Citricos")->setEnabled(false);
    Funciones::MenusFilas(this, herramientas_);
    Toolbar::agrupa(
        tlbSolicitudes, herramientas_,
        {{"ID_Atras"},
         {"ID_Guardar_Cerrar", "ID_Guardar_Nuevo"},
         {"ID_Deshacer", "ID_Insertarnuevo", "ID_Borrar"},
         {"ID_Buscar", "ID_Fila_Anterior", "ID_Fila_Siguiente", "ID_Actualizar"},
         {"ID_ImpDeclaracionGrafica", "ID_PrepImprimir", "ID_ConsultaErrLCPAC", "ID_CuadernoExplotacion", "ID_API"},
         {"ID_Tabaco", "ID_Citricos", "ID_Cascara", "ID_Legumbres", "ID_ICR", "ID_DatosSubrogacion",
          "ID_DatosSubrogacionForestacion", "ID_AlegaDoc"},
         {"ID_SolicitudesporestadoPAC", "ID_Notas"}},
        true);
    // This submenu and the next appear both as drop-down buttons on the toolbar and inside the
    // menu bar, under Registros and Varios.
    auto* otros = new QMenu(QStringLiteral("Otros"), this);
    otros->setObjectName(QStringLiteral("ID_OtrosImpresos"));
    for (const char* id : {"ID_Traslados", "ID_Bajas", "ID_Autorizacion", "ID_Adi", "ID_Anexos"})
        otros->addAction(h(id));
    auto* azucar = new QMenu(QStringLiteral("Datos del Azúcar"), this);
    azucar->setObjectName(QStringLiteral("mnuAzucar"));
    for (const char* id : {"ID_Azucar", "ID_ComplementariaRemolacha"}) azucar->addAction(h(id));
    for (QMenu* m : {otros, azucar}) {
        auto* b = new QToolButton(tlbSolicitudes);
        b->setText(m->title());
        b->setMenu(m);
        b->setPopupMode(QToolButton::InstantPopup);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        tlbSolicitudes->addWidget(b);
    }

    mnuSolicitudes = new QMenuBar(this);
    mnuSolicitudes->setObjectName(QStringLiteral("mnuSolicitudes"));
    QMenu* archivo = mnuSolicitudes->addMenu(QStringLiteral("&Archivo"));
    for (const char* id : {"ID_Guardar_Cerrar", "ID_Guardar_Nuevo"}) archivo->addAction(h(id));
    archivo->addSeparator();
    archivo->addAction(h("ID_Salir"));
    QMenu* edicion = mnuSolicitudes->addMenu(QStringLiteral("&Edición"));
    for (const char* id : {"ID_Deshacer", "ID_Buscar"}) edicion->addAction(h(id));
    QMenu* registros = mnuSolicitudes->addMenu(QStringLiteral("&Registros"));
    QMenu* ir = registros->addMenu(QStringLiteral("&Ir a"));
    for (const char* id : {"ID_Primerregistro", "ID_Anterior", "ID_Siguiente", "ID_Ultimo"}) ir->addAction(h(id));
    for (const char* id : {"ID_Insertarnuevo", "ID_Borrar", "ID_Actualizar"}) registros->addAction(h(id));
    registros->addSeparator();
    QMenu* preparar = registros->addMenu(QStringLiteral("Preparar para imprimir..."));
    preparar->addAction(h("ID_PrepImprimir"));
    QMenu* consulta = registros->addMenu(QStringLiteral("Consulta Errores y LC ..."));
    consulta->addAction(h("ID_ConsultaErrLCPAC"));
    for (const char* id : {"ID_Tabaco", "ID_Cascara", "ID_DatosSubrogacion", "ID_Anexos"}) registros->addAction(h(id));
    registros->addMenu(otros);
    QMenu* varios = mnuSolicitudes->addMenu(QStringLiteral("&Varios"));
    for (const char* id : {"ID_SolicitudesporestadoPAC", "ID_Notas"}) varios->addAction(h(id));
    varios->addMenu(azucar);

    mnuFlotante_ = new QMenu(this);
    mnuFlotante_->setObjectName(QStringLiteral("ID_Flotante"));
    for (const char* id : {"ID_Insertarnuevo", "ID_Borrar", "ID_Detalles", "ID_Superficie", "ID_Ganaderia",
                           "ID_PrepImprimir", "ID_ConsultaErrLCPAC", "ID_Tabaco", "ID_ICR", "ID_Anexos", "ID_Notas"})
        mnuFlotante_->addAction(h(id));
}

QWidget* frmSolicitudes::creaGeneral()
{
    auto* w = new QWidget(this);
    auto* v = new QVBoxLayout(w);
    auto* datos = new QHBoxLayout;
    // A width of 0 means no limit: txtSolicitante gets stretch 1 and takes the spare room, while a
    // field given 50 gets stretch 0 and at most 50 pixels. The fields refuse the focus, so Tab
    // skips them.
    auto campo = [&](const char* nombre, const QString& etiqueta, int ancho) {
        auto* l = new QLabel(etiqueta, w);
        auto* e = new QLineEdit(w);
        e->setObjectName(QLatin1String(nombre));
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
        if (ancho > 0) e->setMaximumWidth(ancho);
        datos->addWidget(l);
        datos->addWidget(e, ancho > 0 ? 0 : 1);
        return e;
    };
    txtSolicitante = campo("txtSolicitante", QStringLiteral("Solicitante:"), 0);
    txtNumsolicitudes = campo("txtNumsolicitudes", QStringLiteral("Nº de solicitudes:"), 50);
    txtNumsolicitud = campo("txtNumsolicitud", QStringLiteral("Solicitud:"), 50);
    cmdSuperficies = new QPushButton(QStringLiteral("&Superficie"), w);
    cmdSuperficies->setObjectName(QStringLiteral("cmdSuperficies"));
    cmdGanaderas = new QPushButton(QStringLiteral("&Ganadería"), w);
    cmdGanaderas->setObjectName(QStringLiteral("cmdGanaderas"));
    datos->addSpacing(12);
    datos->addWidget(cmdSuperficies);
    datos->addWidget(cmdGanaderas);
    v->addLayout(datos);

    jgrSolicitudes = new DataGrid(w);
    jgrSolicitudes->setObjectName(QStringLiteral("jgrSolicitudes"));
    QList<GridColumn> columnas;
    // Columns are appended in the order of ColumnasLista(), hidden ones included, because rows are
    // read by position through the kCol constants. Leaving a column out instead of hiding it would
    // shift the later ones.
    for (const Solicitudes::ColumnaLista& c : Solicitudes::ColumnasLista()) {
        // Widths are in twips, 1440 to the inch: at 96 dpi, 1300 is about 87 pixels and 700 about
        // 47. The tests below replace the default for particular columns.
        GridColumn g(QString::fromUtf8(c.clave), QString::fromUtf8(c.titulo), c.casilla ? 700 : 1300);
        g.checkBox = c.casilla;
        if (QLatin1String(c.clave) == QLatin1String("Nombre") || QLatin1String(c.clave) == QLatin1String("Terminada"))
            g.visible = false;
        if (QLatin1String(c.clave) == QLatin1String("Solicitante")) g.widthTwips = 4200;
        if (QLatin1String(c.clave) == QLatin1String("CIF/NIF")) g.widthTwips = 1900;
        if (QLatin1String(c.clave) == QLatin1String("Observaciones")) g.widthTwips = 3000;
        if (QLatin1String(c.clave) == QLatin1String("Estado PAC")) g.widthTwips = 2400;
        if (QLatin1String(c.clave) == QLatin1String("REMESA PAC")) {
            g.format = QStringLiteral("####");
            g.alignment = Qt::AlignRight | Qt::AlignVCenter;
        }
        columnas.append(g);
    }
    jgrSolicitudes->setColumns(columnas);
    // Thousands of applicants: each group opens when its row is reached.
    jgrSolicitudes->setGroupsExpanded(false);
    jgrSolicitudes->view()->setUniformRowHeights(true);
    jgrSolicitudes->model()->setGroupCaption([](const QVariant& v) { return Solicitudes::TextoGrupo(v.toString()); });
    QFont fija(QStringLiteral("Courier"));
    fija.setStyleHint(QFont::TypeWriter);
    jgrSolicitudes->view()->setFont(fija);
    v->addWidget(jgrSolicitudes, 1);
    return w;
}

// A page reports an edit by field name. The editor must take it before pinta() runs, which redraws
// all four pages so that whatever the edit changed elsewhere shows too.
void frmSolicitudes::conectaPagina(PaginaCabecera* p)
{
    p->alMarcar = [this](const QString& c, bool v) {
        editor_.Marca(c, v);
        pinta();
    };
    p->alEscribir = [this](const QString& c, const QString& t) {
        editor_.Texto(c, t);
        pinta();
    };
    p->alElegir = [this](const QString& c, int i) {
        editor_.Indice(c, i);
        pinta();
    };
}

// Brings the screen in line with editor_: pages, date field, pending-allegation fields, tabs 3 and
// 4, and tools. Change editor_ first and call this afterwards.
void frmSolicitudes::pinta()
{
    for (PaginaCabecera* p : {static_cast<PaginaCabecera*>(pagAyudas), static_cast<PaginaCabecera*>(pagOtrosDatos),
                              static_cast<PaginaCabecera*>(pagAgro), static_cast<PaginaCabecera*>(pagOtrosAgro)})
        p->pinta(editor_);
    QLineEdit* fecha = pagOtrosDatos->txtFecPAC;
    fecha->setReadOnly(!editor_.fechaEditable);
    fecha->setStyleSheet(editor_.fechaEditable ? QStringLiteral("QLineEdit { background-color: white; }")
                                               : QStringLiteral("QLineEdit { background-color: rgb(128, 255, 255); }"));
    // An empty optional leaves both fields as they are. Otherwise exactly one is shown: txtAlePen
    // for true, txtNoAlePen for false.
    if (editor_.alegacionesPendientes) {
        pagOtrosDatos->txtAlePen->setVisible(*editor_.alegacionesPendientes);
        pagOtrosDatos->txtNoAlePen->setVisible(!*editor_.alegacionesPendientes);
    }
    // On the list, tabs 3 and 4 belong to the selected row and jgrSolicitudes_RowColChange() sets
    // them. Here they change only on a detail page or with a new application.
    if (pestana() != 0 || editor_.nuevo) {
        vstSolicitudes->setTabEnabled(3, editor_.paginasAgro);
        vstSolicitudes->setTabEnabled(4, editor_.paginasAgro);
    }
    aplica(editor_.TomaHerramientas());
}

void frmSolicitudes::aplica(const ToolStates& pasos)
{
    tlbSolicitudes->setUpdatesEnabled(false);
    Toolbar::apply(herramientas_, pasos);
    tlbSolicitudes->setUpdatesEnabled(true);
}

void frmSolicitudes::marca(const QString& id, bool on)
{
    if (QAction* a = herramientas_.value(id)) a->setEnabled(on);
}

QAction* frmSolicitudes::herramienta(const QString& id) const { return herramientas_.value(id); }

void frmSolicitudes::reporta(Error e, const QString& procedimiento)
{
    prompter_->reportError(e.at(kVentanaSolicitudes, procedimiento));
}

// muestraDialogo, when set, replaces the modal exec(), and its return value counts as the dialog's
// result.
int frmSolicitudes::dialogo(QDialog& d) { return muestraDialogo ? muestraDialogo(d) : d.exec(); }

int frmSolicitudes::pestana() const { return vstSolicitudes->currentIndex(); }

// The first character of the label's text is dropped, so " 25" comes back as "25". Without a label
// named parte1 the result is empty.
QString frmSolicitudes::mensajeEstado() const
{
    auto* parte = stbSolicitudes->findChild<QLabel*>(QStringLiteral("parte1"));
    return parte ? parte->text().mid(1) : QString();
}

// ---- the list

QString frmSolicitudes::valorFila(int columna) const
{
    int fila = jgrSolicitudes->currentRow();
    if (fila < 0) {
        // A group row: its first application row speaks for the applicant.
        QModelIndex i = jgrSolicitudes->view()->currentIndex();
        // The loop below follows first children down through however many group levels there are,
        // until it reaches a data row.
        GridModel* m = jgrSolicitudes->model();
        while (i.isValid() && m->isGroupRow(i) && m->rowCount(i) > 0) i = m->index(0, 0, i);
        fila = m->dataRow(i);
        // A group speaks only for the applicant, so columns from kColSolicitud on, which belong to
        // a single application, come back empty.
        if (fila < 0 || columna >= Solicitudes::kColSolicitud) return {};
    }
    return jgrSolicitudes->model()->value(fila, columna).toString();
}

QString frmSolicitudes::cifNifActual() const { return valorFila(Solicitudes::kColCifNif); }

// On a group row the result is a null variant, whose toInt() is 0; RefrescaSolicitudes() treats
// that as no application.
QVariant frmSolicitudes::solicitudActual() const
{
    const int fila = jgrSolicitudes->currentRow();
    return fila < 0 ? QVariant() : jgrSolicitudes->model()->value(fila, Solicitudes::kColSolicitud);
}

// An applicant without applications can still have a data row, left blank from kColSolicitud on,
// so having a row is not enough. Null and empty numbers both count as none.
bool frmSolicitudes::filaSolicitud() const
{
    const QVariant s = solicitudActual();
    return !s.isNull() && !s.toString().isEmpty();
}

// The grid is filled only after a successful read. On failure it stays as the caller left it,
// which is empty during a Completo refresh.
void frmSolicitudes::CargaListaSolicitudes()
{
    Funciones::RowArray filas;
    int n = 0;
    if (Error e = Solicitudes::CargaListaSolicitudes(
            datos_, Solicitudes::UsuarioLista(Sesion.sTipoUsuario, Sesion.sCodigoUsuario), filas, n)) {
        reporta(e, QStringLiteral("CargaListaSolicitudes"));
        return;
    }
    aSolicitudes_ = filas;
    jgrSolicitudes->setRows(aSolicitudes_, n);
    Funciones::MuestraMensajeBarraEstado(stbSolicitudes, Solicitudes::TextoSolicitudes(n));
}

void frmSolicitudes::seleccionaPrimeraDe(const QString& cifNif)
{
    // The search takes its column one higher than the grid's numbering, hence the + 1. Without a
    // match the selection stays where it was.
    const int fila =
        Funciones::BuscarEnMatrizDoble(jgrSolicitudes->model()->rows(), QVariant(cifNif), Solicitudes::kColCifNif + 1);
    if (fila < 0) return;
    jgrSolicitudes->setCurrentRow(fila);
    jgrSolicitudes->view()->scrollTo(jgrSolicitudes->model()->indexOfDataRow(fila), QAbstractItemView::PositionAtTop);
}

// Replaces the application part of a row, from kColSolicitud on, with columnas and keeps the
// applicant part. A short columnas is filled up with nulls to kNumColumnasLista, so no old value
// remains.
void frmSolicitudes::rellenaFila(int fila, const QVariantList& columnas)
{
    GridModel* m = jgrSolicitudes->model();
    QVariantList valores;
    for (int c = 0; c < Solicitudes::kColSolicitud; ++c) valores << m->value(fila, c);
    valores.append(columnas);
    while (valores.size() < Solicitudes::kNumColumnasLista) valores << QVariant();
    // Rewriting a row rebuilds the list's grouping: only when something changed.
    bool igual = true;
    for (int c = Solicitudes::kColSolicitud; c < Solicitudes::kNumColumnasLista && igual; ++c) {
        const QVariant a = m->value(fila, c), b = valores.at(c);
        // Values are compared as text, with null kept apart from empty: 5 equals "5", but null
        // differs from "".
        igual = a.isNull() == b.isNull() && a.toString() == b.toString();
    }
    if (igual) return;
    // Rebuilding the grouping can move the selection, so a row that was current is selected again
    // after the update.
    const bool actual = jgrSolicitudes->currentRow() == fila;
    m->updateRow(fila, valores);
    if (actual) jgrSolicitudes->setCurrentRow(fila);
}

// Brings the list up to date: Completo reads it all again, Fila rereads the current row, Alta adds
// the editor's application and Baja drops the current one. For Alta and Baja the database must
// already hold the change, since the count read here tells them whether this is the applicant's
// first application or none is left.
void frmSolicitudes::RefrescaSolicitudes(Refresco modo)
{
    if (bRefrescando_) return;
    // While this is set, row changes caused below return at once from
    // jgrSolicitudes_RowColChange(), which would otherwise work on a half-updated list. Each exit
    // must clear it, or later refreshes and row changes are ignored.
    bRefrescando_ = true;
    // Both values come from the current row, so they are taken before Completo or Baja removes it.
    const QString cif = cifNifActual();
    const int numero = solicitudActual().toInt();
    Error e;
    numSolicitudes_ = cif.isEmpty() ? 0 : Solicitudes::NumeroSolicitudes(datos_, cif, e);
    if (e) {
        bRefrescando_ = false;
        reporta(e, QStringLiteral("Refresca Solicitudes"));
        return;
    }
    GridModel* m = jgrSolicitudes->model();
    const int fila = jgrSolicitudes->currentRow();
    switch (modo) {
    case Refresco::Completo: {
        bCargandoLista_ = true;
        // Layout, grouping and order are set on the emptied list, so that the rows are arranged once.
        jgrSolicitudes->setRows({}, 0);
        Funciones::ConfiguraJanusGridEx(jgrSolicitudes, false);
        m->setGroups({{Solicitudes::kColNombre, Qt::AscendingOrder}});
        m->setSortKeys({{Solicitudes::kColSolicitud, Qt::AscendingOrder}});
        CargaListaSolicitudes();
        jgrSolicitudes->refresh();
        // This is the first row in display order, which after grouping by name need not be data
        // row 0.
        const QModelIndex primera = m->firstDataIndex();
        if (primera.isValid()) jgrSolicitudes->setCurrentRow(m->dataRow(primera));
        bCargandoLista_ = false;
        break;
    }
    case Refresco::Fila:
        if (fila >= 0 && numero > 0) {
            const QVariantList c = Solicitudes::ColumnasSolicitud(datos_, cif, numero, e);
            if (!e && !c.isEmpty()) rellenaFila(fila, c);
        }
        break;
    // With a count of 1, the applicant's existing row is looked up and filled in. With more, the
    // current row's applicant columns are copied into a new row at the end: 40 rows become 41 and
    // destino is 40. If a group row is current in that case, nothing is added.
    case Refresco::Alta: {
        const int nuevo = editor_.solicitud;
        const QVariantList c = Solicitudes::ColumnasSolicitud(datos_, cif, nuevo, e);
        if (e || c.isEmpty()) break;
        int destino = -1;
        if (numSolicitudes_ == 1) {
            for (int r = 0; r < m->dataRowCount() && destino < 0; ++r)
                if (m->value(r, Solicitudes::kColCifNif).toString() == cif) destino = r;
        }
        if (destino < 0 && fila >= 0) {
            QVariantList valores;
            for (int k = 0; k < Solicitudes::kColSolicitud; ++k) valores << m->value(fila, k);
            valores.append(c);
            m->appendRow(valores);
            destino = m->dataRowCount() - 1;
        } else if (destino >= 0) {
            rellenaFila(destino, c);
        }
        if (destino >= 0) jgrSolicitudes->setCurrentRow(destino);
        break;
    }
    case Refresco::Baja:
        if (fila >= 0) {
            // Deleting the applicant's last application leaves a blank row, so the applicant stays
            // in the list.
            if (numSolicitudes_ == 0) {
                rellenaFila(fila, Solicitudes::ColumnasVacias());
            } else {
                m->removeDataRow(fila);
                // The list stays on the applicant: his next application row.
                const int otra = Funciones::BuscarEnMatrizDoble(m->rows(), QVariant(cif), Solicitudes::kColCifNif + 1);
                if (otra >= 0) jgrSolicitudes->setCurrentRow(otra);
            }
        }
        break;
    }
    aSolicitudes_ = m->rows();
    // Cleared before the closing row logic, which would return at once while it is set. Fila skips
    // that logic because jgrSolicitudes_RowColChange() itself calls this mode, and the two would
    // call each other without end.
    bRefrescando_ = false;
    if (e) reporta(e, QStringLiteral("Refresca Solicitudes"));
    if (modo != Refresco::Fila) jgrSolicitudes_RowColChange();
}

// Adapts the window to the current row: counts the applicant's applications, shows the applicant's
// data, then sets tools, buttons and tabs. Group rows come through here too and take the branch
// without an application.
void frmSolicitudes::jgrSolicitudes_RowColChange()
{
    if (bCargandoLista_ || bRefrescando_) return;
    const QString cif = cifNifActual();
    Error e;
    numSolicitudes_ = cif.isEmpty() ? 0 : Solicitudes::NumeroSolicitudes(datos_, cif, e);
    bool esCif = false;
    // True only if the number passes the check and the check reports a CIF; an empty or invalid
    // number gives false.
    editor_.empresa = !cif.isEmpty() && Funciones::CompruebaCifNif(cif, esCif, true, false, nullptr) && esCif;
    const bool haySolicitud = filaSolicitud();
    // The currentRow() test excludes group rows, which have no application number even when the
    // list is current. The branch returns because the refresh has already run this method for the
    // new list.
    if (!haySolicitud && numSolicitudes_ > 0 && jgrSolicitudes->currentRow() >= 0) {
        // The list is out of date: read it again and go back to the applicant.
        RefrescaSolicitudes(Refresco::Completo);
        seleccionaPrimeraDe(cif);
        return;
    }
    txtNumsolicitudes->setText(QString::number(numSolicitudes_));
    txtNumsolicitud->setText(solicitudActual().toString());
    txtSolicitante->setText(valorFila(Solicitudes::kColSolicitante));
    editor_.lista = {jgrSolicitudes->rowCount(), numSolicitudes_ > 0, haySolicitud};
    if (numSolicitudes_ > 0 && haySolicitud) {
        // The row is reread first, so that the flags HabilitaBotones() takes from the grid at the
        // end are current.
        RefrescaSolicitudes(Refresco::Fila);
        Solicitudes::FilaSolicitud f;
        f.empresa = editor_.empresa;
        const int numero = solicitudActual().toInt();
        // A failed read is reported and leaves the previous tool states and tabs 3 and 4 in place.
        if (Error er = Solicitudes::LeeFilaSolicitud(datos_, cif, numero, f)) {
            reporta(er, QStringLiteral("RowColChange"));
        } else {
            bool agro = false;
            aplica(Solicitudes::HerramientasSolicitud(f, agro));
            editor_.paginasAgro = agro;
            vstSolicitudes->setTabEnabled(3, agro);
            vstSolicitudes->setTabEnabled(4, agro);
            // Pending allegations are looked up only when FDE1MODIFI is set; otherwise the answer
            // is false without a query. A lookup that gives no value is also shown as none
            // pending.
            const std::optional<bool> pend = f.marca("FDE1MODIFI")
                                                 ? Solicitudes::AlegacionesPendientes(datos_, cif, numero)
                                                 : std::optional<bool>(false);
            editor_.alegacionesPendientes = pend.value_or(false);
            pagOtrosDatos->txtAlePen->setVisible(pend.value_or(false));
            pagOtrosDatos->txtNoAlePen->setVisible(!pend.value_or(false));
        }
        // Set after aplica(), so that it has the last word on ID_Borrar: the tool stays off while
        // a new application is open.
        marca(QStringLiteral("ID_Borrar"), !editor_.nuevo);
        HabilitaImpresion();
    } else {
        aplica(Solicitudes::HerramientasSinSolicitud());
        editor_.paginasAgro = false;
        vstSolicitudes->setTabEnabled(3, false);
        vstSolicitudes->setTabEnabled(4, false);
    }
    HabilitaBotones();
    HabilitaPestanas();
}

void frmSolicitudes::HabilitaImpresion()
{
    // A new application shown on the detail pages is none of the list's rows yet.
    const bool deLaFila = filaSolicitud() && !(editor_.nuevo && pestana() != 0);
    // The row's state decides the print tools; when the row does not stand for the application
    // shown, an empty state is passed.
    aplica(Solicitudes::HabilitaImpresion(deLaFila ? valorFila(Solicitudes::kColEstado) : QString()));
}

void frmSolicitudes::HabilitaBotones()
{
    const int fila = jgrSolicitudes->currentRow();
    // Group rows give false for each flag, as they have no values of their own.
    auto flag = [&](int c) { return fila >= 0 && jgrSolicitudes->model()->value(fila, c).toBool(); };
    const Solicitudes::Botones b = Solicitudes::HabilitaBotones(
        filaSolicitud(), flag(Solicitudes::kColSuperficie), flag(Solicitudes::kColAMB), flag(Solicitudes::kColFOR),
        flag(Solicitudes::kColGanaderia), flag(Solicitudes::kColModificacion), editor_.LetModifi);
    cmdSuperficies->setEnabled(b.superficies);
    cmdGanaderas->setEnabled(b.ganaderas);
}

void frmSolicitudes::HabilitaPestanas()
{
    // A new application being edited may not be in the list yet, so judging by the list's row
    // could close the pages in use.
    if (editor_.nuevo && pestana() != 0) return;
    paginasDetalle(
        Solicitudes::HabilitaPestanas(numSolicitudes_, jgrSolicitudes->currentRow() >= 0, solicitudActual()));
}

// Tabs 1 and 2 open and close together, which is why testing tab 1 is enough elsewhere.
void frmSolicitudes::paginasDetalle(bool on)
{
    vstSolicitudes->setTabEnabled(1, on);
    vstSolicitudes->setTabEnabled(2, on);
}

// Walks the focus chain from the page to its first usable field. The chain is circular and runs
// through the whole window, so widgets outside the page are skipped and the walk ends on returning
// to it. isVisibleTo() also works when the page itself is not on screen yet.
void frmSolicitudes::enfocaPrimerCampo()
{
    QWidget* pagina = vstSolicitudes->currentWidget();
    if (pestana() == 0 || !pagina) return;
    for (QWidget* w = pagina->nextInFocusChain(); w && w != pagina; w = w->nextInFocusChain())
        if (pagina->isAncestorOf(w) && w->isEnabled() && w->isVisibleTo(pagina) && (w->focusPolicy() & Qt::TabFocus)) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
}

// ---- showing and closing

void frmSolicitudes::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous events come from the window system, for example on restoring a minimised window,
    // and must not move the selection. The flag limits the rest to the first showing, so later
    // ones keep the user's row.
    if (event->spontaneous() || bPrimeraActivacion_) return;
    bPrimeraActivacion_ = true;
    if (!Sesion.sCifNifActual.isEmpty()) seleccionaPrimeraDe(Sesion.sCifNifActual);
    jgrSolicitudes->view()->setFocus();
}

// The close button and Escape both end here. Refusing the confirmation leaves the lock and the
// changes untouched. Clearing sinGuardar keeps a second call from asking again, and the position
// is saved before QDialog::reject() hides the window.
void frmSolicitudes::reject()
{
    if (editor_.sinGuardar && !Funciones::ConfirmaSalirSinGuardar(*prompter_)) return;
    editor_.bloqueo.suelta();
    editor_.sinGuardar = false;
    if (QWidget* w = parentWidget()) w->update();
    Funciones::GuardaPosicionFormulario(this);
    QDialog::reject();
}

// The event is refused so that the window stays open if the user backs out; otherwise reject()
// hides it itself.
void frmSolicitudes::closeEvent(QCloseEvent* event)
{
    event->ignore();
    reject();
}

bool frmSolicitudes::eventFilter(QObject* watched, QEvent* event)
{
    QTreeView* v = jgrSolicitudes->view();
    if (watched == v && event->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(event)->key();
        // Enter is consumed only on an application row; on others it goes on to the tree.
        if ((k == Qt::Key_Return || k == Qt::Key_Enter) && filaSolicitud()) {
            if (vstSolicitudes->isTabEnabled(1)) vstSolicitudes->setCurrentIndex(1);
            return true;
        }
        // Calling the handler directly bypasses the action's disabled state, so that state is
        // tested first. The key is consumed either way, and Insert works alike.
        if (k == Qt::Key_Delete) {
            if (herramienta(QStringLiteral("ID_Borrar"))->isEnabled())
                tlbSolicitudes_ToolClick(QStringLiteral("ID_Borrar"));
            return true;
        }
        if (k == Qt::Key_Insert) {
            if (herramienta(QStringLiteral("ID_Insertarnuevo"))->isEnabled())
                tlbSolicitudes_ToolClick(QStringLiteral("ID_Insertarnuevo"));
            return true;
        }
        // Tab goes to Superficie or, if that is disabled, to Ganadería. With both disabled the key
        // is still consumed and the focus stays in the list.
        if (k == Qt::Key_Tab) {
            if (cmdSuperficies->isEnabled())
                cmdSuperficies->setFocus();
            else if (cmdGanaderas->isEnabled())
                cmdGanaderas->setFocus();
            return true;
        }
    }
    if (watched == v->viewport() && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
        // These three entries take the state of the tab and buttons they duplicate at the moment
        // the menu opens.
        marca(QStringLiteral("ID_Detalles"), vstSolicitudes->isTabEnabled(1));
        marca(QStringLiteral("ID_Superficie"), cmdSuperficies->isEnabled());
        marca(QStringLiteral("ID_Ganaderia"), cmdGanaderas->isEnabled());
        mnuFlotante_->popup(QCursor::pos());
        return true;
    }
    // The move is not consumed, so the view still receives it. An empty cell or the space beyond
    // the rows clears both texts.
    if (watched == v->viewport() && event->type() == QEvent::MouseMove) {
        const QModelIndex i = v->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint());
        const QString texto = i.isValid() ? i.data().toString() : QString();
        lblMensajes->setText(texto.isEmpty() ? QString() : QStringLiteral(" ") + texto);
        v->viewport()->setToolTip(texto);
    }
    return QDialog::eventFilter(watched, event);
}

// ---- tabs

void frmSolicitudes::cambioPestana(int nueva)
{
    // currentChanged arrives when the tab has already changed, so the move is undone, put to
    // vstSolicitudes_Switch() with the old page current, and repeated only if allowed. Going from
    // 0 to 1 with a failed load, the index goes to 1, returns to 0 and stays there. The flag
    // silences the signals of these inner moves.
    if (bCambiandoPestana_) return;
    const int anterior = pestanaAnterior_;
    if (nueva == anterior) return;
    bCambiandoPestana_ = true;
    vstSolicitudes->setCurrentIndex(anterior);
    const bool ok = vstSolicitudes_Switch(anterior, nueva);
    if (ok) {
        vstSolicitudes->setCurrentIndex(nueva);
        pestanaAnterior_ = nueva;
    }
    bCambiandoPestana_ = false;
    if (!ok) return;
    // The list's tools keep answering on the detail pages: run there, they go back to the list first.
    HabilitaImpresion();
    marca(QStringLiteral("ID_Actualizar"), true);
    // pestana() is already 0 here, so pinta() leaves tabs 3 and 4 as the row logic set them.
    if (nueva == 0) {
        HabilitaBotones();
        editor_.EstadoEdicion(Solicitudes::EditorCabecera::Edicion::Lista);
        editor_.EstadoEdicion(Solicitudes::EditorCabecera::Edicion::Limpio);
        pinta();
        jgrSolicitudes->view()->setFocus();
    } else {
        vstSolicitudes->setFocus();
    }
}

// Decides whether a tab change may happen: leaving the list needs a successful load, moving
// between detail pages is free, and returning to the list needs the user's consent to lose unsaved
// changes.
bool frmSolicitudes::vstSolicitudes_Switch(int anterior, int nueva)
{
    lblMensajes->clear();
    if (anterior == 0 && nueva != 0) return CargaDatosSolicitudes();
    if (nueva != 0) return true;
    if (editor_.sinGuardar && !Funciones::ConfirmaSalirSinGuardar(*prompter_)) return false;
    if (editor_.nuevo && !filaSolicitud()) {
        // An unsaved first application: it goes with its pages.
        if (editor_.sinGuardar && !Funciones::ConfirmaSalirSinGuardar(*prompter_)) return false;
        paginasDetalle(false);
    }
    editor_.bloqueo.suelta();
    // Cleared before the row logic runs. The old page is still current, so with nuevo set
    // HabilitaPestanas() would return early and ID_Borrar would stay off.
    editor_.nuevo = false;
    editor_.sinGuardar = false;
    jgrSolicitudes_RowColChange();
    return true;
}

bool frmSolicitudes::CargaDatosSolicitudes()
{
    const CursorEspera espera;
    // This and copiando are read before the editor loads, so that they still describe the request
    // if the load changes them.
    const bool eraNuevo = editor_.nuevo;
    const int copiando = editor_.LetCopiando;
    const QString cif = cifNifActual();
    editor_.lista = {jgrSolicitudes->rowCount(), numSolicitudes_ > 0, filaSolicitud()};
    const bool ok = editor_.CargaDatosSolicitudes(cif, solicitudActual().toInt());
    if (ok) {
        rotulaPaginas();
        // A new application copied from an earlier one gets its list row at once; a blank one,
        // with copiando at 0, does not at this point. Alta takes the number from
        // editor_.solicitud, so it must follow the load.
        if (eraNuevo && copiando > 0) RefrescaSolicitudes(Refresco::Alta);
    }
    pinta();
    return ok;
}

// Puts the same heading on the four pages, such as " Solicitante: X  Y Solicitud: 3". Identifier
// and number come from the editor but the name from the current row, so call it after a load,
// while that applicant's row is still selected.
void frmSolicitudes::rotulaPaginas()
{
    const QString texto = QStringLiteral(" Solicitante: ") + editor_.cifNif + QStringLiteral("  ") +
                          valorFila(Solicitudes::kColSolicitante) + QStringLiteral(" Solicitud: ") +
                          QString::number(editor_.solicitud);
    for (PaginaCabecera* p : {static_cast<PaginaCabecera*>(pagAyudas), static_cast<PaginaCabecera*>(pagOtrosDatos),
                              static_cast<PaginaCabecera*>(pagAgro), static_cast<PaginaCabecera*>(pagOtrosAgro)})
        p->lblSolicitante->setText(texto);
}
