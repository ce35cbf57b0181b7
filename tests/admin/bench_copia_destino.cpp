// The backup (CopiaSeguridad::Comprime) of an office of 20,000 applicants with 20 parcels each into a folder, against
// copying its finished archive there, the baseline: what a target must take in any case.
//
// - The bytes the backup writes under its folder, counted call by call in a process traced by this one, against the
//   archive it leaves there: at most 1.1 times (a working copy of the database taken there would be several times).
// - Its time on the machine's disk, and on a slow drive: in a traced process, every read or write of a file under the
//   folder is held 2 ms and then as long as 20 MB/s takes for its bytes (a network share or a stick on a slow link).
//   The copy of the archive is made, and timed, the same way, in blocks of 128 KiB as a file manager copies.
// The way the release before made it (a working copy of the database taken in the folder, then packed) runs beside
// it for comparison, with the same measures. Reports the times, their ratios and the bytes.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <chrono>
#include <csignal>
#include <functional>
#include <thread>
#include <unistd.h>
#if defined(__x86_64__)
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/user.h>
#include <sys/wait.h>
#endif

#include "admin/copia_seguridad.h"
#include "shell/text/archivo_zip.h"
#include "shell/upgrade/copia_bd.h"
#include "support/bench_support.h"
#include "support/test_db.h"
#include "support/test_env.h"

namespace {

constexpr int kSolicitantes = 20000;
constexpr int kParcelas = 20;
constexpr double kMaximoEscrito = 1.1;

// The slow drive: a fixed cost for every call, and its throughput.
constexpr std::chrono::microseconds kPorLlamada{2000};
constexpr double kBytesPorSegundo = 20e6;

// The office's database, made once for the whole program.
QString oficinaParaCopiar()
{
    static QTemporaryDir dir;
    static QString ruta;
    if (!ruta.isEmpty()) return ruta;
    TestDb t;
    t.exec(QStringLiteral("INSERT INTO M00ENT (Id, FENTCODIGO, FENTVERSION) VALUES (1, '203100001', '1450')"));
    t.exec(QStringLiteral("BEGIN"));
    t.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                          "INSERT INTO D00SOL (Id, FSOLCIFNIF, FSOLNOMBRE, FSOLAPELL1, FSOLAPELL2) "
                          "SELECT i, printf('%08dA', 10000000 + i), 'ANA ' || (i % 97), 'PEÑA ' || (i * 7919 % 1000), "
                          "'LUNA ' || (i * 104729 % 997) FROM n"),
           {kSolicitantes});
    t.exec(QStringLiteral("INSERT INTO D00DE2 (Id, FDE2CIFNIF, FDE2CODSOL, FDE2ESTPAC) SELECT Id, FSOLCIFNIF, 1, 2 "
                          "FROM D00SOL"));
    t.exec(QStringLiteral("WITH RECURSIVE p(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM p WHERE i < ?) "
                          "INSERT INTO D00PAG (Id, FPAGCIFNIF, FPAGCODSOL, FPAGNUMIMP, FPAGNUMPA, FPAGSUPPA, "
                          "FPAGCODPRD, FPAGCODVAR) SELECT s.Id * 100 + p.i, s.FSOLCIFNIF, 1, 1, p.i, "
                          "((s.Id * 7919 + p.i * 104729) % 100000) / 100.0, printf('%03d', (s.Id + p.i) % 300), "
                          "printf('%03d', p.i * 13 % 50) FROM D00SOL s, p"),
           {kParcelas});
    t.exec(QStringLiteral("COMMIT"));
    t.db().close();
    ruta = dir.filePath(QStringLiteral("surcano.db3"));
    if (!QFile::copy(t.path(), ruta)) Bench::falla(QStringLiteral("no copy of the office"));
    return ruta;
}

// What a traced process did with the files under a folder.
struct Traza {
    bool trazado = false;  // the process could be traced and ran to its end, its work done
    qint64 escritos = 0;   // bytes written to files under the folder
    qint64 leidos = 0;     // bytes read from them
    qint64 llamadas = 0;   // reads and writes of them
    double segundos = 0;   // the whole run, the slow drive's delays included
};

#if defined(__x86_64__)
// Whether the process's descriptor is of a file under the folder (its path begins with prefijo).
bool bajo(pid_t pid, long fd, const QByteArray& prefijo)
{
    char enlace[4096];
    const QByteArray fdRuta = "/proc/" + QByteArray::number(pid) + "/fd/" + QByteArray::number(qlonglong(fd));
    const ssize_t n = ::readlink(fdRuta.constData(), enlace, sizeof enlace);
    return n > 0 && QByteArray(enlace, int(n)).startsWith(prefijo);
}

// Runs trabajo in a child process stopped at every system call: the reads and writes of files under carpeta are
// counted and, with lenta, held as the slow drive would hold them.
Traza traza(const QString& carpeta, bool lenta, const std::function<bool()>& trabajo)
{
    Traza t;
    QElapsedTimer reloj;
    reloj.start();
    const pid_t hijo = ::fork();
    if (hijo < 0) return t;
    if (hijo == 0) {
        if (::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) ::_exit(3);
        ::raise(SIGSTOP);
        ::_exit(trabajo() ? 0 : 1);
    }
    int estado = 0;
    if (::waitpid(hijo, &estado, 0) != hijo || !WIFSTOPPED(estado)) return t;
    ::ptrace(PTRACE_SETOPTIONS, hijo, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL);
    const QByteArray prefijo = QFile::encodeName(QDir(carpeta).absolutePath()) + '/';
    int senal = 0;
    while (::ptrace(PTRACE_SYSCALL, hijo, nullptr, senal) == 0 && ::waitpid(hijo, &estado, 0) == hijo) {
        senal = 0;
        if (WIFEXITED(estado) || WIFSIGNALED(estado)) break;
        if (WSTOPSIG(estado) != (SIGTRAP | 0x80)) {
            senal = WSTOPSIG(estado);
            continue;
        }
        user_regs_struct r;
        if (::ptrace(PTRACE_GETREGS, hijo, nullptr, &r) != 0) break;
        // The stop on entering a call shows -ENOSYS where the result goes.
        const long resultado = long(r.rax);
        if (resultado == -ENOSYS || resultado <= 0) continue;
        long fd = -1;
        bool escribe = false;
        switch (r.orig_rax) {
        case SYS_write:
        case SYS_pwrite64:
        case SYS_writev:
        case SYS_pwritev:
        case SYS_pwritev2:
        case SYS_sendfile:
            fd = long(r.rdi);
            escribe = true;
            break;
        case SYS_copy_file_range:
            fd = long(r.rdx);
            escribe = true;
            break;
        case SYS_read:
        case SYS_pread64:
        case SYS_readv:
        case SYS_preadv:
        case SYS_preadv2: fd = long(r.rdi); break;
        default: continue;
        }
        if (!bajo(hijo, fd, prefijo)) continue;
        ++t.llamadas;
        (escribe ? t.escritos : t.leidos) += resultado;
        if (lenta)
            std::this_thread::sleep_for(kPorLlamada +
                                        std::chrono::microseconds(qint64(resultado / kBytesPorSegundo * 1e6)));
    }
    t.trazado = WIFEXITED(estado) && WEXITSTATUS(estado) == 0;
    t.segundos = double(reloj.nsecsElapsed()) / 1e9;
    return t;
}
#else
Traza traza(const QString&, bool, const std::function<bool()>&) { return {}; }
#endif

using Empaquetado = std::function<Error(const QString& bd, const QString& carpeta)>;

// The backup as it is made.
Error copiaDelPrograma(const QString& bd, const QString& carpeta)
{
    NullProgress nada;
    return CopiaSeguridad::Comprime(bd, carpeta, nada);
}

// For comparison, the way the release before made it: a working copy of the database taken in the target folder
// through SQLite's online backup, then packed from there.
Error copiaDeTrabajoEnDestino(const QString& bd, const QString& carpeta)
{
    const QString trabajo = QDir(carpeta).filePath(QStringLiteral("surcano-copia-bench00.db3"));
    if (Error e = Funciones::CopiaConsistente(bd, trabajo)) return e;
    const Zip::Resultado r =
        Zip::Comprime({{trabajo, CopiaSeguridad::kMiembro}}, QDir(carpeta).filePath(CopiaSeguridad::kFicheroZip));
    QFile::remove(trabajo);
    return r.hecho ? Error() : Error::make(r.error, Zip::palabras(r.error));
}

void mide(benchmark::State& state, const Empaquetado& copia)
{
    if (!QCoreApplication::instance()) TestEnv::setUp();
    const QString bd = oficinaParaCopiar();
    QTemporaryDir destino;
    QTemporaryDir aparte;
    const QString archivo = QDir(destino.path()).filePath(CopiaSeguridad::kFicheroZip);
    double copiaMs = 0, baseMs = 0;
    for (auto _ : state) {
        QElapsedTimer reloj;
        reloj.start();
        Bench::comprueba(copia(bd, destino.path()));
        const double ms = double(reloj.nsecsElapsed()) / 1e6;
        state.SetIterationTime(ms / 1000);
        copiaMs += ms;
        const QString copiado = QDir(aparte.path()).filePath(CopiaSeguridad::kFicheroZip);
        reloj.restart();
        if (!Bench::CopiaEnBloques(archivo, copiado)) Bench::falla(QStringLiteral("the archive could not be copied"));
        baseMs += double(reloj.nsecsElapsed()) / 1e6;
        QFile::remove(copiado);
    }
    const double n = double(state.iterations());
    state.counters["database_MB"] = double(QFileInfo(bd).size()) / 1e6;
    state.counters["archive_MB"] = double(QFileInfo(archivo).size()) / 1e6;
    state.counters["backup_ms"] = copiaMs / n;
    state.counters["copy_ms"] = baseMs / n;
    state.counters["ratio"] = baseMs > 0 ? copiaMs / baseMs : 0;

    // The bytes it writes under its folder, and its time on a slow drive, in traced processes.
    QTemporaryDir contado, lento, lentoCopia;
    const Traza escrito = traza(contado.path(), false, [&] { return !copia(bd, contado.path()); });
    const Traza copiaLenta = traza(lento.path(), true, [&] { return !copia(bd, lento.path()); });
    const Traza archivoLento = traza(lentoCopia.path(), true, [&] {
        return Bench::CopiaEnBloques(archivo, QDir(lentoCopia.path()).filePath(CopiaSeguridad::kFicheroZip));
    });
    if (!escrito.trazado || !copiaLenta.trazado || !archivoLento.trazado) {
        state.SkipWithError("the backup could not be run in a traced process: its bytes and the slow drive are not "
                            "measured");
        return;
    }
    const double escritoRatio =
        double(escrito.escritos) / double(QFileInfo(contado.filePath(CopiaSeguridad::kFicheroZip)).size());
    state.counters["written_MB"] = double(escrito.escritos) / 1e6;
    state.counters["read_back_MB"] = double(escrito.leidos) / 1e6;
    state.counters["written_ratio"] = escritoRatio;
    state.counters["slow_calls"] = double(copiaLenta.llamadas);
    state.counters["slow_backup_s"] = copiaLenta.segundos;
    state.counters["slow_copy_s"] = archivoLento.segundos;
    state.counters["slow_ratio"] = copiaLenta.segundos / archivoLento.segundos;
    if (escritoRatio > kMaximoEscrito && state.range(0) == 0)
        state.SkipWithError(QStringLiteral("the backup writes %1 times its archive under its folder, above %2")
                                .arg(escritoRatio, 0, 'f', 2)
                                .arg(kMaximoEscrito)
                                .toStdString()
                                .c_str());
}

// 0: the backup; 1: the way the release before made it, for comparison.
void BM_CopiaSeguridadASuDestino(benchmark::State& state)
{
    mide(state, state.range(0) == 0 ? Empaquetado(copiaDelPrograma) : Empaquetado(copiaDeTrabajoEnDestino));
}

}  // namespace

BENCHMARK(BM_CopiaSeguridadASuDestino)
    ->ArgNames({"working_copy_in_target"})
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
