/*
 * Registers the validation run and the common checks as named entries whose handlers unpack the
 * call's properties, and the summary window as a name without a handler. RegistraEntradas has to
 * run before a caller looks these names up.
 */
#include "validation/entradas_validacion.h"

#include "shell/session/entry_points.h"
#include "shell/text/interaction.h"
#include "validation/resumen_comun.h"
#include "validation/resumen_sup.h"

namespace Validacion {

void RegistraEntradas()
{
    EntryPoints::add(kResumenSup, QStringLiteral("Validación de la declaración de superficies"), [](EntryCall& c) {
        // Stands in when the call brings no progress sink; it lives on the handler's stack, so the
        // run may use it only until it returns.
        NullProgress sinBarra;
        QString tipo = c.propiedades.value(QStringLiteral("TipoProducto")).toString();
        const bool ok =
            ResumenSuperficies::ResumenSup(c.datos, c.prompter, c.progreso ? *c.progreso : sinBarra, c.sigpac,
                                           c.propiedades.value(QStringLiteral("CifNif")).toString(),
                                           c.propiedades.value(QStringLiteral("Solicitud")).toInt(), tipo);
        // The product type goes back to the caller whether the run succeeded or not.
        c.propiedades.insert(QStringLiteral("TipoProducto"), tipo);
        return ok;
    });
    EntryPoints::add(kResumenComun, QStringLiteral("Controles comunes de la solicitud"), [](EntryCall& c) {
        NullProgress sinBarra;
        return Resumen::ResumenComun(c.datos, c.prompter, c.progreso ? *c.progreso : sinBarra,
                                     c.propiedades.value(QStringLiteral("CifNif")).toString(),
                                     c.propiedades.value(QStringLiteral("Solicitud")).toInt());
    });
    // No handler is given for this entry.
    EntryPoints::add(kFrmResumenSuperficies, QStringLiteral("Resumen de la declaración de superficies"));
}

}  // namespace Validacion
