/*
 * Lets the user choose a folder and exports the geographic data there, showing progress in the
 * same window. Exportar wraps the bar and status label in a ProgressSink and hands it, with the
 * prompter, to Remesar::ExportarDatosGeograficos, which runs within the call. While it runs,
 * ocupado_ blocks both a second export and the closing of the window.
 */
#include "remittance/ui/frmExportarDatosGeograficos.h"

#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "remittance/datos_geograficos.h"
#include "remittance/ui/reloj_remesa.h"
#include "shell/text/interaction.h"
#include "shell/ui/campo_ruta.h"
#include "shell/ui/formularios.h"
#include "shell/ui/window_prompter.h"

namespace {

// The window's progress: the bar and the status text, repainted as the export goes.
class AvanceGeografico : public ProgressSink {
public:
    // Borrows the two widgets without owning them, so it must not outlive the window.
    AvanceGeografico(QProgressBar* barra, QLabel* estado) : barra_(barra), estado_(estado) {}
    void setRange(int minimo, int maximo) override { barra_->setRange(minimo, maximo); }
    void setValue(int valor) override
    {
        barra_->setValue(valor);
        // The export runs on the interface's own thread, so pending events are handled here to let
        // the window repaint. Clicks and keys are held back, so the user cannot start something
        // else in the middle of the export.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    void setText(const QString& texto) override { estado_->setText(texto); }
    // The window offers no way to cancel, so an export that asks is told to go on.
    bool cancelled() const override { return false; }

private:
    QProgressBar* barra_;
    QLabel* estado_;
};

}  // namespace

frmExportarDatosGeograficos::frmExportarDatosGeograficos(cClaseDatosADO& datos, Prompter* prompter, QWidget* parent)
    : QDialog(parent), datos_(datos)
{
    prompter_ = WindowPrompter::givenOrOwn(prompter, this, prompterPropio_);
    // Can be replaced after construction; the connection below calls the current value each time.
    eligeCarpeta = [](const QString& titulo) { return Funciones::SeleccionaCarpeta(titulo); };
    setObjectName(QStringLiteral("frmExportarDatosGeograficos"));
    setWindowTitle(QStringLiteral("Exportar datos geográficos"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto* layout = new QVBoxLayout(this);
    // The window takes its size from its contents and cannot be resized by hand.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(10);
    auto* marco = new QGroupBox(QStringLiteral("Fichero de datos geográficos"), this);
    marco->setObjectName(QStringLiteral("fraFichero"));
    auto* m = new QVBoxLayout(marco);
    txtDestino = new CampoRuta(QStringLiteral("txtDestino"), 255, marco);
    txtDestino->setMinimumWidth(420);
    m->addWidget(txtDestino);
    layout->addWidget(marco);
    lblEstado = new QLabel(this);
    lblEstado->setObjectName(QStringLiteral("lblEstado"));
    barProgreso = new QProgressBar(this);
    barProgreso->setObjectName(QStringLiteral("barProgreso"));
    barProgreso->setRange(0, 100);
    barProgreso->setValue(0);
    layout->addWidget(lblEstado);
    layout->addWidget(barProgreso);
    auto* botones = new QHBoxLayout;
    botones->addStretch(1);
    cmdAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    cmdAceptar->setObjectName(QStringLiteral("cmdAceptar"));
    cmdAceptar->setDefault(true);
    cmdSalir = new QPushButton(QStringLiteral("&Salir"), this);
    cmdSalir->setObjectName(QStringLiteral("cmdSalir"));
    botones->addWidget(cmdAceptar);
    botones->addWidget(cmdSalir);
    layout->addLayout(botones);

    connect(txtDestino, &CampoRuta::elegir, this, [this] {
        const QString c = eligeCarpeta(QStringLiteral("Seleccione el directorio donde se creará el fichero"));
        // An empty answer means no folder was chosen, so the path already written is kept.
        if (!c.isEmpty()) txtDestino->setText(QDir::toNativeSeparators(c));
    });
    connect(cmdAceptar, &QPushButton::clicked, this, [this] { Exportar(); });
    connect(cmdSalir, &QPushButton::clicked, this, [this] { reject(); });
    Funciones::InicializaFormulario(this);
}

// Defined where Prompter's complete type is known, as the unique_ptr member requires.
frmExportarDatosGeograficos::~frmExportarDatosGeograficos() = default;

void frmExportarDatosGeograficos::Exportar()
{
    // Events are processed during the export, so a second call could arrive before the first has
    // ended; it returns at once.
    if (ocupado_) return;
    ocupado_ = true;
    cmdAceptar->setEnabled(false);
    {
        // The order matters: reloj works on avance, so avance is declared first and destroyed
        // last. The block ends all three helpers before the button is enabled again.
        AvanceGeografico avance(barProgreso, lblEstado);
        Remesar::RelojAlTrabajar reloj(avance);
        Remesar::AvisosSinReloj avisos(*prompter_);
        // The path is read as it stands in the field, typed or chosen. Without a probe set by the
        // caller, the system's own is used.
        Remesar::ExportarDatosGeograficos(datos_, txtDestino->text(), sonda ? *sonda : FuncionesDisco::SondaSistema(),
                                          avisos, reloj);
    }
    cmdAceptar->setEnabled(true);
    ocupado_ = false;
}

void frmExportarDatosGeograficos::reject()
{
    // Salir, Escape and the close button all come through here. Closing is refused during the
    // export because it is still writing to this window's bar and label.
    if (ocupado_) return;
    Funciones::GuardaPosicionFormulario(this);
    QDialog::reject();
}
