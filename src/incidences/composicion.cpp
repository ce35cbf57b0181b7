/*
 * Decides whether an incidence may go on a sheet and builds the line it adds there. The checks run
 * from the sheet's type to the crop, the conversion pairs and the destination, and these choose a
 * tab. If that tab's grid already holds the incidence, its row is returned; otherwise the
 * diagnostic row is copied field by field through the pairs. A refusal or a failure gives a result
 * with tab 0, so the window has nothing to show. The crop matters twice, as it selects both the
 * pairs and the tab of code 204.
 */
#include "incidences/composicion.h"

#include <cmath>

#include "shell/db/cclasedatosado.h"
#include "shell/text/funciones_relleno.h"
#include "shell/text/interaction.h"

namespace Incidencias {

namespace {

// Three-digit crop codes, compared as text: a crop must come from CultivoDiagnostico, zero-filled,
// to match.
const QStringList kCultivosCascara{QStringLiteral("104"), QStringLiteral("112"), QStringLiteral("125"),
                                   QStringLiteral("134"), QStringLiteral("135")};
// Codes whose "C1CAS" is not taken on the nut tab.
const QString kSinC1Cas = QStringLiteral("204-801-812-816-817-818-819");

// A stored number as its digits (a crop code 125007 is kept as a number); other values as their text.
QString textoComposicion(const QVariant& v)
{
    if (v.isNull()) return {};
    const QMetaType::Type t = static_cast<QMetaType::Type>(v.typeId());
    if (t == QMetaType::Double || t == QMetaType::Float) {
        const double n = v.toDouble();
        // A double's general text may use an exponent, which would break the cutting into crop and
        // variety digits. Below 1e15 a whole double converts to an integer exactly.
        if (n == std::floor(n) && std::abs(n) < 1e15) return QString::number(qint64(n));
    }
    return v.toString();
}

Error errorComposicion(const QString& texto) { return Error::make(0, texto); }

}  // namespace

bool EsCriterioZMZD(qint64 codigo) { return codigo >= 4000 && codigo <= 7999; }

QString TipoFicha(qint64 codigo) { return EsCriterioZMZD(codigo) ? QStringLiteral("02") : QStringLiteral("01"); }

bool AdmiteCriterio(const QString& tipoFicha, qint64 codigo)
{
    if (tipoFicha == QLatin1String("01")) return !EsCriterioZMZD(codigo);
    if (tipoFicha == QLatin1String("02")) return EsCriterioZMZD(codigo);
    return true;
}

bool CriterioAdmitidoEnFicha(cClaseDatosADO& datos, qint64 codigo, const QString& cifNif, int numero, Error& error)
{
    const RowList l =
        datos.LeerLista(QStringLiteral("SELECT fFicTipFic FROM D00FIC WHERE FFICCIFNIF = ? AND FFICNUMERO = ?"),
                        {cifNif, numero}, error);
    // A failed read also answers true, so the caller must look at error before the result.
    if (error || l.isEmpty()) return true;
    return AdmiteCriterio(l.value(0, 0).toString(), codigo);
}

QString CultivoDiagnostico(const QVariant& cdCultivo)
{
    const QString t = textoComposicion(cdCultivo).trimmed();
    if (t.isEmpty()) return {};
    // The fill must come before the cut: 5001 becomes "005001" and gives crop "005", where the
    // bare digits would give "500". 125007 gives "125".
    return Funciones::RellenarIzquierda(t, 6, QStringLiteral("0")).left(3);
}

bool EsCultivoCascara(const QString& cultivo) { return kCultivosCascara.contains(cultivo); }

QString MarcaCultivo(qint64 codigo, const QString& cultivo)
{
    if (codigo != 204) return {};
    return EsCultivoCascara(cultivo) ? QStringLiteral("C") : QStringLiteral("S");
}

int PestanaDeDestino(const QString& destino, qint64 codigo, const QString& cultivo)
{
    // The condition covers both tests: destination "S" goes to the nut tab just for code 204 on a
    // nut crop, and to tab 3 in every other case.
    if (destino == QLatin1String("S")) return codigo == 204 && EsCultivoCascara(cultivo) ? 6 : 3;
    if (destino == QLatin1String("G")) return 4;
    if (destino == QLatin1String("O")) return 5;
    if (destino == QLatin1String("C")) return 6;
    return 0;
}

Error CamposIncidencia(cClaseDatosADO& datos, qint64 codigo, const QString& marca, QList<ParConversion>& pares)
{
    // The parameters are set on the data object first, and the named query that follows takes them
    // from there.
    datos.ParamQuery({{QStringLiteral("[CRITERIO]"), codigo}, {QStringLiteral("[Cultivo_CRITERIO]"), marca}});
    Error e;
    const RowList l = datos.EjecutaQuery(QStringLiteral("[Campos de incidencias]"), e);
    if (e) return e;
    // Cleared after the query has succeeded, so a failure leaves the caller's list as it was.
    pares.clear();
    for (const QVariantList& r : l.rows()) pares.append({r.value(0).toString(), r.value(1).toString()});
    return {};
}

FilaLinea NuevaPropuesta(RejillaFicha actual, const FilaLinea& lineaActual)
{
    const RejillaFicha propuestas = RejillaPropuestas(actual);
    // Columns not copied below keep the values of an empty line of the proposals grid, whose
    // columns are found by name because they differ from those of the current-data grid.
    FilaLinea p = LineaVacia(propuestas);
    PonValorLinea(propuestas, p, QStringLiteral("Codigo"), ValorLinea(actual, lineaActual, QStringLiteral("Codigo")));
    if (actual == RejillaFicha::CasActual) {
        PonValorLinea(propuestas, p, QStringLiteral("NumPar"),
                      ValorLinea(actual, lineaActual, QStringLiteral("NumPAR")));
        PonValorLinea(propuestas, p, QStringLiteral("NumPac"),
                      ValorLinea(actual, lineaActual, QStringLiteral("NumPac")));
    }
    return p;
}

Error LineaIncidencia(cClaseDatosADO& datos, const IncidenciaMarcada& inc, int pestana,
                      const QList<ParConversion>& pares, FilaLinea& linea)
{
    Error e;
    const RowList diag = datos.LeerLista(
        QStringLiteral("SELECT * FROM D00INC WHERE fIncCifNif = ? AND FINCPRIVAL = ? AND fIncNumDia = ? LIMIT 1"),
        {inc.cifNif, inc.numVal, inc.numDia}, e);
    if (e) return e;
    if (diag.isEmpty()) return Error::make(ErrorNumber::RowGone, QStringLiteral("La incidencia ya no existe"));
    const RejillaFicha r = RejillaDePestana(pestana);
    FilaLinea f = LineaVacia(r);
    // The first three columns are filled by position, so each current-data grid must begin with
    // validation, running number and code, in that order.
    f[0] = inc.numVal;
    f[1] = inc.numDia;
    f[2] = inc.codigo;
    const bool superficie = pestana == 3, cascara = pestana == 6;
    for (const ParConversion& par : pares) {
        const QString campo = par.mdb.toUpper();
        // These pairs are skipped before their columns are looked up, so they raise no error even
        // if the nut grid lacks the field. Code 816 drops C1CAS, for example, while code 205 keeps
        // it.
        if (cascara && (campo == QLatin1String("SUPSEM") ||
                        (campo == QLatin1String("C1CAS") && kSinC1Cas.contains(QString::number(inc.codigo)))))
            continue;
        const int origen = diag.columnIndex(par.dbf);
        if (origen < 0)
            return errorComposicion(QStringLiteral("El campo ") + par.dbf +
                                    QStringLiteral(" no existe en la tabla D00INC"));
        const int destino = ColumnaDeClave(r, par.mdb);
        if (destino < 0)
            return errorComposicion(QStringLiteral("El campo ") + par.mdb +
                                    QStringLiteral(" no existe en la rejilla ") + NombreRejilla(r));
        QVariant v = diag.value(0, origen);
        // The conversion applies on tab 3 alone: a stored 1250 becomes 12.5 there, and a Null
        // stays Null instead of turning into 0.
        if (superficie && (campo == QLatin1String("SUPSEM") || campo == QLatin1String("SUPCAT") ||
                           campo == QLatin1String("SUPTOT") || campo == QLatin1String("SUPELE"))) {
            // Hundredths of a hectare to hectares.
            if (!v.isNull()) v = v.toDouble() / 100.0;
        } else if ((superficie || cascara) && campo == QLatin1String("ALESIG")) {
            // The grid holds this mark as 1 or 0; anything but "S", Null included, becomes 0.
            v = v.toString() == QLatin1String("S") ? 1 : 0;
        }
        f[destino] = v;
    }
    if (superficie || cascara) {
        // The pairs may have put crop and variety together in CodPrd; from here on the field is
        // split and keeps the crop alone.
        const int cPrd = ColumnaDeClave(r, QStringLiteral("CodPrd"));
        const QString combinado = textoComposicion(f[cPrd]).trimmed();
        if (!combinado.isEmpty()) {
            // The crop and variety codes as one number.
            const QString codigo = Funciones::RellenarIzquierda(combinado, 6, QStringLiteral("0"));
            // 125007 splits into crop "125" and variety "007"; 104000 gives variety "000", which
            // stands for no variety.
            const QString producto = codigo.left(3), variedad = codigo.mid(3, 3);
            f[cPrd] = producto;
            const RowList prd =
                datos.LeerLista(QStringLiteral("SELECT FPRDNOMBRE FROM M00PRD WHERE FPRDCODIGO = ?"), {producto}, e);
            if (e) return e;
            // For a crop missing from M00PRD the line gets the three-digit code and nothing more:
            // its name and variety fields are left untouched.
            if (!prd.isEmpty()) {
                f[ColumnaDeClave(r, QStringLiteral("Cultivo"))] = prd.value(0, 0);
                const int cVar = ColumnaDeClave(r, QStringLiteral("CodVar"));
                if (variedad != QLatin1String("000")) {
                    f[cVar] = variedad;
                    // The line carries the variety it was reported with: the save keeps the code.
                    f[ColumnaDeClave(r, QStringLiteral("Tiene variedad"))] = 1;
                    if (superficie) {
                        const RowList var = datos.LeerLista(
                            QStringLiteral("SELECT FVARNOMBRE FROM M00VAR WHERE FVARCODPRD = ? AND FVARCODIGO = ?"),
                            {producto, variedad}, e);
                        if (e) return e;
                        // A variety without a row in M00VAR keeps its code and gets an empty name.
                        f[ColumnaDeClave(r, QStringLiteral("Variedad"))] =
                            var.isEmpty() ? QVariant(QStringLiteral("")) : var.value(0, 0);
                    }
                } else {
                    f[cVar] = QStringLiteral("");
                }
            }
        }
    }
    // Assigned at the very end, so an error on the way leaves the caller's line unchanged.
    linea = f;
    return {};
}

Composicion SolucionarIncidencia(cClaseDatosADO& datos, Prompter& prompter, const IncidenciaMarcada& inc, int numFic,
                                 const std::function<int(RejillaFicha)>& buscaLinea)
{
    Composicion res;
    // Returns a fresh result, not res, so a tab already set in res is dropped when a later step
    // fails.
    auto reporta = [&](Error e) {
        prompter.reportError(e.at(QStringLiteral("frmIncidencias"), kProcedimientoSolucionar));
        return Composicion();
    };
    // A line on the sheet already: its box stays as it is.
    if (inc.solucionar) return res;
    Error e;
    const bool admitido = CriterioAdmitidoEnFicha(datos, inc.codigo, inc.cifNif, numFic, e);
    if (e) return reporta(e);
    if (!admitido) {
        prompter.message(kNoMezclar, Icon::Information);
        return res;
    }
    if (inc.tratada) {
        prompter.message(kYaSolucionada, Icon::Information);
        return res;
    }
    // The crop has to be known before the pairs are read, since it gives the crop mark, and it is
    // used again to choose the tab. A missing row counts as no crop.
    const RowList cultivo = datos.LeerLista(
        QStringLiteral("SELECT CD_CULTIVO FROM D00INC WHERE fIncCifNif = ? AND FINCPRIVAL = ? AND fIncNumDia = ? "
                       "LIMIT 1"),
        {inc.cifNif, inc.numVal, inc.numDia}, e);
    if (e) return reporta(e);
    const QString crop = cultivo.isEmpty() ? QString() : CultivoDiagnostico(cultivo.value(0, 0));
    QList<ParConversion> pares;
    if ((e = CamposIncidencia(datos, inc.codigo, MarcaCultivo(inc.codigo, crop), pares))) return reporta(e);
    if (pares.isEmpty()) {
        prompter.message(kNoConfigurado, Icon::Critical);
        return res;
    }
    const RowList destino =
        datos.LeerLista(QStringLiteral("SELECT FVALINCDES FROM M00VAL WHERE FVALNUMINC = ? LIMIT 1"), {inc.codigo}, e);
    if (e) return reporta(e);
    // A code without a row in M00VAL ends silently, whereas a row with an empty destination is
    // reported below as not configured.
    if (destino.isEmpty()) return res;
    const QString d = destino.value(0, 0).toString();
    if (d == QLatin1String("N")) {
        prompter.message(kNoSolucionable, Icon::Warning);
        return res;
    }
    if (d.isEmpty()) {
        prompter.message(kNoConfigurado, Icon::Critical);
        return res;
    }
    const int pestana = PestanaDeDestino(d, inc.codigo, crop);
    // A destination letter that has no tab also ends without a message.
    if (pestana == 0) return res;
    const RejillaFicha rejilla = RejillaDePestana(pestana);
    // Without a search function the incidence is taken as not yet in the grid, and a new line is
    // built.
    const int fila = buscaLinea ? buscaLinea(rejilla) : -1;
    res.pestana = pestana;
    if (fila >= 0) {
        res.lineaExistente = fila;
        return res;
    }
    if ((e = LineaIncidencia(datos, inc, pestana, pares, res.linea))) return reporta(e);
    res.nueva = true;
    return res;
}

}  // namespace Incidencias
