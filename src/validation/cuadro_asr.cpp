/*
 * Fills the D00ASR columns from the sixteen boxes of the area matrix and then updates the row
 * once. The table kCasillas drives the loop: each entry gives the matrix row and the columns it
 * feeds, and its two flags change how the two regimes are combined. Box values are rounded to two
 * decimals before they are stored.
 */
#include "validation/cuadro_asr.h"

#include "shell/db/cclasedatosado.h"
#include "shell/text/funciones_numeros.h"
#include "shell/text/interaction.h"
#include "validation/ejecucion.h"

namespace ResumenSuperficies {

namespace {

// Columns of a box: dry, other and total; an empty name is not written. `juntos` puts both regimes in the dry
// column; `soloSecano` makes the total the dry value alone.
struct CasillaASR {
    // Row of CuadroASR used directly as an index, so it has to stay below the matrix's 17 rows.
    int casilla;
    const char* secano;
    const char* otro;
    const char* total;
    bool juntos = false;
    bool soloSecano = false;
};

const CasillaASR kCasillas[] = {
    {1, "fASRRPUSec", "fASRRPUReg", "fASRRPUTot"},    {2, "fASRCasSec", "fASRCasReg", "fASRCasTot"},
    {3, "FASRFOMCAS", "", "FASRFOMTOT", false, true}, {4, "fASRForSec", "fASRForReg", "fASRForTot"},
    {5, "fASRAlgSec", "fASRAlgReg", "fASRAlgTot"},    {6, "fASRAmbSec", "fASRAmbReg", "fASRAmbTot"},
    {7, "FASRAZUSEC", "FASRAZUReg", "FASRAZUTot"},    {8, "FASRRMZSEC", "FASRRMZREG", "FASRRMZTOT"},
    {9, "FASRFRTSEC", "FASRFRTREG", "FASRFRTTOT"},    {10, "FASRROTSEC", "FASRROTREG", "FASRROTTOT"},
    {11, "FASRCLESEC", "FASRCLEREG", "FASRCLETOT"},   {12, "FASRCTASEC", "FASRCTAREG", "FASRCTATOT"},
    {13, "fASROtrSec", "fASROtrReg", "fASROtrTot"},   {14, "FASRZMSEC", "", "FASRZMTOT", true},
    {15, "FASRZDSEC", "", "FASRZDTOT", true},         {16, "FASRALG2SEC", "FASRALG2REG", "FASRALG2Tot"},
};

double r2(double v) { return Funciones::Redondea(v, 2); }

}  // namespace

void ActualizaASR(cClaseDatosADO& datos, Prompter& prompter, const CuadroASR& cuadro)
{
    const QString t = QStringLiteral("D00ASR");
    for (const CasillaASR& c : kCasillas) {
        // The total adds the rounded parts, so it agrees with the columns written: 1.004 and 1.004
        // give 1.00 + 1.00 = 2.00. With `juntos` the raw sum 2.008 is rounded instead, giving
        // 2.01.
        const double seco = r2(cuadro[c.casilla][0]);
        const double otro = r2(cuadro[c.casilla][1]);
        if (c.juntos) {
            const double ambos = r2(cuadro[c.casilla][0] + cuadro[c.casilla][1]);
            datos.Campo(t, QLatin1String(c.secano), ambos);
            datos.Campo(t, QLatin1String(c.total), ambos);
            continue;
        }
        datos.Campo(t, QLatin1String(c.secano), seco);
        // Box 3 has no column here, and its `soloSecano` keeps the other regime out of the total
        // too.
        if (*c.otro) datos.Campo(t, QLatin1String(c.otro), otro);
        datos.Campo(t, QLatin1String(c.total), c.soloSecano ? seco : r2(seco + otro));
    }
    datos.Campo(t, QStringLiteral("fASRRetCop"), 0);
    if (Error e = datos.Actualizar(t, false)) prompter.reportError(e.at(kModulo, QStringLiteral("ActualizaASR")));
}

}  // namespace ResumenSuperficies
