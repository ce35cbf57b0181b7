/*
 * Registers three windows under their entry keys, each with a callback that turns the property map
 * of the call into the fields of a window. The declaration window comes from Ventana and is set up
 * by ConfiguraFormulario, whereas the other two are local dialogs that live for one exec. The help
 * line entry also hands a result back through the same map.
 */
#include "declaration/ui/ventanas_declaracion.h"

#include <QWidget>

#include "declaration/entradas_declaracion.h"
#include "declaration/ui/frmConsultasSigpac.h"
#include "declaration/ui/frmDeclaracionSuperficies.h"
#include "declaration/ui/frmLineaAyuda.h"
#include "shell/session/entry_points.h"
#include "shell/text/value_readers.h"

namespace Declaracion {

void RegistraVentanas()
{
    EntryPoints::add(kFrmDeclaracionSuperficies, EntryPoints::caption(kFrmDeclaracionSuperficies), [](EntryCall& c) {
        frmDeclaracionSuperficies* v =
            frmDeclaracionSuperficies::Ventana(c.datos, c.prompter, qobject_cast<QWidget*>(c.ventana));
        const QVariantMap& p = c.propiedades;
        v->LetCifNif = Values::asText(p.value(QStringLiteral("LetCifNif")));
        v->LetNombreSolicitante = Values::asText(p.value(QStringLiteral("LetNombreSolicitante")));
        v->LetSolicitud = int(Values::asInteger(p.value(QStringLiteral("LetSolicitud"))));
        v->SetoSIGPAC = c.sigpac;
        // True for the text "True" in any letter case or for a true bool. A missing property gives
        // false, and so does the number 1, whose text is "1" and whose type is not bool.
        v->LetRenumerar =
            p.value(QStringLiteral("LetRenumerar")).toString().compare(QStringLiteral("True"), Qt::CaseInsensitive) ==
                0 ||
            (p.value(QStringLiteral("LetRenumerar")).typeId() == QMetaType::Bool &&
             p.value(QStringLiteral("LetRenumerar")).toBool());
        v->progreso = c.progreso;
        v->ConfiguraFormulario();
        return true;
    });
    EntryPoints::add(kFrmCSigPAC, EntryPoints::caption(kFrmCSigPAC), [](EntryCall& c) {
        frmCSigPAC v(c.sigpac, c.datos, &c.prompter, qobject_cast<QWidget*>(c.ventana));
        v.exec();
        return true;
    });
    EntryPoints::add(kFrmLineaAyuda, EntryPoints::caption(kFrmLineaAyuda), [](EntryCall& c) {
        frmLineaAyuda d(c.datos, c.prompter, qobject_cast<QWidget*>(c.ventana));
        // Taken by reference, so that the LetLineas written after exec reaches the caller.
        QVariantMap& p = c.propiedades;
        d.letPrd = p.value(QStringLiteral("letPrd")).toString();
        d.letVar = p.value(QStringLiteral("letVar")).toString();
        d.LetLinAyu = p.value(QStringLiteral("LetLinAyu")).toString();
        d.LetLineas = p.value(QStringLiteral("LetLineas")).toString();
        d.LetTexto = p.value(QStringLiteral("LetTexto")).toString();
        d.exec();
        p[QStringLiteral("LetLineas")] = d.GetLineas();
        return true;
    });
}

}  // namespace Declaracion
