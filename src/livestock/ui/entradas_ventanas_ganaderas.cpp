/*
 * Registers the livestock windows as entry points that can be called by name. Each entry builds
 * its window from the call's connection, prompter and owner, copies the properties in, loads it
 * and runs it modally, so the call returns after the user closes the window and the window is
 * destroyed with it. Registration has to come before the first call of an entry.
 */
#include "livestock/ui/entradas_ventanas_ganaderas.h"

#include <QWidget>

#include "livestock/entradas_ganaderia.h"
#include "livestock/ui/frmAgricultores.h"
#include "livestock/ui/frmBajas.h"
#include "livestock/ui/frmRecintosPGR3.h"
#include "livestock/ui/frmResumenGanaderas.h"
#include "livestock/ui/frmTraslados.h"
#include "shell/session/entry_points.h"

namespace Ganaderia {

namespace {

// The result is null when the caller is no widget, and the window then opens without a parent.
QWidget* duenoDe(const EntryCall& llamada) { return qobject_cast<QWidget*>(llamada.ventana); }
// A property the caller did not pass gives an empty text, and 0 where it is turned into a number.
QString propiedad(const EntryCall& llamada, const char* nombre)
{
    return llamada.propiedades.value(QLatin1String(nombre)).toString();
}

}  // namespace

void RegistraVentanasGanaderas()
{
    EntryPoints::add(kFrmResumenGanaderas, QStringLiteral("Resumen de primas ganaderas"), [](EntryCall& llamada) {
        frmResumenGanaderas w(llamada.datos, llamada.prompter, duenoDe(llamada));
        w.LetCifNif = propiedad(llamada, "LetCifNif");
        w.LetSolicitud = propiedad(llamada, "LetSolicitud").toShort();
        w.LetNombreSolicitante = propiedad(llamada, "LetNombreSolicitante");
        w.progreso = llamada.progreso;
        w.informes = llamada.informes;
        // Carga works from the fields set above, so the assignments have to come first.
        w.Carga();
        w.exec();
        return true;
    });
    EntryPoints::add(kFrmAgricultores, QStringLiteral("Profesionales"), [](EntryCall& llamada) {
        frmAgricultores w(llamada.datos, llamada.prompter, duenoDe(llamada));
        w.LetCifNif = propiedad(llamada, "LetCifNif");
        w.LetSolicitud = propiedad(llamada, "LetSolicitud").toShort();
        w.RecargaProfesionales();
        w.exec();
        return true;
    });
    EntryPoints::add(kFrmRecintosPGR3, QStringLiteral("PGR Reverso"), [](EntryCall& llamada) {
        frmRecintosPGR3 w(llamada.datos, llamada.prompter, duenoDe(llamada));
        w.LetCifNif = propiedad(llamada, "LetCifNif");
        w.LetSolicitud = propiedad(llamada, "LetSolicitud").toShort();
        w.Carga();
        w.exec();
        return true;
    });
    // The application window holds the applicant's lock while a notice window is open.
    const auto notificaciones = [](auto crea) {
        // crea is captured by copy because the entry is called long after this function has
        // returned. Being generic, the wrapper serves both notice windows, which share the two Let
        // fields, Carga and exec.
        return [crea](EntryCall& llamada) {
            auto w = crea(llamada);
            w->LetCifNif = propiedad(llamada, "LetCifNif");
            w->LetSolicitante = propiedad(llamada, "LetSolicitante");
            w->Carga();
            w->exec();
            return true;
        };
    };
    EntryPoints::add(
        kFrmBajas, QStringLiteral("Comunicación de bajas y/o sustituciones"),
        notificaciones([](EntryCall& l) { return std::make_unique<frmBajas>(l.datos, l.prompter, duenoDe(l)); }));
    EntryPoints::add(kFrmTraslados, QStringLiteral("Comunicación de traslados"), notificaciones([](EntryCall& l) {
                         return std::make_unique<frmTraslados>(l.datos, l.prompter, duenoDe(l));
                     }));
}

}  // namespace Ganaderia
