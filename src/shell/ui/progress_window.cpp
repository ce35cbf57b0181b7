#include "shell/ui/progress_window.h"

#include <QApplication>
#include <QEventLoop>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <utility>

#include "shell/ui/frmTrabajando.h"
#include "shell/ui/progress_bar.h"

namespace {

class ProgresoTrabajando : public PacedProgress {
public:
    ProgresoTrabajando(frmTrabajando& ventana, Clock reloj) : PacedProgress(std::move(reloj)), ventana_(ventana) {}
    bool cancelled() const override { return ventana_.cancelled(); }

protected:
    void showRange(int minimum, int maximum) override { ventana_.setRange(minimum, maximum); }
    void showValue(int value) override
    {
        ventana_.setValue(value);
        // Pending events at most every tenth of a second (ns).
        if (now() - repintado_ >= 100'000'000) {
            QApplication::processEvents();
            repintado_ = now();
        }
    }
    void showText(const QString& text) override { ventana_.setText(text); }

private:
    frmTrabajando& ventana_;
    qint64 repintado_ = 0;  // when pending events last ran (now())
};

}  // namespace

TrabajandoWindow::TrabajandoWindow(int finalEnVista, std::function<qint64()> reloj)
    : finalEnVista_(finalEnVista), reloj_(std::move(reloj))
{
}
TrabajandoWindow::~TrabajandoWindow() = default;

ProgressSink& TrabajandoWindow::Muestra(const QString& titulo, const QString& etiqueta, bool cancelable)
{
    if (!ventana_) ventana_ = std::make_unique<frmTrabajando>();
    ventana_->setWindowTitle(titulo);
    ventana_->lblTrabajando->setText(etiqueta);
    ventana_->cmdCancelar->setEnabled(cancelable);
    ventana_->bCancelado = false;
    ventana_->show();
    QApplication::processEvents();
    progreso_ = std::make_unique<ProgresoTrabajando>(*ventana_, reloj_);
    return *progreso_;
}

void TrabajandoWindow::Oculta()
{
    // The window repaints only now and then: it paints its last value and text before it goes, or a short operation is
    // seen to end where the last repaint left it.
    if (progreso_) progreso_->showPending();
    if (ventana_ && ventana_->isVisible()) {
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        const QProgressBar* barra = ventana_->barTrabajando;
        if (finalEnVista_ > 0 && barra->value() == barra->maximum()) {
            QEventLoop espera;
            QTimer::singleShot(finalEnVista_, &espera, &QEventLoop::quit);
            espera.exec(QEventLoop::ExcludeUserInputEvents);
        }
    }
    progreso_.reset();
    ventana_.reset();
}
