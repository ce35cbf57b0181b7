/*
 * Shows the area of each crop for the years 2012 to 2016 in a grid and lets the user move through
 * its rows with tools. The caller sets LetCifNif and LetSolicitud before exec, which calls Carga
 * to run the query and fill the grid and status bar. The tools share one handler,
 * pulsaHerramienta, which either closes the window or moves the current row. exec raises a search
 * flag that lives outside the dialog and done lowers it, so the two must stay paired.
 */
#include "declaration/ui/frmPlanExplotacion.h"

#include <QAction>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

#include "shell/db/busqueda.h"
#include "shell/db/cclasedatosado.h"
#include "shell/text/spanish_text.h"
#include "shell/text/tool_state.h"
#include "shell/ui/cargas.h"
#include "shell/ui/datagrid.h"
#include "shell/ui/formularios.h"
#include "shell/ui/herramientas.h"
#include "shell/ui/navegacion_filas.h"

namespace {

// The bar's tools, then those reached from the menus of the row buttons and from the keyboard only; captions alone.
using Toolbar::kSinIcono;
// The id in each entry is what pulsaHerramienta receives. A new one has to be a closing id there
// or be recognised by EsNavegacion, otherwise pressing it does nothing.
constexpr Toolbar::Herramienta kHerramientasPlan[] = {
    {"ID_Primerregistro", "&Primero", "", kSinIcono},
    {"ID_Fila_Anterior", "&Anterior", "", kSinIcono},
    {"ID_Fila_Siguiente", "S&iguiente", "", kSinIcono},
    {"ID_Ultimo", "Últi&mo", "", kSinIcono},
    {"ID_Atras", "A&trás", "", kSinIcono},
    {"ID_Primerafila", "Primera fila", "", kSinIcono},
    {"ID_Anterior", "Anterior", "", kSinIcono},
    {"ID_Filaanterior", "Fila anterior", "", kSinIcono},
    {"ID_Siguiente", "Siguiente", "", kSinIcono},
    {"ID_Siguientefila", "Siguiente fila", "", kSinIcono},
    {"ID_Ultimafila", "Última fila", "", kSinIcono},
    {"ID_Salir", "&Salir", "", kSinIcono},
};

}  // namespace

frmPlanExplotacion::frmPlanExplotacion(cClaseDatosADO& datos, Prompter& prompter, QWidget* parent)
    : QDialog(parent), datos_(datos), prompter_(prompter)
{
    setObjectName(QStringLiteral("frmPlanExplotacion"));
    setWindowTitle(QStringLiteral("Plan de explotación"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    setSizeGripEnabled(true);
    // The actions are created first because the row menus and the bar are both built from this
    // table. The handler gets only the id, so the same action behaves alike from either place.
    herramientas_ = Toolbar::crea(this, kHerramientasPlan, [this](const QString& id) { pulsaHerramienta(id); });
    Funciones::MenusFilas(this, herramientas_);
    tlbPlanExplotacion = Toolbar::creaBarra(this, QStringLiteral("tlbPlanExplotacion"));
    tlbPlanExplotacion->setToolButtonStyle(Qt::ToolButtonTextOnly);
    Toolbar::agrupa(tlbPlanExplotacion, herramientas_,
                    {{"ID_Primerregistro", "ID_Fila_Anterior", "ID_Fila_Siguiente", "ID_Ultimo", "ID_Atras"}}, false);

    jgrPlanExplotacion = new DataGrid(this);
    jgrPlanExplotacion->setObjectName(QStringLiteral("jgrPlanExplotacion"));
    QList<GridColumn> columnas{GridColumn(QStringLiteral("CULTIVO"), QStringLiteral("Cultivo"), 3600)};
    // The year builds both the field and the caption: 2012 gives field A2012 under the title 2012.
    // With the crop that makes six columns; another year also needs its A field in the query.
    for (int anio = 2012; anio <= 2016; ++anio)
        columnas << GridColumn(QStringLiteral("A%1").arg(anio), QString::number(anio), 1200,
                               Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("##,##0.00"));
    jgrPlanExplotacion->setColumns(columnas);
    jgrPlanExplotacion->setPrompter(&prompter_);

    stbPlanExplotacion = new QStatusBar(this);
    stbPlanExplotacion->setObjectName(QStringLiteral("stbPlanExplotacion"));
    stbPlanExplotacion->setSizeGripEnabled(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setMenuBar(tlbPlanExplotacion);
    layout->addWidget(jgrPlanExplotacion, 1);
    layout->addWidget(stbPlanExplotacion);
    resize(760, 420);
}

int frmPlanExplotacion::exec()
{
    // The search dialog looks up the crop by the plan query's bare column name while this window is open.
    Funciones::bPrimerCampoSinTabla() = true;
    Funciones::InicializaFormulario(this);
    Carga();
    return QDialog::exec();
}

// The flag is shared through a reference, so leaving it true would affect searches made after this
// window has closed. Closing by any result passes here.
void frmPlanExplotacion::done(int result)
{
    Funciones::bPrimerCampoSinTabla() = false;
    Funciones::GuardaPosicionFormulario(this);
    QDialog::done(result);
}

// The parameters must be in place before the query is loaded. LetSolicitud is text, and anything
// that is not a number is sent as 0.
void frmPlanExplotacion::Carga()
{
    datos_.ParamQuery(QStringLiteral("[CIFNIF]"), LetCifNif);
    datos_.ParamQuery(QStringLiteral("[Solicitud]"), LetSolicitud.toInt());
    QString consulta = QStringLiteral("[Consulta Linea P17]");
    int filas = 0, columnas = 0;
    Funciones::CargaDatosGridEx(jgrPlanExplotacion, consulta, filas, columnas, filas_, datos_, prompter_);
    Funciones::ConfiguraJanusGridEx(jgrPlanExplotacion);
    // The count is taken from the grid after loading, so it tells the rows the user actually has.
    Funciones::MuestraMensajeBarraEstado(
        stbPlanExplotacion,
        SpanishText::count(jgrPlanExplotacion->rowCount(), QStringLiteral("registro"), QStringLiteral("registros")));
    Funciones::MuestraUsuarioBarraEstado(stbPlanExplotacion);
}

// Both closing ids end with accept; there is nothing to save or discard in this window.
void frmPlanExplotacion::pulsaHerramienta(const QString& id)
{
    if (id == QLatin1String("ID_Atras") || id == QLatin1String("ID_Salir")) {
        accept();
        return;
    }
    if (!Funciones::EsNavegacion(id)) return;
    // Movement follows the rows as the grid shows them.
    QList<int> orden;
    for (QModelIndex i = jgrPlanExplotacion->model()->firstDataIndex(); i.isValid();
         i = jgrPlanExplotacion->view()->indexBelow(i))
        if (jgrPlanExplotacion->model()->dataRow(i) >= 0) orden << jgrPlanExplotacion->model()->dataRow(i);
    // Positions in orden are not data rows. With the rows shown as 4, 0, 3 and row 0 current, the
    // position passed is 1; an answer of 2 selects orden.at(2), row 3. indexOf gives -1 when the
    // current row is not among those shown.
    const int destino = Funciones::MoverRegistro(id, static_cast<int>(orden.indexOf(jgrPlanExplotacion->currentRow())),
                                                 static_cast<int>(orden.size()));
    // A negative answer means no move, and the test also keeps at() from being called with it.
    if (destino >= 0) jgrPlanExplotacion->setCurrentRow(orden.at(destino));
}
