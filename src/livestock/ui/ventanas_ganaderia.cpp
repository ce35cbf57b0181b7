/*
 * Registers the handler that opens the livestock premiums window from an EntryCall.
 */
#include "livestock/ui/ventanas_ganaderia.h"

#include <QWidget>

#include "livestock/entradas_ganaderia.h"
#include "livestock/ui/frmPrimasGanaderas.h"
#include "shell/session/entry_points.h"

namespace Ganaderia {

void RegistraVentanas()
{
    // The applicant's properties are set before Carga runs. If Carga fails, the handler returns
    // false without showing the window; otherwise exec holds the caller until it closes.
    EntryPoints::add(kFrmPrimasGanaderas, QStringLiteral("Primas Ganaderas"), [](EntryCall& llamada) {
        frmPrimasGanaderas* v = frmPrimasGanaderas::Ventana(llamada.datos, qobject_cast<QWidget*>(llamada.ventana));
        v->LetCifNif(llamada.propiedades.value(QStringLiteral("LetCifNif")).toString());
        v->LetNombreSolicitante(llamada.propiedades.value(QStringLiteral("LetNombreSolicitante")).toString());
        v->LetSolicitud(llamada.propiedades.value(QStringLiteral("LetSolicitud")).toString());
        if (!v->Carga()) return false;
        v->exec();
        return true;
    });
}

}  // namespace Ganaderia
