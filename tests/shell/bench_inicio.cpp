// Start-up to the main window, timed as a whole process, on a database of 20,000 applicants and 40,000
// applications, against a process that only makes its application object. The "ratio" counter is start-up time
// over that baseline. A second case starts on the same office's database recorded at version 1400, with two
// declared parcels and two printed-history lines per application, so that every upgrade step runs on it.
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>

#include "shell/session/passwords.h"
#include "shell/db/schema.h"
#include "shell/db/sqlite.h"
#include "support/bench_support.h"
#include "support/bench_ventanas.h"
#include "support/test_env.h"
#include "inicio_proceso.h"

namespace {

// Oficina builds a folder with a filled database, and InicioProceso runs the program on it as a
// separate process. Each iteration makes one full start and one with --vacio, the baseline; only
// the full start is the iteration's time. The first case keeps a single Oficina for its
// iterations, since the database is already at the current version. The second builds its own at
// version 1400 and afterwards opens the file to confirm that the start really converted it.
const bool kAplicacion = Bench::AplicacionVentanas("bench_shell");

constexpr int kSolicitantes = 20000;
// Also part of the number of lines the upgrade case expects at the end, so changing it here keeps
// the two in step.
constexpr int kSolicitudesPorSolicitante = 2;

// An Error that tests true is a failure. The location defaults to the caller's, so the message
// points to the step that failed.
void check(const Error& e, const char* what, std::source_location donde = std::source_location::current())
{
    if (e) Bench::falla(QStringLiteral("%1: %2").arg(QLatin1String(what), e.description), donde);
}

// The database folder, the incidences database beside it, and the settings that point at them.
struct Oficina {
    QTemporaryDir dir;
    QProcessEnvironment entorno;

    explicit Oficina(bool conParcelas = false)
    {
        const QString datos = dir.filePath(QStringLiteral("datos"));
        // SQLite creates a missing file but not a missing folder, so this comes before the
        // databases are made.
        QDir().mkpath(datos);
        const QString ruta = QDir(datos).filePath(QStringLiteral("surcano.db3"));
        check(Schema::createFile(ruta), "schema");
        check(Schema::createAuxFile(QStringLiteral("incidences/aux/Incidencias.mdb.sql"),
                                    QDir(datos).filePath(QStringLiteral("Incidencias.mdb"))),
              "incidences");
        SqliteDatabase db;
        check(db.open(ruta), "open");
        // One transaction for all the rows; committing each by itself would make the preparation
        // very slow.
        check(db.execScript(QStringLiteral("BEGIN")), "begin");
        // Recorded at version 1450, the one the upgrade case expects to find after its start; with
        // parcels it is set back to 1400 at the end.
        check(
            db.exec(QStringLiteral("INSERT INTO M00ENT (Id, FENTCODIGO, FENTNOMBRE, FENTRESPON, FENTNIFRES, FENTCARGO, "
                                   "FENTNENVIO, FENTREMAMB, FENTREMINC, FENTREMSIP, FENTIXENWEB, FENTVERSION) VALUES "
                                   "(1, '203100001', 'OFICINA', 'RESPONSABLE', '12345678Z', 'JEFE', 0, 0, 0, 0, '', "
                                   "'1450')")),
            "capture post");
        // The hash of the password that both cases pass to the program as their last argument, so
        // the two must be changed together.
        check(db.exec(QStringLiteral("UPDATE M00USU SET FUSUPASS = ? WHERE FUSUCODIGO = '0001'"),
                      {Passwords::hash(QStringLiteral("clave"))}),
              "password");
        SqliteStatement sol = db.prepare(QStringLiteral(
            "INSERT INTO D00SOL (Id, FSOLCIFNIF, FSOLAPELL1, FSOLAPELL2, FSOLNOMBRE, FSOLCODPRV, FSOLCODMUN, "
            "FSOLCODENT, Usuario, Bloqueo) VALUES (?, ?, ?, 'APELLIDO', ?, '03', '001', '203100001', '0001', '')"));
        SqliteStatement dec = db.prepare(QStringLiteral(
            "INSERT INTO D00DEC (Id, FDECCIFNIF, FDECCODSOL, FDECSOLPAC, FDECSOLAMB, Usuario) VALUES (?, ?, ?, 1, ?, '0001')"));
        SqliteStatement de1 = db.prepare(QStringLiteral(
            "INSERT INTO D00DE1 (Id, FDE1CIFNIF, FDE1CODSOL, FDE1SUPERFI, Usuario) VALUES (?, ?, ?, 1, '0001')"));
        SqliteStatement de2 = db.prepare(QStringLiteral(
            "INSERT INTO D00DE2 (Id, FDE2CIFNIF, FDE2CODSOL, FDE2ESTPAC, Usuario) VALUES (?, ?, ?, ?, '0001')"));
        SqliteStatement pca = db.prepare(QStringLiteral(
            "INSERT INTO D00PCA (Id, FPCACIFNIF, FPCACODPRV, FPCACODMUN, FPCAPOLIGO, FPCAPARCE, FPCARECINT, FPCASUPCAT, "
            "FPCACAP, FPCACOEAUT) VALUES (?, ?, '03', '001', ?, ?, 1, 1.23456, 80, 100)"));
        SqliteStatement pag = db.prepare(QStringLiteral(
            "INSERT INTO D00PAG (Id, FPAGCIFNIF, FPAGCODSOL, FPAGNUMIMP, FPAGNUMPA, FPAGSUPPA, FPAGCODPRD, FPAGCODVAR) "
            "VALUES (?, ?, ?, 1, ?, 1.23456, '001', '000')"));
        SqliteStatement pac = db.prepare(QStringLiteral(
            "INSERT INTO D00PAC (Id, FPACCIFNIF, FPACCODSOL, FPACNUMIMP, FPACNUMPA, FPACNUMPAC, FPACCODPRV, FPACCODMUN, "
            "FPACPOLIGO, FPACPARCE, FPACRECINT, FPACSUPSEM, FPACSUPSOL) VALUES (?, ?, ?, 1, ?, 1, '03', '001', ?, ?, 1, "
            "1.111, 2.35)"));
        SqliteStatement hpc = db.prepare(QStringLiteral(
            "INSERT INTO D00HPC (Id, FHPCCIFNIF, FHPCCODSOL, FHPCNUMIMP, FHPCNUMPA, FHPCNUMPAC, FHPCCODPRV, FHPCCODMUN, "
            "FHPCPOLIGO, FHPCPARCE, FHPCRECINT) VALUES (?, ?, ?, 1, ?, 1, '03', '001', ?, ?, 1)"));
        // One row through an already prepared statement. The reset leaves it ready for the next
        // set of values.
        auto fila = [](SqliteStatement& st, const QVariantList& valores) {
            check(st.bindAll(valores), "bind");
            check(st.execute(), "row");
            st.reset();
        };
        // id numbers the applications and is used in D00DEC, D00DE1 and D00DE2 alike; linea
        // numbers the parcel lines and is used in D00PAG, D00PAC and D00HPC. Both keep counting
        // across applicants, so no Id repeats within a table.
        int id = 0;
        int linea = 0;
        for (int i = 0; i < kSolicitantes; ++i) {
            // Ties the applicant to the rows of the other tables, together with the application
            // number n where there is one. i = 42 gives "00000042B".
            const QString cif = QStringLiteral("%1B").arg(i, 8, 10, QLatin1Char('0'));
            check(sol.bindAll(
                      {i + 1, cif, QStringLiteral("APELLIDO %1").arg(i % 97), QStringLiteral("NOMBRE %1").arg(i)}),
                  "bind");
            check(sol.execute(), "applicant");
            sol.reset();
            if (conParcelas) {
                // Two parcels per applicant with consecutive Ids: 1 and 2 for i = 0, 3 and 4 for i
                // = 1. The polygon runs from 1 to 50.
                for (int r = 1; r <= 2; ++r) fila(pca, {i * 2 + r, cif, i % 50 + 1, r});
            }
            for (int n = 1; n <= kSolicitudesPorSolicitante; ++n) {
                ++id;
                // The flag is in the condition, so without parcels the loop does not run at all.
                // Polygon and parcel are computed as for D00PCA above, so each line refers to a
                // parcel the applicant has.
                for (int pa = 1; conParcelas && pa <= 2; ++pa) {
                    ++linea;
                    fila(pag, {linea, cif, n, pa});
                    fila(pac, {linea, cif, n, pa, i % 50 + 1, pa});
                    // Inserted without FHPCSUPSOL. The check after the upgrade looks for 2.35
                    // there, the FPACSUPSOL of the D00PAC line with the same keys.
                    fila(hpc, {linea, cif, n, pa, i % 50 + 1, pa});
                }
                for (SqliteStatement* st : {&dec, &de1, &de2}) {
                    // The values common to the three tables; D00DEC and D00DE2 have one more
                    // parameter, D00DE1 has none. For i = 5, n = 2 the extra values are 1 (7 % 2)
                    // and 3 (7 % 4).
                    QVariantList valores = {id, cif, n};
                    if (st == &dec) valores << (i + n) % 2;
                    if (st == &de2) valores << (i + n) % 4;
                    check(st->bindAll(valores), "bind");
                    check(st->execute(), "application");
                    st->reset();
                }
            }
        }
        // The older version number is what makes the next start run the upgrade.
        if (conParcelas) check(db.exec(QStringLiteral("UPDATE M00ENT SET FENTVERSION = '1400'")), "version");
        // The program started later is another process and would not see rows left uncommitted.
        check(db.execScript(QStringLiteral("COMMIT")), "commit");
        ruta_ = ruta;
        entorno = InicioProceso::Entorno(dir.path(), datos);
    }

    QString ruta_;

    // Whole-process time of one run, in milliseconds.
    double corre(const QStringList& argumentos) const { return InicioProceso::Corre(entorno, argumentos); }
};

void BM_InicioHastaVentanaPrincipal(benchmark::State& state)
{
    // Static, so the database is built once, before the first start is timed.
    static Oficina oficina;
    // Carries this process's id, so two benchmark processes running together pass different names.
    // The other two arguments are the user and the password stored by Oficina.
    const QStringList argumentos = {QStringLiteral("surcano-bench-%1").arg(QCoreApplication::applicationPid()),
                                    QStringLiteral("ADMINISTRADOR"), QStringLiteral("clave")};
    double inicio = 0, base = 0;
    int n = 0;
    for (auto _ : state) {
        const double ms = oficina.corre(argumentos);
        state.SetIterationTime(ms / 1000.0);
        inicio += ms;
        // Run right after the start it is compared with, under the same environment, and kept out
        // of the iteration time.
        base += oficina.corre({QStringLiteral("--vacio")});
        ++n;
    }
    // Averages over the iterations, which n counts; the ratio comes from the sums.
    state.counters["startup_ms"] = inicio / n;
    state.counters["plain_ms"] = base / n;
    state.counters["ratio"] = base > 0 ? inicio / base : 0;
}
BENCHMARK(BM_InicioHastaVentanaPrincipal)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_InicioConActualizacionDesde1400(benchmark::State& state)
{
    // Not static: the start changes this database for good, so it serves one run and is removed
    // with its folder.
    Oficina oficina(true);
    const QStringList argumentos = {QStringLiteral("surcano-bench-%1").arg(QCoreApplication::applicationPid()),
                                    QStringLiteral("ADMINISTRADOR"), QStringLiteral("clave")};
    double inicio = 0, base = 0;
    int n = 0;
    for (auto _ : state) {
        const double ms = oficina.corre(argumentos);
        state.SetIterationTime(ms / 1000.0);
        inicio += ms;
        base += oficina.corre({QStringLiteral("--vacio")});
        ++n;
    }
    SqliteDatabase db;
    check(db.open(oficina.ruta_), "open");
    // Looks at the result and not only at the version: all 80,000 history lines (20,000
    // applicants, two applications, two parcels) must have received their area. If not, the
    // process aborts before any counter is set, so a start that skipped the upgrade is not
    // reported as a fast one.
    if (db.scalar(QStringLiteral("SELECT FENTVERSION FROM M00ENT")).toString() != QLatin1String("1450") ||
        db.scalar(QStringLiteral("SELECT count(*) FROM D00HPC WHERE FHPCSUPSOL = 2.35")).toInt() !=
            kSolicitantes * kSolicitudesPorSolicitante * 2) {
        std::fprintf(stderr, "bench_inicio: the upgrade did not convert the database\n");
        std::abort();
    }
    state.counters["startup_ms"] = inicio / n;
    state.counters["plain_ms"] = base / n;
    state.counters["ratio"] = base > 0 ? inicio / base : 0;
}
// One run: the second start finds the database upgraded already.
BENCHMARK(BM_InicioConActualizacionDesde1400)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
