/*
 * Builds the window that imports incidence sheets from a remittance file, another database or a
 * backup archive. The remittance option is added here to the two sources of the base class, and
 * deFichero() decides between the paths. A remittance is read by PreCargarRemesa, which keeps the
 * sheets in fichas_ beside the grid rows in filas_; the other sources go through leePrecarga and
 * the base. Both paths list their rows through AplicarFiltro, which narrows them by province.
 * Changing the source drops everything read from the former one.
 */
#include "import/ui/frmImportarIncidencias.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QRadioButton>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

#include "import/importar_base_datos.h"
#include "import/origen_base_datos.h"
#include "shell/db/cclasedatosdao.h"
#include "shell/text/paths.h"
#include "shell/text/interaction.h"
#include "shell/text/spanish_text.h"
#include "shell/ui/campo_ruta.h"
#include "shell/ui/cursor_espera.h"
#include "shell/ui/datagrid.h"
#include "shell/ui/edit_fields.h"
#include "shell/ui/formularios.h"
#include "shell/ui/herramientas.h"
#include "shell/ui/navegacion_filas.h"
#include "shell/ui/progress_bar.h"
#include "shell/ui/window_frame.h"

namespace {

// pulsaHerramienta compares against these ids and AplicarFiltro looks up ID_Importar in
// herramientas_ to disable it, so the spelling has to agree in all of them.
const Toolbar::Herramienta kHerramientasImportarFichas[] = {
    {"ID_Atras", "Atrás", "Atrás", QStyle::SP_ArrowBack},
    {"ID_Precargar", "&Precargar", "Precargar las declaraciones a importar", QStyle::SP_BrowserReload},
    {"ID_Actualizar", "Actuali&zar", "Precargar las declaraciones a importar", QStyle::SP_BrowserReload},
    {"ID_Importar", "&Importar", "Importar las solicitudes", QStyle::SP_DialogApplyButton},
    {"ID_Buscar", "&Buscar ...", "Buscar", QStyle::SP_FileDialogContentsView},
    {"ID_Salir", "&Salir", "", QStyle::SP_DialogCloseButton},
};

// Positions of the grid columns, in the order of the list given to setColumns in the constructor.
// The two have to change together, or the wrong column is hidden or drawn as a check box.
enum ColFicha : int {
    kColCif = 0,
    kColNombre,
    kColNumero,
    kColTipo,
    kColExiste,
    kColEntidad,
    kColEstado,
    kColProvincia,
    kColTipFic
};

}  // namespace

frmImportarIncidencias::frmImportarIncidencias(cClaseDatosADO& datos, Prompter* prompter, QWidget* parent)
    : VentanaOrigenBD(datos, prompter, parent)
{
    const CursorEspera espera;
    // Texts for members inherited from the base class, in place of its wording: one for a source
    // with no sheets, the other a notice about how applicants are compared.
    sinFilas_ = QStringLiteral("No hay fichas disponibles en el fichero ");
    avisoImportar_ = QStringLiteral(
        "Para asegurar que el/los solicitante(s) seleccionado(s) figura(n) en la base de datos, el programa compara los "
        "datos del módulo Solicitantes de la copia de seguridad/base de datos con los de la base de datos actual.");
    herramientas_ = ImportarVentanas::creaHerramientas(
        this, kHerramientasImportarFichas, [this](const QString& id) { pulsaHerramienta(id); }, tlbImportar,
        {{"ID_Atras"}, {"ID_Precargar", "ID_Importar", "ID_Buscar"}, {"ID_Fila_Anterior", "ID_Fila_Siguiente"}},
        "ID_Precargar");

    QVBoxLayout* layout = WindowFrame::begin(this, QStringLiteral("frmImportarIncidencias"),
                                             QStringLiteral("Importar fichas de incidencias"), QSize(1000, 640),
                                             nullptr, tlbImportar, false);
    QVBoxLayout* cuerpo = WindowFrame::body(layout, QMargins(8, 6, 8, 6));
    QGroupBox* origen = creaOrigen(QStringLiteral("Bases de datos (*.db3 *.mdb)"));
    // The cast is unchecked: it relies on creaOrigen laying its box out with a QHBoxLayout. If
    // that layout changes, the insertions below have to change with it.
    auto* lo = static_cast<QHBoxLayout*>(origen->layout());
    optRemesa = new QRadioButton(QStringLiteral("&Ficheros de remesa"), origen);
    optRemesa->setObjectName(QStringLiteral("optRemesa"));
    optRemesa->setToolTip(QStringLiteral("Importar de un fichero de remesa de fichas"));
    lo->insertWidget(0, optRemesa);
    // No source is chosen on opening.
    for (QRadioButton* b : {optRemesa, optBaseDatos, optCopia}) {
        // An exclusive button that is checked can't be unchecked by setChecked(false), so
        // exclusivity is lifted for the change and put back at once. With it back, a click on one
        // source again unchecks the others.
        b->setAutoExclusive(false);
        b->setChecked(false);
        b->setAutoExclusive(true);
    }
    txtOrigen->edit()->setToolTip(QStringLiteral("Especifique el directorio origen de los datos"));
    cboImportar = new QComboBox(origen);
    cboImportar->setObjectName(QStringLiteral("cboImportar"));
    // The order matters: ImportarFichas reads index 1 as closed and any other index as open.
    cboImportar->addItems({QStringLiteral("Abiertas"), QStringLiteral("Cerradas")});
    cboImportar->setCurrentIndex(0);
    cboImportar->setToolTip(QStringLiteral("Seleccione si desea importar las solicitudes ABIERTAS o CERRADAS"));
    auto* etiquetaImportar = new QLabel(QStringLiteral("Importar &las fichas:"), origen);
    etiquetaImportar->setBuddy(cboImportar);
    lo->addWidget(etiquetaImportar);
    lo->addWidget(cboImportar);
    cuerpo->addWidget(origen);

    vseCriterio = new QGroupBox(QStringLiteral("Criterio"), this);
    vseCriterio->setObjectName(QStringLiteral("vseCriterio"));
    auto* lc = new QHBoxLayout(vseCriterio);
    auto* etiqueta = new QLabel(QStringLiteral("P&rovincia:"), vseCriterio);
    cbPrv = new QComboBox(vseCriterio);
    cbPrv->setObjectName(QStringLiteral("cbPrv"));
    cbPrv->setMinimumWidth(180);
    cbPrv->setToolTip(QStringLiteral("Seleccione la provincia a consultar"));
    etiqueta->setBuddy(cbPrv);
    lc->addWidget(etiqueta);
    lc->addWidget(cbPrv);
    lc->addStretch(1);
    cuerpo->addWidget(vseCriterio);

    jgrImportarIncidencias = new DataGrid(this);
    jgrImportarIncidencias->setObjectName(QStringLiteral("jgrImportarIncidencias"));
    const auto derecha = Qt::AlignRight | Qt::AlignVCenter;
    QList<GridColumn> columnas = {
        {QStringLiteral("CIFNIF"), QStringLiteral("CIF / NIF"), 1300},
        {QStringLiteral("SOLICITANTE"), QStringLiteral("Solicitante"), 3800},
        {QStringLiteral("FICHA"), QStringLiteral("Nº ficha"), 900, derecha, QStringLiteral("###")},
        {QStringLiteral("TIPO"), QStringLiteral("Tipo"), 600},
        {QStringLiteral("EXISTE"), QStringLiteral("Existe"), 700},
        {QStringLiteral("ENTIDAD"), QStringLiteral("Código Entidad"), 1400},
        {QStringLiteral("ESTADO"), QStringLiteral("Estado"), 1500},
        {QStringLiteral("PROVINCIA"), QStringLiteral("Provincia"), 1800},
        {QStringLiteral("TIPFIC"), QStringLiteral("Tipo de Documento"), 1600}};
    // The type keeps its place in the list and is just not shown, so the positions in ColFicha
    // still hold.
    columnas[kColTipo].visible = false;
    columnas[kColExiste].checkBox = true;
    jgrImportarIncidencias->setColumns(columnas);
    jgrImportarIncidencias->setPrompter(prompter_);
    jgrImportarIncidencias->view()->setSelectionMode(QAbstractItemView::ExtendedSelection);
    cuerpo->addWidget(jgrImportarIncidencias, 1);
    cuerpo->addWidget(barTrabajando);
    WindowFrame::helpLine(this, layout, 1, 8);
    stbImportar = WindowFrame::statusBar(this, layout, QStringLiteral("stbImportar"));

    Funciones::InicializaFormulario(this);
    Funciones::MuestraUsuarioBarraEstado(stbImportar);
    Funciones::ConfiguraJanusGridEx(jgrImportarIncidencias);
    conecta(jgrImportarIncidencias);
    // The remittance option belongs to this window, so its click is connected here and not with
    // those of the base sources.
    connect(optRemesa, &QRadioButton::clicked, this, [this] { cambiaOrigen(); });
    // activated is emitted for a choice by the user, not when code fills the box or sets its
    // index. Filling the provinces in despuesDePrecargar therefore does not filter by itself.
    connect(cbPrv, &QComboBox::activated, this, [this](int) { AplicarFiltro(cbPrv->currentText()); });
    // Puts the window in its starting state: no province, criteria disabled and, as no source is
    // checked, the open or closed choice disabled too. It comes last because it touches widgets
    // created above.
    origenCambiado();
}

void frmImportarIncidencias::pulsaHerramienta(const QString& id)
{
    if (id == QLatin1String("ID_Importar"))
        ImportarFichas();
    else
        herramientaOrigen(id, jgrImportarIncidencias);
}

bool frmImportarIncidencias::deFichero() const { return optRemesa->isChecked(); }

// The click has already changed the option, so deFichero() answers for the new source here. The
// old source is closed and its rows dropped before origenCambiado sets the controls for the new
// one.
void frmImportarIncidencias::cambiaOrigen()
{
    // As the other two sources do (VentanaOrigenBD::conecta).
    txtOrigen->setText(QString());
    CierraOrigen();
    vaciaPrecarga();
    origenCambiado();
}

// Forgets the remittance and its sheets, so sheets of a former file can't be imported under
// another source. The open or closed choice is enabled for a remittance alone, as the database
// import below is given no such state.
void frmImportarIncidencias::origenCambiado()
{
    rutaRemesa_.clear();
    fichas_.clear();
    cboImportar->setEnabled(deFichero());
    cbPrv->clear();
    vseCriterio->setEnabled(false);
}

// Lists the pre-loaded rows of one province by refilling posiciones_; filas_ is not changed, so
// another province can follow without a new read. For kTodasProvincias the criterion is left at
// its default instead of being compared as a name.
void frmImportarIncidencias::AplicarFiltro(const QString& provincia)
{
    const CursorEspera espera;
    Importar::CriteriosPrecarga c;
    if (provincia != Importar::kTodasProvincias) c.provincia = provincia;
    posiciones_ = Importar::AplicaCriterios(filas_, c);
    const bool fichero = deFichero();
    // Shown or hidden by the source, not by the user: the layout kept for the grid does not change.
    jgrImportarIncidencias->setApplyingLayout(true);
    jgrImportarIncidencias->view()->setColumnHidden(kColEstado, fichero);
    jgrImportarIncidencias->view()->setColumnHidden(kColExiste, fichero);
    jgrImportarIncidencias->setApplyingLayout(false);
    // precargado_ tells an unlucky filter from an empty window: without a successful pre-load an
    // empty grid gets no message here.
    if (precargado_ && posiciones_.isEmpty())
        prompter_->message(Importar::MensajeSinDatosValidos(origenEscrito()), Icon::Critical);
    jgrImportarIncidencias->setRows(Importar::FilasGridFichas(filas_, posiciones_, fichero),
                                    static_cast<int>(posiciones_.size()));
    Funciones::MuestraMensajeBarraEstado(stbImportar, Importar::TextoFichas(static_cast<int>(posiciones_.size())));
    // Selected rows of the former list don't correspond to the new one, so the selection goes and
    // Importar is disabled until there is another.
    jgrImportarIncidencias->view()->clearSelection();
    herramientas_.value(QStringLiteral("ID_Importar"))->setEnabled(false);
}

// Offers the provinces found in the rows just read and lists the last one of the box. With no rows
// the group is disabled and no filter is applied.
void frmImportarIncidencias::despuesDePrecargar()
{
    vseCriterio->setEnabled(!filas_.isEmpty());
    cbPrv->clear();
    QList<int> todas;
    // The provinces are taken from the whole pre-load, not from the rows now listed: three rows
    // give 0, 1, 2. Using posiciones_ would lose provinces that a filter had left out.
    for (int i = 0; i < filas_.size(); ++i) todas << i;
    cbPrv->addItems(Importar::ProvinciasPrecarga(filas_, todas));
    cbPrv->setCurrentIndex(cbPrv->count() - 1);
    if (!filas_.isEmpty()) AplicarFiltro(cbPrv->currentText());
}

// True means there is nothing left for the base to read: the remittance was handled here, or no
// source is checked. With a database or an archive chosen the answer is false, and the reading
// goes on through leePrecarga.
bool frmImportarIncidencias::precargaPropia(const QString& ruta)
{
    if (deFichero()) {
        PreCargarRemesa(ruta);
        return true;
    }
    // Without a source chosen there is nothing to read.
    return !optBaseDatos->isChecked() && !optCopia->isChecked();
}

// Clears the former pre-load first, so a file that can't be read leaves the window empty and not
// with the sheets of the previous one. filas_ and fichas_ are filled in the same order: row i of
// one describes sheet i of the other.
void frmImportarIncidencias::PreCargarRemesa(const QString& ruta)
{
    filas_.clear();
    fichas_.clear();
    precargado_ = false;
    rutaRemesa_.clear();
    ProgressBarSink barra(barTrabajando);
    barTrabajando->setVisible(true);
    std::optional<QList<Importar::FichaRemesa>> p =
        Importar::PreCargarRemesaIncidencias(datos_, *prompter_, &barra, ruta);
    barTrabajando->setVisible(false);
    // No result and an empty result are treated alike: precargado_ stays false and rutaRemesa_
    // empty.
    if (p && !p->isEmpty()) {
        // The grid rows are made before the sheets are moved out of p; after the move the list
        // could not be read for them.
        for (const Importar::FichaRemesa& f : *p) filas_ << Importar::FilaPrecargaFicha(f);
        fichas_ = std::move(*p);
        rutaRemesa_ = ruta;
        precargado_ = true;
    }
    // Run on failure too, as this is what empties the grid.
    muestra();
}

// Offers remittance files for the remittance option and leaves the other sources to the base. An
// empty answer from the dialog keeps the path already in the box.
void frmImportarIncidencias::buscaFichero()
{
    if (!deFichero()) {
        VentanaOrigenBD::buscaFichero();
        return;
    }
    // The remittance writes its files as .ANE; older ones may be .txt.
    const QString elegido = eligeFichero(QStringLiteral("Localizar Remesa"), QStringLiteral("Remesa (*.ANE *.txt)"),
                                         QDir(Paths::userDataDir()).filePath(QStringLiteral("RemesasPac")));
    if (!elegido.isEmpty()) txtOrigen->setText(QDir::toNativeSeparators(elegido));
}

QList<Importar::FilaPrecarga> frmImportarIncidencias::leePrecarga(ProgressSink& barra, Error& error)
{
    return Importar::PrecargaIncidencias(datos_, *origen_, barra, error);
}

// Both paths ask with the same text, but differ in what they import. A database or archive goes to
// the base as a selection of the grid, while a remittance passes on the sheets held in memory.
void frmImportarIncidencias::ImportarFichas()
{
    const auto pregunta = [](int n) {
        return SpanishText::selected(n, QStringLiteral("ficha"), QStringLiteral("fichas")) +
               QStringLiteral(" para importar");
    };
    if (!deFichero()) {
        importaSeleccion(jgrImportarIncidencias, pregunta, Importar::TipoImportacionBD::Incidencias);
        return;
    }
    // The indexes chosen are used directly in fichas_, which is right only while it runs parallel
    // to filas_. Unequal sizes mean it does not, and nothing is imported.
    if (fichas_.size() != filas_.size()) return;
    const QList<int> elegidas = eligeFilas(jgrImportarIncidencias, pregunta);
    if (elegidas.isEmpty()) return;
    QList<Importar::FichaRemesa> seleccion;
    // i is a position in the full pre-load, not a grid row: with posiciones_ {1, 4}, the second
    // grid row stands for sheet 4.
    for (const int i : elegidas) seleccion << fichas_.at(i);
    const auto estado =
        cboImportar->currentIndex() == 1 ? Importar::EstadoImportadas::Cerradas : Importar::EstadoImportadas::Abiertas;
    // The lambda captures the selection and the state by reference, so it must run before this
    // method returns. It uses rutaRemesa_, the path the sheets were read from, and not the text
    // box, which may have been edited since.
    ejecutaImportacion(static_cast<int>(seleccion.size()), [&](ProgressSink& barra) {
        Importar::ImportarRemesaIncidencias(datos_, *prompter_, barra, rutaRemesa_, seleccion, estado);
    });
}
