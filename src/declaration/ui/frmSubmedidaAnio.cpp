/*
 * Shows the starting year of an applicant's agri-environmental sub-measures in a fixed set of
 * label rows, with nothing to edit. The constructor creates the rows empty, and exec calls Carga
 * to fill them from the database. LetCifNif, LetNombreSolicitante and LetSolicitud must therefore
 * be set before exec. Carga finds the title labels by object name and the year labels through
 * lblAnio, and both use the same row index.
 */
#include "declaration/ui/frmSubmedidaAnio.h"

#include <QAction>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>

#include "declaration/submedidas_anyo.h"
#include "declaration/ui/dialogos_parcela.h"
#include "shell/text/interaction.h"
#include "shell/ui/formularios.h"

namespace {
// Number of rows created, and so the most that can be shown: Carga stops at the eleventh
// sub-measure even if the list is longer.
constexpr int kLineasSubmedida = 11;
}  // namespace

frmSubmedidaAnio::frmSubmedidaAnio(cClaseDatosADO& datos, Prompter& prompter, QWidget* parent)
    : QDialog(parent), datos_(datos), prompter_(prompter)
{
    setObjectName(QStringLiteral("frmSubmedidaAño"));
    setWindowTitle(QStringLiteral("Año de inicio de submedidas agroambientales"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    tlbSubmedidaAnio = Declaracion::BarraDialogo(this, {{"ID_Atras", "&Atrás"}});

    auto* cabecera = new QHBoxLayout;
    auto* titulo = new QLabel(QStringLiteral(" Solicitante: "), this);
    // A bold copy of the label's own font, used again for the year heading so that both match.
    QFont negrita = titulo->font();
    negrita.setBold(true);
    titulo->setFont(negrita);
    lblSolicitante = new QLabel(this);
    lblSolicitante->setObjectName(QStringLiteral("lblSolicitante"));
    cabecera->addWidget(titulo);
    cabecera->addWidget(lblSolicitante, 1);

    auto* marco = new QFrame(this);
    marco->setFrameShape(QFrame::StyledPanel);
    auto* rejilla = new QGridLayout(marco);
    rejilla->setColumnStretch(0, 1);
    auto* encabezado = new QLabel(QStringLiteral("Año inicio"), marco);
    encabezado->setFont(negrita);
    encabezado->setAlignment(Qt::AlignCenter);
    rejilla->addWidget(encabezado, 0, 1);
    // Row 0 of the grid holds the heading, so line i goes to row i + 1: the first to row 1 and the
    // eleventh, i = 10, to row 11.
    for (int i = 0; i < kLineasSubmedida; ++i) {
        auto* linea = new QLabel(marco);
        // Carga looks the label up by this exact name and uses the result without a null test, so
        // the name must change in both places together.
        linea->setObjectName(QStringLiteral("lblSubmedida%1").arg(i));
        auto* anio = new QLabel(marco);
        anio->setObjectName(QStringLiteral("lblAnio%1").arg(i));
        anio->setAlignment(Qt::AlignCenter);
        anio->setFrameShape(QFrame::StyledPanel);
        anio->setFrameShadow(QFrame::Sunken);
        // Reserves the width of eight digits, so the year boxes keep their size while they are
        // empty.
        anio->setMinimumWidth(anio->fontMetrics().horizontalAdvance(QStringLiteral("00000000")));
        rejilla->addWidget(linea, i + 1, 0);
        rejilla->addWidget(anio, i + 1, 1);
        // Appended in row order, which makes lblAnio[i] the partner of the label named
        // lblSubmedida plus i.
        lblAnio << anio;
    }

    cmdCerrar = new QPushButton(QStringLiteral("&Cerrar"), this);
    cmdCerrar->setObjectName(QStringLiteral("cmdCerrar"));
    auto* botones = new QHBoxLayout;
    botones->addStretch(1);
    botones->addWidget(cmdCerrar);

    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(tlbSubmedidaAnio);
    layout->addLayout(cabecera);
    layout->addWidget(marco);
    layout->addLayout(botones);
    resize(sizeHint());

    // The button and the toolbar's back tool both end in accept, since the window has no changes
    // to discard.
    connect(cmdCerrar, &QPushButton::clicked, this, &QDialog::accept);
    connect(Declaracion::AccionDialogo(tlbSubmedidaAnio, QStringLiteral("ID_Atras")), &QAction::triggered, this,
            &QDialog::accept);
}

// Loads on every showing, before the window appears, so the fields are read afresh each time.
int frmSubmedidaAnio::exec()
{
    Funciones::InicializaFormulario(this);
    Carga();
    return QDialog::exec();
}

void frmSubmedidaAnio::done(int result)
{
    Funciones::GuardaPosicionFormulario(this);
    QDialog::done(result);
}

void frmSubmedidaAnio::Carga()
{
    lblSolicitante->setText(Declaracion::TextoSolicitanteSubmedidas(LetCifNif, LetNombreSolicitante, LetSolicitud));
    Error e;
    const QList<Declaracion::LineaSubmedidaAnyo> lineas =
        Declaracion::SubmedidasAnyoInicio(datos_, LetCifNif, LetSolicitud.toInt(), e);
    // The error is reported under this form's name and the step "Load". The method then goes on
    // with whatever list it received; an empty one just fills no rows.
    if (e) prompter_.reportError(e.at(objectName(), QStringLiteral("Load")));
    // Bounded by both the list and the labels. Three sub-measures fill rows 0 to 2, and after a
    // first load the other eight stay blank.
    for (int i = 0; i < lineas.size() && i < lblAnio.size(); ++i) {
        findChild<QLabel*>(QStringLiteral("lblSubmedida%1").arg(i))->setText(lineas[i].titulo);
        lblAnio[i]->setText(lineas[i].anyo);
    }
}
