#include "declaration/ui/ventanas_declaracion.h"

#include <QWidget>

#include "declaration/entradas_declaracion.h"
#include "declaration/ui/frmDeclaracionSuperficies.h"
#include "shell/session/entry_points.h"
#include "shell/text/value_readers.h"

namespace Declaracion {

void RegistraVentanas()
{
    EntryPoints::add(kFrmDeclaracionSuperficies, EntryPoints::caption(kFrmDeclaracionSuperficies),
                     [](EntryCall& c) {
                         frmDeclaracionSuperficies* v = frmDeclaracionSuperficies::Ventana(
                             c.datos, c.prompter, qobject_cast<QWidget*>(c.ventana));
                         const QVariantMap& p = c.propiedades;
                         v->LetCifNif = Values::asText(p.value(QStringLiteral("LetCifNif")));
                         v->LetNombreSolicitante = Values::asText(p.value(QStringLiteral("LetNombreSolicitante")));
                         v->LetSolicitud = int(Values::asInteger(p.value(QStringLiteral("LetSolicitud"))));
                         v->SetoSIGPAC = c.sigpac;
                         v->LetRenumerar = p.value(QStringLiteral("LetRenumerar")).toString().compare(
                                               QStringLiteral("True"), Qt::CaseInsensitive) == 0 ||
                                           (p.value(QStringLiteral("LetRenumerar")).typeId() == QMetaType::Bool &&
                                            p.value(QStringLiteral("LetRenumerar")).toBool());
                         v->progreso = c.progreso;
                         v->ConfiguraFormulario();
                         return true;
                     });
}

}  // namespace Declaracion
