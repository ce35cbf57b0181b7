/*
 * Registers the handler that opens the area summary window when its entry is called. The handler
 * copies the caller's named properties into the window, then loads it and runs it modally. Carga
 * has to follow the assignments because it validates and titles the window from them.
 */
#include "validation/ui/entrada_resumen_superficies.h"

#include <QWidget>

#include "shell/session/entry_points.h"
#include "shell/text/value_readers.h"
#include "validation/entradas_validacion.h"
#include "validation/ui/frmResumenSuperficies.h"

namespace Validacion {

void RegistraResumenSuperficies()
{
    EntryPoints::add(kFrmResumenSuperficies, EntryPoints::caption(kFrmResumenSuperficies), [](EntryCall& c) {
        frmResumenSuperficies v(c.datos, &c.prompter, c.informes, qobject_cast<QWidget*>(c.ventana));
        const QVariantMap& p = c.propiedades;
        v.LetCifNif = Values::asText(p.value(QStringLiteral("LetCifNif")));
        v.LetNombreSolicitante = Values::asText(p.value(QStringLiteral("LetNombreSolicitante")));
        v.LetSolicitud = int(Values::asInteger(p.value(QStringLiteral("LetSolicitud"))));
        v.SetoSIGPAC = c.sigpac;
        v.progreso = c.progreso;
        v.Carga();
        v.exec();
        // Reports the entry as handled however the window was closed; the dialog's own result is
        // not passed on.
        return true;
    });
}

}  // namespace Validacion
