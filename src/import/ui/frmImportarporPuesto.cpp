/*
 * Lists the capture workstations in one grid and passes the selected ones to the import engine in
 * a single call. The constructor builds the frame, fills the grid and ends with nothing selected,
 * so the import action starts disabled. Toolbar ids arrive at pulsaHerramienta, which closes,
 * reloads, imports or moves the current row. The workstation data sits in puestos_, held by
 * column, and a grid row number is also the index into those columns.
 */
#include "import/ui/frmImportarporPuesto.h"

#include <QAction>
#include <QApplication>
#include <QProgressBar>

#include "import/importar_puesto.h"
#include "import/ui/ventana_origen_bd.h"
#include "shell/db/cclasedatosado.h"
#include "shell/text/interaction.h"
#include "shell/text/spanish_text.h"
#include "shell/ui/cargas.h"
#include "shell/ui/cursor_espera.h"
#include "shell/ui/datagrid.h"
#include "shell/ui/formularios.h"
#include "shell/ui/navegacion_filas.h"
#include "shell/ui/progress_bar.h"

namespace {

const Toolbar::Herramienta kHerramientasPorPuesto[] = {
    {"ID_Atras", "Atrás", "Atrás", QStyle::SP_ArrowBack},
    {"ID_Actualizar", "Actuali&zar", "Leer de nuevo los puestos", QStyle::SP_BrowserReload},
    {"ID_Importar", "&Importar", "Importar los puestos seleccionados", QStyle::SP_DialogApplyButton},
    {"ID_Salir", "&Salir", "", QStyle::SP_DialogCloseButton},
};

}  // namespace

frmImportarporPuesto::frmImportarporPuesto(cClaseDatosADO& datos, Prompter* prompter, QWidget* parent)
    : VentanaPuestos(datos, prompter, parent)
{
    const CursorEspera espera;
    // The last argument creates the grid and sets jgrImportar, so this call has to come before the
    // connection below, which uses the grid and the actions.
    creaMarco(QStringLiteral("frmImportarporPuesto"), QStringLiteral("Importar por puesto"), QSize(760, 480),
              kHerramientasPorPuesto,
              {{"ID_Atras"}, {"ID_Actualizar", "ID_Importar"}, {"ID_Fila_Anterior", "ID_Fila_Siguiente"}}, [this] {
                  jgrImportar =
                      ImportarVentanas::creaGridPuestos(this, prompter_, QAbstractItemView::ExtendedSelection);
                  return jgrImportar;
              });
    connect(jgrImportar->view()->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        herramientas_.value(QStringLiteral("ID_Importar"))->setEnabled(!jgrImportar->selectedRows().isEmpty());
    });
    CargaPuestos();
    Funciones::ConfiguraJanusGridEx(jgrImportar);
    // The layout makes a row current: nothing is chosen yet.
    jgrImportar->view()->clearSelection();
}

frmImportarporPuesto::~frmImportarporPuesto() = default;

void frmImportarporPuesto::pulsaHerramienta(const QString& id)
{
    if (id == QLatin1String("ID_Atras") || id == QLatin1String("ID_Salir")) {
        reject();
    } else if (id == QLatin1String("ID_Actualizar")) {
        CargaPuestos();
    } else if (id == QLatin1String("ID_Importar")) {
        ImportarporPuesto();
        // The import shows the bar but does not hide it. Hiding it here also covers the early
        // returns for no selection and for a refused confirmation.
        barTrabajando->setVisible(false);
    } else {
        Funciones::MueveFilaGrid(jgrImportar, id);
    }
}

void frmImportarporPuesto::CargaPuestos()
{
    leePuestos();
    Funciones::MuestraMensajeBarraEstado(
        stbImportar, SpanishText::count(jgrImportar->rowCount(), QStringLiteral("puesto"), QStringLiteral("Puestos")));
    jgrImportar->view()->clearSelection();
    // Clearing a selection that is already empty emits no signal, so the action is disabled here
    // as well.
    herramientas_.value(QStringLiteral("ID_Importar"))->setEnabled(false);
}

void frmImportarporPuesto::ImportarporPuesto()
{
    QList<int> filas = jgrImportar->selectedRows();
    if (filas.isEmpty()) return;
    std::sort(filas.begin(), filas.end());
    const int n = static_cast<int>(filas.size());
    if (!confirmaSeleccion(n, QStringLiteral("puesto"), QStringLiteral("puestos"))) return;
    QList<Importar::PuestoCaptura> puestos;
    // The outer index is the column (0 the name, 2 the path) and the inner one the row.
    for (const int r : filas)
        puestos << Importar::PuestoCaptura{puestos_.value(0).value(r).toString(),
                                           puestos_.value(2).value(r).toString()};
    const CursorEspera espera;
    ProgressBarSink barra(barTrabajando);
    barTrabajando->setVisible(true);
    QList<int> importados;
    Importar::ImportarporPuesto(datos_, *prompter_, barra, puestos, &importados);
    importado_ = true;
    // Marked for as long as the window stays open; M00PGB is not written.
    const int correcto = jgrImportar->columnIndex(QStringLiteral("Correcto"));
    // The engine returns positions in puestos, not grid rows. With rows 2 and 5 selected, filas is
    // {2, 5}, and a returned 1 marks row 5.
    for (const int i : importados) jgrImportar->model()->setValue(filas.at(i), correcto, QStringLiteral("Correcto"));
}
