// The Windows-style declaration window on an application of 500 parcels and 1,500 enclosure lines: opening it
// (targets under 1 s) and saving one parcel (under 100 ms), each against a plain read in the same run ("ratio").
#include <QApplication>
#include <QElapsedTimer>
#include <benchmark/benchmark.h>

#include "declaration/declaracion_fixture.h"
#include "declaration/ui/frmDeclaracionSuperficies.h"
#include "shell/db/funciones_consultas.h"
#include "shell/text/row_editor.h"
#include "support/bench_ventanas.h"
#include "support/test_env.h"

namespace {

constexpr int kParcelas = 500;
constexpr int kLineasPorParcela = 3;
constexpr int kRecintos = 150;

const bool kDeclApplication = Bench::AplicacionVentanas("bench_declaration");

struct Grande : DeclaracionFixture {
    Grande()
    {
        Prepara();
        t.exec(QStringLiteral("BEGIN"));
        for (int r = 1; r <= kRecintos; ++r) Recinto(r, 1 + r / 10, r, 20.0);
        for (int p = 1; p <= kParcelas; ++p) {
            Parcela(1, p, QStringLiteral("101"), 0.3);
            for (int l = 1; l <= kLineasPorParcela; ++l)
                Linea(1, p, l, 1 + ((p + l) % kRecintos + 1) / 10, (p + l) % kRecintos + 1, 0.1);
        }
        t.exec(QStringLiteral("COMMIT"));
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
    w.LetCifNif = grande().cif;
    w.LetNombreSolicitante = QStringLiteral("ROBLEDO ANA");
    w.LetSolicitud = 1;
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

}  // namespace

BENCHMARK(BM_AbreDeclaracion)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GuardaParcela)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
