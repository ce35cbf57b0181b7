#pragma once

#include <functional>
#include <memory>

#include "shell/text/interaction.h"

class PacedProgress;
class frmTrabajando;

// The progress window frmTrabajando as the core's progress window: made on first use, its bar and text moving in
// steps a person can see (PacedProgress) and letting the window repaint now and then rather than after every row.
class TrabajandoWindow : public ProgressWindow {
public:
    // finalEnVista: the milliseconds a full bar stays in sight when Oculta comes, for an operation that another window
    // follows at once (the start-up's upgrade, whose end would otherwise never be seen). reloj: the progress's clock
    // (PacedProgress::Clock), the machine's when none is given.
    explicit TrabajandoWindow(int finalEnVista = 0, std::function<qint64()> reloj = {});
    ~TrabajandoWindow() override;

    ProgressSink& Muestra(const QString& titulo, const QString& etiqueta, bool cancelable) override;
    // The window paints the bar's last value before it goes.
    void Oculta() override;

private:
    int finalEnVista_;
    std::function<qint64()> reloj_;
    std::unique_ptr<frmTrabajando> ventana_;
    std::unique_ptr<PacedProgress> progreso_;
};
