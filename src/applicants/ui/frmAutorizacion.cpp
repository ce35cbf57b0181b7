/*
 * Dialog that edits one applicant's e-mail address and mobile number and previews the letter made
 * from them. The caller sets the public members before exec(), which loads the record through
 * Carga() and then runs the modal loop. Menu and toolbar commands come back to pulsaHerramienta()
 * as identifier strings and are sent on from there. modificado_ tells whether the user has typed
 * since the last load, save or delete, while cargando_ marks the stretches where the code itself
 * fills the fields. Storage is left to the Autorizacion functions.
 */
#include "applicants/ui/frmAutorizacion.h"

#include <QAction>
#include <QApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QToolBar>
#include <QVBoxLayout>

#include "applicants/autorizacion.h"
#include "applicants/rptautorizacion.h"
#include "shell/text/interaction.h"
#include "shell/report/report_sink.h"
#include "shell/ui/cursor_espera.h"
#include "shell/ui/edit_fields.h"
#include "shell/ui/formularios.h"
#include "shell/ui/herramientas.h"

namespace {

// These identifiers tie together the toolbar group, the two menus, action() and
// pulsaHerramienta(), so a new or renamed one has to be changed in all of them.
constexpr Toolbar::Herramienta kHerramientasAutorizacion[] = {
    {"ID_Guardar_Cerrar", "&Guardar", "", QStyle::SP_DialogSaveButton},
    {"ID_Borrar", "Borrar ", "", QStyle::SP_TrashIcon},
    {"ID_Imprimir", "Imprimir", "", QStyle::SP_FileDialogDetailedView},
    {"ID_Deshacer", "&Deshacer", "", QStyle::SP_DialogResetButton},
    {"ID_Salir", "&Salir", "", QStyle::SP_DialogCloseButton},
};

}  // namespace

frmAutorizacion::frmAutorizacion(QWidget* parent) : QDialog(parent)
{
    setObjectName(Autorizacion::kVentana);
    setWindowTitle(QStringLiteral("Autorización para remisión de datos"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    // Must come before the menus are built and before any call to action(), since both look their
    // entries up in this table.
    herramientas_ = Toolbar::crea(this, kHerramientasAutorizacion, [this](const QString& id) { pulsaHerramienta(id); });
    tlbAutorizacion = Toolbar::creaBarra(this, QStringLiteral("tlbAutorizacion"));
    tlbAutorizacion->setToolButtonStyle(Qt::ToolButtonTextOnly);
    Toolbar::agrupa(tlbAutorizacion, herramientas_,
                    {{"ID_Guardar_Cerrar", "ID_Borrar", "ID_Imprimir", "ID_Deshacer", "ID_Salir"}}, false);
    mnuAutorizacion = new QMenuBar(this);
    QMenu* archivo = mnuAutorizacion->addMenu(QStringLiteral("&Archivo"));
    // The menus take the same QAction objects the toolbar is given, so enabling or disabling one
    // changes both places.
    for (const char* id : {"ID_Guardar_Cerrar", "ID_Imprimir", "ID_Salir"})
        archivo->addAction(action(QLatin1String(id)));
    QMenu* edicion = mnuAutorizacion->addMenu(QStringLiteral("&Edición"));
    for (const char* id : {"ID_Deshacer", "ID_Borrar"}) edicion->addAction(action(QLatin1String(id)));

    auto* marco = new QGroupBox(QStringLiteral(" Datos del solicitante"), this);
    txtSolicitante = new QLineEdit(marco);
    txtSolicitante->setObjectName(QStringLiteral("txtSolicitante"));
    txtSolicitante->setReadOnly(true);
    // Only shown: the typing starts in the e-mail address.
    txtSolicitante->setFocusPolicy(Qt::NoFocus);
    txtSolEmail = new TextField(marco);
    txtSolEmail->setObjectName(QStringLiteral("txtSolEmail"));
    txtSolEmail->setToolTip(QStringLiteral("Introduzca la dirección de correo electrónico"));
    txtSolMovil = new TextField(marco);
    txtSolMovil->setObjectName(QStringLiteral("txtSolMovil"));
    txtSolMovil->setToolTip(QStringLiteral("Introduzca el número de teléfono móvil"));
    auto* campos = new QFormLayout(marco);
    campos->addRow(QStringLiteral("Solicitante:"), txtSolicitante);
    campos->addRow(QStringLiteral("Correo electrónico:"), txtSolEmail);
    campos->addRow(QStringLiteral("Teléfono móvil:"), txtSolMovil);

    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(mnuAutorizacion);
    layout->addWidget(tlbAutorizacion);
    layout->addWidget(marco);
    lblMensajes = new QLabel(this);
    lblMensajes->setObjectName(QStringLiteral("lblMensajes"));
    lblMensajes->setFrameShape(QFrame::StyledPanel);
    lblMensajes->setFrameShadow(QFrame::Sunken);
    layout->addWidget(lblMensajes);
    resize(520, 240);

    // Qt emits textEdited for the user's typing and not for setText(), so filling the form does
    // not count as a change. Only the first edit has work to do; later ones return at once until
    // estadoGuardado() resets the flag.
    for (QLineEdit* campo : {static_cast<QLineEdit*>(txtSolEmail), static_cast<QLineEdit*>(txtSolMovil)}) {
        connect(campo, &QLineEdit::textEdited, this, [this] {
            if (cargando_ || modificado_) return;
            modificado_ = true;
            action(QStringLiteral("ID_Deshacer"))->setEnabled(true);
            action(QStringLiteral("ID_Guardar_Cerrar"))->setEnabled(true);
        });
    }
}

// An unknown identifier gives a null pointer, and the callers here use the result without checking
// it.
QAction* frmAutorizacion::action(const QString& id) const { return herramientas_.value(id); }

void frmAutorizacion::pulsaHerramienta(const QString& id)
{
    if (id == QLatin1String("ID_Guardar_Cerrar"))
        GuardarAutorizacion();
    else if (id == QLatin1String("ID_Borrar"))
        Borrar();
    else if (id == QLatin1String("ID_Imprimir"))
        Imprimir();
    else if (id == QLatin1String("ID_Deshacer"))
        Deshacer();
    else if (id == QLatin1String("ID_Salir"))
        Salir();
}

// The record is read on every call, so CifNif, Solicitante and oDatos must be set beforehand.
// Carga() has to come first because QDialog::exec() returns only when the window closes.
int frmAutorizacion::exec()
{
    Funciones::InicializaFormulario(this);
    Carga();
    return QDialog::exec();
}

// Closing ends here without any question; asking about unsaved text is the job of Salir(). The
// position is stored before QDialog::done() hides the window.
void frmAutorizacion::done(int result)
{
    Funciones::GuardaPosicionFormulario(this);
    QDialog::done(result);
    if (parentWidget()) parentWidget()->update();
}

// Escape and the window's close button ask as "ID_Salir" does.
void frmAutorizacion::reject() { Salir(); }

void frmAutorizacion::estadoGuardado()
{
    modificado_ = false;
    action(QStringLiteral("ID_Deshacer"))->setEnabled(false);
    action(QStringLiteral("ID_Guardar_Cerrar"))->setEnabled(false);
}

// Runs after a load, save or delete and not while typing: an address typed into an empty record
// leaves Imprimir and Borrar disabled until it is saved.
void frmAutorizacion::habilitaImprimir()
{
    const bool hay = Autorizacion::HayDatos(txtSolEmail->text(), txtSolMovil->text());
    action(QStringLiteral("ID_Imprimir"))->setEnabled(hay);
    action(QStringLiteral("ID_Borrar"))->setEnabled(hay);
}

// Also serves as the undo. The fields are emptied first, so without a database the form shows just
// the name.
void frmAutorizacion::Carga()
{
    const CursorEspera espera;
    cargando_ = true;
    txtSolicitante->setText(Solicitante);
    txtSolEmail->clear();
    txtSolMovil->clear();
    if (oDatos) {
        Error e;
        const Autorizacion::Datos d = Autorizacion::Cargar(*oDatos, CifNif, e);
        // A failed read is reported but does not stop the load: the fields then take whatever the
        // returned data holds.
        if (e && prompter) prompter->reportError(e.at(objectName(), QStringLiteral("Load")));
        txtSolEmail->setText(d.email);
        txtSolMovil->setText(d.movil);
    }
    habilitaImprimir();
    estadoGuardado();
    cargando_ = false;
}

void frmAutorizacion::GuardarAutorizacion()
{
    if (!oDatos || !prompter) return;
    // When the save does not go through, modificado_ stays set and the typed text stays in place,
    // so the user can correct it and try again.
    if (!Autorizacion::GuardarAutorizacion(*oDatos, txtSolEmail->text(), txtSolMovil->text(), *prompter)) return;
    habilitaImprimir();
    estadoGuardado();
}

void frmAutorizacion::Borrar()
{
    if (!oDatos || !prompter) return;
    cargando_ = true;
    txtSolEmail->clear();
    txtSolMovil->clear();
    cargando_ = false;
    Autorizacion::Borrar(*oDatos, *prompter);
    estadoGuardado();
    // Reads the fields, so it has to follow the clearing above.
    habilitaImprimir();
}

void frmAutorizacion::Imprimir()
{
    if (!oDatos || !informes) return;
    // The letter takes the text now in the fields, including edits not yet saved.
    const auto carta = Autorizacion::Carta(*oDatos, CifNif, txtSolEmail->text(), txtSolMovil->text());
    informes->preview(*carta, QStringLiteral("Autorización de remisión de datos"));
}

void frmAutorizacion::Deshacer()
{
    // The question is asked only when there are edits to lose; a refusal keeps them.
    if (modificado_ && prompter && !Funciones::ConfirmaSalirSinGuardar(*prompter)) return;
    Carga();
}

void frmAutorizacion::Salir()
{
    if (modificado_ && prompter && !Funciones::ConfirmaSalirSinGuardar(*prompter)) return;
    // Calls done() and not reject(), which is overridden to call this method and would recurse
    // without end.
    done(QDialog::Rejected);
}
