/*
 * Edits the integrated production groups of one application, with the stored lines in a list and a
 * single line in the fields above it. Choosing a row makes cargaLinea() read that line again from
 * the database, by CIF and type; without a usable row limpiaLinea() prepares a new one. linea_
 * holds the line as read and nueva_ tells whether the fields belong to a line not stored yet,
 * which decides how saving and undoing behave. eligeAgrupacion() ties the fields to the chosen
 * group, and the Guardia blocks keep signals sent during loading from being taken for user
 * actions.
 */
#include "schemes/ui/frmDatosAPI.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>

#include "shell/ui/datagrid.h"
#include "shell/ui/edit_fields.h"
#include "shell/ui/formularios.h"

namespace {

using namespace HerramientasComplementarias;
constexpr Toolbar::Herramienta kHerramientasAPI[] = {kSalir,    kAtras,         kGuardar, kGuardarNuevo,
                                                     kDeshacer, kInsertarNuevo, kBorrar};

const QString kAyudaTipoAPI =
    QStringLiteral("Seleccione el tipo de agrupación de producción integrada (1: Algodón, 2:Arroz)");
// Positions of the list's columns. They must follow the GridColumn order in the constructor and
// the order of the values that guarda() hands to refrescaLista().
enum ColumnaListaAPI { kListaCif, kListaRazon, kListaTipo };

}  // namespace

frmDatosAPI::frmDatosAPI(cClaseDatosADO& datos, Prompter& prompter, QWidget* parent)
    : VentanaComplementaria(datos, prompter, QStringLiteral("frmDatosAPI"),
                            QStringLiteral("Datos de la Agrupación de producción integrada"), kHerramientasAPI, true,
                            parent)
{
    barra->setObjectName(QStringLiteral("tlbAPI"));
    auto* marco = new QGroupBox(this);
    auto* g = new QGridLayout(marco);
    cboApi = new QComboBox(marco);
    cboApi->setObjectName(QStringLiteral("cboApi"));
    ayuda(cboApi, kAyudaTipoAPI);
    vigila(cboApi);
    // Reacts to the user's choice only; cargaLinea() and limpiaLinea() move the combo under a
    // Guardia and call eligeAgrupacion(true) themselves.
    connect(cboApi, &QComboBox::currentIndexChanged, this, [this] {
        if (!cargando()) eligeAgrupacion(false);
    });
    txtCifAPI = new TextField(marco);
    txtCifAPI->setObjectName(QStringLiteral("txtCifAPI"));
    Funciones::setTag(txtCifAPI, QStringLiteral("CIF:"));
    ayuda(txtCifAPI, QStringLiteral("Introduzca el CIF de la agrupación de producción integrada"));
    campoCif(txtCifAPI, [this](const QString& t) { return Complementarias::CompruebaCifAgrupacion(t, prompter_); });
    txtCifAPI->setMaximumWidth(110);
    vigila(txtCifAPI);
    txtRazonAPI = new TextField(marco);
    txtRazonAPI->setObjectName(QStringLiteral("txtRazonAPI"));
    txtRazonAPI->setMaxLength(40);
    Funciones::setTag(txtRazonAPI, QStringLiteral("Razón Social:"));
    ayuda(txtRazonAPI, QStringLiteral("Introduzca la razón social de la agrupación de producción integrada"));
    vigila(txtRazonAPI);
    cboTipoAPI = new QComboBox(marco);
    cboTipoAPI->setObjectName(QStringLiteral("cboTipoAPI"));
    Funciones::setTag(cboTipoAPI, QStringLiteral("Tipo:"));
    ayuda(cboTipoAPI, kAyudaTipoAPI);
    vigila(cboTipoAPI);
    const auto etiqueta = [&](const QString& texto, QWidget* campo) {
        auto* l = new QLabel(texto, marco);
        l->setBuddy(campo);
        return l;
    };
    g->addWidget(etiqueta(QStringLiteral("Agrupación:"), cboApi), 0, 0);
    g->addWidget(cboApi, 0, 1, 1, 3);
    g->addWidget(etiqueta(QStringLiteral("CIF:"), txtCifAPI), 1, 0);
    g->addWidget(txtCifAPI, 1, 1, Qt::AlignLeft);
    g->addWidget(etiqueta(QStringLiteral("Tipo:"), cboTipoAPI), 1, 2, Qt::AlignRight);
    g->addWidget(cboTipoAPI, 1, 3);
    g->addWidget(etiqueta(QStringLiteral("Razón Social:"), txtRazonAPI), 2, 0);
    g->addWidget(txtRazonAPI, 2, 1, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("TIPO: 2=Arroz, 3=Olivar, 4=Alfalfa, 5=Remolacha"), marco), 3, 1, 1, 3);
    g->setColumnStretch(1, 1);
    cuerpo()->addWidget(marco);

    jgrAPI = creaLista(this, QStringLiteral("jgrAPI"),
                       {GridColumn(QStringLiteral("CIF"), QStringLiteral("CIF"), 1400),
                        GridColumn(QStringLiteral("RazonSocial"), QStringLiteral("Razón Social"), 4800),
                        GridColumn(QStringLiteral("Tipo"), QStringLiteral("Tipo"), 800)});
    cuerpo()->addWidget(jgrAPI, 1);
    connect(jgrAPI, &DataGrid::currentRowChanged, this, [this] {
        if (!cargando()) cargaLinea();
    });
    // A click on the row that is already current sends no currentRowChanged, so without this
    // connection the user could not get back from a new, empty line to that row.
    connect(jgrAPI->view(), &QTreeView::clicked, this, [this] { cargaLinea(); });
    resize(760, 480);
}

void frmDatosAPI::cargaDatos(Error& error)
{
    Funciones::RellenaCombo(cboTipoAPI, Complementarias::kTiposAPI, QString(), false);
    cboTipoAPI->setEnabled(false);
    agrupaciones_ = Complementarias::LeeAgrupaciones(datos_, error);
    cboApi->clear();
    // Combo entries and agrupaciones_ share their positions: eligeAgrupacion() uses the combo's
    // index to look into the list, so neither may be sorted or filtered alone.
    for (const Complementarias::Agrupacion& a : agrupaciones_) cboApi->addItem(Complementarias::TextoAgrupacion(a));
    if (error) return;
    cargaLista(jgrAPI, Complementarias::kConsultaAPI);
    cargaLinea();
}

void frmDatosAPI::cargaLinea()
{
    const int fila = jgrAPI->currentRow();
    Complementarias::LineaAPI leida;
    Error e;
    const auto celda = [&](int c) { return jgrAPI->model()->value(fila, c).toString(); };
    // The row is tested first, so no cell is read for row -1. A false answer covers both a missing
    // line and a failed read; only the second sets e and is reported, and either one leaves the
    // fields ready for a new line.
    if (fila < 0 ||
        !Complementarias::LeeLineaAPI(datos_, LetCifNif, solicitud(), celda(kListaCif), celda(kListaTipo), leida, e)) {
        if (e) informa(e, "CargaDatos");
        limpiaLinea();
        return;
    }
    {
        Guardia guardia(*this);
        linea_ = leida;
        txtCifAPI->setText(leida.cif);
        txtRazonAPI->setText(leida.razon);
        // Types are numbered from 1 and combo positions from 0: type 3 selects index 2. Text that
        // is not a number converts to 0 and gives -1, no selection.
        cboTipoAPI->setCurrentIndex(leida.tipo.toInt() - 1);
        cboApi->setCurrentIndex(Complementarias::PosicionAgrupacion(agrupaciones_, leida.cif));
        // Called last in the block, because it depends on the combo's position and may replace the
        // texts just set by those of the listed group.
        eligeAgrupacion(true);
    }
    nueva_ = false;
    setDatosNuevos(false);
    sinCambios();
}

void frmDatosAPI::limpiaLinea()
{
    {
        Guardia guardia(*this);
        txtCifAPI->clear();
        txtRazonAPI->clear();
        // Index 0 counts as no type in guarda(), so a new line starts without one.
        cboTipoAPI->setCurrentIndex(0);
        cboApi->setCurrentIndex(-1);
        eligeAgrupacion(true);
    }
    linea_ = {};
    nueva_ = true;
    setDatosNuevos(true);
    sinCambios();
}

void frmDatosAPI::eligeAgrupacion(bool alCargar)
{
    const int i = cboApi->currentIndex();
    const bool libre = Complementarias::EsAgrupacionNoListada(cboApi->currentText());
    // Skips the copy when there is no selection, and also when a stored line of an unlisted group
    // is being loaded, since the entry's own values would overwrite the stored ones. When the user
    // picks that entry, its values are copied and the fields unlocked.
    if (i >= 0 && i < agrupaciones_.size() && !(alCargar && libre)) {
        const Complementarias::Agrupacion& a = agrupaciones_.at(i);
        txtCifAPI->setText(a.cif);
        txtRazonAPI->setText(a.nombre);
        cboTipoAPI->setCurrentIndex(a.tipo - 1);
    }
    for (QWidget* w :
         {static_cast<QWidget*>(txtCifAPI), static_cast<QWidget*>(txtRazonAPI), static_cast<QWidget*>(cboTipoAPI)})
        w->setEnabled(libre);
}

bool frmDatosAPI::guarda()
{
    // An existing line starts from linea_, so whatever it holds besides the three fields is kept;
    // a new one starts empty.
    Complementarias::LineaAPI l = nueva_ ? Complementarias::LineaAPI{} : linea_;
    l.cif = txtCifAPI->text();
    l.razon = txtRazonAPI->text();
    // The type is the first character of the entry's text; index 0 or no selection gives an empty
    // one.
    l.tipo = cboTipoAPI->currentIndex() > 0 ? cboTipoAPI->currentText().left(1) : QString();
    // Handed over as a callback; it stops at the first of the three fields that is not filled in.
    const auto comprueba = [this] {
        for (QWidget* c :
             {static_cast<QWidget*>(txtCifAPI), static_cast<QWidget*>(txtRazonAPI), static_cast<QWidget*>(cboTipoAPI)})
            if (!Funciones::Relleno(c, nullptr, 0, prompter_)) return false;
        return true;
    };
    if (!termina(Complementarias::GuardaLineaAPI(datos_, prompter_, LetCifNif, solicitud(), l, comprueba), "Guardar"))
        return false;
    const QVariantList valores{l.cif, l.razon, l.tipo};
    // nueva_ must still have its old value here, as it tells the list whether the line was new; it
    // is lowered afterwards.
    refrescaLista(jgrAPI, valores, nueva_);
    linea_ = l;
    nueva_ = false;
    return true;
}

void frmDatosAPI::borra()
{
    const int fila = jgrAPI->currentRow();
    if (fila < 0) return;
    const auto celda = [&](int c) { return jgrAPI->model()->value(fila, c).toString(); };
    bool borrada = false;
    // The key comes from the list's cells and not from the fields, which may have been edited
    // since.
    const Complementarias::Guardado g = Complementarias::BorraLineaAPI(
        datos_, prompter_, LetCifNif, solicitud(), celda(kListaCif), celda(kListaTipo),
        [this] { return confirmaBorrarLinea(); }, borrada);
    // The error and borrada are looked at separately: a refusal sets no error, yet the row must
    // stay in the list.
    if (g.error) informa(g.error, "Borrar");
    if (!borrada) return;
    quitaDeLista(jgrAPI, fila);
    // Shows whichever row is current after the removal, or clears the fields when none is left.
    cargaLinea();
}

void frmDatosAPI::nuevaLinea()
{
    limpiaLinea();
    cboApi->setFocus();
}

void frmDatosAPI::deshaz()
{
    // A new line has nothing stored to return to, so its fields are emptied; otherwise the stored
    // line is read again.
    if (nueva_)
        limpiaLinea();
    else
        cargaLinea();
}

void frmDatosAPI::herramientaPropia(const QString& id)
{
    if (id != QLatin1String("ID_Insertarnuevo")) return;
    // limpiaLinea() discards the fields, so unsaved changes need the user's consent first. Focus
    // then goes to the CIF if it is unlocked, otherwise to the group combo.
    if (modificado() && !Funciones::ConfirmaSalirSinGuardar(prompter_)) return;
    limpiaLinea();
    (txtCifAPI->isEnabled() ? static_cast<QWidget*>(txtCifAPI) : cboApi)->setFocus();
}

ToolStates frmDatosAPI::herramientasDatos() const
{
    return Complementarias::HerramientasAPI(jgrAPI->rowCount(), nueva_);
}
