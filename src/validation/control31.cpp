/*
 * Sets the aid flags of the D00DEC header against the areas already added up in the run. Each
 * entry of ParesAyuda is joined by its position to a total in TotalPar: a flag without area
 * becomes a finding 31 under the entry's subcode, and area without a flag switches the flag on in
 * the buffer. Errores31 walks the pairs in order and rereads the buffer on each pass, so flags
 * switched on early count later. FDECPUNICO, FDECSUBROG and FDECSOLPAC are settled after the loop.
 * The totals and measures must be complete before the call.
 */
#include "validation/control31.h"

#include "shell/db/cclasedatosado.h"
#include "shell/db/funciones_solicitud.h"
#include "shell/text/interaction.h"
#include "shell/text/value_readers.h"
#include "validation/recorrido.h"

namespace ResumenSuperficies {

namespace {

const QString kDEC = QStringLiteral("D00DEC");

// Read through the Error overload of Campo; the result means nothing until the caller has checked
// `e`.
bool marcada(Ejecucion& run, const char* bandera, Error& e)
{
    return Values::asFlag(run.datos.Campo(kDEC, QLatin1String(bandera), e));
}

void enciende(Ejecucion& run, const char* bandera) { run.datos.Campo(kDEC, QLatin1String(bandera), 1); }
void apagaNinguna(Ejecucion& run) { run.datos.Campo(kDEC, QStringLiteral("FDECNINGUN"), 0); }

// Adds the two cells of one row; `fila` indexes cuadroASR unchecked, so it must be an existing
// row.
double asr(const Ejecucion& run, int fila) { return run.totales.cuadroASR[fila][0] + run.totales.cuadroASR[fila][1]; }

}  // namespace

// The position of an entry is its contract: TotalPar picks the area by it, and Errores31 treats
// positions 5, 8, 14 and 20 specially. Inserting or moving an entry means renumbering both; the
// subcodes play no part in the matching.
const QList<ParAyuda>& ParesAyuda()
{
    static const QList<ParAyuda> kPares = {
        {"FDECALGODO", 5, false, false},  {"FDECPAGALG", 7, false, false},  {"FDECROTSEC", 41, false, false},
        {"FDECCALLEG", 43, false, false}, {"FDECCALTAB", 12, false, false}, {"FDECFORRAJ", 3, false, false},
        {"FDECFRUCAS", 48, false, false}, {"FDECSECCAS", 75, false, false}, {"FDECPAGAZU", 6, false, false},
        {"FDECFOR1", 63, false, false},   {"FDECFOR2", 64, false, false},   {"FDECFOR3", 65, false, false},
        {"FDECSOLMF", 18, true, false},   {"FDECSOLSM3", 55, true, false},  {"FDECSOLSM4", 56, true, false},
        {"FDECSOLSM5", 57, true, false},  {"FDECSOLSM7", 58, true, false},  {"FDECSOLS9A", 59, true, false},
        {"FDECSOLS9B", 60, true, false},  {"FDECSOLS12", 79, true, false},  {"FDECSOLS14", 72, true, false},
        {"FDECSOLP14", 73, true, false},  {"FDECSOLS13", 61, true, false},  {"FDECSOLIC", 76, false, true},
        {"FDECSOLIC2", 77, false, true}};
    return kPares;
}

// An `orden` outside 0 to 24 gives 0, which Errores31 would read as no area.
double TotalPar(const Ejecucion& run, int orden)
{
    const Totales& t = run.totales;
    const TotalesMedidas& m = run.medidas;
    switch (orden) {
    case 0: return asr(run, 5);
    case 1: return asr(run, 16);
    case 2: return asr(run, 10);
    case 3: return asr(run, 11);
    case 4: return asr(run, 12);
    case 5: return t.supForrajes;
    case 6: return t.supFruCas;
    case 7: return t.supSecCas;
    case 8: return t.supLineaW;
    case 9: return t.supForestal9x;
    case 10: return t.supForestal05;
    case 11: return t.supForestal0910;
    case 12: return m.m21;
    case 13: return m.s3;
    case 14: return m.s4;
    case 15: return m.s5;
    case 16: return m.s7;
    case 17: return m.s9;   // FDECSOLS9A goes with measure "S9"
    case 18: return m.m9A;  // FDECSOLS9B with "9A"
    case 19: return m.m12;
    case 20: return m.m14;  // with "PV" as well, below
    case 21: return m.pv;
    case 22: return m.sa;  // FDECSOLS13 with "SA"
    // pv also backs pair 20: with m14 at 0 and pv at 2.5, both FDECSOLS14 and FDECSOLP14 are
    // switched on.
    case 23: return t.supZM;
    case 24: return t.supZD;
    default: return 0;
    }
}

Error Errores31(Ejecucion& run)
{
    Error e;
    const QList<ParAyuda>& pares = ParesAyuda();
    for (int i = 0; i < pares.size(); ++i) {
        const ParAyuda& p = pares[i];
        const bool puesta = marcada(run, p.bandera, e);
        if (e) return e;
        // Pair 21 reads two totals: either gives area.
        const bool sinArea = i == 20 ? TotalPar(run, 20) == 0 && run.medidas.pv == 0 : TotalPar(run, i) == 0;
        // Not the plain opposite of sinArea: a negative total is neither, so it gives no finding
        // and switches nothing on.
        const bool conArea = i == 20 ? TotalPar(run, 20) > 0 || run.medidas.pv > 0 : TotalPar(run, i) > 0;
        if (puesta && sinArea) {
            SacaSinUbicacion(run, 31, p.subcodigo);
        } else if (!puesta && conArea) {
            enciende(run, p.bandera);
            if (p.activaAmbiental)
                enciende(run, "FDECSOLAMB");
            else if (!p.sinEfecto)
                apagaNinguna(run);
        }
        if (i == 5 && marcada(run, "FDECPAGEXP", e) && run.totales.supForrajes == 0)
            run.prompter.message(
                QStringLiteral("Ha solicitado ayuda para compensar desventajas específicas que afectan a los "
                               "agricultores ") +
                QStringLiteral("que mantienen vacas nodrizas (Art. 68) y no tiene superficie forrajera. Debe tener "
                               "menos de 15 UGM ") +
                QStringLiteral("para percibir la ayuda."));
        if (i == 8 && marcada(run, "FDECSOLS16", e)) {
            enciende(run, "FDECREMAZU");
            apagaNinguna(run);
        }
        // Pairs 13 and 14 have both been settled by now, so the notice also appears for flags just
        // switched on from area.
        if (i == 14 && (marcada(run, "FDECSOLSM3", e) || marcada(run, "FDECSOLSM4", e)))
            run.prompter.message(QStringLiteral("El solicitante debe tener inscritas todas las parcelas solicitadas "
                                                "de ayuda SM3 y/o SM4 en una entidad certificadora reconocida."));
        if (e) return e;
    }

    cClaseDatosADO& d = run.datos;
    d.ParamQuery(QStringLiteral("[CIFNIF]"), run.cifNif);
    d.ParamQuery(QStringLiteral("[Solicitud]"), run.solicitud);
    const RowList conFrutal = d.EjecutaQuery(QStringLiteral("[Parcelas agricolas RPU con Frutal]"), e);
    if (e) return e;
    const bool pagoUnico = marcada(run, "FDECPUNICO", e);
    if (e) return e;
    if (pagoUnico && conFrutal.isEmpty() &&
        !Values::asFlag(d.Campo(QStringLiteral("D00SOL"), QStringLiteral("FSOLTODUGM"))))
        SacaSinUbicacion(run, 31, 66);
    else if (!pagoUnico && !conFrutal.isEmpty())
        enciende(run, "FDECPUNICO");

    // One direction only: subrogated area switches the flag on, but a flag without area gives no
    // finding.
    if (!marcada(run, "FDECSUBROG", e) && run.medidas.subrogada > 0) enciende(run, "FDECSUBROG");
    if (e) return e;
    // Asked after all the switching above; FDECSOLPAC is then written either way, 1 or 0.
    const bool hayAyudas = Funciones::HayAyudasSolicitadas(d, e);
    if (e) return e;
    d.Campo(kDEC, QStringLiteral("FDECSOLPAC"), hayAyudas ? 1 : 0);
    run.avanza();
    run.avanza();
    return {};
}

}  // namespace ResumenSuperficies
