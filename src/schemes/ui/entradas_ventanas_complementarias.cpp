/*
 * Binds the keys of the complementary scheme windows to the code that opens them. RegistraVentanas
 * hands EntryPoints a key, the caption already known for that key, and a callable. When an entry
 * is called, its callable builds the window from the services in the EntryCall, copies the
 * "Let..." properties into it, loads it and runs it modally. Windows opened for one application
 * share a template; two that need other properties or services have their own lambdas.
 */
#include "schemes/ui/entradas_ventanas_complementarias.h"

#include <QWidget>

#include "schemes/entradas_complementarias.h"
#include "schemes/ui/frmAlegaDatos.h"
#include "schemes/ui/frmAlegaInc.h"
#include "schemes/ui/frmAnexos.h"
#include "schemes/ui/frmAut.h"
#include "schemes/ui/frmAzucar.h"
#include "schemes/ui/frmControlAdmIC.h"
#include "schemes/ui/frmDatosAPI.h"
#include "schemes/ui/frmICR.h"
#include "schemes/ui/frmLegumbres.h"
#include "schemes/ui/frmOPCascara.h"
#include "schemes/ui/frmRemolachaAzucarera.h"
#include "schemes/ui/frmSubrogacion.h"
#include "schemes/ui/frmSubrogacionForestacion.h"
#include "schemes/ui/frmTabaco.h"
#include "shell/session/entry_points.h"
#include "shell/text/value_readers.h"

namespace Complementarias {

namespace {

// A window of one application: given the applicant and the number, loaded and shown modally.
template <class Ventana>
EntryPoint ventanaDeSolicitud()
{
    // The lambda captures nothing, so the window is local to one call: built on the stack, it is
    // gone once exec returns, and no state passes to the next opening.
    return [](EntryCall& c) {
        // qobject_cast gives null when c.ventana is null or not a widget; the window then opens
        // without a parent.
        Ventana v(c.datos, c.prompter, qobject_cast<QWidget*>(c.ventana));
        v.LetCifNif = Values::asText(c.propiedades.value(QStringLiteral("LetCifNif")));
        v.LetSolicitud = Values::asText(c.propiedades.value(QStringLiteral("LetSolicitud")));
        // Decided at compile time for each Ventana: a window type without this member drops the
        // assignment instead of failing to compile.
        if constexpr (requires { v.LetNombreSolicitante; })
            v.LetNombreSolicitante = Values::asText(c.propiedades.value(QStringLiteral("LetNombreSolicitante")));
        // The properties must be in place first, because the windows' load steps pick their rows
        // by applicant and application.
        v.Carga();
        v.exec();
        // True says the window was opened; the result of exec is not passed on.
        return true;
    };
}

}  // namespace

void RegistraVentanas()
{
    EntryPoints::add(kFrmRemolachaAzucarera, EntryPoints::caption(kFrmRemolachaAzucarera),
                     ventanaDeSolicitud<frmRemolachaAzucarera>());
    EntryPoints::add(kFrmLegumbres, EntryPoints::caption(kFrmLegumbres), ventanaDeSolicitud<frmLegumbres>());
    EntryPoints::add(kFrmOPCascara, EntryPoints::caption(kFrmOPCascara), ventanaDeSolicitud<frmOPCascara>());
    EntryPoints::add(kFrmICR, EntryPoints::caption(kFrmICR), ventanaDeSolicitud<frmICR>());
    EntryPoints::add(kFrmAlegaDatos, EntryPoints::caption(kFrmAlegaDatos), ventanaDeSolicitud<frmAlegaDatos>());
    // Written out because this window also takes LetSolicitante, which the template does not copy.
    EntryPoints::add(kFrmControlAdmIC, EntryPoints::caption(kFrmControlAdmIC), [](EntryCall& c) {
        frmControlAdmIC v(c.datos, c.prompter, qobject_cast<QWidget*>(c.ventana));
        v.LetCifNif = Values::asText(c.propiedades.value(QStringLiteral("LetCifNif")));
        v.LetSolicitante = Values::asText(c.propiedades.value(QStringLiteral("LetSolicitante")));
        v.LetSolicitud = Values::asText(c.propiedades.value(QStringLiteral("LetSolicitud")));
        v.Carga();
        v.exec();
        return true;
    });
    EntryPoints::add(kFrmSubrogacion, EntryPoints::caption(kFrmSubrogacion), ventanaDeSolicitud<frmSubrogacion>());
    EntryPoints::add(kFrmSubrogacionForestacion, EntryPoints::caption(kFrmSubrogacionForestacion),
                     ventanaDeSolicitud<frmSubrogacionForestacion>());
    // The annexes belong to the applicant: no application, the name as the caller gives it.
    EntryPoints::add(kFrmAnexos, EntryPoints::caption(kFrmAnexos), [](EntryCall& c) {
        // Besides the usual services this window takes the caller's report sink, which it needs
        // for its print preview.
        frmAnexos v(c.datos, c.prompter, c.informes, qobject_cast<QWidget*>(c.ventana));
        v.LetCifNif = Values::asText(c.propiedades.value(QStringLiteral("LetCifNif")));
        v.LetNombreSolicitante = Values::asText(c.propiedades.value(QStringLiteral("LetNombreSolicitante")));
        v.Carga();
        v.exec();
        return true;
    });
    EntryPoints::add(kFrmTabaco, EntryPoints::caption(kFrmTabaco), ventanaDeSolicitud<frmTabaco>());
    EntryPoints::add(kFrmAzucar, EntryPoints::caption(kFrmAzucar), ventanaDeSolicitud<frmAzucar>());
    EntryPoints::add(kFrmDatosAPI, EntryPoints::caption(kFrmDatosAPI), ventanaDeSolicitud<frmDatosAPI>());
    EntryPoints::add(kFrmAut, EntryPoints::caption(kFrmAut), ventanaDeSolicitud<frmAut>());
    EntryPoints::add(kFrmAlegaInc, EntryPoints::caption(kFrmAlegaInc), ventanaDeSolicitud<frmAlegaInc>());
}

}  // namespace Complementarias
