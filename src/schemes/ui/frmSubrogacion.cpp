/*
 * Edits the holders who take over commitments, one at a time, beside a list with a row for each.
 * cargaTitular reads the holder of the current row into leidos_ and the widgets, guarda builds a
 * new record from the widgets, and borraTitular deletes by the CIF in the list. The casillas hash
 * ties each check box to its field name, so loading, clearing and saving run over it without
 * naming the boxes. leidos_ keeps the CIF and the stamp that the next save of an existing holder
 * needs, and explotaciones_ runs parallel to the entries of cboCodExp.
 */
#include "schemes/ui/frmSubrogacion.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>

#include "shell/db/cclasedatosado.h"
#include "shell/text/interaction.h"
#include "shell/ui/datagrid.h"
#include "shell/ui/datagrid_model.h"
#include "shell/ui/edit_fields.h"
#include "shell/ui/field_factory.h"
#include "shell/ui/formularios.h"

namespace {

// Describes one check box: its object name, the field that keys it in casillas and in the record's
// marks, its label and its tooltip. The tooltip is null for the reasons, which share kAyudaMotivo.
struct CasillaSubrogacion {
    const char* control;
    const char* campo;
    const char* texto;
    const char* ayuda;
};

const QString kAyudaMotivo = QStringLiteral("Introduzca el motivo de la subrogación");

// "Otros:" has to stay last, because the constructor puts the free text box beside the last row.
constexpr CasillaSubrogacion kMotivosSubrogacion[] = {
    {"chkTsuCesSub", "FTSUCESSUB", "Cesión", nullptr},        {"chkTsuCVeSub", "FTSUCVESUB", "Compra-Venta", nullptr},
    {"chkTsuFalSub", "FTSUFALSUB", "Fallecimiento", nullptr}, {"chkTsuArrSub", "FTSUARRSUB", "Arrendamiento", nullptr},
    {"chkTsuOtrSub", "FTSUOTRSUB", "Otros:", nullptr},
};

constexpr CasillaSubrogacion kDocumentosSubrogacion[] = {
    {"chkTsuFotEsc", "FTSUFOTESC", "Fot. Escritura cesión o c/v",
     "Marque esta casilla si aporta fotocopia de la escritura de cesión, documento de cesión o escritura de compra "
     "venta "},
    {"chkTsuFotArr", "FTSUFOTARR", "Fot. contrato de arrendamiento",
     "Marque esta casilla si aporta fotocopia del contrato de arrendamiento por el resto de años de compromiso, "
     "liquidada de impuestos"},
    {"chkTsuCerDef", "FTSUCERDEF", "Certificado de defunción",
     "Marque esta casilla si aporta certificado de defunción del titular original"},
    {"chkTsuTesDec", "FTSUTESDEC", "Testamento o dec. de herederos",
     "Marque esta casilla si aporta testamento, escritura, declaración de herederos y aceptación de herencia"},
    {"chkTsuActCon", "FTSUACTCON", "Acta const. sociedad o C.B.",
     "Marque esta casilla si aporta acta de constitución de la sociedad o comunidad de bienes"},
    {"chkTsuRelSoc", "FTSURELSOC", "Relación de los socios", "Marque esta casilla si aporta relación de los socios "},
    {"chkTsuDniAct", "FTSUDNIACT", "DNI titular actual comp.",
     "Marque esta casilla si aporta DNI del titular actual del compriso"},
    {"chkTsuEstRmc", "FTSUESTRMC", "Est. ins. Registro Mercantil",
     "Marque esta casilla si aporta estatutos inscritos en el registro mercantil"},
};

}  // namespace

frmSubrogacion::frmSubrogacion(cClaseDatosADO& datos, Prompter& prompter, QWidget* parent)
    : VentanaSubrogacion(datos, prompter, QStringLiteral("frmSubrogacion"),
                         QStringLiteral("Datos de subrogación de compromisos de las medidas agroambientales"),
                         QStringLiteral("Tsu"), parent)
{
    // These are second names for boxes of the base window, not new widgets: a change through
    // either name shows in both.
    txtTsuNifSub = txtNifSub;
    txtTsuApell1 = txtApell1;
    txtTsuApell2 = txtApell2;
    txtTsuNombre = txtNombre;
    // The three boxes of the base window join the hash under their field names, so the loops that
    // load, clear and save cover them as well.
    casillas.insert(Complementarias::kTotalTSU, chkSubTot);
    casillas.insert(Complementarias::kParcialTSU, chkSubPar);
    casillas.insert(QStringLiteral("FTSUAUTSUB"), chkAutSub);

    auto* documentos = new QGroupBox(QStringLiteral("Documentos"), this);
    documentos->setObjectName(QStringLiteral("Frame1"));
    auto* d = new QVBoxLayout(documentos);
    for (const CasillaSubrogacion& c : kDocumentosSubrogacion) {
        QCheckBox* x =
            casilla(documentos, QLatin1String(c.control), QString::fromUtf8(c.texto), QString::fromUtf8(c.ayuda));
        casillas.insert(QLatin1String(c.campo), x);
        d->addWidget(x);
    }
    chkAutSub->setParent(documentos);
    d->addWidget(chkAutSub);
    d->addStretch(1);

    auto* motivo = new QGroupBox(QStringLiteral(" Motivo de subrogación "), this);
    motivo->setObjectName(QStringLiteral("fraMotivo"));
    auto* m = new QGridLayout(motivo);
    int fila = 0;
    for (const CasillaSubrogacion& c : kMotivosSubrogacion) {
        QCheckBox* x = casilla(motivo, QLatin1String(c.control), QString::fromUtf8(c.texto), kAyudaMotivo);
        casillas.insert(QLatin1String(c.campo), x);
        m->addWidget(x, fila++, 0);
    }
    // After five reasons in rows 0 to 4 fila is 5: the text goes to row 4, beside "Otros:", and
    // the stretch to the empty row 5.
    txtTsuDOtSub = texto(motivo, QStringLiteral("txtTsuDOtSub"), 15, kAyudaMotivo);
    m->addWidget(txtTsuDOtSub, fila - 1, 1);
    m->setColumnStretch(1, 1);
    m->setRowStretch(fila, 1);

    auto* colmenas = new QGroupBox(QStringLiteral(" Colmenas"), this);
    colmenas->setObjectName(QStringLiteral("Frame2"));
    auto* c = new QGridLayout(colmenas);
    cboCodExp = new QComboBox(colmenas);
    cboCodExp->setObjectName(QStringLiteral("cboCodExp"));
    ayuda(cboCodExp, QStringLiteral("Seleccione la explotación de las colmenas"));
    vigila(cboCodExp);
    // activated is sent for the user's choice and not for setCurrentIndex, so loading a holder
    // does not replace the stored holding code with the one from the list.
    connect(cboCodExp, &QComboBox::activated, this, [this] { eligeExplotacion(); });
    txtTSUColSub = FieldFactory::texto(colmenas, QStringLiteral("txtTSUColSub"), 6, 0, {}, true);
    ayuda(txtTSUColSub, QStringLiteral("Introduzca el número de colmenas para las que solicita ayuda"));
    vigila(txtTSUColSub);
    txtTSUColSub->setMaximumWidth(80);
    connect(txtTSUColSub, &QLineEdit::editingFinished, this, [this] { CompruebaColmenas(); });
    // Filled by the window.
    txtTSUMedida = FieldFactory::texto(colmenas, QStringLiteral("txtTSUMedida"), 2);
    txtTSUMedida->setReadOnly(true);
    txtTSUMedida->setFocusPolicy(Qt::NoFocus);
    txtTSUMedida->setMaximumWidth(50);
    txtExplotacion = FieldFactory::texto(colmenas, QStringLiteral("txtExplotacion"), 14);
    txtExplotacion->setReadOnly(true);
    txtExplotacion->setFocusPolicy(Qt::NoFocus);
    c->addWidget(FieldFactory::etiqueta(colmenas, QStringLiteral("Explotaciones:")), 0, 0, 1, 2);
    c->addWidget(cboCodExp, 1, 0, 1, 2);
    c->addWidget(FieldFactory::etiqueta(colmenas, QStringLiteral("Número de colmenas subrogadas:")), 2, 0);
    c->addWidget(txtTSUColSub, 2, 1, Qt::AlignLeft);
    c->addWidget(FieldFactory::etiqueta(colmenas, QStringLiteral("acogidas a la medida")), 3, 0);
    c->addWidget(txtTSUMedida, 3, 1, Qt::AlignLeft);
    c->addWidget(FieldFactory::etiqueta(colmenas, QStringLiteral("de la explotación")), 4, 0);
    c->addWidget(txtExplotacion, 4, 1);
    c->setRowStretch(5, 1);

    QList<GridColumn> columnas{GridColumn(QStringLiteral("CIF/NIF"), QStringLiteral("CIF/NIF"), 1500),
                               GridColumn(QStringLiteral("Nombre"), QStringLiteral("Nombre"), 6000)};
    // The hidden columns carry the reasons with the row. Their order, after the CIF and the name,
    // must match the values of filaLista, which are placed by position: nine columns, nine values.
    for (const char* oculta :
         {"FTSUCESSUB", "FTSUCVESUB", "FTSUFALSUB", "FTSUARRSUB", "FTSUOTRSUB", "FTSUDOTSUB", "FTSUCESSUB2"}) {
        GridColumn g{QLatin1String(oculta), QLatin1String(oculta)};
        g.visible = false;
        columnas.append(g);
    }
    dispone(nullptr, {motivo, documentos, colmenas}, columnas, QStringLiteral("Mantenimiento de subrogacion"));
    // The keyboard goes through the frames as they stand: reasons, documents, beehives.
    QList<QWidget*> orden{txtTsuNombre, chkSubTot, chkSubPar};
    // The order comes from the tables, since a QHash keeps none of its own.
    for (const CasillaSubrogacion& c : kMotivosSubrogacion) orden << casillas.value(QLatin1String(c.campo));
    orden << txtTsuDOtSub;
    for (const CasillaSubrogacion& c : kDocumentosSubrogacion) orden << casillas.value(QLatin1String(c.campo));
    orden << chkAutSub << cboCodExp << txtTSUColSub << jgrTitulares->view();
    // setTabOrder links two widgets at a time, so the pairs must be set from first to last to form
    // one chain.
    for (int i = 1; i < orden.size(); ++i) setTabOrder(orden[i - 1], orden[i]);
    resize(1040, 760);
}

bool frmSubrogacion::cargaTitular(Error& error)
{
    // The holdings are read before the row is looked at, so the list is filled even when there is
    // no holder to show.
    explotaciones_ = Complementarias::LeeExplotacionesSubrogacion(datos_, LetCifNif, error);
    cboCodExp->clear();
    // The blank entry takes index 0 and means no holding. It shifts the rest by one: entry 2 of
    // the box is explotaciones_[1].
    cboCodExp->addItem(QStringLiteral(" "));
    for (const Complementarias::ExplotacionSubrogacion& e : explotaciones_)
        cboCodExp->addItem(Complementarias::TextoExplotacionSubrogacion(e));
    if (error || jgrTitulares->currentRow() < 0) return false;
    const QString nif = Funciones::ValorCelda(jgrTitulares, QStringLiteral("CIF/NIF")).toString();
    if (!Complementarias::LeeSubrogacion(datos_, LetCifNif, solicitud(), nif, leidos_, error)) return false;
    const Complementarias::DatosSubrogacion& d = leidos_;
    txtTsuNifSub->setText(d.titular.cifNif);
    // Set before the text, because a line edit cuts what it is given to its limit.
    txtTsuApell1->setMaxLength(40);
    txtTsuApell1->setText(d.titular.apellido1);
    txtTsuApell2->setText(d.titular.apellido2);
    txtTsuNombre->setText(d.titular.nombre);
    for (auto it = casillas.cbegin(); it != casillas.cend(); ++it)
        it.value()->setChecked(d.marcas.value(it.key()).toBool());
    txtTsuDOtSub->setText(d.otroMotivo);
    txtTSUColSub->setText(d.colmenas);
    txtTSUMedida->setText(d.medida);
    txtExplotacion->setText(d.codigoExplotacion);
    // The holding by its order number, wherever it stands in the list.
    cboCodExp->setCurrentIndex(Complementarias::PosicionExplotacionSubrogacion(explotaciones_, d.ordenExplotacion));
    return true;
}

void frmSubrogacion::limpiaPropios()
{
    // Drops the previous holder's stamp as well, which guarda would otherwise copy into the new
    // record.
    leidos_ = {};
    txtTsuDOtSub->clear();
    txtTSUColSub->clear();
    txtTSUMedida->clear();
    txtExplotacion->clear();
    for (QCheckBox* c : std::as_const(casillas)) c->setChecked(false);
    // A new holder starts without a holding: the previous holder's would be saved with it.
    cboCodExp->setCurrentIndex(0);
}

void frmSubrogacion::eligeExplotacion()
{
    const int i = cboCodExp->currentIndex();
    // The range test covers the blank entry and the index -1 of a box without selection; both
    // empty the code. With three holdings, index 3 gives explotaciones_[2].
    txtExplotacion->setText(i > 0 && i <= explotaciones_.size() ? explotaciones_[i - 1].codigo : QString());
}

// Fills in the measure that goes with the number of beehives. An empty, zero or non-numeric count
// sets the measure to 0. Otherwise the measure is looked up: if found it is shown, if the header
// exists without one the user is told and both boxes go to 0, and without a header the boxes stay
// as they are.
void frmSubrogacion::CompruebaColmenas()
{
    // A message can take the focus from the box and send editingFinished again while this call is
    // still running; the flag stops the nested check.
    if (comprobandoColmenas_) return;
    comprobandoColmenas_ = true;
    const QString colmenas = txtTSUColSub->text().trimmed();
    if (!colmenas.isEmpty() && colmenas.toLongLong() != 0) {
        Error e;
        bool hayCabecera = false;
        const QString medida = Complementarias::MedidaApicultura(datos_, LetCifNif, solicitud(), hayCabecera, e);
        if (e) {
            informa(e, "Guardar");
        } else if (hayCabecera && !medida.isEmpty()) {
            txtTSUMedida->setText(medida);
        } else if (hayCabecera) {
            prompter_.message(Complementarias::kSinApicultura, Icon::None);
            txtTSUColSub->setText(QStringLiteral("0"));
            txtTSUMedida->setText(QStringLiteral("0"));
        }
    } else {
        txtTSUMedida->setText(QStringLiteral("0"));
    }
    comprobandoColmenas_ = false;
}

// Gives the list row for the holder on screen, in the column order set in the constructor.
// FTSUCESSUB appears twice because the last column, FTSUCESSUB2, repeats it.
QVariantList frmSubrogacion::filaLista() const
{
    const auto marca = [this](const char* c) {
        return QVariant(casillas.value(QLatin1String(c))->isChecked() ? 1 : 0);
    };
    return {txtTsuNifSub->text(),
            Complementarias::NombreSubrogado(
                {txtTsuNifSub->text(), txtTsuApell1->text(), txtTsuApell2->text(), txtTsuNombre->text()}),
            marca("FTSUCESSUB"),
            marca("FTSUCVESUB"),
            marca("FTSUFALSUB"),
            marca("FTSUARRSUB"),
            marca("FTSUOTRSUB"),
            txtTsuDOtSub->text(),
            marca("FTSUCESSUB")};
}

bool frmSubrogacion::guarda()
{
    Complementarias::DatosSubrogacion d;
    d.titular = {txtTsuNifSub->text(), txtTsuApell1->text(), txtTsuApell2->text(), txtTsuNombre->text()};
    for (auto it = casillas.cbegin(); it != casillas.cend(); ++it) d.marcas.insert(it.key(), it.value()->isChecked());
    d.otroMotivo = txtTsuDOtSub->text();
    d.colmenas = txtTSUColSub->text();
    d.medida = txtTSUMedida->text();
    d.explotacion = txtExplotacion->text();
    // With the blank entry the code and the order number keep their defaults. The order number
    // matters for the next load, which finds the entry by it.
    const int i = cboCodExp->currentIndex();
    if (i > 0 && i <= explotaciones_.size()) {
        d.codigoExplotacion = cboCodExp->currentText().left(14);
        d.ordenExplotacion = explotaciones_[i - 1].orden;
    }
    d.sello = leidos_.sello;
    // Asked once before saving, so the key, the refresh and the update of leidos_ all go by the
    // same answer.
    const bool nuevo = nuevoTitular();
    QString campo;
    // A new holder has no earlier key and passes an empty one. An existing holder passes the CIF
    // as read, not as typed, so the row can still be found after the CIF is edited.
    const Complementarias::Guardado g = Complementarias::GuardaSubrogacion(
        datos_, prompter_, LetCifNif, solicitud(), nuevo ? QString() : leidos_.titular.cifNif, d, campo);
    // campo comes back with the name of the field to correct. Another name, or none, leaves the
    // focus where it is.
    if (campo == QLatin1String("FTSUNIFSUB"))
        txtTsuNifSub->setFocus();
    else if (campo == QLatin1String("FTSUAPELL1"))
        txtTsuApell1->setFocus();
    if (!termina(g, "Guardar")) return false;
    Refresca(nuevo, false, !nuevo);
    // The record in memory has to follow the save. If the CIF went from A to B, the next save must
    // pass B as the earlier key, together with the stamp now in d.
    if (!nuevo) {
        leidos_.titular = d.titular;
        leidos_.sello = d.sello;
    }
    return true;
}

// The CIF is taken from the current list row, so an unsaved edit in the CIF box does not change
// which holder is deleted.
Complementarias::Guardado frmSubrogacion::borraTitular(bool& quitar)
{
    return Complementarias::BorraSubrogacion(datos_, prompter_, LetCifNif, solicitud(),
                                             Funciones::ValorCelda(jgrTitulares, QStringLiteral("CIF/NIF")).toString(),
                                             quitar);
}
