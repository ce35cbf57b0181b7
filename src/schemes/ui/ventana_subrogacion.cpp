/*
 * Shows the holders of a subrogation in a list and the current one in boxes. The constructor makes
 * the boxes; dispone must then place them and create the list before any load, because cargaDatos
 * and the tool states use it. Moving in the list reads that holder through cargaTitular, and when
 * this returns false the boxes are emptied for a new one. nuevo_ keeps which case is shown and
 * steers undo, delete and insert. refrescando_ silences row changes while the list itself is being
 * filled or altered.
 */
#include "schemes/ui/ventana_subrogacion.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolBar>
#include <QVBoxLayout>

#include "schemes/subrogacion.h"
#include "shell/ui/datagrid.h"
#include "shell/ui/datagrid_model.h"
#include "shell/ui/edit_fields.h"
#include "shell/ui/field_factory.h"
#include "shell/ui/formularios.h"

namespace {

using namespace HerramientasComplementarias;
constexpr Toolbar::Herramienta kHerramientasSubrogacion[] = {kGuardar,       kGuardarNuevo, kDeshacer,
                                                             kInsertarNuevo, kBorrar,       kSalir};

}  // namespace

VentanaSubrogacion::VentanaSubrogacion(cClaseDatosADO& datos, Prompter& prompter, const QString& nombre,
                                       const QString& titulo, const QString& prefijo, QWidget* parent)
    : VentanaComplementaria(datos, prompter, nombre, titulo, kHerramientasSubrogacion, true, parent)
{
    barra->setObjectName(QStringLiteral("tlbSubrogacion"));
    // The prefix goes between "txt" and the box's own name: "Ab" would give "txtAbNifSub".
    const auto nombreCaja = [&](const char* sufijo) { return QStringLiteral("txt") + prefijo + QLatin1String(sufijo); };
    txtNifSub = texto(this, nombreCaja("NifSub"), 9,
                      QStringLiteral("Introduzca el CIF/NIF del titular del compromiso(s) original(es)"));
    campoCif(txtNifSub, false);
    txtNifSub->setMaximumWidth(110);
    // Once the box is left and checked, the boxes follow the kind of holder.
    connect(txtNifSub, &QLineEdit::editingFinished, this, [this] { AjustaTitular(); });
    txtApell1 = texto(this, nombreCaja("Apell1"), 25,
                      QStringLiteral("Introduzca el primer apellido o la razón social del titular del compromiso(s) "
                                     "original(es)"));
    txtApell2 = texto(this, nombreCaja("Apell2"), 25,
                      QStringLiteral("Introduzca el segundo apellido del titular del compromiso(s) original(es)"));
    txtNombre = texto(this, nombreCaja("Nombre"), 25,
                      QStringLiteral("Introduzca el nombre del titular del compromiso(s) original(es)"));
    chkSubTot = casilla(this, QStringLiteral("chkSubTot"), QStringLiteral("Subrogación Total"),
                        QStringLiteral("Marque esta casilla si la subrogación de los compromisos es total"));
    chkSubPar = casilla(this, QStringLiteral("chkSubPar"), QStringLiteral("Subrogación Parcial"),
                        QStringLiteral("Marque esta casilla si la subrogación de los compromisos es parcial"));
    chkAutSub =
        casilla(this, QStringLiteral("chkAutSub"), QStringLiteral("Autorización titular original a la subrogación"),
                QStringLiteral("Marque esta casilla si aporta la autorización del titular original a la "
                               "subrogación"));
}

QCheckBox* VentanaSubrogacion::casilla(QWidget* padre, const QString& nombre, const QString& texto,
                                       const QString& ayudaCasilla)
{
    auto* c = new QCheckBox(texto, padre);
    c->setObjectName(nombre);
    ayuda(c, ayudaCasilla);
    vigila(c);
    return c;
}

TextField* VentanaSubrogacion::texto(QWidget* padre, const QString& nombre, int longitud, const QString& ayudaCampo)
{
    TextField* t = FieldFactory::texto(padre, nombre, longitud);
    ayuda(t, ayudaCampo);
    vigila(t);
    return t;
}

// chkAutSub is not among the boxes moved into the frame; it keeps the window as parent and gets no
// place here unless it comes within extra or marcos.
void VentanaSubrogacion::dispone(QWidget* extra, const QList<QWidget*>& marcos, const QList<GridColumn>& columnas,
                                 const QString& consulta)
{
    consulta_ = consulta;
    auto* titular = new QGroupBox(this);
    titular->setObjectName(QStringLiteral("vseDatosTitular"));
    auto* g = new QGridLayout(titular);
    for (QWidget* w :
         {static_cast<QWidget*>(txtNifSub), static_cast<QWidget*>(txtApell1), static_cast<QWidget*>(txtApell2),
          static_cast<QWidget*>(txtNombre), static_cast<QWidget*>(chkSubTot), static_cast<QWidget*>(chkSubPar)})
        w->setParent(titular);
    FieldFactory::fila(g, 0, 0, Complementarias::kEtiquetaCifNif, txtNifSub);
    FieldFactory::fila(g, 0, 2, Complementarias::EtiquetaApellido1(false), txtApell1);
    // Kept because AjustaTitular changes this caption with the kind of holder.
    lblApellido1 = static_cast<QLabel*>(FieldFactory::etiquetaDe(txtApell1));
    lblApellido1->setObjectName(QStringLiteral("lblApellido1"));
    FieldFactory::fila(g, 1, 2, Complementarias::kEtiquetaApellido2, txtApell2);
    FieldFactory::fila(g, 2, 2, Complementarias::kEtiquetaNombre, txtNombre);
    auto* tipos = new QHBoxLayout;
    if (extra) tipos->addWidget(extra);
    tipos->addStretch(1);
    tipos->addWidget(chkSubTot);
    tipos->addSpacing(16);
    tipos->addWidget(chkSubPar);
    g->addLayout(tipos, 3, 0, 1, 4);
    g->setColumnStretch(3, 1);
    cuerpo()->addWidget(titular);

    auto* fila = new QHBoxLayout;
    for (QWidget* m : marcos) fila->addWidget(m, 1);
    cuerpo()->addLayout(fila);

    jgrTitulares = creaLista(this, QStringLiteral("jgrTitulares"), columnas);
    connect(jgrTitulares, &DataGrid::currentRowChanged, this, [this] {
        if (!refrescando_) muestraActual();
    });
    cuerpo()->addWidget(jgrTitulares, 1);
}

// Follows the CIF/NIF now in its box. For a legal person the second surname and the name are
// emptied as well as hidden, so no text stays in boxes the user cannot see; going back to a
// natural person shows them again, empty.
void VentanaSubrogacion::AjustaTitular()
{
    const bool juridica = Complementarias::EsPersonaJuridica(txtNifSub->text());
    txtApell1->setMaxLength(Complementarias::LongitudApellido1(juridica));
    if (lblApellido1) lblApellido1->setText(Complementarias::EtiquetaApellido1(juridica));
    if (juridica) {
        txtApell2->clear();
        txtNombre->clear();
    }
    FieldFactory::muestraConEtiqueta(txtApell2, !juridica);
    FieldFactory::muestraConEtiqueta(txtNombre, !juridica);
}

void VentanaSubrogacion::cargaDatos(Error& error)
{
    // Filling the list may move its current row; with the flag on, the boxes are read once, by
    // muestraTitular at the end, and its error reaches the caller.
    refrescando_ = true;
    cargaLista(jgrTitulares, consulta_);
    refrescando_ = false;
    muestraTitular(error);
}

void VentanaSubrogacion::muestraTitular(Error& error)
{
    nuevo_ = !cargaTitular(error);
    if (nuevo_) limpiaCajas();
    // Runs after the boxes are filled or emptied, since it decides by the CIF/NIF they now hold.
    AjustaTitular();
    setDatosNuevos(nuevo_);
}

// Runs under the load guard, so emptying the boxes does not count as a user's change. The new-data
// flag and the tools are left to the caller.
void VentanaSubrogacion::limpiaCajas()
{
    limpiaPropios();
    for (TextField* t : {txtNifSub, txtApell1, txtApell2, txtNombre}) t->clear();
    for (QCheckBox* c : {chkSubTot, chkSubPar, chkAutSub}) c->setChecked(false);
    nuevo_ = true;
}

void VentanaSubrogacion::muestraActual()
{
    // A holder chosen in the list drops what was typed for the one shown before.
    Error e;
    {
        // The guard ends with the block, before sinCambios; a failure is reported last, once the
        // flags and tools are set.
        Guardia guardia(*this);
        muestraTitular(e);
    }
    sinCambios();
    if (e) informa(e, "CargaDatos");
}

void VentanaSubrogacion::LimpiaDatos()
{
    {
        Guardia guardia(*this);
        limpiaCajas();
        AjustaTitular();
    }
    // Set before sinCambios, because new data keeps save and undo on in an unchanged window.
    setDatosNuevos(true);
    sinCambios();
}

// The first flag set wins, in the order alta, baja, cambio. A change rewrites the current row and
// leaves the boxes as they are.
void VentanaSubrogacion::Refresca(bool alta, bool baja, bool cambio)
{
    GridModel* m = jgrTitulares->model();
    const int actual = jgrTitulares->currentRow();
    refrescando_ = true;
    if (alta) {
        m->appendRow(filaLista());
        jgrTitulares->setCurrentRow(m->dataRowCount() - 1);
    } else if (baja) {
        if (actual >= 0) m->removeDataRow(actual);
        // The same index is now the next row: deleting row 0 of three stays at 0, while deleting
        // row 2 leaves two rows and min(2, 1) goes to 1.
        if (m->dataRowCount() > 0) jgrTitulares->setCurrentRow(std::min(actual, m->dataRowCount() - 1));
    } else if (cambio && actual >= 0) {
        m->updateRow(actual, filaLista());
    }
    refrescando_ = false;
    // The row now current is shown as stored (none left: a new holder).
    if (alta || baja) muestraActual();
}

void VentanaSubrogacion::nuevaLinea() { LimpiaDatos(); }

void VentanaSubrogacion::borra()
{
    QApplication::beep();
    bool quitar = false;
    termina(borraTitular(quitar), "Borrar");
    if (quitar) Refresca(false, true, false);
}

// Reads only the current holder again, without loading the list as the frame's own undo would. A
// new holder has nothing stored to go back to, so its boxes are emptied.
void VentanaSubrogacion::deshaz()
{
    if (nuevo_)
        LimpiaDatos();
    else
        muestraActual();
}

void VentanaSubrogacion::herramientaPropia(const QString& id)
{
    if (id != QLatin1String("ID_Insertarnuevo")) return;
    if (modificado() && !Funciones::ConfirmaSalirSinGuardar(prompter_)) return;
    LimpiaDatos();
    txtNifSub->setFocus();
}

// A new holder has no row of its own, so there is nothing to delete and no need to start another;
// an empty list also turns delete off.
ToolStates VentanaSubrogacion::herramientasDatos() const
{
    return {{QStringLiteral("ID_Borrar"), jgrTitulares->rowCount() > 0 && !nuevo_},
            {QStringLiteral("ID_Insertarnuevo"), !nuevo_}};
}

QWidget* VentanaSubrogacion::primerControl() const { return txtNifSub; }
