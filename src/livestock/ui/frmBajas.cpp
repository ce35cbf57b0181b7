/*
 * Supplies what a deregistration notice adds to the common notice window: its fields, its grid of
 * ear tags and the access to D00BAJ. The constructor builds the controls and ties their changes to
 * marcaCambio; the overrides list the notices, show one, gather and save the controls, delete, and
 * create the printed form. The inherited nueva_ and numero_ decide whether the typed number or
 * that of the notice on show is used.
 */
#include "livestock/ui/frmBajas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLineEdit>
#include <QTextEdit>

#include "livestock/rptbajas.h"
#include "shell/db/cclasedatosado.h"
#include "shell/text/interaction.h"
#include "shell/ui/datagrid.h"
#include "shell/ui/formularios.h"

frmBajas::frmBajas(cClaseDatosADO& datos, Prompter& prompter, QWidget* parent)
    : VentanaComunicacion(datos, prompter, parent)
{
    setObjectName(QStringLiteral("frmBajas"));
    setWindowTitle(QStringLiteral("Comunicación de bajas y/o sustituciones"));
    resize(820, 640);
    // Takes the place of the combo while a new notice is written; rellena switches between the
    // two.
    txtBajNumCom = new QLineEdit(fraNumero);
    txtBajNumCom->setValidator(new QIntValidator(0, 999999, txtBajNumCom));
    txtBajNumCom->setMaximumWidth(140);
    txtBajNumCom->setVisible(false);
    // The cast relies on the base class giving fraNumero a QHBoxLayout. Index 1 puts the box after
    // the first item.
    static_cast<QHBoxLayout*>(fraNumero->layout())->insertWidget(1, txtBajNumCom);
    ayuda(txtBajNumCom, QStringLiteral("Introduzca el número de la nueva comunicación"));
    connect(txtBajNumCom, &QLineEdit::editingFinished, this, [this] {
        const int n = txtBajNumCom->text().toInt();
        Error e;
        // Tells the user of a number already taken before the rest is filled in. An empty box
        // reads as 0 and is passed over, as is a notice that is not new.
        if (nueva_ && n != 0 && Ganaderia::ExisteBaja(datos_, LetCifNif, n, e)) {
            prompter_.message(Ganaderia::kComunicacionExiste, Icon::Warning);
            txtBajNumCom->setFocus();
        }
    });

    auto* fraBajas = new QGroupBox(QStringLiteral("1. BAJAS DE BOVINOS DE OTRAS COMUNIDADES AUTÓNOMAS:"), this);
    auto* f = new QFormLayout(fraBajas);
    txtBajBovBaj = new QLineEdit(fraBajas);
    txtBajBovBaj->setValidator(new QIntValidator(0, 999999, txtBajBovBaj));
    txtBajBovBaj->setMaximumWidth(120);
    f->addRow(QStringLiteral("Nº de bovinos primables que han causado baja:"), txtBajBovBaj);
    txtBajFecBaj = new QLineEdit(fraBajas);
    txtBajFecBaj->setMaximumWidth(120);
    f->addRow(QStringLiteral("Fecha:"), txtBajFecBaj);
    auto* causas = new QWidget(fraBajas);
    auto* lc = new QVBoxLayout(causas);
    lc->setContentsMargins(0, 0, 0, 0);
    chkBajNatBaj =
        new QCheckBox(QStringLiteral("Naturales en la vida del rebaño y/o manejo de la explotación"), causas);
    chkBajEpizoo = new QCheckBox(QStringLiteral("Epizootias total o parcial"), causas);
    chkBajCatast = new QCheckBox(QStringLiteral("Catástrofe natural grave"), causas);
    for (QCheckBox* c : {chkBajNatBaj, chkBajEpizoo, chkBajCatast}) {
        lc->addWidget(c);
        // toggled also fires when rellena sets the box, and so does textChanged further down;
        // textEdited, used for the two line edits, answers to typing alone.
        connect(c, &QCheckBox::toggled, this, [this] { marcaCambio(); });
        ayuda(c, QStringLiteral("Marque las causas que motivan la baja"));
    }
    f->addRow(QStringLiteral("Causas:"), causas);
    // The province combo belongs to the base class; inside this frame it is laid out, enabled and
    // disabled with the other fields.
    cboCodPrv->setParent(fraBajas);
    f->addRow(QStringLiteral("Prov. Destino:"), cboCodPrv);
    Funciones::setTag(cboCodPrv, Ganaderia::kTagProvinciaBaja);
    cuerpo->addWidget(fraBajas);
    ayuda(txtBajBovBaj, QStringLiteral("Indique el nº de vacas nodrizas que han causado baja"));
    for (QLineEdit* e : {txtBajBovBaj, txtBajFecBaj})
        connect(e, &QLineEdit::textEdited, this, [this] { marcaCambio(); });

    auto* fraDoc = new QGroupBox(QStringLiteral("Documentación aportada:"), this);
    auto* ld = new QVBoxLayout(fraDoc);
    txtBajDocAdj = new QTextEdit(fraDoc);
    // escribe stores plain text, so formatting pasted in would be lost on saving.
    txtBajDocAdj->setAcceptRichText(false);
    txtBajDocAdj->setMaximumHeight(70);
    ld->addWidget(txtBajDocAdj);
    connect(txtBajDocAdj, &QTextEdit::textChanged, this, [this] { marcaCambio(); });
    ayuda(txtBajDocAdj, QStringLiteral("Indique la documentación que adjunta a esta comunicación"));
    cuerpo->addWidget(fraDoc);

    jgrCroBajas = new DataGrid(this);
    jgrCroBajas->setObjectName(QStringLiteral("jgrCroBajas"));
    GridColumn marca(QStringLiteral("Marca"), QStringLiteral("Causa baja"), 1100, Qt::AlignCenter);
    marca.checkBox = true;
    marca.editable = true;
    // The order of the columns matters: the check hook below reads the ear tag from column 1.
    jgrCroBajas->setColumns({GridColumn(QStringLiteral("Orden"), QStringLiteral("Orden"), 900,
                                        Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("#,###")),
                             GridColumn(QStringLiteral("Crotal"), QStringLiteral("Crotal"), 2600), marca});
    configuraMarcas(jgrCroBajas, QStringLiteral("Marque los animales que causan baja"));
    // An ear tag already deregistered in another notice cannot be marked; clearing is always taken.
    jgrCroBajas->model()->setCheckHook([this](int fila, int, bool marcado) {
        if (!marcado) return true;
        Error e;
        const QString crotal = jgrCroBajas->model()->value(fila, 1).toString();
        // The notice's own number goes along so that its own tags are not taken for those of
        // another; a new notice has none yet and passes 0.
        if (Ganaderia::CrotalEnOtraBaja(datos_, LetCifNif, nueva_ ? 0 : numero_, crotal, e)) {
            prompter_.message(Ganaderia::kCrotalYaDadoDeBaja, Icon::Warning);
            return false;
        }
        // A failed lookup refuses the mark too, because it has not shown that the tag is free.
        return !e;
    });
    cuerpo->addWidget(jgrCroBajas, 1);
    entradas_ = {fraBajas, fraDoc, jgrCroBajas};
}

QList<int> frmBajas::numeros(Error& e) { return Ganaderia::NumerosBajas(datos_, LetCifNif, e); }

// Shows notice n, or a blank form when n is 0 or its row cannot be read.
void frmBajas::rellena(int n)
{
    Error e;
    // Has to run before campo, which takes its columns from the row read here. With n = 0 the test
    // stops before the database is asked.
    const bool leida =
        n != 0 && datos_.LeerFila(QStringLiteral("D00BAJ"), QStringLiteral("FBAJCIFNIF = ? AND FBAJNUMCOM = ?"),
                                  {LetCifNif, n}, e);
    // Without a row it gives a null QVariant, which empties the texts and clears the check boxes
    // below.
    const auto campo = [&](const char* c) {
        return leida ? datos_.Campo(QStringLiteral("D00BAJ"), QLatin1String(c)) : QVariant();
    };
    txtBajNumCom->clear();
    // Exactly one of the two is shown: the number box for a new notice with n = 0, the combo
    // otherwise.
    txtBajNumCom->setVisible(n == 0 && nueva_);
    cboNumCom->setVisible(!(n == 0 && nueva_));
    txtBajBovBaj->setText(leida ? campo("FBAJBOVBAJ").toString() : QString());
    txtBajFecBaj->setText(campo("FBAJFECBAJ").toString());
    chkBajNatBaj->setChecked(campo("FBAJNATBAJ").toInt() != 0);
    chkBajEpizoo->setChecked(campo("FBAJEPIZOO").toInt() != 0);
    chkBajCatast->setChecked(campo("FBAJCATAST").toInt() != 0);
    txtBajDocAdj->setPlainText(campo("FBAJDOCADJ").toString());
    seleccionaProvincia(campo("FBAJCODPRV"));
    rellenaMarcas(jgrCroBajas, Ganaderia::CrotalesDeBaja(datos_, LetCifNif, n, e));
    // Covers both the row and the ear tags, and comes after the controls are filled so that the
    // window is complete behind the message.
    if (e) prompter_.reportError(e.at(objectName(), QStringLiteral("Load")));
    if (n == 0 && nueva_) {
        // The new notice's number is typed here, also for an applicant without notices, whose frame starts
        // disabled.
        fraNumero->setEnabled(true);
        txtBajNumCom->setFocus();
    }
}

Ganaderia::GuardadoComunicacion frmBajas::escribe()
{
    Ganaderia::Baja b;
    // An empty number box gives 0. The count of animals and the date go on as typed, without
    // conversion here.
    b.numero = nueva_ ? txtBajNumCom->text().toInt() : numero_;
    b.bovinos = txtBajBovBaj->text();
    b.fecha = txtBajFecBaj->text();
    b.natural = chkBajNatBaj->isChecked();
    b.epizootia = chkBajEpizoo->isChecked();
    b.catastrofe = chkBajCatast->isChecked();
    b.documentacion = txtBajDocAdj->toPlainText();
    b.provincia = provinciaElegida();
    b.crotales = crotalesMarcados(jgrCroBajas);
    const Ganaderia::GuardadoComunicacion r = Ganaderia::GuardaBaja(datos_, LetCifNif, b, nueva_);
    // Taken over after a good save only, so a failed one leaves the window on the number it had.
    if (r.guardado) numero_ = b.numero;
    return r;
}

Error frmBajas::borra(int n) { return Ganaderia::BorraBaja(datos_, LetCifNif, n); }

// Each call makes a new form, owned by the caller.
std::unique_ptr<rptComunicacion> frmBajas::formulario() { return std::make_unique<rptBajas>(datos_); }
