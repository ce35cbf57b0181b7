#include "applicants/ui/barra_progreso.h"

#include <QCoreApplication>

BarraProgreso::BarraProgreso(QProgressBar* barra) : barra_(barra) { reloj_.start(); }

void BarraProgreso::setRange(int minimum, int maximum)
{
    if (!barra_) return;
    barra_->setRange(minimum, maximum);
    barra_->setFormat(formatoCuenta());
}

void BarraProgreso::setValue(int value)
{
    if (!barra_) return;
    barra_->setValue(value);
    respira();
}

void BarraProgreso::setText(const QString& text)
{
    if (!barra_) return;
    barra_->setFormat(text);
    QCoreApplication::processEvents();
}

// Pending events at most every tenth of a second: a long import repaints without paying for it on every line.
void BarraProgreso::respira()
{
    if (reloj_.elapsed() < 100) return;
    reloj_.restart();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
