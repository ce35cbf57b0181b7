#include "shell/ui/progress_bar.h"

#include <QCoreApplication>
#include <cstdlib>
#include <utility>

#include "shell/ui/formularios.h"

namespace {

constexpr qint64 kPasosBarra = 100;              // a value that moves the bar a hundredth of its length is shown,
constexpr qint64 kIntervaloValor = 100'000'000;  // or one a tenth of a second (ns) after the last shown
constexpr qint64 kParteTextos = 100;             // texts take at most a hundredth of the run's time,
constexpr qint64 kCreditoTextos = 10'000'000;    // beyond the first 10 ms of them (ns)

}  // namespace

PacedProgress::PacedProgress(Clock clock) : clock_(std::move(clock))
{
    if (clock_)
        start_ = clock_();
    else
        timer_.start();
}

void PacedProgress::setRange(int minimum, int maximum)
{
    showPending();
    minimum_ = minimum;
    maximum_ = maximum;
    shown_.reset();
    showRange(minimum, maximum);
}

void PacedProgress::setValue(int value)
{
    const qint64 t = now();
    const bool visible = !shown_ || value <= minimum_ || value >= maximum_ ||
                         std::abs(qint64(value) - *shown_) * kPasosBarra >= qint64(maximum_) - minimum_ ||
                         t - shownAt_ >= kIntervaloValor;
    if (!visible) {
        waiting_ = value;
        return;
    }
    waiting_.reset();
    shown_ = value;
    shownAt_ = t;
    showValue(value);
    if (textWaiting_) putText();
}

void PacedProgress::setText(const QString& text)
{
    textWaiting_ = text;
    if (textCost_ <= now() / kParteTextos + kCreditoTextos) putText();
}

// The value first: showing a text lets the window repaint.
void PacedProgress::showPending()
{
    if (waiting_) {
        shown_ = *std::exchange(waiting_, std::nullopt);
        shownAt_ = now();
        showValue(*shown_);
    }
    if (textWaiting_) putText();
}

void PacedProgress::putText()
{
    const QString text = *std::exchange(textWaiting_, std::nullopt);
    const qint64 from = now();
    showText(text);
    textCost_ += now() - from;
}

ProgressBarSink::ProgressBarSink(QProgressBar* barra, Clock clock) : PacedProgress(std::move(clock)), barra_(barra) {}

ProgressBarSink::~ProgressBarSink() { showPending(); }

void ProgressBarSink::showRange(int minimum, int maximum)
{
    if (!barra_) return;
    barra_->setRange(minimum, maximum);
    barra_->setFormat(formatoCuenta());
}

void ProgressBarSink::showValue(int value)
{
    if (!barra_) return;
    barra_->setValue(value);
    respira();
}

void ProgressBarSink::showText(const QString& text)
{
    if (!barra_) return;
    barra_->setFormat(text);
    QCoreApplication::processEvents();
}

// Pending events at most every tenth of a second: a long import repaints without paying for it on every line.
void ProgressBarSink::respira()
{
    if (now() - respiro_ < kIntervaloValor) return;
    respiro_ = now();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void StatusBarProgress::setText(const QString& text)
{
    Funciones::MuestraMensajeBarraEstado(barra_, text);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
