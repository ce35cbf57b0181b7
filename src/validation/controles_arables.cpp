/*
 * Compares the declared arable, fallow and crop-group areas with their limits, tests single lines
 * against reference tables, and picks the community of a declaration. ControlesArables chains the
 * block: 310 reads SIGPAC, 314, 311 and 312 work on totals and balances already built in the run,
 * then come the notice, control 31 and the header marks; the first returned Error stops the chain.
 * The controls 962, 127 and 1060 stand outside it and share porLinea, to which each passes only
 * its test for a failing line. Their read errors are reported there and do not stop the run.
 */
#include "validation/controles_arables.h"

#include <cmath>

#include "shell/db/bd_campana.h"
#include "shell/db/cclasedatosado.h"
#include "shell/db/cclasedatosdao.h"
#include "shell/db/bd_auxiliares.h"
#include "shell/db/sigpac.h"
#include "shell/session/sesion.h"
#include "shell/text/settings.h"
#include "shell/text/funciones_numeros.h"
#include "shell/text/interaction.h"
#include "shell/text/value_readers.h"
#include "shell/text/product.h"
#include "validation/control31.h"
#include "validation/recorrido.h"

namespace ResumenSuperficies {

namespace {

// Hundredths of a hectare as a whole number, halves to even.
qint64 centesimas(double valor) { return static_cast<qint64>(std::nearbyint(valor)); }

// A per-line control over the run's line set: each failing line is a finding at its enclosure and parcel.
void porLinea(Ejecucion& run, const RowList& l, const char* procedimiento, long codigo,
              const std::function<bool(const RowList&, int, Error&)>& falla)
{
    Error e;
    const ColumnasRecinto recinto(l);
    for (int i = 0; !e && i < l.rowCount(); ++i) {
        // A test that reads the database may take a failed read for a missing row, so its answer
        // is dropped once `e` is set.
        if (!falla(l, i, e) || e) continue;
        Hallazgo h = HallazgoEnRecinto(codigo, RecintoDeFila(l, i, recinto));
        h.k2 = static_cast<int>(Values::asInteger(Valor(l, i, "FPAGNUMIMP")));
        h.k1 = static_cast<int>(Values::asInteger(Valor(l, i, "FPAGNUMPA")));
        SacaError(run, h);
    }
    if (e) run.informa(e, QLatin1String(procedimiento));
    run.avanza();
}

}  // namespace

bool CultivoArable(const QString& cultivo)
{
    // One text searched for the code: the dashes keep three digits from matching across two
    // neighbours, which holds only for codes of full length.
    static const QString kArables = QStringLiteral(
        "001-003-004-005-006-007-008-009-010-011-012-013-019-025-027-033-034-035-040-041-042-043-093-094-095");
    return kArables.contains(cultivo.left(3));
}

Error Errores310(Ejecucion& run, const RowList& l)
{
    run.rotulo(QStringLiteral("Control de los errores 310"));
    Error e;
    // Without SIGPAC no enclosure has an eligible area to compare with.
    for (const auto& [desde, hasta] : run.sigpac ? GruposPorRecinto(l) : QList<std::pair<int, int>>()) {
        qint64 declarada = 0;
        bool hayLinea = false;
        for (int i = desde; i < hasta; ++i) {
            if (Texto(l, i, "FPACCIFNIF") != run.cifNif || !Texto(l, i, "FPAGLINAYU").contains(QLatin1Char('A')) ||
                !CultivoArable(Texto(l, i, "FPAGCODPRD")))
                continue;
            // Rounded after each line, not once at the end: two lines of 0.004 ha add 0.4 each
            // time and leave 0, where their plain sum would round to 1.
            declarada = centesimas(double(declarada) + 100 * Values::asNumber(Valor(l, i, "FPACSUPSEM")));
            hayLinea = true;
        }
        const RecintoRef r = RecintoDeFila(l, desde);
        const RowList sig = run.sigpac->LeerLista(
            QStringLiteral("SELECT * FROM ") + Funciones::TablaSigpac() +
                QStringLiteral(" WHERE FSIGCODMUN = ? AND FSIGPOLIGO = ? AND FSIGPARCE = ? AND FSIGRECINT = ?"),
            {Funciones::CodMunSigpac(r.provincia, r.municipio), r.poligono, r.parcela, r.recinto}, e);
        if (e) return e;
        // An enclosure SIGPAC does not list gives no finding; one listed without any "TA" row has
        // an eligible area of 0, and then one declared hundredth is enough.
        if (sig.isEmpty()) continue;
        // FSIGSUPELE is added unscaled, so it is taken to be in hundredths already, unlike
        // FPACSUPSEM, which is multiplied by 100.
        qint64 admisible = 0;
        for (int i = 0; i < sig.rowCount(); ++i)
            if (Texto(sig, i, "FSIGCODUSO") == QLatin1String("TA"))
                admisible = centesimas(double(admisible) + Values::asNumber(Valor(sig, i, "FSIGSUPELE")));
        if (hayLinea && admisible < declarada) SacaError(run, HallazgoEnRecinto(310, r));
    }
    run.avanza();
    return {};
}

void Errores314(Ejecucion& run)
{
    if (run.totales.secanoArable && run.totales.claseRendimiento.isEmpty()) SacaSinUbicacion(run, 314);
}

void Errores311(Ejecucion& run)
{
    run.rotulo(QStringLiteral("Control del error 311"));
    double teorico = 0, barbecho = 0;
    ConjuntoResumen& rba = run.rBA;
    for (int f = 0; f < rba.numFilas(); ++f) {
        // Rounded row by row before adding, so the total agrees with the stored FRBASTeori values:
        // 33.33 ha at 20 % is 6.666, kept as 6.67.
        const double t = Funciones::Redondea(Values::asNumber(rba.valor(f, QStringLiteral("FRBASupTot"))) *
                                                 Values::asNumber(rba.valor(f, QStringLiteral("fRBAIBS"))) / 100,
                                             2);
        rba.pon(f, QStringLiteral("FRBASTeori"), t);
        teorico += t;
        barbecho += Values::asNumber(rba.valor(f, QStringLiteral("FRBASBARBE")));
    }
    // Only the sums are compared, so rows balance each other: theoretical 5 and 3 against fallow 8
    // and 0 gives no finding. An empty balance gives none either.
    if (rba.numFilas() > 0 && barbecho < teorico) SacaSinUbicacion(run, 311);
    run.avanza();
}

void Errores312(Ejecucion& run)
{
    run.rotulo(QStringLiteral("Control 312"));
    // In whole hundredths of a hectare, as 310 compares: 18.71 ha of 93.55 is exactly 20 %.
    const auto& g = run.totales.supGrupo;
    const qint64 otros = centesimas(100 * g[1]) + centesimas(100 * g[2]) + centesimas(100 * g[3]);
    const qint64 total = centesimas(100 * g[0]) + otros;
    // The share is tested by multiplying, which keeps it in integers: with g[0] at 74.84, others
    // of 18.71 give 187100 against 187100 and pass, while 18.70 gives 187000 against 187080 and is
    // a finding.
    if (total > 0 && otros * 100 < 20 * total) SacaSinUbicacion(run, 312);
}

QString ZonasICCampanaAnterior(const QString& carpeta, Prompter& prompter, const QString& cifNif, bool solIC,
                               bool solIC2)
{
    if (carpeta.isEmpty()) return {};
    Error e;
    const std::unique_ptr<cClaseDatosDAO> anterior =
        Funciones::AbreCampana(carpeta, Funciones::Campana::Anterior, prompter, e);
    if (e || !anterior || !Funciones::LeeSolicitudCampana(*anterior, cifNif, e) || e) return {};
    const QString zm = Values::asText(Funciones::CampoSolicitudCampana(*anterior, QStringLiteral("SOL_IC_ZM"), e));
    const QString zd = Values::asText(Funciones::CampoSolicitudCampana(*anterior, QStringLiteral("SOL_IC_ZD"), e));
    if (e) return {};
    QString zonas;
    // A zone counts only if asked for then and not now: "S" in both with solIC set leaves "ZD".
    if (zm == QLatin1String("S") && !solIC) zonas += QStringLiteral("ZM");
    if (zd == QLatin1String("S") && !solIC2) zonas += QStringLiteral("ZD");
    return zonas;
}

Error AvisoICCampanaAnterior(Ejecucion& run)
{
    Error e;
    const bool ic = Values::asFlag(run.datos.Campo(QStringLiteral("D00DEC"), QStringLiteral("FDECSOLIC"), e));
    const bool ic2 = Values::asFlag(run.datos.Campo(QStringLiteral("D00DEC"), QStringLiteral("FDECSOLIC2"), e));
    if (e) return e;
    // With both flags on no zone could be left to report, so the previous campaign is not opened.
    if (ic && ic2) return {};
    const QString zonas = ZonasICCampanaAnterior(Sesion.sDirDatosAnteriores, run.prompter, run.cifNif, ic, ic2);
    if (!zonas.isEmpty())
        run.prompter.message(QStringLiteral("Solicitante que solicitó ayuda ") + zonas +
                             QStringLiteral(" en la Campaña ") + QString::number(Product::kCampana - 1) +
                             QStringLiteral(" y no presenta solicitud en ") + QString::number(Product::kCampana) +
                             QStringLiteral(". Se informa de que debe mantener la actividad agraria."));
    return {};
}

Error MarcasCabecera(Ejecucion& run)
{
    // The parcels of "[Declaración de superficies]": those whose crop and variety are in the catalogues.
    Error e;
    const Ejecucion::Catalogos* catalogos = CatalogosCultivo(run, e);
    if (e) return e;
    const RowList p = run.datos.LeerLista(QStringLiteral("SELECT FPAGMEDPDR, FPAGPODA, FPAGCODPRD, FPAGCODVAR FROM "
                                                         "D00PAG WHERE FPAGCIFNIF = ? AND FPAGCODSOL = ?"),
                                          {run.cifNif, run.solicitud}, e);
    if (e) return e;
    // The tests index rows by the order of the SELECT: 0 FPAGMEDPDR, 1 FPAGPODA, 2 FPAGCODPRD, 3
    // FPAGCODVAR. A parcel counts only with a known crop that has at least one matching variety.
    const auto alguna = [&](const std::function<bool(const QVariantList&)>& cumple) {
        for (const QVariantList& f : p.rows())
            if (VariedadesDe(*catalogos, f[2], f[3]) > 0 && catalogos->cultivos.contains(f[2].toString()) && cumple(f))
                return true;
        return false;
    };
    const QString de1 = QStringLiteral("D00DE1");
    run.datos.Campo(de1, QStringLiteral("FDE1MEDPDR"),
                    alguna([](const QVariantList& f) { return Values::asFlag(f[0]); }) ? 1 : 0);
    // Unlike FDE1MEDPDR, which is written as 1 or 0, this mark and the next are only set; without
    // a matching parcel they keep what the buffer held.
    if (alguna([](const QVariantList& f) { return Values::asInteger(f[1]) == 1; }))
        run.datos.Campo(de1, QStringLiteral("FDE1DOCPOD"), 1);
    if (alguna([](const QVariantList& f) { return Values::asInteger(f[1]) == 2; }))
        run.datos.Campo(de1, QStringLiteral("FDE1DECAPR"), 1);
    return {};
}

bool ComunidadDeProvincia(cClaseDatosADO& datos, const QString& provincia, QString& comunidad, Error& e)
{
    const RowList prv =
        datos.LeerLista(QStringLiteral("SELECT FPRVCODCMA FROM M00PRV WHERE FPRVCODPRV = ?"), {provincia}, e);
    // `comunidad` is left untouched on false, and only `e` tells an unlisted province from a
    // failed read.
    if (e || prv.isEmpty()) return false;
    comunidad = Texto(prv, 0, "FPRVCODCMA");
    return true;
}

bool ComunidadDeProvincia(Ejecucion& run, const QString& provincia, QString& comunidad, Error& e)
{
    return ComunidadDeProvincia(run.datos, provincia, comunidad, e);
}

QString calculaComunidad(Ejecucion& run, const QList<SuperficieLugar>& provincias)
{
    Error e;
    const QString comunidad = calculaComunidad(run.datos, provincias, e);
    if (e) {
        run.informa(e, QStringLiteral("calculaComunidad"));
        return {};
    }
    return comunidad;
}

QString calculaComunidad(cClaseDatosADO& datos, const QList<SuperficieLugar>& provincias, Error& e)
{
    QStringList comunidades;
    QList<double> totales;
    QString ultima;
    // Clears what the caller's Error may still hold, since each check below takes any error for
    // its own.
    e = {};
    for (const SuperficieLugar& p : provincias) {
        QString cma;
        const bool hallada = ComunidadDeProvincia(datos, p.codigo, cma, e);
        if (e) return {};
        if (!hallada) continue;
        ultima = cma;
        int k = static_cast<int>(comunidades.indexOf(cma));
        if (k < 0) {
            comunidades.append(cma);
            totales.append(0);
            k = static_cast<int>(comunidades.size()) - 1;
        }
        // A community missing from M00CMA keeps its entry but gains no area.
        const RowList cmaFila = datos.LeerLista(QStringLiteral("SELECT 1 FROM M00CMA WHERE FCMACODIGO = ?"), {cma}, e);
        if (e) return {};
        if (!cmaFila.isEmpty()) totales[k] += p.sembrada;
    }
    QString elegida;
    double mejor = 0;
    // Starting from 0, a community without area is chosen only if it is the region's own. On a tie
    // the own one replaces the earlier, otherwise the first met stays: 10 and 10 with the second
    // as own gives the second.
    for (int k = 0; k < comunidades.size(); ++k)
        if (totales[k] > mejor || (totales[k] == mejor && comunidades[k] == Settings::codigoComunidad())) {
            mejor = totales[k];
            elegida = comunidades[k];
        }
    return elegida.isEmpty() ? ultima : elegida;
}

void Error962(Ejecucion& run, const RowList& lineas)
{
    const int cLineas = lineas.columnIndex(QLatin1String("FPAGLINAYU"));
    porLinea(run, lineas, "Error962", 962, [&](const RowList& l, int i, Error& e) {
        // Lines without K are let through first, which spares them a query. The lookup stops at
        // the parcel, so the enclosure number plays no part.
        if (!Values::asText(l.value(i, cLineas)).contains(QLatin1Char('K'))) return false;
        const RecintoRef r = RecintoDeFila(l, i);
        return run.datos
            .LeerLista(QStringLiteral("SELECT 1 FROM M00962 WHERE COD_PROV = ? AND COD_MUN = ? AND COD_POLIG = ? "
                                      "AND COD_PARC = ?"),
                       {r.provincia, r.municipio, r.poligono, r.parcela}, e)
            .isEmpty();
    });
}

void Error127(Ejecucion& run, const RowList& lineas)
{
    const int cPastos = lineas.columnIndex(QLatin1String("FPAGPASCOM"));
    const int cCultivo = lineas.columnIndex(QLatin1String("FPAGCODPRD"));
    const int cLineas = lineas.columnIndex(QLatin1String("FPAGLINAYU"));
    porLinea(run, lineas, "Error127", 127, [&](const RowList& l, int i, Error&) {
        // Both conditions must hold for a line with FPAGPASCOM: 059 with "AO" passes, 059 with "A"
        // and 001 with "AO" fail.
        return Values::asFlag(l.value(i, cPastos)) &&
               (!QStringLiteral("059-060-063").contains(Values::asText(l.value(i, cCultivo))) ||
                !Values::asText(l.value(i, cLineas)).contains(QLatin1Char('O')));
    });
}

void Error1060(Ejecucion& run, const RowList& lineas)
{
    const int cLineas = lineas.columnIndex(QLatin1String("FPAGLINAYU"));
    porLinea(run, lineas, "Error1060", 1060, [&](const RowList& l, int i, Error& e) {
        if (!Values::asText(l.value(i, cLineas)).contains(QLatin1Char('Q'))) return false;
        return run.datos
            .LeerLista(QStringLiteral("SELECT 1 FROM D00DCE WHERE FDCECIFNIF = ? AND FDCECODSOL = ? AND FDCENUMIMP = ? "
                                      "AND FDCENUMPA = ?"),
                       {run.cifNif, run.solicitud, Valor(l, i, "FPAGNUMIMP"), Valor(l, i, "FPAGNUMPA")}, e)
            .isEmpty();
    });
}

Error ControlesArables(Ejecucion& run, const RowList& lineas204)
{
    if (Error e = Errores310(run, lineas204)) return e;
    Errores314(run);
    if (run.totales.secanoArable) {
        Errores311(run);
        Errores312(run);
    }
    run.rotulo(QStringLiteral("Control del error 4050"));
    run.avanza();
    // Must come before control 31, which can switch FDECSOLIC and FDECSOLIC2 on from area; the
    // notice goes by the flags as they stood before that.
    if (Error e = AvisoICCampanaAnterior(run)) return e;
    run.rotulo(QStringLiteral("Control del error 31"));
    if (Error e = Errores31(run)) return e;
    return MarcasCabecera(run);
}

}  // namespace ResumenSuperficies
