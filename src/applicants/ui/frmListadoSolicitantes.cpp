/*
 * Offers one radio button per listing option and previews the chosen listing. The buttons are made
 * from the option numbers in order, so a button's position in optListado is also the option that
 * Aceptar uses to create the report and its title. The caller sets the database and the report
 * sink beforehand.
 */
#include "applicants/ui/frmListadoSolicitantes.h"

#include <QApplication>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "applicants/listados.h"
#include "shell/text/interaction.h"
#include "shell/report/report_sink.h"
#include "shell/ui/formularios.h"

frmListadoSolicitantes::frmListadoSolicitantes(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmListadoSolicitantes"));
    setWindowTitle(QStringLiteral("Listado de solicitantes"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto* marco = new QGroupBox(this);
    auto* opciones = new QVBoxLayout(marco);
    for (int i = 0; i < Listados::kOpciones; ++i) {
        auto* o = new QRadioButton(Listados::textoOpcion(Listados::Opcion(i)), marco);
        o->setObjectName(QStringLiteral("optListado%1").arg(i));
        opciones->addWidget(o);
        optListado << o;
    }
    Funciones::ColocaAceptarCancelar(this, marco, cmdAceptar, cmdCancelar, QStringLiteral("&Aceptar"),
                                     QStringLiteral("&Cancelar"));
    connect(cmdAceptar, &QPushButton::clicked, this, &frmListadoSolicitantes::Aceptar);
    connect(cmdCancelar, &QPushButton::clicked, this, &QDialog::reject);
    Funciones::AnchoParaTitulo(this);
}

void frmListadoSolicitantes::Aceptar()
{
    // Gives the position of the checked button, or size() when there is none: the third button
    // gives 2 and so Listados::Opcion(2).
    const qsizetype elegido =
        std::find_if(optListado.begin(), optListado.end(), [](const QRadioButton* o) { return o->isChecked(); }) -
        optListado.begin();
    if (elegido == optListado.size()) {
        if (prompter) prompter->message(QStringLiteral("Debe seleccionar algún tipo de listado"), Icon::Critical);
        return;
    }
    // Without a database or a sink the click ends here, with the dialog still open.
    if (!oDatos || !informes) return;
    hide();
    const auto opcion = Listados::Opcion(elegido);
    const std::unique_ptr<Report> informe = Listados::creaListado(*oDatos, opcion);
    informes->preview(*informe, Listados::tituloVistaPrevia(opcion));
    accept();
}
