/*
 * Builds the tobacco window and moves its data between the database and the screen. Two options
 * choose the kind of seller, a frame holds the group's data for the collective one, and a grid
 * edited through editor_ holds the contracts. cargaDatos reads the communities and varieties
 * first, because the grid's lists and derived codes depend on them, then the seller's data into
 * guardados_ and last the contracts. guarda works on a copy of guardados_ and keeps it only after
 * a successful save; borra ends by loading everything again.
 */
#include "schemes/ui/frmTabaco.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QToolBar>
#include <QVBoxLayout>

#include "shell/ui/datagrid.h"
#include "shell/ui/edit_fields.h"
#include "shell/ui/formularios.h"

namespace {

using namespace HerramientasComplementarias;
// The ids ID_Insertar and ID_BorrarContrato must be the ones compared in herramientaPropia, or
// their buttons would do nothing.
constexpr Toolbar::Herramienta kHerramientasTabaco[] = {
    kSalir,
    kGuardar,
    kDeshacer,
    {"ID_Borrar", "&Borrar ", "Borrar todo", QStyle::SP_TrashIcon},
    {"ID_Insertar", "Insertar", "Insertar nuevo contrato", QStyle::SP_FileIcon},
    {"ID_BorrarContrato", "BorrarContrato", "Borrar el contrato seleccionado", QStyle::SP_DialogDiscardButton},
};

const QString kAyudaEntidad = QStringLiteral("Indique la entidad asociativa a la que pertenece el declarante");

}  // namespace

// The rules given to editor_ and the columns given to the grid are two separate lists that must
// agree position by position, since both are reached through the kTab constants.
frmTabaco::frmTabaco(cClaseDatosADO& datos, Prompter& prompter, QWidget* parent)
    : VentanaLineas(datos, prompter, QStringLiteral("frmTabaco"), QStringLiteral("Datos del Tabaco"),
                    kHerramientasTabaco, parent, QStringLiteral("D00CTR"), QStringLiteral("FCTR"),
                    Complementarias::kCultivosTabaco, Complementarias::kTabNumero)
{
    barra->setObjectName(QStringLiteral("tlbTabaco"));
    fraOtrosDatos = new QGroupBox(QStringLiteral(" Otros Datos "), this);
    fraOtrosDatos->setObjectName(QStringLiteral("fraOtrosDatos"));
    auto* otros = new QVBoxLayout(fraOtrosDatos);

    optEntaso1 = new QRadioButton(QStringLiteral("Contrato colectivo.Agrupación de productores de tabaco reconocida"),
                                  fraOtrosDatos);
    optEntaso1->setObjectName(QStringLiteral("optEntaso1"));
    optEntaso2 = new QRadioButton(QStringLiteral("Productor individual"), fraOtrosDatos);
    optEntaso2->setObjectName(QStringLiteral("optEntaso2"));
    grupoEntidad_ = new QButtonGroup(this);
    // The button ids are the entity codes themselves, so entidad can return the checked id without
    // translating it.
    grupoEntidad_->addButton(optEntaso1, Complementarias::kTabacoColectivo);
    grupoEntidad_->addButton(optEntaso2, Complementarias::kTabacoIndividual);
    for (QRadioButton* o : {optEntaso1, optEntaso2}) {
        ayuda(o, kAyudaEntidad);
        otros->addWidget(o);
    }
    // A change of option gives two signals, one for the button going off and one for the button
    // going on; activa lets only the second through. During a load nothing is done here, because
    // cargaDatos calls eligeEntidad itself.
    connect(grupoEntidad_, &QButtonGroup::idToggled, this, [this](int id, bool activa) {
        if (activa && !cargando()) eligeEntidad(id, id == Complementarias::kTabacoColectivo);
    });

    fraAgrupacion = new QGroupBox(fraOtrosDatos);
    fraAgrupacion->setObjectName(QStringLiteral("fraAgrupacion"));
    auto* g = new QGridLayout(fraAgrupacion);
    txtNumapa = new IntegerField(fraAgrupacion);
    txtNumapa->setObjectName(QStringLiteral("txtNumapa"));
    txtNumapa->setMaxLength(9);
    txtNumapa->setMaximumWidth(90);
    ayuda(txtNumapa, QStringLiteral("Introduzca el nº de A.P.A. a la que pertenece el declarante"));
    // The number is checked when the user leaves the box, not at each key.
    compruebaAlSalir(txtNumapa, [this](const QString& t) { return Complementarias::CompruebaNumeroAPA(t, prompter_); });
    txtRazsoc = new TextField(fraAgrupacion);
    txtRazsoc->setObjectName(QStringLiteral("txtRazsoc"));
    txtRazsoc->setMaxLength(40);
    Funciones::setTag(txtRazsoc, QStringLiteral("Razón social:"));
    ayuda(txtRazsoc, QStringLiteral("Introduzca la razón social de la entidad asociativa de comercialización a la que "
                                    "pertenece el declarante"));
    txtDe1CifApa = new TextField(fraAgrupacion);
    txtDe1CifApa->setObjectName(QStringLiteral("txtDe1CifApa"));
    Funciones::setTag(txtDe1CifApa, QStringLiteral("CIF/NIF:"));
    ayuda(txtDe1CifApa, QStringLiteral("Introduzca el CIF de la entidad asociativa de comercialización a la que "
                                       "pertenece el declarante"));
    // With true only a company's CIF is accepted. The call also limits the box to nine characters
    // and turns typed letters into capitals.
    campoCif(txtDe1CifApa, true);
    txtDe1CifApa->setMaximumWidth(110);
    const auto etiqueta = [&](const QString& texto, QWidget* campo) {
        auto* l = new QLabel(texto, fraAgrupacion);
        l->setBuddy(campo);
        return l;
    };
    g->addWidget(etiqueta(QStringLiteral("Nº de A.P.T:"), txtNumapa), 0, 0);
    g->addWidget(txtNumapa, 0, 1, Qt::AlignLeft);
    g->addWidget(etiqueta(QStringLiteral("Razón social:"), txtRazsoc), 1, 0);
    g->addWidget(txtRazsoc, 1, 1);
    g->addWidget(etiqueta(QStringLiteral("CIF/NIF:"), txtDe1CifApa), 2, 0);
    g->addWidget(txtDe1CifApa, 2, 1, Qt::AlignLeft);
    g->setColumnStretch(1, 1);
    otros->addWidget(fraAgrupacion);
    // The casts give the braces a single element type, which the range loop needs. A change in any
    // of the three boxes marks the window as modified.
    for (QLineEdit* e : {static_cast<QLineEdit*>(txtNumapa), static_cast<QLineEdit*>(txtRazsoc),
                         static_cast<QLineEdit*>(txtDe1CifApa)})
        vigila(e);

    // Each key starts with no editing, and the lines below open five of them by position. The
    // contract's number and the two code columns stay closed, because the codes are derived from
    // the names.
    QList<EditColumn> reglas;
    for (const QString& clave : Complementarias::ClavesContratoTabaco())
        reglas.append(EditColumn(clave, EditKind::None));
    reglas[Complementarias::kTabCCAA].kind = EditKind::List;
    reglas[Complementarias::kTabFecha].kind = EditKind::Text;
    // Two digits, two digits and four digits with their separators make 2 + 1 + 2 + 1 + 4 = 10
    // characters.
    reglas[Complementarias::kTabFecha].maxLength = 10;
    reglas[Complementarias::kTabFecha].allowedChars = QStringLiteral("0123456789/-");
    reglas[Complementarias::kTabRegistro].kind = EditKind::Text;
    reglas[Complementarias::kTabRegistro].maxLength = 20;
    reglas[Complementarias::kTabRegistro].upperCase = true;
    reglas[Complementarias::kTabVariedad].kind = EditKind::List;
    reglas[Complementarias::kTabKg].kind = EditKind::Text;
    // Digits only and nine at most, so the largest number is 999999999, which still fits in a
    // 32-bit integer.
    reglas[Complementarias::kTabKg].maxLength = 9;
    reglas[Complementarias::kTabKg].allowedChars = QStringLiteral("0123456789");
    editor_.setColumns(reglas);
    editor_.setCellCheck(
        [](int, int columna, const QVariant& v) { return Complementarias::CompruebaCeldaTabaco(columna, v); });
    // Registered with -1 instead of a column, the function tests for itself which column has
    // changed. A community or variety name writes its code in the hidden column, and then the
    // cell's own value is put in the form in which it is stored.
    editor_.addDerivation(-1, [this](int fila, int columna) {
        const QVariant v = editor_.value(fila, columna);
        if (columna == Complementarias::kTabCCAA)
            editor_.setValue(fila, Complementarias::kTabCodCma,
                             Complementarias::CodigoDeNombre(comunidades_, v.toString()));
        if (columna == Complementarias::kTabVariedad)
            editor_.setValue(fila, Complementarias::kTabCodVar,
                             Complementarias::CodigoDeNombre(variedades_, v.toString()));
        const QVariant guardado = Complementarias::ValorCeldaTabaco(columna, v);
        // Written only when something differs, so a value already in its stored form is not set
        // again and the derivation cannot keep setting itself off. The type is compared apart
        // because QVariant compares numbers of different types by value: an int 1500 equals a long
        // long 1500.
        if (guardado.typeId() != v.typeId() || guardado != v) editor_.setValue(fila, columna, guardado);
    });
    // A hidden column still holds its place in the row, which keeps the kTab positions valid for
    // the columns after it.
    const auto oculta = [](const QString& clave) {
        GridColumn c(clave, clave);
        c.visible = false;
        return c;
    };
    QList<GridColumn> columnas{oculta(QStringLiteral("Numero")),
                               oculta(QStringLiteral("CodCma")),
                               GridColumn(QStringLiteral("CCAA"), QStringLiteral("CC.AA."), 2200),
                               GridColumn(QStringLiteral("Fecha"), QStringLiteral("Fecha Reg."), 1300),
                               GridColumn(QStringLiteral("Registro"), QStringLiteral("Nº Registro"), 1600),
                               oculta(QStringLiteral("CodVar")),
                               GridColumn(QStringLiteral("Variedad"), QStringLiteral("Variedad"), 2200),
                               GridColumn(QStringLiteral("Kg"), QStringLiteral("Kg"), 1200,
                                          Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("##,###"))};
    auto* titulo = new QLabel(QStringLiteral("CONTRATOS"), fraOtrosDatos);
    otros->addWidget(titulo);
    // This check sees the whole row, while the one given to setCellCheck sees a single value.
    jgrContratos = creaRejilla(fraOtrosDatos, QStringLiteral("jgrContratos"), columnas, [this](int fila) {
        return Complementarias::CompruebaContratoTabaco(editor_.row(fila));
    });
    jgrContratos->setLastColumnFills(true);
    titulo->setBuddy(jgrContratos->view());
    otros->addWidget(jgrContratos, 1);
    cuerpo()->addWidget(fraOtrosDatos, 1);
    resize(820, 520);
}

// With no option checked the group answers -1, which becomes kTabacoSinEntidad.
int frmTabaco::entidad() const
{
    const int id = grupoEntidad_->checkedId();
    return id < 0 ? Complementarias::kTabacoSinEntidad : id;
}

// Both options empty the group's data, so going to the individual producer and back loses what was
// typed. A caller with texts to show must write them after this call. While loading,
// marcaModificado has no effect.
void frmTabaco::eligeEntidad(int entidad, bool foco)
{
    marcaModificado();
    txtRazsoc->clear();
    txtDe1CifApa->clear();
    txtNumapa->setValue(0);
    const bool colectivo = entidad == Complementarias::kTabacoColectivo;
    // Disabling the frame disables its three boxes too. It comes before the focus, which a
    // disabled box could not take.
    fraAgrupacion->setEnabled(colectivo);
    if (colectivo && foco) txtNumapa->setFocus();
}

// Once a read fails the later ones are skipped, but the window is still filled, with no contracts
// if the failure came before them, so the controls are left in a definite state.
void frmTabaco::cargaDatos(Error& error)
{
    comunidades_ = Complementarias::LeeComunidades(datos_, error);
    if (!error) variedades_ = Complementarias::LeeVariedadesTabaco(datos_, error);
    // The reference changes the editor's own column. The choices are emptied first because this
    // runs again on each reload and the names would otherwise be repeated.
    EditColumn& ccaa = editor_.column(Complementarias::kTabCCAA);
    ccaa.choices.clear();
    // The name serves as both value and text, so the cell holds the name and the derivation finds
    // its code.
    for (const auto& [codigo, nombre] : comunidades_) ccaa.choices.append({nombre, nombre});
    EditColumn& variedad = editor_.column(Complementarias::kTabVariedad);
    variedad.choices.clear();
    for (const auto& [codigo, nombre] : variedades_) variedad.choices.append({nombre, nombre});
    if (!error) Complementarias::LeeTabaco(datos_, LetCifNif, solicitud(), guardados_, error);

    // Nothing stored: an individual producer, offered to be saved as it is.
    const bool vacia = guardados_.entidad == Complementarias::kTabacoSinEntidad;
    QRadioButton* opcion = guardados_.entidad == Complementarias::kTabacoColectivo ? optEntaso1 : optEntaso2;
    opcion->setChecked(true);
    // Called directly because the option's signal is ignored while loading, and no signal comes at
    // all if the option was already checked.
    eligeEntidad(entidad(), false);
    // These texts must follow eligeEntidad, which has just emptied the boxes.
    if (!vacia) {
        txtRazsoc->setText(guardados_.razon);
        txtDe1CifApa->setText(guardados_.cif);
        txtNumapa->setText(guardados_.numero);
    }
    setDatosNuevos(vacia);
    QList<QVariantList> contratos;
    if (!error) contratos = Complementarias::LeeContratosTabaco(datos_, LetCifNif, solicitud(), error);
    muestraLineas(contratos, vacia);
}

// Starts from a copy of guardados_, so that what is not on the screen, such as the sello, goes
// along with the edited values. The copy replaces guardados_ only when the save is confirmed;
// after a refusal the next attempt starts from the values last read or saved.
bool frmTabaco::guarda()
{
    Complementarias::DatosTabaco d = guardados_;
    d.entidad = entidad();
    d.razon = txtRazsoc->text();
    d.cif = txtDe1CifApa->text();
    d.numero = txtNumapa->text();
    Complementarias::CampoTabaco fallo = Complementarias::CampoTabaco::Ninguno;
    // The confirmation of the lines is passed as a function, so it runs at the point of the save
    // where GuardaTabaco calls it.
    const Complementarias::Guardado g = Complementarias::GuardaTabaco(
        datos_, prompter_, LetCifNif, solicitud(), d, editor_, [this] { return confirmaLineas(); }, fallo);
    // The save tells which box has to be corrected. For any other result the focus does not move.
    switch (fallo) {
    case Complementarias::CampoTabaco::Razon: txtRazsoc->setFocus(); break;
    case Complementarias::CampoTabaco::Cif: txtDe1CifApa->setFocus(); break;
    case Complementarias::CampoTabaco::Numero: txtNumapa->setFocus(); break;
    default: break;
    }
    if (!termina(g, "GuardarDatosTabaco")) return false;
    guardados_ = d;
    lineasGuardadas();
    return true;
}

void frmTabaco::borra()
{
    // A copy is handed over, so guardados_ keeps its own sello if the deletion does not go
    // through.
    QVariant sello = guardados_.sello;
    if (!termina(Complementarias::BorraTabaco(datos_, prompter_, LetCifNif, solicitud(), sello), "Borrar")) {
        refrescaHerramientas();
        return;
    }
    // Nothing is stored now: the window shows it as an application without tobacco data.
    recarga();
}

// Receives the ids that the common tool handling does not deal with itself; one that is not known
// here is ignored.
void frmTabaco::herramientaPropia(const QString& id)
{
    if (id == QLatin1String("ID_Insertar"))
        insertaLinea();
    else if (id == QLatin1String("ID_BorrarContrato"))
        borraLinea("BorrarContrato");
}

// The entity passed is the stored one, not the option now checked, so changing the option does not
// affect these states until it is saved. The number of lines is the current one.
ToolStates frmTabaco::herramientasDatos() const
{
    return Complementarias::HerramientasTabaco(guardados_.entidad, editor_.rowCount(), anadiendo());
}
