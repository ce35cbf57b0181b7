/*
 * Calculates the fallow area that goes with an area of arable crops, using the indices of the
 * comarca of a chosen municipality. The province and municipality codes are typed or picked from a
 * list, and checked on leaving the field. Once a municipality code is accepted, CompruebaCampo
 * reads its indices into indices_ and shows them; Calcula later combines indices_.ibs with the
 * typed area. The order is therefore municipality first, then calculation. An event filter on the
 * two code fields drives the checks and the search key.
 */
#include "declaration/ui/frmBalanceRetirada.h"

#include <QAction>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "declaration/submedidas_anyo.h"
#include "declaration/ui/dialogos_parcela.h"
#include "shell/db/cclasedatosado.h"
#include "shell/text/interaction.h"
#include "shell/ui/codigos.h"
#include "shell/ui/edit_fields.h"
#include "shell/ui/formularios.h"
#include "shell/ui/frmLookUp.h"
#include "shell/ui/window_prompter.h"

using namespace Declaracion;

frmBalanceRetirada::frmBalanceRetirada(cClaseDatosADO& datos, Prompter* prompter, QWidget* parent)
    : QDialog(parent), datos_(datos)
{
    prompter_ = WindowPrompter::givenOrOwn(prompter, this, prompterPropio_);
    // BarraDialogo builds the toolbar's name from this one, so it has to be set first.
    setObjectName(QStringLiteral("frmBalanceRetirada"));
    setWindowTitle(QStringLiteral("Cálculo de barbecho"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto* layout = new QVBoxLayout(this);
    tlbBalanceRetirada = BarraDialogo(this, {{"ID_Calculadora", "&Calculadora"}, {"ID_Salir", "&Salir"}});
    for (QAction* a : tlbBalanceRetirada->actions())
        connect(a, &QAction::triggered, this, [this, id = a->objectName()] { pulsaHerramienta(id); });
    layout->setMenuBar(tlbBalanceRetirada);
    lblSolicitante = LineaTexto(this, QStringLiteral("lblSolicitante"));
    QFont negrita = font();
    negrita.setBold(true);
    lblSolicitante->setFont(negrita);
    layout->addWidget(lblSolicitante);

    auto* marco = new QGroupBox(QStringLiteral(" Comarca "), this);
    auto* g = new QGridLayout(marco);
    // Makes a code field that takes digits only, or nothing, up to the given length. The tag
    // holds, between bars, a caption, a table, its key columns and the label for the name. Without
    // the event filter the field would have neither the search key nor the check on leaving.
    const auto codigo = [&](const char* nombre, int longitud, const QString& tag, const QString& ayuda) {
        auto* c = new QLineEdit(marco);
        c->setObjectName(QLatin1String(nombre));
        c->setMaxLength(longitud);
        c->setMaximumWidth(60);
        c->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), c));
        c->setToolTip(ayuda);
        Funciones::setTag(c, tag);
        c->installEventFilter(this);
        return c;
    };
    // campo is captured by value because the lambda runs on a click, long after this helper's
    // parameter is gone.
    const auto boton = [&](QLineEdit* campo) {
        auto* b = new QToolButton(marco);
        b->setText(QStringLiteral("..."));
        connect(b, &QToolButton::clicked, this, [this, campo] { abreLookUp(campo); });
        return b;
    };
    const auto nombre = [&](const char* n) {
        auto* l = new QLabel(marco);
        l->setObjectName(QLatin1String(n));
        l->setMinimumWidth(220);
        return l;
    };
    txtBalCodPrv = codigo("txtBalCodPrv", 2, QStringLiteral("Provincia|M00PRV|FPRVCODPRV|lblPrvNombre"),
                          QStringLiteral("Introduzca el código de la provincia (F4 para buscar)"));
    // The key has two columns, province and cadastral code, so a municipality code means something
    // only together with a province.
    txtBalCodMun = codigo("txtBalCodMun", 3, QStringLiteral("Municipio|M00MUN|FMUNCODPRV,FMUNCATAST|lblMunNombre"),
                          QStringLiteral("Introduzca el código catastral del municipio (F4 para buscar)"));
    lblPrvNombre = nombre("lblPrvNombre");
    lblMunNombre = nombre("lblMunNombre");
    g->addWidget(new QLabel(QStringLiteral("Provincia:"), marco), 0, 0);
    g->addWidget(txtBalCodPrv, 0, 1);
    g->addWidget(boton(txtBalCodPrv), 0, 2);
    g->addWidget(lblPrvNombre, 0, 3, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Municipio:"), marco), 1, 0);
    g->addWidget(txtBalCodMun, 1, 1);
    g->addWidget(boton(txtBalCodMun), 1, 2);
    g->addWidget(lblMunNombre, 1, 3, 1, 3);
    lblIBS = nombre("lblIBS");
    lblIRC = nombre("lblIRC");
    // The helper gives a width meant for names; the two indices are short, so it is narrowed
    // afterwards.
    lblIBS->setMinimumWidth(60);
    lblIRC->setMinimumWidth(60);
    g->addWidget(new QLabel(QStringLiteral("IBS:"), marco), 2, 0);
    g->addWidget(lblIBS, 2, 1, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("IRC:"), marco), 2, 3);
    g->addWidget(lblIRC, 2, 4);
    g->setColumnStretch(5, 1);
    layout->addWidget(marco);

    auto* calculo = new QGroupBox(QStringLiteral(" Superficie sembrada de cultivos herbáceos "), this);
    auto* c = new QGridLayout(calculo);
    txtSuperficie = new DecimalField(calculo);
    txtSuperficie->setObjectName(QStringLiteral("txtSuperficie"));
    txtSuperficie->setToolTip(QStringLiteral("Introduzca la superficie sembrada de cultivos herbáceos en hectáreas"));
    txtSuperficie->setMaximumWidth(110);
    cmdCalcular = new QPushButton(QStringLiteral("C&alcular"), calculo);
    cmdCalcular->setObjectName(QStringLiteral("cmdCalcular"));
    lblBarbecho = new QLabel(calculo);
    lblBarbecho->setObjectName(QStringLiteral("lblBarbecho"));
    lblBarbecho->setFont(negrita);
    lblBarbecho->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblBarbecho->setMinimumWidth(80);
    c->addWidget(new QLabel(QStringLiteral("Has."), calculo), 0, 0);
    c->addWidget(txtSuperficie, 0, 1);
    c->addWidget(cmdCalcular, 0, 2);
    c->addWidget(new QLabel(QStringLiteral("Barbecho:"), calculo), 0, 3);
    c->addWidget(lblBarbecho, 0, 4);
    c->addWidget(new QLabel(QStringLiteral("Has."), calculo), 0, 5);
    c->setColumnStretch(6, 1);
    layout->addWidget(calculo);
    layout->addWidget(LineaMensajes(this));
    connect(cmdCalcular, &QPushButton::clicked, this, [this] { Calcula(); });
    resize(620, 330);
}

// Written out here because the header knows Prompter only by a forward declaration, which is not
// enough to delete it.
frmBalanceRetirada::~frmBalanceRetirada() = default;

// Expects the applicant members to be set already, and starts with both codes blank.
void frmBalanceRetirada::Carga()
{
    Funciones::InicializaFormulario(this);
    lblSolicitante->setText(QStringLiteral(" Solicitante: ") +
                            TextoSolicitanteSubmedidas(LetCifNif, LetNombreSolicitante, LetSolicitud));
    txtBalCodPrv->clear();
    txtBalCodMun->clear();
}

// Returns false when the code is refused, and the event filter then brings the focus back. A
// refused municipality leaves indices_ and the two index labels as they were. An error while
// reading the indices is reported, but the code itself still counts as accepted.
bool frmBalanceRetirada::CompruebaCampo(QLineEdit* campo)
{
    if (!Funciones::CompruebaCodigo(this, campo, datos_, *prompter_)) return false;
    if (campo == txtBalCodMun) {
        // Reset before reading, so a blank code does not keep the indices of the previous
        // municipality.
        indices_ = {};
        if (!txtBalCodMun->text().isEmpty() && !txtBalCodPrv->text().isEmpty())
            if (Error e = LeeIndicesComarca(datos_, txtBalCodPrv->text(), txtBalCodMun->text(), indices_))
                prompter_->reportError(e.at(objectName(), QStringLiteral("txtBalCodMun_Validate")));
        lblIBS->setText(TextoIndice(indices_.ibs));
        lblIRC->setText(TextoIndice(indices_.irc));
    }
    return true;
}

// Works with the indices from the last accepted municipality. The button runs it; typing another
// area does not refresh the result by itself.
void frmBalanceRetirada::Calcula() { lblBarbecho->setText(TextoBarbecho(txtSuperficie->text(), indices_.ibs)); }

// Opens the pick list in one of three set-ups: provinces, municipalities of the typed province, or
// municipalities of all provinces when none is typed. The oControl pointers name the widgets that
// receive the columns of the chosen row. The last set-up also fills in the province.
void frmBalanceRetirada::abreLookUp(QLineEdit* campo)
{
    frmLookUp* w = frmLookUp::Obtener(this);
    w->oDatos = &datos_;
    w->prompter = prompter_;
    // The four targets are cleared first, since the cases below set different ones and an unused
    // target must not keep an old widget.
    w->oControl1 = w->oControl2 = w->oControl3 = w->oControl4 = nullptr;
    // Takes the first column of the province's list, so that it does not land in the visible
    // field. It has to live until exec returns, which is why it is declared at this level and not
    // inside the branch.
    QLineEdit codigoIne;
    if (campo == txtBalCodPrv) {
        w->sTabla = QStringLiteral("lookProvincias");
        w->oControl1 = txtBalCodPrv;
        w->oControl2 = lblPrvNombre;
    } else if (!txtBalCodPrv->text().isEmpty()) {
        datos_.ParamQuery(QStringLiteral("[PROVINCIA]"), txtBalCodPrv->text());
        // The list's fourth column is the cadastral code the field holds.
        w->sTabla = QStringLiteral("lookMunicipios");
        w->oControl1 = &codigoIne;
        w->oControl2 = lblMunNombre;
        w->oControl4 = txtBalCodMun;
    } else {
        w->sTabla = QStringLiteral("lookMunicipios (Todas las provincias)");
        w->oControl1 = txtBalCodMun;
        w->oControl2 = lblMunNombre;
        w->oControl3 = txtBalCodPrv;
    }
    // Worked out before exec because the list of all provinces fills txtBalCodPrv; afterwards the
    // field would no longer be empty and the conversion below would be missed.
    const bool todasProvincias = campo == txtBalCodMun && txtBalCodPrv->text().isEmpty();
    // Lets the code after exec tell a new choice from a cancelled list. On cancelling, the text is
    // unchanged and must not be converted again.
    const QString antes = txtBalCodMun->text();
    w->exec();
    if (todasProvincias && !txtBalCodMun->text().isEmpty() && txtBalCodMun->text() != antes) {
        // That list gives the INE code; the field keeps the cadastral one.
        QString catastral;
        if (Error e = CatastralMunicipio(datos_, txtBalCodPrv->text(), txtBalCodMun->text(), catastral))
            prompter_->reportError(e.at(objectName(), QStringLiteral("txtBalCodMun_KeyDown")));
        else
            txtBalCodMun->setText(catastral);
    }
    campo->setFocus();
    // Writing the code with setText raises no focus event, so the check is called by hand to load
    // the indices of the chosen municipality.
    if (campo == txtBalCodMun) CompruebaCampo(txtBalCodMun);
}

bool frmBalanceRetirada::eventFilter(QObject* watched, QEvent* event)
{
    auto* campo = qobject_cast<QLineEdit*>(watched);
    if (campo && (campo == txtBalCodPrv || campo == txtBalCodMun)) {
        // Returning true uses up the key, so the line edit does not handle it as well.
        if (event->type() == QEvent::KeyPress && Funciones::EsTeclaBusqueda(event)) {
            abreLookUp(campo);
            return true;
        }
        // The focus is still moving while this event is handled, so its return is put off until
        // the event loop runs again. Passing campo as context drops the call if the field has been
        // destroyed by then. The visibility test avoids checking codes while the window is not on
        // screen.
        if (Funciones::SaleDentroDeVentana(event) && isVisible() && !CompruebaCampo(campo))
            QTimer::singleShot(0, campo, [campo] { campo->setFocus(); });
    }
    return QDialog::eventFilter(watched, event);
}

void frmBalanceRetirada::pulsaHerramienta(const QString& id)
{
    if (id == QLatin1String("ID_Salir"))
        reject();
    else if (id == QLatin1String("ID_Calculadora"))
        Funciones::AbreCalculadora(*prompter_);
}

// The buttons, Escape and closing a visible window meet here, so the position is saved whichever
// is used.
void frmBalanceRetirada::reject()
{
    Funciones::GuardaPosicionFormulario(this);
    QDialog::reject();
}
