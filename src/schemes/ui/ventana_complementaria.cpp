/*
 * Provides what the complementary data windows share: tool bar, loading, modified mark, checks on
 * leaving a field, saving, undoing and closing. A derived window fills the body and supplies
 * cargaDatos, guarda and borra; Carga then finds out whether the application is closed and calls
 * recarga. Tool presses, and some keys in the lists, go through pulsaHerramienta. The shared flags
 * hold it together: cargando_ keeps a fill from counting as an edit, modificado_ decides the tools
 * and the question before leaving, and comprobando_ keeps a field's check from starting again
 * while it runs.
 */
#include "schemes/ui/ventana_complementaria.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>

#include "shell/db/solicitud_cerrada.h"
#include "schemes/guardar_complementaria.h"
#include "schemes/lineas_complementarias.h"
#include "shell/db/cclasedatosado.h"
#include "shell/db/funciones_codigos.h"
#include "shell/text/interaction.h"
#include "shell/ui/cargas.h"
#include "shell/ui/cursor_espera.h"
#include "shell/ui/datagrid.h"
#include "shell/ui/formularios.h"
#include "shell/ui/tool_states.h"

// Stacks the tool bar, the body, which takes the spare height, and the message line if one is
// wanted.
VentanaComplementaria::VentanaComplementaria(cClaseDatosADO& datos, Prompter& prompter, const QString& nombre,
                                             const QString& titulo, std::span<const Toolbar::Herramienta> herramientas,
                                             bool lineaAyuda, QWidget* parent)
    : QDialog(parent), datos_(datos), prompter_(prompter)
{
    setObjectName(nombre);
    setWindowTitle(titulo);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    raiz->setSpacing(0);
    // The actions are made before the bar and kept by id in herramientas_, so that the bar, aplica
    // and pulsaHerramienta all work on the same ones.
    herramientas_ = Toolbar::crea(this, herramientas, [this](const QString& id) { pulsaHerramienta(id); },
                                  {.salirEstandar = true, .ayudaDelTexto = true});
    // Named by the window that shows it.
    barra = Toolbar::creaBarra(this, {}, {}, {.estilo = Qt::ToolButtonTextBesideIcon});
    Toolbar::anadeTabla(barra, herramientas_, herramientas);
    raiz->addWidget(barra);

    cuerpo_ = new QVBoxLayout;
    cuerpo_->setContentsMargins(10, 8, 10, 8);
    cuerpo_->setSpacing(8);
    raiz->addLayout(cuerpo_, 1);

    if (lineaAyuda) {
        lblMensajes = new QLabel(this);
        lblMensajes->setObjectName(QStringLiteral("lblMensajes"));
        lblMensajes->setFrameShape(QFrame::StyledPanel);
        lblMensajes->setFrameShadow(QFrame::Sunken);
        // One line of text plus 8 pixels keeps the strip from collapsing while it is empty: a line
        // spacing of 16 gives 24.
        lblMensajes->setMinimumHeight(lblMensajes->fontMetrics().lineSpacing() + 8);
        auto* linea = new QHBoxLayout;
        linea->setContentsMargins(10, 0, 10, 8);
        linea->addWidget(lblMensajes);
        raiz->addLayout(linea);
    }
}

// The child widgets outlive this body: Qt deletes them in the base destructor, when the members of
// this class and of the derived window no longer exist.
VentanaComplementaria::~VentanaComplementaria()
{
    // The dialog's own destructor hides it, and a field that loses the focus then (a decimal field rewrites its
    // text) must not reach the parts of the window already gone.
    for (QObject* o : findChildren<QObject*>()) o->blockSignals(true);
}

int VentanaComplementaria::solicitud() const { return Complementarias::NumeroSolicitud(LetSolicitud); }

// The closed state has to be known before recarga, which ends by setting the tools with it. A
// window that does not write in the application skips the query and counts as open.
void VentanaComplementaria::Carga()
{
    const CursorEspera espera;
    Funciones::InicializaFormulario(this);
    // The saves refuse a closed application all the same; a failed read shows there.
    cerrada_ = escribeEnSolicitud() && Funciones::EstaCerrada(datos_, LetCifNif, solicitud()).cerrada;
    recarga();
}

// The inner block ends the guard as soon as the data are in place. The modified mark is cleared
// even when the read fails, and the error is shown last, with the tools already set.
void VentanaComplementaria::recarga()
{
    Error e;
    {
        Guardia guardia(*this);
        cargaDatos(e);
    }
    sinCambios();
    if (e) informa(e, "Load");
}

void VentanaComplementaria::aplica(const ToolStates& estados) { Toolbar::apply(herramientas_, estados); }

// Only the first change after a load or a save has an effect, so the tools are not worked out
// again at each key.
void VentanaComplementaria::marcaModificado()
{
    if (cargando_ || modificado_) return;
    modificado_ = true;
    refrescaHerramientas();
}

void VentanaComplementaria::sinCambios()
{
    modificado_ = false;
    refrescaHerramientas();
}

// The data's own states enter in both cases; the rest depends on whether there are changes and,
// without them, on whether the data are new. The closed state is applied to the finished sum, so
// it covers the derived window's tools too.
void VentanaComplementaria::refrescaHerramientas()
{
    aplica(Funciones::HerramientasSegunCierre(
        modificado_ ? herramientasDatos() + Complementarias::HerramientasModificadas() + herramientasCambios()
                    : Complementarias::HerramientasSinCambios(datosNuevos_) + herramientasDatos(),
        cerrada_));
}

// textChanged also fires when code sets the text, so fields have to be filled while loading or the
// window would appear modified. The same holds for the check boxes and lists below.
void VentanaComplementaria::vigila(QLineEdit* campo)
{
    connect(campo, &QLineEdit::textChanged, this, [this] { marcaModificado(); });
}

void VentanaComplementaria::vigila(QCheckBox* casilla)
{
    connect(casilla, &QCheckBox::toggled, this, [this] { marcaModificado(); });
}

void VentanaComplementaria::vigila(QComboBox* lista)
{
    // Filling an empty list can fire this as well, since its first item may move the index from -1
    // to 0.
    connect(lista, &QComboBox::currentIndexChanged, this, [this] { marcaModificado(); });
}

void VentanaComplementaria::ayuda(QWidget* control, const QString& texto) { control->setToolTip(texto); }

// Chooses between the check for companies only and the one for any CIF or NIF. esCif is needed
// only for the call; its value is not used.
void VentanaComplementaria::campoCif(QLineEdit* campo, bool soloEmpresa)
{
    campoCif(campo, [this, soloEmpresa](const QString& texto) {
        bool esCif = false;
        return soloEmpresa ? Funciones::CompruebaCifEmpresa(texto, prompter_)
                           : Funciones::CompruebaCifNif(texto, esCif, false, true, &prompter_);
    });
}

void VentanaComplementaria::campoCif(QLineEdit* campo, std::function<bool(const QString&)> comprueba)
{
    campo->setMaxLength(9);
    // textEdited comes from the user's typing and not from setText, so the handler does not call
    // itself. setText sends the cursor to the end, so its place is restored; otherwise a letter
    // typed in the middle would make the next one land at the end.
    connect(campo, &QLineEdit::textEdited, campo, [campo](const QString& t) {
        const int pos = campo->cursorPosition();
        campo->setText(t.toUpper());
        campo->setCursorPosition(pos);
    });
    compruebaAlSalir(campo, std::move(comprueba));
}

// The text is read when the check runs, not when it is registered.
void VentanaComplementaria::compruebaAlSalir(QLineEdit* campo, std::function<bool(const QString&)> comprueba)
{
    alSalir(campo, [campo, comprueba = std::move(comprueba)] { return comprueba(campo->text()); });
}

// A field has one check, and registering another replaces it. The same entry serves eventFilter,
// when the field is left, and compruebaPendiente, when a save starts with the focus still in it.
void VentanaComplementaria::alSalir(QLineEdit* campo, std::function<bool()> comprueba)
{
    alSalir_.insert(campo, std::move(comprueba));
    campo->installEventFilter(this);
}

// With a width above 0 the caption is broken into lines here, because a QCheckBox does not wrap
// its text. The box is also watched, so ticking it marks the window as modified.
QCheckBox* VentanaComplementaria::casilla(QWidget* padre, const char* nombre, const QString& titulo, int ancho)
{
    auto* c = new QCheckBox(padre);
    c->setObjectName(QLatin1String(nombre));
    QString texto = titulo;
    if (ancho > 0) {
        // Word by word, a line break in place of the blank where the next word would pass the width; other blanks
        // stay as they are.
        const QFontMetrics m(c->font());
        QString linea;
        bool primera = true;  // the line has no word yet
        texto.clear();
        for (const QString& palabra : titulo.split(QLatin1Char(' '))) {
            const QString mas = primera ? palabra : linea + QLatin1Char(' ') + palabra;
            // If only "uno dos" fits, "uno dos tres" passes the width: "uno dos" and a line break
            // go to the text and "tres" starts the next line. A first word wider than the limit
            // stays whole, and the empty pieces left by double blanks never cause a break.
            if (!primera && !palabra.isEmpty() && m.horizontalAdvance(mas) > ancho) {
                texto += linea + QLatin1Char('\n');
                linea = palabra;
            } else {
                linea = mas;
            }
            primera = false;
        }
        // The last line never goes through the break above, so it is added here.
        texto += linea;
    }
    c->setText(texto);
    vigila(c);
    return c;
}

// Reporting and result are separate: an error is shown whenever there is one, but only guardado
// tells the caller whether the data were saved.
bool VentanaComplementaria::termina(const Complementarias::Guardado& g, const char* procedimiento)
{
    if (g.error) informa(g.error, procedimiento);
    return g.guardado;
}

void VentanaComplementaria::informa(Error e, const char* procedimiento)
{
    prompter_.reportError(e.at(objectName(), QLatin1String(procedimiento)));
}

void VentanaComplementaria::pulsaHerramienta(const QString& id)
{
    // The keys of the lists come here without passing through the action, so a disabled tool has
    // to be refused here too. An id without an action goes on.
    if (QAction* a = herramientas_.value(id); a && !a->isEnabled()) return;
    if (id == QLatin1String("ID_Guardar_Cerrar")) {
        guardaDesdeHerramienta(false);
    } else if (id == QLatin1String("ID_Guardar_Nuevo")) {
        guardaDesdeHerramienta(true);
    } else if (id == QLatin1String("ID_Salir") || id == QLatin1String("ID_Atras")) {
        reject();
    } else if (id == QLatin1String("ID_Deshacer")) {
        Deshacer();
    } else if (id == QLatin1String("ID_Borrar")) {
        borra();
    } else {
        herramientaPropia(id);
    }
}

// Clicking a tool button does not move the focus, so the field being edited would reach the save
// unchecked. Its check is run here; with no focus, or a field without a check, the answer is true.
bool VentanaComplementaria::compruebaPendiente()
{
    QWidget* foco = QApplication::focusWidget();
    const auto it = alSalir_.constFind(foco);
    if (it == alSalir_.cend()) return true;
    // The check may open a message box. While the flag is on, a loss of focus does not run the
    // same check a second time.
    comprobando_ = true;
    const bool ok = (*it)();
    comprobando_ = false;
    if (!ok) foco->setFocus();
    return ok;
}

// The pending check and the general validation come before guarda. Only a successful save ends the
// state of new data and clears the modified mark; after a refusal the changes and the tools
// remain. A new line is started last, from the clean state.
void VentanaComplementaria::guardaDesdeHerramienta(bool yNueva)
{
    if (!compruebaPendiente() || !Funciones::ValidarControles()) return;
    // Tells the line check set up in creaLineas that a save is under way, so that confirming the
    // current line does not ask about unsaved changes.
    guardando_ = true;
    const bool ok = guarda();
    guardando_ = false;
    if (!ok) return;
    datosNuevos_ = false;
    sinCambios();
    if (yNueva) nuevaLinea();
}

// The question is asked only when there are changes; if it is refused nothing is touched.
void VentanaComplementaria::Deshacer()
{
    if (modificado_ && !Funciones::ConfirmaSalirSinGuardar(prompter_)) return;
    deshaz();
}

// A refusal returns before anything is done and the window stays open. The position is stored
// before the dialog closes.
void VentanaComplementaria::reject()
{
    // The close box, Escape and the close tools all come here: the question is asked once.
    if (preguntaAlCerrar() && modificado_ && !Funciones::ConfirmaSalirSinGuardar(prompter_)) return;
    Funciones::GuardaPosicionFormulario(this);
    if (QWidget* dueno = parentWidget()) dueno->update();
    QDialog::reject();
}

void VentanaComplementaria::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The zero timer sets the focus after the showing is finished, so it is not overridden on the
    // way. With the control as context, the call is dropped if the control is destroyed first.
    if (QWidget* primero = primerControl()) QTimer::singleShot(0, primero, [primero] { primero->setFocus(); });
}

// Serves two kinds of widget: fields with a check on leaving, and the lists made by creaLista,
// whose keys become tools. The loss of focus is not consumed, so it follows its normal course even
// when the check fails.
bool VentanaComplementaria::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut && alSalir_.contains(watched) && !comprobando_) {
        // Left by the user (Tab, a click, a shortcut); not when a message box or another window takes the focus.
        const Qt::FocusReason motivo = static_cast<QFocusEvent*>(event)->reason();
        if (motivo == Qt::TabFocusReason || motivo == Qt::BacktabFocusReason || motivo == Qt::MouseFocusReason ||
            motivo == Qt::ShortcutFocusReason) {
            // The cast holds because alSalir registers only line edits.
            auto* campo = static_cast<QLineEdit*>(watched);
            comprobando_ = true;
            const bool ok = alSalir_.value(watched)();
            comprobando_ = false;
            // The focus is still on its way to the next control, so it is brought back once that
            // move has ended.
            if (!ok) QTimer::singleShot(0, campo, [campo] { campo->setFocus(); });
        }
    } else if (event->type() == QEvent::KeyPress && listas_.contains(watched)) {
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Delete: pulsaHerramienta(QStringLiteral("ID_Borrar")); return true;
        case Qt::Key_Insert: pulsaHerramienta(QStringLiteral("ID_Insertarnuevo")); return true;
        // Consumed here, because in a QDialog these keys would otherwise press the default button.
        case Qt::Key_Return:
        case Qt::Key_Enter: return true;
        default: break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

DataGrid* VentanaComplementaria::creaLista(QWidget* padre, const QString& nombre, const QList<GridColumn>& columnas)
{
    auto* lista = new DataGrid(padre);
    lista->setObjectName(nombre);
    lista->setColumns(columnas);
    lista->setMaxGroups(4, QStringLiteral("Sólo se permite agrupar por cuatro campos diferentes"));
    lista->setPrompter(&prompter_);
    // The filter goes on the inner view, which receives the keys, and that same pointer is the one
    // eventFilter looks for in listas_.
    lista->view()->installEventFilter(this);
    listas_.append(lista->view());
    return lista;
}

// The applicant and the application number are set as parameters before the query is loaded. The
// counts and values that come back are not used here, and the grid is configured only if the load
// succeeds.
bool VentanaComplementaria::cargaLista(DataGrid* lista, const QString& consulta)
{
    datos_.ParamQuery(QStringLiteral("[CIFNIF]"), LetCifNif);
    datos_.ParamQuery(QStringLiteral("[Solicitud]"), solicitud());
    QString nombre = consulta;
    int filas = 0, columnas = 0;
    Funciones::RowArray valores;
    if (!Funciones::CargaDatosGridEx(lista, nombre, filas, columnas, valores, datos_, prompter_)) return false;
    Funciones::ConfiguraJanusGridEx(lista);
    return true;
}

// The values must follow the order of the grid's columns. A new row goes to the end and is
// selected: with 3 rows before, the current one becomes 3, counting from 0. Otherwise the current
// row is rewritten, and without one nothing happens. The guard makes handlers see this as loading,
// not as a user's choice.
void VentanaComplementaria::refrescaLista(DataGrid* lista, const QVariantList& valores, bool nueva)
{
    Guardia guardia(*this);
    if (nueva) {
        lista->model()->appendRow(valores);
        lista->setCurrentRow(lista->rowCount() - 1);
    } else if (const int fila = lista->currentRow(); fila >= 0) {
        lista->model()->updateRow(fila, valores);
    }
}

void VentanaComplementaria::quitaDeLista(DataGrid* lista, int fila)
{
    Guardia guardia(*this);
    lista->model()->removeDataRow(fila);
    // Selects the row that moved up into the gap, or the new last one: removing row 3 of 4 leaves
    // 3 rows and selects min(3, 2) = 2. An emptied list selects nothing.
    if (lista->rowCount() > 0) lista->setCurrentRow(qMin(fila, lista->rowCount() - 1));
}

bool VentanaComplementaria::confirmaBorrarLinea()
{
    QApplication::beep();
    return Complementarias::ConfirmaBorrarRegistro(prompter_);
}

// Joins the window's own row check with the handling of unsaved changes, which is skipped while
// guardaDesdeHerramienta is saving.
DataGrid* VentanaComplementaria::creaLineas(QWidget* padre, const QString& nombre, const QList<GridColumn>& columnas,
                                            RowEditor* editor, RowEditor::RowCheck propia)
{
    auto* lineas = new DataGrid(padre);
    lineas->setObjectName(nombre);
    lineas->setColumns(columnas);
    editor->setPrompter(&prompter_);
    editor->setRowCheck(Complementarias::ComprobacionLinea(
        std::move(propia), [this] { return modificado_ && !guardando_; },
        [this] { return Funciones::ConfirmaSalirSinGuardar(prompter_); },
        // The grid is still leaving the row: the lines are read again once it has.
        [this] { QTimer::singleShot(0, this, [this] { recarga(); }); }));
    // Changing, adding or removing a line marks the window as modified, except while loading, when
    // marcaModificado ignores it.
    connect(editor, &RowEditor::valueChanged, this, [this] { marcaModificado(); });
    connect(editor, &RowEditor::rowInserted, this, [this] { marcaModificado(); });
    connect(editor, &RowEditor::rowRemoved, this, [this] { marcaModificado(); });
    lineas->setEditor(editor);
    return lineas;
}
