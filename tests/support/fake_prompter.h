/*
 * Takes the user's place in tests. Each message or question is added to log before an answer is
 * looked for, so an unscripted question shows there too. The scripts are used up from the front,
 * and errors go to a list of their own, outside texts().
 */
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <deque>
#include <optional>

#include "shell/text/interaction.h"

// Records what the core asked and answers from a script; an unscripted question gets its default answer.
class FakePrompter : public Prompter {
public:
    struct Asked {
        QString text;
        QString title;
        Icon icon = Icon::None;
        bool question = false;
    };

    std::deque<Answer> answers;
    std::deque<std::optional<QString>> inputs;
    QList<Asked> log;
    QList<Error> errors;

    void message(const QString& text, Icon icon, const QString& title) override
    {
        log.append({text, title, icon, false});
    }
    Answer ask(const QString& text, Buttons, Answer defaultAnswer, Icon icon, const QString& title) override
    {
        log.append({text, title, icon, true});
        if (answers.empty()) return defaultAnswer;
        const Answer a = answers.front();
        answers.pop_front();
        return a;
    }
    std::optional<QString> input(const QString& prompt, const QString& title, const QString&) override
    {
        log.append({prompt, title, Icon::None, true});
        // Unlike ask, an unscripted input does not take the default text: it returns nullopt, the
        // same as a scripted nullopt.
        if (inputs.empty()) return std::nullopt;
        const bool given = inputs.front().has_value();
        // Copied before pop_front, which destroys the element.
        const QString v = given ? *inputs.front() : QString();
        inputs.pop_front();
        if (!given) return std::nullopt;
        return v;
    }
    void reportError(const Error& error) override { errors.append(error); }

    QStringList texts() const
    {
        QStringList out;
        for (const auto& a : log) out << a.text;
        return out;
    }
};
