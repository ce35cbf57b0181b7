/*
 * Asks which kind of application to create and which earlier one to copy, and leaves the answer in
 * the public result fields for the caller. CifNif, oDatos and prompter must be set before exec(),
 * which loads the candidate sources through Carga() and then shows the dialog. A click on a type
 * runs CambiaTipo(), which filters the list already loaded without another query. Aceptar() and
 * Ignorar() write the results and close, while a cancelled dialog keeps the LetCopiando of -1 set
 * by Carga().
 */
#include "applications/ui/frmNuevaSolicitud.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "applications/copia_solicitud.h"
#include "shell/db/solicitud_cerrada.h"
#include "shell/db/cclasedatosado.h"
#include "shell/text/interaction.h"
#include "shell/ui/formularios.h"

frmNuevaSolicitud::frmNuevaSolicitud(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmNuevaSolicitud"));
    setWindowTitle(QStringLiteral("Nueva Solicitud"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto* layout = new QVBoxLayout(this);
    auto* grupo = new QGroupBox(this);
    auto* opciones = new QVBoxLayout(grupo);
    const QString ayudaTipo = QStringLiteral("Seleccione si se trata de una solicitud EN PLAZO o de una MODIFICACIÓN "
                                             "del plan de siembras de la solicitud de ayudas por superficie");
    // The position in this list is the type's number: size() is read before the append, so the
    // buttons are named optTipo0 to optTipo2, and CambiaTipo() and Aceptar() test them by index.
    for (const QString& texto : {QStringLiteral("Solicitud en plazo"), QStringLiteral("Alegación"),
                                 QStringLiteral("Complementaria Remolacha")}) {
        auto* o = new QRadioButton(texto, grupo);
        o->setObjectName(QStringLiteral("optTipo%1").arg(optTipo.size()));
        o->setToolTip(ayudaTipo);
        opciones->addWidget(o);
        connect(o, &QRadioButton::clicked, this, &frmNuevaSolicitud::CambiaTipo);
        optTipo << o;
    }
    // setChecked() does not emit clicked, so CambiaTipo() does not run here, while the combo box
    // and buttons it uses are still null.
    optTipo[0]->setChecked(true);
    layout->addWidget(grupo);
    lblTexto = new QLabel(QStringLiteral("¿ Quiere usted emplear los  datos de  alguna de  las siguientes solicitudes "
                                         "como base para la elaboración de esta otra ?"),
                          this);
    lblTexto->setObjectName(QStringLiteral("lblTexto"));
    lblTexto->setWordWrap(true);
    layout->addWidget(lblTexto);
    cboSolicitudes = new QComboBox(this);
    cboSolicitudes->setObjectName(QStringLiteral("cboSolicitudes"));
    layout->addWidget(cboSolicitudes);
    auto* botones = new QHBoxLayout;
    cmdAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    cmdAceptar->setObjectName(QStringLiteral("cmdAceptar"));
    cmdAceptar->setToolTip(QStringLiteral("Pulse aquí para utilizar los datos de la solicitud "));
    cmdIgnorar = new QPushButton(QStringLiteral("&Ignorar"), this);
    cmdIgnorar->setObjectName(QStringLiteral("cmdIgnorar"));
    cmdIgnorar->setToolTip(QStringLiteral("Pulse aquí para crear una nueva solicitud en blanco"));
    cmdCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    cmdCancelar->setObjectName(QStringLiteral("cmdCancelar"));
    cmdCancelar->setToolTip(QStringLiteral("Pulse aquí para salir sin crear ninguna solicitud"));
    botones->addStretch();
    botones->addWidget(cmdAceptar);
    botones->addWidget(cmdIgnorar);
    botones->addWidget(cmdCancelar);
    layout->addLayout(botones);
    lblMensajes = new QLabel(this);
    lblMensajes->setObjectName(QStringLiteral("lblMensajes"));
    lblMensajes->setFrameShape(QFrame::StyledPanel);
    lblMensajes->setFrameShadow(QFrame::Sunken);
    // The help texts are long: they wrap in two lines instead of widening the dialog past its owner and the screen.
    lblMensajes->setWordWrap(true);
    // The ignored width keeps a long text out of the dialog's size hint. The height holds two
    // lines plus 6 pixels: a line spacing of 15 gives 2 * 15 + 6 = 36.
    lblMensajes->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    lblMensajes->setMinimumHeight(lblMensajes->fontMetrics().lineSpacing() * 2 + 6);
    layout->addWidget(lblMensajes);
    connect(cmdAceptar, &QPushButton::clicked, this, &frmNuevaSolicitud::Aceptar);
    connect(cmdIgnorar, &QPushButton::clicked, this, &frmNuevaSolicitud::Ignorar);
    connect(cmdCancelar, &QPushButton::clicked, this, &QDialog::reject);
    resize(520, sizeHint().height());
}

int frmNuevaSolicitud::exec()
{
    Carga();
    Funciones::InicializaFormulario(this);
    return QDialog::exec();
}

void frmNuevaSolicitud::done(int result)
{
    Funciones::GuardaPosicionFormulario(this);
    QDialog::done(result);
}

void frmNuevaSolicitud::Carga()
{
    LetCopiando = -1;
    // Without oDatos the list stays empty and CambiaTipo() leaves the combo box disabled.
    solicitudes_.clear();
    if (oDatos) {
        Error e;
        solicitudes_ = Solicitudes::SolicitudesParaCopiar(*oDatos, CifNif, e);
        if (e && prompter) prompter->reportError(e.at(objectName(), QStringLiteral("Form_Load")));
    }
    CambiaTipo();
}

void frmNuevaSolicitud::CambiaTipo()
{
    const bool alegacion = optTipo[1]->isChecked();
    const bool remolacha = optTipo[2]->isChecked();
    cmdIgnorar->setEnabled(optTipo[0]->isChecked());
    cboSolicitudes->clear();
    // An allegation is offered only sources that are closed and have the superficies mark; the
    // other types list everything loaded.
    for (const Solicitudes::OrigenCopia& o : solicitudes_)
        if (!alegacion || (o.superficies && Funciones::EsEstadoCerrado(o.estado)))
            cboSolicitudes->addItem(QString::number(o.numero), o.numero);
    // Nothing is preselected: an untouched combo box has no current data, which Aceptar() reads as
    // 0.
    cboSolicitudes->setCurrentIndex(-1);
    cboSolicitudes->setEnabled(cboSolicitudes->count() > 0 && !remolacha);
}

void frmNuevaSolicitud::Aceptar()
{
    const bool alegacion = optTipo[1]->isChecked();
    const bool remolacha = optTipo[2]->isChecked();
    // 0 means no source, because the combo box is disabled or nothing is chosen in it. The other
    // types accept that as a blank application; an allegation is refused.
    const int elegida = cboSolicitudes->isEnabled() ? cboSolicitudes->currentData().toInt() : 0;
    if (alegacion && elegida == 0) {
        if (prompter) prompter->message(QStringLiteral("Debe indicar el número de solicitud"), Icon::Warning);
        return;
    }
    // The applicant must be on the sugar beet list. A failed query shows its error without the
    // rejection text, and either way the dialog stays open with the results untouched.
    if (remolacha) {
        Error e;
        const bool listado = oDatos && Solicitudes::EnListaRemolacha(*oDatos, CifNif, e);
        if (e && prompter) prompter->reportError(e.at(objectName(), QStringLiteral("cmdAceptar_Click")));
        if (!listado) {
            if (prompter && !e) prompter->message(Solicitudes::kRemolachaRechazada, Icon::Warning);
            return;
        }
    }
    LetModifi = alegacion;
    LetCopiando = elegida;
    LetComplementariaRemolacha = remolacha;
    hide();
    accept();
}

void frmNuevaSolicitud::Ignorar()
{
    // The button is enabled for the in-term type alone, so a blank application is not an
    // allegation.
    LetCopiando = 0;
    LetModifi = false;
    accept();
}
