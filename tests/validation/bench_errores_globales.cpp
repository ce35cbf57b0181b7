// The office-wide checks 204, 310 and 313 over offices of 1,250, 2,500 and 5,000 applicants with 12 enclosure lines
// each (5,000 give 60,000 lines), pairs of applicants sharing their enclosures, against a plain loop in the same run
// that reads the same lines through one prepared statement and looks each enclosure up in SIGPAC once. Reports each
// check's time, the ratio of the three to three plain loops and the time per line (flat when the checks are linear).
// Then what the clerk's progress window costs: 310 and 313 on 60,000 lines with the real window (offscreen) against
// the same checks with no bar, side by side in one run, in processor time.
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <optional>
#include <vector>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include "shell/db/cclasedatosado.h"
#include "shell/db/cclasedatosdao.h"
#include "shell/db/funciones_consultas.h"
#include "shell/db/schema.h"
#include "shell/text/interaction.h"
#include "shell/ui/progress_window.h"
#include "support/bench_support.h"
#include "support/bench_ventanas.h"
#include "validation/errores_globales.h"

namespace {

constexpr int kParcelasOficina = 3;
constexpr int kLineasParcela = 4;

struct OficinaGlobal {
    QTemporaryDir dir;
    QString database, sigpac;
    int lineas = 0;
    explicit OficinaGlobal(int solicitantes)
    {
        database = dir.filePath(QStringLiteral("surcano.db3"));
        sigpac = dir.filePath(QStringLiteral("SIGPAC13.MDB"));
        Bench::comprueba(Schema::createFile(database));
        SqliteDatabase db;
        Bench::comprueba(db.open(database));
        Bench::comprueba(Funciones::CrearTablaParametros(db, QStringLiteral("0001")));
        SqliteDatabase sig;
        Bench::comprueba(sig.open(sigpac, SqliteDatabase::Mode::Create));
        Bench::comprueba(sig.exec(QStringLiteral(
            "CREATE TABLE SigPac2013 (FSIGCODMUN TEXT, FSIGPOLIGO INTEGER, FSIGPARCE INTEGER, FSIGRECINT INTEGER, "
            "FSIGCODUSO TEXT, FSIGSUPTOT INTEGER, FSIGSUPELE INTEGER)")));
        Bench::comprueba(sig.exec(QStringLiteral(
            "CREATE UNIQUE INDEX SigPacClave ON SigPac2013 (FSIGCODMUN, FSIGPOLIGO, FSIGPARCE, FSIGRECINT)")));
        Bench::comprueba(db.exec(QStringLiteral("BEGIN")));
        Bench::comprueba(sig.exec(QStringLiteral("BEGIN")));
        qint64 id = 10;
        for (int s = 0; s < solicitantes; ++s) {
            const QString cif = QStringLiteral("%1X").arg(s, 8, 10, QLatin1Char('0'));
            Bench::comprueba(
                db.exec(QStringLiteral("INSERT INTO D00SOL (Id, FSOLCIFNIF, FSOLNOMBRE, FSOLAPELL1) VALUES "
                                       "(?, ?, 'NOMBRE', 'BENCH')"),
                        {++id, cif}));
            for (const char* t : {"DEC", "DE1"})
                Bench::comprueba(db.exec(QStringLiteral("INSERT INTO D00%1 (Id, F%1CIFNIF, F%1CODSOL) VALUES (?, ?, 1)")
                                             .arg(QLatin1String(t)),
                                         {++id, cif}));
            // Two applicants to a polygon and parcel: each enclosure is declared twice.
            const int poligono = (s / 2) % 200 + 1;
            const int bloque = (s / 2) / 200;
            for (int p = 1; p <= kParcelasOficina; ++p) {
                Bench::comprueba(db.exec(QStringLiteral("INSERT INTO D00PAG (Id, FPAGCIFNIF, FPAGCODSOL, FPAGNUMIMP, "
                                                        "FPAGNUMPA, FPAGCODPRD, FPAGCODVAR, FPAGSECREG, FPAGLINAYU) "
                                                        "VALUES (?, ?, 1, 1, ?, '001', '...', 'S', 'A')"),
                                         {++id, cif, p}));
                for (int l = 1; l <= kLineasParcela; ++l) {
                    const int parcela = bloque * 10 + p;
                    // One line in twelve sows more than its enclosure's eligible area.
                    const double sembrada = p == 1 && l == 1 ? 1.2 : 0.5;
                    Bench::comprueba(
                        db.exec(QStringLiteral("INSERT INTO D00PAC (Id, FPACCIFNIF, FPACCODSOL, FPACNUMIMP, FPACNUMPA, "
                                               "FPACNUMPAC, FPACCODPRV, FPACCODMUN, FPACPOLIGO, FPACPARCE, FPACRECINT, "
                                               "FPACSUPSEM) VALUES (?, ?, 1, 1, ?, ?, '03', '005', ?, ?, ?, ?)"),
                                {++id, cif, p, l, poligono, parcela, l, sembrada}));
                    Bench::comprueba(db.exec(
                        QStringLiteral("INSERT INTO D00PCA (Id, FPCACIFNIF, FPCACODPRV, FPCACODMUN, FPCAPOLIGO, "
                                       "FPCAPARCE, FPCARECINT, FPCASUPCAT) VALUES (?, ?, '03', '005', ?, ?, ?, 1.3)"),
                        {++id, cif, poligono, parcela, l}));
                    if (s % 2 == 0)
                        Bench::comprueba(
                            sig.exec(QStringLiteral("INSERT INTO SigPac2013 VALUES ('03005', ?, ?, ?, 'TA', "
                                                    "?, 100)"),
                                     {poligono, parcela, l, l == 4 ? 90 : 130}));
                    ++lineas;
                }
            }
        }
        Bench::comprueba(db.exec(QStringLiteral("COMMIT")));
        Bench::comprueba(sig.exec(QStringLiteral("COMMIT")));
    }
};

QByteArray consultaCatalogo(const char* nombre)
{
    QString n = QString::fromLatin1(nombre);
    return Funciones::DameConsulta(n, QStringLiteral("0001")).toUtf8();
}

// The same lines read plainly, each enclosure looked up once in SIGPAC.
double bucleSimpleGlobalMs(const OficinaGlobal& o, const char* consulta)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(o.database.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3* sig = nullptr;
    sqlite3_open_v2(o.sigpac.toUtf8().constData(), &sig, SQLITE_OPEN_READONLY, nullptr);
    QElapsedTimer timer;
    timer.start();
    const QByteArray sql = consultaCatalogo(consulta);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr);
    sqlite3_stmt* busca = nullptr;
    sqlite3_prepare_v2(sig,
                       "SELECT * FROM SigPac2013 WHERE FSIGCODMUN = ? AND FSIGPOLIGO = ? AND FSIGPARCE = ? AND "
                       "FSIGRECINT = ?",
                       -1, &busca, nullptr);
    QByteArray anterior;
    double total = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        QByteArray clave;
        for (int c = 11; c <= 15; ++c)
            clave += reinterpret_cast<const char*>(sqlite3_column_text(st, c)) + QByteArray("|");
        total += sqlite3_column_double(st, 16);
        if (clave == anterior) continue;
        anterior = clave;
        sqlite3_bind_text(busca, 1, "03005", -1, SQLITE_STATIC);
        sqlite3_bind_int(busca, 2, sqlite3_column_int(st, 13));
        sqlite3_bind_int(busca, 3, sqlite3_column_int(st, 14));
        sqlite3_bind_int(busca, 4, sqlite3_column_int(st, 15));
        if (sqlite3_step(busca) == SQLITE_ROW) total += sqlite3_column_double(busca, 5);
        sqlite3_reset(busca);
    }
    sqlite3_finalize(busca);
    sqlite3_finalize(st);
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    benchmark::DoNotOptimize(total);
    sqlite3_close_v2(sig);
    sqlite3_close_v2(db);
    return ms;
}

using Control = bool (*)(cClaseDatosADO&, cClaseDatosDAO*, Prompter&, ProgressWindow&, Validacion::ResultadoErrores&);

// The office's database and its SIGPAC file, opened as a workstation opens them.
struct ConexionGlobal {
    cClaseDatosADO datos;
    cClaseDatosDAO sigpac;
    ConexionGlobal(const OficinaGlobal& oficina, Prompter& prompter)
    {
        SqliteDatabase db;
        Bench::comprueba(db.open(oficina.database));
        datos.Conexion(std::move(db));
        datos.directorio(oficina.dir.path());
        datos.Usuario(QStringLiteral("0001"));
        datos.setPrompter(&prompter);
        SqliteDatabase sdb;
        Bench::comprueba(cClaseDatosDAO::openFile(oficina.sigpac, true, sdb));
        sigpac.Conexion(std::move(sdb));
    }
};

void BM_ErroresGlobales(benchmark::State& state)
{
    const int solicitantes = int(state.range(0));
    OficinaGlobal oficina(solicitantes);
    Bench::SilentPrompter prompter;
    Bench::SilentProgressWindow ventana;
    double ms[3] = {0, 0, 0};
    double baseMs = 0;
    bool hallados = true;
    for (auto _ : state) {
        std::optional<ConexionGlobal> c(std::in_place, oficina, prompter);
        double total = 0;
        const Control controles[] = {Error204::ControlError204, Error310::ControlError310, Error313::ControlError313};
        for (int i = 0; i < 3; ++i) {
            Validacion::ResultadoErrores resultado;
            QElapsedTimer timer;
            timer.start();
            const bool hay = controles[i](c->datos, &c->sigpac, prompter, ventana, resultado);
            const double m = double(timer.nsecsElapsed()) / 1e6;
            hallados = hallados && (hay == (i < 2));
            ms[i] += m;
            total += m;
        }
        state.SetIterationTime(total / 1000);
        c.reset();
        baseMs += bucleSimpleGlobalMs(oficina, "[Error 204]") + 2 * bucleSimpleGlobalMs(oficina, "[Error 310]");
    }
    if (prompter.errores || !hallados) state.SkipWithError("the checks did not find what the office holds");
    const double n = double(state.iterations());
    state.counters["lines"] = oficina.lineas;
    state.counters["ms_204"] = ms[0] / n;
    state.counters["ms_310"] = ms[1] / n;
    state.counters["ms_313"] = ms[2] / n;
    state.counters["plain_ms"] = baseMs / n;
    state.counters["ratio"] = baseMs > 0 ? (ms[0] + ms[1] + ms[2]) / baseMs : 0;
    state.counters["us_per_line"] = (ms[0] + ms[1] + ms[2]) * 1000 / n / oficina.lineas;
}

// The median of a round's ratios: a round that the machine's other work slowed is not the answer.
double mediana(std::vector<double> v)
{
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// 310 and 313 each run with the clerk's progress window and with none, in turns (the first of a pair changing from
// one round to the next, so that neither always finds the caches warm); a round before the measured ones warms them.
// Each round gives a ratio of processor time, with the window to without it.
void BM_BarraErroresGlobales(benchmark::State& state)
{
    Bench::AplicacionVentanas("bench_validation");
    OficinaGlobal oficina(int(state.range(0)));
    Bench::SilentPrompter prompter;
    Bench::SilentProgressWindow sinBarra;
    TrabajandoWindow conBarra;
    ConexionGlobal c(oficina, prompter);
    const Control controles[] = {Error310::ControlError310, Error313::ControlError313};
    double cpu[2][2] = {{0, 0}, {0, 0}};  // [check][with the window]
    std::vector<double> razones[2];
    bool hallados = true;
    auto corre = [&](int i, bool ventana) {
        Validacion::ResultadoErrores resultado;
        const double antes = Bench::SegundosProcesador();
        ProgressWindow& w = ventana ? static_cast<ProgressWindow&>(conBarra) : sinBarra;
        // The office holds findings of 310 and none of 313.
        hallados = controles[i](c.datos, &c.sigpac, prompter, w, resultado) == (i == 0) && hallados;
        return Bench::SegundosProcesador() - antes;
    };
    for (int i = 0; i < 2; ++i)
        for (const bool ventana : {false, true}) corre(i, ventana);
    int ronda = 0;
    for (auto _ : state) {
        double total = 0;
        for (int i = 0; i < 2; ++i) {
            double s[2] = {0, 0};
            for (const bool primeroConVentana : {false, true}) {
                const bool ventana = primeroConVentana == (ronda % 2 == 0);
                s[ventana] = corre(i, ventana);
                cpu[i][ventana] += s[ventana];
                total += s[ventana];
            }
            razones[i].push_back(s[0] > 0 ? s[1] / s[0] : 0);
        }
        ++ronda;
        state.SetIterationTime(total);
    }
    if (prompter.errores || !hallados) state.SkipWithError("the checks did not find what the office holds");
    const double n = double(state.iterations());
    state.counters["lines"] = oficina.lineas;
    state.counters["cpu_ms_310"] = cpu[0][1] * 1000 / n;
    state.counters["cpu_ms_313"] = cpu[1][1] * 1000 / n;
    state.counters["plain_cpu_ms_310"] = cpu[0][0] * 1000 / n;
    state.counters["plain_cpu_ms_313"] = cpu[1][0] * 1000 / n;
    state.counters["ratio_310"] = mediana(razones[0]);
    state.counters["ratio_313"] = mediana(razones[1]);
}

}  // namespace

BENCHMARK(BM_BarraErroresGlobales)->Arg(5000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(8);

BENCHMARK(BM_ErroresGlobales)
    ->Arg(1250)
    ->Arg(2500)
    ->Arg(5000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
