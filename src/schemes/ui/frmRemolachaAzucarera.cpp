/*
 * Shows two check boxes for the contract copies handed in and moves their state between the screen
 * and guardados_, the record held in memory. cargaDatos fills the record and ticks the boxes from
 * it. guarda works on a copy and makes it the new record once termina has accepted the result of
 * the write.
 */
#include "schemes/ui/frmRemolachaAzucarera.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QToolBar>
#include <QVBoxLayout>

#include "shell/db/cclasedatosado.h"

namespace {

using namespace HerramientasComplementarias;
constexpr Toolbar::Herramienta kHerramientasRemolacha[] = {kSalir, kGuardar, kDeshacer};

}  // namespace

frmRemolachaAzucarera::frmRemolachaAzucarera(cClaseDatosADO& datos, Prompter& prompter, QWidget* parent)
    : VentanaComplementaria(datos, prompter, QStringLiteral("frmRemolachaAzucarera"),
                            QStringLiteral("Complementaria de Remolacha"), kHerramientasRemolacha, false, parent)
{
    barra->setObjectName(QStringLiteral("tlbAzucar"));
    auto* marco = new QGroupBox(this);
    auto* l = new QVBoxLayout(marco);
    chkColectivo = new QCheckBox(QStringLiteral("Presenta copia del contrato colectivo"), marco);
    chkColectivo->setObjectName(QStringLiteral("chkColectivo"));
    chkIndividual = new QCheckBox(QStringLiteral("Presenta copia del contrato individual"), marco);
    chkIndividual->setObjectName(QStringLiteral("chkIndividual"));
    l->addWidget(chkColectivo);
    l->addWidget(chkIndividual);
    cuerpo()->addWidget(marco);
    cuerpo()->addStretch(1);
    vigila(chkColectivo);
    vigila(chkIndividual);
    resize(420, 140);
}

void frmRemolachaAzucarera::cargaDatos(Error& error)
{
    Complementarias::LeeRemolacha(datos_, LetCifNif, solicitud(), guardados_, error);
    chkIndividual->setChecked(guardados_.individual);
    chkColectivo->setChecked(guardados_.colectivo);
}

bool frmRemolachaAzucarera::guarda()
{
    // Starting from the loaded record means that anything it holds besides the two flags goes back
    // as it was read. After a refused save guardados_ still holds the old values while the boxes
    // keep the user's.
    Complementarias::DatosRemolacha d = guardados_;
    d.colectivo = chkColectivo->isChecked();
    d.individual = chkIndividual->isChecked();
    if (!termina(Complementarias::GuardaRemolacha(datos_, prompter_, LetCifNif, solicitud(), d),
                 "GuardarDatosRemolacha"))
        return false;
    guardados_ = d;
    return true;
}
