// The applicant window over a register of 20,000 applicants: opening it (its list read and shown, the window
// drawn) and finding one applicant by CIF/NIF with the search window, each as a whole operation, against a plain
// read of the same rows in the same run ("ratio" = the operation's time over the plain read's).
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include "applicants/comandos_solicitantes.h"
#include "applicants/estado_edicion.h"
#include "applicants/lista_solicitantes.h"
#include "applicants/ui/frmSolicitantes.h"
#include "shell/db/busqueda.h"
#include "shell/db/cclasedatosado.h"
#include "shell/session/sesion.h"
#include "shell/ui/datagrid.h"
#include "shell/ui/frmQuikFind.h"
#include "support/fake_prompter.h"
#include "support/test_db.h"
#include "support/bench_ventanas.h"
#include "support/test_env.h"

namespace {

// Also the modulus that keeps the searched indexes in range and the row count the opened window
// must show.
constexpr int kSolicitantes = 20000;

// Pads the index to eight digits and adds the letter, so 42 gives "00000042B". The fixed width
// keeps every key distinct and lets a LIKE with "%" on both sides match one applicant only.
QString cifDe(int i) { return QStringLiteral("%1B").arg(i, 8, 10, QLatin1Char('0')); }

// 20,000 applicants in the seeded municipalities, every other one with a bank account, one in five with an
// application; the administrator sees them all.
struct Registro {
    TestDb t;
    FakePrompter prompter;
    // Declared after the database and the prompter, so it is destroyed before them and its pointer
    // to the prompter stays valid for its whole life.
    cClaseDatosADO datos;

    Registro()
    {
        SqliteDatabase& db = t.db();
        // One transaction holds all 34,000 inserts (20,000 applicants, 10,000 accounts, 4,000
        // applications); otherwise each would be committed on its own.
        if (db.exec(QStringLiteral("BEGIN"))) std::abort();
        SqliteStatement sol = db.prepare(QStringLiteral(
            "INSERT INTO D00SOL (Id, FSOLCIFNIF, FSOLAPELL1, FSOLAPELL2, FSOLNOMBRE, FSOLCODPRV, FSOLCODMUN, "
            "FSOLNUMEXP, FSOLAP1CON, Usuario, Bloqueo) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, '0001', '')"));
        SqliteStatement bso = db.prepare(
            QStringLiteral("INSERT INTO D00BSO (Id, FBSOCIFNIF, FBSOCODBAN, FBSOCODSUC) VALUES (?, ?, ?, '0001')"));
        SqliteStatement dec =
            db.prepare(QStringLiteral("INSERT INTO D00DEC (Id, FDECCIFNIF, FDECCODSOL) VALUES (?, ?, 1)"));
        const QStringList apellidos{QStringLiteral("GARCÍA"), QStringLiteral("PÉREZ"),   QStringLiteral("LÓPEZ"),
                                    QStringLiteral("MARTÍN"), QStringLiteral("SÁNCHEZ"), QStringLiteral("RUIZ"),
                                    QStringLiteral("D'ORS"),  QStringLiteral("ALONSO")};
        const QStringList provincias{QStringLiteral("03"), QStringLiteral("09"), QStringLiteral("16"),
                                     QStringLiteral("27"), QStringLiteral("30")};
        const QStringList bancos{QStringLiteral("0001"), QStringLiteral("2071"), QStringLiteral("2106")};
        for (int i = 0; i < kSolicitantes; ++i) {
            // The remainders spread the values evenly and repeatably. For i = 9 both surnames are
            // "PÉREZ" (9 % 8 and 9 / 8 are both 1), the province is "30", the municipality "001",
            // the file number "0000009", and the representative stays null because 9 is no
            // multiple of 7.
            if (sol.bindAll({i + 1, cifDe(i), apellidos[i % 8], apellidos[(i / 8) % 8],
                             QStringLiteral("NOMBRE %1").arg(i), provincias[i % 5],
                             QStringLiteral("00%1").arg(1 + i % 3),
                             QStringLiteral("%1").arg(i, 7, 10, QLatin1Char('0')),
                             i % 7 == 0 ? QVariant(QStringLiteral("REPRESENTANTE")) : QVariant()}) ||
                sol.execute())
                std::abort();
            sol.reset();
            // Only even indexes get an account, yet i % 3 still reaches all three banks: 0, 2 and
            // 4 give positions 0, 2 and 1.
            if (i % 2 == 0) {
                if (bso.bindAll({i + 1, cifDe(i), bancos[i % 3]}) || bso.execute()) std::abort();
                bso.reset();
            }
            if (i % 5 == 0) {
                if (dec.bindAll({i + 1, cifDe(i)}) || dec.execute()) std::abort();
                dec.reset();
            }
        }
        // Must come before the second connection reads, since SQLite does not show it rows that
        // are still uncommitted.
        if (db.exec(QStringLiteral("COMMIT"))) std::abort();
        SqliteDatabase own;
        if (own.open(t.path()) || own.applySharedFileSettings()) std::abort();
        datos.Conexion(std::move(own));
        datos.directorio(t.folder());
        datos.Usuario(QStringLiteral("0001"));
        datos.setPrompter(&prompter);
        // A sleeper that returns at once, so that no wait asked of it is counted in the measured
        // times.
        datos.setSleeper([](int) {});
        // The session is global state, filled here so that it is in place before either benchmark
        // builds a window.
        Sesion.sCodigoUsuario = QStringLiteral("0001");
        Sesion.sTipoUsuario = QStringLiteral("S");
        Sesion.sNombreUsuario = QStringLiteral("ADMINISTRADOR");
    }
};

// Built on the first call and shared by both benchmarks. Each of them calls it before its loop, so
// filling the tables never falls inside a measured time.
Registro& registro()
{
    static Registro r;
    return r;
}

// The plain read: the list's text prepared and stepped, every value kept.
double lecturaPlana(const QString& sql, const QVariantList& valores)
{
    // The clock covers preparing, binding, stepping and copying the values. The result is in
    // seconds, like the times the callers divide by it.
    QElapsedTimer reloj;
    reloj.start();
    Error e;
    SqliteStatement st = registro().datos.Conexion().prepare(sql, &e);
    if (e || st.bindAll(valores)) std::abort();
    QList<QVariantList> filas;
    while (st.step() == SQLITE_ROW) {
        QVariantList fila;
        for (int c = 0; c < st.columnCount(); ++c) fila << st.column(c);
        filas << fila;
    }
    // Keeps the compiler from dropping the copied rows as unused, which would make the baseline
    // too cheap.
    benchmark::DoNotOptimize(filas);
    return reloj.nsecsElapsed() / 1e9;
}

// Each pass takes the plain read first and then times a window of its own from construction to
// destruction; only the second figure goes to SetIterationTime.
void BM_AbrirVentana(benchmark::State& state)
{
    Bench::AplicacionVentanas("bench_solicitantes");
    Registro& r = registro();
    double plano = 0, total = 0;
    int filas = 0;
    for (auto _ : state) {
        plano += lecturaPlana(Solicitantes::ConsultaListaSolicitantes(), {QStringLiteral("%")});
        QElapsedTimer reloj;
        reloj.start();
        {
            // The inner block ends the window's life before the clock is read, so its destruction
            // counts too. The row count has to be taken inside, while the grid exists.
            frmSolicitantes w(r.datos, &r.prompter);
            w.resize(1180, 720);
            w.show();
            // Delivers the pending events, so that showing and painting happen within the measured
            // stretch.
            QApplication::processEvents();
            filas = w.jgrSolicitantes->rowCount();
            w.hide();
        }
        const double t = reloj.nsecsElapsed() / 1e9;
        total += t;
        state.SetIterationTime(t);
    }
    // Guards against a fast but wrong result: a list that came out short would otherwise look like
    // an improvement.
    if (filas != kSolicitantes) state.SkipWithError("the list is not complete");
    state.counters["filas"] = filas;
    state.counters["plano_ms"] = benchmark::Counter(plano * 1000 / state.iterations());
    // Both sums cover the same passes, so their quotient is the ratio of the means. The line above
    // turns seconds into a mean in milliseconds: 0.25 s over 5 passes gives 50.
    state.counters["ratio"] = benchmark::Counter(total / plano);
}

// The applicant window is opened once, outside the timing, and reused; each pass builds a new
// search window.
void BM_BuscarPorCifNif(benchmark::State& state)
{
    Bench::AplicacionVentanas("bench_solicitantes");
    Registro& r = registro();
    frmSolicitantes w(r.datos, &r.prompter);
    w.show();
    QApplication::processEvents();
    double plano = 0, total = 0;
    int i = 0;
    bool encontrado = true;
    for (auto _ : state) {
        // 7919 shares no factor with 20,000, so the indexes jump about without repeating: 7919,
        // 15838, then 23757 % 20000 = 3757.
        const QString cif = cifDe((7919 * ++i) % kSolicitantes);
        plano += lecturaPlana(QStringLiteral("SELECT FSOLCIFNIF FROM D00SOL WHERE FSOLCIFNIF LIKE ?"),
                              {QStringLiteral("%") + cif + QStringLiteral("%")});
        QElapsedTimer reloj;
        reloj.start();
        // "ID_Buscar" on the list: the search window over every applicant, the CIF/NIF typed, one row found and the
        // list moved to it.
        frmQuikFind buscar(&w);
        buscar.sRecordSource = Solicitantes::OrigenBusqueda(Solicitantes::kGeneral, QString());
        buscar.oDatos = &r.datos;
        buscar.prompter = &r.prompter;
        buscar.Carga();
        // The field is chosen by its text once Carga has run; findText gives -1 for a text that is
        // not there, which would leave no field selected.
        buscar.cboCampo->setCurrentIndex(buscar.cboCampo->findText(QStringLiteral("CIF/NIF")));
        buscar.cboValor->setEditText(cif);
        buscar.Buscar();
        w.AplicaBusqueda();
        const double t = reloj.nsecsElapsed() / 1e9;
        total += t;
        state.SetIterationTime(t);
        // Checked after the clock is read, and one miss in any pass keeps the flag false. The
        // search window is destroyed later still, so its destruction is not counted, unlike in the
        // opening benchmark.
        encontrado = encontrado && w.cifNifActual() == cif;
    }
    if (!encontrado) state.SkipWithError("the applicant was not found");
    state.counters["plano_ms"] = benchmark::Counter(plano * 1000 / state.iterations());
    state.counters["ratio"] = benchmark::Counter(total / plano);
}

}  // namespace

// Manual time makes the library report what SetIterationTime received, leaving the plain reads
// out.
BENCHMARK(BM_AbrirVentana)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_BuscarPorCifNif)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
