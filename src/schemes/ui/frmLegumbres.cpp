/*
 * Builds a form of one list and two texts for an application's row and moves that row between the
 * controls and storage. cargaDatos reads the row into guardados_ and from there into the controls;
 * guarda copies guardados_, lays the controls' values over it and hands the result to
 * GuardaLegumbres; borra deletes the row, then blanks both the copy and the controls. guardados_
 * follows a save or a delete only once termina has returned true, so a failure leaves it as it
 * was.
 */
#include "schemes/ui/frmLegumbres.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QToolBar>
#include <QVBoxLayout>

#include "shell/db/cclasedatosado.h"
#include "shell/db/funciones_codigos.h"
#include "shell/ui/edit_fields.h"
#include "shell/ui/formularios.h"

namespace {

using namespace HerramientasComplementarias;
constexpr Toolbar::Herramienta kHerramientasLegumbres[] = {kSalir, kGuardar, kDeshacer, kBorrar};

}  // namespace

frmLegumbres::frmLegumbres(cClaseDatosADO& datos, Prompter& prompter, QWidget* parent)
    : VentanaComplementaria(datos, prompter, QStringLiteral("frmLegumbres"), QStringLiteral("Datos de legumbres"),
                            kHerramientasLegumbres, true, parent)
{
    barra->setObjectName(QStringLiteral("tlbLegumbres"));
    fraLegumbres = new QGroupBox(QStringLiteral("Datos de legumbres"), this);
    fraLegumbres->setObjectName(QStringLiteral("fraLegumbres"));
    auto* g = new QGridLayout(fraLegumbres);
    cboDE1LEGTIP = new QComboBox(fraLegumbres);
    cboDE1LEGTIP->setObjectName(QStringLiteral("cboDE1LEGTIP"));
    Funciones::setTag(cboDE1LEGTIP, QStringLiteral("Tipo de denominación:"));
    ayuda(cboDE1LEGTIP, QStringLiteral("Introduzca un tipo de denominación"));
    txtDE1LEGNIF = new TextField(fraLegumbres);
    txtDE1LEGNIF->setObjectName(QStringLiteral("txtDE1LEGNIF"));
    Funciones::setTag(txtDE1LEGNIF, QStringLiteral("CIF"));
    ayuda(txtDE1LEGNIF, QStringLiteral("Introduzca un CIF"));
    campoCif(txtDE1LEGNIF, true);
    txtDE1LEGNIF->setMaximumWidth(110);
    txtDE1LEGRAZ = new TextField(fraLegumbres);
    txtDE1LEGRAZ->setObjectName(QStringLiteral("txtDE1LEGRAZ"));
    txtDE1LEGRAZ->setMaxLength(40);
    Funciones::setTag(txtDE1LEGRAZ, QStringLiteral("Razón Social"));
    ayuda(txtDE1LEGRAZ, QStringLiteral("Introduzca una razón social"));
    const auto etiqueta = [&](const QString& texto, QWidget* campo) {
        auto* l = new QLabel(texto, fraLegumbres);
        l->setBuddy(campo);
        return l;
    };
    g->addWidget(etiqueta(QStringLiteral("Tipo de denominación"), cboDE1LEGTIP), 0, 0);
    g->addWidget(cboDE1LEGTIP, 0, 1);
    g->addWidget(etiqueta(QStringLiteral("CIF"), txtDE1LEGNIF), 1, 0);
    g->addWidget(txtDE1LEGNIF, 1, 1, Qt::AlignLeft);
    g->addWidget(etiqueta(QStringLiteral("Razón Social"), txtDE1LEGRAZ), 2, 0);
    g->addWidget(txtDE1LEGRAZ, 2, 1);
    g->setColumnStretch(1, 1);
    cuerpo()->addWidget(fraLegumbres);
    cuerpo()->addStretch(1);
    vigila(cboDE1LEGTIP);
    vigila(txtDE1LEGNIF);
    vigila(txtDE1LEGRAZ);
    resize(560, 210);
}

void frmLegumbres::cargaDatos(Error& error)
{
    // Emptied first because a reload would otherwise append the same entries a second time.
    cboDE1LEGTIP->clear();
    cboDE1LEGTIP->addItems(Complementarias::kTiposDenominacion);
    Complementarias::LeeLegumbres(datos_, LetCifNif, solicitud(), guardados_, error);
    const int tipo = guardados_.tipo;
    // The stored type serves as a position in the list just filled. A number outside it falls back
    // to the first entry: with three entries, 2 selects the last one, while 3 or -1 selects entry
    // 0.
    cboDE1LEGTIP->setCurrentIndex(tipo >= 0 && tipo < cboDE1LEGTIP->count() ? tipo : 0);
    txtDE1LEGNIF->setText(guardados_.cif);
    txtDE1LEGRAZ->setText(guardados_.razon);
}

bool frmLegumbres::guarda()
{
    // Starting from the loaded row keeps the fields that have no control here, such as sello, in
    // what is handed over to be saved.
    Complementarias::DatosLegumbres d = guardados_;
    d.tipo = Complementarias::TipoDenominacion(cboDE1LEGTIP->currentText());
    d.cif = txtDE1LEGNIF->text();
    d.razon = txtDE1LEGRAZ->text();
    // Nothing is checked at this point: the lambda is passed on to GuardaLegumbres. It gives up at
    // the first control that Relleno turns down, so the ones after it are not tested.
    const auto comprueba = [this] {
        for (QWidget* c : {static_cast<QWidget*>(cboDE1LEGTIP), static_cast<QWidget*>(txtDE1LEGNIF),
                           static_cast<QWidget*>(txtDE1LEGRAZ)})
            if (!Funciones::Relleno(c, nullptr, 0, prompter_)) return false;
        // Told again, but the data are saved all the same.
        (void)Funciones::CompruebaCifEmpresa(txtDE1LEGNIF->text(), prompter_);
        return true;
    };
    if (!termina(Complementarias::GuardaLegumbres(datos_, prompter_, LetCifNif, solicitud(), d, comprueba),
                 "GuardaDatosLegumbres"))
        return false;
    guardados_ = d;
    return true;
}

void frmLegumbres::borra()
{
    // Held apart because the reset of guardados_ below would lose it. It is put back afterwards,
    // since a later guarda builds its row from guardados_.
    QVariant sello = guardados_.sello;
    if (!termina(Complementarias::BorraLegumbres(datos_, prompter_, LetCifNif, solicitud(), sello), "Borrar")) return;
    guardados_ = {};
    guardados_.sello = sello;
    {
        Guardia guardia(*this);
        // With -1 no entry is selected and currentText() is empty, whereas cargaDatos falls back
        // to the first type.
        cboDE1LEGTIP->setCurrentIndex(-1);
        txtDE1LEGNIF->clear();
        txtDE1LEGRAZ->clear();
    }
    setDatosNuevos(true);
    sinCambios();
}

ToolStates frmLegumbres::herramientasDatos() const
{
    // Judged on the stored copy, not on the controls, so typing alone does not change the answer.
    return {{QStringLiteral("ID_Borrar"), Complementarias::BorrableLegumbres(guardados_)}};
}

QWidget* frmLegumbres::primerControl() const { return cboDE1LEGTIP; }
