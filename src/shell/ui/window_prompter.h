#pragma once

#include <QPointer>
#include <QWidget>

#include <memory>

#include "shell/text/interaction.h"

// The windows' prompter: message boxes without a title unless the caller gives one, prompts with a Retry button
// titled "Sucesos", the caller's default button (No when the caller names one the box lacks), and the error window
// for every reported error.
class WindowPrompter : public Prompter {
public:
    explicit WindowPrompter(QWidget* parent = nullptr) : parent_(parent) {}

    void message(const QString& text, Icon icon = Icon::Information, const QString& title = {}) override;
    Answer ask(const QString& text, Buttons buttons, Answer defaultAnswer, Icon icon = Icon::Question,
               const QString& title = {}) override;
    std::optional<QString> input(const QString& prompt, const QString& title = {},
                                 const QString& initial = {}) override;
    std::optional<QString> inputSecret(const QString& prompt, const QString& title = {}) override;
    void reportError(const Error& error) override;

    // A button's caption, in Spanish whatever the machine's language, with the letter that answers it with Alt.
    static QString buttonText(Answer a);

    // The prompter a window was given; without one, the window's own over it, made once and kept in own.
    static Prompter* givenOrOwn(Prompter* given, QWidget* window, std::unique_ptr<Prompter>& own);

private:
    QPointer<QWidget> parent_;
};
