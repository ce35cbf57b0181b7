// What a version step cut by an earlier release left in the database: its work table, or the copy of a table it was
// rebuilding.
#include "shell/db/sqlite.h"
#include "shell/upgrade/actualizacion_pasos.h"
#include "shell/upgrade/funciones_actualizar.h"

namespace Funciones {

const QList<TablaDePaso>& TablasDePasos()
{
    static const QList<TablaDePaso> tablas = [] {
        QList<TablaDePaso> out;
        for (const Actualizacion::Reconstruccion& r : Actualizacion::ReconstruccionesPaso1402()) {
            QStringList columnas;
            for (const Actualizacion::Columna& c : r.columnas) columnas << c.nombre;
            out.append({r.tabla + QStringLiteral("vieja"), 1402, {}, r.tabla, columnas});
        }
        out.append({Actualizacion::kTablaTrabajo1411, 1411, Actualizacion::kDefinicionTablaTrabajo1411, {}, {}});
        return out;
    }();
    return tablas;
}

}  // namespace Funciones

namespace Actualizacion {

Error TerminaPasosInterrumpidos(Contexto& c, int version)
{
    for (const Funciones::TablaDePaso& t : Funciones::TablasDePasos()) {
        if (t.paso > version || !c.db().tableExists(t.nombre)) continue;
        if (t.reconstruida.isEmpty()) {
            if (Error e = c.ejecuta(QStringLiteral("DROP TABLE ") + t.nombre)) return e;
            continue;
        }
        // The rows the copy alone holds come as the steps recorded since would have left them.
        for (const Reconstruccion& r : ReconstruccionesPaso1402())
            if (r.tabla == t.reconstruida)
                if (Error e = c.completaReconstruccion(r.tabla, r.columnas, r.claves, [&](const QString& filas) {
                        return CorrigeReconstruida(c, r.tabla, filas, version);
                    }))
                    return e;
    }
    return {};
}

Error CorrigeReconstruida(Contexto& c, const QString& tabla, const QString& filas, int version)
{
    for (const CorreccionReconstruida& k : CorreccionesReconstruidas())
        if (k.tabla == tabla && k.paso <= version)
            if (Error e = k.corrige(c, filas)) return e;
    return {};
}

}  // namespace Actualizacion
