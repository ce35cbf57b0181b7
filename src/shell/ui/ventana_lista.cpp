/*
 * Gives list windows a common base: tools and menu, a grid of rows found by an applicant's number,
 * and actions on those rows. A derived window calls creaRejilla before buscar, notas or
 * vaAlSolicitanteActual, since these work on the grid and the column it sets. filaDe turns a
 * number into a row for both the search and the jump to the session's current applicant.
 */
#include "shell/ui/ventana_lista.h"

#include <QAction>
#include <QMenuBar>
#include <QToolBar>

#include "shell/session/listas.h"
#include "shell/session/sesion.h"
#include "shell/ui/datagrid.h"
#include "shell/ui/formularios.h"
#include "shell/ui/frmNotas.h"
#include "shell/ui/frmQuikFind.h"
#include "shell/ui/navegacion_filas.h"
#include "shell/ui/printer_choice_dialog.h"
#include "shell/ui/window_prompter.h"

VentanaLista::VentanaLista(cClaseDatosADO& datos, Prompter* prompter, PrinterChoice* impresora, QWidget* parent)
    : QDialog(parent), datos_(datos)
{
    prompter_ = WindowPrompter::givenOrOwn(prompter, this, prompterPropio_);
    // A chooser is made and owned here only when none is given; a given one stays the caller's and
    // has to outlive its use by this window.
    if (!impresora) impresoraPropia_ = std::make_unique<DialogPrinterChoice>(this);
    impresora_ = impresora ? impresora : impresoraPropia_.get();
    busca = [this](const QString& origen) { return BuscaCifNif(this, datos_, prompter_, origen); };
    muestraNotas = [this](const QString& cifNif, const QString& nombre) {
        frmNotas::Muestra(this, datos_, prompter_, cifNif, nombre);
    };
}

VentanaLista::~VentanaLista() = default;

std::pair<QMenuBar*, QToolBar*> VentanaLista::montaHerramientas(
    std::span<const Toolbar::Herramienta> tabla, const std::function<void(const QString&)>& pulsada,
    const QString& nombreMenu, const QString& nombreBarra, std::initializer_list<const char*> alSeleccionar,
    std::initializer_list<std::pair<const char*, const char*>> textos,
    std::initializer_list<std::initializer_list<const char*>> grupos)
{
    herramientas_ = Toolbar::crea(this, {Toolbar::kHerramientasFilas, tabla}, pulsada, {.salirEstandar = true});
    // Null for an identifier that no tool has, so textos and alSeleccionar may name created tools
    // only.
    const auto h = [this](const char* id) { return herramientas_.value(QLatin1String(id)); };
    Funciones::MenusFilas(this, herramientas_);
    h("ID_Buscar")->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_B));

    QMenuBar* menu = Toolbar::menuLista(this, nombreMenu, herramientas_, alSeleccionar, {"ID_Buscar", "ID_Actualizar"});

    QToolBar* barra = Toolbar::creaBarra(this, nombreBarra);
    barra->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    for (const auto& [id, texto] : textos) h(id)->setIconText(QString::fromUtf8(texto));
    Toolbar::agrupa(barra, herramientas_, grupos, false);
    for (const char* id : alSeleccionar) h(id)->setEnabled(false);
    return {menu, barra};
}

DataGrid* VentanaLista::creaRejilla(QWidget* padre, const QString& nombre, const QList<GridColumn>& columnas,
                                    int columnaCif)
{
    auto* rejilla = new DataGrid(padre);
    // rejilla_ does not own the grid, its parent widget does; a second call would turn the other
    // methods to the newer grid.
    rejilla_ = rejilla;
    columnaCif_ = columnaCif;
    rejilla->setObjectName(nombre);
    rejilla->setColumns(columnas);
    rejilla->setPrompter(prompter_);
    rejilla->setMaxGroups(4, QStringLiteral("Sólo se permite agrupar por cuatro campos diferentes"));
    rejilla->view()->setSelectionMode(QAbstractItemView::ExtendedSelection);
    return rejilla;
}

int VentanaLista::filaDe(const QString& cifNif) const
{
    if (cifNif.isEmpty()) return -1;
    // Row by row, by exact text: with duplicates the first row wins, and a number not listed gives
    // -1.
    for (int f = 0; f < rejilla_->rowCount(); ++f)
        if (rejilla_->model()->value(f, columnaCif_).toString() == cifNif) return f;
    return -1;
}

void VentanaLista::buscar(QStatusBar* barra)
{
    const QString cif = busca(Funciones::kBusquedaSolicitantes);
    Funciones::MuestraMensajeBarraEstado(barra, QString());
    // A search without a match leaves the current row as it was; the grid takes the focus either
    // way.
    if (const int f = filaDe(cif); f >= 0) rejilla_->setCurrentRow(f);
    rejilla_->view()->setFocus();
}

void VentanaLista::notas(int fila)
{
    if (fila < 0) return;
    Funciones::NotasSolicitante(datos_, *prompter_, rejilla_->model()->value(fila, columnaCif_).toString(),
                                objectName(), muestraNotas);
}

void VentanaLista::vaAlSolicitanteActual(bool arriba)
{
    const int f = filaDe(Sesion.sCifNifActual);
    if (f < 0) return;
    rejilla_->setCurrentRow(f);
    // f counts data rows, so it is turned into a model index before the view can scroll to it.
    if (arriba) rejilla_->view()->scrollTo(rejilla_->model()->indexOfDataRow(f), QAbstractItemView::PositionAtTop);
}

void VentanaLista::reject()
{
    // Saved while the window is still up. QDialog brings Escape and the title bar's close button
    // here too, so those ways out keep the position as well.
    Funciones::GuardaPosicionFormulario(this);
    QDialog::reject();
}
