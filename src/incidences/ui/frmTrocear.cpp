/*
 * Collects what is needed to split a diagnostic file: the file, one of four ways to split, a range
 * of posts and a target folder. The constructor adds its controls to layout_, which comes from
 * DialogoDiagnostico, and ends with termina(). The getters and Peticion() read the controls at the
 * moment of the call, so no choice is stored apart from them. cmdAceptar_Click() has
 * CompruebaPeticion() judge the request, and only one without a fault raises trocear_ and accepts
 * the dialog.
 */
#include "incidences/ui/frmTrocear.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QDir>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include "shell/text/interaction.h"
#include "shell/ui/campo_ruta.h"
#include "shell/ui/edit_fields.h"
#include "shell/ui/formularios.h"

using namespace Incidencias;

frmTrocear::frmTrocear(Prompter* prompter, QWidget* parent)
    : DialogoDiagnostico(prompter, parent, QStringLiteral("frmTrocear"), kTituloTrocear,
                         QStringLiteral("Fichero de diagnóstico que se va a trocear"))
{
    // The folder button's handler calls this function object on each click, so a replacement set
    // after construction takes effect.
    eligeCarpeta = [](const QString& titulo) { return Funciones::SeleccionaCarpeta(titulo); };
    connect(txtFichero, &CampoRuta::elegir, this, [this] {
        const QString elegido =
            eligeFichero(QStringLiteral("Localizar fichero de incidencias"),
                         QStringLiteral("Fichero de incidencias (*.dbf)"), QCoreApplication::applicationDirPath());
        // An empty answer leaves the file already entered in place.
        if (!elegido.isEmpty()) txtFichero->setText(QDir::toNativeSeparators(elegido));
    });

    auto* marco = new QGroupBox(QStringLiteral(" Tipo de troceado "), this);
    marco->setObjectName(QStringLiteral("fraTipo"));
    auto* g = new QGridLayout(marco);
    grupo_ = new QButtonGroup(this);
    const char* textos[] = {"Por provincias", "Por puestos", "Por provincias y puestos", "Por rango de puestos"};
    // The position in textos becomes the button's id, and optTipo_Click() compares that id with
    // ModoTroceado. The order of the captions must therefore follow the values of that enum.
    for (int i = 0; i < 4; ++i) {
        optTipo[i] = new QRadioButton(QString::fromUtf8(textos[i]), marco);
        optTipo[i]->setObjectName(QStringLiteral("optTipo_%1").arg(i));
        grupo_->addButton(optTipo[i], i);
        g->addWidget(optTipo[i], i, 0, 1, 4);
    }
    lblDesde = new QLabel(QStringLiteral("Desde:"), marco);
    txtDesde = new TextField(marco);
    txtDesde->setObjectName(QStringLiteral("txtDesde"));
    txtDesde->setMaxLength(4);
    txtDesde->setMaximumWidth(70);
    txtDesde->setToolTip(QStringLiteral("Primer puesto del rango"));
    lblDesde->setBuddy(txtDesde);
    lblHasta = new QLabel(QStringLiteral("Hasta:"), marco);
    txtHasta = new TextField(marco);
    txtHasta->setObjectName(QStringLiteral("txtHasta"));
    txtHasta->setMaxLength(4);
    txtHasta->setMaximumWidth(70);
    txtHasta->setToolTip(QStringLiteral("Último puesto del rango"));
    lblHasta->setBuddy(txtHasta);
    // The range sits in row 4, below the options of rows 0 to 3; the empty column 0 indents it by
    // 20 pixels and column 5 takes up the spare width.
    g->addWidget(lblDesde, 4, 1);
    g->addWidget(txtDesde, 4, 2);
    g->addWidget(lblHasta, 4, 3);
    g->addWidget(txtHasta, 4, 4);
    g->setColumnMinimumWidth(0, 20);
    g->setColumnStretch(5, 1);
    layout_->addWidget(marco);
    connect(grupo_, &QButtonGroup::idClicked, this, [this](int) { optTipo_Click(); });
    // idClicked comes from clicks alone, so the first state is set by hand: no option is checked,
    // the id is -1 and the range fields start disabled.
    optTipo_Click();

    auto* abajo = new QFormLayout;
    txtDirectorio = new CampoRuta(QStringLiteral("txtDirectorio"), 255, this);
    txtDirectorio->edit()->setToolTip(QStringLiteral("Directorio en el que se dejan los ficheros troceados"));
    txtDirectorio->compruebaAlSalir(prompter_, true);
    connect(txtDirectorio, &CampoRuta::elegir, this, [this] {
        txtDirectorio->setText(
            QDir::toNativeSeparators(eligeCarpeta(QStringLiteral("Directorio de los ficheros troceados"))));
    });
    abajo->addRow(QStringLiteral("Directorio:"), txtDirectorio);
    layout_->addLayout(abajo);
    termina();
}

frmTrocear::~frmTrocear() = default;

// No choice reads as 0 here, the same as the first option; Peticion() passes on the -1.
int frmTrocear::GetTipo() const { return grupo_->checkedId() < 0 ? 0 : grupo_->checkedId(); }
QString frmTrocear::GetDirectorio() const { return txtDirectorio->text(); }
QString frmTrocear::GetDesdePuesto() const { return txtDesde->text(); }
QString frmTrocear::GetHastaPuesto() const { return txtHasta->text(); }

PeticionTroceado frmTrocear::Peticion() const
{
    return {GetFichero(), grupo_->checkedId(), GetDirectorio(), GetDesdePuesto(), GetHastaPuesto()};
}

void frmTrocear::optTipo_Click()
{
    // Disabling keeps the text, so Peticion() still carries a range typed before another option
    // was chosen.
    const bool rango = grupo_->checkedId() == int(ModoTroceado::RangoPuestos);
    for (QWidget* w : {static_cast<QWidget*>(lblDesde), static_cast<QWidget*>(txtDesde),
                       static_cast<QWidget*>(lblHasta), static_cast<QWidget*>(txtHasta)})
        w->setEnabled(rango);
}

void frmTrocear::cmdAceptar_Click()
{
    // The fault names its control by text; a name that matches none of the three tested below
    // sends the focus to the folder.
    if (const std::optional<FalloPeticion> fallo = CompruebaPeticion(Peticion())) {
        QWidget* control = fallo->control == QLatin1String("txtFichero") ? static_cast<QWidget*>(txtFichero)
                           : fallo->control == QLatin1String("optTipo")  ? static_cast<QWidget*>(optTipo[0])
                           : fallo->control == QLatin1String("txtDesde") ? static_cast<QWidget*>(txtDesde)
                                                                         : static_cast<QWidget*>(txtDirectorio);
        control->setFocus();
        prompter_->message(fallo->mensaje, Icon::Warning);
        return;
    }
    trocear_ = true;
    accept();
}
