/*
 * Shows capture workstations on one tab and the applications of the current one on another, and
 * imports the applications selected there. Entering the second tab finds the workstation's folder,
 * opens its database into origen_ and reads the applications into precarga_, which
 * CargaSolicitudes then copies to the grid. Row r of that grid stands for precarga_.at(r), and
 * both the import and the search rely on this. The source stays open until another workstation is
 * loaded or the window closes.
 */
#include "import/ui/frmImportarporSolicitud.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QProgressBar>
#include <QTabWidget>

#include "import/origen_base_datos.h"
#include "import/ui/ventana_origen_bd.h"
#include "shell/db/busqueda.h"
#include "shell/db/cclasedatosado.h"
#include "shell/db/cclasedatosdao.h"
#include "shell/text/interaction.h"
#include "shell/text/spanish_text.h"
#include "shell/ui/cargas.h"
#include "shell/ui/cursor_espera.h"
#include "shell/ui/datagrid.h"
#include "shell/ui/formularios.h"
#include "shell/ui/frmQuikFind.h"
#include "shell/ui/navegacion_filas.h"
#include "shell/ui/progress_bar.h"

namespace {

const Toolbar::Herramienta kHerramientasPorSolicitud[] = {
    {"ID_Atras", "Atrás", "Atrás", QStyle::SP_ArrowBack},
    {"ID_Actualizar", "Actuali&zar", "Leer de nuevo los puestos y sus solicitudes", QStyle::SP_BrowserReload},
    {"ID_Importar", "&Importar", "Importar las solicitudes seleccionadas", QStyle::SP_DialogApplyButton},
    {"ID_Buscar", "&Buscar ... ", "Buscar", QStyle::SP_FileDialogContentsView},
    {"ID_Salir", "&Salir", "", QStyle::SP_DialogCloseButton},
};

}  // namespace

frmImportarporSolicitud::frmImportarporSolicitud(cClaseDatosADO& datos, Prompter* prompter, QWidget* parent)
    : VentanaPuestos(datos, prompter, parent)
{
    // Held as a member so that the search window can be replaced. Whatever stands here has to
    // leave its result where Funciones::HayResultadoBusqueda finds it, because buscar reads
    // nothing else.
    busca = [this](const QString& origen) { frmQuikFind::Busca(this, origen, datos_, prompter_); };
    const CursorEspera espera;
    creaMarco(QStringLiteral("frmImportarporSolicitud"), QStringLiteral("Importar por solicitud"), QSize(960, 560),
              kHerramientasPorSolicitud,
              {{"ID_Atras"}, {"ID_Actualizar", "ID_Importar", "ID_Buscar"}, {"ID_Fila_Anterior", "ID_Fila_Siguiente"}},
              [this] { return creaPestanas(); });
    // The frame must exist by now: creaPestanas has set both grids and the tab widget, which this
    // and the lines below use.
    CargaPuestos();
    Funciones::ConfiguraJanusGridEx(jgrImportar);
    Funciones::ConfiguraJanusGridEx(jgrSolicitudes);
    herramientas_.value(QStringLiteral("ID_Importar"))->setEnabled(false);
    connect(tabImportar, &QTabWidget::currentChanged, this, [this](int p) { pestanaCambiada(p); });
    connect(jgrSolicitudes->view()->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        herramientas_.value(QStringLiteral("ID_Importar"))->setEnabled(!jgrSolicitudes->selectedRows().isEmpty());
    });
}

// Defined here, where cClaseDatosDAO is a complete type. The header only declares it, and the
// unique_ptr member needs the full type to delete it.
frmImportarporSolicitud::~frmImportarporSolicitud() = default;

QWidget* frmImportarporSolicitud::creaPestanas()
{
    tabImportar = new QTabWidget(this);
    tabImportar->setObjectName(QStringLiteral("tabImportar"));
    // Single selection, because the other tab shows the applications of one workstation at a time.
    jgrImportar = ImportarVentanas::creaGridPuestos(this, prompter_, QAbstractItemView::SingleSelection);
    jgrSolicitudes = new DataGrid(this);
    jgrSolicitudes->setObjectName(QStringLiteral("jgrSolicitudes"));
    // The order matters: CargaSolicitudes fills these columns by position, so a column added or
    // moved here needs the same change there and in the check box list below.
    QList<GridColumn> columnas = {
        {QStringLiteral("CIFNIF"), QStringLiteral("CIF/NIF"), 1300},
        {QStringLiteral("SOLICITANTE"), QStringLiteral("Solicitante"), 3600},
        {QStringLiteral("SOLICITUD"), QStringLiteral("Solicitud"), 900, Qt::AlignRight | Qt::AlignVCenter},
        {QStringLiteral("SUPERFICIE"), QStringLiteral("Superficie"), 900},
        {QStringLiteral("GANADERIA"), QStringLiteral("Ganadería"), 900},
        {QStringLiteral("IC"), QStringLiteral("IC"), 500},
        {QStringLiteral("PAC"), QStringLiteral("PAC"), 500},
        {QStringLiteral("AMB"), QStringLiteral("AMB"), 500},
        {QStringLiteral("MODIFICACION"), QStringLiteral("Modificación"), 1000},
        {QStringLiteral("FECMOD"), QStringLiteral("Fecha modificación"), 1500},
        {QStringLiteral("OBSERVACIONES"), QStringLiteral("Observaciones"), 3000}};
    // Positions of SUPERFICIE, GANADERIA, IC, PAC, AMB and MODIFICACION.
    for (int c : {3, 4, 5, 6, 7, 8}) columnas[c].checkBox = true;
    jgrSolicitudes->setColumns(columnas);
    jgrSolicitudes->view()->setSelectionMode(QAbstractItemView::ExtendedSelection);
    jgrSolicitudes->setPrompter(prompter_);
    tabImportar->addTab(jgrImportar, QStringLiteral("&Puestos"));
    tabImportar->addTab(jgrSolicitudes, QStringLiteral("S&olicitudes"));
    return tabImportar;
}

DataGrid* frmImportarporSolicitud::gridActual() const
{
    return tabImportar->currentIndex() == 0 ? jgrImportar : jgrSolicitudes;
}

void frmImportarporSolicitud::pulsaHerramienta(const QString& id)
{
    if (id == QLatin1String("ID_Atras") || id == QLatin1String("ID_Salir")) {
        reject();
    } else if (id == QLatin1String("ID_Actualizar")) {
        CargaPuestos();
        CargaSolicitudes();
    } else if (id == QLatin1String("ID_Importar")) {
        ImportarporSolicitud();
        barTrabajando->setVisible(false);
    } else if (id == QLatin1String("ID_Buscar")) {
        buscar();
    } else {
        // Row movement acts on the grid of the visible tab.
        Funciones::MueveFilaGrid(gridActual(), id);
    }
}

void frmImportarporSolicitud::CargaPuestos() { leePuestos(); }

void frmImportarporSolicitud::pestanaCambiada(int pestana)
{
    // Only the applications tab loads anything. It does so each time it is entered, so going back
    // to choose another workstation and returning reads that one's database.
    if (pestana != 1) return;
    const QString puesto = Funciones::ValorCelda(jgrImportar, QStringLiteral("PUESTO")).toString();
    QString carpeta;
    Error e;
    if (Importar::CarpetaPuesto(datos_, puesto, carpeta, e)) PreCargarSolicitudes(carpeta);
    // PreCargarSolicitudes reports its own errors, so e can only hold a failure to find the
    // folder.
    if (e)
        prompter_->reportError(e.at(QStringLiteral("frmImportarporSolicitud"), QStringLiteral("PreCargarSolicitudes")));
}

// Replaces the loaded applications with those of the given folder. The old list and source go
// first, so a failure at any later step leaves an empty list instead of the previous workstation's
// rows.
void frmImportarporSolicitud::PreCargarSolicitudes(const QString& carpeta)
{
    precarga_.clear();
    CierraOrigen();
    auto origen = std::make_unique<cClaseDatosDAO>();
    Error e = Importar::AbreOrigenBD(datos_, Importar::BaseDatosPuesto(carpeta), true, *origen);
    if (!e) {
        // The source becomes the window's own only once it has opened; a failed open is discarded
        // with the local pointer.
        origen_ = std::move(origen);
        if (Importar::CompruebaOrigen(datos_, *origen_, *prompter_, e)) {
            int total = 0;
            ProgressBarSink barra(barTrabajando);
            QList<Importar::SolicitudPuesto> lista = Importar::PrecargaPuesto(*origen_, e, &total);
            // The message depends on total, not on the list. If total is 4 and the list is empty,
            // the grid is shown empty and no message appears.
            if (!e && total == 0)
                prompter_->message(QStringLiteral("No hay solicitudes en el fichero ") +
                                       QDir::toNativeSeparators(carpeta),
                                   Icon::None);
            else if (!e)
                precarga_ = std::move(lista);
        }
    }
    if (e)
        prompter_->reportError(e.at(QStringLiteral("frmImportarporSolicitud"), QStringLiteral("PreCargarSolicitudes")));
    // Runs on success and failure alike, so that the grid, the status bar and the import action
    // match precarga_.
    CargaSolicitudes();
}

void frmImportarporSolicitud::CargaSolicitudes()
{
    // One list per column, each receiving one value per application. An empty precarga_ gives a
    // grid with no rows.
    Funciones::RowArray filas(jgrSolicitudes->columnCount());
    for (const Importar::SolicitudPuesto& s : precarga_) {
        filas[0] << s.cifNif;
        filas[1] << s.solicitante;
        filas[2] << s.solicitud;
        filas[3] << s.superficie;
        filas[4] << s.ganaderia;
        filas[5] << s.ic;
        filas[6] << s.pac;
        filas[7] << s.amb;
        filas[8] << s.modificacion;
        filas[9] << s.fecMod;
        filas[10] << s.observaciones;
    }
    jgrSolicitudes->setRows(filas, static_cast<int>(precarga_.size()));
    Funciones::MuestraMensajeBarraEstado(
        stbImportar, SpanishText::count(precarga_.size(), QStringLiteral("solicitud"), QStringLiteral("Solicitudes")));
    jgrSolicitudes->view()->clearSelection();
    herramientas_.value(QStringLiteral("ID_Importar"))->setEnabled(false);
}

void frmImportarporSolicitud::ImportarporSolicitud()
{
    const QString puesto = Funciones::ValorCelda(jgrImportar, QStringLiteral("PUESTO")).toString();
    QList<int> filas = jgrSolicitudes->selectedRows();
    // The action is disabled while nothing is selected, so this answers a call that does not come
    // through it.
    if (filas.isEmpty()) {
        prompter_->message(Importar::MensajeSinTerminadas(puesto), Icon::Warning);
        return;
    }
    std::sort(filas.begin(), filas.end());
    const int n = static_cast<int>(filas.size());
    if (!confirmaSeleccion(n, QStringLiteral("solicitud"), QStringLiteral("solicitudes"))) return;
    QList<Importar::SolicitudPuesto> elegidas;
    // Works because the grid was filled in the order of precarga_. Sorting filas first hands the
    // applications over in that same order, whatever order they were clicked in.
    for (const int r : filas) elegidas << precarga_.at(r);
    const Importar::PuestoCaptura p{puesto, Funciones::ValorCelda(jgrImportar, QStringLiteral("RUTA")).toString()};
    const CursorEspera espera;
    ProgressBarSink barra(barTrabajando);
    barTrabajando->setVisible(true);
    // The engine is given the workstation's name and path and the chosen records, not the
    // connection in origen_.
    Importar::ImportarporSolicitud(datos_, *prompter_, barra, p, elegidas);
    // Set once the engine has run, whatever its outcome. A refused confirmation returns earlier
    // and leaves the flag alone.
    importado_ = true;
}

void frmImportarporSolicitud::buscar()
{
    const bool puestos = tabImportar->currentIndex() == 0;
    busca(puestos ? Importar::kBusquedaPuestos : Importar::kBusquedaSolicitantesImportar);
    // With no result, the current row and the focus stay as they were.
    if (!Funciones::HayResultadoBusqueda()) return;
    if (puestos) {
        const QString nombre = Funciones::oResultadoBusqueda().value(QStringLiteral("Puesto")).toString();
        // Column 0 holds the names in grid order, so the index found is the row. A name that is
        // not listed gives -1 and moves nothing.
        const int r = static_cast<int>(puestos_.value(0).indexOf(nombre));
        if (r >= 0) jgrImportar->setCurrentRow(r);
    } else {
        const QString cif = Funciones::oResultadoBusqueda().value(QStringLiteral("CIF/NIF")).toString();
        // Stops at the first match. For an applicant with applications in rows 1 and 2, row 1
        // becomes current.
        for (int r = 0; r < precarga_.size(); ++r)
            if (precarga_.at(r).cifNif == cif) {
                jgrSolicitudes->setCurrentRow(r);
                break;
            }
    }
    gridActual()->view()->setFocus();
}

void frmImportarporSolicitud::CierraOrigen() { origen_.reset(); }

// Escape and closing the dialog also end here, so the workstation's database is released however
// the window is dismissed.
void frmImportarporSolicitud::reject()
{
    CierraOrigen();
    VentanaPuestos::reject();
}
