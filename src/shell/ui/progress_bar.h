#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QProgressBar>
#include <functional>
#include <optional>

class QStatusBar;

#include "shell/text/interaction.h"

// A run's progress as a person sees it: a bar is seen to move by a share of its length or as time passes, not row by
// row, and showing every row cost a run of 60,000 lines more than its own work. A value is shown when it is the first
// of its range, reaches either end, moves the bar a hundredth of its length from the value shown, or comes a tenth of
// a second after the last one shown. A text is shown at once while showing texts has taken little of the run's time
// (a hundredth), so that a step's caption is not late; past that, it waits. What waits is shown with the next value
// shown, and by showPending when the run ends: the last value and text are always seen.
class PacedProgress : public ProgressSink {
public:
    // Nanoseconds on a clock that only goes forward. The pacing and the repaints it allows read it: a test gives one
    // of its own, the machine's load then changing nothing of what is shown.
    using Clock = std::function<qint64()>;
    explicit PacedProgress(Clock clock = {});

    void setRange(int minimum, int maximum) override;
    void setValue(int value) override;
    void setText(const QString& text) override;
    // Shows the value and the text still waiting.
    void showPending();

protected:
    virtual void showRange(int minimum, int maximum) = 0;
    virtual void showValue(int value) = 0;
    virtual void showText(const QString& text) = 0;
    // Nanoseconds since the progress was made.
    virtual qint64 now() const { return clock_ ? clock_() - start_ : timer_.nsecsElapsed(); }

private:
    void putText();

    Clock clock_;
    qint64 start_ = 0;
    QElapsedTimer timer_;
    int minimum_ = 0;
    int maximum_ = 0;
    std::optional<int> shown_;  // in this range
    qint64 shownAt_ = 0;
    std::optional<int> waiting_;
    std::optional<QString> textWaiting_;
    qint64 textCost_ = 0;  // nanoseconds spent showing texts
};

// A window's progress bar as a long operation's progress: its caption shows the value and the maximum
// ("3 de 120 ") unless a text is set, and the window repaints now and then while the operation runs. What waits is
// shown when the progress goes.
class ProgressBarSink : public PacedProgress {
public:
    explicit ProgressBarSink(QProgressBar* barra, Clock clock = {});
    ~ProgressBarSink() override;
    ProgressBarSink(const ProgressBarSink&) = delete;
    ProgressBarSink& operator=(const ProgressBarSink&) = delete;
    // The caption the bar shows while no text is set.
    static QString formatoCuenta() { return QStringLiteral("%v de %m "); }

    bool cancelled() const override { return false; }

protected:
    void showRange(int minimum, int maximum) override;
    void showValue(int value) override;
    void showText(const QString& text) override;

private:
    void respira();
    QPointer<QProgressBar> barra_;
    qint64 respiro_ = 0;  // when pending events last ran (now())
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
