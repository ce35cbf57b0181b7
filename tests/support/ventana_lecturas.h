#pragma once

#include <QStringList>

#include "shell/db/lecturas_exteriores.h"
#include "shell/text/interaction.h"

// A progress window that records what it shows and whose Cancel is pressed once a read has asked about it a few
// times; for as long as it lives it is the one long reads of files from outside show.
class VentanaLecturasCancelada : public ProgressWindow, public ProgressSink {
public:
    VentanaLecturasCancelada() { Funciones::EstableceVentanaLecturas(this); }
    ~VentanaLecturasCancelada() override { Funciones::EstableceVentanaLecturas(nullptr); }
    VentanaLecturasCancelada(const VentanaLecturasCancelada&) = delete;
    VentanaLecturasCancelada& operator=(const VentanaLecturasCancelada&) = delete;

    QStringList log;
    mutable int preguntas = 0;

    ProgressSink& Muestra(const QString&, const QString& etiqueta, bool cancelable) override
    {
        log << etiqueta + (cancelable ? QStringLiteral(" (cancelable)") : QString());
        return *this;
    }
    void Oculta() override { log << QStringLiteral("oculta"); }
    void setRange(int, int) override {}
    void setValue(int) override {}
    void setText(const QString&) override {}
    bool cancelled() const override { return ++preguntas > 3; }
};
