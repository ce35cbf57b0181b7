#include "livestock/ui/entradas_ventanas_ganaderas.h"

#include <QWidget>

#include "livestock/entradas_ganaderia.h"
#include "livestock/ui/frmResumenGanaderas.h"
#include "shell/session/entry_points.h"

namespace Ganaderia {

namespace {

QWidget* duenoDe(const EntryCall& llamada) { return qobject_cast<QWidget*>(llamada.ventana); }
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
        w.Carga();
        w.exec();
        return true;
    });
}

}  // namespace Ganaderia
