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

Error CargaRecintos(cClaseDatosADO& datos, const QString& cifNif, int solicitud, int impreso, int parcela,
                    FiltroRecintos filtro, QList<RecintoLista>& recintos)
{
    recintos.clear();
    if (Error e = ParametrosRecintos(datos, cifNif, solicitud, impreso, parcela, filtro)) return e;
    Error e;
    const RowList l = datos.EjecutaQuery(QStringLiteral("[Parcelas agricolas catastrales]"), e);
    if (e) return e;
    const auto col = [&](const char* nombre) { return l.columnIndex(QString::fromUtf8(nombre)); };
    const int prv = col("Provincia"), mun = col("Código Municipio"), pol = col("Polígono"), par = col("Parcela"),
              rec = col("Recinto"), cat = col("Superficie Catastral"), usada = col("Superficie usada"),
              libre = col("Superficie libre"), sembrada = col("Sup sembrada"), original = col("Libre original"),
              subrogada = col("Sup Subrogada"), nifSub = col("NifSub"), cap = col("FPCACAP"),
              autoev = col("FPCACOEAUT"), alm = col("NumAlm"), pis = col("NumPis"), alg = col("NumAlg"),
              ave = col("NumAve"), nog = col("NumNog"), cas = col("NumCas"), uso = col("CodUso"),
              prioridad = col("ForNumPri");
    for (int i = 0; i < l.rowCount(); ++i) {
        const auto v = [&](int c) { return l.value(i, c); };
        const auto n = [&](int c) { return int(Values::asInteger(v(c))); };
        RecintoLista r;
        r.provincia = Values::asText(v(prv));
        r.municipio = Values::asText(v(mun));
        r.poligono = n(pol);
        r.parcela = Values::asInteger(v(par));
        r.recinto = n(rec);
        r.superficieCatastral = Values::asNumber(v(cat));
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
        recintos.append(r);
    }
    return {};
}

}  // namespace Declaracion
