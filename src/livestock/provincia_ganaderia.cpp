/*
 * Chooses the province and the livestock area that go into an application's D00IMP row. Two
 * queries give areas grouped by province and by municipality, and EligeGrupo applies the same rule
 * to both, weighing the first group against those of the configured region. The province pass sets
 * both fields, then the municipality pass replaces the area. A single update at the end writes the
 * result.
 */
#include "livestock/provincia_ganaderia.h"

#include "shell/db/cclasedatosado.h"
#include "shell/session/funciones_globales.h"
#include "shell/text/settings.h"
#include "shell/text/funciones_numeros.h"
#include "shell/text/funciones_valores.h"

namespace ResumenGanaderas {

namespace {

const QString kTablaImpresion = QStringLiteral("D00IMP");
const QString kCampoProvincia = QStringLiteral("FIMPPROGAN");
const QString kCampoSuperficie = QStringLiteral("FIMPSUPGAN");

// Column 0 holds the province code in both queries, while the area's column differs, hence the
// parameter. A null area counts as 0.
QList<GrupoExplotaciones> gruposDe(const RowList& filas, int columnaArea)
{
    QList<GrupoExplotaciones> grupos;
    for (int r = 0; r < filas.rowCount(); ++r)
        grupos.append({filas.value(r, 0).toString(), Funciones::NuloACeroDoble(filas.value(r, columnaArea))});
    return grupos;
}

}  // namespace

// Expects the groups largest first and returns an index, or -1 for an empty list. With 50 outside
// the region and 30 and 20 inside, the region's 50 ties and index 1 wins; with 30 and 15 its 45
// falls short and index 0 stays.
int EligeGrupo(const QList<GrupoExplotaciones>& grupos, const QStringList& provinciasRegion)
{
    if (grupos.isEmpty()) return -1;
    const auto enRegion = [&](const GrupoExplotaciones& g) { return provinciasRegion.contains(g.provincia.trimmed()); };
    if (enRegion(grupos.first())) return 0;
    double region = 0;
    // Rounded group by group, as the first group is below, so both sides of the comparison have
    // two decimals.
    for (const GrupoExplotaciones& g : grupos)
        if (enRegion(g)) region += Funciones::Redondea(g.superficie, 2);
    if (region < Funciones::Redondea(grupos.first().superficie, 2)) return 0;
    for (int i = 1; i < grupos.size(); ++i)
        if (enRegion(grupos[i])) return i;
    // Only when every area is 0 and no group lies in the region: the largest group stands, as outside it.
    return 0;
}

Error ProvinciaGanaderia(cClaseDatosADO& datos, const QString& cifNif, int solicitud)
{
    const QStringList region = Settings::provinciasRegion();
    datos.ParamQuery(QStringLiteral("[CIFNIF]"), cifNif);
    datos.ParamQuery(QStringLiteral("[Solicitud]"), solicitud);

    const std::optional<RowList> provincias =
        datos.EjecutaQuery(QStringLiteral("[Superficie por provincias en ganaderia]"));
    if (!provincias) {
        // Without a result the province comes from the second and third characters of the entity
        // code: "ABCDE" would give "BC".
        datos.Campo(kTablaImpresion, kCampoProvincia, Funciones::sCodigoEntidad.mid(1, 2));
        datos.Campo(kTablaImpresion, kCampoSuperficie, 0.0);
    } else {
        const QList<GrupoExplotaciones> grupos = gruposDe(*provincias, 1);
        // An empty list gives -1 and leaves both fields as they were.
        if (const int i = EligeGrupo(grupos, region); i >= 0) {
            datos.Campo(kTablaImpresion, kCampoProvincia, grupos[i].provincia);
            datos.Campo(kTablaImpresion, kCampoSuperficie, Funciones::Redondea(grupos[i].superficie, 2));
        }
    }

    // The same choice among the municipalities gives the area; the province stays the one chosen above.
    const std::optional<RowList> municipios =
        datos.EjecutaQuery(QStringLiteral("[Superficie por municipio en ganaderia]"));
    if (!municipios) {
        datos.Campo(kTablaImpresion, kCampoSuperficie, 0.0);
    } else {
        const QList<GrupoExplotaciones> grupos = gruposDe(*municipios, 2);
        if (const int i = EligeGrupo(grupos, region); i >= 0)
            datos.Campo(kTablaImpresion, kCampoSuperficie, Funciones::Redondea(grupos[i].superficie, 2));
    }
    // The D00IMP row isn't loaded here, so the caller must have it current in datos beforehand.
    return datos.Actualizar(kTablaImpresion, false);
}

}  // namespace ResumenGanaderas
