/*
 * Runs a backup or a restore from one dialog, with progress and a cancel button. The work is done
 * inside cmdInicio_Click, which blocks until it ends; Avance moves the bars and lets pending
 * events in, so that a click on cancel can set cancelar_, which the work reads back through
 * cancelled(). ocupado_ is true for the length of a run and bars a second start and the closing of
 * the window. sinBD_ records that a run has closed the database, and done() uses it to decide
 * whether to connect again. The mode and desdeFuera_ have to be set before the dialog is shown.
 */
#include "admin/ui/frmCopiaSeguridad.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "admin/copia_seguridad.h"
#include "shell/ui/campo_ruta.h"
#include "shell/text/paths.h"
#include "shell/session/sesion.h"
#include "shell/text/interaction.h"
#include "shell/ui/cursor_espera.h"
#include "shell/ui/edit_fields.h"
#include "shell/ui/formularios.h"
#include "shell/ui/window_prompter.h"

using namespace CopiaSeguridad;

// Both indicators follow the one member; the cancel button is the only control that acts meanwhile.
class frmCopiaSeguridad::Avance : public ProgressSink {
public:
    explicit Avance(frmCopiaSeguridad& w) : w_(w) {}
    void setRange(int minimo, int maximo) override
    {
        w_.zipStatus1->setRange(minimo, maximo);
        w_.zipStatus2->setRange(minimo, maximo);
    }
    void setValue(int valor) override
    {
        w_.zipStatus1->setValue(valor);
        w_.zipStatus2->setValue(valor);
        // Without this the window would neither repaint nor notice the cancel button during a run.
        // It also lets other events in, which is why the handlers check ocupado_.
        QApplication::processEvents();
    }
    void setText(const QString& texto) override
    {
        if (w_.lblStatus1->text() != texto) w_.lblStatus1->setText(texto);
        w_.lblStatus2->setText(QDir::toNativeSeparators(w_.txtDirectorio->text()));
    }
    bool cancelled() const override { return w_.cancelar_; }

private:
    frmCopiaSeguridad& w_;
};

frmCopiaSeguridad::frmCopiaSeguridad(tSesion& sesion, Funciones::ProcedimientosBD bd, const QString& carpetaBD,
                                     Prompter* prompter, QWidget* parent)
    : QDialog(parent), sesion_(sesion), bd_(std::move(bd)), carpetaBD_(carpetaBD)
{
    prompter_ = WindowPrompter::givenOrOwn(prompter, this, propio_);
    avance_ = std::make_unique<Avance>(*this);
    setObjectName(QStringLiteral("frmCopiaSeguridad"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    eligeCarpeta = [](const QString& titulo) { return Funciones::SeleccionaCarpeta(titulo); };
    eligeFichero = [this](const QString& titulo, const QString& filtro, const QString& inicio) {
        return QFileDialog::getOpenFileName(this, titulo, inicio, filtro);
    };

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(10);
    vseSoporte = new QGroupBox(this);
    vseSoporte->setObjectName(QStringLiteral("vseSoporte"));
    auto* s = new QVBoxLayout(vseSoporte);
    txtDirectorio = new CampoRuta(QStringLiteral("txtDirectorio"), 255, vseSoporte);
    txtDirectorio->setMinimumWidth(380);
    connect(txtDirectorio, &CampoRuta::elegir, this, [this] { elige(); });
    // cmdInicio is created further down, so nothing may change the path before that. The ocupado_
    // test keeps a change of text during a run from enabling the button again.
    connect(txtDirectorio->edit(), &QLineEdit::textChanged, this,
            [this] { cmdInicio->setEnabled(!ocupado_ && !txtDirectorio->text().isEmpty()); });
    chkFormatear = new QCheckBox(QStringLiteral("Formatear"), vseSoporte);
    chkFormatear->setObjectName(QStringLiteral("chkFormatear"));
    // Disks are not formatted on this platform.
    chkFormatear->setEnabled(false);
    s->addWidget(txtDirectorio);
    s->addWidget(chkFormatear);
    layout->addWidget(vseSoporte);

    auto* estado = new QGridLayout;
    lblStatus1 = new QLabel(this);
    lblStatus1->setObjectName(QStringLiteral("lblStatus1"));
    zipStatus1 = new QProgressBar(this);
    zipStatus1->setObjectName(QStringLiteral("zipStatus1"));
    lblStatus2 = new QLabel(this);
    lblStatus2->setObjectName(QStringLiteral("lblStatus2"));
    zipStatus2 = new QProgressBar(this);
    zipStatus2->setObjectName(QStringLiteral("zipStatus2"));
    // A plain 0 to 100 until a run sets its own range through Avance.
    for (QProgressBar* b : {zipStatus1, zipStatus2}) {
        b->setRange(0, 100);
        b->setValue(0);
    }
    estado->addWidget(new QLabel(QStringLiteral("Fichero:"), this), 0, 0);
    estado->addWidget(lblStatus1, 0, 1);
    estado->addWidget(zipStatus1, 1, 0, 1, 2);
    estado->addWidget(new QLabel(QStringLiteral("Total:"), this), 2, 0);
    estado->addWidget(lblStatus2, 2, 1);
    estado->addWidget(zipStatus2, 3, 0, 1, 2);
    estado->setColumnStretch(1, 1);
    layout->addLayout(estado);

    auto* botones = new QHBoxLayout;
    botones->addStretch(1);
    cmdInicio = new QPushButton(QStringLiteral("&Inicio"), this);
    cmdInicio->setObjectName(QStringLiteral("cmdInicio"));
    cmdInicio->setEnabled(false);
    cmdInicio->setDefault(true);
    cmdCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    cmdCancelar->setObjectName(QStringLiteral("cmdCancelar"));
    botones->addWidget(cmdInicio);
    botones->addWidget(cmdCancelar);
    layout->addLayout(botones);
    connect(cmdInicio, &QPushButton::clicked, this, [this] { cmdInicio_Click(); });
    connect(cmdCancelar, &QPushButton::clicked, this, [this] { cmdCancelar_Click(); });

    Funciones::InicializaFormulario(this, true);
    // Gives the window its backup titles, as copia_ starts true; LetCopia and LetRestaura call it
    // again when the mode changes.
    modo();
}

// Defined here because the unique_ptr to Avance needs the complete class to destroy it, and the
// header only declares it.
frmCopiaSeguridad::~frmCopiaSeguridad() = default;

void frmCopiaSeguridad::LetCopia(bool on)
{
    copia_ = on;
    modo();
}

void frmCopiaSeguridad::LetRestaura(bool on)
{
    copia_ = !on;
    modo();
}

void frmCopiaSeguridad::modo()
{
    setWindowTitle(copia_ ? QStringLiteral("Copia de seguridad") : QStringLiteral("Restaurar copia de seguridad"));
    vseSoporte->setTitle(copia_ ? QStringLiteral("Destino de la copia de seguridad...")
                                : QStringLiteral("Origen de la copia de seguridad..."));
    chkFormatear->setVisible(copia_);
}

void frmCopiaSeguridad::elige()
{
    if (copia_) {
        txtDirectorio->setText(QDir::toNativeSeparators(
            eligeCarpeta(QStringLiteral("Seleccione el directorio donde se realizará la copia de seguridad"))));
        return;
    }
    const QString elegido =
        eligeFichero(QStringLiteral("Localizar copia de seguridad"), QStringLiteral("Copia de seguridad (*.zip)"),
                     QDir(Paths::userDataDir()).filePath(kFicheroZip));
    // An empty answer, as when the file dialog is cancelled, keeps the path already there.
    if (!elegido.isEmpty()) txtDirectorio->setText(QDir::toNativeSeparators(elegido));
}

// Locks or frees the inputs around a run. Disabling the group box takes the path box and the check
// box with it; the cancel button is left alone, and start also needs a path.
void frmCopiaSeguridad::habilita(bool on)
{
    cmdInicio->setEnabled(on && !txtDirectorio->text().isEmpty());
    vseSoporte->setEnabled(on);
}

void frmCopiaSeguridad::cmdInicio_Click()
{
    // The method is public and can be called without the button, so it repeats the conditions that
    // enable it.
    if (ocupado_ || txtDirectorio->text().isEmpty()) return;
    const QString ruta = QDir::fromNativeSeparators(txtDirectorio->text());
    // Cleared before each run, or a cancel from an earlier one would stop this one at once.
    cancelar_ = false;
    // Wraps either job: locks the inputs, marks the dialog busy, runs the step and puts the bars
    // and the cancel button back. ocupado_ has to be false again before the caller goes on,
    // because done() ignores any attempt to close while it is true. Freeing the inputs is left to
    // the caller, since a finished restore does not want it.
    auto corre = [&](auto&& paso) {
        habilita(false);
        ocupado_ = true;
        zipStatus1->setValue(0);
        zipStatus2->setValue(0);
        const auto r = paso();
        ocupado_ = false;
        cmdCancelar->setEnabled(true);
        cmdCancelar->setText(QStringLiteral("&Cancelar"));
        zipStatus1->setValue(0);
        zipStatus2->setValue(0);
        return r;
    };
    if (copia_) {
        const QString fichero = Paths::findIgnoringCase(QDir(carpetaBD_).filePath(kMiembro));
        // Only a backup that was made closes the database: after a failed one the user goes on where he was.
        const bool hecha = corre([&] { return HacerCopia(sesion_, bd_, fichero, ruta, *prompter_, *avance_); });
        // Once true it stays true: a later run that fails does not bring the database back.
        sinBD_ = sinBD_ || hecha;
        habilita(true);
        if (hecha) accept();
        return;
    }
    // The database is closed only to be replaced: a restore refused before keeps it.
    const Restauracion r =
        corre([&] { return Restaurar(sesion_, bd_, desdeFuera_, ruta, carpetaBD_, *prompter_, *avance_); });
    // Both results mean that the database was closed, whether or not the restore succeeded. With
    // any other result the flag keeps its value and the user can try again.
    if (r == Restauracion::Fallida || r == Restauracion::Hecha) sinBD_ = true;
    if (r == Restauracion::Hecha) {
        // After a full restore the program is left at once, without passing through done() from
        // here; the inputs stay locked.
        if (bd_.SalirAplicacion) bd_.SalirAplicacion();
        return;
    }
    habilita(true);
}

void frmCopiaSeguridad::cmdCancelar_Click()
{
    // During a run the button only records the request; the work stops when it next looks at
    // cancelled(). The button stays disabled until the run ends, so the request is made once.
    if (ocupado_) {
        cancelar_ = true;
        cmdCancelar->setText(QStringLiteral("Cancelando..."));
        cmdCancelar->setEnabled(false);
        return;
    }
    reject();
}

void frmCopiaSeguridad::done(int r)
{
    // Escape and the close box end up here too, so this one test keeps the window open while a run
    // is going on.
    if (ocupado_) return;
    QDialog::done(r);
    // With no database closed and a normal opening there is nothing more to do. After a backup
    // that failed, for example, sinBD_ and desdeFuera_ are both false and the dialog just closes.
    if (!sinBD_ && !desdeFuera_) return;
    if (!desdeFuera_)
        prompter_->message(QStringLiteral("Antes de continuar debe conectarse de nuevo a la base de datos"),
                           Icon::Information);
    CursorEspera espera;
    // A missing Reconecta counts as a failed connection, and without a connection the program is
    // left. Opened from outside, the dialog takes the same way but without the message, as there
    // was no earlier session to go back to.
    const bool conectado = Reconecta && Reconecta();
    espera.quita();
    if (!conectado && bd_.SalirAplicacion) bd_.SalirAplicacion();
}
