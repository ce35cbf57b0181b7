/*
 * Offers one radio button per incidence listing and, when accepted, builds the chosen report and
 * hands it to the report sink for preview. The caller sets oDatos and informes before Aceptar
 * runs; prompter is optional and only carries the message for a missing choice. A button's
 * position in optIncidencias doubles as the value of its listing, so the loop that creates the
 * buttons and the cast in Aceptar must keep the same order.
 */
#include "incidences/ui/frmConsultaIncidencias.h"

#include <QApplication>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "incidences/listados_incidencias.h"
#include "shell/report/report_sink.h"
#include "shell/text/interaction.h"
#include "shell/ui/cursor_espera.h"
#include "shell/ui/formularios.h"

frmConsultaIncidencias::frmConsultaIncidencias(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmConsultaIncidencias"));
    setWindowTitle(QStringLiteral("Consulta de Incidencias"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto* marco = new QGroupBox(this);
    auto* opciones = new QVBoxLayout(marco);
    for (int i = 0; i < Incidencias::kListadosIncidencias; ++i) {
        auto* o = new QRadioButton(Incidencias::textoListadoIncidencias(Incidencias::ListadoIncidencias(i)), marco);
        o->setObjectName(QStringLiteral("optIncidencias%1").arg(i));
        opciones->addWidget(o);
        optIncidencias << o;
    }
    Funciones::ColocaAceptarCancelar(this, marco, cmdAceptar, cmdCancelar, QStringLiteral("&Aceptar"),
                                     QStringLiteral("&Cancelar"));
    connect(cmdAceptar, &QPushButton::clicked, this, &frmConsultaIncidencias::Aceptar);
    connect(cmdCancelar, &QPushButton::clicked, this, &QDialog::reject);
    Funciones::AnchoParaTitulo(this);
}

void frmConsultaIncidencias::Aceptar()
{
    // The distance from begin() is the index of the checked button: 2 when the third is checked,
    // and size() when none is.
    const qsizetype elegido = std::find_if(optIncidencias.begin(), optIncidencias.end(),
                                           [](const QRadioButton* o) { return o->isChecked(); }) -
                              optIncidencias.begin();
    if (elegido == optIncidencias.size()) {
        if (prompter) prompter->message(QStringLiteral("Debe seleccionar algún tipo de listado"), Icon::Critical);
        return;
    }
    if (!oDatos || !informes) return;
    const auto listado = Incidencias::ListadoIncidencias(elegido);
    std::unique_ptr<Report> informe;
    {
        const CursorEspera espera;
        informe = Incidencias::creaListadoIncidencias(*oDatos, listado);
    }
    // The dialog is hidden while the preview is shown and accepted afterwards; informe keeps
    // ownership of the report until the method returns.
    hide();
    informes->preview(*informe, Incidencias::tituloListadoIncidencias(listado));
    accept();
}
