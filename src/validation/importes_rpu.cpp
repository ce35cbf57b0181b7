/*
 * Spreads an application's declared area over the applicant's entitlements, stores the spread in
 * T00RDU and sets the resulting amounts as fields of D00DE3. CalculoFinalImporteRPU drives the
 * first part: it loads the sorted rights, gets the area, calls RepartoDerechos and replaces the
 * stored rows. The total travels in the caller's ImportesRPU, which EscribeImportesRPU takes
 * afterwards. AcumulaRPU and TotalImporteRPU are a separate path that gathers areas by crop and
 * municipality in a summary in memory.
 */
#include "validation/importes_rpu.h"

#include <QDateTime>

#include "shell/db/cclasedatosado.h"
#include "shell/text/funciones_numeros.h"
#include "shell/text/interaction.h"
#include "shell/text/value_readers.h"

namespace ResumenSuperficies {

namespace {
double redondeaRPU(double v) { return Funciones::Redondea(v, 2); }
bool pastoPorSolicitada(const QString& producto)
{
    return producto == QLatin1String("059") || producto == QLatin1String("060");
}
}  // namespace

// Uses the rights up in the order of the list, so the caller must sort them first. With 12 ha
// declared and rights of 10 ha for 1000 and 5 ha for 400, the first is used whole and the second
// for its remaining 2 ha: 160, a proportion of 40, and a total of 1160.
RepartoRPU RepartoDerechos(double declarada, const QList<DerechoRPU>& derechos)
{
    RepartoRPU r;
    double resto = declarada;
    for (const DerechoRPU& d : derechos) {
        // Types 1 and 2 take part as they are, type 3 only when justified. A right skipped here
        // gets no entry in the spread and so no row in T00RDU.
        if (d.tipo == 3 ? !d.justificado : (d.tipo != 1 && d.tipo != 2)) continue;
        // The entry starts with the right's full amount and only a partial use replaces it. A
        // right reached when no area is left is still listed, with that amount but with use and
        // proportion at 0.
        UsoDerecho u{d.numOrd, d.id, d.importe, 0, 0};
        if (resto > 0) {
            if (resto < d.superficie) {
                // The right's area is greater than a positive remainder here, so the divisor
                // cannot be 0.
                const double parte = resto * d.importe / d.superficie;
                r.total += parte;
                u.importe = parte;
                u.proporcion = 100 * resto / d.superficie;
            } else {
                r.total += d.importe;
                u.proporcion = 100;
            }
            // Rounding keeps a tiny binary remainder from opening another right. After a partial
            // use the result is zero or less, which leaves the following rights unused.
            resto = redondeaRPU(resto - d.superficie);
            u.usa = 1;
        }
        // Only the entry is rounded; the total adds the unrounded parts, so the stored rows can
        // differ from it by cents.
        u.importe = redondeaRPU(u.importe);
        r.usos.append(u);
    }
    return r;
}

ConjuntoResumen NuevoResumenRIP()
{
    // Rows are found by regime, crop, province, municipality and type.
    return ConjuntoResumen({QStringLiteral("fRIPSecReg"), QStringLiteral("fRIPCodPrd"), QStringLiteral("fRIPCodPrv"),
                            QStringLiteral("fRIPCodMun"), QStringLiteral("fRIPTipo"), QStringLiteral("fRIPTotal"),
                            QStringLiteral("fRIPSupSem")},
                           5);
}

void AcumulaRPU(ConjuntoResumen& rip, const QString& regimen, const QString& producto, const QString& provincia,
                const QString& municipio, double sembrada, double solicitada, int tipo)
{
    // Any type other than 1 is gathered as type 2.
    const int t = tipo == 1 ? 1 : 2;
    const int fila =
        rip.buscaOCrea({regimen, producto, provincia, municipio, QString::number(t)}, {QStringLiteral("fRIPSupSem")});
    rip.pon(fila, QStringLiteral("fRIPTipo"), t);
    // Ordinary rows carry their crop code here, which keeps them apart from the RT, NT and TT
    // total rows.
    rip.pon(fila, QStringLiteral("fRIPTotal"), producto);
    // Crops 059 and 060 count the area applied for, the others the sown area.
    rip.suma(fila, QStringLiteral("fRIPSupSem"), pastoPorSolicitada(producto) ? solicitada : sembrada);
}

// Types 1 and 2 have to be totalled before 3, which adds up their RT and NT rows: 5 and 7 give a
// TT row of 12. Each type is run once, because its total row carries the same type and a second
// run would add it in again.
void TotalImporteRPU(int tipo, ConjuntoResumen& rip, const Settings::CodigosTotales& totales)
{
    double suma = 0;
    const int n = rip.numFilas();
    for (int i = 0; i < n; ++i) {
        const QString total = Values::asText(rip.valor(i, QStringLiteral("fRIPTotal")));
        const bool entra = tipo == 3 ? (total == QLatin1String("NT") || total == QLatin1String("RT"))
                                     : Values::asInteger(rip.valor(i, QStringLiteral("fRIPTipo"))) == tipo;
        if (entra) suma = redondeaRPU(suma + Values::asNumber(rip.valor(i, QStringLiteral("fRIPSupSem"))));
    }
    if (suma == 0) return;
    // Read before the total row is created, so the regime comes from the last row already there.
    const QString regimen = n > 0 ? Values::asText(rip.valor(n - 1, QStringLiteral("fRIPSecReg"))) : QString();
    const QString marca = tipo == 1 ? QStringLiteral("RT") : tipo == 2 ? QStringLiteral("NT") : QStringLiteral("TT");
    const int fila = rip.buscaOCrea(
        {regimen, QStringLiteral("002"), totales.provincia, totales.municipio, QString::number(tipo)}, {});
    rip.pon(fila, QStringLiteral("fRIPTipo"), tipo);
    rip.pon(fila, QStringLiteral("fRIPTotal"), marca);
    rip.pon(fila, QStringLiteral("fRIPSupSem"), suma);
}

Error CreaRecordsetDerechosRPU(cClaseDatosADO& datos, const QString& cifNif, QList<DerechoRPU>& derechos)
{
    // Cleared before the query, so a failure leaves an empty list and not the rights of an earlier
    // applicant.
    derechos.clear();
    Error e;
    datos.ParamQuery(QStringLiteral("[CIFNIF]"), cifNif);
    const RowList filas = datos.EjecutaQuery(QStringLiteral("[Importe de Derechos]"), e);
    if (e) return e;
    const int cNum = filas.columnIndex(QStringLiteral("FDERNUMORD"));
    const int cId = filas.columnIndex(QStringLiteral("FDERID"));
    const int cTipo = filas.columnIndex(QStringLiteral("FDERTIPDER"));
    const int cSup = filas.columnIndex(QStringLiteral("FDERSUPERF"));
    const int cImp = filas.columnIndex(QStringLiteral("FDERIMPORT"));
    const int cJus = filas.columnIndex(QStringLiteral("FDERJUSSUP"));
    for (int i = 0; i < filas.rowCount(); ++i)
        derechos.append({Values::asInteger(filas.value(i, cNum)), Values::asText(filas.value(i, cId)),
                         static_cast<int>(Values::asInteger(filas.value(i, cTipo))),
                         Values::asNumber(filas.value(i, cSup)), Values::asNumber(filas.value(i, cImp)),
                         Values::asInteger(filas.value(i, cJus)) != 0});
    // Equal values go by their order number, whatever order the database gives them in.
    std::stable_sort(derechos.begin(), derechos.end(), [](const DerechoRPU& a, const DerechoRPU& b) {
        // The right's whole amount decides, not its amount per hectare: 10 ha for 1000 goes before
        // 2 ha for 600.
        return a.importe != b.importe ? a.importe > b.importe : a.numOrd < b.numOrd;
    });
    return {};
}

Error SuperficieDeclaradaRPU(cClaseDatosADO& datos, const QString& cifNif, int solicitud, double& area)
{
    Error e;
    datos.ParamQuery(QStringLiteral("[CIFNIF]"), cifNif);
    datos.ParamQuery(QStringLiteral("[Solicitud]"), solicitud);
    const RowList filas = datos.EjecutaQuery(QStringLiteral("[Superficie Declarada RPU 2013]"), e);
    if (e) return e;
    // No row means an area of 0; on a query error the caller's value stays as it was.
    area = redondeaRPU(filas.isEmpty() ? 0 : Values::asNumber(filas.value(0, 0)));
    return {};
}

bool CalculoFinalImporteRPU(cClaseDatosADO& datos, Prompter& prompter, const QString& cifNif, int solicitud,
                            ImportesRPU& importes, std::optional<double> declaradaSabida)
{
    QList<DerechoRPU> derechos;
    if (Error e = CreaRecordsetDerechosRPU(datos, cifNif, derechos)) {
        prompter.reportError(
            e.at(QStringLiteral("Módulo ResumenSuperficies"), QStringLiteral("CreaRecordsetDerechosRPU")));
        return false;
    }
    double declarada = declaradaSabida.value_or(0);
    // A known area spares the query. If the query fails, the spread below is still computed but
    // neither stored nor returned.
    Error e = declaradaSabida ? Error() : SuperficieDeclaradaRPU(datos, cifNif, solicitud, declarada);
    const RepartoRPU reparto = RepartoDerechos(declarada, derechos);
    if (!e) {
        // The old rows go with the new ones in: a failure between the two would leave the spread lost.
        const QString sello = DataAccess::stampText(QDateTime::currentDateTime());
        e = datos.EnTransaccion([&]() -> Error {
            if (Error x = datos.Ejecutar(QStringLiteral("DELETE FROM T00RDU WHERE FRDUCIFNIF = ? AND FRDUCODSOL = ?"),
                                         false, {cifNif, solicitud}))
                return x;
            // The INSERT names no columns, so the ten values must follow the column order of
            // T00RDU.
            for (const UsoDerecho& u : reparto.usos)
                if (Error x = datos.EjecutarConId(
                        QStringLiteral("T00RDU"),
                        QStringLiteral("INSERT INTO T00RDU VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"), false,
                        {datos.CalculaRowId(), cifNif, solicitud, u.numOrd, u.id, u.importe, u.usa, u.proporcion,
                         datos.Usuario(), sello}))
                    return x;
            return {};
        });
    }
    if (e) {
        prompter.reportError(e.at(kModulo, QStringLiteral("CalculoFinalImporteRPU")));
        return false;
    }
    // Set only once the rows are stored; the other amounts in importes are left alone.
    importes.normal = reparto.total;
    return true;
}

// Only sets field values through Campo, so saving the D00DE3 row is left to the caller. On a query
// error the three partial amounts are already set but the total is not.
Error EscribeImportesRPU(cClaseDatosADO& datos, const QString& cifNif, const ImportesRPU& importes)
{
    const QString t = QStringLiteral("D00DE3");
    datos.Campo(t, QStringLiteral("FDE3IMPRPURET"), redondeaRPU(importes.retirada));
    datos.Campo(t, QStringLiteral("FDE3IMPRPUNOR"), redondeaRPU(importes.normal));
    datos.Campo(t, QStringLiteral("FDE3IMPRPUESP"), redondeaRPU(importes.especial));
    // The sum starts from the amounts as received and is rounded once, after the provisional
    // amount is added.
    double total = importes.suma();
    Error e;
    const RowList provisional =
        datos.LeerLista(QStringLiteral("SELECT FIADPROV FROM M00IAD WHERE CDN = ?"), {cifNif}, e);
    if (e) return e;
    if (!provisional.isEmpty()) total += Values::asNumber(provisional.value(0, 0));
    datos.Campo(t, QStringLiteral("FDE3IMPRPU"), redondeaRPU(total));
    return {};
}

}  // namespace ResumenSuperficies
