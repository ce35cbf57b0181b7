/*
 * Lists the incidence sheets that are in the state chosen in a combo box, and lets the user print
 * them, search by CIF/NIF and move between rows. CargaFichas queries the database for that state,
 * fills the grid and keeps the rows in filas_, where buscar later looks for the row to select.
 * Toolbar and menu actions reach pulsaHerramienta by their id. The busca and alCerrar hooks let
 * the owner replace the search window and react to the closing.
 */
#include "incidences/ui/frmEstadoFichas.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

#include "incidences/listados_incidencias.h"
#include "shell/db/busqueda.h"
#include "shell/db/cclasedatosado.h"
#include "shell/report/report_sink.h"
#include "shell/text/spanish_text.h"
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

// The ids are the keys of herramientas_ and the strings compared in pulsaHerramienta, so a change
// to one must be made in all these places.
const Toolbar::Herramienta kHerramientasEstadoFichas[] = {
    {"ID_Atras", "Atrás", "Atrás", QStyle::SP_ArrowBack},
    {"ID_Imprimir", "&Imprimir ...", "Imprimir", QStyle::SP_FileDialogDetailedView},
    {"ID_Buscar", "&Buscar ... ", "Buscar", QStyle::SP_FileDialogContentsView},
    {"ID_Salir", "&Salir", "", QStyle::SP_DialogCloseButton},
};
const QString kConsultaEstadoFichas = QStringLiteral("Consulta estado fichas");

}  // namespace

frmEstadoFichas::frmEstadoFichas(cClaseDatosADO& datos, Prompter* prompter, ReportSink* informes, QWidget* parent)
    : QDialog(parent), datos_(datos)
{
    prompter_ = WindowPrompter::givenOrOwn(prompter, this, propio_);
    // A sink of its own is created only when the caller gives none. informes_ points to the one in
    // use without owning it, so a sink given by the caller must outlive its use here.
    if (!informes) informesPropios_ = std::make_unique<WindowReportSink>(this);
    informes_ = informes ? informes : informesPropios_.get();
    // Only the default search: the member is public and can be reassigned after construction, and
    // buscar calls whatever it holds then.
    busca = [this](const QString& origen) { frmQuikFind::Busca(this, origen, datos_, prompter_); };

    // Lives until the constructor ends, so the first load of the grid is covered too.
    const CursorEspera espera;
    herramientas_ = Toolbar::crea(this, {Toolbar::kHerramientasFilas, kHerramientasEstadoFichas},
                                  [this](const QString& id) { pulsaHerramienta(id); }, {.salirEstandar = true});
    Funciones::MenusFilas(this, herramientas_);
    tlbEstadoFichas = Toolbar::creaBarra(this, QStringLiteral("tlbEstadoFichas"));
    tlbEstadoFichas->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // Gives the toolbar buttons short captions without touching the menu texts, which keep their
    // ampersands and dots. Each id must already be in herramientas_, since value() returns null
    // for an unknown one and the result is used at once; the two row actions come from
    // kHerramientasFilas.
    for (const auto& [id, texto] :
         {std::pair{"ID_Atras", "Atrás"}, std::pair{"ID_Imprimir", "Imprimir"}, std::pair{"ID_Buscar", "Buscar"},
          std::pair{"ID_Fila_Anterior", "Fila anterior"}, std::pair{"ID_Fila_Siguiente", "Fila siguiente"}})
        herramientas_.value(QLatin1String(id))->setIconText(QString::fromUtf8(texto));
    Toolbar::agrupa(tlbEstadoFichas, herramientas_,
                    {{"ID_Atras"}, {"ID_Imprimir", "ID_Buscar"}, {"ID_Fila_Anterior", "ID_Fila_Siguiente"}}, false);

    QVBoxLayout* layout =
        WindowFrame::begin(this, Incidencias::kVentanaEstadoFichas, QStringLiteral("Consulta de fichas por estado"),
                           QSize(760, 560), nullptr, tlbEstadoFichas, false);
    QVBoxLayout* cuerpo = WindowFrame::body(layout, QMargins(8, 6, 8, 6));
    auto* arriba = new QHBoxLayout;
    auto* etiqueta = new QLabel(QStringLiteral("Estado:"), this);
    cboEstado = new QComboBox(this);
    cboEstado->setObjectName(QStringLiteral("cboEstado"));
    cboEstado->setMinimumWidth(160);
    cboEstado->setToolTip(QStringLiteral("Estado de las fichas que se muestran"));
    cboEstado->addItems(Incidencias::EstadosConsultaFichas());
    etiqueta->setBuddy(cboEstado);
    arriba->addWidget(etiqueta);
    arriba->addWidget(cboEstado);
    arriba->addStretch(1);
    cuerpo->addLayout(arriba);
    jgrEstadoFichas = new DataGrid(this);
    jgrEstadoFichas->setObjectName(QStringLiteral("jgrEstadoFichas"));
    jgrEstadoFichas->setColumns(
        {{QStringLiteral("CIFNIF"), QStringLiteral("CIF/NIF"), 1400},
         {QStringLiteral("Solicitante"), QStringLiteral("Nombre"), 4800},
         {QStringLiteral("Ficha"), QStringLiteral("Ficha"), 900, Qt::AlignRight | Qt::AlignVCenter},
         {QStringLiteral("ESTADO"), QStringLiteral("Estado"), 1800}});
    jgrEstadoFichas->setPrompter(prompter_);
    jgrEstadoFichas->view()->setSelectionMode(QAbstractItemView::SingleSelection);
    cuerpo->addWidget(jgrEstadoFichas, 1);
    stbEstadoFichas = WindowFrame::statusBar(this, layout, QStringLiteral("stbEstadoFichas"));

    Funciones::InicializaFormulario(this);
    // CargaFichas reads the state from the combo box, so an entry has to be current before the
    // first load.
    cboEstado->setCurrentIndex(0);
    CargaFichas();
    Funciones::ConfiguraJanusGridEx(jgrEstadoFichas);
    // activated is emitted only for a choice made by the user, even of the entry already current,
    // so picking the same state again reloads the grid.
    connect(cboEstado, &QComboBox::activated, this, [this](int) { CargaFichas(); });
}

frmEstadoFichas::~frmEstadoFichas() = default;

void frmEstadoFichas::CargaFichas()
{
    // The query takes the state from this parameter, which therefore has to be set before the grid
    // is loaded.
    datos_.ParamQuery(QStringLiteral("[Estado]"), cboEstado->currentText());
    QString consulta = kConsultaEstadoFichas;
    Funciones::CargaDatosGridEx(jgrEstadoFichas, consulta, numFilas_, numColumnas_, filas_, datos_, *prompter_);
    Funciones::MuestraMensajeBarraEstado(
        stbEstadoFichas,
        SpanishText::count(jgrEstadoFichas->rowCount(), QStringLiteral("ficha"), QStringLiteral("fichas")));
}

void frmEstadoFichas::pulsaHerramienta(const QString& id)
{
    if (id == QLatin1String("ID_Atras") || id == QLatin1String("ID_Salir")) {
        reject();
    } else if (id == QLatin1String("ID_Imprimir")) {
        rptConsultaFichas informe(datos_);
        // The report gets the state chosen at the moment of printing and runs on the database
        // itself, not on the grid's rows.
        informe.Estado = cboEstado->currentText();
        informes_->preview(informe, QStringLiteral("Consulta de fichas por estado"));
    } else if (id == QLatin1String("ID_Buscar")) {
        buscar();
    } else {
        // Any id not handled above is taken as a row movement, so a new tool needs its own branch
        // before this one.
        Funciones::MueveFilaGrid(jgrEstadoFichas, id);
    }
}

void frmEstadoFichas::buscar()
{
    // The state's code comes from the program's own list, never from typed text.
    const int estado = Incidencias::CodigoEstadoFicha(cboEstado->currentText());
    // A negative code means that the text matches no known state, and no search window is opened.
    if (estado < 0) return;
    busca(Incidencias::BusquedaEstadoFichas(estado));
    Funciones::MuestraMensajeBarraEstado(stbEstadoFichas, QString());
    if (!Funciones::HayResultadoBusqueda()) return;
    const QString cif = Funciones::oResultadoBusqueda().value(QStringLiteral("CIF/NIF")).toString();
    // filas_ is indexed by column first: value(0) holds the CIF/NIF of every row, and the index
    // within it is the grid row. A match at index 2 selects the third row; with duplicates the
    // first one wins, and with no match the current row stays. An unfilled array yields an empty
    // list and the loop does not run.
    const QVariantList cifs = filas_.value(0);
    for (int r = 0; r < cifs.size(); ++r)
        if (cifs.at(r).toString() == cif) {
            const CursorEspera espera;
            jgrEstadoFichas->setCurrentRow(r);
            return;
        }
}

void frmEstadoFichas::done(int r)
{
    Funciones::GuardaPosicionFormulario(this);
    QDialog::done(r);
    // Runs after the base class has closed the dialog, whatever the result. The check is needed
    // because calling an empty std::function throws.
    if (alCerrar) alCerrar();
}
