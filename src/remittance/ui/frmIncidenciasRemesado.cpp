/*
 * Shows the incidences found while making a remittance and prints them as a report. SetIncidencias
 * keeps the list it is given and turns it into grid rows; the print tool builds the report from
 * that same kept list, so paper and window have the same source. The constructor starts with an
 * empty list, and the caller passes the real one afterwards.
 */
#include "remittance/ui/frmIncidenciasRemesado.h"

#include <QAction>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

#include "remittance/rptincidenciasremesas.h"
#include "shell/ui/datagrid.h"
#include "shell/ui/formularios.h"
#include "shell/ui/herramientas.h"
#include "shell/ui/texto_completo.h"
#include "shell/ui/window_frame.h"
#include "shell/ui/window_report_sink.h"

namespace {

// The ids are compared as text in pulsaHerramienta and looked up by the constructor, so a change
// here has to be made there too.
const Toolbar::Herramienta kHerramientasIncidencias[] = {
    {"ID_Imprimir", "&Imprimir ...", "Imprimir", QStyle::SP_FileDialogDetailedView},
    {"ID_Atras", "&Atrás", "Atrás", QStyle::SP_ArrowBack},
};

}  // namespace

frmIncidenciasRemesado::frmIncidenciasRemesado(ReportSink* informes, QWidget* parent) : QDialog(parent)
{
    // Without a sink from the caller the window makes its own and owns it; informes_ points to
    // whichever is in use and never owns it.
    if (!informes) informesPropios_ = std::make_unique<WindowReportSink>(this);
    informes_ = informes ? informes : informesPropios_.get();
    herramientas_ = Toolbar::crea(this, kHerramientasIncidencias, [this](const QString& id) { pulsaHerramienta(id); });
    tlbIncidencias = Toolbar::creaBarra(this, QStringLiteral("tlbIncidencias"));
    tlbIncidencias->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    herramientas_.value(QStringLiteral("ID_Imprimir"))->setIconText(QStringLiteral("Imprimir"));
    herramientas_.value(QStringLiteral("ID_Atras"))->setIconText(QStringLiteral("Atrás"));
    Toolbar::agrupa(tlbIncidencias, herramientas_, {{"ID_Atras", "ID_Imprimir"}}, false);
    QVBoxLayout* layout = WindowFrame::begin(this, QStringLiteral("frmIncidenciasRemesado"),
                                             QStringLiteral("Incidencias en el proceso de Remesado"), QSize(760, 420),
                                             nullptr, tlbIncidencias, false);
    jgrIncidencias = new DataGrid(this);
    jgrIncidencias->setObjectName(QStringLiteral("jgrIncidencias"));
    QList<GridColumn> columnas = {{QStringLiteral("CifNif"), QStringLiteral("CIF/NIF"), 1300},
                                  {QStringLiteral("Solicitud"), QStringLiteral("Solicitud"), 1000, Qt::AlignCenter},
                                  {QStringLiteral("Incidencia"), QStringLiteral("Incidencia"), 2000}};
    // An incidence says what to do about it: its whole text is read at the window's size, wrapped in the width the
    // other columns leave (never less than its own, however narrow the window).
    columnas[2].wrap = true;
    jgrIncidencias->setColumns(columnas);
    // Grouping is not offered here, unlike in the certificate window.
    jgrIncidencias->setGroupBoxVisible(false);
    jgrIncidencias->setLastColumnFills(true);
    jgrIncidencias->view()->setSelectionMode(QAbstractItemView::SingleSelection);
    QVBoxLayout* cuerpo = WindowFrame::body(layout, QMargins(8, 6, 8, 6));
    cuerpo->addWidget(jgrIncidencias, 1);
    // The column is looked up by its name, so this has to come after setColumns. It goes under the
    // grid, in the same layout.
    cuerpo->addWidget(
        new TextoCompleto(jgrIncidencias->view(), jgrIncidencias->columnIndex(QStringLiteral("Incidencia")), this));
    stbIncidencias = WindowFrame::statusBar(this, layout, QStringLiteral("stbIncidencias"));
    Funciones::MuestraUsuarioBarraEstado(stbIncidencias);
    Funciones::InicializaFormulario(this);
    // Called last, once the grid exists, so that the window opens with its columns in place and no
    // rows.
    SetIncidencias({});
}

// Kept out of the header so that the sink's complete type is known when the unique_ptr deletes it.
frmIncidenciasRemesado::~frmIncidenciasRemesado() = default;

void frmIncidenciasRemesado::SetIncidencias(const QList<Remesar::IncidenciaRemesa>& incidencias)
{
    // The original list is kept besides the grid's rows because the report takes incidences, not
    // cells.
    incidencias_ = incidencias;
    const ReportRows r = Remesar::FilasIncidencias(incidencias, true);
    // The report rows go by row and column, the grid's by column first, so the loop turns them
    // round: two incidences in three columns become three lists of two values. With no incidences
    // the lists exist but are empty.
    Funciones::RowArray filas(r.columns().size());
    for (int f = 0; f < r.size(); ++f)
        for (int c = 0; c < filas.size(); ++c) filas[c] << r.value(f, c);
    jgrIncidencias->setRows(filas, r.size());
}

void frmIncidenciasRemesado::pulsaHerramienta(const QString& id)
{
    if (id == QLatin1String("ID_Atras")) {
        reject();
    } else if (id == QLatin1String("ID_Imprimir")) {
        // A new report is made for each print, so nothing from an earlier preview is carried over.
        rptIncidenciasRemesas informe;
        informe.SetIncidencias(incidencias_);
        informes_->preview(informe, QStringLiteral("Informe de Incidencias en el Proceso de Remesado"));
    }
}

void frmIncidenciasRemesado::reject()
{
    // Saved before the dialog closes, whether by Atrás, Escape or the close button.
    Funciones::GuardaPosicionFormulario(this);
    QDialog::reject();
}
