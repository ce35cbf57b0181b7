/*
 * Edits the holder of origin and the subrogated area of one enclosure line in a modal dialog. The
 * caller fills the Let fields and calls exec, which loads them into the controls through Carga;
 * GetNifSub and GetSupSub then read the controls. Edits by the user reach cambio, which records
 * the change, while cargando_ keeps the loading itself from counting as one. Esc and the close
 * button both lead to Salir, so the pair is checked before leaving, except when LetDescargando is
 * set as the window closes.
 */
#include "declaration/ui/frmSubrogRecintos.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QToolBar>
#include <QVBoxLayout>

#include "declaration/detalle_parcela.h"
#include "declaration/ui/dialogos_parcela.h"
#include "shell/text/interaction.h"
#include "shell/ui/edit_fields.h"
#include "shell/ui/formularios.h"

frmSubrogRecintos::frmSubrogRecintos(cClaseDatosADO& datos, Prompter& prompter, QWidget* parent)
    : QDialog(parent), datos_(datos), prompter_(prompter)
{
    setObjectName(QStringLiteral("frmSubrogRecintos"));
    setWindowTitle(QStringLiteral("Subrogación de Recintos"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    tlbSubrogRecintos = Declaracion::BarraDialogo(this, {{"ID_Deshacer", "&Deshacer"}, {"ID_Salir", "&Salir"}});

    auto* marco = new QGroupBox(this);
    auto* campos = new QFormLayout(marco);
    cboNifSub = new QComboBox(marco);
    cboNifSub->setObjectName(QStringLiteral("cboNifSub"));
    cboNifSub->setToolTip(QStringLiteral("Seleccione el titular de origen del compromiso agroambiental subrogado"));
    cboNifSub->setMinimumContentsLength(14);
    txtSupSub = new DecimalField(marco, 2);
    txtSupSub->setObjectName(QStringLiteral("txtSupSub"));
    txtSupSub->setToolTip(QStringLiteral("Introduzca la superficie subrogada del recinto, en hectáreas"));
    txtSupSub->setAlignment(Qt::AlignRight);
    // Key presses in the area field pass through eventFilter first, which gives Enter and
    // Backspace their own meaning.
    txtSupSub->installEventFilter(this);
    campos->addRow(QStringLiteral("CIF/DNI titular orig. del compromiso:"), cboNifSub);
    campos->addRow(QStringLiteral("Superficie declarada subrogada:"), txtSupSub);

    lblMensajes = Declaracion::LineaMensajes(this);
    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(tlbSubrogRecintos);
    layout->addWidget(marco);
    layout->addWidget(lblMensajes);
    resize(sizeHint());

    // activated fires for a choice by the user and not for setCurrentIndex, while textChanged also
    // fires when code changes the text; that is why cambio tests cargando_.
    connect(cboNifSub, &QComboBox::activated, this, &frmSubrogRecintos::cambio);
    connect(txtSupSub, &QLineEdit::textChanged, this, &frmSubrogRecintos::cambio);
    connect(Declaracion::AccionDialogo(tlbSubrogRecintos, QStringLiteral("ID_Salir")), &QAction::triggered, this,
            &frmSubrogRecintos::Salir);
    // Undo has nothing to restore: the caller keeps the line's values until it takes the new ones.
}

QString frmSubrogRecintos::GetNifSub() const { return cboNifSub->currentText(); }
double frmSubrogRecintos::GetSupSub() const { return txtSupSub->value(); }

int frmSubrogRecintos::exec()
{
    Funciones::InicializaFormulario(this);
    Carga();
    return QDialog::exec();
}

void frmSubrogRecintos::done(int result)
{
    Funciones::GuardaPosicionFormulario(this);
    QDialog::done(result);
}

// Esc arrives here; going through Salir means that it keeps the values and ends with Accepted, not
// Rejected.
void frmSubrogRecintos::reject() { Salir(); }

void frmSubrogRecintos::closeEvent(QCloseEvent* event)
{
    if (LetDescargando) {
        // The caller unloads it: no leaving checks.
        done(QDialog::Rejected);
        return;
    }
    // Ignoring the event keeps the window open when Salir refuses to leave; when it agrees, done
    // closes the dialog.
    event->ignore();
    Salir();
}

bool frmSubrogRecintos::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == txtSupSub && event->type() == QEvent::KeyPress && !txtSupSub->isReadOnly()) {
        const int tecla = static_cast<QKeyEvent*>(event)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
        // Backspace empties the whole field instead of deleting one character; returning true
        // keeps the key from the field itself.
        if (tecla == Qt::Key_Backspace) {
            txtSupSub->clear();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmSubrogRecintos::Carga()
{
    cargando_ = true;
    txtSupSub->setReadOnly(LetCerrada);
    cboNifSub->setEnabled(!LetCerrada);
    cboNifSub->clear();
    Error e;
    const QStringList titulares = Declaracion::TitularesSubrogacion(datos_, LetCifNif, LetSolicitud, e);
    if (e) prompter_.reportError(e.at(objectName(), QStringLiteral("Load")));
    // An application without holders gets no entries at all, not even the empty one.
    if (!titulares.isEmpty()) cboNifSub->addItems(QStringList{QString()} + titulares);
    // A holder that is not in the list gives index -1, no selection, and GetNifSub then returns an
    // empty text. An empty LetNifSub finds the blank first entry when the list has one.
    cboNifSub->setCurrentIndex(cboNifSub->findText(LetNifSub));
    txtSupSub->setValue(LetSupSub);
    Declaracion::AccionDialogo(tlbSubrogRecintos, QStringLiteral("ID_Deshacer"))->setEnabled(false);
    cargando_ = false;
}

void frmSubrogRecintos::cambio()
{
    if (cargando_) return;
    letCambio = true;
    Declaracion::AccionDialogo(tlbSubrogRecintos, QStringLiteral("ID_Deshacer"))->setEnabled(true);
}

void frmSubrogRecintos::Salir()
{
    // Either check can refuse, and the dialog then stays open with what was typed.
    if (!Declaracion::SubrogacionCoherente(GetNifSub(), GetSupSub(), prompter_)) return;
    if (!Funciones::ValidarControles()) return;
    hide();
    Declaracion::AccionDialogo(tlbSubrogRecintos, QStringLiteral("ID_Deshacer"))->setEnabled(false);
    done(QDialog::Accepted);
}
