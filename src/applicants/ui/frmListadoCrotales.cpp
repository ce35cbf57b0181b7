/*
 * Lets the user tick cows, male bovines or both, then previews the ear tag listing of one
 * applicant. The caller fills in the applicant, the database and the report sink between
 * construction and Aceptar, which copies the applicant into the report and passes it to the sink.
 * Cancelling closes the dialog without building a report.
 */
#include "applicants/ui/frmListadoCrotales.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "applicants/rptcrotales.h"
#include "shell/text/interaction.h"
#include "shell/report/report_sink.h"
#include "shell/ui/formularios.h"

frmListadoCrotales::frmListadoCrotales(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmListadoCrotales"));
    setWindowTitle(QStringLiteral("Listado de crotales"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto* marco = new QGroupBox(this);
    chkVacas = new QCheckBox(QStringLiteral("Vacas"), marco);
    chkVacas->setObjectName(QStringLiteral("chkVacas"));
    chkTerneros = new QCheckBox(QStringLiteral("Bovinos machos"), marco);
    chkTerneros->setObjectName(QStringLiteral("chkTerneros"));
    auto* marcas = new QVBoxLayout(marco);
    marcas->addWidget(chkVacas);
    marcas->addWidget(chkTerneros);
    Funciones::ColocaAceptarCancelar(this, marco, cmdAceptar, cmdCancelar, QStringLiteral("&Aceptar"),
                                     QStringLiteral("&Cancelar"));
    connect(cmdAceptar, &QPushButton::clicked, this, &frmListadoCrotales::Aceptar);
    connect(cmdCancelar, &QPushButton::clicked, this, &QDialog::reject);
    Funciones::AnchoParaTitulo(this);
}

void frmListadoCrotales::Aceptar()
{
    // One ticked box is enough; with none the dialog stays open so that the choice can still be
    // made.
    if (!chkVacas->isChecked() && !chkTerneros->isChecked()) {
        if (prompter) prompter->message(QStringLiteral("Debe seleccionar algún tipo de animal"), Icon::Critical);
        return;
    }
    if (!oDatos || !informes) return;
    // Hidden before the preview opens; accept() comes after it, so the caller's exec() ends only
    // once preview has returned.
    hide();
    rptCrotales informe(*oDatos);
    informe.LetCifNif = CifNif;
    informe.LetNombre = Nombre;
    informe.LetVacas = chkVacas->isChecked();
    informe.LetTerneros = chkTerneros->isChecked();
    informes->preview(informe, QStringLiteral("Listado de crotales"));
    accept();
}
