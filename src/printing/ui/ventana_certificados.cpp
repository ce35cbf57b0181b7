/*
 * Lists the rows that may be certified and prints a certificate for each one the user selects. The
 * constructor builds the tools, grid and bars and then loads through CargaLista, and tool clicks
 * are told apart by id in tlbImprimir_ToolClick. The query result stays in filas_, by column and
 * then row; seleccion_ holds row numbers into it, so a reload has to reset both. cambiaSeleccion
 * keeps the order of selection, and Imprimir hands the rows over in that order.
 */
#include "printing/ui/ventana_certificados.h"

#include <QAction>
#include <QApplication>
#include <QItemSelectionModel>
#include <QMenuBar>
#include <QProgressBar>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

#include "shell/session/listas.h"
#include "shell/session/sesion.h"
#include "shell/text/interaction.h"
#include "shell/ui/cursor_espera.h"
#include "shell/ui/datagrid.h"
#include "shell/ui/formularios.h"
#include "shell/ui/herramientas.h"
#include "shell/ui/navegacion_filas.h"
#include "shell/ui/progress_bar.h"
#include "shell/ui/window_frame.h"

namespace {

// The ids are the link between the tools and the code: tlbImprimir_ToolClick compares them as text
// and herramientas_ is looked up by them, so a renamed id has to change in those places too.
const Toolbar::Herramienta kHerramientasCertificados[] = {
    {"ID_Imprimir", "&Imprimir ...", "Imprimir", QStyle::SP_FileDialogDetailedView},
    {"ID_Actualizar", "Actuali&zar", "Actualizar filas", QStyle::SP_BrowserReload},
    {"ID_Buscar", "&Buscar ... ", "Buscar", QStyle::SP_FileDialogContentsView},
    {"ID_Notas", "&Notas", "Notas", QStyle::SP_FileDialogInfoView},
    {"ID_Atras", "Atrás", "Atrás", QStyle::SP_ArrowBack},
    {"ID_Salir", "&Salir", "", QStyle::SP_DialogCloseButton},
};

QList<GridColumn> columnasCertificados()
{
    // The kCer constants index this list and also filas_ in Imprimir, so the columns here have to
    // stay in the order of the query's columns.
    QList<GridColumn> c = {
        {QStringLiteral("CIF/NIF"), QStringLiteral("CIF / NIF"), 1250},
        {QStringLiteral("SOLICITANTE"), QStringLiteral("Solicitante"), 4200},
        {QStringLiteral("SOLICITUD"), QStringLiteral("Solic."), 700, Qt::AlignRight | Qt::AlignVCenter},
        {QStringLiteral("DC"), QStringLiteral("DC"), 900, Qt::AlignRight | Qt::AlignVCenter},
        {QStringLiteral("Expediente"), QStringLiteral("Expediente"), 1500},
        {QStringLiteral("EstPac"), QStringLiteral("EstPac"), 700},
        {QStringLiteral("FecPac"), QStringLiteral("FecPac"), 1500},
    };
    // Hidden but still loaded: Imprimir reads the date of each selected row from filas_.
    c[Impresion::kCerEstado].visible = false;
    c[Impresion::kCerFecha].visible = false;
    c[Impresion::kCerSolicitante].textTip = true;
    return c;
}

}  // namespace

VentanaCertificados::VentanaCertificados(Impresion::CertificadoDe tipo, cClaseDatosADO& datos, Prompter* prompter,
                                         PrinterChoice* impresora, QWidget* parent)
    : VentanaLista(datos, prompter, impresora, parent), tipo_(tipo)
{
    const CursorEspera espera;
    creaHerramientas();
    QVBoxLayout* layout =
        WindowFrame::begin(this, Impresion::NombreVentanaCertificados(tipo_), QStringLiteral("Imprimir"),
                           QSize(940, 600), mnuImprimir, tlbImprimir, false);
    QVBoxLayout* cuerpo = WindowFrame::body(layout, QMargins(8, 6, 8, 4));
    jgrImprimir = creaRejilla(this, QStringLiteral("jgrImprimir"), columnasCertificados(), Impresion::kCerCifNif);
    jgrImprimir->setLastColumnFills(true);
    cuerpo->addWidget(jgrImprimir, 1);
    barTrabajando = new QProgressBar(this);
    barTrabajando->setObjectName(QStringLiteral("barTrabajando"));
    barTrabajando->setVisible(false);
    cuerpo->addWidget(barTrabajando);
    lblMensajes = WindowFrame::helpLine(this, layout, 1, 8);
    stbImprimir = WindowFrame::statusBar(this, layout, QStringLiteral("stbImprimir"));
    Funciones::InicializaFormulario(this);
    Funciones::MuestraUsuarioBarraEstado(stbImprimir, Sesion.sNombreUsuario);
    // The connection belongs to the view's present selection model. Qt gives a view a new one when
    // its model is replaced, and the handler would then no longer be called.
    connect(jgrImprimir->view()->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { cambiaSeleccion(); });
    // Loads only now because it writes to the grid, the status bar and the tools, which must all
    // exist.
    CargaLista();
    Funciones::ConfiguraJanusGridEx(jgrImprimir);
    // Repeated after the grid is configured, so the window opens with no row selected.
    jgrImprimir->view()->clearSelection();
}

VentanaCertificados::~VentanaCertificados() = default;

void VentanaCertificados::creaHerramientas()
{
    // The two ID_Fila tools are not in kHerramientasCertificados; their ids match no name in
    // tlbImprimir_ToolClick and so reach Navegar.
    std::tie(mnuImprimir, tlbImprimir) =
        montaHerramientas(kHerramientasCertificados, [this](const QString& id) { tlbImprimir_ToolClick(id); },
                          QStringLiteral("mnuImprimir"), QStringLiteral("tlbImprimir"), {"ID_Imprimir", "ID_Notas"},
                          {{"ID_Atras", "Atrás"},
                           {"ID_Imprimir", "Imprimir"},
                           {"ID_Actualizar", "Actualizar"},
                           {"ID_Buscar", "Buscar"},
                           {"ID_Notas", "Notas"},
                           {"ID_Fila_Anterior", "Fila anterior"},
                           {"ID_Fila_Siguiente", "Fila siguiente"}},
                          {{"ID_Atras"},
                           {"ID_Imprimir", "ID_Notas"},
                           {"ID_Actualizar", "ID_Buscar"},
                           {"ID_Fila_Anterior", "ID_Fila_Siguiente"}});
}

// Serves both the opening and "Actualizar". A failed query is reported but does not end the
// method: the grid, count and selection are still reset from what the query left in filas.
void VentanaCertificados::CargaLista()
{
    const CursorEspera espera;
    QString consulta = Impresion::ConsultaCertificados(tipo_);
    Funciones::RowArray filas;
    if (Error e = Funciones::CargaDatosArray(datos_, consulta, filas))
        prompter_->reportError(e.at(objectName(), QStringLiteral("CargaLista")));
    filas_ = filas;
    // The outer list is of columns, so the rows are counted in the first one: 7 columns of 20
    // values give 20 rows. The check comes first because first() must not be called on an empty
    // list.
    numFilas_ = filas_.isEmpty() ? 0 : int(filas_.first().size());
    jgrImprimir->setRows(filas_, numFilas_);
    Funciones::MuestraMensajeBarraEstado(stbImprimir, Funciones::TextoSolicitudes(numFilas_));
    jgrImprimir->view()->clearSelection();
    // The old row numbers mean nothing in the new list. They are cleared here, and the tools
    // disabled, without waiting for cambiaSeleccion, since Qt sends no selectionChanged when a
    // model is reset.
    seleccion_.clear();
    herramientas_.value(QStringLiteral("ID_Imprimir"))->setEnabled(false);
    herramientas_.value(QStringLiteral("ID_Notas"))->setEnabled(false);
}

// Merges the grid's selection into the remembered one. With 4, 1 remembered and 1, 4, 7 now
// selected the result is 4, 1, 7; if 4 is then deselected, 1, 7 remains.
void VentanaCertificados::cambiaSeleccion()
{
    // The rows still selected keep their order; the new ones follow.
    const QList<int> ahora = jgrImprimir->selectedRows();
    QList<int> nueva;
    for (int f : std::as_const(seleccion_))
        if (ahora.contains(f)) nueva << f;
    for (int f : ahora)
        if (!nueva.contains(f)) nueva << f;
    seleccion_ = nueva;
    const Impresion::HerramientasCertificado h = Impresion::EstadoHerramientas(int(seleccion_.size()));
    herramientas_.value(QStringLiteral("ID_Imprimir"))->setEnabled(h.imprimir);
    herramientas_.value(QStringLiteral("ID_Notas"))->setEnabled(h.notas);
}

void VentanaCertificados::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Qt sends a show event each time the window is shown again; the flag limits the move to the
    // first, so later ones leave the user's position alone.
    if (activada_) return;
    activada_ = true;
    vaAlSolicitanteActual(true);
}

void VentanaCertificados::Imprimir()
{
    if (seleccion_.isEmpty()) return;
    QList<Impresion::FilaCertificado> filas;
    for (int f : std::as_const(seleccion_)) {
        // value() gives an empty QVariant for a column or row out of range, where at() would
        // assert.
        const auto v = [&](int c) { return filas_.value(c).value(f); };
        filas.append({v(Impresion::kCerCifNif).toString(), v(Impresion::kCerSolicitante).toString(),
                      v(Impresion::kCerNumero), v(Impresion::kCerDC), v(Impresion::kCerExpediente),
                      v(Impresion::kCerFecha)});
    }
    barTrabajando->setValue(0);
    barTrabajando->setVisible(true);
    {
        // The inner block ends the life of the sink before the bar it drives is hidden.
        ProgressBarSink barra(barTrabajando);
        (void)Impresion::ImprimirCertificados({datos_, *prompter_, barra, *impresora_}, tipo_, filas);
    }
    barTrabajando->setVisible(false);
    herramientas_.value(QStringLiteral("ID_Imprimir"))->setEnabled(!seleccion_.isEmpty());
}

void VentanaCertificados::Navegar(const QString& id) { Funciones::MueveFilaGrid(jgrImprimir, id); }

void VentanaCertificados::tlbImprimir_ToolClick(const QString& id)
{
    if (id == QLatin1String("ID_Atras") || id == QLatin1String("ID_Salir")) {
        reject();
    } else if (id == QLatin1String("ID_Imprimir")) {
        Imprimir();
    } else if (id == QLatin1String("ID_Actualizar")) {
        CargaLista();
    } else if (id == QLatin1String("ID_Buscar")) {
        buscar(stbImprimir);
    } else if (id == QLatin1String("ID_Notas")) {
        // The one selected row (the tool is enabled only then).
        notas(seleccion_.size() == 1 ? seleccion_.first() : jgrImprimir->currentRow());
    } else {
        // Any id not named above is taken as a row movement, so a new tool needs its own branch
        // before this one.
        Navegar(id);
    }
}
