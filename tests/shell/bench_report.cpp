// Reports to PDF, each run in a process of its own (report_helper): pages per wall-clock second from the start of
// the run to the PDF written, and the process's peak memory. The alphabetical applicant listing runs over a
// register of 20,000 applicants; a 1,000-page listing of made-up rows runs through the page model, against a plain
// baseline that draws the same texts straight onto a PDF painter.
#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <cstdio>

#include "shell/db/schema.h"
#include "shell/db/sqlite.h"
#include "support/bench_support.h"

namespace {

// Sets both the rows inserted by Registro and the page floor of the applicant listing, so the two
// move together.
constexpr int kSolicitantesListado = 20000;

// The default argument is evaluated where falla is called, so the location passed on is the
// caller's and not this wrapper's.
[[noreturn]] void falla(const char* what, const QString& detail = {},
                        std::source_location donde = std::source_location::current())
{
    Bench::falla(QStringLiteral("%1 %2").arg(QLatin1String(what), detail), donde);
}

// 20,000 applicants with two surnames and a name, an address and a municipality of the seeded provinces.
struct Registro {
    // Must stay declared before ruta, whose initialiser uses it; the folder and the database in it
    // go when the Registro is destroyed.
    QTemporaryDir dir;
    QString ruta = dir.filePath(QStringLiteral("surcano.db3"));

    Registro()
    {
        if (Error e = Schema::createFile(ruta)) falla("schema", e.description);
        SqliteDatabase db;
        if (Error e = db.open(ruta)) falla("open", e.description);
        // One transaction holds all the inserts; without it SQLite would commit each row by itself
        // and the set-up would take far longer.
        if (db.execScript(QStringLiteral("BEGIN"))) falla("begin");
        SqliteStatement sol = db.prepare(QStringLiteral(
            "INSERT INTO D00SOL (Id, FSOLCIFNIF, FSOLAPELL1, FSOLAPELL2, FSOLNOMBRE, FSOLDIRECC, FSOLCODPOS, "
            "FSOLCODPRV, FSOLCODMUN, FSOLNUMEXP, Usuario, Bloqueo) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '0001', '')"));
        // The indexes below are taken modulo 16, and modulo 7 and 4 for the next two lists, so a
        // list that changes length needs its modulus changed too.
        const QStringList apellidos{QStringLiteral("GARCÍA"), QStringLiteral("PÉREZ"),   QStringLiteral("LÓPEZ"),
                                    QStringLiteral("MARTÍN"), QStringLiteral("SÁNCHEZ"), QStringLiteral("ÁLVAREZ"),
                                    QStringLiteral("ÑÚÑEZ"),  QStringLiteral("RUIZ"),    QStringLiteral("FERNÁNDEZ"),
                                    QStringLiteral("ALONSO"), QStringLiteral("MUÑOZ"),   QStringLiteral("GÓMEZ"),
                                    QStringLiteral("DÍAZ"),   QStringLiteral("MORENO"),  QStringLiteral("JIMÉNEZ"),
                                    QStringLiteral("ROMERO")};
        const QStringList nombres{QStringLiteral("MARÍA"), QStringLiteral("JOSÉ"),   QStringLiteral("ANA"),
                                  QStringLiteral("JESÚS"), QStringLiteral("CARMEN"), QStringLiteral("ÁNGEL"),
                                  QStringLiteral("PILAR")};
        const QStringList provincias{QStringLiteral("03"), QStringLiteral("09"), QStringLiteral("16"),
                                     QStringLiteral("27")};
        for (int i = 0; i < kSolicitantesListado; ++i) {
            // Row 5 gets province "09", municipality "002" (1 + 1 % 3) and postcode "09210".
            const QString prv = provincias[i % 4];
            const QString mun = QStringLiteral("00%1").arg(1 + (i / 4) % 3);
            const QString cp = prv + mun.right(1) + QStringLiteral("10");
            // Since 7 and 16 share no factor, the first surname runs through all 16 before
            // repeating, and out of alphabetical order. Row 17 is "00000017B", RUIZ (119 % 16 =
            // 7), PÉREZ (17 / 16 = 1), "JESÚS 17".
            if (Error e =
                    sol.bindAll({i + 1, QStringLiteral("%1B").arg(i, 8, 10, QLatin1Char('0')), apellidos[(i * 7) % 16],
                                 apellidos[(i / 16) % 16], nombres[i % 7] + QStringLiteral(" %1").arg(i % 97),
                                 QStringLiteral("CALLE DE LA IGLESIA, %1").arg(i % 200), cp, prv, mun,
                                 QStringLiteral("%1").arg(i, 7, 10, QLatin1Char('0'))}))
                falla("bind", e.description);
            if (Error e = sol.execute()) falla("applicant", e.description);
            sol.reset();
        }
        if (db.execScript(QStringLiteral("COMMIT"))) falla("commit");
    }
};

struct Resultado {
    int pages = 0;
    double seconds = 0;
    double cpu = 0;
    double peakMb = 0;
};

Resultado corre(const QStringList& argumentos)
{
    // The values read sit at the odd positions of the helper's output; the last is divided by 1024
    // to give megabytes, so 204800 becomes 200.
    const QStringList out = Bench::SalidaAyudante(QStringLiteral("report_helper"), argumentos, 8);
    return {out[1].toInt(), out[3].toDouble(), out[5].toDouble(), out[7].toDouble() / 1024.0};
}

void mide(benchmark::State& state, const QStringList& argumentos, int paginasMinimas)
{
    // Declared outside the loop because the page count of the last run is used after it.
    Resultado r;
    double segundos = 0, cpu = 0, pico = 0;
    for (auto _ : state) {
        r = corre(argumentos);
        // The time reported is the one the helper measured, not the time this process spent
        // waiting for it.
        state.SetIterationTime(r.seconds);
        segundos += r.seconds;
        cpu += r.cpu;
        // The highest peak of the runs is kept, whereas the CPU time is averaged.
        pico = std::max(pico, r.peakMb);
    }
    // A listing cut short would otherwise pass for a fast one.
    if (r.pages < paginasMinimas) state.SkipWithError("too few pages");
    state.counters["pages"] = r.pages;
    // Takes every run to have the last one's page count: 500 pages in 3 runs totalling 6 s give
    // 250 pages per second.
    state.counters["pages_per_s"] = segundos > 0 ? r.pages * double(state.iterations()) / segundos : 0;
    state.counters["cpu_s"] = cpu / double(state.iterations());
    state.counters["peak_MB"] = pico;
}

QString pdf(const char* nombre)
{
    // One folder serves all the benchmarks and lasts until the process ends, so each needs its own
    // file name.
    static QTemporaryDir dir;
    return dir.filePath(QLatin1String(nombre));
}

void BM_AlfabeticoSolicitantesPdf(benchmark::State& state)
{
    // Built on the first call only, outside the timed loop, and reused if the library calls the
    // function again.
    static Registro registro;
    // The floor is 20000 / 40 = 500 pages.
    mide(state, {QStringLiteral("alfabetico"), registro.ruta, pdf("alfabetico.pdf")}, kSolicitantesListado / 40);
}

void BM_ListingToPdf(benchmark::State& state) { mide(state, {QStringLiteral("listado"), pdf("listado.pdf")}, 1000); }

void BM_PlainPdfBaseline(benchmark::State& state) { mide(state, {QStringLiteral("plano"), pdf("plano.pdf")}, 1000); }

}  // namespace

// UseManualTime makes the library take the times given to SetIterationTime; the fixed count keeps
// it from choosing how many runs to make.
BENCHMARK(BM_AlfabeticoSolicitantesPdf)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PlainPdfBaseline)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ListingToPdf)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
