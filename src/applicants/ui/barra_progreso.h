#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QProgressBar>

#include "shell/text/interaction.h"

// The progress bar of an import window as the imports' progress: its caption shows the value and the maximum
// ("3 de 120 ") unless a text is set, and the window repaints now and then while the import runs.
class BarraProgreso : public ProgressSink {
public:
    explicit BarraProgreso(QProgressBar* barra);
    // The caption the bar shows while no text is set.
    static QString formatoCuenta() { return QStringLiteral("%v de %m "); }

    void setRange(int minimum, int maximum) override;
    void setValue(int value) override;
    void setText(const QString& text) override;
    bool cancelled() const override { return false; }

private:
    void respira();
    QPointer<QProgressBar> barra_;
    QElapsedTimer reloj_;
};
