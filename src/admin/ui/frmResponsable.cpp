/*
 * Edits the single record of the person responsible for the workstation: name, NIF and post. carga
 * fills the boxes and keeps the record's sello, which guarda sends back with the new values.
 * estado ties the save and undo tools to whether there are changes, and pulsaHerramienta ignores a
 * tool that is disabled. The NIF is checked on leaving its box and once more on saving.
 */
#include "admin/ui/frmResponsable.h"

#include <QAction>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include "admin/puestos.h"
#include "shell/db/funciones_codigos.h"
#include "shell/text/interaction.h"
#include "shell/ui/edit_fields.h"
#include "shell/ui/field_factory.h"
#include "shell/ui/formularios.h"
#include "shell/ui/herramientas.h"
#include "shell/ui/window_prompter.h"

using namespace Administracion;

namespace {

// These ids are the ones that estado and pulsaHerramienta look for, so a change here has to be
// made there too.
constexpr Toolbar::Herramienta kHerramientasResponsable[] = {
    {"ID_Guardar_Cerrar", "&Guardar", "", QStyle::SP_DialogSaveButton},
    {"ID_Deshacer", "&Deshacer", "", QStyle::SP_DialogResetButton},
    {"ID_Salir", "&Salir", "", QStyle::SP_DialogCloseButton},
};

}  // namespace

frmResponsable::frmResponsable(cClaseDatosADO& datos, Prompter* prompter, QWidget* parent)
    : QDialog(parent), datos_(datos)
{
    prompter_ = WindowPrompter::givenOrOwn(prompter, this, propio_);
    setObjectName(QStringLiteral("frmResponsable"));
    setWindowTitle(QStringLiteral("Datos del responsable del Puesto de Captura"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    herramientas_ = Toolbar::crea(this, kHerramientasResponsable, [this](const QString& id) { pulsaHerramienta(id); },
                                  {.salirEstandar = true, .ayudaDelTexto = true});
    tlbResponsable = Toolbar::creaBarra(this, QStringLiteral("tlbResponsable"));
    Toolbar::agrupa(tlbResponsable, herramientas_, {{"ID_Guardar_Cerrar", "ID_Deshacer"}}, false);
    // An empty widget that takes up the spare width pushes the exit tool to the far end of the
    // bar.
    auto* espacio = new QWidget(tlbResponsable);
    espacio->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    tlbResponsable->addWidget(espacio);
    tlbResponsable->addAction(herramientas_.value(QStringLiteral("ID_Salir")));
    layout->addWidget(tlbResponsable);

    auto* marco = new QGroupBox(QStringLiteral(" Datos del responsable "), this);
    marco->setObjectName(QStringLiteral("fraResponsable"));
    auto* g = new QGridLayout(marco);
    // The first argument becomes the box's object name and the second its maximum length; tag is
    // the caption, and ayuda the help text.
    auto campo = [&](const char* nombre, int longitud, const QString& tag, const QString& ayuda) {
        return FieldFactory::textoAyuda(marco, QLatin1String(nombre), longitud, tag, ayuda);
    };
    txtEntRespon = campo("txtEntRespon", 40, QStringLiteral("Responsable"),
                         QStringLiteral("Introduzca el nombre completo del responsable de la entidad"));
    txtEntNifRes = campo("txtEntNifRes", 9, QStringLiteral("NIF del Responsable"),
                         QStringLiteral("Introduzca el NIF del responsable de la entidad"));
    txtEntCargo = campo("txtEntCargo", 40, QStringLiteral("Cargo  que ocupa"),
                        QStringLiteral("Introduzca el cargo que ocupa el responsable de la entidad"));
    txtEntNifRes->setMaximumWidth(120);
    txtEntNifRes->installEventFilter(this);
    g->addWidget(new QLabel(QStringLiteral("Responsable:"), marco), 0, 0);
    g->addWidget(txtEntRespon, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("NIF del Responsable:"), marco), 1, 0);
    g->addWidget(txtEntNifRes, 1, 1, Qt::AlignLeft);
    g->addWidget(new QLabel(QStringLiteral("Cargo que ocupa:"), marco), 2, 0);
    g->addWidget(txtEntCargo, 2, 1);
    g->setColumnStretch(1, 1);
    auto* cuerpo = new QVBoxLayout;
    cuerpo->setContentsMargins(10, 8, 10, 10);
    cuerpo->addWidget(marco);
    layout->addLayout(cuerpo);
    auto* ayuda = new QLabel(this);
    ayuda->setObjectName(QStringLiteral("lblMensajes"));
    ayuda->setFrameShape(QFrame::StyledPanel);
    ayuda->setFrameShadow(QFrame::Sunken);
    // Sized for one line of text plus 8 pixels, so that the bar keeps its height while it is
    // empty.
    ayuda->setMinimumHeight(ayuda->fontMetrics().lineSpacing() + 8);
    auto* linea = new QHBoxLayout;
    linea->setContentsMargins(10, 0, 10, 6);
    linea->addWidget(ayuda);
    layout->addLayout(linea);
    resize(520, 230);

    // textEdited fires for typing but not for setText, so loading the record does not count as a
    // change. The NIF box is left out because eventFilter marks the form once its value has passed
    // the check.
    for (TextField* t : {txtEntRespon, txtEntCargo}) connect(t, &QLineEdit::textEdited, this, [this] { estado(true); });
    Funciones::InicializaFormulario(this, true);
    carga();
}

frmResponsable::~frmResponsable() = default;

// Undo uses this as well: it reads the record again instead of restoring a kept copy, and so
// renews sello_ too.
void frmResponsable::carga()
{
    DatosResponsable r;
    LeeResponsable(datos_, *prompter_, r);
    txtEntRespon->setText(r.nombre);
    txtEntNifRes->setText(r.nif);
    txtEntCargo->setText(r.cargo);
    sello_ = r.sello;
    // Comes last, so that a freshly filled form starts with save and undo disabled.
    estado(false);
}

// Both tools are dereferenced without a test, so this may run only after the constructor has
// created them.
void frmResponsable::estado(bool modificado)
{
    modificado_ = modificado;
    herramientas_.value(QStringLiteral("ID_Guardar_Cerrar"))->setEnabled(modificado);
    herramientas_.value(QStringLiteral("ID_Deshacer"))->setEnabled(modificado);
}

bool frmResponsable::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == txtEntNifRes && Funciones::SaleDentroDeVentana(event) && isVisible()) {
        // The call needs somewhere to put this answer, but nothing here uses it.
        bool esCif = false;
        if (Funciones::CompruebaCifNif(txtEntNifRes->text(), esCif, false, false, prompter_)) {
            estado(true);
        } else {
            // The focus is still moving while this event is handled, so returning it has to wait
            // for the next turn of the event loop.
            QTimer::singleShot(0, txtEntNifRes, [this] { txtEntNifRes->setFocus(); });
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool frmResponsable::guarda()
{
    // Goes from the bottom box to the top one and stops at the first that is empty: with all three
    // blank, it is the post that is asked for.
    for (TextField* t : {txtEntCargo, txtEntNifRes, txtEntRespon})
        if (!Funciones::Relleno(t, nullptr, 0, *prompter_)) return false;
    bool esCif = false;
    // Checked again because a save can come while the focus is still in the NIF box. No focus move
    // is under way here, so setFocus works at once, without a timer.
    if (!Funciones::CompruebaCifNif(txtEntNifRes->text(), esCif, false, false, prompter_)) {
        txtEntNifRes->setFocus();
        return false;
    }
    return GuardaResponsable(datos_, *prompter_,
                             {txtEntRespon->text(), txtEntNifRes->text(), txtEntCargo->text(), sello_});
}

void frmResponsable::pulsaHerramienta(const QString& id)
{
    // A call by id does not go through the button, so the disabled state has to be tested here. An
    // unknown id has no action, passes this test and matches no branch below.
    if (QAction* a = herramientas_.value(id); a && !a->isEnabled()) return;
    if (id == QLatin1String("ID_Guardar_Cerrar")) {
        // A failed check or save leaves the window open with what was typed.
        if (guarda()) accept();
    } else if (id == QLatin1String("ID_Deshacer")) {
        // Without changes there is nothing to lose, so the question is skipped; refusing it keeps
        // the edits. Leaving by the exit tool follows the same rule.
        if (modificado_ && !Funciones::ConfirmaSalirSinGuardar(*prompter_)) return;
        carga();
    } else if (id == QLatin1String("ID_Salir")) {
        if (modificado_ && !Funciones::ConfirmaSalirSinGuardar(*prompter_)) return;
        reject();
    }
}
