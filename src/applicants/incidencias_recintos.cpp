/*
 * Compares the enclosures an applicant declared with what the incidences database holds on them.
 * RecintosCambiados yields the old references found in ConvSigPac, and CambiosGeometria takes such
 * a list and expands it into pairs of old and new references, so they run in that order;
 * Incidencias204 stands apart and needs neither. The three clear error on entry and report
 * failures through it, so a caller has to test it before reading an empty list as "nothing found".
 * References are matched with province and municipality as text and the other parts as numbers.
 */
#include "applicants/incidencias_recintos.h"

#include "shell/db/cclasedatosado.h"
#include "shell/db/cclasedatosdao.h"
#include "shell/text/funciones_cifrado.h"
#include "shell/text/funciones_numeros.h"
#include "shell/text/funciones_valores.h"
#include "shell/text/product.h"
#include "shell/text/settings.h"

namespace IncidenciasRecintos {

namespace {

const QString kRecintosCon204 = QStringLiteral("Recintos con 204");

// The agency's stored query, kept here as the program's own text.
void registraConsultas()
{
    // The static initialiser registers the query once per process, on the first call. This has to
    // happen before the query is run by its name.
    static const bool hecho = [] {
        cClaseDatosDAO::registerStoredQuery(
            kRecintosCon204,
            QStringLiteral("SELECT FINCCODINC, FINCCODPRV, FINCCODMUN, FINCPOLIGO, FINCPARCE, FINCRECINT FROM "
                           "Incidencias WHERE FINCCIFNIF = :cifnif AND FINCCODINC = '204'"));
        return true;
    }();
    (void)hecho;
}

QString texto(const QVariant& v) { return Funciones::NuloACadena(v); }
qlonglong numero(const QVariant& v) { return qlonglong(Funciones::NuloACeroDoble(v)); }

// The order follows the placeholders PROV_A, MUN_A, POL_A, PARC_A and RECINTO_A, which both
// ConvSigPac conditions list alike; a change here has to be made in both.
QVariantList claves(const Referencia& r)
{
    return {r.provincia, r.municipio, numero(r.poligono), numero(r.parcela), numero(r.recinto)};
}

// Works on the current row of filas, whose columns follow the SELECT of kRecintosCon204: 0 is the
// incidence code, 1 to 5 are the reference. The answer means nothing when error is set, so the
// caller tests error first.
bool declarado(cClaseDatosADO& datos, const QString& cifNif, const RowList& filas, Error& error)
{
    const RowList l = datos.LeerLista(
        QStringLiteral("SELECT 1 FROM D00PCA WHERE FPCACIFNIF = ? AND FPCACODPRV = ? AND FPCACODMUN = ? AND "
                       "FPCAPOLIGO = ? AND FPCAPARCE = ? AND FPCARECINT = ?"),
        {cifNif, texto(filas.value(1)), texto(filas.value(2)), numero(filas.value(3)), numero(filas.value(4)),
         numero(filas.value(5))},
        error);
    return !l.isEmpty();
}

}  // namespace

QList<Referencia> RecintosCambiados(cClaseDatosADO& datos, cClaseDatosDAO& incidencias, const QString& cifNif,
                                    Error& error)
{
    error = {};
    QList<Referencia> out;
    // The parameter has to be set before the named query runs, as EjecutaQuery receives only the
    // name.
    datos.ParamQuery(QStringLiteral("[CIFNIF]"), cifNif);
    const std::optional<RowList> recintos = datos.EjecutaQuery(QStringLiteral("[Mantenimiento de Recintos SIGPAC]"));
    if (!recintos) return out;
    for (const QVariantList& f : recintos->rows()) {
        // Columns are looked up by name, so the named query may reorder them but not rename them.
        const Referencia r{texto(f[recintos->columnIndex(QStringLiteral("FPCACODPRV"))]),
                           texto(f[recintos->columnIndex(QStringLiteral("FPCACODMUN"))]),
                           texto(f[recintos->columnIndex(QStringLiteral("Polígono"))]),
                           texto(f[recintos->columnIndex(QStringLiteral("Parcela"))]),
                           texto(f[recintos->columnIndex(QStringLiteral("Recinto"))])};
        const bool cambiado = incidencias.LeerFila(
            QStringLiteral("ConvSigPac"),
            QStringLiteral("PROV_A = ? AND MUN_A = ? AND POL_A = ? AND PARC_A = ? AND RECINTO_A = ?"), claves(r),
            error);
        // Tested before the result is used. A failure drops what was gathered, so no partial list
        // leaves this function.
        if (error) return {};
        if (cambiado) out.append(r);
    }
    return out;
}

QList<Incidencia204> Incidencias204(cClaseDatosADO& datos, cClaseDatosDAO& incidencias, const QString& cifNif,
                                    bool soloPrimera, Error& error)
{
    registraConsultas();
    error = {};
    QList<Incidencia204> out;
    QByteArray clave = Funciones::CifraXor(Settings::claveCifrado(), cifNif, &error);
    if (error) return out;
    // The agency keeps the scrambled form without its apostrophes.
    clave.replace("'", "");
    // Bound only after the apostrophes are gone: FINCCIFNIF is compared for equality, so one
    // differing byte would find no rows.
    incidencias.ParamQuery(QStringLiteral("cifnif"), clave);
    RowList filas = incidencias.EjecutaQuery(kRecintosCon204, error);
    if (error) return out;
    for (filas.first(); filas.hasRow(); filas.next()) {
        const bool suyo = declarado(datos, cifNif, filas, error);
        // Unlike in RecintosCambiados, an error here returns the incidences found so far; error
        // tells the caller that the list is incomplete.
        if (error) return out;
        if (!suyo) continue;
        out.append({texto(filas.value(0)),
                    {texto(filas.value(1)), texto(filas.value(2)), texto(filas.value(3)), texto(filas.value(4)),
                     texto(filas.value(5))}});
        if (soloPrimera) break;
    }
    return out;
}

QList<CambioGeometria> CambiosGeometria(cClaseDatosDAO& incidencias, cClaseDatosDAO* sigpac,
                                        const QList<Referencia>& cambiados, Error& error)
{
    error = {};
    QList<CambioGeometria> out;
    if (!sigpac) return out;
    // The table name carries the campaign and is joined into the SQL text, because a placeholder
    // can stand for a value but not for a table.
    const QString tablaSigpac = QStringLiteral("SigPac%1").arg(Product::kCampana);
    for (const Referencia& r : cambiados) {
        const RowList piezas = incidencias.LeerLista(
            QStringLiteral("SELECT PROV_A, MUN_A, POL_A, PARC_A, RECINTO_A, PROV_N, MUN_N, POL_N, PARC_N, RECINTO_N, "
                           "USO_N, NU_AREA_CORTE FROM ConvSigPac WHERE PROV_A = ? AND MUN_A = ? AND POL_A = ? AND "
                           "PARC_A = ? AND RECINTO_A = ? ORDER BY rowid"),
            claves(r), error);
        if (error) return {};
        if (piezas.isEmpty()) continue;
        // ORDER BY rowid settles which piece is the first, and its new reference, columns 5 to 9,
        // decides for the whole enclosure. With three pieces, a geometry change found only for the
        // second one leaves all three out.
        const QVariantList& primera = piezas.rows().first();
        // The municipality key is province and municipality joined as text: "47" and "186" give
        // "47186". That is why four conditions cover the five parts.
        const RowList cambio = sigpac->LeerLista(
            QStringLiteral("SELECT 1 FROM ") + tablaSigpac +
                QStringLiteral(" WHERE fSigCodMun = ? AND fSigPoligo = ? AND fSigParce = ? AND fSigRecint = ? AND "
                               "CAMBIO > 0"),
            {texto(primera[5]) + texto(primera[6]), numero(primera[7]), numero(primera[8]), numero(primera[9])}, error);
        if (error) return {};
        if (cambio.isEmpty()) continue;
        for (const QVariantList& p : piezas.rows()) {
            // Columns 0 to 4 are the old reference, 5 to 9 the new one, 10 the use and 11 the
            // area. An area of 12345 is stored as 12345 / 100 = 123.45.
            out.append({{texto(p[0]), texto(p[1]), texto(p[2]), texto(p[3]), texto(p[4])},
                        {texto(p[5]), texto(p[6]), texto(p[7]), texto(p[8]), texto(p[9])},
                        texto(p[10]),
                        Funciones::Redondea(Funciones::NuloACeroDoble(p[11]) / 100.0, 2)});
        }
    }
    return out;
}

}  // namespace IncidenciasRecintos
