/*
 * Lets the user pick a state and lists the applications in it, then finds, walks through or prints
 * them. The combo box is the source for everything: its text selects the rows of the grid and of
 * the report, and its position selects the source of the search. Menu entries and toolbar buttons
 * are the same actions, and all of them end in pulsaHerramienta, which chooses the work by the
 * tool's id. The report runs the query again for itself and does not take the grid's rows.
 */
#include "applications/ui/frmEstSolPAC.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

#include "applications/estado_solicitudes.h"
#include "applications/rptconsultasolicitudes.h"
#include "shell/db/busqueda.h"
#include "shell/text/interaction.h"
#include "shell/ui/cargas.h"
#include "shell/ui/cursor_espera.h"
#include "shell/ui/datagrid.h"
#include "shell/ui/formularios.h"
#include "shell/ui/frmQuikFind.h"
#include "shell/ui/herramientas.h"
#include "shell/ui/navegacion_filas.h"
#include "shell/ui/window_frame.h"
#include "shell/ui/window_prompter.h"
#include "shell/ui/window_report_sink.h"

namespace {

// The window's own tools besides the record and row moves.
constexpr Toolbar::Herramienta kHerramientasEstado[] = {
    {"ID_Imprimir", "&Imprimir ...", "", QStyle::SP_FileDialogDetailedView},
    {"ID_Salir", "&Salir", "", QStyle::SP_DialogCloseButton},
    {"ID_Configurarpagina", "Confi&gurar página ...", "", QStyle::SP_FileDialogListView},
    {"ID_Buscar", "&Buscar ...", "", QStyle::SP_FileDialogContentsView},
    {"ID_Ultimo", "Últi&mo", "", QStyle::SP_MediaSkipForward},
    {"ID_Contenidodelaayuda", "&Contenido de la ayuda", "", QStyle::SP_DialogHelpButton},
    {"ID_Acercade", "&Acerca de ...", "", QStyle::SP_MessageBoxInformation},
    {"ID_BarradeHerramientas", "Barra de Herramientas", "", QStyle::SP_TitleBarMenuButton},
    {"ID_Atras", "Atrás", "", QStyle::SP_ArrowBack},
};

// The first text of each entry is the key for columnIndex. The search looks up CIFNIF by it, so
// that key has to stay the same here and in buscar.
QList<GridColumn> columnasEstado()
{
    return {
        {QStringLiteral("CIFNIF"), QStringLiteral("CIF/NIF"), 1300},
        {QStringLiteral("Nombre"), QStringLiteral("Nombre"), 4200},
        {QStringLiteral("Solicitud"), QStringLiteral("Solicitud"), 1000, Qt::AlignRight | Qt::AlignVCenter},
        {QStringLiteral("Estado"), QStringLiteral("Estado"), 2200},
        {QStringLiteral("Observ"), QStringLiteral("Observaciones"), 3000},
        {QStringLiteral("Usuario"), QStringLiteral("Usuario"), 2000},
        {QStringLiteral("Cod_Usr"), QStringLiteral("Cod_Usr"), 900},
    };
}

}  // namespace

frmEstSolPAC::frmEstSolPAC(cClaseDatosADO& datos, Prompter* prompter, ReportSink* informes, QWidget* parent)
    : QDialog(parent), datos_(datos)
{
    prompter_ = WindowPrompter::givenOrOwn(prompter, this, prompterPropio_);
    // A sink passed in remains the caller's; one is created and owned here only when none was
    // given.
    if (!informes) informesPropios_ = std::make_unique<WindowReportSink>(this);
    informes_ = informes ? informes : informesPropios_.get();
    // The default search opens over this window. It is an ordinary member, so it can be replaced
    // once the window has been constructed.
    busca = [this](const QString& origen) { return BuscaCifNif(this, datos_, prompter_, origen); };

    // Lives until the constructor ends, so it spans the first load of the grid as well.
    const CursorEspera espera;
    // Has to come before WindowFrame::begin, which is handed the menu bar and toolbar created
    // here; both pointers are still null until then.
    creaHerramientas();
    QVBoxLayout* layout =
        WindowFrame::begin(this, QStringLiteral("frmEstSolPAC"), QStringLiteral("Consulta de solicitudes por estado"),
                           QSize(980, 600), mnuEstadoSolicitudes, tlbEstadoSolicitudes, false);

    QVBoxLayout* cuerpo = WindowFrame::body(layout, QMargins(8, 6, 8, 6));
    cuerpo->setSpacing(6);
    auto* fila = new QHBoxLayout;
    auto* etiqueta = new QLabel(QStringLiteral("Estado:"), this);
    cboEstado = new QComboBox(this);
    cboEstado->setObjectName(QStringLiteral("cboEstado"));
    cboEstado->addItems(Solicitudes::NombresEstados());
    cboEstado->setToolTip(QStringLiteral("Seleccione el estado de las solicitudes que desea consultar"));
    etiqueta->setBuddy(cboEstado);
    fila->addWidget(etiqueta);
    fila->addWidget(cboEstado);
    fila->addStretch(1);
    cuerpo->addLayout(fila);

    jgrEstadoSolicitudes = new DataGrid(this);
    jgrEstadoSolicitudes->setObjectName(QStringLiteral("jgrEstadoSolicitudes"));
    jgrEstadoSolicitudes->setColumns(columnasEstado());
    jgrEstadoSolicitudes->setPrompter(prompter_);
    jgrEstadoSolicitudes->view()->setSelectionMode(QAbstractItemView::SingleSelection);
    cuerpo->addWidget(jgrEstadoSolicitudes, 1);

    stbEstadoSolicitudes = WindowFrame::statusBar(this, layout, QStringLiteral("stbEstadoSolicitudes"));
    Funciones::MuestraUsuarioBarraEstado(stbEstadoSolicitudes);

    Funciones::InicializaFormulario(this);
    // Connected after the combo has been filled, since adding the first item to an empty combo
    // already changes its index and would start a load before the grid exists.
    connect(cboEstado, &QComboBox::currentIndexChanged, this, [this] { CargaEstadoSolicitudes(); });
    cboEstado->setCurrentIndex(0);
    // setCurrentIndex(0) emits nothing when the first state is already current, so the first load
    // is asked for explicitly.
    CargaEstadoSolicitudes();
    Funciones::ConfiguraJanusGridEx(jgrEstadoSolicitudes);
}

frmEstSolPAC::~frmEstSolPAC() = default;

void frmEstSolPAC::creaHerramientas()
{
    herramientas_ = Toolbar::crea(this, {Toolbar::kHerramientasFilas, kHerramientasEstado},
                                  [this](const QString& id) { pulsaHerramienta(id); });
    Funciones::MenusFilas(this, herramientas_);
    // An id found in none of the tool tables gives a null action, so every id used in the menus
    // below must come from one of the two tables joined above.
    const auto h = [this](const char* id) { return herramientas_.value(QLatin1String(id)); };

    mnuEstadoSolicitudes = new QMenuBar(this);
    QMenu* archivo = mnuEstadoSolicitudes->addMenu(QStringLiteral("&Archivo"));
    archivo->addAction(h("ID_Imprimir"));
    archivo->addAction(h("ID_Salir"));
    archivo->addAction(h("ID_Configurarpagina"));
    mnuEstadoSolicitudes->addMenu(QStringLiteral("&Edición"))->addAction(h("ID_Buscar"));
    // The second addMenu is called on the menu returned by the first, so the moves sit in a
    // submenu of Registros.
    QMenu* ir = mnuEstadoSolicitudes->addMenu(QStringLiteral("&Registros"))->addMenu(QStringLiteral("&Ir a"));
    for (const char* id : {"ID_Primerregistro", "ID_Anterior", "ID_Siguiente", "ID_Ultimo"}) ir->addAction(h(id));
    QMenu* ayuda = mnuEstadoSolicitudes->addMenu(QStringLiteral("A&yuda"));
    ayuda->addAction(h("ID_Contenidodelaayuda"));
    ayuda->addAction(h("ID_Acercade"));
    mnuEstadoSolicitudes->addMenu(QStringLiteral("Barras"))->addAction(h("ID_BarradeHerramientas"));

    tlbEstadoSolicitudes = Toolbar::creaBarra(this, QStringLiteral("tlbEstadoSolicitudes"));
    tlbEstadoSolicitudes->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    Toolbar::agrupa(tlbEstadoSolicitudes, herramientas_,
                    {{"ID_Imprimir", "ID_Buscar", "ID_Fila_Anterior", "ID_Fila_Siguiente", "ID_Atras"}}, false);
}

void frmEstSolPAC::CargaEstadoSolicitudes()
{
    // The query takes its state from this parameter, so it is set before each load. If that fails,
    // the error is told and the grid and the status bar keep what they showed.
    if (Error e = Solicitudes::ParametroEstado(datos_, Solicitudes::ValorEstado(cboEstado->currentText()))) {
        prompter_->reportError(e.at(objectName(), QStringLiteral("CargaEstadoSolicitudes")));
        return;
    }
    QString consulta = Solicitudes::kConsultaEstado;
    Funciones::CargaDatosGridEx(jgrEstadoSolicitudes, consulta, numFilas_, numColumnas_, filas_, datos_, *prompter_);
    // The count is taken from the grid after loading, so it tells what is on screen.
    Funciones::MuestraMensajeBarraEstado(stbEstadoSolicitudes,
                                         Solicitudes::TextoSolicitudesEstado(jgrEstadoSolicitudes->rowCount()));
}

void frmEstSolPAC::ImprimeEstadoSolicitudes()
{
    // The report lives on the stack and reads Estado when it starts, so the name is set before the
    // preview, and the preview must be finished with the report when it returns.
    rptConsultaSolicitudes informe(datos_);
    informe.Estado = cboEstado->currentText();
    informes_->preview(informe, QStringLiteral("Consulta de solicitudes por estado"));
}

void frmEstSolPAC::NavegaEstadoSolicitudes(const QString& herramienta)
{
    Funciones::MueveFilaGrid(jgrEstadoSolicitudes, herramienta);
}

void frmEstSolPAC::buscar()
{
    // The search receives the state by its position in the combo, while loading and printing use
    // its name. Reordering the names therefore affects this call and not the other two.
    const QString cif = busca(Solicitudes::BusquedaEstado(cboEstado->currentIndex()));
    Funciones::MuestraMensajeBarraEstado(stbEstadoSolicitudes, QString());
    // An empty result means that no row was chosen; the current row stays where it was.
    if (cif.isEmpty()) return;
    const int columna = jgrEstadoSolicitudes->columnIndex(QStringLiteral("CIFNIF"));
    // Stops at the first match. If rows 4 and 5 belong to the same applicant, row 4 becomes
    // current and the second application is one row move away. With no match the current row does
    // not change.
    for (int r = 0; r < jgrEstadoSolicitudes->rowCount(); ++r) {
        if (jgrEstadoSolicitudes->model()->value(r, columna).toString() == cif) {
            jgrEstadoSolicitudes->setCurrentRow(r);
            return;
        }
    }
}

void frmEstSolPAC::pulsaHerramienta(const QString& id)
{
    // Both ways of leaving go through reject, so the window position is saved for either.
    if (id == QLatin1String("ID_Atras") || id == QLatin1String("ID_Salir"))
        reject();
    else if (id == QLatin1String("ID_Imprimir"))
        ImprimeEstadoSolicitudes();
    else if (id == QLatin1String("ID_Buscar"))
        buscar();
    else
        NavegaEstadoSolicitudes(id);
}

// Escape and the window's close button reach this too, as QDialog turns both into reject. The
// position is taken while the window is still on screen.
void frmEstSolPAC::reject()
{
    Funciones::GuardaPosicionFormulario(this);
    QDialog::reject();
}
