/*
 * Lets the user edit two years and the months ticked for each, working on a checklist row and a
 * change flag that the caller owns and that must outlive the dialog. CargaMeses copies the row to
 * the widgets, an edit goes through marcaModificado to switch the save and undo tools on, and
 * pulsaHerramienta reloads, saves or leaves. The row is changed in GuardaMeses alone, once the
 * years have passed their check.
 */
#include "schemes/ui/frmSinParo.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include "schemes/ui/ventana_complementaria.h"
#include "shell/text/interaction.h"
#include "shell/ui/formularios.h"

namespace {

using namespace HerramientasComplementarias;
constexpr Toolbar::Herramienta kHerramientasSinParo[] = {kGuardar, kSalir, kDeshacer};
const char* const kColumnasMes[] = {"En", "Fe", "Ma", "Ab", "My", "Jn", "Jl", "Ag", "Sp", "Oc", "Nv", "Dc"};

}  // namespace

frmSinParo::frmSinParo(Prompter& prompter, Complementarias::FilaSolicitud& fila, bool& letCambio, QWidget* parent)
    : QDialog(parent), prompter_(prompter), fila_(fila), letCambio_(letCambio)
{
    setObjectName(QStringLiteral("frmSinParo"));
    setWindowTitle(QStringLiteral("Período sin percibir desempleo"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    herramientas_ = Toolbar::crea(this, kHerramientasSinParo, [this](const QString& id) { pulsaHerramienta(id); },
                                  {.salirEstandar = true, .ayudaDelTexto = true});
    QToolBar* barra =
        Toolbar::creaBarra(this, QStringLiteral("tlbSinParo"), {}, {.estilo = Qt::ToolButtonTextBesideIcon});
    Toolbar::anadeTabla(barra, herramientas_, kHerramientasSinParo);
    raiz->addWidget(barra);

    auto* cuerpo = new QVBoxLayout;
    cuerpo->setContentsMargins(10, 8, 10, 8);
    lblTexto = new QLabel(this);
    lblTexto->setObjectName(QStringLiteral("lblTexto"));
    cuerpo->addWidget(lblTexto);
    auto* marco = new QGroupBox(QStringLiteral(" Meses durante los cuales no ha percibido desempleo"), this);
    auto* g = new QGridLayout(marco);
    const auto ano = [&](const char* nombre, const QString& ayuda) {
        auto* t = new QLineEdit(marco);
        t->setObjectName(QLatin1String(nombre));
        t->setMaxLength(4);
        t->setMaximumWidth(60);
        // The pattern also matches an empty text, so a year can be left blank. With the limit of
        // four characters the box takes zero to four digits: 20 is accepted here as well as 2020.
        t->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), t));
        t->setToolTip(ayuda);
        connect(t, &QLineEdit::textChanged, this, [this] { marcaModificado(); });
        return t;
    };
    txtAdiAno1 = ano("txtAdiAno1",
                     QStringLiteral("Indique el primer año, en su caso, del período de no percepción de desempleo"));
    txtAdiAno2 = ano("txtAdiAno2",
                     QStringLiteral("Indique el segundo año, en su caso, del período de no percepción de desempleo"));
    g->addWidget(new QLabel(QStringLiteral("Año"), marco), 0, 0, Qt::AlignCenter);
    for (int m = 0; m < 12; ++m)
        g->addWidget(new QLabel(QLatin1String(kColumnasMes[m]), marco), 0, m + 1, Qt::AlignCenter);
    // Builds one grid row: the year box in column 0 and month m in column m + 1, under the heading
    // with the same index. For m = 2 the box goes to column 3, below "Ma", and into meses[2].
    const auto filaMeses = [&](int f, QLineEdit* anoFila, std::array<QCheckBox*, 12>& meses, const char* nombre,
                               const QString& ayuda) {
        g->addWidget(anoFila, f, 0);
        for (int m = 0; m < 12; ++m) {
            auto* c = new QCheckBox(marco);
            c->setObjectName(QStringLiteral("%1_%2").arg(QLatin1String(nombre)).arg(m));
            c->setToolTip(ayuda);
            connect(c, &QCheckBox::toggled, this, [this] { marcaModificado(); });
            meses[size_t(m)] = c;
            g->addWidget(c, f, m + 1, Qt::AlignCenter);
        }
    };
    filaMeses(1, txtAdiAno1, chkMeses1, "chkMeses1",
              QStringLiteral("Marque los meses del primer año, en su caso, del período de no percepción de desempleo"));
    filaMeses(
        2, txtAdiAno2, chkMeses2, "chkMeses2",
        QStringLiteral("Marque los meses del segundo año, en su caso, del período de no percepción de desempleo"));
    cuerpo->addWidget(marco);
    raiz->addLayout(cuerpo, 1);
    lblMensajes = new QLabel(this);
    lblMensajes->setObjectName(QStringLiteral("lblMensajes"));
    lblMensajes->setFrameShape(QFrame::StyledPanel);
    lblMensajes->setFrameShadow(QFrame::Sunken);
    lblMensajes->setMinimumHeight(lblMensajes->fontMetrics().lineSpacing() + 8);
    auto* linea = new QVBoxLayout;
    linea->setContentsMargins(10, 0, 10, 8);
    linea->addWidget(lblMensajes);
    raiz->addLayout(linea);
    resize(620, 230);
    Funciones::InicializaFormulario(this);
    // Needs the widgets and tools made above. LetTexto is still empty at this point, so a caller
    // that sets it has to call CargaMeses again for the label to show it.
    CargaMeses();
}

void frmSinParo::CargaMeses()
{
    // setText and setChecked send the same signals as the user's edits; the flag keeps
    // marcaModificado from taking a load for a change.
    cargando_ = true;
    lblTexto->setText(LetTexto);
    txtAdiAno1->setText(fila_.texto(Complementarias::kAno1));
    txtAdiAno2->setText(fila_.texto(Complementarias::kAno2));
    const Complementarias::MesesAno m1 = Complementarias::LeeMeses(fila_.texto(Complementarias::kMeses1));
    const Complementarias::MesesAno m2 = Complementarias::LeeMeses(fila_.texto(Complementarias::kMeses2));
    for (size_t i = 0; i < 12; ++i) {
        chkMeses1[i]->setChecked(m1[i]);
        chkMeses2[i]->setChecked(m2[i]);
    }
    cargando_ = false;
    estado(false);
}

void frmSinParo::estado(bool modificado)
{
    modificado_ = modificado;
    // Both ids must be in herramientas_: value() gives a null pointer for a missing key, and it is
    // dereferenced here.
    for (const char* id : {"ID_Guardar_Cerrar", "ID_Deshacer"})
        herramientas_.value(QLatin1String(id))->setEnabled(modificado);
}

void frmSinParo::marcaModificado()
{
    // The first edit switches the tools on and later ones find modificado_ set. Typing the old
    // value back does not clear it; a reload does.
    if (!cargando_ && !modificado_) estado(true);
}

void frmSinParo::pulsaHerramienta(const QString& id)
{
    // The method is public and can be called without the action, so a disabled tool is refused
    // here too.
    if (QAction* a = herramientas_.value(id); a && !a->isEnabled()) return;
    if (id == QLatin1String("ID_Deshacer")) {
        CargaMeses();
    } else if (id == QLatin1String("ID_Salir") || id == QLatin1String("ID_Guardar_Cerrar")) {
        // Saving does what leaving with changes does: the months go to the checklist and the dialog closes.
        if (!modificado_) {
            letCambio_ = false;
        } else if (!GuardaMeses()) {
            return;
        }
        // done() below stores the position for results other than Accepted, so this path stores it
        // itself.
        Funciones::GuardaPosicionFormulario(this);
        QDialog::done(Accepted);
    }
}

bool frmSinParo::GuardaMeses()
{
    Complementarias::MesesAno m1{}, m2{};
    for (size_t i = 0; i < 12; ++i) {
        m1[i] = chkMeses1[i]->isChecked();
        m2[i] = chkMeses2[i]->isChecked();
    }
    // 0 lets the save go on, 1 sends the focus to the first year and another value to the second.
    const int sinAno = Complementarias::FilaSinAno(txtAdiAno1->text(), m1, txtAdiAno2->text(), m2);
    if (sinAno != 0) {
        prompter_.message(Complementarias::kFaltaAno, Icon::Critical);
        (sinAno == 1 ? txtAdiAno1 : txtAdiAno2)->setFocus();
        return false;
    }
    // Written after the check, so a refusal leaves all four values of the row as they were.
    fila_.valores.insert(Complementarias::kAno1, txtAdiAno1->text());
    fila_.valores.insert(Complementarias::kMeses1, Complementarias::ComponeMeses(m1));
    fila_.valores.insert(Complementarias::kAno2, txtAdiAno2->text());
    fila_.valores.insert(Complementarias::kMeses2, Complementarias::ComponeMeses(m2));
    letCambio_ = true;
    return true;
}

void frmSinParo::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The zero delay puts the focus off until the event loop runs again, after this show event.
    // With txtAdiAno1 as context the call is dropped if the box is destroyed first.
    QTimer::singleShot(0, txtAdiAno1, [this] { txtAdiAno1->setFocus(); });
}

// A rejected dialog leaves letCambio_ untouched, so it keeps the value the caller gave it.
void frmSinParo::done(int result)
{
    // Closed otherwise (its close box, Escape): nothing passes.
    if (result != Accepted) Funciones::GuardaPosicionFormulario(this);
    QDialog::done(result);
}
