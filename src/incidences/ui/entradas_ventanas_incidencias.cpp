/*
 * Registers the incidence windows as entry points, so that other code opens them by name without
 * including their headers. Each entry is a function that takes an EntryCall, builds the window
 * from its data, prompter and parent, copies in the properties it needs, runs it modally and
 * returns true. Nothing is opened at registration.
 */
#include "incidences/ui/entradas_ventanas_incidencias.h"

#include <QWidget>

#include "incidences/entradas_incidencias.h"
#include "incidences/listados_incidencias.h"
#include "incidences/ui/frmConsultaCriterios.h"
#include "incidences/ui/frmConsultaIncidencias.h"
#include "incidences/ui/frmDescripcionesIncidencias.h"
#include "incidences/ui/frmEstadoFichas.h"
#include "shell/ui/window_report_sink.h"
#include "shell/session/entry_points.h"

namespace Incidencias {

void RegistraVentanas()
{
    EntryPoints::add(kFrmDescripcionesIncidencias, EntryPoints::caption(kFrmDescripcionesIncidencias),
                     [](EntryCall& c) {
                         // The cast gives null when the call carries no window or one that is not
                         // a widget, and the dialog then has no parent.
                         frmDescripcionesIncidencias v(c.datos, &c.prompter, qobject_cast<QWidget*>(c.ventana));
                         // A missing property reads as 0. The code has to be set before Carga,
                         // which is called ahead of showing the window.
                         v.Incidencia = c.propiedades.value(QStringLiteral("Incidencia")).toLongLong();
                         v.Carga();
                         v.exec();
                         return true;
                     });
    EntryPoints::add(kFrmConsultaIncidencias, EntryPoints::caption(kFrmConsultaIncidencias), [](EntryCall& c) {
        QWidget* padre = qobject_cast<QWidget*>(c.ventana);
        WindowReportSink vistaPrevia(padre);
        frmConsultaIncidencias v(padre);
        v.oDatos = &c.datos;
        v.prompter = &c.prompter;
        // The caller's report sink comes first, with the preview as the fallback. vistaPrevia is
        // declared before the window so that it outlives it.
        v.informes = c.informes ? c.informes : &vistaPrevia;
        v.exec();
        return true;
    });
    EntryPoints::add(kFrmConsultaCriterios, EntryPoints::caption(kFrmConsultaCriterios), [](EntryCall& c) {
        frmConsultaCriterios v(c.datos, &c.prompter, qobject_cast<QWidget*>(c.ventana));
        // Keys absent from the map leave an empty text or a 0, so a caller may pass just some of
        // them.
        const QVariantMap& p = c.propiedades;
        v.LetCifNif = p.value(QStringLiteral("LetCifNif")).toString();
        v.LetNombreSolicitante = p.value(QStringLiteral("LetNombreSolicitante")).toString();
        v.LetSolicitud = p.value(QStringLiteral("LetSolicitud")).toString();
        v.LetImpreso = p.value(QStringLiteral("LetImpreso")).toInt();
        v.letParcela = p.value(QStringLiteral("letParcela")).toInt();
        v.exec();
        return true;
    });
    EntryPoints::add(kVentanaEstadoFichas, QStringLiteral("Consulta de fichas por estado"), [](EntryCall& c) {
        QWidget* padre = qobject_cast<QWidget*>(c.ventana);
        frmEstadoFichas v(c.datos, &c.prompter, c.informes, padre);
        // The sheet window behind shows itself again as it is now.
        v.alCerrar = [padre] {
            if (padre) padre->update();
        };
        v.exec();
        return true;
    });
}

}  // namespace Incidencias
