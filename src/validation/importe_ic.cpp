/*
 * Works out one application's allowance from weighted areas gathered by zone. The caller's ZonasIC
 * starts from ZonasICVacias, takes each line through CalcularUnImporteIC and ends in
 * CalculoFinalImporteIC, which reads the factor and leaves the amount to ImporteFinalIC. That last
 * step must run once per set of zones, since it overwrites the areas: 20 ha becomes 15, and a
 * second pass would make it 11.25.
 */
#include "validation/importe_ic.h"

#include "shell/db/cclasedatosado.h"
#include "shell/text/funciones_numeros.h"
#include "shell/text/value_readers.h"

namespace ResumenSuperficies {

namespace {
double redondeaIC(double v) { return Funciones::Redondea(v, 2); }

// Above 100 ha the banded area is 100 itself, so the zone gives 100 times its rate.
double superficieBanda(double x)
{
    if (x <= 5) return redondeaIC(x);
    // The fraction applies to the whole area, not to the part above 5: 40 ha gives 20.
    if (x <= 25) return redondeaIC(x * 0.75);
    if (x <= 50) return redondeaIC(x * 0.5);
    if (x <= 100) return redondeaIC(x * 0.25);
    return 100;
}
}  // namespace

ZonasIC ZonasICVacias()
{
    ZonasIC z = Funciones::aZonasIC;
    for (Funciones::ZonaIC& zona : z) zona.superficie = 0;
    return z;
}

double PesoIC(const QString& regimen, const QString& producto, const QString& variedad)
{
    const QString clave = producto + variedad;
    if (QStringLiteral("060001-060002-060003-060005-060006-060007-060008-060010").contains(clave)) return 1;
    // The dots are plain characters, not wildcards: crop 069 with variety 001 is in no list and
    // goes by its regime.
    if (QStringLiteral("060009-069...").contains(clave)) return 0.5;
    if (QStringLiteral("020902-060004").contains(clave)) return 0.15;
    if (QStringLiteral("114...-115...").contains(clave)) return 0.3;
    if (regimen == QLatin1String("R")) return 1;
    if (regimen == QLatin1String("S")) return 0.5;
    return 0;
}

void CalcularUnImporteIC(ZonasIC& zonas, const QString& tipoZona, const QString& regimen, const QString& producto,
                         const QString& variedad, double sembrada)
{
    // Zones with an empty type are passed over, so a line without a zone type cannot land in an
    // unused slot.
    for (Funciones::ZonaIC& z : zonas)
        if (!z.tipo.isEmpty() && z.tipo == tipoZona) {
            z.superficie = redondeaIC(z.superficie + sembrada * PesoIC(regimen, producto, variedad));
            return;
        }
}

double ImporteFinalIC(ZonasIC& zonas, double factor)
{
    double total = 0;
    for (Funciones::ZonaIC& z : zonas) {
        z.superficie = superficieBanda(z.superficie);
        total = redondeaIC(total + redondeaIC(factor * (z.superficie * z.eurosHectarea)));
    }
    // This must stay ahead of the minimum, or a factor of 0 would pay 300.
    if (total == 0) return 0;
    if (total < 300) return 300;
    if (total > 2000) return 2000;
    return total;
}

Error CalculoFinalImporteIC(cClaseDatosADO& datos, const QString& cifNif, int solicitud, ZonasIC& zonas,
                            double& importe)
{
    Error e;
    const RowList icr =
        datos.LeerLista(QStringLiteral("SELECT FICREXPIND FROM D00ICR WHERE FICRCIFNIF = ? AND FICRCODSOL = ? LIMIT 1"),
                        {cifNif, solicitud}, e);
    if (e) return e;
    const double factor = !icr.isEmpty() && Values::asFlag(icr.value(0, 0)) ? 1 : 0;
    importe = ImporteFinalIC(zonas, factor);
    return {};
}

}  // namespace ResumenSuperficies
