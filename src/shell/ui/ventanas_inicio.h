#pragma once

#include <QPointer>
#include <list>
#include <memory>

#include "shell/upgrade/funciones_actualizar.h"
#include "shell/session/inicio.h"
#include "shell/ui/cursor_espera.h"
#include "shell/ui/instancia_unica.h"
#include "shell/ui/progress_window.h"
#include "shell/ui/window_prompter.h"

class frmPrincipal;

// Start-up's windows: message boxes, the locate dialog, the capture-post and log-on windows, the progress window and
// the main window. Windows of other subsystems that start-up loads join here as they are built.
class VentanasInicio : public Funciones::UiInicio {
public:
    // The name of the single-instance channel; empty for the user's own.
    explicit VentanasInicio(const QString& nombreInstancia = {});
    ~VentanasInicio() override;

    Prompter& prompter() override { return prompter_; }
    QString eligeArchivo(const QString& titulo, const QString& filtro, const QString& carpetaInicial) override;
    void pitido() override;
    bool otraInstancia() override;
    QSize tamanoPantalla() override;
    bool pideEntidad() override;
    bool logon() override;
    void muestraPrincipal() override;
    Funciones::ResultadoUbicacion eligeUbicacion(bool alIniciar) override;
    void cargaVentanasOcultas() override;
    bool hayRestauracion() override { return true; }
    bool restaura() override;
    void cursorEspera(bool espera) override;
    ProgressWindow* trabajando() override { return &trabajando_; }

    frmPrincipal* principal() const;

private:
    // The main window with start-up's values and procedures, made once.
    frmPrincipal& ventanaPrincipal();

    WindowPrompter prompter_;
    InstanciaUnica instancia_;
    QPointer<frmPrincipal> principal_;
    // The upgrade's: its full bar stays in sight a moment before the log-on takes its place.
    TrabajandoWindow trabajando_{500};
    // The one that long reads of files from outside show, whose Cancel stops them.
    TrabajandoWindow lecturas_;
    std::list<CursorEspera> esperas_;  // one for each wait the start-up began and has not ended
};
