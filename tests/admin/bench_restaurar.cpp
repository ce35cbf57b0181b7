// The restore of a backup (CopiaSeguridad::Restaurar, as "/RESTAURAR" runs it: the archive unpacked beside the
// database, judged, its views written again, the numbering kept, the live file replaced) of an office of 20,000
// applications, grown from a model application the program made (captured, declared, checked, prepared and closed),
// each copy on SIGPAC enclosures of its own, packed by the program's backup. The baseline does what any restore of that
// archive must: it copies the office's database file (as a file manager copies, in blocks of 128 KiB) and runs SQLite's
// integrity check on the copy. Restore and baseline run in turn, each first every other round, six rounds of which the
// first is left out (the files read into memory once); an archive at this release's level, at the program's own level
// 11, and of release 14.0.1. Reports the medians of the five, the parts of the baseline, the database's and the
// archive's size, and the ratio of the medians; a ratio above 1.15 is reported as an error.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "admin/copia_seguridad.h"
#include "livestock/entradas_ganaderia.h"
#include "printing/oficina_modelo.h"
#include "shell/session/funciones_bd.h"
#include "shell/session/sesion.h"
#include "support/bases_anteriores.h"
#include "support/bench_support.h"
#include "support/copias_solicitud.h"
#include "support/test_env.h"
#include "validation/entradas_validacion.h"

namespace {

constexpr int kSolicitudesOficina = 20000;
constexpr int kRondasRestaurar = 6;  // the first of each left out
constexpr double kObjetivoRestaurar = 1.15;

enum ArchivoRestaurado { DeEstaVersion, DeNivel11, DeVersion1401 };

// Gives the word and the yes the restore asks for; keeps what it tells.
class PrompterRestaura : public Bench::SilentPrompter {
public:
    std::optional<QString> input(const QString&, const QString&, const QString&) override
    {
        return CopiaSeguridad::kPreguntaCorrecto;
    }
    Answer ask(const QString& texto, Buttons, Answer, Icon, const QString&) override
    {
        preguntas << texto;
        return Answer::Yes;
    }
};

// The office of the case, its database and its backup's archive, made once for the whole program.
struct OficinaRestaurada {
    QTemporaryDir dir;
    QString base = dir.filePath(QStringLiteral("oficina.db3"));
    QString copias = dir.filePath(QStringLiteral("copias"));
    QString archivo = QDir(copias).filePath(CopiaSeguridad::kFicheroZip);
    qint64 bytes = 0;

    explicit OficinaRestaurada(ArchivoRestaurado caso)
    {
        OficinaModelo::Modelo modelo;
        modelo.construye();
        // The model's database taken to the earlier structure before it grows: every copy is of that structure.
        if (caso == DeNivel11) BasesAnteriores::aNivel(modelo.base(), 11);
        if (caso == DeVersion1401) {
            BasesAnteriores::aNivel(modelo.base(), 0);
            BasesAnteriores::toStructure1401(modelo.base());
            Bench::comprueba(modelo.conexion().exec(QStringLiteral("UPDATE M00ENT SET FENTVERSION = '1401'")));
        }
        QString ruta = base;
        Bench::comprueba(modelo.conexion().exec(
            QStringLiteral("VACUUM INTO '%1'").arg(ruta.replace(QLatin1Char('\''), QStringLiteral("''")))));
        {
            SqliteDatabase db = Bench::AbreBase(base);
            const int hay = db.scalar(QStringLiteral("SELECT count(*) FROM D00DEC")).toInt();
            Bench::CopiaSolicitud(db, modelo.cif, modelo.sol, 1, kSolicitudesOficina - hay, true);
            if (db.scalar(QStringLiteral("SELECT count(*) FROM D00DEC")).toInt() != kSolicitudesOficina)
                Bench::falla(QStringLiteral("the office does not hold its applications"));
        }
        bytes = QFileInfo(base).size();
        if (!QDir().mkpath(copias)) Bench::falla(QStringLiteral("no folder for the backup"));
        NullProgress progreso;
        Bench::comprueba(CopiaSeguridad::Comprime(base, copias, progreso));
    }
};

OficinaRestaurada& oficina(ArchivoRestaurado caso)
{
    static std::map<ArchivoRestaurado, std::unique_ptr<OficinaRestaurada>> oficinas;
    if (!QCoreApplication::instance()) TestEnv::setUp();
    // The model's checks run through the entry points its gateway calls.
    static const bool registradas = [] {
        Validacion::RegistraEntradas();
        Ganaderia::RegistraEntradas();
        return true;
    }();
    (void)registradas;
    auto& o = oficinas[caso];
    if (!o) o = std::make_unique<OficinaRestaurada>(caso);
    return *o;
}

// The file copied as a file manager copies it.
void copiaFichero(const QString& origen, const QString& destino)
{
    if (!Bench::CopiaEnBloques(origen, destino)) Bench::falla(QStringLiteral("the office's file could not be copied"));
}

double msDe(const std::function<void()>& trabajo)
{
    QElapsedTimer reloj;
    reloj.start();
    trabajo();
    return double(reloj.nsecsElapsed()) / 1e6;
}

double mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

void BM_RestaurarCopia(benchmark::State& state)
{
    const ArchivoRestaurado caso = ArchivoRestaurado(state.range(0));
    OficinaRestaurada& o = oficina(caso);
    QTemporaryDir trabajo;
    // The live database the restore replaces, in a folder of its own, and the baseline's copy beside it.
    const QString carpetaBD = QDir(trabajo.path()).filePath(QStringLiteral("datos"));
    if (!QDir().mkpath(carpetaBD)) Bench::falla(QStringLiteral("no folder for the database"));
    copiaFichero(o.base, QDir(carpetaBD).filePath(CopiaSeguridad::kMiembro));
    const QString copia = QDir(trabajo.path()).filePath(QStringLiteral("copia.db3"));

    std::vector<double> restaura, base, copiaMs, comprobacionMs;
    int restauradas = 0;
    for (auto _ : state) {
        for (int r = 0; r < kRondasRestaurar; ++r) {
            double c = 0, k = 0;
            const auto linea = [&] {
                QFile::remove(copia);
                c = msDe([&] { copiaFichero(o.base, copia); });
                k = msDe([&] {
                    SqliteDatabase db;
                    Bench::comprueba(db.open(copia, SqliteDatabase::Mode::ExistingReadOnly));
                    Error e;
                    if (db.scalar(QStringLiteral("PRAGMA integrity_check"), {}, &e).toString() != QLatin1String("ok"))
                        Bench::falla(QStringLiteral("the office's file is not whole"));
                    Bench::comprueba(e);
                });
            };
            const auto restauracion = [&] {
                tSesion sesion;
                Funciones::ProcedimientosBD bd;
                PrompterRestaura prompter;
                NullProgress progreso;
                const CopiaSeguridad::Restauracion hecha =
                    CopiaSeguridad::Restaurar(sesion, bd, true, o.archivo, carpetaBD, prompter, progreso);
                if (hecha != CopiaSeguridad::Restauracion::Hecha)
                    Bench::falla(QStringLiteral("not restored: ") + prompter.mensajes.join(QStringLiteral(" | ")));
                ++restauradas;
            };
            // In turn, each first every other round.
            double ms = 0;
            if (r % 2 == 0) {
                linea();
                ms = msDe(restauracion);
            } else {
                ms = msDe(restauracion);
                linea();
            }
            if (r == 0) continue;
            restaura.push_back(ms);
            copiaMs.push_back(c);
            comprobacionMs.push_back(k);
            base.push_back(c + k);
        }
        state.SetIterationTime(mediana(restaura) / 1000);
    }
    const double ratio = mediana(restaura) / mediana(base);
    state.counters["database_MB"] = double(o.bytes) / 1e6;
    state.counters["archive_MB"] = double(QFileInfo(o.archivo).size()) / 1e6;
    state.counters["restore_ms"] = mediana(restaura);
    state.counters["restore_min_ms"] = *std::min_element(restaura.begin(), restaura.end());
    state.counters["restore_max_ms"] = *std::max_element(restaura.begin(), restaura.end());
    state.counters["copy_ms"] = mediana(copiaMs);
    state.counters["check_ms"] = mediana(comprobacionMs);
    state.counters["baseline_ms"] = mediana(base);
    state.counters["ratio"] = ratio;
    if (ratio > kObjetivoRestaurar)
        state.SkipWithError(QStringLiteral("the restore takes %1 times copying the file and checking it (%2 ms against "
                                           "%3 ms)")
                                .arg(ratio, 0, 'f', 2)
                                .arg(mediana(restaura), 0, 'f', 0)
                                .arg(mediana(base), 0, 'f', 0)
                                .toStdString()
                                .c_str());
}

}  // namespace

BENCHMARK(BM_RestaurarCopia)
    ->ArgNames({"archive"})
    ->Arg(DeEstaVersion)
    ->Arg(DeNivel11)
    ->Arg(DeVersion1401)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
