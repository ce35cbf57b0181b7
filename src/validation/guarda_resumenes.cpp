/*
 * Builds the total rows of an application's area summaries and stores the summaries in the
 * database. Both public total functions hand their column names to sumaRegimen, which adds up the
 * matching rows of a ConjuntoResumen owned by the caller and appends one more. SalvaRecordset
 * writes whatever rows the summary holds at that moment, so the totals have to be appended before
 * it runs.
 */
#include "validation/guarda_resumenes.h"

#include "shell/db/cclasedatosado.h"
#include "shell/text/funciones_numeros.h"
#include "shell/text/interaction.h"
#include "shell/text/value_readers.h"

namespace ResumenSuperficies {

namespace {

// The totals of one summary: its regime and RegPro columns and the numeric columns summed.
void sumaRegimen(ConjuntoResumen& r, const QString& regimen, const QString& cRegimen, const QString& cRegPro,
                 const QStringList& numericos, const Settings::CodigosTotales& totales)
{
    // "A" picks its rows by the "T" mark that the "S" and "R" runs leave, so it must come after
    // them, and only once: its own row gets the same mark and a second run would count it too.
    // With S at 12.50 and R at 7.25, A gives 19.75.
    const bool general = regimen == QLatin1String("A");
    QList<double> sumas(numericos.size(), 0.0);
    bool alguna = false;
    for (int i = 0; i < r.numFilas(); ++i) {
        const bool entra = general ? Values::asText(r.valor(i, cRegPro)) == QLatin1String("T")
                                   : Values::asText(r.valor(i, cRegimen)) == regimen;
        if (!entra) continue;
        alguna = true;
        for (int c = 0; c < numericos.size(); ++c)
            sumas[c] = Funciones::Redondea(sumas[c] + Values::asNumber(r.valor(i, numericos.at(c))), 2);
    }
    if (!alguna) return;
    // The row is added once the sums are complete, so the loop above does not meet the total it is
    // building.
    const int fila = r.buscaOCrea({regimen, totales.provincia, totales.municipio}, {});
    r.pon(fila, cRegPro, QStringLiteral("T"));
    for (int c = 0; c < numericos.size(); ++c) r.pon(fila, numericos.at(c), sumas.at(c));
}

}  // namespace

ConjuntoResumen NuevoResumenREI()
{
    return ConjuntoResumen({QStringLiteral("fREISecReg"), QStringLiteral("fREICodPrd"), QStringLiteral("fREICodPrv"),
                            QStringLiteral("fREICodMun"), QStringLiteral("fREITotal"), QStringLiteral("fREISupSem"),
                            QStringLiteral("fREIEuros"), QStringLiteral("fREIImpTM"), QStringLiteral("fREIImpHa"),
                            QStringLiteral("fREIRendim")},
                           5);
}

bool SalvaRecordset(cClaseDatosADO& datos, Prompter& prompter, const QString& cifNif, int solicitud,
                    const ConjuntoResumen& resumen, const QString& tabla)
{
    if (resumen.numFilas() == 0) return true;
    // A table whose name ends in REM gets fREMCifNif and fREMCodSol. The summary's own column
    // names are used unchanged, so the table must have them too.
    const QString sufijo = tabla.right(3);
    const QString cCif = QStringLiteral("f") + sufijo + QStringLiteral("CifNif");
    const QString cSol = QStringLiteral("f") + sufijo + QStringLiteral("CodSol");
    const Error e = datos.EnTransaccion([&]() -> Error {
        for (const QVariantList& fila : resumen.filas()) {
            datos.Campo(tabla, cCif, cifNif);
            datos.Campo(tabla, cSol, solicitud);
            for (int c = 0; c < resumen.columnas().size(); ++c)
                datos.Campo(tabla, resumen.columnas().at(c), fila.at(c));
            if (Error x = datos.Nuevo(tabla, false)) return x;
        }
        return {};
    });
    if (!e) return true;
    Error informe = e;
    prompter.reportError(informe.at(kModulo, QStringLiteral("SalvaRecordset")));
    return false;
}

void SumaMunicipios(const QString& regimen, ConjuntoResumen& reM, const Settings::CodigosTotales& totales)
{
    sumaRegimen(reM, regimen, QStringLiteral("fREMSecReg"), QStringLiteral("fREMRegPro"),
                {QStringLiteral("FREMSupPac"), QStringLiteral("FREMSCOPL"), QStringLiteral("FREMSRO"),
                 QStringLiteral("FREMSRV"), QStringLiteral("FREMSupFor")},
                totales);
}

void SumaMunicipiosAMB(const QString& regimen, ConjuntoResumen& rMA, const Settings::CodigosTotales& totales)
{
    // Every column from the fifth on is summed, so a numeric column added at the end gets its
    // total without a change here, while the first four must stay the ones that are not summed.
    QStringList numericos = rMA.columnas().mid(4);
    sumaRegimen(rMA, regimen, QStringLiteral("FRMASecReg"), QStringLiteral("FRMARegPro"), numericos, totales);
}

double ImporteAyudasSuperficie(const ConjuntoResumen& reI)
{
    for (int i = 0; i < reI.numFilas(); ++i)
        if (Values::asText(reI.valor(i, QStringLiteral("fREITotal"))) == QLatin1String("AT"))
            return Values::asNumber(reI.valor(i, QStringLiteral("fREIEuros")));
    return 0;
}

}  // namespace ResumenSuperficies
