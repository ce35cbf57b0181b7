#include "shell/ui/progress_window.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include "shell/ui/frmTrabajando.h"
#include "shell/ui/progress_bar.h"

namespace {

class ProgresoTrabajando : public PacedProgress {
public:
    explicit ProgresoTrabajando(frmTrabajando& ventana) : ventana_(ventana) { reloj_.start(); }
    bool cancelled() const override { return ventana_.cancelled(); }

protected:
    void showRange(int minimum, int maximum) override { ventana_.setRange(minimum, maximum); }
    void showValue(int value) override
    {
        ventana_.setValue(value);
        if (reloj_.elapsed() >= 100) {
            QApplication::processEvents();
            reloj_.restart();
        }
    }
    void showText(const QString& text) override { ventana_.setText(text); }

private:
    frmTrabajando& ventana_;
    QElapsedTimer reloj_;
};

}  // namespace

TrabajandoWindow::TrabajandoWindow(int finalEnVista) : finalEnVista_(finalEnVista) {}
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
    progreso_ = std::make_unique<ProgresoTrabajando>(*ventana_);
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
