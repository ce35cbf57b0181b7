/*
 * Lists the incidences of an application in a grid and saves the answers one line at a time.
 * editor_ holds the lines and the rules for editing them, and jgrOtros displays them; both are
 * addressed with the same kRes... column numbers. copia_ keeps the current line as loaded or
 * saved, so that dejaLinea can restore it when the user drops the edits. Entering the incidence
 * column, or using the toolbar, opens the description window through its entry point.
 */
#include "schemes/ui/frmAlegaInc.h"

#include <QGroupBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QTimer>
#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>

#include "incidences/entradas_incidencias.h"
#include "schemes/guardar_complementaria.h"
#include "shell/session/entry_points.h"
#include "shell/ui/datagrid.h"
#include "shell/ui/formularios.h"

namespace {

using namespace HerramientasComplementarias;
// The last tool belongs to this window alone; its id comes back in herramientaPropia.
constexpr Toolbar::Herramienta kHerramientasAlegaInc[] = {
    kSalir,
    kGuardar,
    kDeshacer,
    {"ID_Descripciondeincidencias", "Descripción de incidencias", "", QStyle::SP_MessageBoxInformation},
};

}  // namespace

frmAlegaInc::frmAlegaInc(cClaseDatosADO& datos, Prompter& prompter, QWidget* parent)
    : VentanaComplementaria(datos, prompter, QStringLiteral("frmAlegaInc"),
                            QStringLiteral("Incidencias que afectan al expediente"), kHerramientasAlegaInc, false,
                            parent)
{
    barra->setObjectName(QStringLiteral("tlbAlegaOtros"));
    fraOtros = new QGroupBox(QStringLiteral("Incidencias del expediente:"), this);
    fraOtros->setObjectName(QStringLiteral("fraOtros"));
    auto* l = new QVBoxLayout(fraOtros);

    QList<EditColumn> reglas;
    // Each column starts as not editable, and the lines below open just the document and the
    // proposed value. The kRes... constants index this list, so they must agree with the order of
    // ClavesRespuesta.
    for (const QString& clave : Complementarias::ClavesRespuesta()) reglas.append(EditColumn(clave, EditKind::None));
    reglas[Complementarias::kResDocumento].kind = EditKind::Check;
    reglas[Complementarias::kResPropuesta].kind = EditKind::Text;
    reglas[Complementarias::kResPropuesta].maxLength = Complementarias::kLongitudPropuesta;
    reglas[Complementarias::kResPropuesta].upperCase = true;
    editor_.setColumns(reglas);

    const auto columna = [](const QString& clave, const QString& titulo, int ancho, bool visible = true) {
        GridColumn c(clave, titulo, ancho);
        c.visible = visible;
        c.helpText = titulo;
        return c;
    };
    // Same order as the rules above, since the kRes... constants index both lists. The last two
    // columns are hidden: their values travel with the row but are not shown.
    QList<GridColumn> columnas{columna(QStringLiteral("fIncNumVal"), QStringLiteral("Nº Validación"), 1005),
                               columna(QStringLiteral("fIncNumero"), QStringLiteral("Nº orden"), 795),
                               columna(QStringLiteral("Incidencia"), QStringLiteral("Incidencia"), 1005),
                               columna(QStringLiteral("Valor1"), QStringLiteral("Valor1"), 1440),
                               columna(QStringLiteral("Valor2"), QStringLiteral("Valor2"), 1440),
                               columna(QStringLiteral("Valor3"), QStringLiteral("Valor3"), 1440),
                               columna(QStringLiteral("Documento"), QStringLiteral("¿Presenta documento?"), 1800),
                               columna(QStringLiteral("Propu"), QStringLiteral("Valor Propuesto"), 1305),
                               columna(QStringLiteral("Aceptado"), QStringLiteral("Aceptado"), 795),
                               columna(QStringLiteral("FAINCIFNIF"), QStringLiteral("FAINCIFNIF"), 1440, false),
                               columna(QStringLiteral("FAINNUMERO"), QStringLiteral("FAINNUMERO"), 1440, false)};
    // Only the look is set here: the column's rule stays EditKind::None, so the box shows the
    // state and cannot be changed.
    columnas[Complementarias::kResAceptado].checkBox = true;
    columnas[Complementarias::kResPropuesta].textTip = true;
    for (int c : {Complementarias::kResValor1, Complementarias::kResValor2, Complementarias::kResValor3})
        columnas[c].textTip = true;
    jgrOtros = creaLineas(fraOtros, QStringLiteral("jgrOtros"), columnas, &editor_, {});
    // Lines are answered one at a time: the frame's row check (which reads the lines again) gives way to this one.
    editor_.setRowCheck([this](int fila) { return dejaLinea(fila); });
    l->addWidget(jgrOtros, 1);
    auto* aviso = new QLabel(
        QStringLiteral("Pulsa encima del numero de incidencia (el criterio) para obtener más información."), fraOtros);
    l->addWidget(aviso);
    cuerpo()->addWidget(fraOtros, 1);

    connect(jgrOtros, &DataGrid::currentRowChanged, this, [this](int fila) {
        // With edits pending the copy must not be taken again, or it would hold the edited values
        // and dejaLinea would have nothing to go back to.
        if (!modificado() && fila >= 0 && fila < editor_.rowCount()) copia_ = editor_.row(fila);
    });
    // A view's selection model is tied to its model, so this connection is made after creaLineas
    // has set up the grid.
    connect(jgrOtros->view()->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& actual, const QModelIndex& anterior) {
                // Loading moves the cursor too, and that must not open a window; neither must a
                // move to another column.
                if (cargando() || actual.column() != Complementarias::kResIncidencia || actual == anterior) return;
                // Translates the grid's index into a row of editor_; a position without a data row
                // is ignored.
                const int fila = jgrOtros->model()->dataRow(actual);
                if (fila < 0 || fila >= editor_.rowCount()) return;
                // Once the grid has entered the cell (and not gone back to an edited line).
                QTimer::singleShot(0, this, [this, fila] {
                    if (jgrOtros->currentRow() == fila &&
                        jgrOtros->view()->currentIndex().column() == Complementarias::kResIncidencia)
                        muestraIncidencia(editor_.value(fila, Complementarias::kResIncidencia));
                });
            });
    resize(1100, 460);
}

void frmAlegaInc::cargaDatos(Error& error)
{
    editor_.setRows(Complementarias::LeeRespuestas(datos_, LetCifNif, solicitud(), error));
    // Cleared before the count is looked at, so that an empty list does not keep a line of the
    // previous load.
    copia_.clear();
    if (editor_.rowCount() > 0) {
        jgrOtros->setCurrentRow(0);
        // Set directly and not left to currentRowChanged, whose handler skips the copy while the
        // window has changes.
        copia_ = editor_.row(0);
    }
}

std::optional<Refusal> frmAlegaInc::dejaLinea(int fila)
{
    // No value means that the cursor may leave. An unchanged line passes without a question, and
    // so does a row change that happens during a save.
    if (!modificado() || guardando()) return std::nullopt;
    if (Funciones::ConfirmaSalirSinGuardar(prompter_)) {
        {
            Guardia guardia(*this);
            // Puts back just the cells that differ. The loop is bounded by the copy as well as the
            // columns, so an empty copia_ restores nothing.
            for (int c = 0; c < copia_.size() && c < editor_.columnCount(); ++c)
                if (editor_.value(fila, c) != copia_.at(c)) editor_.setValue(fila, c, copia_.at(c));
        }
        // Reached once the old values are back: the line then matches what is stored and no longer
        // counts as changed.
        sinCambios();
    }
    return Refusal{};  // the question was the message: the cursor stays on the line
}

bool frmAlegaInc::guarda()
{
    // A cell still being edited has to pass its text to editor_ first, or the row read below would
    // lack it; if the cell refuses, nothing is saved.
    if (!jgrOtros->commitEdit()) return false;
    const int fila = jgrOtros->currentRow();
    // With an empty grid there is no current line, and the save ends as not done.
    if (fila < 0 || fila >= editor_.rowCount()) return false;
    Complementarias::Guardado g;
    g.error = Complementarias::GuardaRespuesta(datos_, LetCifNif, solicitud(), editor_.row(fila));
    // GuardaRespuesta gives just an error, so the result that termina expects is put together
    // here.
    g.guardado = !g.error;
    // The order avoids two messages: when AvisaBorradaPorOtro returns true, termina is not called.
    if (Complementarias::AvisaBorradaPorOtro(g, prompter_) || !termina(g, "Guardar")) return false;
    // The saved values become the ones that dejaLinea restores; with the old copy, dropping a
    // later edit would also undo this save on screen.
    copia_ = editor_.row(fila);
    (void)editor_.commitRow(fila);
    return true;
}

void frmAlegaInc::herramientaPropia(const QString& id)
{
    // The toolbar opens the descriptions at number 1, whatever the current line; a click on a cell
    // passes that cell's number.
    if (id == QLatin1String("ID_Descripciondeincidencias")) muestraIncidencia(1);
}

void frmAlegaInc::muestraIncidencia(const QVariant& numero)
{
    EntryCall llamada(datos_, prompter_);
    // The receiving entry can use this window as the parent of the one it opens.
    llamada.ventana = this;
    llamada.propiedades = {{QStringLiteral("Incidencia"), numero}};
    EntryPoints::call(Incidencias::kFrmDescripcionesIncidencias, llamada);
}
