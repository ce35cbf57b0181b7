/*
 * Picks the province and municipality of the declaration from the areas the first pass
 * accumulated, so it has to run after that pass. The province is sought among those of one
 * community, which are found through the database and then compared by sown area. The municipality
 * is the one with the largest area under measures, translated from its cadastral key to its INE
 * code.
 */
#include "validation/provincia_declaracion.h"

#include "shell/db/cclasedatosado.h"
#include "shell/text/funciones_numeros.h"
#include "validation/controles_arables.h"
#include "validation/recorrido.h"

namespace ResumenSuperficies {

// With areas 10, 5 and 20 the first and third are chosen in turn, so the third stays and the
// figure is 30, not 20. The figure starts from what lugar already holds.
void EligeProvincia(const QList<SuperficieLugar>& provincias, const QSet<QString>& deLaComunidad,
                    LugarDeclaracion& lugar)
{
    double mayor = 0;
    for (const SuperficieLugar& p : provincias) {
        if (!deLaComunidad.contains(p.codigo) || p.sembrada <= mayor) continue;
        mayor = p.sembrada;
        lugar.provincia = p.codigo;
        lugar.superficie = Funciones::Redondea(lugar.superficie + p.sembrada, 2);
    }
}

QString EligeMunicipio(const QList<SuperficieLugar>& municipios)
{
    QString elegido;
    double mayor = 0;
    // On a tie the municipality seen first stays.
    for (const SuperficieLugar& m : municipios)
        if (m.conMedidas > mayor) {
            mayor = m.conMedidas;
            elegido = m.codigo;
        }
    return elegido;
}

Error ProvinciaDeclaracion(Ejecucion& run, LugarDeclaracion& lugar)
{
    const QList<SuperficieLugar>& provincias = run.totales.superficieProvincia;
    return ProvinciaDeLaComunidad(run.datos, provincias, calculaComunidad(run, provincias), lugar);
}

Error ProvinciaDeLaComunidad(cClaseDatosADO& datos, const QList<SuperficieLugar>& provincias, const QString& comunidad,
                             LugarDeclaracion& lugar)
{
    QSet<QString> deLaComunidad;
    Error e;
    for (const SuperficieLugar& p : provincias) {
        QString cma;
        const bool hallada = ComunidadDeProvincia(datos, p.codigo, cma, e);
        if (e) return e;
        if (hallada && cma == comunidad) deLaComunidad.insert(p.codigo);
    }
    EligeProvincia(provincias, deLaComunidad, lugar);
    return {};
}

Error MunicipioDeclaracion(Ejecucion& run, LugarDeclaracion& lugar)
{
    const QString clave = EligeMunicipio(run.totales.superficieMunicipio);
    // Cleared first, so no key, no row or a code that is not five characters long leaves it empty.
    lugar.municipio.clear();
    if (clave.isEmpty()) return {};
    Error e;
    const RowList mun = run.datos.LeerLista(
        QStringLiteral("SELECT FMUNCODPRV || FMUNCODMUN AS INE FROM M00MUN WHERE FMUNCODPRV = ? AND FMUNCATAST = ? "
                       "LIMIT 1"),
        {clave.left(2), clave.mid(2)}, e);
    if (e) return e;
    const QString ine = mun.isEmpty() ? QString() : Texto(mun, 0, "INE");
    if (ine.size() == 5) lugar.municipio = ine;
    return {};
}

}  // namespace ResumenSuperficies
