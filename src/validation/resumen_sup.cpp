#include "validation/resumen_sup.h"

#include <QElapsedTimer>
#include <QScopeGuard>

#include "shell/db/cclasedatosado.h"
#include "shell/db/funciones_solicitud.h"
#include "shell/text/interaction.h"
#include "shell/text/spanish_text.h"
#include "shell/text/value_readers.h"
#include "validation/controles_arables.h"
#include "validation/controles_cultivos.h"
#include "validation/controles_declaracion.h"
#include "validation/controles_sigpac.h"
#include "validation/cierre_resumen.h"
#include "validation/cuadro_asr.h"
#include "validation/derechos.h"
#include "validation/ejecucion.h"
#include "validation/preparacion.h"
#include "validation/primera_pasada.h"
#include "validation/provincia_declaracion.h"

namespace ResumenSuperficies {

namespace {

// The five measured spans of a run, written only when asked for.
class Tiempos {
public:
    explicit Tiempos(QStringList* destino) : destino_(destino)
    {
        if (destino_) *destino_ = QStringList(5);
    }
    void empieza() { reloj_.start(); }
    void anota(int entrada)
    {
        static const char* const kEtiquetas[] = {
            "Controles PAC: ", "Controles 115: ", "Errores 3100: ", "Controles normales: ", "Totalizando importes: "};
        if (!destino_) return;
        (*destino_)[entrada] = QLatin1String(kEtiquetas[entrada]) +
                               SpanishText::format(double(reloj_.nsecsElapsed()) / 1e9, QStringLiteral("####0.00")) +
                               QStringLiteral(" segundos");
    }

private:
    QStringList* destino_;
    QElapsedTimer reloj_;
};

const QString kProcedimientoRun = QStringLiteral("ResumenSup");

int marca(bool b) { return b ? 1 : 0; }

// Saves the header rows in the data object's buffers, in this order, in one transaction.
Error guardaCabeceras(cClaseDatosADO& d, std::initializer_list<const char*> tablas)
{
    return d.EnTransaccion([&]() -> Error {
        for (const char* t : tablas)
            if (Error e = d.Actualizar(QLatin1String(t), false)) return e;
        return {};
    });
}

// An application without parcel lines: its declaration flags cleared, the product type it was handed stored, error
// 31 for each aid asked for and the entitlement checks.
Error sinLineas(Ejecucion& run, const QString& tipoProducto)
{
    cClaseDatosADO& d = run.datos;
    d.Campo(QStringLiteral("D00DEC"), QStringLiteral("FDECPASCOM"), 0);
    d.Campo(QStringLiteral("D00DEC"), QStringLiteral("FDECCONAMB"), 0);
    d.Campo(QStringLiteral("D00DE2"), QStringLiteral("FDE2NOALIM"), 0);
    d.Campo(QStringLiteral("D00DE2"), QStringLiteral("FDE2DESNAL"), 0);
    d.Campo(QStringLiteral("D00DE3"), QStringLiteral("FDE3TIPPRD"), tipoProducto);
    d.Campo(QStringLiteral("D00IMP"), QStringLiteral("FIMPPROSUP"), QString());
    d.Campo(QStringLiteral("D00IMP"), QStringLiteral("FIMPMUNSUP"), QString());
    d.Campo(QStringLiteral("D00IMP"), QStringLiteral("FIMPSUPSUP"), 0);
    if (Error e = guardaCabeceras(d, {"D00DEC", "D00DE2", "D00DE3", "D00IMP"})) return e;
    if (Error e = Errores31SinParcelas(run)) return e;
    run.finPaso();
    ErroresDerechos(run);
    return {};
}

// The run from its second step; `completa` tells whether it reached its end.
Error ejecuta(Ejecucion& run, QString& tipoProducto, Tiempos& tiempos, bool& completa)
{
    cClaseDatosADO& d = run.datos;
    Error e;
    (void)d.LeerFila(QStringLiteral("D00SOL"), QStringLiteral("FSOLCIFNIF = ?"), {run.cifNif}, e);
    if (e) return e;
    const auto estado = Funciones::EstadoSolicitud(
        Values::asInteger(d.Campo(QStringLiteral("D00DE2"), QStringLiteral("FDE2ESTPAC"), e)));
    if (e) return e;
    if (estado != Funciones::EstadoSolicitud::Abierta) {
        tipoProducto = Values::asText(d.Campo(QStringLiteral("D00DE3"), QStringLiteral("FDE3TIPPRD"), e));
        completa = !e;
        return e;
    }
    run.modificacion = Values::asFlag(d.Campo(QStringLiteral("D00DE1"), QStringLiteral("FDE1MODIFI"), e));
    if (e) return e;
    // From here on the run's writes are one transaction, and the findings of each step are held and written
    // together when it ends (finPaso), before the run tells or asks anything, and when the run stops.
    if ((e = run.hallazgos.abreTransaccion(kProcedimientoRun))) return e;
    const LoteErrores::Paso pasos(run.hallazgos);

    if (!run.modificacion) Renumerando(run);
    if ((e = BorrarResultadosValidacion(d, run.cifNif, run.solicitud))) return e;
    if ((e = CompletarCuadrosASR(d, run.cifNif, run.solicitud))) return e;

    run.rotulo(QStringLiteral("Buscando parcelas agrícolas"));
    d.ParamQuery(QStringLiteral("[CIFNIF]"), run.cifNif);
    d.ParamQuery(QStringLiteral("[Solicitud]"), run.solicitud);
    const RowList lineas = d.EjecutaQuery(QStringLiteral("[Resumen de superficie]"), e);
    if (e) return e;
    if (lineas.isEmpty()) {
        completa = true;
        return sinLineas(run, tipoProducto);
    }
    run.lineas = &lineas;
    const auto olvidaLineas = qScopeGuard([&] { run.lineas = nullptr; });
    run.subeMaximo(3 * lineas.rowCount() + 38);

    tiempos.empieza();
    if ((e = PrimeraPasada(run, lineas))) return e;
    run.finPaso();
    tiempos.anota(0);
    tiempos.empieza();
    if (!run.modificacion) Errores115(run, lineas);
    run.finPaso();
    tiempos.anota(1);
    tiempos.empieza();
    if (!run.modificacion && (e = ControlesRecintoYParcela(run, lineas))) return e;
    run.finPaso();
    tiempos.anota(2);
    if (!run.modificacion) AvisoCAPSolicitadaCero(run, lineas);

    tiempos.empieza();
    RedondeaTotalesCultivos(run);
    LugarDeclaracion lugar;  // a modification keeps it empty
    if (!run.modificacion) {
        Errores961y3015(run);
        if ((e = ControlSobreSuperficieMinima(run))) return e;
        run.finPaso();
        bool sigue = true;
        if ((e = ControlesCultivos(run, lineas, sigue))) return e;
        if (!sigue) return {};
        run.finPaso();
        // The lines of control 204 serve the SIGPAC enclosure controls and control 310: nothing between the two
        // changes them.
        const RowList lineas204 = LineasControl204(run, lineas, e);
        if (e) return e;
        if ((e = ControlesRecintosSigpac(run, lineas204))) return e;
        run.finPaso();
        if ((e = ControlesArables(run, lineas204))) return e;
        // After control 31, which may switch a sub-measure on: two runs over the same data give the same findings.
        if ((e = Errores73000(run))) return e;
        run.finPaso();
        run.rotulo(QStringLiteral("Calculando superficie por provincias"));
        if ((e = ProvinciaDeclaracion(run, lugar))) return e;
        Error962(run, lineas);
        Error127(run, lineas);
        Error1060(run, lineas);
        if ((e = MunicipioDeclaracion(run, lugar))) return e;
        run.avanza();
        run.finPaso();
    }
    d.Campo(QStringLiteral("D00DE3"), QStringLiteral("FDE3TIPPRD"), tipoProducto);
    d.Campo(QStringLiteral("D00DEC"), QStringLiteral("FDECPASCOM"), marca(run.totales.pastosComunes));
    d.Campo(QStringLiteral("D00DE2"), QStringLiteral("FDE2NOALIM"), marca(run.totales.noAlimentario));
    d.Campo(QStringLiteral("D00DE2"), QStringLiteral("FDE2DESNAL"), marca(run.totales.destinoNoAlimentario));
    d.Campo(QStringLiteral("D00IMP"), QStringLiteral("FIMPPROSUP"), lugar.provincia);
    d.Campo(QStringLiteral("D00IMP"), QStringLiteral("FIMPMUNSUP"), lugar.municipio);
    d.Campo(QStringLiteral("D00IMP"), QStringLiteral("FIMPSUPSUP"), lugar.superficie);
    if ((e = guardaCabeceras(d, {"D00DEC", "D00DE1", "D00DE2", "D00DE3", "D00IMP"}))) return e;
    ActualizaASR(d, run.prompter, run.totales.cuadroASR);
    run.avanza();
    tiempos.anota(3);

    tiempos.empieza();
    ImportesCierre importes;
    bool sigue = false;
    if ((e = TotalizaResumenes(run, importes, sigue)) || !sigue) return e;
    tiempos.anota(4);
    if ((e = GrabaImportes(run, importes, sigue)) || !sigue) return e;

    ErroresDerechos(run);
    completa = true;
    return {};
}

// The application's parcels: Id, form and number.
RowList parcelasSolicitud(cClaseDatosADO& d, const Ejecucion& run, Error& e)
{
    return d.LeerLista(
        QStringLiteral("SELECT Id, FPAGNUMIMP, FPAGNUMPA FROM D00PAG WHERE FPAGCIFNIF = ? AND FPAGCODSOL = ?"),
        {run.cifNif, run.solicitud}, e);
}

// A run that stopped on a line whose municipality or crop is in no row of its table is undone but for its findings,
// which replace the earlier ones, so that the clerk sees what it found up to that line. They and the line in
// `parada` are told by the parcel numbers the database keeps, which the undone renumbering may have changed.
Error conservaHallazgos(Ejecucion& run, Error& parada)
{
    cClaseDatosADO& d = run.datos;
    Error e;
    const RowList renumeradas = parcelasSolicitud(d, run, e);
    if (e) {
        (void)run.hallazgos.terminaTransaccion(false);
        return e;
    }
    return run.hallazgos.terminaConservandoHallazgos([&](QList<QList<FilaError>>& hallazgos) -> Error {
        Error x;
        const RowList guardadas = parcelasSolicitud(d, run, x);
        if (x) return x;
        QHash<qint64, qint64> numeroGuardado;  // by Id
        for (const QVariantList& p : guardadas.rows()) numeroGuardado.insert(p[0].toLongLong(), p[2].toLongLong());
        QHash<QPair<qint64, qint64>, qint64> numeros;  // form and number in the run -> number kept
        for (const QVariantList& p : renumeradas.rows())
            if (const auto it = numeroGuardado.constFind(p[0].toLongLong()); it != numeroGuardado.constEnd())
                numeros.insert({p[1].toLongLong(), p[2].toLongLong()}, *it);
        const auto guardado = [&](const QVariant& impreso, QVariant& parcela) {
            const auto it = numeros.constFind({Values::asInteger(impreso), Values::asInteger(parcela)});
            if (it != numeros.constEnd()) parcela = *it;
        };
        for (QList<FilaError>& filas : hallazgos)
            for (FilaError& f : filas) guardado(f.impreso, f.parcelaAgricola);
        LineaResumen& linea = run.lineaSinFila->linea;
        guardado(linea.numImp, linea.numPa);
        parada = ErrorLineaSinFila(*run.lineaSinFila);
        return BorrarHallazgosValidacion(d, run.cifNif, run.solicitud);
    });
}

}  // namespace

bool ResumenSup(cClaseDatosADO& datos, Prompter& prompter, ProgressSink& progreso, cClaseDatosDAO* sigpac,
                const QString& cifNif, int solicitud, QString& tipoProducto, QStringList* tiempos)
{
    Ejecucion run(datos, prompter, progreso, sigpac, cifNif, solicitud);
    if (!Funciones::LeerDatosSolicitud(datos, cifNif, solicitud)) return false;
    Tiempos reloj(tiempos);
    bool completa = false;
    Error e = ejecuta(run, tipoProducto, reloj, completa);
    // A run that failed, or that a step stopped after reporting its failure, is undone whole: the application keeps
    // the results of the run before it. One stopped by the user's answer or by a message keeps what it wrote; one
    // stopped by a line's reference data keeps its findings alone.
    const bool fallida = e || run.pasoFallido;
    const Error alConfirmar = run.lineaSinFila ? conservaHallazgos(run, e) : run.hallazgos.terminaTransaccion(!fallida);
    // The header buffers saved within undone writes read again as the database holds them.
    if (fallida || alConfirmar) (void)Funciones::LeerDatosSolicitud(datos, cifNif, solicitud);
    if (!e) e = alConfirmar;
    if (e) {
        run.informa(e, kProcedimientoRun);
        return false;
    }
    return completa && !run.hallazgos.transaccionFallida();
}

}  // namespace ResumenSuperficies
