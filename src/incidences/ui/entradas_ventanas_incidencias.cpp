#include "incidences/ui/entradas_ventanas_incidencias.h"

#include <QWidget>

#include "incidences/entradas_incidencias.h"
#include "incidences/ui/frmDescripcionesIncidencias.h"
#include "shell/session/entry_points.h"

namespace Incidencias {

void RegistraVentanas()
{
    EntryPoints::add(kFrmDescripcionesIncidencias, EntryPoints::caption(kFrmDescripcionesIncidencias),
                     [](EntryCall& c) {
                         frmDescripcionesIncidencias v(c.datos, &c.prompter, qobject_cast<QWidget*>(c.ventana));
                         v.Incidencia = c.propiedades.value(QStringLiteral("Incidencia")).toLongLong();
                         v.Carga();
                         v.exec();
                         return true;
                     });
}

}  // namespace Incidencias
