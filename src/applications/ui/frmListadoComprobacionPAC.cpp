/*
 * Presents what the checks of one application found: the errors, the documents and sketches that
 * go with it, and its allegations for reading. The constructor builds the tabs without touching
 * the database. Carga does the reading, so the caller sets the Let fields first and calls it
 * afterwards. It sets the query parameters once, loads the lists one after another into arrays
 * kept by the window, and finally reads the allegations, which decide whether their button is
 * enabled.
 */
#include "applications/ui/frmListadoComprobacionPAC.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include "applications/ui/frmAlegaciones.h"
#include "declaration/submedidas_anyo.h"
#include "shell/text/interaction.h"
#include "shell/text/spanish_text.h"
#include "shell/ui/cargas.h"
#include "shell/ui/cursor_espera.h"
#include "shell/ui/datagrid.h"
#include "shell/ui/formularios.h"
#include "shell/ui/herramientas.h"
#include "shell/ui/navegacion_filas.h"
#include "shell/ui/window_frame.h"
#include "shell/ui/window_prompter.h"
#include "shell/ui/texto_completo.h"

using namespace Solicitudes;

namespace {

// A single Qt::Alignment replaces both directions at once, so the vertical centring has to be
// named along with the right edge.
const Qt::Alignment kDerechaComprobacion = Qt::AlignRight | Qt::AlignVCenter;

// pulsaHerramienta compares these ids as text. A tool added here needs a branch there, or its id
// is treated as a row move.
constexpr Toolbar::Herramienta kHerramientasComprobacion[] = {
    {"ID_Alegaciones", "Alegaciones", "", QStyle::SP_FileDialogInfoView},
    {"ID_Atras", "Atrás", "", QStyle::SP_ArrowBack},
    {"ID_Salir", "&Salir", "", QStyle::SP_DialogCloseButton},
};

// The keys are looked up again by their exact text, accents included: Descripción when the window
// is built, Criterio and Orden when the errors are loaded. A key changed here must be changed
// there too.
QList<GridColumn> columnasErrores()
{
    return {{QStringLiteral("Criterio"), QStringLiteral("Criterio"), 800, kDerechaComprobacion},
            {QStringLiteral("Descripción"), QStringLiteral("Descripción"), 5200},
            {QStringLiteral("Provincia"), QStringLiteral("Provincia"), 800},
            {QStringLiteral("Municipio"), QStringLiteral("Municipio"), 850},
            {QStringLiteral("Polígono"), QStringLiteral("Polígono"), 800, kDerechaComprobacion},
            {QStringLiteral("Parcela"), QStringLiteral("Parcela"), 800, kDerechaComprobacion},
            {QStringLiteral("Recinto"), QStringLiteral("Recinto"), 800, kDerechaComprobacion},
            {QStringLiteral("Crotal"), QStringLiteral("Crotal"), 1500},
            {QStringLiteral("Impreso"), QStringLiteral("Impreso"), 750},
            {QStringLiteral("Nº Parcela"), QStringLiteral("Nº Parcela"), 900, kDerechaComprobacion},
            {QStringLiteral("Orden"), QStringLiteral("Orden"), 650, kDerechaComprobacion}};
}

// The name is read as Latin-1, so it has to be plain ASCII. The columns are set before the grid is
// returned, which lets callers ask for column indexes straight away.
DataGrid* nuevoGridComprobacion(QWidget* padre, const char* nombre, const QList<GridColumn>& columnas)
{
    auto* g = new DataGrid(padre);
    g->setObjectName(QLatin1String(nombre));
    g->setColumns(columnas);
    g->view()->setSelectionMode(QAbstractItemView::SingleSelection);
    return g;
}

}  // namespace

frmListadoComprobacionPAC::frmListadoComprobacionPAC(cClaseDatosADO& datos, Prompter* prompter, QWidget* parent)
    : QDialog(parent), datos_(datos)
{
    prompter_ = WindowPrompter::givenOrOwn(prompter, this, prompterPropio_);
    // The actions must exist before the toolbar is grouped, because agrupa picks its buttons out
    // of herramientas_ by id.
    herramientas_ = Toolbar::crea(this, {Toolbar::kHerramientasFilas, kHerramientasComprobacion},
                                  [this](const QString& id) { pulsaHerramienta(id); });
    // This window has no menu bar and the toolbar leaves ID_Salir out, so the action is attached
    // to the window itself.
    addActions({herramientas_.value(QStringLiteral("ID_Salir"))});
    Funciones::MenusFilas(this, herramientas_);
    tlbComprobacion = Toolbar::creaBarra(this, QStringLiteral("tlbComprobacion"));
    tlbComprobacion->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    Toolbar::agrupa(tlbComprobacion, herramientas_,
                    {{"ID_Alegaciones", "ID_Fila_Anterior", "ID_Fila_Siguiente", "ID_Atras"}}, false);
    // The nullptr stands where a window with menus passes its menu bar.
    QVBoxLayout* layout = WindowFrame::begin(this, QStringLiteral("frmListadoComprobacionPAC"),
                                             QStringLiteral("Consulta de errores y listado de comprobación"),
                                             QSize(1000, 600), nullptr, tlbComprobacion, false);

    QVBoxLayout* cuerpo = WindowFrame::body(layout, QMargins(8, 6, 8, 6));
    lblSolicitante = WindowFrame::applicantLine(this, cuerpo);

    tabComprobacion = new QTabWidget(this);
    tabComprobacion->setObjectName(QStringLiteral("tabComprobacion"));
    auto* errores = new QWidget(this);
    auto* el = new QVBoxLayout(errores);
    dbgErrores = nuevoGridComprobacion(errores, "dbgErrores", columnasErrores());
    dbgErrores->setGroupBoxVisible(false);
    // A finding's description can be long: the grid leaves no empty space and its tooltip shows it whole.
    dbgErrores->model()->column(dbgErrores->columnIndex(QStringLiteral("Descripción"))).textTip = true;
    dbgErrores->setLastColumnFills(true);
    el->addWidget(dbgErrores, 1);
    // The column index is worked out once, here, and handed over as a number, so the columns have
    // to be in place by now.
    el->addWidget(
        new TextoCompleto(dbgErrores->view(), dbgErrores->columnIndex(QStringLiteral("Descripción")), errores));
    tabComprobacion->addTab(errores, QStringLiteral("&Errores"));

    auto* documentos = new QWidget(this);
    auto* dl = new QVBoxLayout(documentos);
    jgrDocumento = nuevoGridComprobacion(documentos, "jgrDocumento",
                                         {{QStringLiteral("Marcado"), QStringLiteral("Marcado"), 900, Qt::AlignCenter},
                                          {QStringLiteral("Documento"), QStringLiteral("Documento"), 8000}});
    // Column 0 is Marcado, shown as a check box. The position is fixed by number, so a column put
    // in front of it would take the box over.
    jgrDocumento->model()->column(0).checkBox = true;
    // Marcado has to stay first here as well: Carga converts the values of column 0 by position.
    jgrCroquis = nuevoGridComprobacion(
        documentos, "jgrCroquis",
        {{QStringLiteral("Marcado"), QStringLiteral("Marcado"), 900, Qt::AlignCenter},
         {QStringLiteral("Impreso"), QStringLiteral("Impreso"), 900},
         {QStringLiteral("Nº Parcela"), QStringLiteral("Nº Parcela"), 1000, kDerechaComprobacion}});
    // The factors share the height of the page 3 to 2: of 500 pixels, about 300 go to the
    // documents and 200 to the sketches.
    dl->addWidget(jgrDocumento, 3);
    dl->addWidget(jgrCroquis, 2);
    tabComprobacion->addTab(documentos, QStringLiteral("&Documentos y croquis"));

    jgrR38 = nuevoGridComprobacion(
        this, "jgrR38",
        {{QStringLiteral("Provincia"), QStringLiteral("Provincia"), 900},
         {QStringLiteral("Municipio"), QStringLiteral("Municipio"), 900},
         {QStringLiteral("Polígono"), QStringLiteral("Polígono"), 900, kDerechaComprobacion},
         {QStringLiteral("Parcela"), QStringLiteral("Parcela"), 900, kDerechaComprobacion},
         {QStringLiteral("Recinto"), QStringLiteral("Recinto"), 900, kDerechaComprobacion},
         {QStringLiteral("Sup Reducida"), QStringLiteral("Sup Reducida"), 1200, kDerechaComprobacion},
         {QStringLiteral("Causa"), QStringLiteral("Causa"), 1500},
         {QStringLiteral("Observaciones"), QStringLiteral("Observaciones"), 4000}});
    // This grid fills a tab alone, so it is added without a page widget around it; addTab makes it
    // a child of the tab widget.
    tabComprobacion->addTab(jgrR38, QStringLiteral("&Recintos no declarados (Incidencia 38)"));
    cuerpo->addWidget(tabComprobacion, 1);

    stbComprobacion = WindowFrame::statusBar(this, layout, QStringLiteral("stbComprobacion"));
}

frmListadoComprobacionPAC::~frmListadoComprobacionPAC() = default;

// May be called again for another application, since each list is loaded into its array anew and
// the button is set from the newly read allegations.
void frmListadoComprobacionPAC::Carga()
{
    const CursorEspera espera;
    Funciones::InicializaFormulario(this);
    Funciones::MuestraUsuarioBarraEstado(stbComprobacion);
    lblSolicitante->setText(QStringLiteral(" Solicitante: ") +
                            Declaracion::TextoSolicitanteSubmedidas(LetCifNif, LetNombreSolicitante,
                                                                    QString::number(LetSolicitud.toInt())));
    // Text that is not a number gives 0, and leading zeros disappear: 0012 is read, and shown
    // above, as 12.
    const int solicitud = LetSolicitud.toInt();
    // The place is added to a copy, which leaves the error passed in as it was. The lambda returns
    // nothing, so "return fallo(e)" reports and leaves Carga in one statement.
    const auto fallo = [this](const Error& e) {
        Error copia = e;
        prompter_->reportError(copia.at(objectName(), QStringLiteral("Load")));
    };
    // The three queries below share these parameters, so a failure here ends the loading before
    // any of them runs.
    if (Error e = ParametrosComprobacion(datos_, LetCifNif, solicitud)) return fallo(e);
    // Both counts are reused by every load, so filas has to be used before the next one overwrites
    // it.
    int filas = 0, columnas = 0;
    QString consulta = kConsultaErrores;
    // A load that returns false skips only its own block; the lists after it are still tried.
    if (Funciones::CargaDatosOleDBGrid(dbgErrores, consulta, filas, columnas, errores_, datos_, *prompter_)) {
        MuestraErrores(errores_, dbgErrores->columnIndex(QStringLiteral("Criterio")),
                       dbgErrores->columnIndex(QStringLiteral("Orden")));
        // The grid was filled before MuestraErrores worked on the array, so the rows are handed
        // over again to show the result.
        dbgErrores->setRows(errores_, filas);
    }
    consulta = kConsultaDocumentos;
    if (Funciones::CargaDatosGridEx(jgrDocumento, consulta, filas, columnas, documentos_, datos_, *prompter_))
        Funciones::MuestraMensajeBarraEstado(
            stbComprobacion, SpanishText::count(filas, QStringLiteral("documento"), QStringLiteral("documentos")));
    consulta = kConsultaCroquis;
    if (Funciones::CargaDatosGridEx(jgrCroquis, consulta, filas, columnas, croquis_, datos_, *prompter_)) {
        Funciones::MuestraMensajeBarraEstado(
            stbComprobacion, SpanishText::count(filas, QStringLiteral("croquis"), QStringLiteral("Croquis")));
        // The array is indexed by column first: croquis_[0] holds the Marcado value of every row.
        // An empty array has no such column, so the check comes before the access, and the
        // converted values then go to the grid again.
        if (!croquis_.isEmpty())
            for (QVariant& v : croquis_[0]) v = MarcaCroquis(v);
        jgrCroquis->setRows(croquis_, filas);
    }
    // Read last and kept in alegaciones_, from which muestraAlegaciones later takes the texts
    // without another query. If the read fails, the button keeps its earlier state.
    if (Error e = LeeAlegaciones(datos_, LetCifNif, solicitud, alegaciones_)) return fallo(e);
    herramientas_.value(QStringLiteral("ID_Alegaciones"))->setEnabled(alegaciones_.hayAlguna());
}

DataGrid* frmListadoComprobacionPAC::gridActivo() const
{
    // The errors tab has one grid, so it counts as active wherever the focus is.
    if (tabComprobacion->currentIndex() == 0) return dbgErrores;
    // A tab page may hold two grids, so the focus decides. The focus usually sits on a widget
    // inside the grid, which is why ancestry is tested and not equality; with no focus widget the
    // test is false and the result is nullptr.
    for (DataGrid* g : {jgrDocumento, jgrCroquis, jgrR38})
        if (g->isAncestorOf(QApplication::focusWidget())) return g;
    return nullptr;
}

void frmListadoComprobacionPAC::muestraAlegaciones()
{
    // The LetEditar marks keep their default of false, so the dialog opens locked, with its
    // closing button alone, and nothing is read back from it.
    frmAlegaciones d(prompter_, this);
    d.LetAlegacionesPAC = alegaciones_.pac;
    d.LetAlegacionesIC = alegaciones_.ic;
    d.LetAlegacionesAMB = alegaciones_.amb;
    d.exec();
}

void frmListadoComprobacionPAC::pulsaHerramienta(const QString& id)
{
    if (id == QLatin1String("ID_Atras") || id == QLatin1String("ID_Salir"))
        reject();
    else if (id == QLatin1String("ID_Alegaciones"))
        muestraAlegaciones();
    else
        Funciones::MueveFilaGrid(gridActivo(), id);
}

// The tools for leaving, Escape and the window's close button all end here, so the position is
// saved on each of these ways out.
void frmListadoComprobacionPAC::reject()
{
    Funciones::GuardaPosicionFormulario(this);
    QDialog::reject();
}
