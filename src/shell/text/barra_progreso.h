#pragma once

#include <QString>

#include "shell/text/interaction.h"

namespace Funciones {

// The caller's progress bar as procedures that share it advance it (the livestock checks and amounts, run alone or
// inside the validation and the recalculation): they only add to its value and set its caption; what its total is
// stays the caller's. Without a sink nothing is shown.
class BarraProgreso {
public:
    explicit BarraProgreso(ProgressSink* sink = nullptr, int valor = 0) : sink_(sink), valor_(valor) {}

    void avanza(int pasos)
    {
        valor_ += pasos;
        if (sink_) sink_->setValue(valor_);
    }
    void texto(const QString& caption)
    {
        if (sink_) sink_->setText(caption);
    }
    int valor() const { return valor_; }

private:
    ProgressSink* sink_;
    int valor_;
};

}  // namespace Funciones
