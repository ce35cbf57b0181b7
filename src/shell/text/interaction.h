#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "shell/text/error.h"

// The core never opens a window: where it must tell, ask or show progress it calls these interfaces, which the
// windows implement with dialogs and the tests with scripted fakes.

// Locate: choose where a file or folder is (the database's location) rather than try again.
enum class Answer { Ok, Cancel, Yes, No, Retry, Abort, Ignore, Locate };
enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore, LocateRetryCancel };
enum class Icon { None, Information, Warning, Critical, Question };

class Prompter {
public:
    virtual ~Prompter() = default;

    // A message box; the title is empty unless a caller says otherwise.
    virtual void message(const QString& text, Icon icon = Icon::Information, const QString& title = {}) = 0;

    // A question; defaultAnswer is the button that Enter presses.
    virtual Answer ask(const QString& text, Buttons buttons, Answer defaultAnswer, Icon icon = Icon::Question,
                       const QString& title = {}) = 0;

    // Free text input; nothing when the user cancels.
    virtual std::optional<QString> input(const QString& prompt, const QString& title = {},
                                         const QString& initial = {}) = 0;

    // Text typed without being shown (a password); nothing when the user cancels.
    virtual std::optional<QString> inputSecret(const QString& prompt, const QString& title = {})
    {
        return input(prompt, title, {});
    }

    // The one error path: the error window (or, for the plain-message numbers, a message box) and the log.
    virtual void reportError(const Error& error) = 0;
};

class ProgressSink {
public:
    virtual ~ProgressSink() = default;
    virtual void setRange(int minimum, int maximum) = 0;
    virtual void setValue(int value) = 0;
    virtual void setText(const QString& text) = 0;
    // The operation polls this between steps.
    virtual bool cancelled() const = 0;
};

// The progress window as long operations of the core show it: Muestra shows it (without cancelable its Cancel
// button is disabled) and answers its progress; Oculta closes it.
class ProgressWindow {
public:
    virtual ~ProgressWindow() = default;
    virtual ProgressSink& Muestra(const QString& titulo, const QString& etiqueta, bool cancelable) = 0;
    virtual void Oculta() = 0;
};

// Progress that nobody watches.
class NullProgress : public ProgressSink {
public:
    void setRange(int, int) override {}
    void setValue(int) override {}
    void setText(const QString&) override {}
    bool cancelled() const override { return false; }
};
