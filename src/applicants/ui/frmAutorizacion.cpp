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
#include "shell/ui/edit_fields.h"
#include "shell/ui/formularios.h"
#include "shell/ui/herramientas.h"

frmAutorizacion::frmAutorizacion(QWidget* parent) : QDialog(parent)
{
    setObjectName(Autorizacion::kVentana);
    setWindowTitle(QStringLiteral("Autorización para remisión de datos"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    const struct {
        const char* id;
        const char* texto;
    } herramientas[] = {{"ID_Guardar_Cerrar", "&Guardar"},
                        {"ID_Borrar", "Borrar "},
                        {"ID_Imprimir", "Imprimir"},
                        {"ID_Deshacer", "&Deshacer"},
                        {"ID_Salir", "&Salir"}};
    tlbAutorizacion = new QToolBar(this);
    Toolbar::teclas(tlbAutorizacion);
    tlbAutorizacion->setObjectName(QStringLiteral("tlbAutorizacion"));
    tlbAutorizacion->setToolButtonStyle(Qt::ToolButtonTextOnly);
    for (const auto& h : herramientas) {
        QAction* a = tlbAutorizacion->addAction(QString::fromUtf8(h.texto));
        a->setObjectName(QLatin1String(h.id));
    }
    mnuAutorizacion = new QMenuBar(this);
    QMenu* archivo = mnuAutorizacion->addMenu(QStringLiteral("&Archivo"));
    for (const char* id : {"ID_Guardar_Cerrar", "ID_Imprimir", "ID_Salir"}) archivo->addAction(action(QLatin1String(id)));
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

    for (QLineEdit* campo : {static_cast<QLineEdit*>(txtSolEmail), static_cast<QLineEdit*>(txtSolMovil)}) {
        connect(campo, &QLineEdit::textEdited, this, [this] {
            if (cargando_ || modificado_) return;
            modificado_ = true;
            action(QStringLiteral("ID_Deshacer"))->setEnabled(true);
            action(QStringLiteral("ID_Guardar_Cerrar"))->setEnabled(true);
        });
    }
    connect(action(QStringLiteral("ID_Guardar_Cerrar")), &QAction::triggered, this, &frmAutorizacion::GuardarAutorizacion);
    connect(action(QStringLiteral("ID_Borrar")), &QAction::triggered, this, &frmAutorizacion::Borrar);
    connect(action(QStringLiteral("ID_Imprimir")), &QAction::triggered, this, &frmAutorizacion::Imprimir);
    connect(action(QStringLiteral("ID_Deshacer")), &QAction::triggered, this, &frmAutorizacion::Deshacer);
    connect(action(QStringLiteral("ID_Salir")), &QAction::triggered, this, &frmAutorizacion::Salir);
}

QAction* frmAutorizacion::action(const QString& id) const { return tlbAutorizacion->findChild<QAction*>(id); }

int frmAutorizacion::exec()
{
    Funciones::InicializaFormulario(this);
    Carga();
    return QDialog::exec();
}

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

void frmAutorizacion::habilitaImprimir()
{
    const bool hay = Autorizacion::HayDatos(txtSolEmail->text(), txtSolMovil->text());
    action(QStringLiteral("ID_Imprimir"))->setEnabled(hay);
    action(QStringLiteral("ID_Borrar"))->setEnabled(hay);
}

void frmAutorizacion::Carga()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    cargando_ = true;
    txtSolicitante->setText(Solicitante);
    txtSolEmail->clear();
    txtSolMovil->clear();
    if (oDatos) {
        Error e;
        const Autorizacion::Datos d = Autorizacion::Cargar(*oDatos, CifNif, e);
        if (e && prompter) prompter->reportError(e.at(objectName(), QStringLiteral("Load")));
        txtSolEmail->setText(d.email);
        txtSolMovil->setText(d.movil);
    }
    habilitaImprimir();
    estadoGuardado();
    cargando_ = false;
    QApplication::restoreOverrideCursor();
}

void frmAutorizacion::GuardarAutorizacion()
{
    if (!oDatos || !prompter) return;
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
    habilitaImprimir();
}

void frmAutorizacion::Imprimir()
{
    if (!oDatos || !informes) return;
    const auto carta = Autorizacion::Carta(*oDatos, CifNif, txtSolEmail->text(), txtSolMovil->text());
    informes->preview(*carta, QStringLiteral("Autorización de remisión de datos"));
}

void frmAutorizacion::Deshacer()
{
    if (modificado_ && prompter && !Funciones::ConfirmaSalirSinGuardar(*prompter)) return;
    Carga();
}

void frmAutorizacion::Salir()
{
    if (modificado_ && prompter && !Funciones::ConfirmaSalirSinGuardar(*prompter)) return;
    done(QDialog::Rejected);
}
