/*
 * Shows, edits, saves and deletes the holders who take over the commitments of an afforestation
 * file. The constructor adds the file number, the reason and the documents to the boxes of the
 * base window and fills casillas, the map from field to check box through which loading, saving
 * and clearing treat those boxes alike. cargaTitular copies the selected row into leidos_ and the
 * boxes; guarda sends the boxes back and, for an existing holder, takes the old key and the sello
 * from leidos_, so an update needs a load before it.
 */
#include "schemes/ui/frmSubrogacionForestacion.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QToolButton>

#include "shell/db/cclasedatosado.h"
#include "shell/ui/datagrid.h"
#include "shell/ui/datagrid_model.h"
#include "shell/ui/edit_fields.h"
#include "shell/ui/field_factory.h"
#include "shell/ui/formularios.h"
#include "shell/ui/frmLookUp.h"

namespace {

// One document box: its object name, the key it has in casillas and in the saved marks, its
// caption and its help text.
struct CasillaForestacion {
    const char* control;
    const char* campo;
    const char* texto;
    const char* ayuda;
};

// The order counts: the constructor places the boxes two to a row in this order and the keyboard
// follows it. Each campo must be different, because casillas is keyed by it and a repeated key
// would replace the earlier box.
constexpr CasillaForestacion kDocumentosForestacion[] = {
    {"chkTsfFotEsc", "FTSFFOTESC", "Fot. Escritura cesión o c/v",
     "Marque esta casilla si aporta fotocopia de la escritura de cesión, documento de cesión o escritura de compra "
     "venta "},
    {"chkTsfFotArr", "FTSFFOTARR", "Fot. contrato de arrendamiento",
     "Marque esta casilla si aporta fotocopia del contrato de arrendamiento por el resto de años de compromiso, "
     "liquidada de impuestos"},
    {"chkTsfCerDef", "FTSFCERDEF", "Certificado de defunción",
     "Marque esta casilla si aporta certificado de defunción del titular original"},
    {"chkTsfTesDec", "FTSFTESDEC", "Testamento o dec. de herederos",
     "Marque esta casilla si aporta testamento, escritura, declaración de herederos y aceptación de herencia"},
    {"chkTsfActCon", "FTSFACTCON", "Acta const. sociedad o C.B.",
     "Marque esta casilla si aporta acta de constitución de la sociedad o comunidad de bienes"},
    {"chkTsfRelSoc", "FTSFRELSOC", "Relación de los socios", "Marque esta casilla si aporta relación de los socios "},
    {"chkTsfDniAct", "FTSFDNIACT", "DNI titular actual comp.",
     "Marque esta casilla si aporta DNI del titular actual del compriso"},
    {"chkTsfEstRmc", "FTSFESTRMC", "Est. ins. Registro Mercantil",
     "Marque esta casilla si aporta estatutos inscritos en el registro mercantil"},
    {"chkTsfSegSoc", "FTSFSEGSOC", "Certificado de la Seguridad Social",
     "Marque esta casilla si aporta Certificado de la seguridad social e informe médico"},
};

}  // namespace

// The base constructor must already have made the holder's boxes, chkSubTot, chkSubPar and
// chkAutSub, since the body only renames, registers or places them.
frmSubrogacionForestacion::frmSubrogacionForestacion(cClaseDatosADO& datos, Prompter& prompter, QWidget* parent)
    : VentanaSubrogacion(datos, prompter, QStringLiteral("frmSubrogacionForestacion"),
                         QStringLiteral("Datos de subrogación de compromisos de Forestación"), QStringLiteral("Tsf"),
                         parent)
{
    // Second names for boxes of the base window, not new boxes: a text set through either name is
    // the same text.
    txtTsfNifSub = txtNifSub;
    txtTsfApell1 = txtApell1;
    txtTsfApell2 = txtApell2;
    txtTsfNombre = txtNombre;
    // The base window's three check boxes join the map too, so the loops that load, save and clear
    // need no special case for them.
    casillas.insert(Complementarias::kTotalTSF, chkSubTot);
    casillas.insert(Complementarias::kParcialTSF, chkSubPar);
    casillas.insert(Complementarias::kAutorizacionTSF, chkAutSub);

    // The file number stands beside the total and partial boxes.
    auto* expediente = new QWidget(this);
    auto* e = new QHBoxLayout(expediente);
    e->setContentsMargins(0, 0, 0, 0);
    txtNumExpSub = texto(expediente, QStringLiteral("txtNumExpSub"), 20,
                         QStringLiteral("Introduzca el número del expediente de forestación"));
    txtNumExpSub->setMaximumWidth(200);
    e->addWidget(FieldFactory::etiqueta(expediente, Complementarias::kEtiquetaExpediente));
    e->addWidget(txtNumExpSub);

    auto* motivo = new QGroupBox(QStringLiteral(" Motivo de subrogación "), this);
    motivo->setObjectName(QStringLiteral("fraMotivo"));
    auto* m = new QGridLayout(motivo);
    // Builds one row of the group: label, code box, button and name. The button's object name
    // drops the first three letters of the box's, so txtForCodMot gives cmdForCodMot. The button
    // and the name label are returned through references to the members, the box as the result.
    const auto codigo = [&](const char* nombre, const char* rotulo, const QString& ayudaCodigo, QLabel*& etiqueta,
                            QToolButton*& boton, int fila) {
        TextField* t = texto(motivo, QLatin1String(nombre), 2, ayudaCodigo);
        t->setMaximumWidth(50);
        boton = new QToolButton(motivo);
        boton->setObjectName(QStringLiteral("cmd") + QLatin1String(nombre).mid(3));
        boton->setText(QStringLiteral("..."));
        // Without focus of its own the button is skipped by Tab, and a click on it leaves the
        // focus where it was.
        boton->setFocusPolicy(Qt::NoFocus);
        etiqueta =
            FieldFactory::descripcion(motivo, QStringLiteral("lbl") + QLatin1String(rotulo) + QStringLiteral("Nombre"));
        m->addWidget(FieldFactory::etiqueta(motivo, fila == 0 ? QStringLiteral("Motivo:") : QStringLiteral("Detalle:")),
                     fila, 0, Qt::AlignRight);
        m->addWidget(t, fila, 1);
        m->addWidget(boton, fila, 2);
        m->addWidget(etiqueta, fila, 3);
        // Brings the box's key presses to eventFilter, where the search key opens the look-up.
        t->installEventFilter(this);
        return t;
    };
    txtForCodMot = codigo("txtForCodMot", "Mot", QStringLiteral("Introduzca el código del motivo de la subrogación"),
                          lblMotNombre, cmdForCodMot, 0);
    txtForCodDet = codigo("txtForCodDet", "Det", QStringLiteral("Introduzca el código del detalle del motivo"),
                          lblDetNombre, cmdForCodDet, 1);
    m->setColumnStretch(3, 1);
    // Row 2 is empty and takes the spare height, which keeps the two codes together at the top.
    m->setRowStretch(2, 1);
    connect(cmdForCodMot, &QToolButton::clicked, this, [this] { BuscaMotivo(); });
    connect(cmdForCodDet, &QToolButton::clicked, this, [this] { BuscaDetalle(); });
    // Runs on any change of the text, typed or set by code. The detail is left alone during a
    // load, which writes both codes itself, and during the detail's look-up, which writes the
    // reason as well as the detail just chosen.
    connect(txtForCodMot, &QLineEdit::textChanged, this, [this] {
        // A detail belongs to its reason.
        if (cargando() || buscandoDetalle_ || txtForCodDet->text().isEmpty()) return;
        txtForCodDet->clear();
        lblDetNombre->clear();
    });

    auto* documentos = new QGroupBox(QStringLiteral("Documentos"), this);
    documentos->setObjectName(QStringLiteral("Frame1"));
    auto* d = new QGridLayout(documentos);
    // The authorisation fills row 0 across both columns, so the documents start at row 1.
    chkAutSub->setParent(documentos);
    d->addWidget(chkAutSub, 0, 0, 1, 2);
    int i = 0;
    for (const CasillaForestacion& c : kDocumentosForestacion) {
        QCheckBox* x =
            casilla(documentos, QLatin1String(c.control), QString::fromUtf8(c.texto), QString::fromUtf8(c.ayuda));
        casillas.insert(QLatin1String(c.campo), x);
        // Two boxes to a row: i = 0 goes to row 1, column 0; i = 3 to row 1 + 3 / 2 = 2, column 1;
        // the ninth, i = 8, to row 5, column 0.
        d->addWidget(x, 1 + i / 2, i % 2);
        ++i;
    }

    // filaLista returns its values in this column order, and cargaTitular and borraTitular find
    // the key by the names CIF/NIF and Expediente, so a change here must be made there too.
    QList<GridColumn> columnas{GridColumn(QStringLiteral("CIF/NIF"), QStringLiteral("CIF/NIF"), 1500),
                               GridColumn(QStringLiteral("Nombre"), QStringLiteral("Nombre"), 6000),
                               GridColumn(QStringLiteral("Expediente"), QStringLiteral("Expediente"), 2200)};
    GridColumn solicitante{QStringLiteral("FTSFCIFNIF"), QStringLiteral("FTSFCIFNIF")};
    solicitante.visible = false;
    columnas.append(solicitante);
    dispone(expediente, {motivo, documentos}, columnas, QStringLiteral("Mantenimiento de subrogacion de forestacion"));
    // The keyboard goes through the boxes as they stand: holder, file, kind, reason, documents.
    QList<QWidget*> orden{txtTsfNombre, txtNumExpSub, chkSubTot, chkSubPar, txtForCodMot, txtForCodDet, chkAutSub};
    // A key missing from casillas would put a null pointer in the chain, so the boxes must be
    // registered before this.
    for (const CasillaForestacion& c : kDocumentosForestacion) orden << casillas.value(QLatin1String(c.campo));
    orden << jgrTitulares->view();
    // setTabOrder links one pair at a time, so the chain is built from the front: holder's name to
    // file number, file number to total, and so on up to the list.
    for (int i = 1; i < orden.size(); ++i) setTabOrder(orden[i - 1], orden[i]);
    resize(1040, 700);
}

// Returns false with no row selected or when the read fails, and the boxes then keep what they
// had. The two names read at the end do not change the result: the holder counts as loaded even if
// they leave something in error.
bool frmSubrogacionForestacion::cargaTitular(Error& error)
{
    if (jgrTitulares->currentRow() < 0) return false;
    const QString nif = Funciones::ValorCelda(jgrTitulares, QStringLiteral("CIF/NIF")).toString();
    const QString expediente = Funciones::ValorCelda(jgrTitulares, QStringLiteral("Expediente")).toString();
    if (!Complementarias::LeeForestacion(datos_, LetCifNif, solicitud(), nif, expediente, leidos_, error)) return false;
    const Complementarias::DatosForestacion& d = leidos_;
    txtTsfNifSub->setText(d.titular.cifNif);
    // QLineEdit also cuts a text set by code to its maximum length, so the limit has to come
    // before the text.
    txtTsfApell1->setMaxLength(40);
    txtTsfApell1->setText(d.titular.apellido1);
    txtTsfApell2->setText(d.titular.apellido2);
    txtTsfNombre->setText(d.titular.nombre);
    txtNumExpSub->setText(d.expediente);
    txtForCodMot->setText(d.motivo);
    txtForCodDet->setText(d.detalle);
    // A field absent from marcas gives an empty value, which reads as false and leaves its box
    // unchecked.
    for (auto it = casillas.cbegin(); it != casillas.cend(); ++it)
        it.value()->setChecked(d.marcas.value(it.key()).toBool());
    lblMotNombre->setText(Complementarias::NombreMotivo(datos_, d.motivo, error));
    lblDetNombre->setText(Complementarias::NombreDetalle(datos_, d.motivo, d.detalle, error));
    return true;
}

// Forgets leidos_ together with the boxes, so that no key or sello of the former holder is left
// behind. The NIF and name boxes are not touched here.
void frmSubrogacionForestacion::limpiaPropios()
{
    leidos_ = {};
    for (TextField* t : {txtNumExpSub, txtForCodMot, txtForCodDet}) t->clear();
    lblMotNombre->clear();
    lblDetNombre->clear();
    for (QCheckBox* c : std::as_const(casillas)) c->setChecked(false);
}

void frmSubrogacionForestacion::BuscaMotivo()
{
    frmLookUp* w = frmLookUp::Obtener(this);
    w->oDatos = &datos_;
    w->prompter = &prompter_;
    // The reason's text is handed over as the query's parameter before the window opens.
    datos_.ParamQuery(QStringLiteral("[motivo]"), txtForCodMot->text());
    w->sTabla = QStringLiteral("lookMotivos");
    // The list gives the code first and the name second.
    w->oControl1 = lblMotNombre;
    w->oControl2 = txtForCodMot;
    // The slots without a control are set to null, so the search does not depend on what the
    // window held before.
    w->oControl3 = w->oControl4 = nullptr;
    w->exec();
}

// Unlike the look-up of reasons it fills three controls: the detail, its name and the reason it
// belongs to.
void frmSubrogacionForestacion::BuscaDetalle()
{
    frmLookUp* w = frmLookUp::Obtener(this);
    w->oDatos = &datos_;
    w->prompter = &prompter_;
    datos_.ParamQuery(QStringLiteral("[motivo]"), txtForCodMot->text());
    w->sTabla = QStringLiteral("lookDetallesMot");
    w->oControl1 = txtForCodDet;
    w->oControl2 = lblDetNombre;
    w->oControl3 = txtForCodMot;
    w->oControl4 = nullptr;
    // The flag covers the whole time the look-up is open. Without it, writing the reason would
    // fire textChanged and clear the detail just chosen; left on afterwards, a reason typed by
    // hand would keep the detail of the old one.
    buscandoDetalle_ = true;
    w->exec();
    buscandoDetalle_ = false;
}

// The search key in a code box does the same as its button. It is consumed by returning true, so
// the box does not also act on it; everything else goes on to the base window's filter.
bool frmSubrogacionForestacion::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == txtForCodMot || watched == txtForCodDet) && event->type() == QEvent::KeyPress &&
        Funciones::EsTeclaBusqueda(event)) {
        if (watched == txtForCodMot)
            BuscaMotivo();
        else
            BuscaDetalle();
        return true;
    }
    return VentanaSubrogacion::eventFilter(watched, event);
}

QVariantList frmSubrogacionForestacion::filaLista() const
{
    // As the list loads it: the name first.
    return {txtTsfNifSub->text(),
            Complementarias::NombreForestacion(
                {txtTsfNifSub->text(), txtTsfApell1->text(), txtTsfApell2->text(), txtTsfNombre->text()}),
            txtNumExpSub->text(), LetCifNif};
}

// Saves the boxes as a new holder or over the one read. An update sends the old NIF and file
// number beside the new ones: if file 10 was read and the box now says 12, leidos_ still says 10
// and the stored row can be found. When nothing is saved, the list and leidos_ stay as they were.
bool frmSubrogacionForestacion::guarda()
{
    Complementarias::DatosForestacion d;
    d.titular = {txtTsfNifSub->text(), txtTsfApell1->text(), txtTsfApell2->text(), txtTsfNombre->text()};
    d.expediente = txtNumExpSub->text();
    d.motivo = txtForCodMot->text();
    d.detalle = txtForCodDet->text();
    // Unchecked boxes are sent as false instead of being left out, so a mark that was taken off is
    // saved as well.
    for (auto it = casillas.cbegin(); it != casillas.cend(); ++it) d.marcas.insert(it.key(), it.value()->isChecked());
    d.sello = leidos_.sello;
    const bool nuevo = nuevoTitular();
    QString campo;
    const Complementarias::Guardado g = Complementarias::GuardaForestacion(
        datos_, prompter_, LetCifNif, solicitud(), nuevo ? QString() : leidos_.titular.cifNif,
        nuevo ? QString() : leidos_.expediente, d, campo);
    // Translates the field named by the save into the box to correct. A name that is not listed
    // gives a null pointer and the focus stays where it is.
    const QHash<QString, QWidget*> cajas{{QStringLiteral("FTSFNIFSUB"), txtTsfNifSub},
                                         {QStringLiteral("FTSFAPELL1"), txtTsfApell1},
                                         {QStringLiteral("FTSFAPELL2"), txtTsfApell2},
                                         {QStringLiteral("FTSFNOMBRE"), txtTsfNombre},
                                         {QStringLiteral("FTSFNUMEXP"), txtNumExpSub}};
    if (QWidget* foco = cajas.value(campo)) foco->setFocus();
    if (!termina(g, "Guardar")) return false;
    Refresca(nuevo, false, !nuevo);
    if (!nuevo) {
        // The saved values become the reference for the next update. Without this, a second save
        // without a reload would look for the row under its former key and with the former sello.
        leidos_.titular = d.titular;
        leidos_.expediente = d.expediente;
        leidos_.sello = d.sello;
    }
    return true;
}

// The key comes from the selected row of the list and not from the boxes, which may hold edits not
// yet saved.
Complementarias::Guardado frmSubrogacionForestacion::borraTitular(bool& quitar)
{
    return Complementarias::BorraForestacion(
        datos_, prompter_, LetCifNif, solicitud(),
        Funciones::ValorCelda(jgrTitulares, QStringLiteral("CIF/NIF")).toString(),
        Funciones::ValorCelda(jgrTitulares, QStringLiteral("Expediente")).toString(), quitar);
}
