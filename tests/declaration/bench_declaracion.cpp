// The Windows-style declaration window on an application of 500 parcels and 1,500 enclosure lines in an office of
// 5,000 applications: opening it (targets under 1 s), saving one parcel (under 100 ms) and a first opening that gives
// every parcel its summary box, each against a plain read or write in the same run ("ratio"). The office is made as the program makes it: the application through the declaration
// window's parcel saves, the other applications copies of one of 4 parcels of 3 enclosure lines saved the same way.
#include <QApplication>
#include <QElapsedTimer>
#include <benchmark/benchmark.h>

#include "declaration/ui/frmDeclaracionSuperficies.h"
#include "shell/db/funciones_consultas.h"
#include "shell/text/row_editor.h"
#include "support/bench_support.h"
#include "support/bench_ventanas.h"
#include "support/copias_solicitud.h"
#include "support/solicitudes_impresion.h"
#include "support/test_env.h"

namespace {

constexpr int kParcelas = 500;
constexpr int kLineasPorParcela = 3;
constexpr int kRecintos = 150;
constexpr int kSolicitudesOficina = 5000;

const bool kDeclApplication = Bench::AplicacionVentanas("bench_declaration");

struct Grande : OficinaImpresion {
    const QString cif = kPersona;

    Grande()
    {
        // Enclosure r of 20 ha is parcel 1 + r / 10, enclosure r, of polygon 1; each line sows 0.1 ha.
        const auto linea = [](int r) { return LineaParcela{recinto(1, 1 + r / 10, r, 20.0), 0.1}; };
        for (int p = 1; p <= kParcelas; ++p) {
            QList<LineaParcela> lineas;
            for (int l = 1; l <= kLineasPorParcela; ++l) lineas << linea((p + l) % kRecintos + 1);
            guarda(cif, p, lineas);
        }
        // The model of the office's other applications (12 enclosures), then its copies.
        for (int p = 1; p <= 4; ++p) {
            QList<LineaParcela> lineas;
            for (int l = 1; l <= kLineasPorParcela; ++l) lineas << linea(kLineasPorParcela * (p - 1) + l);
            guarda(kGanadero, p, lineas);
        }
        const int copias = kSolicitudesOficina - cuenta(QStringLiteral("D00DEC"));
        Bench::CopiaSolicitud(datos.Conexion(), kGanadero, 1, 1, copias);
        if (cuenta(QStringLiteral("D00DEC")) != kSolicitudesOficina ||
            cuenta(QStringLiteral("D00PCA")) != kRecintos + 12 * (copias + 1))
            Bench::falla(QStringLiteral("the office is not of %1 applications").arg(kSolicitudesOficina));
    }

    int cuenta(const QString& tabla)
    {
        Error e;
        const int n = datos.Conexion().scalar(QStringLiteral("SELECT count(*) FROM ") + tabla, {}, &e).toInt();
        Bench::comprueba(e);
        return n;
    }

    void guarda(const QString& cifNif, int parcela, const QList<LineaParcela>& lineas)
    {
        if (!GuardaParcela(datos, prompter, cifNif, 1, 1, parcela, QStringLiteral("101"), QString(), lineas,
                           QStringLiteral("R"), kHoy))
            Bench::falla(QStringLiteral("parcel %1: ").arg(parcela) + prompter.texts().join(QStringLiteral(" | ")));
    }
};

Grande& grande()
{
    static Grande g;
    return g;
}

// The plain read: the parcel list's text prepared and stepped into rows in memory.
double lecturaPlana(const QString& consulta, int& filas)
{
    QElapsedTimer timer;
    timer.start();
    QString nombre = consulta;
    SqliteStatement st = grande().datos.Conexion().prepare(Funciones::DameConsulta(nombre, QStringLiteral("0001")));
    const int columnas = st.columnCount();
    QList<QVariantList> out;
    while (st.step() == 100) {
        QVariantList fila;
        for (int c = 0; c < columnas; ++c) fila << st.column(c);
        out << fila;
    }
    filas = static_cast<int>(out.size());
    return timer.nsecsElapsed() / 1e6;
}

frmDeclaracionSuperficies& ventana()
{
    static frmDeclaracionSuperficies w(grande().datos, grande().prompter);
    static const bool abierta = [] {
        w.LetCifNif = grande().cif;
        w.LetNombreSolicitante = QStringLiteral("PÉREZ GIL ANA");
        w.LetSolicitud = 1;
        // The first open gives the saved parcels their summary boxes; later opens find them.
        w.Prepara();
        return true;
    }();
    (void)abierta;
    return w;
}

void BM_AbreDeclaracion(benchmark::State& state)
{
    frmDeclaracionSuperficies& w = ventana();
    double ventanaMs = 0, planoMs = 0;
    int filas = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        w.Prepara();
        const double ms = timer.nsecsElapsed() / 1e6;
        ventanaMs += ms;
        state.SetIterationTime(ms / 1000);
        planoMs += lecturaPlana(QStringLiteral("[Declaración de superficies]"), filas);
    }
    if (w.parcelas().editor().rowCount() != kParcelas || filas != kParcelas) std::abort();
    const double n = static_cast<double>(state.iterations());
    state.counters["parcelas"] = filas;
    state.counters["solicitudes"] = kSolicitudesOficina;
    state.counters["window_ms"] = ventanaMs / n;
    state.counters["plain_ms"] = planoMs / n;
    state.counters["ratio"] = planoMs > 0 ? ventanaMs / planoMs : 0;
}

void BM_GuardaParcela(benchmark::State& state)
{
    frmDeclaracionSuperficies& w = ventana();
    w.Prepara();
    RowEditor& recintos = w.recintos().editor();
    double guardarMs = 0, planoMs = 0;
    int filas = 0;
    for (auto _ : state) {
        if (!recintos.commitCell(0, 8 /* S. Sem */, QStringLiteral("0,10")) || !w.cambios()) std::abort();
        QElapsedTimer timer;
        timer.start();
        w.pulsaHerramienta(QStringLiteral("ID_Guardar_Cerrar"));
        const double ms = timer.nsecsElapsed() / 1e6;
        if (w.cambios()) std::abort();
        guardarMs += ms;
        state.SetIterationTime(ms / 1000);
        planoMs += lecturaPlana(QStringLiteral("[Parcelas agricolas catastrales]"), filas);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["save_ms"] = guardarMs / n;
    state.counters["plain_ms"] = planoMs / n;
    state.counters["ratio"] = planoMs > 0 ? guardarMs / planoMs : 0;
}

// The application's summary boxes, parcel by parcel.
QStringList cuadrosAsr()
{
    Error e;
    const RowList l = grande().datos.LeerLista(
        QStringLiteral("SELECT FPAGCUAASR FROM D00PAG WHERE FPAGCIFNIF = ? AND FPAGCODSOL = 1 ORDER BY FPAGNUMIMP, "
                       "FPAGNUMPA"),
        {grande().cif}, e);
    Bench::comprueba(e);
    QStringList out;
    for (const QVariantList& f : l.rows()) out << f.value(0).toString();
    return out;
}

void quitaCuadrosAsr()
{
    Bench::comprueba(grande().datos.Conexion().exec(
        QStringLiteral("UPDATE D00PAG SET FPAGCUAASR = '' WHERE FPAGCIFNIF = ? AND FPAGCODSOL = 1"), {grande().cif}));
}

// The same boxes written plainly: one prepared statement, one transaction.
double escrituraPlana(const QStringList& cuadros)
{
    SqliteDatabase& db = grande().datos.Conexion();
    QElapsedTimer timer;
    timer.start();
    Bench::comprueba(db.exec(QStringLiteral("BEGIN IMMEDIATE")));
    Error e;
    SqliteStatement st = db.prepare(QStringLiteral("UPDATE D00PAG SET FPAGCUAASR = ? WHERE FPAGCIFNIF = ? AND "
                                                   "FPAGCODSOL = 1 AND FPAGNUMIMP = 1 AND FPAGNUMPA = ?"),
                                    &e);
    Bench::comprueba(e);
    for (int p = 0; p < cuadros.size(); ++p) {
        Bench::comprueba(st.bindAll({cuadros[p], grande().cif, p + 1}));
        Bench::comprueba(st.execute());
        st.reset();
    }
    Bench::comprueba(db.exec(QStringLiteral("COMMIT")));
    return timer.nsecsElapsed() / 1e6;
}

// The first opening of a declaration whose parcels have no summary box yet (an imported application): the window
// gives every parcel its box. Against a later opening plus the same boxes written plainly in one transaction.
void BM_PrimeraAperturaSinCuadros(benchmark::State& state)
{
    frmDeclaracionSuperficies& w = ventana();
    const QStringList cuadros = cuadrosAsr();
    if (cuadros.size() != kParcelas || cuadros.contains(QString())) Bench::falla(QStringLiteral("boxes missing"));
    double primeraMs = 0, planoMs = 0, despuesMs = 0;
    for (auto _ : state) {
        quitaCuadrosAsr();
        QElapsedTimer timer;
        timer.start();
        w.Prepara();
        const double ms = timer.nsecsElapsed() / 1e6;
        primeraMs += ms;
        state.SetIterationTime(ms / 1000);
        if (cuadrosAsr() != cuadros) Bench::falla(QStringLiteral("the opening wrote other boxes"));
        timer.restart();
        w.Prepara();
        despuesMs += timer.nsecsElapsed() / 1e6;
        quitaCuadrosAsr();
        planoMs += escrituraPlana(cuadros);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["first_open_ms"] = primeraMs / n;
    state.counters["later_open_ms"] = despuesMs / n;
    state.counters["plain_write_ms"] = planoMs / n;
    state.counters["ratio"] = primeraMs / (despuesMs + planoMs);
}

}  // namespace

BENCHMARK(BM_AbreDeclaracion)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GuardaParcela)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrimeraAperturaSinCuadros)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
