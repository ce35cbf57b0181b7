// What a clerk does to one application must not slow down as the office grows. One application of 8 parcels on 24
// enclosure lines of several crops, made as the program makes it (captured, declared, checked, prepared and closed
// once), copied into an office of 100 applications and into one of 20,000, each copy on SIGPAC enclosures of its
// own; in each office, the same application:
// - its validation, as the application's gateway runs it: the area run and the common checks;
// - the final print's closing: its block, control code and check, its parcel history and its closing stamps;
// - the checks an application passes before its print preparation opens (its reads of the parcels, common-pasture
//   lines among them, then the validation runs).
// The best of five runs of each in each office; the 100 office is the baseline ("ratio" = the 20,000 office's time
// over the 100 office's). A ratio above 1.2 is reported as an error of that benchmark.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <algorithm>
#include <functional>

#include "applications/comprobacion_previa.h"
#include "livestock/entradas_ganaderia.h"
#include "printing/cierre_impresion.h"
#include "printing/oficina_modelo.h"
#include "printing/preparacion_impresion.h"
#include "remittance/remesar.h"
#include "shell/session/puesto_captura.h"
#include "shell/text/settings.h"
#include "support/bench_support.h"
#include "support/copias_solicitud.h"
#include "support/test_env.h"
#include "validation/entradas_validacion.h"
#include "validation/resumen_comun.h"
#include "validation/resumen_sup.h"

namespace {

constexpr int kOficinaPequena = 100;
constexpr int kOficinaGrande = 20000;

using OficinaModelo::kNombreModelo;
using ModeloTamano = OficinaModelo::Modelo;
constexpr int kRondasTamano = 5;
constexpr double kObjetivoTamano = 1.2;

// One office: its file, its data object as a workstation opens it, and the model application in it.
struct OficinaTamano {
    QTemporaryDir dir;
    QString ruta = dir.filePath(QStringLiteral("surcano.db3"));
    int solicitudes = 0;
    Bench::SilentPrompter prompter;
    cClaseDatosADO datos;

    void conecta()
    {
        datos.Conexion(Bench::AbreBase(ruta));
        datos.directorio(dir.path());
        datos.Usuario(QStringLiteral("0001"));
        datos.setPrompter(&prompter);
        datos.setSleeper([](int) {});
        datos.setClock([] { return QDateTime(OficinaImpresion::kHoy, QTime(10, 0)); });
    }
    int cuenta(const QString& tabla)
    {
        Error e;
        const int n = datos.Conexion().scalar(QStringLiteral("SELECT count(*) FROM ") + tabla, {}, &e).toInt();
        Bench::comprueba(e);
        return n;
    }
};

// The two offices, the small one grown from the model and the large one from the small one.
struct OficinasTamano {
    ModeloTamano modelo;
    OficinaTamano pequena, grande;

    OficinasTamano()
    {
        modelo.construye();
        copia(modelo.conexion(), pequena);
        const int hasta = crece(pequena, 1, kOficinaPequena);
        copia(pequena.datos.Conexion(), grande);
        crece(grande, hasta + 1, kOficinaGrande);
    }

    static void copia(SqliteDatabase& desde, OficinaTamano& a)
    {
        QString ruta = a.ruta;
        Bench::comprueba(
            desde.exec(QStringLiteral("VACUUM INTO '%1'").arg(ruta.replace(QLatin1Char('\''), QStringLiteral("''")))));
        a.conecta();
    }

    // Copies k = desde... of the model application until the office holds `solicitudes`; the last k.
    int crece(OficinaTamano& o, int desde, int solicitudes)
    {
        const int hasta = desde + solicitudes - o.cuenta(QStringLiteral("D00DEC")) - 1;
        Bench::CopiaSolicitud(o.datos.Conexion(), modelo.cif, modelo.sol, desde, hasta, true);
        o.solicitudes = o.cuenta(QStringLiteral("D00DEC"));
        if (o.solicitudes != solicitudes)
            Bench::falla(
                QStringLiteral("the office holds %1 applications, not %2").arg(o.solicitudes).arg(solicitudes));
        return hasta;
    }
};

OficinasTamano& oficinasTamano()
{
    static OficinasTamano* o = [] {
        if (!QCoreApplication::instance()) TestEnv::setUp();
        Validacion::RegistraEntradas();
        Ganaderia::RegistraEntradas();
        return new OficinasTamano;
    }();
    return *o;
}

double msTamano(const std::function<void()>& trabajo)
{
    QElapsedTimer reloj;
    reloj.start();
    trabajo();
    return reloj.nsecsElapsed() / 1e6;
}

// One thing done to the model application of an office; it stops the benchmark when it did not reach its end.
using Trabajo = std::function<void(OficinaTamano&, const ModeloTamano&)>;

void validacion(OficinaTamano& o, const ModeloTamano& m)
{
    NullProgress progreso;
    QString tipo;
    if (!ResumenSuperficies::ResumenSup(o.datos, o.prompter, progreso, nullptr, m.cif, m.sol, tipo) ||
        !Resumen::ResumenComun(o.datos, o.prompter, progreso, m.cif, m.sol))
        Bench::falla(QStringLiteral("the validation did not reach its end"));
}

void cierre(OficinaTamano& o, const ModeloTamano& m)
{
    NullProgress barra;
    Remesar::BarraProgreso avance{barra, 0, 100};
    long dc = 0;
    if (Impresion::CierraSolicitudDefinitiva(o.datos, o.prompter, avance, m.cif, m.sol, kNombreModelo, false,
                                             o.dir.path(), dc) != Impresion::ResultadoCierre::Cerrada)
        Bench::falla(QStringLiteral("the closing did not close: ") + o.prompter.mensajes.join(QStringLiteral(" | ")));
}

// The model application's state before a run, set outside the clock: open for the checks, ready for printing for
// the closing.
void ponEstado(OficinaTamano& o, const ModeloTamano& m, Funciones::EstadoSolicitud estado)
{
    Bench::comprueba(o.datos.Conexion().exec(
        QStringLiteral("UPDATE D00DE2 SET FDE2ESTPAC = ? WHERE FDE2CIFNIF = ? AND FDE2CODSOL = ?"),
        {int(estado), m.cif, m.sol}));
}
void abierta(OficinaTamano& o, const ModeloTamano& m) { ponEstado(o, m, Funciones::EstadoSolicitud::Abierta); }
void lista(OficinaTamano& o, const ModeloTamano& m) { ponEstado(o, m, Funciones::EstadoSolicitud::ListaParaImprimir); }

void comprobacionPrevia(OficinaTamano& o, const ModeloTamano& m)
{
    NullProgress progreso;
    const Solicitudes::ResultadoPrevio r =
        Solicitudes::ComprobacionesPrevias(o.datos, o.prompter, progreso, {m.cif, m.sol, false, nullptr});
    if (r.error || !r.seguir) Bench::falla(QStringLiteral("the checks stopped before their end"));
}

void mideTamano(benchmark::State& state, const Trabajo& trabajo, const Trabajo& antes)
{
    OficinasTamano& o = oficinasTamano();
    const auto corre = [&](OficinaTamano& oficina) {
        antes(oficina, o.modelo);
        return msTamano([&] { trabajo(oficina, o.modelo); });
    };
    // Warm: each office's pages in memory, the statements' texts resolved once.
    corre(o.pequena);
    corre(o.grande);
    double pequena = 1e300, grande = 1e300;
    for (auto _ : state) {
        for (int r = 0; r < kRondasTamano; ++r) {
            pequena = std::min(pequena, corre(o.pequena));
            grande = std::min(grande, corre(o.grande));
        }
        state.SetIterationTime(grande / 1000);
    }
    if (o.pequena.prompter.errores || o.grande.prompter.errores) Bench::falla(QStringLiteral("errors reported"));
    const double ratio = grande / pequena;
    state.counters["applications_small"] = o.pequena.solicitudes;
    state.counters["applications_large"] = o.grande.solicitudes;
    state.counters["small_ms"] = pequena;
    state.counters["large_ms"] = grande;
    state.counters["ratio"] = ratio;
    if (ratio > kObjetivoTamano)
        state.SkipWithError(QStringLiteral("the office of %1 takes %2 times the office of %3 (%4 ms against %5 ms)")
                                .arg(o.grande.solicitudes)
                                .arg(ratio, 0, 'f', 2)
                                .arg(o.pequena.solicitudes)
                                .arg(grande, 0, 'f', 1)
                                .arg(pequena, 0, 'f', 1)
                                .toStdString()
                                .c_str());
}

void BM_ValidacionSegunOficina(benchmark::State& state) { mideTamano(state, validacion, abierta); }
void BM_CierreSegunOficina(benchmark::State& state) { mideTamano(state, cierre, lista); }
void BM_ComprobacionPreviaSegunOficina(benchmark::State& state) { mideTamano(state, comprobacionPrevia, abierta); }

}  // namespace

BENCHMARK(BM_ValidacionSegunOficina)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_CierreSegunOficina)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ComprobacionPreviaSegunOficina)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
