/*
 * Shows the declared area per aid regime in a dialog and can send the same data to a printed
 * listing. The constructor builds empty labels; the caller then sets the Let members and Setjgr
 * and calls Carga, which computes the summary and writes it into the labels. Printing hands those
 * inputs to rptListadoASR, which works out its own sums instead of reading the labels. The
 * toolbar, the close button and Qt's own closing all end in reject, where the window position is
 * saved.
 */
#include "declaration/ui/frmASR.h"

#include <QAction>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>

#include "declaration/resumen_asr.h"
#include "declaration/rptlistadoasr.h"
#include "declaration/submedidas_anyo.h"
#include "declaration/ui/dialogos_parcela.h"
#include "shell/text/interaction.h"
#include "shell/ui/formularios.h"
#include "shell/ui/window_prompter.h"
#include "shell/ui/window_report_sink.h"

using namespace Declaracion;

frmASR::frmASR(cClaseDatosADO& datos, Prompter* prompter, ReportSink* informes, QWidget* parent)
    : QDialog(parent), datos_(datos)
{
    prompter_ = WindowPrompter::givenOrOwn(prompter, this, prompterPropio_);
    // A sink of its own is made only when the caller gives none, and informesPropios_ owns it. A
    // sink passed in is not owned and has to outlive the dialog.
    if (!informes) informesPropios_ = std::make_unique<WindowReportSink>(this);
    informes_ = informes ? informes : informesPropios_.get();
    // Must come before BarraDialogo, which derives the toolbar's name from it.
    setObjectName(QStringLiteral("frmASR"));
    setWindowTitle(QStringLiteral("RAS"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto* layout = new QVBoxLayout(this);
    tlbASR =
        BarraDialogo(this, {{"ID_Imprimir", "&Imprimir"}, {"ID_Calculadora", "&Calculadora"}, {"ID_Atras", "&Atrás"}});
    // The identifier is copied into the lambda, so one handler serves the three tools and tells
    // them apart by text.
    for (QAction* a : tlbASR->actions())
        connect(a, &QAction::triggered, this, [this, id = a->objectName()] { pulsaHerramienta(id); });
    // As the layout's menu bar, the toolbar sits across the top, outside the content margins.
    layout->setMenuBar(tlbASR);
    QFont negrita = font();
    negrita.setBold(true);
    lblSolicitante = LineaTexto(this, QStringLiteral("lblSolicitante"));
    lblSolicitante->setFont(negrita);
    layout->addWidget(lblSolicitante);

    auto* marco = new QFrame(this);
    marco->setFrameShape(QFrame::StyledPanel);
    auto* g = new QGridLayout(marco);
    g->setVerticalSpacing(2);
    auto* cabecera = new QLabel(QStringLiteral("Superficie (ha)"), marco);
    cabecera->setFont(negrita);
    cabecera->setAlignment(Qt::AlignRight);
    g->addWidget(cabecera, 0, 1);
    const QStringList& titulos = TitulosASR();
    // Grid row 0 holds the heading, so title i goes to row i + 1. Labels are appended in title
    // order, which lets Carga pair lblFilas[i] with regime row i + 1.
    for (int i = 0; i < titulos.size(); ++i) {
        auto* t = new QLabel(titulos[i], marco);
        t->setWordWrap(true);
        auto* v = new QLabel(marco);
        v->setObjectName(QStringLiteral("lblFila%1").arg(i + 1));
        v->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        v->setFrameShape(QFrame::Panel);
        v->setFrameShadow(QFrame::Sunken);
        v->setMinimumWidth(100);
        g->addWidget(t, i + 1, 0);
        g->addWidget(v, i + 1, 1);
        lblFilas << v;
    }
    auto* total = new QLabel(QStringLiteral(" Total superficie"), marco);
    total->setFont(negrita);
    lblTotal = new QLabel(marco);
    lblTotal->setObjectName(QStringLiteral("lblTotal"));
    lblTotal->setFont(negrita);
    lblTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblTotal->setFrameShape(QFrame::Panel);
    lblTotal->setFrameShadow(QFrame::Sunken);
    g->addWidget(total, titulos.size() + 1, 0);
    g->addWidget(lblTotal, titulos.size() + 1, 1);
    g->setColumnStretch(0, 1);
    layout->addWidget(marco, 1);

    auto* botones = new QHBoxLayout;
    botones->addStretch(1);
    cmdCerrar = new QPushButton(QStringLiteral("C&errar"), this);
    cmdCerrar->setObjectName(QStringLiteral("cmdCerrar"));
    botones->addWidget(cmdCerrar);
    layout->addLayout(botones);
    connect(cmdCerrar, &QPushButton::clicked, this, [this] { reject(); });
    resize(760, 640);
}

// Defined here because the header only forward-declares the types held by the unique_ptr members,
// and deleting them needs the full types.
frmASR::~frmASR() = default;

// The constructor does not call this; it needs the applicant data and the grid rows already set.
void frmASR::Carga()
{
    Funciones::InicializaFormulario(this);
    lblSolicitante->setText(QStringLiteral(" Solicitante: ") +
                            TextoSolicitanteSubmedidas(LetCifNif, LetNombreSolicitante, LetSolicitud));
    ResumenASR r;
    // After an error is reported the labels are still filled, from r as the call left it.
    if (Error e =
            CalculaResumenASR(datos_, LetCifNif, LetSolicitud.toInt(), FilasParcelasASR(Setjgr, LetPAC, LetMSDOS), r))
        prompter_->reportError(e.at(objectName(), QStringLiteral("Load")));
    for (int i = 0; i < lblFilas.size(); ++i) lblFilas[i]->setText(TextoFilaASR(r, i + 1));
    lblTotal->setText(TextoTotalASR(r));
}

void frmASR::pulsaHerramienta(const QString& id)
{
    if (id == QLatin1String("ID_Atras")) {
        reject();
    } else if (id == QLatin1String("ID_Calculadora")) {
        Funciones::AbreCalculadora(*prompter_);
    } else if (id == QLatin1String("ID_Imprimir")) {
        // The report is a local object, so the preview has to be done with it when preview
        // returns.
        rptListadoASR informe(datos_);
        informe.LetCifNif = LetCifNif;
        informe.LetNombreSolicitante = LetNombreSolicitante;
        informe.LetSolicitud = LetSolicitud;
        informe.Setjgr = Setjgr;
        informe.LetPAC = LetPAC;
        informe.LetMSDOS = LetMSDOS;
        informes_->preview(informe, QStringLiteral("Listado ASR"));
    }
}

// QDialog also comes through here on Escape and when a visible window is closed from its frame, so
// saving the position at this point covers those ways out as well as the buttons.
void frmASR::reject()
{
    Funciones::GuardaPosicionFormulario(this);
    QDialog::reject();
}
