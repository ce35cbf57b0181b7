/*
 * Gives the recovery offers what they need from the window and the session: each of the two free
 * functions builds a message-box prompter on the given window, adds the current and previous data
 * folders of the session and returns the offer's answer unchanged. The surfaces offer also gets
 * two progress displays, the window's own bar and a separate waiting window.
 */
#include "applications/ui/recuperaciones_ventana.h"

#include <QWidget>

#include "applications/recuperar_superficies.h"
#include "shell/session/sesion.h"
#include "shell/ui/progress_window.h"
#include "shell/ui/window_prompter.h"

namespace Solicitudes {

ProgressSink& BarraTrabajando::Muestra(const QString&, const QString& etiqueta, bool)
{
    // QPointer turns null once the widget is destroyed, so a bar that is gone is not shown.
    if (barra_) barra_->show();
    progreso_.setText(etiqueta);
    return progreso_;
}

void BarraTrabajando::Oculta()
{
    if (barra_) barra_->hide();
}

MarcasRecuperadas OfreceRecuperarMarcasVentana(QWidget* ventana, cClaseDatosADO& datos, const QString& cifNif,
                                               bool admitidoPagoUnico, bool modificacion)
{
    WindowPrompter prompter(ventana);
    return OfreceRecuperarMarcas(datos, prompter, Sesion.sDirDatosActuales, Sesion.sDirDatosAnteriores, cifNif,
                                 admitidoPagoUnico, modificacion);
}

bool OfreceRecuperarSuperficiesVentana(QWidget* ventana, QProgressBar* barTrabajando, cClaseDatosADO& datos,
                                       cClaseDatosDAO* sigpac, const QString& cifNif, int solicitud,
                                       bool complementariaRemolacha)
{
    WindowPrompter prompter(ventana);
    BarraTrabajando barra(barTrabajando);
    // Prompter, bar and waiting window are locals handed over for this one call.
    TrabajandoWindow espera;
    return OfreceRecuperarSuperficies(datos, prompter, &barra, &espera, Sesion.sDirDatosActuales,
                                      Sesion.sDirDatosAnteriores, sigpac, cifNif, solicitud, complementariaRemolacha);
}

}  // namespace Solicitudes
