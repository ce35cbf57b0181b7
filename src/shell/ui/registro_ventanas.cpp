/*
 * Deals with the subsystems' windows at three moments: start-up, when two are loaded ahead; a new
 * session, when the applicants list is marked for reading again and remittance leftovers are
 * handled; and a restore before any database is open. The applicants window's RefrescaGrid flag
 * links the first two: off at loading, on with the session.
 */
#include "shell/ui/registro_ventanas.h"

#include "applicants/ui/frmSolicitantes.h"
#include "admin/copia_seguridad.h"
#include "admin/ui/frmCopiaSeguridad.h"
#include "declaration/ui/frmDeclaracionSuperficiesDOS.h"
#include "remittance/marco_remesa.h"
#include "shell/db/cclasedatosado.h"
#include "shell/session/funciones_bd.h"
#include "shell/session/funciones_sesion.h"
#include "shell/session/ubicacion_bd.h"
#include "shell/text/paths.h"
#include "shell/session/sesion.h"
#include "shell/text/interaction.h"

namespace VentanasRegistradas {

QList<QWidget*> CargaOcultas(cClaseDatosADO& datos, QWidget* principal)
{
    // The area declaration windows join here.
    frmSolicitantes* solicitantes = frmSolicitantes::Ventana(datos, principal);
    solicitantes->RefrescaGrid = false;
    QList<QWidget*> ventanas{solicitantes};
    ventanas << frmDeclaracionSuperficiesDOS::Ventana(datos, principal);
    return ventanas;
}

void NuevaSesion(cClaseDatosADO& datos, const tSesion& sesion, Prompter& prompter)
{
    if (frmSolicitantes* solicitantes = frmSolicitantes::Cargada()) solicitantes->RefrescaGrid = true;
    // A failure is reported and the work goes on, so copies that cannot be recovered do not keep
    // the next step from running.
    if (Error e = Remesar::RecuperaCopias(datos, sesion, prompter, {}))
        prompter.reportError(e.at(QStringLiteral("Remesar"), QStringLiteral("RecuperaCopias")));
    if (Error e = Remesar::QuitaMarcasRegistradas(datos, Paths::userDataDir()))
        prompter.reportError(e.at(QStringLiteral("Remesar"), QStringLiteral("QuitaMarcasRegistradas")));
}

bool Restaura(Funciones::UiSesion& ui)
{
    QString carpeta = Funciones::DameRutaBD();
    if (carpeta.isEmpty()) carpeta = Paths::userDataDir();
    // A folder that cannot take the restored database is told as the start tells it, with its way back.
    if (!Funciones::UbicacionParaRestaurar(ui, carpeta)) return false;
    // FinProcesoExclusivo below pairs with a mark that was taken, so a refusal returns without it.
    if (!CopiaSeguridad::TomaMarcaRestauracion(carpeta, Sesion, ui.prompter())) return false;
    {
        // Without a restore, the database of that folder is opened as the start opens it.
        const auto abre = [&ui, &carpeta] { return Funciones::AbreUbicacion(ui, carpeta, true); };
        frmCopiaSeguridad v(Sesion,
                            {Funciones::CierraBD, abre, Funciones::SalirAplicacion,
                             [] { return Funciones::AjustaBD(Funciones::oDatos()); }},
                            carpeta);
        v.LetCopia(false);
        v.LetRestaura(true);
        v.LetDesdeFuera(true);
        // abre is copied but holds ui and carpeta by reference; both outlive the window. A failed
        // opening skips the log-on, and a log-on that leaves no user counts as not reconnected.
        v.Reconecta = [&ui, abre] {
            if (!abre()) return false;
            ui.logon();
            return !Funciones::oDatos().Usuario().isEmpty();
        };
        v.exec();
    }
    // The block above has already destroyed the window when the exclusive process ends.
    Funciones::FinProcesoExclusivo(Sesion);
    return !Funciones::oDatos().Usuario().isEmpty();
}

}  // namespace VentanasRegistradas
