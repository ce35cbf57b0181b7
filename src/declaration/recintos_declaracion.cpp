/*
 * Loads the enclosures a parcel may draw on through a stored query that takes its criteria from
 * saved parameters, not from arguments. Every load therefore writes the parameters first and runs
 * the query second. The rows can be had raw or converted one by one into RecintoLista by column
 * position.
 */
#include "declaration/recintos_declaracion.h"

#include "shell/db/cclasedatosado.h"
#include "shell/db/funciones_consultas.h"
#include "shell/text/value_readers.h"

namespace Declaracion {

Error ParametrosRecintos(cClaseDatosADO& datos, const QString& cifNif, int solicitud, int impreso, int parcela,
                         FiltroRecintos filtro)
{
    return Funciones::GuardaParametros(datos, {{QStringLiteral("CIFNIF"), cifNif},
                                               {QStringLiteral("Solicitud"), solicitud},
                                               {QStringLiteral("Impreso"), impreso},
                                               {QStringLiteral("PA"), parcela},
                                               {QStringLiteral("TODAS"), filtro.todas ? 1 : 0},
                                               {QStringLiteral("QUITARCOMPLETAS"), filtro.quitarCompletas ? 1 : 0}});
}

Error FilasRecintos(cClaseDatosADO& datos, const QString& cifNif, int solicitud, int impreso, int parcela,
                    FiltroRecintos filtro, QList<QVariantList>& filas)
{
    // Cleared before anything can fail, so after an error the caller holds an empty list, not the
    // rows of an earlier load.
    filas.clear();
    if (Error e = ParametrosRecintos(datos, cifNif, solicitud, impreso, parcela, filtro)) return e;
    Error e;
    const RowList l = datos.EjecutaQuery(QStringLiteral("[Parcelas agricolas catastrales]"), e);
    if (e) return e;
    filas.reserve(l.rowCount());
    for (int i = 0; i < l.rowCount(); ++i) {
        QVariantList f;
        f.reserve(l.columnCount());
        for (int c = 0; c < l.columnCount(); ++c) f.append(l.value(i, c));
        filas.append(f);
    }
    return {};
}

// Converts by position alone, so a column added to or moved in the query has to be reflected in
// the enum below.
RecintoLista RecintoDeFila(const QVariantList& f)
{
    // Column positions of "[Parcelas agricolas catastrales]".
    enum {
        prv = 1,
        mun = 2,
        pol = 4,
        par = 5,
        rec = 6,
        cat = 7,
        usada = 8,
        libre = 9,
        sembrada = 10,
        original = 11,
        subrogada = 15,
        nifSub = 16,
        cap = 17,
        autoev = 18,
        // The next four take 21 to 24 by counting on from here; the numbering jumps again at
        // `cas`.
        alm = 20,
        pis,
        alg,
        ave,
        nog,
        cas = 30,
        uso = 31,
        prioridad = 32
    };
    // A column past the end of the row reads as an empty QVariant, so a shorter row never indexes
    // out of range.
    const auto v = [&](int c) { return c < f.size() ? f[c] : QVariant(); };
    const auto n = [&](int c) { return int(Values::asInteger(v(c))); };
    RecintoLista r;
    r.provincia = Values::asText(v(prv));
    r.municipio = Values::asText(v(mun));
    r.poligono = n(pol);
    r.parcela = Values::asInteger(v(par));
    r.recinto = n(rec);
    r.superficieCatastral = Values::asNumber(v(cat));
    // Passed on unconverted, unlike the other areas, so a null is not turned into a number here.
    r.superficieUsada = v(usada);
    r.superficieLibre = Values::asNumber(v(libre));
    r.supSembrada = Values::asNumber(v(sembrada));
    r.libreOriginal = Values::asNumber(v(original));
    r.supSubrogada = Values::asNumber(v(subrogada));
    r.nifSub = Values::asText(v(nifSub));
    r.cap = Values::asNumber(v(cap));
    r.autoev = Values::asNumber(v(autoev));
    r.arboles = {n(alm), n(pis), n(alg), n(ave), n(nog)};
    r.numCas = n(cas);
    r.codUso = Values::asText(v(uso));
    r.forNumPri = n(prioridad);
    return r;
}

Error CargaRecintos(cClaseDatosADO& datos, const QString& cifNif, int solicitud, int impreso, int parcela,
                    FiltroRecintos filtro, QList<RecintoLista>& recintos)
{
    recintos.clear();
    QList<QVariantList> filas;
    // Converting starts only after the whole read has succeeded, so the list is never partly
    // filled by a failure.
    if (Error e = FilasRecintos(datos, cifNif, solicitud, impreso, parcela, filtro, filas)) return e;
    for (const QVariantList& f : filas) recintos.append(RecintoDeFila(f));
    return {};
}

}  // namespace Declaracion
