/*
 * Builds a read-only grid window from one FicheroMaestro record, which supplies the columns, the
 * SQL, the titles, the search and the listing. The constructor makes the tools, then the frame,
 * the grid and the status bar, and loads the rows last, keeping them in filas_ as well as in the
 * grid. The tools report to pulsaHerramienta, which closes, searches, prints or moves the row. A
 * search leaves its answer in a result shared through Funciones, and buscar turns that into a row
 * by looking its key up in filas_. The bPrimerCampoSinTabla flag is shared too, so it is raised on
 * opening and lowered on closing.
 */
#include "admin/ui/frmMaestro.h"

#include <QAction>
#include <algorithm>
#include <QApplication>
#include <QHeaderView>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

#include "admin/ficheros_maestros.h"
#include "admin/mantenimiento.h"
#include "admin/ui/frmRango.h"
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

using namespace Administracion;

namespace {

// The tools these windows handle besides the row tools; the menus' others (page set-up, help, the toolbar's own)
// do nothing here and are left out.
const Toolbar::Herramienta kHerramientasMaestro[] = {
    {"ID_Imprimir", "&Imprimir ...", "Imprimir", QStyle::SP_FileDialogDetailedView},
    {"ID_Salir", "&Salir", "", QStyle::SP_DialogCloseButton},
    {"ID_Buscar", "&Buscar ... ", "Buscar", QStyle::SP_FileDialogContentsView},
    {"ID_Atras", "Atrás", "Atrás", QStyle::SP_ArrowBack},
};

// The columns keep the record's order, and a hidden one is still added, just not shown.
QList<GridColumn> columnasMaestro(const FicheroMaestro& m)
{
    QList<GridColumn> columnas;
    for (const ColumnaMaestro& c : m.columnas) {
        GridColumn g(QString::fromUtf8(c.clave), QString::fromUtf8(c.titulo), c.ancho,
                     (c.derecha ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter, QLatin1String(c.formato));
        g.checkBox = c.casilla;
        // A check box is centred whatever derecha says, so this has to come after the alignment
        // given above.
        if (c.casilla) g.alignment = Qt::AlignCenter;
        g.visible = !c.oculta;
        g.textTip = !c.derecha && !c.casilla;
        columnas << g;
    }
    return columnas;
}

}  // namespace

// The window keeps a reference to maestro, not a copy, so the record must outlive it. A null
// prompter or informes makes the window create and own one.
frmMaestro::frmMaestro(const FicheroMaestro& maestro, cClaseDatosADO& datos, Prompter* prompter, ReportSink* informes,
                       QWidget* parent)
    : QDialog(parent), maestro_(maestro), datos_(datos)
{
    prompter_ = WindowPrompter::givenOrOwn(prompter, this, prompterPropio_);
    if (!informes) informesPropios_ = std::make_unique<WindowReportSink>(this);
    informes_ = informes ? informes : informesPropios_.get();
    busca = [this](const QString& origen) { frmQuikFind::Busca(this, origen, datos_, prompter_); };
    pideRango = [this](const RangoMaestro& rango) {
        frmRango r(rango, datos_, prompter_, informes_, this);
        r.exec();
    };

    CursorEspera espera;
    // This comes before WindowFrame::begin because it creates the menu and barra handed over
    // there.
    creaHerramientas();
    QVBoxLayout* layout = WindowFrame::begin(this, QLatin1String(maestro.ventana), QString::fromUtf8(maestro.titulo),
                                             QSize(640, 640), menu, barra, false);
    rejilla = new DataGrid(this);
    rejilla->setObjectName(QLatin1String(maestro.rejilla));
    rejilla->setColumns(columnasMaestro(maestro));
    rejilla->setPrompter(prompter_);
    rejilla->setMaxGroups(maestro.maxGrupos, QString::fromUtf8(maestro.rechazoGrupos));
    rejilla->view()->setSelectionMode(QAbstractItemView::SingleSelection);
    WindowFrame::body(layout, QMargins(8, 6, 8, 6))->addWidget(rejilla, 1);
    // The bar's name swaps the first three letters of the window's: "frmXyz" gives "stbXyz". The
    // menu and the toolbar are named in the same way, with "mnu" and "tlb".
    estado = WindowFrame::statusBar(this, layout, QStringLiteral("stb") + QLatin1String(maestro.ventana).mid(3));

    // As wide as its columns and their headings, within the screen; a saved size wins.
    const int ancho = rejilla->view()->header()->length() + 60;
    const QRect pantalla = screen()->availableGeometry();
    // The inner max keeps the upper bound from dropping below 640, which std::clamp requires. With
    // columns 2000 wide, ancho is 2060, and a screen 1920 wide cuts it to 1880; on a screen 600
    // wide both bounds are 640.
    resize(std::clamp(ancho, 640, std::max(640, pantalla.width() - 40)), std::min(640, pantalla.height() - 80));
    Funciones::InicializaFormulario(this);
    QString consulta = QLatin1String(maestro.consulta);
    Funciones::CargaDatosGridEx(rejilla, consulta, numFilas_, numColumnas_, filas_, datos_, *prompter_);
    Funciones::MuestraMensajeBarraEstado(estado, TextoRegistros(rejilla->rowCount()));
    Funciones::MuestraUsuarioBarraEstado(estado);
    Funciones::ConfiguraJanusGridEx(rejilla);
    espera.quita();
    // Raised only after the load, so the window's own query runs with the flag as it was before.
    if (maestro.primerCampoSinTabla) Funciones::bPrimerCampoSinTabla() = true;
}

frmMaestro::~frmMaestro()
{
    // Covers a window destroyed without passing through reject, which would otherwise leave the
    // shared flag raised for the rest of the program.
    if (maestro_.primerCampoSinTabla) Funciones::bPrimerCampoSinTabla() = false;
}

void frmMaestro::creaHerramientas()
{
    herramientas_ = Toolbar::crea(this, {Toolbar::kHerramientasFilas, kHerramientasMaestro},
                                  [this](const QString& id) { pulsaHerramienta(id); }, {.salirEstandar = true});
    // An id found in neither tool table gives null, and the setIconText calls below dereference
    // the result, so the ids used there must exist in one of them.
    const auto h = [this](const char* id) { return herramientas_.value(QLatin1String(id)); };
    Toolbar::atajosEdicion(herramientas_);
    Funciones::MenusFilas(this, herramientas_);

    menu = new QMenuBar(this);
    menu->setObjectName(QStringLiteral("mnu") + QLatin1String(maestro_.ventana).mid(3));
    QMenu* archivo = menu->addMenu(QStringLiteral("&Archivo"));
    archivo->addAction(h("ID_Imprimir"));
    archivo->addSeparator();
    archivo->addAction(h("ID_Salir"));
    menu->addMenu(QStringLiteral("&Edición"))->addAction(h("ID_Buscar"));
    QMenu* ir = menu->addMenu(QStringLiteral("&Registros"))->addMenu(QStringLiteral("&Ir a"));
    for (const char* id : {"ID_Primerregistro", "ID_Anterior", "ID_Siguiente", "ID_Ultimo"}) ir->addAction(h(id));

    barra = Toolbar::creaBarra(this, QStringLiteral("tlb") + QLatin1String(maestro_.ventana).mid(3));
    // The icon text set below is what the toolbar buttons show; the menu entries keep their own
    // text, with its ampersand and dots.
    barra->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    for (const auto& [id, texto] :
         {std::pair{"ID_Atras", "Atrás"}, std::pair{"ID_Imprimir", "Imprimir"}, std::pair{"ID_Buscar", "Buscar"},
          std::pair{"ID_Fila_Anterior", "Fila anterior"}, std::pair{"ID_Fila_Siguiente", "Fila siguiente"}})
        h(id)->setIconText(QString::fromUtf8(texto));
    Toolbar::agrupa(barra, herramientas_,
                    {{"ID_Atras", "ID_Imprimir", "ID_Buscar", "ID_Fila_Anterior", "ID_Fila_Siguiente"}}, false);
}

// Ids not named here fall through to the row movement, so a new tool needs its own branch before
// the last else.
void frmMaestro::pulsaHerramienta(const QString& id)
{
    if (id == QLatin1String("ID_Atras") || id == QLatin1String("ID_Salir"))
        reject();
    else if (id == QLatin1String("ID_Buscar"))
        buscar();
    else if (id == QLatin1String("ID_Imprimir"))
        imprimir();
    else
        Funciones::MueveFilaGrid(rejilla, id);
}

void frmMaestro::buscar()
{
    // The result is read straight after this call, so busca must not return until the search is
    // over.
    busca(QString::fromUtf8(maestro_.busqueda));
    // The row count gives way to " Preparado" whatever the search found.
    Funciones::MuestraMensajeBarraEstado(estado, QString());
    if (!Funciones::HayResultadoBusqueda()) return;
    const CursorEspera espera;
    // The key is built from the shared result as this table's record prescribes. A negative fila
    // means that no loaded row has it, and the current row then stays where it is.
    const int fila = FilaDeClave(filas_, ClaveBusqueda(maestro_, Funciones::oResultadoBusqueda()));
    if (fila >= 0) rejilla->setCurrentRow(fila);
}

void frmMaestro::imprimir()
{
    // A listing that has a range record is left to the range dialog, which creates and previews
    // the report itself; the others are created here and previewed at once.
    if (const RangoMaestro* rango = RangoDe(maestro_.listado)) {
        pideRango(*rango);
        return;
    }
    std::unique_ptr<Report> informe = CreaListado(maestro_.listado, datos_);
    informes_->preview(*informe, TituloListado(maestro_.listado));
}

void frmMaestro::reject()
{
    Funciones::GuardaPosicionFormulario(this);
    // Lowered here as well as in the destructor, because a closed dialog can go on existing until
    // its owner destroys it.
    if (maestro_.primerCampoSinTabla) Funciones::bPrimerCampoSinTabla() = false;
    QDialog::reject();
}
