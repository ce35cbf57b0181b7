/*
 * Registers the entry that opens the MS-DOS style declaration window: its callback gets the window
 * from Ventana, copies the call's properties into it and then runs ConfiguraFormularioDOS, which
 * needs them in place.
 */
#include "declaration/ui/ventana_declaracion_dos.h"

#include <QPointer>
#include <QWidget>

#include "declaration/entradas_declaracion.h"
#include "declaration/ui/frmDeclaracionSuperficiesDOS.h"
#include "shell/session/entry_points.h"
#include "shell/text/value_readers.h"

namespace Declaracion {

void RegistraVentanaDOS()
{
    EntryPoints::add(
        kFrmDeclaracionSuperficiesDOS, QStringLiteral("Declaración de superficies modo MS-DOS"), [](EntryCall& c) {
            // A QPointer turns null if the window is destroyed while ConfiguraFormularioDOS runs,
            // which is what the test after that call relies on.
            QPointer<frmDeclaracionSuperficiesDOS> v =
                frmDeclaracionSuperficiesDOS::Ventana(c.datos, qobject_cast<QWidget*>(c.ventana));
            v->prompter = &c.prompter;
            v->LetCifNif = Values::asText(c.propiedades.value(QStringLiteral("LetCifNif")));
            v->LetNombreSolicitante = Values::asText(c.propiedades.value(QStringLiteral("LetNombreSolicitante")));
            v->LetSolicitud = int(Values::asInteger(c.propiedades.value(QStringLiteral("LetSolicitud"))));
            // Without the property the value is true; when it is present, its own flag decides.
            v->LetRenumerar = !c.propiedades.contains(QStringLiteral("LetRenumerar")) ||
                              Values::asFlag(c.propiedades.value(QStringLiteral("LetRenumerar")));
            v->SetoSIGPAC = c.sigpac;
            v->ConfiguraFormularioDOS();
            // The caller's prompter and SIGPAC database are lent for this call only.
            if (v) {
                v->prompter = nullptr;
                v->SetoSIGPAC = nullptr;
            }
            return true;
        });
}

}  // namespace Declaracion
