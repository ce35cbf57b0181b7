/*
 * Readies an application for validation: it renumbers parcels, deletes the results of the previous
 * run and fills in missing ASR lists. Writes that belong together go into one transaction or
 * return point, so that a failure undoes them together. CompletarCuadrosASR() works through the
 * row buffers of the data object and loads the parcel and then its crop before CuadroASRParcela()
 * computes the list.
 */
#include "validation/preparacion.h"

#include "shell/db/cuadro_asr.h"
#include "declaration/numeracion.h"
#include "shell/db/cclasedatosado.h"
#include "shell/text/value_readers.h"

namespace ResumenSuperficies {

void Renumerando(Ejecucion& run)
{
    // Within the run's transaction a renumbering that fails is undone alone, and the run goes on.
    if (Error e = run.datos.EnPuntoDeRetorno([&] {
            return Declaracion::RenumeraParcelas(run.datos, run.cifNif, run.solicitud, kPrimeraParcelaModificada);
        }))
        run.informa(e, QStringLiteral("Renumerando"));
}

Error BorrarHallazgosValidacion(cClaseDatosADO& datos, const QString& cifNif, int solicitud)
{
    return datos.Ejecutar(
        QStringLiteral("DELETE FROM D00ERR WHERE FERRCIFNIF = ? AND FERRCODSOL = ? AND FERRTIPERR = 'S'"), false,
        {cifNif, solicitud});
}

Error BorrarResultadosValidacion(cClaseDatosADO& datos, const QString& cifNif, int solicitud)
{
    return datos.EnTransaccion([&]() -> Error {
        if (Error e = BorrarHallazgosValidacion(datos, cifNif, solicitud)) return e;
        for (const char* codigo : {"REM", "RBA", "REC", "RER", "REI", "RIP", "RMA"}) {
            const QString c = QLatin1String(codigo);
            // One argument fills all three %1 places: "REM" gives T00REM with FREMCIFNIF and
            // FREMCODSOL. A code added to the list needs a table that follows this naming.
            if (Error e =
                    datos.Ejecutar(QStringLiteral("DELETE FROM T00%1 WHERE F%1CIFNIF = ? AND F%1CODSOL = ?").arg(c),
                                   false, {cifNif, solicitud}))
                return e;
        }
        return {};
    });
}

QString CuadroASRParcela(const DataAccess& datos, const QString& lineasAyuda, bool medida, bool zonaZM, bool zonaZD)
{
    if (lineasAyuda.isEmpty() || lineasAyuda == QLatin1String("X")) return {};
    return Funciones::CuadroASR(datos, QStringLiteral("M00PRD"), QStringLiteral("Prd"), lineasAyuda, medida, zonaZM,
                                zonaZD);
}

Error CompletarCuadrosASR(cClaseDatosADO& datos, const QString& cifNif, int solicitud)
{
    datos.ParamQuery(QStringLiteral("[CIFNIF]"), cifNif);
    datos.ParamQuery(QStringLiteral("[Solicitud]"), solicitud);
    Error e;
    const RowList parcelas = datos.EjecutaQuery(QStringLiteral("[Parcelas sin CuadroASR]"), e);
    if (e || parcelas.isEmpty()) return e;
    const int cImp = parcelas.columnIndex(QStringLiteral("FPAGNUMIMP"));
    const int cPa = parcelas.columnIndex(QStringLiteral("FPAGNUMPA"));
    return datos.EnTransaccion([&]() -> Error {
        Error x;
        const QString pag = QStringLiteral("D00PAG");
        for (const QVariantList& p : parcelas.rows()) {
            // Loads the parcel into the D00PAG buffer that Campo() and Actualizar() work on below.
            // A row that is not found is skipped; an error ends the work and fails the
            // transaction.
            if (!datos.LeerFila(
                    pag, QStringLiteral("FPAGCIFNIF = ? AND FPAGCODSOL = ? AND FPAGNUMIMP = ? AND FPAGNUMPA = ?"),
                    {cifNif, solicitud, p.value(cImp), p.value(cPa)}, x)) {
                if (x) return x;
                continue;
            }
            (void)datos.LeerFila(QStringLiteral("M00PRD"), QStringLiteral("FPRDCODIGO = ?"),
                                 {datos.Campo(pag, QStringLiteral("FPAGCODPRD"))}, x);
            // The result of the crop's read is ignored above: a crop that M00PRD lacks is not an
            // error here, and only x stops the work.
            if (x) return x;
            const QString zona = Values::asText(datos.Campo(pag, QStringLiteral("FPAGZMZD")));
            // Zone "ZM" sets the first zone flag, "ZD" the second and anything else neither; a
            // non-empty FPAGAMB1 is what counts as having a measure.
            const QString cuadro =
                CuadroASRParcela(datos, Values::asText(datos.Campo(pag, QStringLiteral("FPAGLINAYU"))),
                                 !Values::asText(datos.Campo(pag, QStringLiteral("FPAGAMB1"))).isEmpty(),
                                 zona == QLatin1String("ZM"), zona == QLatin1String("ZD"));
            datos.Campo(pag, QStringLiteral("FPAGCUAASR"), cuadro);
            if ((x = datos.Actualizar(pag, false))) return x;
        }
        return {};
    });
}

}  // namespace ResumenSuperficies
