/*
 * Checks the entitlement and aid boxes of an application and raises findings tied to no parcel.
 * The entitlement rules combine the ticked boxes of the DER row with whether certain queries
 * return rows, and ErroresDerechos reports a failure instead of passing it on.
 * Errores31SinParcelas works from a table of aid flags and hands its error to the caller. Both
 * raise their findings through sacaSinUbicacion.
 */
#include "validation/derechos.h"

#include "shell/db/cclasedatosado.h"
#include "shell/text/interaction.h"
#include "shell/text/value_readers.h"
#include "validation/saca_error.h"

namespace ResumenSuperficies {

namespace {

// Only the code and subcode are set; the location fields keep the defaults of Hallazgo.
void sacaSinUbicacion(Ejecucion& run, long codigo, int subcodigo = 0)
{
    Hallazgo h;
    h.codigo = codigo;
    h.subcodigo = subcodigo;
    SacaError(run, h);
}

Error derechos(Ejecucion& run)
{
    cClaseDatosADO& d = run.datos;
    d.ParamQuery(QStringLiteral("[CIFNIF]"), run.cifNif);
    d.ParamQuery(QStringLiteral("[Solicitud]"), run.solicitud);
    Error e;
    // Once a query has failed, later calls return an empty list without querying. Several reads
    // can therefore share one test of `e`, but that test must come before an empty list is taken
    // to mean "no rows".
    const auto consulta = [&](const char* nombre) { return e ? RowList() : d.EjecutaQuery(QLatin1String(nombre), e); };
    const RowList der = consulta("[Consulta Linea DER]");
    if (e) return e;
    if (der.isEmpty()) return {};
    const auto casilla = [&](const char* campo) { return Values::asFlag(der.value(QLatin1String(campo))); };
    const bool a2 = casilla("FSOLDERPAR");
    const bool b1 = casilla("FSOLTODUGM");
    const bool b2 = casilla("FSOLTODSUP");
    const bool b3 = casilla("FSOLPARSUP");

    const RowList conSuperficie = consulta("[Consulta linea DED B3]");
    const RowList conUGM = consulta("[Derechos con UGM]");
    const RowList conFrutal = consulta("[Parcelas agricolas RPU con Frutal]");
    if (e) return e;

    // B1 and B2 are contradicted by rows that exist, while 3030 and 3031 below are raised by rows
    // that are absent.
    if (b1 && !conSuperficie.isEmpty()) sacaSinUbicacion(run, 3025);
    if (b2 && !conUGM.isEmpty()) sacaSinUbicacion(run, 3026);
    if (!b1 && !b2 && !b3) {
        const RowList dg = consulta("[Consulta Linea DG]");
        if (e) return e;
        if (!dg.isEmpty() && Values::asFlag(dg.value(QStringLiteral("FDECPUNICO"))) && conFrutal.isEmpty())
            sacaSinUbicacion(run, 3027);
    }
    if ((b2 || b3) && conFrutal.isEmpty()) sacaSinUbicacion(run, 3030);
    if (b3 && conSuperficie.isEmpty()) sacaSinUbicacion(run, 3031);
    if (b3 && a2) {
        const RowList todos = consulta("[Consulta linea DED]");
        if (e) return e;
        const int tipo = todos.columnIndex(QStringLiteral("FDERTIPDER"));
        const int justifica = todos.columnIndex(QStringLiteral("FDERJUSSUP"));
        int porSuperficie = 0, porUGM = 0;
        for (const QVariantList& f : todos.rows()) {
            // Type 3 rows alone count, split by FDERJUSSUP. Two rows with the flag and none
            // without give 2 and 0, so 3032 is raised; having no type 3 row raises it as well.
            if (Values::asInteger(f.value(tipo)) != 3) continue;
            ++(Values::asFlag(f.value(justifica)) ? porSuperficie : porUGM);
        }
        if (porSuperficie == 0 || porUGM == 0) sacaSinUbicacion(run, 3032);
    }
    if (b1 || b3) {
        const RowList pgr = consulta("[Explotaciones en PGR]");
        if (e) return e;
        if (pgr.isEmpty()) run.prompter.message(kAvisoDerechosSinPGR, Icon::Information);
    }
    return {};
}

}  // namespace

void ErroresDerechos(Ejecucion& run)
{
    if (Error e = derechos(run)) run.informa(e, QStringLiteral("ErroresDerechos"));
}

Error Errores31SinParcelas(Ejecucion& run)
{
    // Each pair is a flag column of D00DEC and the subcode that error 31 takes when the flag is
    // set.
    static const std::pair<const char*, int> kAyudas[] = {
        {"FDECFRUCAS", 48}, {"FDECSECCAS", 75}, {"FDECALGODO", 5},  {"FDECPAGALG", 7},  {"FDECPAGAZU", 6},
        {"FDECROTSEC", 41}, {"FDECCALLEG", 43}, {"FDECCALTAB", 12}, {"FDECSOLMF", 18},  {"FDECSOLSM3", 55},
        {"FDECSOLSM4", 56}, {"FDECSOLSM5", 57}, {"FDECSOLSM7", 58}, {"FDECSOLS9A", 59}, {"FDECSOLS9B", 60},
        {"FDECSOLS12", 79}, {"FDECSOLS14", 72}, {"FDECSOLP14", 73}, {"FDECSOLS13", 61}, {"FDECSOLS16", 62},
        {"FDECFOR1", 63},   {"FDECFOR2", 64}};
    Error e;
    const auto marca = [&](const char* tabla, const char* campo) {
        return e ? false : Values::asFlag(run.datos.Campo(QLatin1String(tabla), QLatin1String(campo), e));
    };
    for (const auto& [campo, subcodigo] : kAyudas) {
        const bool pedida = marca("D00DEC", campo);
        if (e) return e;
        if (pedida) sacaSinUbicacion(run, 31, subcodigo);
    }
    // D00SOL is read only if FDECPUNICO is set. A failure in that second read returns false, which
    // the negation turns into true, so `e` has to be tested before pagoUnico is used.
    const bool pagoUnico = marca("D00DEC", "FDECPUNICO") && !marca("D00SOL", "FSOLTODUGM");
    if (e) return e;
    if (pagoUnico) sacaSinUbicacion(run, 31, 66);
    return {};
}

}  // namespace ResumenSuperficies
