/*
 * Checks an application's lines in groups and then as a whole: sown against SIGPAC area per
 * enclosure, areas and conditions per parcel, and lastly totals, minimum areas and sub-measures.
 * The line set is only read, and findings leave through SacaError or SacaSinUbicacion. Two helpers
 * walk the enclosure and parcel groups for several checks, which hand them the condition a line
 * must meet. The run-wide checks take no lines: they read the totals, the accumulator and the
 * header held in the run, so those must be filled beforehand. A returned Error means a read
 * failed, not that a finding was written.
 */
#include "validation/controles_declaracion.h"

#include "shell/db/cclasedatosado.h"
#include "shell/db/cclasedatosdao.h"
#include "shell/text/settings.h"
#include "shell/text/funciones_numeros.h"
#include "shell/text/interaction.h"
#include "shell/text/spanish_text.h"
#include "shell/text/value_readers.h"
#include "validation/recorrido.h"
#include "validation/saca_error.h"

namespace ResumenSuperficies {

namespace {

bool tieneLetra(const RowList& l, int fila, QChar letra) { return Texto(l, fila, "FPAGLINAYU").contains(letra); }

// Locates a finding at the form and parcel of the given row. The two field pairs run in opposite
// order: n1 is the form and n2 the parcel, but k2 is the form and k1 the parcel.
Hallazgo enParcela(long codigo, const RowList& l, int fila, bool familiaA)
{
    Hallazgo h;
    h.codigo = codigo;
    const int impreso = static_cast<int>(Values::asInteger(Valor(l, fila, "FPAGNUMIMP")));
    const int parcela = static_cast<int>(Values::asInteger(Valor(l, fila, "FPAGNUMPA")));
    if (familiaA) {
        h.n1 = impreso;
        h.n2 = parcela;
    } else {
        h.k2 = impreso;
        h.k1 = parcela;
    }
    return h;
}

// Per enclosure group: the sums of the qualifying lines and whether any line qualified, against the SIGPAC area
// when the use is in the list.
struct SumaRecinto {
    // Receives a row index into the line set, not a position within the group.
    std::function<bool(int)> cuenta;
    // Use codes joined by "-", searched as plain text.
    const char* usos;
    long codigo;
    // Whether the sum is rounded to two decimals before it is compared; the lines themselves are
    // added unrounded.
    bool redondeaSuma;
};

// Takes several sums in one pass so that the SIGPAC record is read once per enclosure, however
// many codes are tested on it. Findings come out by enclosure, and within one in the order of the
// list.
Error porRecinto(Ejecucion& run, const RowList& l, const QList<SumaRecinto>& sumas)
{
    if (!run.sigpac) return {};  // every enclosure is skipped unread
    for (const auto& [desde, hasta] : GruposPorRecinto(l)) {
        QList<double> total(sumas.size(), 0.0);
        // Kept apart from the total because a qualifying line may have area 0. Without it, an
        // enclosure with no qualifying line and a SIGPAC area of 0 would pass 0 >= 0 and be
        // reported.
        QList<bool> alguna(sumas.size(), false);
        for (int i = desde; i < hasta; ++i)
            for (int s = 0; s < sumas.size(); ++s)
                if (sumas[s].cuenta(i)) {
                    total[s] += Values::asNumber(Valor(l, i, "FPACSUPSEM"));
                    alguna[s] = true;
                }
        const RecintoRef r = RecintoDeFila(l, desde);
        Error e;
        // Must come before SuperficieSigpac and UsoSigpac, which get only the run and read the
        // record from there. False without an error skips just this enclosure; an error ends the
        // check.
        if (!LeeSigpac(run, r, e)) {
            if (e) return e;
            continue;
        }
        const double sigpac = SuperficieSigpac(run);
        const QString uso = UsoSigpac(run);
        for (int s = 0; s < sumas.size(); ++s) {
            // Doubles add 0.1 and 0.7 to 0.7999999999999999; rounded, that sum reaches a SIGPAC
            // area of 0.8.
            const double suma = sumas[s].redondeaSuma ? Funciones::Redondea(total[s], 2) : total[s];
            // An empty use is ruled out first, since contains() finds an empty text in any list.
            // Equality counts: 1.25 sown on 1.25 of SIGPAC area is a finding.
            if (alguna[s] && !uso.isEmpty() && QLatin1String(sumas[s].usos).contains(uso) && suma >= sigpac)
                SacaError(run, HallazgoEnRecinto(sumas[s].codigo, r));
        }
    }
    return {};
}

// Once per parcel, when any of its lines meets the condition.
void porParcela(Ejecucion& run, const RowList& l, long codigo, const std::function<bool(int)>& cumple)
{
    for (const auto& [desde, hasta] : GruposPorParcela(l))
        for (int i = desde; i < hasta; ++i)
            if (cumple(i)) {
                SacaError(run, enParcela(codigo, l, desde, true));
                break;
            }
}

}  // namespace

// Compares the parcel's declared area with the sum of its sown areas. The declared area and the
// aid letters are taken from the first row of the group, the sown areas from all its rows. A
// parcel can get both 57 and 115.
void Errores115(Ejecucion& run, const RowList& l)
{
    run.rotulo(QStringLiteral("Control del error 115"));
    const int cParcela = l.columnIndex(QLatin1String("FPAGSUPPA"));
    const int cSembrada = l.columnIndex(QLatin1String("FPACSUPSEM"));
    const int cLineas = l.columnIndex(QLatin1String("FPAGLINAYU"));
    for (const auto& [desde, hasta] : GruposPorParcela(l)) {
        const double declarada = RedondeaPar(Values::asNumber(l.value(desde, cParcela)), 2);
        double suma = 0;
        for (int i = desde; i < hasta; ++i) suma += RedondeaPar(Values::asNumber(l.value(i, cSembrada)), 2);
        if (Values::asText(l.value(desde, cLineas)).isEmpty()) SacaError(run, enParcela(57, l, desde, false));
        // Compared as whole hundredths, so binary residue gives no finding: 0.1 + 0.2 against a
        // declared 0.3 is 30 against 30, while 0.31 declared would give 115.
        if (qRound64(RedondeaPar(suma, 2) * 100) != qRound64(declarada * 100))
            SacaError(run, enParcela(115, l, desde, false));
    }
}

Error Errores3100(Ejecucion& run, const RowList& l)
{
    // Crop and variety run together as one key: crop 121 with variety "..." gives "121...". The
    // dots are literal characters, not wildcards.
    const auto cultivoVariedad = [&](int i) { return Texto(l, i, "FPAGCODPRD") + Texto(l, i, "FPAGCODVAR"); };
    return porRecinto(run, l,
                      {{[&](int i) {
                            return tieneLetra(l, i, QLatin1Char('U')) &&
                                   QStringLiteral("105100-108100-108102-111100-121...").contains(cultivoVariedad(i));
                        },
                        "FF-VF-CF", 3100, false},
                       {[&](int i) {
                            return tieneLetra(l, i, QLatin1Char('U')) &&
                                   QStringLiteral("117-102").contains(Texto(l, i, "FPAGCODPRD"));
                        },
                        "FV-CV-VF", 3102, false}});
}

// The enclosure comparison for lines with letter H, with its sum rounded first, unlike 3100 and
// 3102.
Error Errores816(Ejecucion& run, const RowList& l)
{
    return porRecinto(run, l,
                      {{[&](int i) {
                            return tieneLetra(l, i, QLatin1Char('H')) &&
                                   QStringLiteral("104-134-135-112-125").contains(Texto(l, i, "FPAGCODPRD"));
                        },
                        "FL-FV-CS-FF", 816, true}});
}

void Errores130(Ejecucion& run, const RowList& l)
{
    const int cMedida = l.columnIndex(QLatin1String("FPAGMEDPDR"));
    const int cProvincia = l.columnIndex(QLatin1String("FPACCODPRV"));
    porParcela(run, l, 130, [&](int i) {
        return Values::asInteger(l.value(i, cMedida)) == 1 &&
               Settings::esProvinciaRegion(Values::asText(l.value(i, cProvincia)));
    });
}

void Errores7901(Ejecucion& run, const RowList& l)
{
    const int cLineas = l.columnIndex(QLatin1String("FPAGLINAYU"));
    const int cProvincia = l.columnIndex(QLatin1String("FPACCODPRV"));
    porParcela(run, l, 7901, [&](int i) {
        return Values::asText(l.value(i, cLineas)).contains(QLatin1Char('V')) &&
               Settings::esProvinciaRegion(Values::asText(l.value(i, cProvincia)));
    });
}

// Runs 3100 and 3102, 816, 130 and 7901 in that order; a failed read stops the rest. 7901 runs
// only when the D00DE1 row exists and its FDE1COMREM is 0, so an application without that row ends
// here without error.
Error ControlesRecintoYParcela(Ejecucion& run, const RowList& lineas)
{
    run.rotulo(QStringLiteral("Control del error 3100"));
    if (Error e = Errores3100(run, lineas)) return e;
    if (Error e = Errores816(run, lineas)) return e;
    Errores130(run, lineas);
    Error e;
    if (run.datos.LeerFila(QStringLiteral("D00DE1"), QStringLiteral("FDE1CIFNIF = ? AND FDE1CODSOL = ?"),
                           {run.cifNif, run.solicitud}, e) &&
        Values::asInteger(run.datos.Campo(QStringLiteral("D00DE1"), QStringLiteral("FDE1COMREM"))) == 0)
        Errores7901(run, lineas);
    return e;
}

// Only warns: it writes no finding and returns nothing that could stop the run. The first line
// that meets all three conditions shows the message, and the return keeps it from being repeated.
void AvisoCAPSolicitadaCero(Ejecucion& run, const RowList& l)
{
    const int cCultivo = l.columnIndex(QLatin1String("FPAGCODPRD"));
    const int cSolicitada = l.columnIndex(QLatin1String("FPACSUPSOL"));
    const int cAlegacion = l.columnIndex(QLatin1String("FPCAALESIG"));
    for (int i = 0; i < l.rowCount(); ++i) {
        const QString cultivo = Values::asText(l.value(i, cCultivo));
        if (Values::asNumber(l.value(i, cSolicitada)) == 0 &&
            (cultivo == QLatin1String("059") || cultivo == QLatin1String("060")) &&
            Values::asFlag(l.value(i, cAlegacion))) {
            run.prompter.message(QStringLiteral(
                "Ha solicitado cultivo 059 o 060 en alguna parcela agrícola que contiene recintos con alegación al "
                "SIGPAC y su superficie solicitada es cero. Revise los datos del recinto SIG en el Mantenimiento de "
                "solicitantes."));
            return;
        }
    }
}

void RedondeaTotalesCultivos(Ejecucion& run)
{
    run.rotulo(QStringLiteral("Totalizando RO fija y libre, y RV"));
    Totales& t = run.totales;
    // The pointers reach into run.totales, so the rounded values replace the originals for
    // whatever reads them next.
    for (double* v : {&t.supFruCas, &t.supSecCas, &t.supLineaW, &t.supForestal9x, &t.supForestal05, &t.supForestal0910})
        *v = Funciones::Redondea(*v, 2);
    run.avanza();
}

void Errores961y3015(Ejecucion& run)
{
    const auto fila = [&](int n) { return run.totales.cuadroASR[n][0] + run.totales.cuadroASR[n][1]; };
    const double algodon = fila(5);
    if (algodon > 0 && algodon < 0.1) SacaSinUbicacion(run, 961);
    const double pagoUnico = fila(1);
    if (pagoUnico > 0 && pagoUnico < 0.1) SacaSinUbicacion(run, 3015);
}

// Reports 72000 for an accumulated area below the minimum its [Control SMA] row sets. An area
// equal to the minimum passes, and a key without a row is not checked.
Error ControlSobreSuperficieMinima(Ejecucion& run)
{
    if (run.acumuladorSMA.isEmpty()) return {};
    Error e;
    const RowList sma = run.datos.EjecutaQuery(QStringLiteral("[Control SMA]"), e);
    if (e) return e;
    // The accumulator keeps its keys in the order they first appeared.
    for (const QString& clave : run.acumuladorSMAOrden) {
        const double area = run.acumuladorSMA.value(clave);
        for (int i = 0; i < sma.rowCount(); ++i) {
            if (Texto(sma, i, "FSMACOD") != clave) continue;
            const double minima = Values::asNumber(Valor(sma, i, "FSMASUPMIN"));
            if (area < minima) {
                Hallazgo h;
                h.codigo = 72000;
                h.texto = SpanishText::format(minima, QStringLiteral("#,##0.00"));
                // Removes every capital S from the text, not just a leading one.
                h.texto2 = Texto(sma, i, "FSMAMED").remove(QLatin1Char('S'));
                const QString cultivo = Texto(sma, i, "FSMAPRD");
                h.texto3 = cultivo.isEmpty() ? QString() : QStringLiteral(" (") + cultivo + QStringLiteral(")");
                SacaError(run, h);
            }
            // Only the first row with the key decides, even if a later one has a higher minimum.
            break;
        }
    }
    return {};
}

// Reports a sub-measure that the header requests but for which the application has no D00DAP row
// of the matching type. With FDECSOLSM5 set and no row of type "2", the finding is 73000 with
// "SM5" and "Arroz".
Error Errores73000(Ejecucion& run)
{
    // The run's own header, as control 31 left it: a sub-measure it switched on is checked in this run already.
    cClaseDatosADO& d = run.datos;
    Error e;
    static const struct {
        const char* bandera;
        const char* tipo;
        const char* medida;
        const char* cultivo;
    } kSubmedidas[] = {{"FDECSOLSM5", "2", "SM5", "Arroz"},
                       {"FDECSOLSM7", "3", "SM7", "Olivar"},
                       {"FDECSOLS13", "4", "SM13", "Alfalfa"},
                       {"FDECSOLS16", "5", "SM16", "Remolacha"}};
    for (const auto& s : kSubmedidas) {
        const bool pedida = Values::asFlag(d.Campo(QStringLiteral("D00DEC"), QLatin1String(s.bandera), e));
        // Tested before the flag is used, so a failed read is not taken for a sub-measure that was
        // not requested.
        if (e) return e;
        if (!pedida) continue;
        const RowList grupo =
            d.LeerLista(QStringLiteral("SELECT 1 FROM D00DAP WHERE FDAPCIFNIF = ? AND FDAPCODSOL = ? AND FDAPTIPO = ?"),
                        {run.cifNif, run.solicitud, QLatin1String(s.tipo)}, e);
        if (e) return e;
        if (grupo.isEmpty()) SacaSinUbicacion(run, 73000, 0, QLatin1String(s.medida), QString::fromUtf8(s.cultivo));
    }
    return {};
}

}  // namespace ResumenSuperficies
