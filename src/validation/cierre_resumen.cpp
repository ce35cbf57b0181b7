/*
 * Closes a summary run in two stages that share the run's state and one ImportesCierre.
 * TotalizaResumenes adds up the in-memory summaries, works out the amounts and saves the summary
 * tables; GrabaImportes then checks maintenance rows and stores the amounts in D00DE3, so it needs
 * the amounts the first has filled in. Both clear sigue on entry and set it on their last step, so
 * a stop can come back as an empty Error with sigue false. Callers must therefore look at both.
 */
#include "validation/cierre_resumen.h"

#include <QtNumeric>

#include "shell/db/cclasedatosado.h"
#include "shell/db/rowlist.h"
#include "shell/text/funciones_numeros.h"
#include "shell/text/interaction.h"
#include "shell/text/value_readers.h"
#include "validation/guarda_resumenes.h"
#include "validation/importe_ic.h"
#include "validation/recorrido.h"

namespace ResumenSuperficies {

namespace {

bool marcaCierre(cClaseDatosADO& d, const char* tabla, const char* campo)
{
    return Values::asFlag(d.Campo(QLatin1String(tabla), QLatin1String(campo)));
}

// Box A2 or B3 of the DER form marked by an applicant without entitlements.
Error derSinDerechos(Ejecucion& run, bool& marcado)
{
    cClaseDatosADO& d = run.datos;
    marcado = false;
    // The box counts as marked when its value reads as exactly 1.
    const auto uno = [&](const char* c) {
        return Values::asInteger(d.Campo(QStringLiteral("D00SOL"), QLatin1String(c))) == 1;
    };
    if (!uno("FSOLPARSUP") && !uno("FSOLDERPAR")) return {};
    Error e;
    // The applicant's entitlements are looked up by cifNif alone, whatever the application; one
    // row is enough to settle it.
    const RowList derechos =
        d.LeerLista(QStringLiteral("SELECT 1 FROM D00DER WHERE FDERCIFNIF = ? LIMIT 1"), {run.cifNif}, e);
    // A failed read leaves marcado false, so an error is not taken for a lack of entitlements.
    marcado = !e && derechos.isEmpty();
    return e;
}

// Every parcel with aid line Q needs a maintenance row with some certification.
Error mantenimientoQ(Ejecucion& run, bool& falta)
{
    cClaseDatosADO& d = run.datos;
    falta = false;
    Error e;
    d.ParamQuery(QStringLiteral("[CIFNIF]"), run.cifNif);
    d.ParamQuery(QStringLiteral("[Solicitud]"), run.solicitud);
    const RowList lineas = d.EjecutaQuery(QStringLiteral("[Declaración de superficies]"), e);
    if (e) return e;
    const int cLin = lineas.columnIndex(QStringLiteral("FPAGLINAYU"));
    const int cImp = lineas.columnIndex(QStringLiteral("FPAGNUMIMP"));
    const int cPa = lineas.columnIndex(QStringLiteral("FPAGNUMPA"));
    // Stops at the first parcel found wanting, since one is enough for the warning.
    for (int i = 0; i < lineas.rowCount() && !falta; ++i) {
        // The field may hold several letters: "UQ" counts as aid line Q, while a lowercase "q"
        // does not.
        if (!Values::asText(lineas.value(i, cLin)).contains(QLatin1Char('Q'))) continue;
        // Each column is coalesced because one NULL would make the whole sum NULL: 1 + NULL is
        // NULL, but 1 + 0 is 1.
        const RowList dce = d.LeerLista(
            QStringLiteral("SELECT coalesce(FDCEREPMAR,0) + coalesce(FDCEAPORCA,0) + coalesce(FDCECONCER,0) + "
                           "coalesce(FDCELIMCOR,0) + coalesce(FDCEGRALIN,0) + coalesce(FDCEESCARD,0) + "
                           "coalesce(FDCEPODFOR,0) + coalesce(FDCEGRACRU,0) + coalesce(FDCEBINA,0) + "
                           "coalesce(FDCECAVA,0) + coalesce(FDCECOLPRO,0) FROM D00DCE WHERE FDCECIFNIF = ? AND "
                           "FDCECODSOL = ? AND FDCENUMIMP = ? AND FDCENUMPA = ? LIMIT 1"),
            {run.cifNif, run.solicitud, lineas.value(i, cImp), lineas.value(i, cPa)}, e);
        if (e) return e;
        // A missing row and a row whose certifications add up to 0 are treated alike.
        falta = dce.isEmpty() || Values::asNumber(dce.value(0, 0)) <= 0;
    }
    return {};
}

// Whether the library's sum() adds doubles one after another, as the sum below does: later releases of SQLite add
// them with a compensated sum instead, whose last digits may differ.
bool sumaSencilla(cClaseDatosADO& d)
{
    // Asked once per process and kept. Added one by one, 1e100 + 1 is still 1e100, and taking
    // 1e100 away leaves 0; a compensated sum recovers the 1. A failed probe counts as not plain,
    // which leaves the sum to the query.
    static const bool sencilla = [&] {
        Error e;
        const RowList r = d.LeerLista(QStringLiteral("SELECT sum(column1) FROM (VALUES (1e100), (1.0), (-1e100))"), e);
        return !e && r.rowCount() == 1 && r.value(0, 0).typeId() == QMetaType::Double && r.value(0, 0).toDouble() == 0;
    }();
    return sencilla;
}

// The area "[Superficie Declarada RPU 2013]" reads, from the run's line set when it holds every line of the
// application (the query joins no enclosure row, the line set does): the lines of aid line U, each with its sown
// area (its requested area for the pastures 059 and 060), added up as the query adds them (SQLite's sum, in the order
// of the index it reads the lines by: form, parcel and line, each from the last) and rounded by SQLite. None when the
// line set cannot tell, or SQLite adds up otherwise: the query then reads it.
std::optional<double> superficieDeclaradaRPU(Ejecucion& run)
{
    if (!run.lineas || !sumaSencilla(run.datos)) return std::nullopt;
    const RowList& l = *run.lineas;
    Error e;
    const QHash<NumerosLinea, qint64>* orden = OrdenLineas(run, e);
    // Differing counts mean that the line set and the index do not hold the same lines, so the
    // query must decide.
    if (!orden || orden->size() != l.rowCount()) return std::nullopt;
    const int cImp = l.columnIndex(QLatin1String("FPAGNUMIMP")), cPa = l.columnIndex(QLatin1String("FPAGNUMPA"));
    const int cPac = l.columnIndex(QLatin1String("FPACNUMPAC")), cLineas = l.columnIndex(QLatin1String("FPAGLINAYU"));
    const int cCultivo = l.columnIndex(QLatin1String("FPAGCODPRD"));
    const int cSembrada = l.columnIndex(QLatin1String("FPACSUPSEM"));
    const int cSolicitada = l.columnIndex(QLatin1String("FPACSUPSOL"));
    struct Linea {
        NumerosLinea numeros;
        // Points at the row so that sorting moves a key and a pointer, not the row's cells.
        const QVariantList* fila;
    };
    QList<Linea> lineas;
    lineas.reserve(l.rowCount());
    for (const QVariantList& f : l.rows()) {
        Linea x{{}, &f};
        for (const auto& [c, n] :
             {std::pair(cImp, &NumerosLinea::impreso), {cPa, &NumerosLinea::parcela}, {cPac, &NumerosLinea::linea}}) {
            const QVariant& v = RowList::cell(f, c);
            // The type is checked before the raw read below, which is valid only for a qlonglong;
            // a NULL or text number gives up here.
            if (v.typeId() != QMetaType::LongLong) return std::nullopt;
            x.numeros.*n = *static_cast<const qlonglong*>(v.constData());
        }
        if (!orden->contains(x.numeros)) return std::nullopt;
        lineas.append(x);
    }
    // The order matters because double addition is not associative: 0.1 + 0.2 + 0.3 gives
    // 0.6000000000000001, while 0.3 + 0.2 + 0.1 gives 0.6.
    std::sort(lineas.begin(), lineas.end(), [](const Linea& a, const Linea& b) { return a.numeros > b.numeros; });
    // Two totals run side by side, as SQLite's sum gives an integer when all its values are
    // integers and a double once one is not. real takes every value; entero matters only while
    // aproximada is false.
    double real = 0;
    qint64 entero = 0;
    bool aproximada = false;
    int cuantas = 0;
    for (const Linea& x : lineas) {
        // A line for which the test has no answer is left out, as a WHERE leaves out a NULL
        // condition.
        if (!TieneComoLike(RowList::cell(*x.fila, cLineas), 'U').value_or(false)) continue;
        const QVariant& cultivo = RowList::cell(*x.fila, cCultivo);
        const bool pastos = cultivo.typeId() == QMetaType::QString &&
                            (cultivo.toString() == QLatin1String("059") || cultivo.toString() == QLatin1String("060"));
        const QVariant& v = RowList::cell(*x.fila, pastos ? cSolicitada : cSembrada);
        // SQL's sum skips NULLs, so they do not count towards cuantas either.
        if (!v.isValid()) continue;
        if (v.typeId() == QMetaType::Double) {
            real += v.toDouble();
            aproximada = true;
        } else if (v.typeId() == QMetaType::LongLong) {
            real += static_cast<double>(v.toLongLong());
            if (!aproximada && qAddOverflow(entero, v.toLongLong(), &entero)) return std::nullopt;  // SQLite fails
        } else {
            // Text or another type would need SQLite's own conversion, so the query is left to
            // read it.
            return std::nullopt;
        }
        ++cuantas;
    }
    // With no values the sum is NULL, not 0, as in SQL. Integers alone are passed on as an
    // integer, so that round gets the type the query would give it.
    const QVariant suma = cuantas == 0 ? QVariant() : aproximada ? QVariant(real) : QVariant(qlonglong(entero));
    const RowList redondeada = run.datos.LeerLista(QStringLiteral("SELECT round(?, 2)"), {suma}, e);
    if (e || redondeada.isEmpty()) return std::nullopt;
    return Funciones::Redondea(Values::asNumber(redondeada.value(0, 0)), 2);
}

}  // namespace

// A stop takes one of three forms: an Error returned to the caller, pasoFallido set with an empty
// Error, or, for the DER boxes, a message alone.
Error TotalizaResumenes(Ejecucion& run, ImportesCierre& importes, bool& sigue)
{
    cClaseDatosADO& d = run.datos;
    sigue = false;
    run.rotulo(QStringLiteral("Totalizando resumen general"));
    for (const char* r : {"S", "R", "A"}) SumaMunicipios(QLatin1String(r), run.reM, run.codigosTotales);
    run.avanza();
    run.avanza();

    run.rotulo(QStringLiteral("Totalizando resumen de importes"));
    for (int tipo : {1, 2, 3}) TotalImporteRPU(tipo, run.rIP, run.codigosTotales);
    // Without this mark importes.rpu stays as the caller passed it.
    if (marcaCierre(d, "D00DEC", "FDECPUNICO")) {
        if (!CalculoFinalImporteRPU(d, run.prompter, run.cifNif, run.solicitud, importes.rpu,
                                    superficieDeclaradaRPU(run))) {
            run.pasoFallido = true;
            return {};
        }
    }

    bool derMarcado = false;
    // Checked before anything is saved below, so a stop here leaves the summary tables unsaved by
    // this function.
    if (Error e = derSinDerechos(run, derMarcado)) return e;
    if (derMarcado) {
        run.prompter.message(kAvisoDerSinDerechos, Icon::Information);
        return {};
    }

    if (marcaCierre(d, "D00DEC", "FDECSOLIC")) {
        // This error is reported here through informa and not returned, unlike the one from
        // derSinDerechos.
        if (Error e = CalculoFinalImporteIC(d, run.cifNif, run.solicitud, run.zonasIC, importes.indemnizacion)) {
            run.informa(e, QStringLiteral("CalculoFinalImporteIC"));
            run.pasoFallido = true;
            return {};
        }
    }

    run.avanza();
    run.rotulo(QStringLiteral("Grabando resúmenes"));
    // Pointers avoid copying the summaries. The first save that fails ends the loop, after the
    // tables listed before it have had their turn.
    const std::pair<const ConjuntoResumen*, const char*> guardar[] = {
        {&run.reC, "t00REC"}, {&run.rBA, "t00RBA"}, {&run.reI, "t00REI"}, {&run.rIP, "t00RIP"}};
    for (const auto& [resumen, tabla] : guardar) {
        if (!SalvaRecordset(d, run.prompter, run.cifNif, run.solicitud, *resumen, QLatin1String(tabla))) {
            run.pasoFallido = true;
            return {};
        }
    }
    run.avanza();

    // Only the rows of this applicant and application are deleted, before rMA is totalled and
    // saved in their place.
    if (Error e = d.Ejecutar(QStringLiteral("DELETE FROM t00RMA WHERE fRMACifnif = ? AND fRMACodSol = ?"), false,
                             {run.cifNif, run.solicitud}))
        return e;
    for (const char* r : {"S", "R", "A"}) SumaMunicipiosAMB(QLatin1String(r), run.rMA, run.codigosTotales);
    run.avanza();
    run.rotulo(QStringLiteral("Totalizando resumen de importes"));
    if (!SalvaRecordset(d, run.prompter, run.cifNif, run.solicitud, run.rMA, QStringLiteral("t00RMA"))) {
        run.pasoFallido = true;
        return {};
    }

    // Set only once every save has succeeded; a run stopped earlier leaves the caller's value.
    importes.ayudasSuperficie = ImporteAyudasSuperficie(run.reI);
    sigue = true;
    return {};
}

Error PonImportesDE3(cClaseDatosADO& datos, const QString& cifNif, const ImportesCierre& importes)
{
    const QString t = QStringLiteral("D00DE3");
    // Campo with a third argument sets the field; with two it reads it.
    datos.Campo(t, QStringLiteral("FDE3IMPSUP"), Funciones::Redondea(importes.ayudasSuperficie, 2));
    datos.Campo(t, QStringLiteral("FDE3IMPIC"), Funciones::Redondea(importes.indemnizacion, 2));
    // An error here returns with the two fields above already set and the total not yet.
    if (Error e = EscribeImportesRPU(datos, cifNif, importes.rpu)) return e;
    // The livestock amount is the one stored: no step here computes it.
    const double ganaderia = Values::asNumber(datos.Campo(t, QStringLiteral("FDE3IMPVCN")));
    // Each computed amount is rounded before adding, so the total agrees with the fields stored:
    // 10.004 and 20.004 give 10.00 + 20.00 = 30.00, whereas rounding their raw sum, 30.008, would
    // give 30.01.
    datos.Campo(t, QStringLiteral("FDE3IMPORT"),
                Funciones::Redondea(Funciones::Redondea(importes.ayudasSuperficie, 2) + ganaderia +
                                        Funciones::Redondea(importes.indemnizacion, 2),
                                    2));
    return {};
}

Error GrabaImportes(Ejecucion& run, const ImportesCierre& importes, bool& sigue)
{
    cClaseDatosADO& d = run.datos;
    sigue = false;
    // One of the three marks is enough to require the check; with none of them the parcels are not
    // read.
    if (marcaCierre(d, "D00DEC", "FDECFOR1") || marcaCierre(d, "D00DEC", "FDECFOR2") ||
        marcaCierre(d, "D00DEC", "FDECSUBFOR")) {
        run.rotulo(QStringLiteral("Comprobando certificación de mantenimiento R 2080/1992 y R 1257/1999..."));
        bool falta = false;
        if (Error e = mantenimientoQ(run, falta)) return e;
        if (falta) {
            run.prompter.message(kAvisoMantenimientoQ, Icon::Critical);
            return {};
        }
    }
    // The fields must be set before Actualizar, which is what sends D00DE3 to the database.
    if (Error e = PonImportesDE3(d, run.cifNif, importes)) return e;
    if (Error e = d.Actualizar(QStringLiteral("D00DE3"), false)) return e;
    sigue = true;
    return {};
}

}  // namespace ResumenSuperficies
