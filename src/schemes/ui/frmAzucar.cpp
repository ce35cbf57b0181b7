/*
 * Edits the sugar contracts of one application in a grid, each row being a contract. The
 * constructor gives editor_ its column rules and checks, and the base class handles showing,
 * inserting and deleting rows. cargaDatos reads the contracts into the grid, and guarda hands the
 * whole editor to GuardaAzucar, so edits reach the database together.
 */
#include "schemes/ui/frmAzucar.h"

#include <QGroupBox>
#include <QToolBar>
#include <QVBoxLayout>

#include "shell/ui/datagrid.h"

namespace {

using namespace HerramientasComplementarias;
constexpr Toolbar::Herramienta kHerramientasAzucar[] = {
    kSalir,
    kGuardar,
    kDeshacer,
    {"ID_Insertar", "Insertar", "Insertar nuevo contrato", QStyle::SP_FileIcon},
    {"ID_Borrar", "&Borrar ", "Borrar contrato", QStyle::SP_TrashIcon},
};

}  // namespace

frmAzucar::frmAzucar(cClaseDatosADO& datos, Prompter& prompter, QWidget* parent)
    : VentanaLineas(datos, prompter, QStringLiteral("frmAzucar"), QStringLiteral("Datos del Azúcar"),
                    kHerramientasAzucar, parent, QStringLiteral("D00CTA"), QStringLiteral("FCTA"),
                    Complementarias::kCultivosAzucar, Complementarias::kAzuNumero)
{
    barra->setObjectName(QStringLiteral("tlbAzucar"));
    fraContratos = new QGroupBox(QStringLiteral("Contratos Azúcar:"), this);
    fraContratos->setObjectName(QStringLiteral("fraContratos"));
    auto* l = new QVBoxLayout(fraContratos);

    QList<EditColumn> reglas;
    // One length for each key of ClavesContratoAzucar, by position: the last, at index 6, allows 9
    // characters. The loop runs over the keys, so a key added there needs an entry here or the
    // read goes past the array.
    const int longitudes[] = {0, 0, 40, 40, 20, 40, 9};
    for (int c = 0; c < Complementarias::ClavesContratoAzucar().size(); ++c) {
        EditColumn r(Complementarias::ClavesContratoAzucar().at(c),
                     c == Complementarias::kAzuNumero ? EditKind::None : EditKind::Text);
        r.maxLength = longitudes[c];
        r.upperCase = true;
        reglas.append(r);
    }
    // Replaces the Text kind set in the loop, so it has to come after it and before setColumns
    // receives the rules.
    reglas[Complementarias::kAzuTipo].kind = EditKind::List;
    // The list's values as texts: the cell's editor finds the stored type by its text.
    reglas[Complementarias::kAzuTipo].choices = {
        {QString::number(Complementarias::kAzucarIndividual), QStringLiteral("Individual")},
        {QString::number(Complementarias::kAzucarColectivo), QStringLiteral("Colectivo")}};
    editor_.setColumns(reglas);
    // The answer depends on the row's other values, so the whole row is passed through linea,
    // which copes with an index outside the grid.
    editor_.setEditCheck(
        [this](int fila, int columna) { return Complementarias::EditableAzucar(linea(fila), columna); });
    editor_.setStartCheck(
        [this](int fila, int columna) { return Complementarias::InicioEdicionAzucar(linea(fila), columna); });
    // Judges the new value by its column alone; the row is not used.
    editor_.setCellCheck([this](int, int columna, const QVariant& v) {
        return Complementarias::CompruebaCeldaAzucar(columna, v, prompter_);
    });

    // Hidden and not editable, yet kept in the row because the base class is given kAzuNumero.
    GridColumn numero(QStringLiteral("Numero"), QStringLiteral("NumOrd"));
    numero.visible = false;
    const QList<GridColumn> columnas{
        numero,
        GridColumn(QStringLiteral("TipoContrato"), QStringLiteral("Tipo Contrato"), 1400),
        GridColumn(QStringLiteral("RAZAZU"), QStringLiteral("Razón Social Empresa Azucarera"), 2600),
        GridColumn(QStringLiteral("FACAZU"), QStringLiteral("Factoría"), 1800),
        GridColumn(QStringLiteral("CONTAZU"), QStringLiteral("Nº Contrato azúcar"), 1700),
        GridColumn(QStringLiteral("RAZPRA"), QStringLiteral("Razón Social Productor"), 2600),
        GridColumn(QStringLiteral("CIFPRA"), QStringLiteral("CIF Productor"), 1300)};
    // The last argument checks a complete row, where the checks above deal with one cell.
    jgrAzucar = creaRejilla(fraContratos, QStringLiteral("jgrAzucar"), columnas,
                            [this](int fila) { return Complementarias::CompruebaContratoAzucar(editor_.row(fila)); });
    l->addWidget(jgrAzucar);
    cuerpo()->addWidget(fraContratos, 1);
    resize(1040, 360);
}

// With three rows, 0 to 2 give their values, while -1 or 3 give an empty list instead of reaching
// the editor.
QVariantList frmAzucar::linea(int fila) const
{
    return fila >= 0 && fila < editor_.rowCount() ? editor_.row(fila) : QVariantList{};
}

void frmAzucar::cargaDatos(Error& error)
{
    muestraLineas(Complementarias::LeeContratosAzucar(datos_, LetCifNif, solicitud(), error), false);
}

// lineasGuardadas runs only after termina accepts the result, so after a failed or refused save
// the rows are not marked as stored.
bool frmAzucar::guarda()
{
    if (!termina(Complementarias::GuardaAzucar(datos_, prompter_, LetCifNif, solicitud(), editor_,
                                               [this] { return confirmaLineas(); }),
                 "GuardarDatosAzucar"))
        return false;
    lineasGuardadas();
    return true;
}

void frmAzucar::borra() { borraLinea("Borrar"); }

void frmAzucar::herramientaPropia(const QString& id)
{
    if (id == QLatin1String("ID_Insertar")) insertaLinea();
}

// The tools depend on the row count, on whether a row is being added and on unsaved changes.
ToolStates frmAzucar::herramientasDatos() const
{
    return Complementarias::HerramientasAzucar(editor_.rowCount(), anadiendo(), modificado());
}
