/*
 * Keeps the authorising partners of one applicant and application in a list, with the fields above
 * it editing one line. A change of row, a click or a row tool ends in cargaLinea, which fills the
 * fields, records the stored code in nifGuardado_ and sets nuevo_. Saving and deleting go through
 * the Complementarias functions with LetCifNif and solicitud() as the rest of the key, and the
 * list is then patched in place instead of being read again. The kind of code in clase_ and the
 * flag detalle_ together decide which name fields are shown and enabled.
 */
#include "schemes/ui/frmAut.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include "shell/db/busqueda.h"
#include "shell/db/funciones_codigos.h"
#include "shell/db/funciones_matrices.h"
#include "shell/text/tool_state.h"
#include "shell/ui/datagrid.h"
#include "shell/ui/edit_fields.h"
#include "shell/ui/formularios.h"
#include "shell/ui/frmQuikFind.h"
#include "shell/ui/navegacion_filas.h"

namespace {

using namespace HerramientasComplementarias;
// The shared tools are picked by their position in kHerramientasEdicion and kHerramientasFilas, so
// reordering those arrays changes this toolbar without any compile error.
constexpr Toolbar::Herramienta kHerramientasAut[] = {
    kSalir,
    kAtras,
    kGuardar,
    kGuardarNuevo,
    kDeshacer,
    kInsertarNuevo,
    kBorrar,
    Toolbar::kHerramientasEdicion[5],  // ID_Buscar
    Toolbar::kHerramientasEdicion[6],  // ID_Actualizar
    Toolbar::kHerramientasFilas[0],    // ID_Primerregistro
    Toolbar::kHerramientasFilas[4],    // ID_Fila_Anterior
    Toolbar::kHerramientasFilas[5],    // ID_Fila_Siguiente
    Toolbar::kHerramientasFilas[3],    // ID_Ultimo
    Toolbar::kHerramientasFilas[6],    // the row menus' entries
    Toolbar::kHerramientasFilas[7],
    Toolbar::kHerramientasFilas[8],
    Toolbar::kHerramientasFilas[9],
};
// These four have no button of their own: the constructor takes them off the bar, yet their
// actions must stay in the table above, since they are still looked up by id.
constexpr const char* kEntradasMenus[] = {"ID_Filaanterior", "ID_Primerafila", "ID_Siguientefila", "ID_Ultimafila"};

// Positions of the visible columns in jgrAutorizacion. They must follow the column order given in
// the constructor, where the name comes before the surnames, unlike the order of the fields on
// screen.
enum ColumnaListaAut { kListaNif, kListaNombre, kListaApellido1, kListaApellido2 };

}  // namespace

frmAut::frmAut(cClaseDatosADO& datos, Prompter& prompter, QWidget* parent)
    : VentanaComplementaria(datos, prompter, QStringLiteral("frmAut"),
                            QStringLiteral("Autorización solicitud información tributaria a la Tesorería General de "
                                           "la Seguridad Social"),
                            kHerramientasAut, false, parent)
{
    barra->setObjectName(QStringLiteral("tlbAutorizacion"));
    QHash<QString, QAction*> herramientas;
    for (const Toolbar::Herramienta& h : kHerramientasAut)
        herramientas.insert(QLatin1String(h.id), herramienta(QLatin1String(h.id)));
    // The menus' entries are reached from the two row buttons' menus; the row buttons show their pictures only, so
    // that the whole toolbar fits.
    for (const char* id : kEntradasMenus) barra->removeAction(herramienta(QLatin1String(id)));
    // The hash holds the removed entries too, because removeAction takes an action off the bar
    // without deleting it.
    Funciones::MenusFilas(this, herramientas);
    for (const char* id : {"ID_Primerregistro", "ID_Fila_Anterior", "ID_Fila_Siguiente", "ID_Ultimo"})
        if (auto* b = qobject_cast<QToolButton*>(barra->widgetForAction(herramienta(QLatin1String(id)))))
            b->setToolButtonStyle(Qt::ToolButtonIconOnly);

    auto* marco = new QGroupBox(this);
    auto* g = new QGridLayout(marco);
    // Builds one text field of the frame with its length limit and caption tag, and puts it under
    // vigila like its siblings; a field made without this helper would miss that.
    const auto campo = [&](const char* nombre, int longitud, const QString& tag) {
        auto* t = new TextField(marco);
        t->setObjectName(QLatin1String(nombre));
        t->setMaxLength(longitud);
        Funciones::setTag(t, tag);
        vigila(t);
        return t;
    };
    txtAutNifSoc = campo("txtAutNifSoc", 9, QStringLiteral("CIF/NIF:"));
    // A code that fails CompruebaCifNif returns false before aplicaClase runs, so the name fields
    // keep the layout of the previous kind. The kind comes from ClaseDeSocio, not from esCif,
    // which is there for the call.
    campoCif(txtAutNifSoc, [this](const QString& t) {
        bool esCif = false;
        if (!Funciones::CompruebaCifNif(t, esCif, false, false, &prompter_)) return false;
        aplicaClase(Complementarias::ClaseDeSocio(t));
        return true;
    });
    txtAutNifSoc->setMaximumWidth(110);
    // The first tag and label are those of a Nif, the same value clase_ starts with, so the texts
    // and the state agree before any line is loaded.
    txtAutApe1Soc =
        campo("txtAutApe1Soc", 40, Complementarias::EtiquetaObligatoriaApellido1(Complementarias::ClaseSocio::Nif));
    txtAutApe2Soc = campo("txtAutApe2Soc", 25, QStringLiteral("Segundo apellido:"));
    txtAutNombre = campo("txtAutNombre", 25, QStringLiteral("Nombre:"));
    const auto etiqueta = [&](const QString& texto, QWidget* buddy) {
        auto* l = new QLabel(texto, marco);
        l->setBuddy(buddy);
        return l;
    };
    lblAutApe1Soc = etiqueta(Complementarias::EtiquetaApellido1(Complementarias::ClaseSocio::Nif), txtAutApe1Soc);
    lblAutApe2Soc = etiqueta(QStringLiteral("Segundo Apellido:"), txtAutApe2Soc);
    lblAutNombre = etiqueta(QStringLiteral("Nombre:"), txtAutNombre);
    g->addWidget(etiqueta(QStringLiteral("CIF/NIF:"), txtAutNifSoc), 0, 0);
    g->addWidget(txtAutNifSoc, 0, 1, Qt::AlignLeft);
    g->addWidget(lblAutApe1Soc, 1, 0);
    g->addWidget(txtAutApe1Soc, 1, 1);
    g->addWidget(lblAutApe2Soc, 2, 0);
    g->addWidget(txtAutApe2Soc, 2, 1);
    g->addWidget(lblAutNombre, 3, 0);
    g->addWidget(txtAutNombre, 3, 1);
    g->setColumnStretch(1, 1);
    cuerpo()->addWidget(marco);

    const auto oculta = [](const QString& clave) {
        GridColumn c(clave, clave);
        c.visible = false;
        return c;
    };
    // Six columns, the last two hidden. guarda builds its row of values in this same order, so a
    // column added or moved here must be moved there as well.
    jgrAutorizacion = creaLista(this, QStringLiteral("jgrAutorizacion"),
                                {GridColumn(QStringLiteral("CIF/NIF"), QStringLiteral("CIF/NIF"), 1300),
                                 GridColumn(QStringLiteral("Nombre"), QStringLiteral("Nombre"), 2000),
                                 GridColumn(QStringLiteral("Apellido1"), QStringLiteral("Primer Apellido"), 2800),
                                 GridColumn(QStringLiteral("Apellido2"), QStringLiteral("Segundo Apellido"), 2000),
                                 oculta(QStringLiteral("FAUTCIFNIF")), oculta(QStringLiteral("FAUTCODSOL"))});
    cuerpo()->addWidget(jgrAutorizacion, 1);
    // Ignored while the form itself is loading, so that filling the list does not load the fields
    // row by row.
    connect(jgrAutorizacion, &DataGrid::currentRowChanged, this, [this] {
        if (!cargando()) cargaLinea(true);
    });
    // Clicking the row that is already current changes no row, so currentRowChanged stays silent.
    // This second connection is what enables the fields then, for instance on the first row just
    // after opening.
    connect(jgrAutorizacion->view(), &QTreeView::clicked, this, [this] { cargaLinea(true); });

    stbAutorizacion = new QStatusBar(this);
    stbAutorizacion->setObjectName(QStringLiteral("stbAutorizacion"));
    stbAutorizacion->setSizeGripEnabled(false);
    layout()->addWidget(stbAutorizacion);
    resize(1060, 540);
}

// The fields open disabled, as cargaLinea gets false; picking a line or starting a new one enables
// them.
void frmAut::cargaDatos(Error&)
{
    Funciones::MuestraUsuarioBarraEstado(stbAutorizacion);
    recargaLista();
    cargaLinea(false);
    // cargaLinea sets nuevo_ when it finds no stored line. On opening, that is not yet a new line;
    // an empty list is covered by the row count in herramientasDatos.
    nuevo_ = false;
}

void frmAut::recargaLista()
{
    cargaLista(jgrAutorizacion, Complementarias::kConsultaAutorizacion);
    muestraRegistros();
}

void frmAut::muestraRegistros()
{
    Funciones::MuestraMensajeBarraEstado(stbAutorizacion,
                                         Complementarias::TextoRegistrosSocios(jgrAutorizacion->rowCount()));
}

// Takes the texts from the list's cells and asks the database just whether the line still exists.
// With no current row (-1) the test stops at fila >= 0, and since celda is otherwise used only
// when guardado is true, the model is never asked for row -1.
void frmAut::cargaLinea(bool habilita)
{
    const int fila = jgrAutorizacion->currentRow();
    const auto celda = [&](int c) { return jgrAutorizacion->model()->value(fila, c).toString(); };
    Error e;
    // By applicant, application and partner: another application's line of the same partner is not this one.
    const bool guardado =
        fila >= 0 && Complementarias::ExisteSocio(datos_, LetCifNif, solicitud(), celda(kListaNif), e);
    if (e) informa(e, "CargaDatos");
    {
        Guardia guardia(*this);
        txtAutNifSoc->setText(guardado ? celda(kListaNif) : QString());
        txtAutApe1Soc->setText(guardado ? celda(kListaApellido1) : QString());
        txtAutApe2Soc->setText(guardado ? celda(kListaApellido2) : QString());
        txtAutNombre->setText(guardado ? celda(kListaNombre) : QString());
        habilitaDetalle(habilita);
        aplicaClase(guardado ? Complementarias::ClaseDeSocio(celda(kListaNif)) : Complementarias::ClaseSocio::Nif);
    }
    // Kept apart from the text field, which the user may edit: guarda needs the code as it was
    // stored to find the line when the code itself changes.
    nifGuardado_ = guardado ? celda(kListaNif) : QString();
    nuevo_ = !guardado;
    sinCambios();
}

// Starts an empty line with the fields enabled and the layout of a Nif. The list keeps its current
// row, which is why the row tools and deshaz must consider nuevo_ or an unchanged row.
void frmAut::limpiaLinea()
{
    {
        Guardia guardia(*this);
        for (TextField* t : {txtAutNifSoc, txtAutApe1Soc, txtAutApe2Soc, txtAutNombre}) t->clear();
        habilitaDetalle(true);
        aplicaClase(Complementarias::ClaseSocio::Nif);
    }
    nifGuardado_.clear();
    nuevo_ = true;
    sinCambios();
}

// The name fields depend on both detalle_ and the kind of code, so the current kind is applied
// again instead of enabling them here.
void frmAut::habilitaDetalle(bool on)
{
    detalle_ = on;
    txtAutNifSoc->setEnabled(on);
    aplicaClase(clase_);
}

// A Cif has one name, held in the first surname field under another label; the second surname and
// the name are emptied as well as hidden, so no unseen text is saved. With Vacio the three fields
// stay visible but disabled, even when detalle_ is true, until a code gives the kind.
void frmAut::aplicaClase(Complementarias::ClaseSocio clase)
{
    clase_ = clase;
    const bool empresa = clase == Complementarias::ClaseSocio::Cif;
    lblAutApe1Soc->setText(Complementarias::EtiquetaApellido1(clase));
    Funciones::setTag(txtAutApe1Soc, Complementarias::EtiquetaObligatoriaApellido1(clase));
    if (empresa) {
        txtAutApe2Soc->clear();
        txtAutNombre->clear();
    }
    for (QWidget* w : {static_cast<QWidget*>(txtAutApe2Soc), static_cast<QWidget*>(txtAutNombre),
                       static_cast<QWidget*>(lblAutApe2Soc), static_cast<QWidget*>(lblAutNombre)})
        w->setVisible(!empresa);
    const bool nombres = detalle_ && clase != Complementarias::ClaseSocio::Vacio;
    for (TextField* t : {txtAutApe1Soc, txtAutApe2Soc, txtAutNombre}) t->setEnabled(nombres);
}

// The values are copied into s first, so the row put in the list is the one handed to GuardaSocio.
// A rejected field gets the focus, and a failed save leaves nuevo_ and nifGuardado_ as they were,
// ready for another try.
bool frmAut::guarda()
{
    const Complementarias::Socio s{txtAutNifSoc->text(), txtAutApe1Soc->text(), txtAutApe2Soc->text(),
                                   txtAutNombre->text()};
    Complementarias::CampoSocio fallo = Complementarias::CampoSocio::Ninguno;
    const Complementarias::Guardado g =
        Complementarias::GuardaSocio(datos_, prompter_, LetCifNif, solicitud(), s, nifGuardado_, nuevo_, {}, fallo);
    switch (fallo) {
    case Complementarias::CampoSocio::Nif: txtAutNifSoc->setFocus(); break;
    case Complementarias::CampoSocio::Apellido1: txtAutApe1Soc->setFocus(); break;
    case Complementarias::CampoSocio::Nombre: txtAutNombre->setFocus(); break;
    default: break;
    }
    if (!termina(g, "Guardar")) return false;
    const QVariantList valores{s.nif, s.nombre, s.apellido1, s.apellido2, LetCifNif, solicitud()};
    // Must come before nuevo_ is cleared, as the flag tells the list whether this is a new row or
    // a changed one.
    refrescaLista(jgrAutorizacion, valores, nuevo_);
    muestraRegistros();
    nifGuardado_ = s.nif;
    nuevo_ = false;
    return true;
}

// The code is taken from the list's row, not from the field, so an edited but unsaved code does
// not redirect the deletion. The row leaves the list only once borrada is true.
void frmAut::borra()
{
    const int fila = jgrAutorizacion->currentRow();
    if (fila < 0) return;
    bool borrada = false;
    const Complementarias::Guardado g = Complementarias::BorraSocio(
        datos_, prompter_, LetCifNif, solicitud(), jgrAutorizacion->model()->value(fila, kListaNif).toString(),
        [this] { return confirmaBorrarLinea(); }, borrada);
    if (g.error) informa(g.error, "Borrar");
    if (!borrada) return;
    quitaDeLista(jgrAutorizacion, fila);
    muestraRegistros();
    cargaLinea(detalle_);
}

void frmAut::nuevaLinea()
{
    limpiaLinea();
    txtAutNifSoc->setFocus();
}

// A new line goes back to empty fields; a stored one is filled again from the list's row, keeping
// the fields enabled or disabled as they were.
void frmAut::deshaz()
{
    if (nuevo_)
        limpiaLinea();
    else
        cargaLinea(detalle_);
}

// The question is put only when there are changes; true means the caller may go on.
bool frmAut::dejaCambios() { return !modificado() || Funciones::ConfirmaSalirSinGuardar(prompter_); }

void frmAut::herramientaPropia(const QString& id)
{
    if (id == QLatin1String("ID_Insertarnuevo")) {
        if (!dejaCambios()) return;
        limpiaLinea();
        txtAutNifSoc->setFocus();
    } else if (id == QLatin1String("ID_Buscar")) {
        if (!dejaCambios()) return;
        frmQuikFind buscar(this);
        buscar.sRecordSource = Complementarias::kBusquedaSocios;
        buscar.oDatos = &datos_;
        buscar.prompter = &prompter_;
        buscar.exec();
        Funciones::MuestraMensajeBarraEstado(stbAutorizacion, QString());
        if (!Funciones::HayResultadoBusqueda()) return;
        // The search may return a partner who is not in this list; the row is then negative and
        // the current line stays.
        const int fila = Funciones::BuscarEnMatrizDoble(
            jgrAutorizacion->model()->rows(), Funciones::oResultadoBusqueda().value(QStringLiteral("CifNif")));
        if (fila >= 0) jgrAutorizacion->setCurrentRow(fila);
    } else if (id == QLatin1String("ID_Actualizar")) {
        if (!dejaCambios()) return;
        {
            // The reload can move the current row, so it runs under the guard and the fields are
            // loaded once afterwards.
            Guardia guardia(*this);
            recargaLista();
        }
        cargaLinea(detalle_);
    } else if (Funciones::EsNavegacion(id)) {
        if (!dejaCambios()) return;
        const int antes = jgrAutorizacion->currentRow();
        // A move that ends on the same row sends no row change. With row 0 current and a new line
        // in the fields, going to the first row leaves 0 equal to antes, and this call brings the
        // stored line back.
        if (Funciones::MueveFilaGrid(jgrAutorizacion, id) && jgrAutorizacion->currentRow() == antes) cargaLinea(true);
    }
}

// An empty list counts as a new line, since there is no stored one to act on.
ToolStates frmAut::herramientasDatos() const
{
    return Complementarias::HerramientasAutorizacion(nuevo_ || jgrAutorizacion->rowCount() == 0);
}
