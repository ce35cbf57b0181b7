#pragma once

#include <QString>
#include <QStringList>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <source_location>

#include "shell/text/interaction.h"

// What the benchmarks share: a prompter and a progress window nobody sees, and the stop on a setup step that failed
// (a benchmark over a half-built office would time the wrong thing).
namespace Bench {

[[noreturn]] inline void falla(const QString& texto, std::source_location donde = std::source_location::current())
{
    std::fprintf(stderr, "%s:%u: %s\n", donde.file_name(), unsigned(donde.line()), texto.toUtf8().constData());
    std::abort();
}

inline void comprueba(const Error& e, std::source_location donde = std::source_location::current())
{
    if (e) falla(e.description, donde);
}

// Answers every question with its default; keeps the messages and counts the errors so that a run can tell whether
// it reached its end.
class SilentPrompter : public Prompter {
public:
    int errores = 0;
    QStringList mensajes;
    QStringList preguntas;
    void message(const QString& texto, Icon, const QString&) override { mensajes << texto; }
    Answer ask(const QString& texto, Buttons, Answer a, Icon, const QString&) override
    {
        preguntas << texto;
        return a;
    }
    std::optional<QString> input(const QString&, const QString&, const QString&) override { return std::nullopt; }
    void reportError(const Error& e) override
    {
        ++errores;
        std::fprintf(stderr, "%s (%s)\n", e.description.toUtf8().constData(), e.procedure.toUtf8().constData());
    }
};

class SilentProgressWindow : public ProgressWindow {
public:
    NullProgress progreso;
    ProgressSink& Muestra(const QString&, const QString&, bool) override { return progreso; }
    void Oculta() override {}
};

}  // namespace Bench
