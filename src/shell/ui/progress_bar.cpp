#include "shell/ui/progress_bar.h"

#include <QCoreApplication>

#include "shell/ui/formularios.h"

ProgressBarSink::ProgressBarSink(QProgressBar* barra) : barra_(barra) { reloj_.start(); }

void ProgressBarSink::setRange(int minimum, int maximum)
{
    if (!barra_) return;
    barra_->setRange(minimum, maximum);
    barra_->setFormat(formatoCuenta());
}

void ProgressBarSink::setValue(int value)
{
    if (!barra_) return;
    barra_->setValue(value);
    respira();
}

void ProgressBarSink::setText(const QString& text)
{
    if (!barra_) return;
    barra_->setFormat(text);
    QCoreApplication::processEvents();
}

// Pending events at most every tenth of a second: a long import repaints without paying for it on every line.
void ProgressBarSink::respira()
{
    if (reloj_.elapsed() < 100) return;
    reloj_.restart();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void StatusBarProgress::setText(const QString& text)
{
    Funciones::MuestraMensajeBarraEstado(barra_, text);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
