#pragma once

#include <memory>

#include "shell/text/interaction.h"

class frmTrabajando;

// The progress window frmTrabajando as the core's progress window: made on first use, its bar letting the window
// repaint now and then rather than after every row.
class TrabajandoWindow : public ProgressWindow {
public:
    TrabajandoWindow();
    ~TrabajandoWindow() override;

    ProgressSink& Muestra(const QString& titulo, const QString& etiqueta, bool cancelable) override;
    void Oculta() override;

private:
    std::unique_ptr<frmTrabajando> ventana_;
    std::unique_ptr<ProgressSink> progreso_;
};
