#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QProgressBar>

class QStatusBar;

#include "shell/text/interaction.h"

// A window's progress bar as a long operation's progress: its caption shows the value and the maximum
// ("3 de 120 ") unless a text is set, and the window repaints now and then while the operation runs.
class ProgressBarSink : public ProgressSink {
public:
    explicit ProgressBarSink(QProgressBar* barra);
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

// The status bar as progress: it shows each step's text and lets the window repaint.
class StatusBarProgress : public ProgressSink {
public:
    explicit StatusBarProgress(QStatusBar* barra) : barra_(barra) {}
    void setRange(int, int) override {}
    void setValue(int) override {}
    void setText(const QString& text) override;
    bool cancelled() const override { return false; }

private:
    QStatusBar* barra_;
};
