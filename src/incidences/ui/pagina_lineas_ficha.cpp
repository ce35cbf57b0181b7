/*
 * Runs a line tab of the sheet window: one grid of stored lines and, for kinds that have
 * proposals, a second grid under it that follows the first one's current row. Carga fills them
 * from the database; after that the typed grid passes an edit through a start check, a cell check
 * and a derivation, and leaving a changed row through a row check. The EstadoFicha shared with the
 * window steers these handlers: cambios makes them ask before anything is lost, and reacciones
 * silences them while the code writes to a grid itself. The page only reads cambios; it emits
 * limpia when nothing waits to be saved any more.
 */
#include "incidences/ui/pagina_lineas_ficha.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QSplitter>
#include <QTreeView>
#include <QVBoxLayout>

#include "declaration/entradas_declaracion.h"
#include "declaration/referencia_cultivo.h"
#include "incidences/composicion.h"
#include "incidences/edicion_lineas.h"
#include "incidences/fichas.h"
#include "incidences/ui/rejilla_lineas_ficha.h"
#include "shell/session/entry_points.h"
#include "shell/text/funciones_valores.h"
#include "shell/text/interaction.h"
#include "shell/text/row_editor.h"
#include "shell/ui/datagrid.h"
#include "shell/ui/datagrid_model.h"
#include "shell/ui/formularios.h"

using namespace Incidencias;

// The state is kept by reference, so it must outlive the page. The value lists and the editing
// rules go to the typed grid: the proposals when the kind has them, otherwise the lines
// themselves.
PaginaLineasFicha::PaginaLineasFicha(RejillaFicha tipo, cClaseDatosADO& datos, Prompter& prompter, EstadoFicha& estado,
                                     const QList<QPair<QString, ListaValores>>& listas, QWidget* parent)
    : QWidget(parent), datos_(datos), prompter_(prompter), estado_(estado)
{
    auto* l = new QVBoxLayout(this);
    actual = new RejillaLineasFicha(tipo, prompter_, this);
    connect(actual, &RejillaLineasFicha::cambiado, this, &PaginaLineasFicha::cambiado);
    if (!TienePropuestas(tipo)) {
        l->addWidget(actual, 1);
        // Which livestock cells can be typed depends on the current row, so the columns are set
        // again at each row change.
        if (tipo == RejillaFicha::Ganaderia)
            connect(actual->grid, &DataGrid::currentRowChanged, this, [this](int) { EdicionGanaderia(); });
        for (const auto& [clave, lista] : listas) actual->ponLista(clave, lista);
        reglasLineas();
        return;
    }
    auto* partes = new QSplitter(Qt::Vertical, this);
    partes->addWidget(actual);
    propuesta = new RejillaLineasFicha(RejillaPropuestas(tipo), prompter_, this);
    partes->addWidget(propuesta);
    l->addWidget(partes, 1);
    connect(propuesta, &RejillaLineasFicha::cambiado, this, &PaginaLineasFicha::cambiado);
    connect(actual, &RejillaLineasFicha::filaCambiada, this, &PaginaLineasFicha::filaActualCambiada);
    for (const auto& [clave, lista] : listas) propuesta->ponLista(clave, lista);
    reglasPropuestas();
}

void PaginaLineasFicha::error(const Error& e, const QString& procedimiento)
{
    // The place of the error is put on a copy, since the caller's error is const.
    Error copia = e;
    prompter_.reportError(copia.at(kVentanaFichas, procedimiento));
}

// ---- Loading

void PaginaLineasFicha::cargaLineas()
{
    QList<FilaLinea> filas;
    if (Error e = CargaLineas(datos_, actual->tipo(), estado_.ficha.cifNif, estado_.ficha.numero, filas)) {
        error(e, QStringLiteral("CargaDatos"));
        return;
    }
    // Filling the grid can move its current row. With the flag up, filaActualCambiada ignores
    // those moves, and Carga loads the proposals once, for the row that ends up current.
    estado_.reacciones = true;
    actual->carga(filas);
    estado_.reacciones = false;
}

void PaginaLineasFicha::Carga()
{
    cargaLineas();
    if (!propuesta) {
        actual->salvaFila();
        return;
    }
    const int f = actual->filaActual();
    CargaPropuestas(actual->valor(f, QStringLiteral("fIncNumVal")), actual->valor(f, QStringLiteral("fIncNumero")));
}

// The two numbers are the key of the incidence whose proposals are read, within the sheet held in
// estado_. If the read fails, the proposals already in the grid stay.
void PaginaLineasFicha::CargaPropuestas(const QVariant& numVal, const QVariant& numDia)
{
    QList<FilaLinea> filas;
    if (Error e = CargaLineas(datos_, propuesta->tipo(), estado_.ficha.cifNif, estado_.ficha.numero, filas,
                              Funciones::NuloACero(numVal), Funciones::NuloACero(numDia))) {
        error(e, QStringLiteral("CargaDatos"));
        return;
    }
    propuesta->carga(filas);
    propuesta->salvaFila();
}

void PaginaLineasFicha::NuevaPropuesta()
{
    const int f = actual->filaActual();
    if (f < 0) return;
    estado_.reacciones = true;
    // The qualified name is needed: inside the class, the plain one would find this method and not
    // the function that builds the row. The flag keeps the row check of dejaFila from asking about
    // changes while the row is added.
    propuesta->agrega(Incidencias::NuevaPropuesta(actual->tipo(), actual->fila(f)));
    estado_.reacciones = false;
}

void PaginaLineasFicha::filaActualCambiada(int fila, int anterior)
{
    // irAFila and quita below move the current row and so can call this slot again; cambiandoFila_
    // stops that inner call, which would otherwise ask the user a second time.
    if (estado_.reacciones || cambiandoFila_ || fila == anterior || fila < 0 || fila >= actual->filas()) return;
    cambiandoFila_ = true;
    // The question is put only when changes wait; without them descartar is false and nothing is
    // shown.
    const bool descartar = estado_.cambios && Funciones::ConfirmaSalirSinGuardar(prompter_);
    const CambioFilaActual r =
        DecideCambioFilaActual(estado_.cambios, descartar, estado_.ficha.nuevo, propuesta->filas());
    if (r.limpia) estado_.ficha.nuevo = false;
    if (r.quitaActual && anterior >= 0 && anterior < actual->filas()) {
        actual->quita(anterior);
        // Removing a row shifts those after it up by one. With anterior 2 and fila 5, the row
        // chosen is now 4; with anterior 5 and fila 2, it is still 2.
        actual->irAFila(anterior < fila ? fila - 1 : fila);
    }
    if (r.vuelve) actual->irAFila(anterior);
    if (r.cargaPropuestas) {
        // Read again and not taken from fila, because the removal or the return above may have
        // changed the current row.
        const int f = actual->filaActual();
        CargaPropuestas(actual->valor(f, QStringLiteral("fIncNumVal")), actual->valor(f, QStringLiteral("fIncNumero")));
        Q_EMIT limpia();
    }
    cambiandoFila_ = false;
}

bool PaginaLineasFicha::CargaVariedades(const QString& producto)
{
    // The list is read again only for another crop; the row's mark and the columns follow it every time.
    if (producto != productoVariedades_) {
        // The crop is noted before the reads and cleared if one fails, so that the next call for
        // the same crop tries again instead of using lists that never arrived.
        productoVariedades_ = producto;
        ListaValores variedades;
        Declaracion::VariedadesCultivo decision;
        Error e = ListaVariedades(datos_, producto, variedades);
        if (!e) e = Declaracion::LeeVariedadesCultivo(datos_, producto, decision);
        if (e) {
            error(e, QStringLiteral("CargaVariedades"));
            productoVariedades_.clear();
            return false;
        }
        propuesta->ponLista(QStringLiteral("Variedad"), variedades);
        // Chosen as a parcel's: "000" beside "..." is no choice.
        variedadLista_ = decision.aElegir();
    }
    const int f = propuesta->filaActual();
    // Written only when it differs, to spare the grid a needless change. A null mark reads as 0,
    // so a crop without varieties to choose from leaves it untouched.
    if (f >= 0 && propuesta->valor(f, QStringLiteral("Tiene variedad")).toInt() != (variedadLista_ ? 1 : 0))
        propuesta->ponValor(f, QStringLiteral("Tiene variedad"), variedadLista_ ? 1 : 0);
    propuesta->editable(QStringLiteral("CodVar"), variedadLista_);
    propuesta->editable(QStringLiteral("Variedad"), variedadLista_);
    return variedadLista_;
}

void PaginaLineasFicha::EdicionGanaderia()
{
    const int f = actual->filaActual();
    // With no current row the grid is treated as on a holding line: only the holding code is open.
    const bool explotacion = f < 0 || actual->valor(f, QStringLiteral("Crotal")).toString().isEmpty();
    for (const char* k : {"fFigNumOrd", "fFigCrotal", "fFigTramo", "fFigTipo"})
        actual->editable(QLatin1String(k), !explotacion);
    actual->editable(QStringLiteral("fFigCodExp"), explotacion);
}

// ---- Editing rules

void PaginaLineasFicha::reglasPropuestas()
{
    RejillaLineasFicha* rejilla = propuesta;
    RowEditor* ed = rejilla->editor;
    const RejillaFicha tipo = rejilla->tipo();
    const bool superficie = tipo == RejillaFicha::Propuesta;
    // Decides whether a cell may open: no value lets it, and an empty Refusal stops it without a
    // text. Opening either variety cell first loads the varieties of the row's crop, so the list
    // offered belongs to that crop, and the cell stays shut when there is none to choose.
    ed->setStartCheck([this, rejilla, tipo, superficie](int fila, int columna) -> std::optional<Refusal> {
        const QString clave = rejilla->editor->columns().at(columna).key;
        Q_EMIT ayuda(ColumnasLinea(tipo).value(columna).ayuda);
        QString mensaje;
        std::optional<Refusal> no;
        if (!EmpiezaEdicionPropuesta(tipo, rejilla->fila(fila), clave, mensaje))
            no = Refusal{mensaje, Icon::Critical};
        else if (superficie && (clave == QLatin1String("CodVar") || clave == QLatin1String("Variedad")) &&
                 !CargaVariedades(rejilla->valor(fila, QStringLiteral("CodPrd")).toString()))
            no = Refusal{};
        if (no) Q_EMIT ayuda(QString());
        return no;
    });
    ed->setCellCheck([this, rejilla, tipo](int fila, int columna, const QVariant& valor) -> std::optional<Refusal> {
        if (estado_.reacciones) return std::nullopt;
        ComprobacionPropuesta r;
        if (Error e = CompruebaPropuesta(datos_, &prompter_, tipo, rejilla->fila(fila),
                                         rejilla->editor->columns().at(columna).key, valor, r)) {
            // A check that could not be made counts as a refusal: the value is not taken
            // unchecked.
            error(e, QStringLiteral("BeforeColUpdate"));
            return Refusal{};
        }
        if (r.rechazo) return r.rechazo;
        // A warning does not refuse; the value is taken after the message.
        if (!r.aviso.isEmpty()) prompter_.message(r.aviso, Icon::Critical);
        // The check may give the value in another form than the one typed. It waits here for the
        // derivation, which puts it in the row.
        tomado_ = r.valor;
        return std::nullopt;
    });
    // Serves the edited column whichever it is, taking its key from the argument. The dependent
    // values are worked out on a copy of the row and written back in one go.
    ed->addDerivation(-1, [this, rejilla, tipo](int fila, int columna) {
        if (estado_.reacciones) return;
        const QString clave = rejilla->editor->columns().at(columna).key;
        FilaLinea valores = rejilla->fila(fila);
        if (tomado_.isValid()) PonValorLinea(tipo, valores, clave, tomado_);
        // Cleared once used, so that a derivation not preceded by a check cannot store the value
        // of an earlier cell.
        tomado_ = QVariant();
        bool variedades = false;
        if (Error e = DerivaPropuesta(datos_, tipo, estado_.ficha.cifNif, valores, clave, variedades))
            error(e, QStringLiteral("AfterColUpdate"));
        // ponFila writes cells that have checks and derivations of their own; without the flag,
        // they would treat the derived values as typing.
        estado_.reacciones = true;
        rejilla->ponFila(fila, valores);
        estado_.reacciones = false;
        // Comes after ponFila because it may set the row's variety mark in the grid, which the
        // copied row would overwrite with the old one.
        if (variedades) CargaVariedades(ValorLinea(tipo, valores, QStringLiteral("CodPrd")).toString());
    });
    const int linAyu = ed->columnIndex(QStringLiteral("LinAyu"));
    ed->setHandler(linAyu, [this](int fila, int) { return lineaAyuda(fila); });
    rejilla->grid->setKeyHook([this](QKeyEvent* tecla, QWidget* celda) { return teclaPropuesta(tecla, celda); });
    // A refused value keeps the focus in the grid.
    rejilla->grid->setHoldsRefusedCell(true);
    dejaFila(rejilla);
}

bool PaginaLineasFicha::teclaPropuesta(QKeyEvent* tecla, QWidget* celda)
{
    const QModelIndex en = propuesta->grid->view()->currentIndex();
    const int fila = propuesta->grid->model()->dataRow(en);
    const int columna = en.column();
    // The position is tested first, so canEdit is not asked about a row or column of -1.
    const bool editable = fila >= 0 && columna >= 0 && propuesta->editor->canEdit(fila, columna);
    auto* linea = qobject_cast<QLineEdit*>(celda);
    switch (TeclaAbajoPropuesta(tecla->key(), editable, celda != nullptr)) {
    case AccionTecla::Tomada: return true;
    case AccionTecla::Coma:
        // Typed as a comma into the text being edited; on the aid lines it starts their dialog, as any key would.
        // A comma alone in place of a value that is not being edited would only be refused.
        if (linea)
            linea->insert(QStringLiteral(","));
        else if (!celda && propuesta->editor->columns().at(columna).kind == EditKind::Dialog)
            propuesta->editor->activate(fila, columna);
        return true;
    case AccionTecla::Rejilla: break;
    }
    const QString texto = tecla->text();
    // Keys without printable text, such as the arrows, are left to the cell editor.
    if (!linea || texto.isEmpty() || !texto.at(0).isPrint()) return false;
    QString tecleado;
    for (QChar c : texto) tecleado += TeclaPropuesta(c);
    // Text that TeclaPropuesta leaves as it is goes on to the editor by the usual way. Only
    // changed text is inserted here, replacing any selection as typing does, and the key is then
    // taken so that it does not enter twice.
    if (tecleado == texto) return false;
    linea->insert(tecleado);
    return true;
}

// Gives the new aid lines of the row, or no value to leave the cell as it is. The letters on offer
// depend on crop and variety, so the crop must be filled in first.
std::optional<QVariant> PaginaLineasFicha::lineaAyuda(int fila)
{
    const QString producto = propuesta->valor(fila, QStringLiteral("CodPrd")).toString();
    if (producto.isEmpty()) {
        prompter_.message(kAntesCultivo, Icon::Critical);
        return std::nullopt;
    }
    const QString variedad = propuesta->valor(fila, QStringLiteral("CodVar")).toString();
    const QString actuales = propuesta->valor(fila, QStringLiteral("LinAyu")).toString();
    QString letras, nombre;
    if (Error e = LetrasLineaAyuda(datos_, producto, variedad, letras, nombre)) {
        error(e, propuesta->tipo() == RejillaFicha::Propuesta ? QStringLiteral("jgrPropuesta_InitCustomEdit")
                                                              : QStringLiteral("jgrCasPropuesto_InitCustomEdit"));
        return std::nullopt;
    }
    switch (ModoLineaAyuda(letras)) {
    case EdicionLineaAyuda::Nada: return std::nullopt;
    case EdicionLineaAyuda::UnaLetra:
        // A single letter needs no dialog: with "A" on offer, an empty cell becomes "A", and a
        // cell that already holds "A" is not counted as a change.
        if (actuales == letras) return std::nullopt;
        return QVariant(letras);
    case EdicionLineaAyuda::Dialogo: break;
    }
    EntryCall c(datos_, prompter_);
    c.ventana = window();
    // The properties carry data both ways: LetLineas goes in with the current lines and is read
    // back after the call. The keys must stay spelled as the dialog expects them.
    c.propiedades = {{QStringLiteral("letPrd"), producto},
                     {QStringLiteral("letVar"), variedad},
                     {QStringLiteral("LetLinAyu"), letras},
                     {QStringLiteral("LetLineas"), actuales},
                     {QStringLiteral("LetTexto"), nombre}};
    EntryPoints::call(Declaracion::kFrmLineaAyuda, c);
    const QString nuevas = c.propiedades.value(QStringLiteral("LetLineas")).toString();
    // Lines that come back the same give no value, so opening the dialog and leaving it does not
    // mark the sheet as changed.
    if (nuevas == actuales) return std::nullopt;
    return QVariant(nuevas);
}

void PaginaLineasFicha::reglasLineas()
{
    RowEditor* ed = actual->editor;
    for (int c = 0; c < ed->columnCount(); ++c)
        if (ed->column(c).kind == EditKind::Text) ed->column(c).upperCase = true;
    // Only livestock has a cell check. It gets the prompter to speak for itself, so the refusal
    // carries no text.
    if (actual->tipo() == RejillaFicha::Ganaderia)
        ed->setCellCheck([this](int, int columna, const QVariant& valor) -> std::optional<Refusal> {
            if (estado_.reacciones) return std::nullopt;
            bool aceptado = true;
            if (Error e =
                    CompruebaGanaderia(datos_, prompter_, actual->editor->columns().at(columna).key, valor, aceptado)) {
                error(e, QStringLiteral("BeforeColUpdate"));
                return Refusal{};
            }
            // The explicit optional is needed because nullopt and Refusal have no common type for
            // the conditional.
            return aceptado ? std::nullopt : std::optional<Refusal>(Refusal{});
        });
    dejaFila(actual);
}

void PaginaLineasFicha::dejaFila(RejillaLineasFicha* rejilla)
{
    // Leaving a changed row asks; Yes puts the row back as it was loaded and keeps it current (a pending new
    // surface proposal goes instead).
    rejilla->editor->setRowCheck([this, rejilla](int fila) -> std::optional<Refusal> {
        if (!estado_.cambios || estado_.reacciones) return std::nullopt;
        // Answering No refuses the move, so the user stays on the row with the changes intact.
        if (!Funciones::ConfirmaSalirSinGuardar(prompter_)) return Refusal{};
        // Kept before the flag is cleared, since it decides both what happens to the row and
        // whether the move may go on.
        const bool nueva = estado_.ficha.nuevo;
        estado_.ficha.nuevo = false;
        estado_.reacciones = true;
        if (!nueva)
            rejilla->cargaFila(fila);
        else if (rejilla->tipo() == RejillaFicha::Propuesta)
            rejilla->quita(fila);
        estado_.reacciones = false;
        Q_EMIT limpia();
        // A row that was new lets the move go on; a restored one stays current.
        return nueva ? std::nullopt : std::optional<Refusal>(Refusal{});
    });
    connect(rejilla->grid, &DataGrid::currentRowChanged, this, [this, rejilla](int) {
        // The row is saved only while nothing is pending. Saving it with changes would make the
        // edited values the ones that a later discard brings back.
        if (!estado_.cambios) rejilla->salvaFila();
    });
}
