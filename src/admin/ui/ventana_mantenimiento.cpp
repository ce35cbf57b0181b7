/*
 * Gives maintenance windows their shared frame, with toolbar, grid, status bar and movement
 * between records, and leaves reading, saving and deleting a record to the derived class. Tools
 * and grid keys meet in pulsaHerramienta, while a change of row leads to CargaDatos, which should
 * finish through FinCarga so that the tools match the record. modificado_ marks unsaved edits, and
 * preguntaSalir asks about them before the window moves on; recargando_ keeps row changes from
 * loading records while the list is being replaced. A derived constructor builds its boxes first
 * and then calls Inicia.
 */
#include "admin/ui/ventana_mantenimiento.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "admin/mantenimiento.h"
#include "shell/db/busqueda.h"
#include "shell/session/sesion.h"
#include "shell/text/interaction.h"
#include "shell/text/tool_state.h"
#include "shell/ui/cursor_espera.h"
#include "shell/ui/datagrid.h"
#include "shell/ui/formularios.h"
#include "shell/ui/frmQuikFind.h"
#include "shell/ui/herramientas.h"
#include "shell/ui/navegacion_filas.h"
#include "shell/ui/iconos.h"
#include "shell/ui/window_frame.h"
#include "shell/ui/window_prompter.h"

namespace {

const Toolbar::Herramienta kHerramientasLista[] = {
    {"ID_Atras", "A&trás", "Volver", QStyle::SP_ArrowBack},
};

}  // namespace

// Builds the frame but loads nothing, since the derived class's overrides cannot be reached from
// here; Inicia does the loading.
VentanaMantenimiento::VentanaMantenimiento(cClaseDatosADO& datos, Prompter* prompter, QWidget* parent,
                                           const QString& nombre, const QString& titulo, const QString& barra,
                                           const QString& rejilla, const QList<GridColumn>& columnas,
                                           const QString& consulta, const QString& busqueda)
    : QDialog(parent), datos_(datos), consulta_(consulta), busqueda_(busqueda)
{
    prompter_ = WindowPrompter::givenOrOwn(prompter, this, propio_);
    creaHerramientas(barra);
    QVBoxLayout* layout = WindowFrame::begin(this, nombre, titulo, QSize(860, 620), nullptr, tlb_, false);

    cuerpo_ = WindowFrame::body(layout, QMargins(8, 6, 8, 4));
    cuerpo_->setSpacing(6);
    grid_ = new DataGrid(this);
    grid_->setObjectName(rejilla);
    grid_->setColumns(columnas);
    grid_->setPrompter(prompter_);
    grid_->view()->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->view()->installEventFilter(this);
    cuerpo_->addWidget(grid_, 1);

    lblMensajes = WindowFrame::helpLine(this, layout, 1, 8);
    // Swaps the three-letter prefix: tlbUsuarios becomes stbUsuarios.
    stb_ = WindowFrame::statusBar(this, layout, barra.mid(3).prepend(QStringLiteral("stb")));
    Funciones::MuestraUsuarioBarraEstado(stb_);

    // Replacing the rows can move the current row as well; the flag stops that from reading a
    // record out of a half-changed list.
    connect(grid_, &DataGrid::currentRowChanged, this, [this](int) {
        if (!recargando_) CargaDatos();
    });
}

VentanaMantenimiento::~VentanaMantenimiento() = default;

void VentanaMantenimiento::creaHerramientas(const QString& barra)
{
    tlb_ = Toolbar::creaBarra(this, barra);
    herramientas_ = Toolbar::crea(
        this, {Toolbar::kHerramientasEdicion, Toolbar::kHerramientasFilas, kHerramientasLista},
        [this](const QString& id) { pulsaHerramienta(id); }, {.salirEstandar = true, .ayudaDelTexto = true});
    auto h = [this](const char* id) { return herramientas_.value(QString::fromLatin1(id)); };
    Toolbar::atajosEdicion(herramientas_);
    Funciones::MenusFilas(this, herramientas_);
    Toolbar::agrupa(tlb_, herramientas_,
                    {{"ID_Guardar_Cerrar", "ID_Guardar_Nuevo", "ID_Deshacer"},
                     {"ID_Insertarnuevo", "ID_Borrar"},
                     {"ID_Buscar", "ID_Actualizar"},
                     {"ID_Primerregistro", "ID_Fila_Anterior", "ID_Fila_Siguiente", "ID_Ultimo"},
                     {"ID_Imprimir"}},
                    false);
    // The stretching spacer pushes the back and exit tools to the far end of the bar.
    auto* espacio = new QWidget(tlb_);
    espacio->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    tlb_->addWidget(espacio);
    tlb_->addAction(h("ID_Atras"));
    tlb_->addAction(h("ID_Salir"));
}

// Listens only to signals that Qt sends for user actions, so filling the boxes from code does not
// count as a change. The search goes through all nested children, and plain push buttons are left
// out because they are not checkable.
void VentanaMantenimiento::conectaCambios(QWidget* marco)
{
    for (QLineEdit* e : marco->findChildren<QLineEdit*>())
        connect(e, &QLineEdit::textEdited, this, [this] { MarcaModificado(); });
    for (QComboBox* c : marco->findChildren<QComboBox*>())
        connect(c, &QComboBox::activated, this, [this] { MarcaModificado(); });
    for (QAbstractButton* b : marco->findChildren<QAbstractButton*>())
        if (b->isCheckable()) connect(b, &QAbstractButton::clicked, this, [this] { MarcaModificado(); });
}

// First load, to be called once the derived class has its boxes. The flags are reset before
// CargaDatos, which then sets the tools for the first record.
void VentanaMantenimiento::Inicia()
{
    CursorEspera espera;
    Funciones::InicializaFormulario(this);
    CargaLista();
    Funciones::ConfiguraJanusGridEx(grid_);
    espera.quita();
    modificado_ = false;
    nuevo_ = false;
    CargaDatos();
}

// State 1 means unsaved edits: undo and both save tools on, insert off. State 2 is the reverse.
// Any other value leaves those alone and sets delete and print from nuevo_, so that flag must be
// up to date before the call.
void VentanaMantenimiento::Estado(int estado)
{
    auto on = [this](const char* id, bool v) {
        if (QAction* a = herramientas_.value(QString::fromLatin1(id))) a->setEnabled(v);
    };
    switch (estado) {
    case 1:
    case 2: {
        const bool m = estado == 1;
        modificado_ = m;
        for (const char* id : {"ID_Deshacer", "ID_Guardar_Nuevo", "ID_Guardar_Cerrar"}) on(id, m);
        on("ID_Insertarnuevo", !m);
        break;
    }
    default:
        on("ID_Borrar", !nuevo_);
        on("ID_Imprimir", !nuevo_);
        break;
    }
}

// Runs on every keystroke, so it stops early once the record is marked.
void VentanaMantenimiento::MarcaModificado()
{
    if (modificado_) return;
    Estado(1);
}

// The data is held by column and then by row, so the row count is the length of the first column.
// When the query fails, the error is reported and the previous list stays in the grid.
void VentanaMantenimiento::CargaLista()
{
    recargando_ = true;
    QString nombre = consulta_;
    Funciones::RowArray filas;
    if (Error e = Funciones::CargaDatosArray(datos_, nombre, filas)) {
        prompter_->reportError(e.at(objectName(), QStringLiteral("CargaLista")));
    } else {
        lista_ = filas;
    }
    const int n = lista_.isEmpty() ? 0 : static_cast<int>(lista_.first().size());
    grid_->setRows(lista_, n);
    recargando_ = false;
    Funciones::MuestraMensajeBarraEstado(stb_, Administracion::TextoRegistros(n));
}

// Selects the first row with this code and leaves the selection alone when there is none. The
// result is a row of the data, not a position on screen.
bool VentanaMantenimiento::VaACodigo(const QString& codigo)
{
    if (lista_.size() <= columnaCodigo_) return false;
    const QVariantList& codigos = lista_.at(columnaCodigo_);
    int fila = -1;
    for (int i = 0; i < codigos.size() && fila < 0; ++i)
        if (codigos.at(i).toString() == codigo) fila = i;
    if (fila < 0) return false;
    grid_->setCurrentRow(fila);
    return true;
}

QString VentanaMantenimiento::codigoActual() const
{
    if (lista_.size() <= columnaCodigo_ || grid_->currentRow() < 0) return {};
    return lista_.at(columnaCodigo_).value(grid_->currentRow()).toString();
}

// True means the caller may go on. Accepting clears the flag, so a later step of the same action
// does not ask again.
bool VentanaMantenimiento::preguntaSalir()
{
    if (!modificado_) return true;
    if (!Funciones::ConfirmaSalirSinGuardar(*prompter_)) return false;
    modificado_ = false;
    return true;
}

// Without a record the panel becomes a new one. NuevoRegistro has to run before Estado(0), which
// reads the new-record flag to decide on delete and print.
void VentanaMantenimiento::FinCarga(bool leida)
{
    if (leida) {
        SetNuevo(false);
        Estado(2);
        Estado(0);
    } else {
        NuevoRegistro();
        Estado(0);
        Estado(2);
    }
    Limpia();
}

void VentanaMantenimiento::pulsaHerramienta(const QString& id)
{
    // The Delete and Insert keys arrive here without passing through the action, so a disabled
    // tool has to be stopped at this point.
    if (QAction* a = herramientas_.value(id); a && !a->isEnabled()) return;
    if (id == QLatin1String("ID_Insertarnuevo")) {
        if (!PuedeInsertar() || !preguntaSalir()) return;
        NuevoRegistro();
        Estado(0);
        Estado(2);
        if (QWidget* c = campoCodigo()) c->setFocus();
    } else if (id == QLatin1String("ID_Guardar_Nuevo") || id == QLatin1String("ID_Guardar_Cerrar")) {
        guarda(id == QLatin1String("ID_Guardar_Nuevo"));
    } else if (id == QLatin1String("ID_Deshacer")) {
        // A new record has no row to read back, so undo empties the boxes; an existing one is read
        // again from the database.
        if (nuevo_) {
            NuevoRegistro();
            Estado(2);
        } else {
            CargaDatos();
        }
    } else if (id == QLatin1String("ID_Borrar")) {
        borra();
    } else if (id == QLatin1String("ID_Buscar")) {
        busca();
    } else if (id == QLatin1String("ID_Actualizar")) {
        refresca();
    } else if (id == QLatin1String("ID_Imprimir")) {
        Imprimir();
    } else if (id == QLatin1String("ID_Atras") || id == QLatin1String("ID_Salir")) {
        reject();
    } else if (Funciones::EsNavegacion(id)) {
        navega(id);
    }
}

// Saves, reloads the list and selects the saved row by its code, since a new or renamed record may
// now sit at another row number.
void VentanaMantenimiento::guarda(bool yNuevo)
{
    if (!Funciones::ValidarControles()) return;
    // The code box's own check runs when it loses the focus; the save runs the checks again in the core.
    if (!Guardar()) return;
    nuevo_ = nuevo_ && SigueNuevo();
    recargando_ = true;
    CargaLista();
    VaACodigo(codigoGuardado());
    recargando_ = false;
    Estado(2);
    Estado(0);
    if (yNuevo) {
        NuevoRegistro();
        modificado_ = false;
        if (QWidget* c = campoCodigo()) c->setFocus();
    }
}

void VentanaMantenimiento::borra()
{
    QApplication::beep();
    const QString codigo = codigoActual();
    if (Borrar(codigo)) {
        recargando_ = true;
        const int fila = grid_->currentRow();
        CargaLista();
        // Keeps the same row number, or takes the last row if the deleted one was last: with five
        // rows, deleting row 4 leaves four and selects 3, while deleting row 1 selects the row
        // that followed it.
        if (grid_->rowCount() > 0) grid_->setCurrentRow(qMin(fila, grid_->rowCount() - 1));
        recargando_ = false;
    }
    Funciones::MuestraMensajeBarraEstado(stb_, Administracion::TextoRegistros(grid_->rowCount()));
    CargaDatos();
}

// Builds the list of data rows in display order and moves within it. If the grid shows rows 2, 0,
// 1 and row 0 is current, the position is 1, and moving to position 2 selects data row 1.
void VentanaMantenimiento::navega(const QString& id)
{
    if (!preguntaSalir()) return;
    // Movement follows the rows as the grid shows them.
    QList<int> orden;
    for (QModelIndex i = grid_->model()->firstDataIndex(); i.isValid(); i = grid_->view()->indexBelow(i))
        if (grid_->model()->dataRow(i) >= 0) orden << grid_->model()->dataRow(i);
    const int actual = static_cast<int>(orden.indexOf(grid_->currentRow()));
    const int destino = Funciones::MoverRegistro(id, actual, static_cast<int>(orden.size()));
    if (destino < 0) return;
    // Selecting the row that is already current sends no change signal, so the record has to be
    // loaded directly.
    if (orden.at(destino) == grid_->currentRow())
        CargaDatos();
    else
        grid_->setCurrentRow(orden.at(destino));
}

void VentanaMantenimiento::busca()
{
    if (!preguntaSalir()) return;
    frmQuikFind::Busca(this, busqueda_, datos_, prompter_);
    Funciones::MuestraMensajeBarraEstado(stb_, QString());
    if (!Funciones::HayResultadoBusqueda()) return;
    const QString codigo = Funciones::oResultadoBusqueda().value(QStringLiteral("Código")).toString();
    // As in navega, finding the current record again would trigger no load by itself.
    if (codigo == codigoActual())
        CargaDatos();
    else
        VaACodigo(codigo);
}

void VentanaMantenimiento::refresca()
{
    if (!preguntaSalir()) return;
    CargaLista();
    Funciones::ConfiguraJanusGridEx(grid_);
    // The reload suppressed the row signal, so the record is read explicitly.
    CargaDatos();
}

bool VentanaMantenimiento::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == grid_->view() && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Delete) {
            pulsaHerramienta(QStringLiteral("ID_Borrar"));
            return true;
        }
        if (key == Qt::Key_Insert) {
            pulsaHerramienta(QStringLiteral("ID_Insertarnuevo"));
            return true;
        }
        // Swallowed so that Enter in the grid does not reach the dialog, where it could press a
        // default button.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Closing a visible QDialog goes on to call reject, but the question appears only once because
// preguntaSalir has already cleared the flag.
void VentanaMantenimiento::closeEvent(QCloseEvent* event)
{
    if (!preguntaSalir()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void VentanaMantenimiento::reject()
{
    // Escape, the close button and the two close tools ask the same question.
    if (!preguntaSalir()) return;
    Funciones::GuardaPosicionFormulario(this);
    QDialog::reject();
}
