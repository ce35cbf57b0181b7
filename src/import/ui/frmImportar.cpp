/*
 * Builds the window that pre-loads another database of the program and imports the chosen rows.
 * The base class keeps the shared state: the open source, the rows read (filas_) and the positions
 * of the rows listed (posiciones_). leePrecarga gets the rows, muestra lists those of the kind
 * picked in the three option buttons, and ImportarSeleccion passes the selection on with that same
 * kind. A change of kind filters the rows already in memory, with no second read of the source.
 */
#include "import/ui/frmImportar.h"

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QRadioButton>
#include <QStatusBar>
#include <QVBoxLayout>

#include "shell/db/cclasedatosado.h"
#include "shell/db/cclasedatosdao.h"
#include "shell/text/interaction.h"
#include "shell/text/spanish_text.h"
#include "shell/ui/cursor_espera.h"
#include "shell/ui/datagrid.h"
#include "shell/ui/formularios.h"
#include "shell/ui/navegacion_filas.h"
#include "shell/ui/window_frame.h"

namespace {

// The ids tie together this table, the toolbar groups, pulsaHerramienta and the lookups in
// herramientas_. FiltraPrecarga dereferences the action it finds under ID_Importar, so an id has
// to be renamed in all those places at once.
const Toolbar::Herramienta kHerramientasImportarBD[] = {
    {"ID_Atras", "Atrás", "Atrás", QStyle::SP_ArrowBack},
    {"ID_Precargar", "&Precargar", "Precargar el origen", QStyle::SP_BrowserReload},
    {"ID_Actualizar", "Actuali&zar", "Precargar el origen", QStyle::SP_BrowserReload},
    {"ID_Importar", "&Importar", "Importar las filas seleccionadas", QStyle::SP_DialogApplyButton},
    {"ID_Buscar", "&Buscar ... ", "Buscar", QStyle::SP_FileDialogContentsView},
    {"ID_Salir", "&Salir", "", QStyle::SP_DialogCloseButton},
};

// Qt makes radio buttons with the same parent exclusive among themselves. Passing the group box as
// parent for the three options is therefore what keeps them to one kind at a time, apart from the
// source options.
QRadioButton* opcionTipo(QWidget* padre, const char* nombre, const QString& texto, const QString& ayuda)
{
    auto* b = new QRadioButton(texto, padre);
    b->setObjectName(QLatin1String(nombre));
    b->setToolTip(ayuda);
    return b;
}

}  // namespace

frmImportar::frmImportar(cClaseDatosADO& datos, Prompter* prompter, QWidget* parent)
    : VentanaOrigenBD(datos, prompter, parent)
{
    const CursorEspera espera;
    // The tools are made before the frame, since WindowFrame::begin below is given tlbImportar.
    herramientas_ = ImportarVentanas::creaHerramientas(
        this, kHerramientasImportarBD, [this](const QString& id) { pulsaHerramienta(id); }, tlbImportar,
        {{"ID_Atras"}, {"ID_Precargar", "ID_Importar", "ID_Buscar"}, {"ID_Fila_Anterior", "ID_Fila_Siguiente"}},
        "ID_Precargar");

    QVBoxLayout* layout = WindowFrame::begin(this, QStringLiteral("frmImportar"), QStringLiteral("Importar"),
                                             QSize(980, 640), nullptr, tlbImportar, false);
    QVBoxLayout* cuerpo = WindowFrame::body(layout, QMargins(8, 6, 8, 6));
    auto* arriba = new QHBoxLayout;
    arriba->addWidget(creaOrigen(QStringLiteral("SQLite3 (*.db3)")), 1);
    auto* tipos = new QGroupBox(QStringLiteral("Importar"), this);
    auto* lt = new QHBoxLayout(tipos);
    optSolicitudes =
        opcionTipo(tipos, "optTipo0", QStringLiteral("S&olicitudes"), QStringLiteral("Sólo las solicitudes"));
    optIncidencias =
        opcionTipo(tipos, "optTipo1", QStringLiteral("I&ncidencias"), QStringLiteral("Sólo las fichas de incidencias"));
    optAmbas = opcionTipo(tipos, "optTipo2", QStringLiteral("Solicitudes &e incidencias"),
                          QStringLiteral("Las solicitudes y las fichas de incidencias"));
    // Checked before the signals are connected, so the window opens with a kind chosen and filters
    // nothing yet.
    optSolicitudes->setChecked(true);
    lt->addWidget(optSolicitudes);
    lt->addWidget(optIncidencias);
    lt->addWidget(optAmbas);
    arriba->addWidget(tipos);
    cuerpo->addLayout(arriba);

    jgrImportar = new DataGrid(this);
    jgrImportar->setObjectName(QStringLiteral("jgrImportar"));
    const auto derecha = Qt::AlignRight | Qt::AlignVCenter;
    QList<GridColumn> columnas = {{QStringLiteral("CIFNIF"), QStringLiteral("CIF/NIF"), 1300},
                                  {QStringLiteral("SOLICITANTE"), QStringLiteral("Solicitante"), 3800},
                                  {QStringLiteral("NUMERO"), QStringLiteral("Número"), 800, derecha},
                                  {QStringLiteral("TIPO"), QStringLiteral("Tipo"), 1100},
                                  {QStringLiteral("EXISTE"), QStringLiteral("Existe"), 700},
                                  {QStringLiteral("ENTIDAD"), QStringLiteral("Código entidad"), 1300},
                                  {QStringLiteral("ESTADO"), QStringLiteral("Estado"), 1800},
                                  {QStringLiteral("SUPERFICIE"), QStringLiteral("Superficie"), 900},
                                  {QStringLiteral("GANADERIA"), QStringLiteral("Ganadería"), 900},
                                  {QStringLiteral("IC"), QStringLiteral("IC"), 500},
                                  {QStringLiteral("SOLOCAL"), QStringLiteral("Solo CAL"), 800},
                                  {QStringLiteral("MODIFICACION"), QStringLiteral("Modificación"), 1000},
                                  {QStringLiteral("PROVINCIA"), QStringLiteral("Provincia"), 1400},
                                  {QStringLiteral("NUMREM"), QStringLiteral("Remesa"), 800, derecha}};
    // Positions in the list above, counted from 0: EXISTE is 4, and SUPERFICIE to MODIFICACION are
    // 7 to 11. Adding or moving a column means changing these numbers too.
    for (int c : {4, 7, 8, 9, 10, 11}) columnas[c].checkBox = true;
    jgrImportar->setColumns(columnas);
    jgrImportar->setPrompter(prompter_);
    jgrImportar->view()->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // The list is one key away from the boxes above it.
    auto* etiquetaLista = new QLabel(QStringLiteral("Solicitudes y fichas &del origen:"), this);
    etiquetaLista->setBuddy(jgrImportar->view());
    cuerpo->addWidget(etiquetaLista);
    cuerpo->addWidget(jgrImportar, 1);
    cuerpo->addWidget(barTrabajando);
    WindowFrame::helpLine(this, layout, 1, 8);
    stbImportar = WindowFrame::statusBar(this, layout, QStringLiteral("stbImportar"));

    Funciones::InicializaFormulario(this);
    Funciones::MuestraUsuarioBarraEstado(stbImportar);
    Funciones::ConfiguraJanusGridEx(jgrImportar);
    conecta(jgrImportar);
    // clicked is emitted for a press by the user, not for setChecked, so code that sets an option
    // has to call FiltraPrecarga itself.
    for (QRadioButton* b : {optSolicitudes, optIncidencias, optAmbas})
        connect(b, &QRadioButton::clicked, this, [this] { FiltraPrecarga(); });
}

// Applications are the fallback: the first option is not tested, and the answer is Solicitudes
// whenever neither of the other two is checked.
Importar::TipoImportacionBD frmImportar::tipo() const
{
    if (optIncidencias->isChecked()) return Importar::TipoImportacionBD::Incidencias;
    if (optAmbas->isChecked()) return Importar::TipoImportacionBD::Todas;
    return Importar::TipoImportacionBD::Solicitudes;
}

// ID_Importar is the one tool handled here; the other ids go to the base together with the grid
// they act on.
void frmImportar::pulsaHerramienta(const QString& id)
{
    if (id == QLatin1String("ID_Importar"))
        ImportarSeleccion();
    else
        herramientaOrigen(id, jgrImportar);
}

// Needs an open source, as origen_ is dereferenced here. A failure is reported through error, not
// by the list returned.
QList<Importar::FilaPrecarga> frmImportar::leePrecarga(ProgressSink& barra, Error& error)
{
    return Importar::PrecargaImportar(datos_, *origen_, barra, error);
}

// Refills the grid from filas_, which stays whole, so another kind can be shown later. posiciones_
// maps grid rows back to it: if the filter keeps rows 1 and 3 of five, posiciones_ is {1, 3} and
// the grid is given two rows.
void frmImportar::FiltraPrecarga()
{
    const CursorEspera espera;
    posiciones_ = Importar::FiltraPrecarga(filas_, tipo());
    // An empty list is told only after a successful pre-load; before one, or once it has been
    // emptied, having no rows is normal.
    if (precargado_ && posiciones_.isEmpty())
        prompter_->message(Importar::MensajeSinDatosValidos(origenEscrito()), Icon::Critical);
    Error e;
    const QHash<QString, QString> provincias = Importar::NombresProvincia(datos_, e);
    jgrImportar->setRows(Importar::FilasGridImportar(filas_, posiciones_, provincias),
                         static_cast<int>(posiciones_.size()));
    Funciones::MuestraMensajeBarraEstado(
        stbImportar, SpanishText::count(posiciones_.size(), QStringLiteral("fila"), QStringLiteral("filas")));
    // The old selection means nothing over the new rows. It is cleared and Importar is disabled
    // with it, so that an import starts from a fresh choice.
    jgrImportar->view()->clearSelection();
    herramientas_.value(QStringLiteral("ID_Importar"))->setEnabled(false);
}

// The base does the choosing and the import; this window supplies the text for n selected rows and
// the kind. tipo() is read at this moment, and it agrees with the grid because a click on an
// option refilters at once.
void frmImportar::ImportarSeleccion()
{
    importaSeleccion(
        jgrImportar,
        [](int n) {
            return SpanishText::selected(n, QStringLiteral("fila"), QStringLiteral("filas")) +
                   QStringLiteral(" para importar");
        },
        tipo());
}
