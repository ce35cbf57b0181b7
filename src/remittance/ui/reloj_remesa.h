#pragma once

#include <optional>

#include "shell/text/interaction.h"
#include "shell/ui/cursor_espera.h"

// The hourglass of a long run in a window: on from the run's first step of work, off while a box or a window
// waits for the user.
namespace Remesar {

// The arrow instead of the hourglass while it lives.
class SinReloj {
public:
    SinReloj();
    ~SinReloj();
    SinReloj(const SinReloj&) = delete;
    SinReloj& operator=(const SinReloj&) = delete;

private:
    int quitados_ = 0;
};

// The run's questions and messages, shown with the arrow.
class AvisosSinReloj : public Prompter {
public:
    explicit AvisosSinReloj(Prompter& p) : p_(p) {}
    void message(const QString& text, Icon icon, const QString& title) override;
    Answer ask(const QString& text, Buttons buttons, Answer defaultAnswer, Icon icon, const QString& title) override;
    std::optional<QString> input(const QString& prompt, const QString& title, const QString& initial) override;
    void reportError(const Error& error) override;

private:
    Prompter& p_;
};

// The run's progress: the hourglass from its first report until the run ends.
class RelojAlTrabajar : public ProgressSink {
public:
    explicit RelojAlTrabajar(ProgressSink& p) : p_(p) {}
    RelojAlTrabajar(const RelojAlTrabajar&) = delete;
    RelojAlTrabajar& operator=(const RelojAlTrabajar&) = delete;
    void setRange(int minimo, int maximo) override;
    void setValue(int valor) override;
    void setText(const QString& texto) override;
    bool cancelled() const override { return p_.cancelled(); }

private:
    void empieza();
    ProgressSink& p_;
    std::optional<CursorEspera> reloj_;
};

}  // namespace Remesar
