#pragma once

#include <QPointer>
#include <QProgressBar>

#include "applications/recuperar_marcas.h"
#include "shell/text/interaction.h"
#include "shell/ui/progress_bar.h"

class QWidget;
class cClaseDatosADO;
class cClaseDatosDAO;

namespace Solicitudes {

// The application window's progress bar (barTrabajando) as its long operations show it: visible with their caption
// while they run, hidden afterwards.
class BarraTrabajando : public ProgressWindow {
public:
    explicit BarraTrabajando(QProgressBar* barra) : barra_(barra), progreso_(barra) {}
    ProgressSink& Muestra(const QString& titulo, const QString& etiqueta, bool cancelable) override;
    void Oculta() override;

private:
    QPointer<QProgressBar> barra_;
    ProgressBarSink progreso_;
};

// The recovery offers as the application window makes them, with the logged-on user's two campaign folders and
// the window's message boxes:
// - after a new application (neither a copy nor complementary sugar beet) was asked for, before it is loaded: the
//   window shows the application written (result's solicitud) and leaves new mode, enabling the agri-environmental
//   tabs when the result says so; with solicitud 0 it goes on as for a blank application;
MarcasRecuperadas OfreceRecuperarMarcasVentana(QWidget* ventana, cClaseDatosADO& datos, const QString& cifNif,
                                               bool admitidoPagoUnico, bool modificacion);
// - in the gateway, before the declaration window opens, while the call may still offer it (no delimiter import
//   in this call): true when a declaration was brought in.
bool OfreceRecuperarSuperficiesVentana(QWidget* ventana, QProgressBar* barTrabajando, cClaseDatosADO& datos,
                                       cClaseDatosDAO* sigpac, const QString& cifNif, int solicitud,
                                       bool complementariaRemolacha);

}  // namespace Solicitudes
