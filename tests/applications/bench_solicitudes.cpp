// The application window over 20,000 applicants with 40,000 applications: opening it (its list read, grouped and
// shown) and moving from one application to the next, on the list and on the header pages (where each move loads
// the header and moves the applicant's lock).
#include <QApplication>
#include <QElapsedTimer>
#include <QTabWidget>

#include <benchmark/benchmark.h>

#include "applications/ui/frmSolicitudes.h"
#include "shell/db/cclasedatosado.h"
#include "shell/session/sesion.h"
#include "shell/ui/datagrid.h"
#include "support/fake_prompter.h"
#include "support/test_db.h"
#include "support/bench_ventanas.h"
#include "support/test_env.h"

namespace {

constexpr int kSolicitantesBench = 20000;

// Nothing reads this constant; it is there for the call, which runs during static initialisation,
// before main starts the benchmarks.
const bool kAplicacion = Bench::AplicacionVentanas("bench_solicitudes");

// Fills the database through the connection of t and then gives datos a second connection to the
// same file. The order of the members matters: datos is destroyed first, while the prompter it
// points to and the database still exist.
struct Registro {
    TestDb t;
    FakePrompter prompter;
    cClaseDatosADO datos;
    Registro()
    {
        SqliteDatabase& db = t.db();
        // One transaction holds all 180,000 inserts: one applicant row and two times four
        // application rows for each of 20,000 applicants. Committed one by one they would take far
        // longer.
        if (db.exec(QStringLiteral("BEGIN"))) std::abort();
        auto prepara = [&](const char* sql) { return db.prepare(QString::fromLatin1(sql)); };
        SqliteStatement sol =
            prepara("INSERT INTO D00SOL (Id, FSOLCIFNIF, FSOLAPELL1, FSOLAPELL2, FSOLNOMBRE, Usuario, Bloqueo) VALUES "
                    "(?, ?, ?, ?, ?, '0001', '')");
        SqliteStatement dec =
            prepara("INSERT INTO D00DEC (Id, FDECCIFNIF, FDECCODSOL, FDECSOLPAC, FDECALGODO, FDECSOLAMB, FDECSOLSM3, "
                    "FDECCALTAB) VALUES (?, ?, ?, 1, 1, ?, ?, ?)");
        SqliteStatement de1 =
            prepara("INSERT INTO D00DE1 (Id, FDE1CIFNIF, FDE1CODSOL, FDE1SUPERFI, FDE1MODIFI) VALUES (?, ?, ?, 1, ?)");
        SqliteStatement de2 = prepara(
            "INSERT INTO D00DE2 (Id, FDE2CIFNIF, FDE2CODSOL, FDE2ESTPAC, FDE2FECMOD) VALUES (?, ?, ?, ?, '2013-04-01')");
        SqliteStatement de3 =
            prepara("INSERT INTO D00DE3 (Id, FDE3CIFNIF, FDE3CODSOL, FDE3TIPPRD, FDE3OBSERV) VALUES (?, ?, ?, 'P', ?)");
        const QStringList apellidos{QStringLiteral("GARCÍA"), QStringLiteral("PÉREZ"),   QStringLiteral("LÓPEZ"),
                                    QStringLiteral("MARTÍN"), QStringLiteral("SÁNCHEZ"), QStringLiteral("NÚÑEZ")};
        // An applicant takes one id and each application another, shared by its four rows: the
        // first applicant is 1 with applications 2 and 3, the next is 4 with 5 and 6.
        int id = 0;
        // The reset makes the prepared statement ready for the next row. Any error aborts, since
        // timings over a half-filled register would mean nothing.
        auto corre = [](SqliteStatement& st, const QVariantList& v) {
            if (st.bindAll(v) || st.execute()) std::abort();
            st.reset();
        };
        for (int i = 0; i < kSolicitantesBench; ++i) {
            // Eight digits padded with zeros and a fixed letter, so 42 gives 00000042A.
            const QString cif = QStringLiteral("%1A").arg(i, 8, 10, QLatin1Char('0'));
            // The two indexes give 36 pairs of surnames, which repeat every 36 applicants; only
            // the first name is unique.
            corre(sol, {++id, cif, apellidos[i % 6], apellidos[(i / 6) % 6], QStringLiteral("NOMBRE %1").arg(i)});
            for (int n = 1; n <= 2; ++n) {
                ++id;
                corre(dec, {id, cif, n, n == 2, n == 2, i % 5 == 0});
                corre(de1, {id, cif, n, n == 2 && i % 7 == 0});
                corre(de2, {id, cif, n, (i + n) % 4});
                corre(de3, {id, cif, n, QStringLiteral("Observación %1").arg(i)});
            }
        }
        // Committed before the second connection opens, so that it sees the rows.
        if (db.exec(QStringLiteral("COMMIT"))) std::abort();
        SqliteDatabase propia;
        if (propia.open(t.path()) || propia.applySharedFileSettings()) std::abort();
        datos.Conexion(std::move(propia));
        datos.directorio(t.folder());
        datos.Usuario(QStringLiteral("0001"));
        datos.setPrompter(&prompter);
        Sesion.sCodigoUsuario = QStringLiteral("0001");
        Sesion.sTipoUsuario = QStringLiteral("S");
    }
};

// Built on the first call and shared by the benchmarks. They call it ahead of their loops, so
// filling the tables is not timed.
Registro& registro()
{
    static Registro r;
    return r;
}

// The clock is read once the pending events are processed, so destroying the window at the end of
// the iteration is not counted.
void BM_AbrirVentanaSolicitudes(benchmark::State& state)
{
    Registro& r = registro();
    int filas = 0;
    for (auto _ : state) {
        QElapsedTimer reloj;
        reloj.start();
        frmSolicitudes w(r.datos, &r.prompter);
        w.show();
        QApplication::processEvents();
        state.SetIterationTime(reloj.nsecsElapsed() / 1e9);
        filas = w.jgrSolicitudes->rowCount();
    }
    // Guards against timing a list that did not load all 40,000 applications.
    if (filas != 2 * kSolicitantesBench) std::abort();
    state.counters["filas"] = filas;
}
BENCHMARK(BM_AbrirVentanaSolicitudes)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// Each iteration moves to the next application; pagina 0 is the list, 1 the aid-line page.
void BM_MoverSolicitud(benchmark::State& state)
{
    Registro& r = registro();
    frmSolicitudes w(r.datos, &r.prompter);
    w.show();
    QApplication::processEvents();
    // The page is changed before the loop, so its first load is not part of the timed moves.
    if (state.range(0) == 1) {
        w.vstSolicitudes->setCurrentIndex(1);
        if (w.pestana() != 1) std::abort();
    }
    for (auto _ : state) {
        QElapsedTimer reloj;
        reloj.start();
        w.Navegar(QStringLiteral("ID_Siguiente"));
        QApplication::processEvents();
        state.SetIterationTime(reloj.nsecsElapsed() / 1e9);
    }
    // The prompter is shared with the opening benchmark, so an error shown there also ends the run
    // here.
    if (!r.prompter.errors.isEmpty()) std::abort();
}
BENCHMARK(BM_MoverSolicitud)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

}  // namespace
