/*
 * Edits the producer organisation an application belongs to and the transfer of its pruning
 * residues. cargaDatos fills the organisation list, reads the row into guardados_ and shows it;
 * two dependent parts then adjust the controls: eligeOrganizacion fills and locks or unlocks the
 * organisation's texts by the selected entry, and aplicaCesion does so for the transferee's texts
 * by their check box. guarda builds a row from the controls and keeps it in guardados_ only after
 * a successful save. borra deletes the row and reloads the window rather than clearing the
 * controls itself.
 */
#include "schemes/ui/frmOPCascara.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QToolBar>
#include <QVBoxLayout>

#include "shell/db/cclasedatosado.h"
#include "shell/ui/edit_fields.h"

namespace {

using namespace HerramientasComplementarias;
constexpr Toolbar::Herramienta kHerramientasCascara[] = {kSalir, kGuardar, kDeshacer, kBorrar};

}  // namespace

frmOPCascara::frmOPCascara(cClaseDatosADO& datos, Prompter& prompter, QWidget* parent)
    : VentanaComplementaria(datos, prompter, QStringLiteral("frmOPCascara"),
                            QStringLiteral("Datos OP de Frutos Cáscara"), kHerramientasCascara, true, parent)
{
    barra->setObjectName(QStringLiteral("tlbCascara"));
    // Registers the box with vigila as well, so a text made through here needs no call of its own;
    // the list below is built by hand and has to make that call itself.
    const auto texto = [this](QWidget* padre, const char* nombre, int longitud, const QString& ayudaCampo) {
        auto* t = new TextField(padre);
        t->setObjectName(QLatin1String(nombre));
        t->setMaxLength(longitud);
        ayuda(t, ayudaCampo);
        vigila(t);
        return t;
    };
    const auto casilla = [this](QWidget* padre, const char* nombre, const QString& titulo) {
        auto* c = new QCheckBox(titulo, padre);
        c->setObjectName(QLatin1String(nombre));
        vigila(c);
        return c;
    };
    const auto etiqueta = [](QWidget* padre, const QString& titulo, QWidget* campo) {
        auto* l = new QLabel(titulo, padre);
        l->setBuddy(campo);
        return l;
    };

    fraOPFH = new QGroupBox(QStringLiteral("Indicar los datos de la OPFH a la que pertenece"), this);
    fraOPFH->setObjectName(QStringLiteral("fraOPFH"));
    auto* g = new QGridLayout(fraOPFH);
    cboEmpOpfh = new QComboBox(fraOPFH);
    cboEmpOpfh->setObjectName(QStringLiteral("cboEmpOpfh"));
    ayuda(cboEmpOpfh, QStringLiteral("Seleccione la OPFH"));
    vigila(cboEmpOpfh);
    // Clearing and refilling the list also emits this signal. While cargando() is true it is
    // ignored, because each run of eligeOrganizacion reads the database and overwrites both texts;
    // cargaDatos calls it once itself when the list is ready.
    connect(cboEmpOpfh, &QComboBox::currentIndexChanged, this, [this] {
        if (!cargando()) eligeOrganizacion();
    });
    txtDe1CifOPC = texto(fraOPFH, "txtDe1CifOPC", 9, QStringLiteral("CIF de la OPFH"));
    campoCif(txtDe1CifOPC, false);
    txtDe1CifOPC->setMaximumWidth(110);
    txtDe1NomOPC =
        texto(fraOPFH, "txtDe1NomOPC", 40, QStringLiteral("Introduzca el nombre de la Organización productora"));
    chkDE1AUTOP = casilla(fraOPFH, "chkDE1AUTOP",
                          QStringLiteral("Autoriza a la Administración al intercambio de datos referentes a las "
                                         "parcelas de frutos de cáscara de su titularidad, con la OPFH a la que "
                                         "pertenece."));
    g->addWidget(cboEmpOpfh, 0, 0, 1, 2);
    g->addWidget(etiqueta(fraOPFH, QStringLiteral("CIF/NIF:"), txtDe1CifOPC), 1, 0);
    g->addWidget(txtDe1CifOPC, 1, 1, Qt::AlignLeft);
    g->addWidget(etiqueta(fraOPFH, QStringLiteral("Nombre o Razón social:"), txtDe1NomOPC), 2, 0);
    g->addWidget(txtDe1NomOPC, 2, 1);
    g->addWidget(chkDE1AUTOP, 3, 0, 1, 2);
    g->setColumnStretch(1, 1);
    cuerpo()->addWidget(fraOPFH);

    fraResiduos = new QGroupBox(
        QStringLiteral("Solo para los solicitantes del Programa Nacional para el Fomento del Beneficio Agroambiental"),
        this);
    fraResiduos->setObjectName(QStringLiteral("fraResiduos"));
    auto* r = new QGridLayout(fraResiduos);
    chkFDE1DECAPR = casilla(fraResiduos, "chkFDE1DECAPR",
                            QStringLiteral("Declara responsablemente el aprovechamiento particular de los residuos "
                                           "vegetales extendidos de su explotación."));
    chkFDE1DOCPOD = casilla(fraResiduos, "chkFDE1DOCPOD",
                            QStringLiteral("Aporta documentación que acredita la cesión de los residuos vegetales de "
                                           "poda."));
    // Not held back during a load, unlike the list's signal: aplicaCesion depends only on the box
    // and gives the same result when run twice.
    connect(chkFDE1DOCPOD, &QCheckBox::toggled, this, [this] { aplicaCesion(); });
    txtDE1CIFCesionaria = texto(fraResiduos, "txtDE1CIFCesionaria", 9, QStringLiteral("CIF de la OPFH"));
    campoCif(txtDE1CIFCesionaria, false);
    txtDE1CIFCesionaria->setMaximumWidth(110);
    txtDe1NomCesionaria = texto(fraResiduos, "txtDe1NomCesionaria", 40,
                                QStringLiteral("Introduzca el nombre de la Organización productora"));
    r->addWidget(chkFDE1DECAPR, 0, 0, 1, 2);
    r->addWidget(chkFDE1DOCPOD, 1, 0, 1, 2);
    r->addWidget(etiqueta(fraResiduos, QStringLiteral("CIF/NIF:"), txtDE1CIFCesionaria), 2, 0);
    r->addWidget(txtDE1CIFCesionaria, 2, 1, Qt::AlignLeft);
    r->addWidget(etiqueta(fraResiduos, QStringLiteral("Nombre o Razón social:"), txtDe1NomCesionaria), 3, 0);
    r->addWidget(txtDe1NomCesionaria, 3, 1);
    r->setColumnStretch(1, 1);
    cuerpo()->addWidget(fraResiduos);
    cuerpo()->addStretch(1);
    resize(960, 380);
}

void frmOPCascara::cargaDatos(Error& error)
{
    // The list comes before the row because PosicionOrganizacion needs it to find the entry to
    // select.
    organizaciones_ = Complementarias::LeeOrganizaciones(datos_, error);
    cboEmpOpfh->clear();
    // Entries are added in the order of organizaciones_, so a position in the list is also an
    // index into it. eligeOrganizacion relies on this; sorting or inserting entries in only one of
    // them would pick the wrong organisation.
    for (const Complementarias::Organizacion& o : organizaciones_)
        cboEmpOpfh->addItem(Complementarias::TextoOrganizacion(o));
    // After a failed read of the organisations the row is not read, and guardados_ and the other
    // controls stay as they were.
    if (error) return;
    Complementarias::LeeCascara(datos_, LetCifNif, solicitud(), guardados_, error);
    txtDe1CifOPC->setText(guardados_.cifOrganizacion);
    txtDe1NomOPC->setText(guardados_.nombreOrganizacion);
    chkDE1AUTOP->setChecked(guardados_.autoriza);
    chkFDE1DECAPR->setChecked(guardados_.declaraUso);
    txtDE1CIFCesionaria->setText(guardados_.cifCesionaria);
    txtDe1NomCesionaria->setText(guardados_.nombreCesionaria);
    chkFDE1DOCPOD->setChecked(guardados_.documenta);
    // Called directly because toggled is emitted only when the state changes: a box that was
    // already unchecked and stays so would leave the texts neither emptied nor locked.
    aplicaCesion();
    cboEmpOpfh->setCurrentIndex(Complementarias::PosicionOrganizacion(organizaciones_, guardados_.cifOrganizacion));
    // Needed even if the selected position has not changed, as no signal comes then. It replaces
    // the two texts set above with those that belong to the selected entry.
    eligeOrganizacion();
    // A window that holds new data after a delete starts with the authorisation given.
    if (datosNuevos()) chkDE1AUTOP->setChecked(true);
    // Has to follow eligeOrganizacion, which may have just written the selected entry's CIF and
    // name. With no organisation stored, both texts end up empty whatever entry is selected.
    if (guardados_.cifOrganizacion.isEmpty()) {
        txtDe1CifOPC->clear();
        txtDe1NomOPC->clear();
    }
}

void frmOPCascara::eligeOrganizacion()
{
    // The stored organisation is read again: the others' entry shows what is stored, not what was typed.
    Complementarias::DatosCascara guardada;
    // An error is reported but does not stop the method: the texts are still set, from whatever
    // guardada holds. The row goes into a local so that guardados_ stays as loaded or last saved.
    Error e;
    Complementarias::LeeCascara(datos_, LetCifNif, solicitud(), guardada, e);
    if (e) informa(e, "cboEmpOpfh_Click");
    const int i = cboEmpOpfh->currentIndex();
    // Null stands for no listed organisation: index -1, when nothing is selected, or an index past
    // the end of organizaciones_. With two organisations, 0 and 1 give a pointer and 2 gives null.
    const Complementarias::Organizacion* elegida = i >= 0 && i < organizaciones_.size() ? &organizaciones_[i] : nullptr;
    const Complementarias::CamposOrganizacion c =
        Complementarias::CamposDeOrganizacion(elegida, guardada.cifOrganizacion, guardada.nombreOrganizacion);
    txtDe1CifOPC->setText(c.cif);
    txtDe1NomOPC->setText(c.nombre);
    txtDe1CifOPC->setEnabled(c.editables);
    txtDe1NomOPC->setEnabled(c.editables);
}

// Unchecking the box discards the transferee's texts instead of just locking them, so checking it
// again starts from empty ones. As guarda reads those texts whatever the state of the box, this is
// also what keeps an old transferee out of the saved row.
void frmOPCascara::aplicaCesion()
{
    const bool documenta = chkFDE1DOCPOD->isChecked();
    if (!documenta) {
        txtDE1CIFCesionaria->clear();
        txtDe1NomCesionaria->clear();
    }
    txtDE1CIFCesionaria->setEnabled(documenta);
    txtDe1NomCesionaria->setEnabled(documenta);
}

bool frmOPCascara::guarda()
{
    Complementarias::DatosCascara d = guardados_;
    // Locked texts are read too: setEnabled(false) only stops typing, so the CIF and name that
    // eligeOrganizacion filled in are saved like typed ones.
    d.cifOrganizacion = txtDe1CifOPC->text();
    d.nombreOrganizacion = txtDe1NomOPC->text();
    d.autoriza = chkDE1AUTOP->isChecked();
    d.declaraUso = chkFDE1DECAPR->isChecked();
    d.documenta = chkFDE1DOCPOD->isChecked();
    d.cifCesionaria = txtDE1CIFCesionaria->text();
    d.nombreCesionaria = txtDe1NomCesionaria->text();
    // Taken from the entry's text, not from its position, and passed along so that GuardaCascara
    // knows whether the others' entry was selected.
    const bool otras = Complementarias::EsOtrasOrganizaciones(cboEmpOpfh->currentText());
    if (!termina(Complementarias::GuardaCascara(datos_, prompter_, LetCifNif, solicitud(), d, otras),
                 "GuardarDatosCascara"))
        return false;
    guardados_ = d;
    return true;
}

void frmOPCascara::borra()
{
    QVariant sello = guardados_.sello;
    if (!termina(Complementarias::BorraCascara(datos_, prompter_, LetCifNif, solicitud(), sello), "Borrar")) return;
    // Shown as stored now: empty, on the others' entry, the authorisation given for the new data.
    setDatosNuevos(true);
    // Runs after setDatosNuevos because cargaDatos tests datosNuevos() to tick the authorisation;
    // in the opposite order the box would show the value just read.
    recarga();
}

ToolStates frmOPCascara::herramientasDatos() const
{
    return {{QStringLiteral("ID_Borrar"), Complementarias::BorrableCascara(guardados_)}};
}

QWidget* frmOPCascara::primerControl() const { return txtDe1CifOPC; }
