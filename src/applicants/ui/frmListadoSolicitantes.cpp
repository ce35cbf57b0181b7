#include "applicants/ui/frmListadoSolicitantes.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "applicants/listados.h"
#include "shell/interaction.h"
#include "shell/report_sink.h"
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
    cmdAceptar = new QPushButton(QStringLiteral("Aceptar"), this);
    cmdAceptar->setObjectName(QStringLiteral("cmdAceptar"));
    cmdAceptar->setDefault(true);
    cmdCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    cmdCancelar->setObjectName(QStringLiteral("cmdCancelar"));
    auto* botones = new QHBoxLayout;
    botones->addStretch(1);
    botones->addWidget(cmdAceptar);
    botones->addWidget(cmdCancelar);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(marco);
    layout->addLayout(botones);
    connect(cmdAceptar, &QPushButton::clicked, this, &frmListadoSolicitantes::Aceptar);
    connect(cmdCancelar, &QPushButton::clicked, this, &QDialog::reject);
    Funciones::AnchoParaTitulo(this);
}

void frmListadoSolicitantes::Aceptar()
{
    const qsizetype elegido = std::find_if(optListado.begin(), optListado.end(),
                                           [](const QRadioButton* o) { return o->isChecked(); }) -
                              optListado.begin();
    if (elegido == optListado.size()) {
        if (prompter) prompter->message(QStringLiteral("Debe seleccionar algún tipo de listado"), Icon::Critical);
        return;
    }
    if (!oDatos || !informes) return;
    hide();
    const auto opcion = Listados::Opcion(elegido);
    const std::unique_ptr<Report> informe = Listados::creaListado(*oDatos, opcion);
    informes->preview(*informe, Listados::tituloVistaPrevia(opcion));
    accept();
}
