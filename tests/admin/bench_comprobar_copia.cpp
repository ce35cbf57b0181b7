// The check a restore makes of a backup's database before it replaces the live one (CopiaSeguridad::
// EsBaseDatosPrograma: the objects and tables judged from their text, what the program never makes left out, the
// upgrade steps an older one needs run on a copy of its tables, then the integrity check), over an office of 5,000
// applicants as this release leaves it, as one of an earlier own level, as one of release 14.0.1, as one of a thousand
// users, and as files built to make the check fill memory or work without end: an extra column of the level table
// whose DEFAULT asks for 900 MB, at an earlier level; 100 extra tables whose text carries a 4 MB comment; the
// program's index with a condition of 4 MB; an extra table of 6,000 rows with a computed column the integrity check
// would work out, which the check leaves out; and files whose list of objects is not as SQLite writes it: a chain of
// 4,096 inner pages of 64 KiB, every cell of each naming the next (256 MiB, which pages name some 9,000 times over),
// a list of 40,000 views with one child page named twice, or with its last page a byte short; and offices with many
// objects of names the program never uses, which the check leaves out: 3,500 and 14,000 views, 1,750 and 7,000 tables
// each with an index. Each check judges a fresh copy of the file, which it may change. The baseline in the same run
// does the database work that any check of the file must do: it opens it read-only, reads its schema and runs the
// integrity check; for a file SQLite cannot read whole, it does so on the office's own file.
// Reports the check's time, the ratio to the baseline, and the most memory SQLite and the whole process held
// meanwhile, beyond what they held before.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>

#include "admin/copia_seguridad.h"
#include "shell/db/funciones_consultas.h"
#include "support/bases_anteriores.h"
#include "support/bench_support.h"
#include "support/copias_hostiles.h"
#include "support/memoria_proceso.h"
#include "support/test_db.h"
#include "support/test_env.h"

namespace {

constexpr int kSolicitantesCopia = 5000;

// The users of the largest office the bounds must admit, each with the parameter table and views the program gives
// a user.
constexpr int kUsuariosOficinaGrande = 1000;

enum Copia {
    Actual,
    NivelAnterior,
    Version1401,
    Hostil,
    TablasAjenas,
    IndiceLargo,
    CampoCalculado,
    MilUsuarios,
    PaginasEncadenadas,
    HijoRepetido,
    UltimaPaginaCorta,
    VistasAjenas,
    VistasAjenasCuarto,
    TablasConIndice,
    TablasConIndiceCuarto,
};

constexpr int kVistasDeLista = 40000, kVistasAjenas = 14000, kTablasAjenas = 7000;

// Whether the check accepts the case's file.
bool seAcepta(Copia caso)
{
    return caso == Actual || caso == NivelAnterior || caso == Version1401 || caso == CampoCalculado ||
           caso == MilUsuarios || caso == VistasAjenas || caso == VistasAjenasCuarto || caso == TablasConIndice ||
           caso == TablasConIndiceCuarto;
}

// Whether SQLite can read the case's file whole.
bool entera(Copia caso) { return caso != PaginasEncadenadas && caso != HijoRepetido && caso != UltimaPaginaCorta; }

// An office's database of this release with its applicants, taken to the case's earlier structure, at path.
void haceCopia(Copia caso, const QString& ruta)
{
    TestDb t;
    t.exec(QStringLiteral("INSERT INTO M00ENT (Id, FENTCODIGO, FENTVERSION) VALUES (1, '203100001', '1450')"));
    t.exec(QStringLiteral("BEGIN"));
    for (int i = 1; i <= kSolicitantesCopia; ++i) {
        const QString cif = QStringLiteral("%1A").arg(10000000 + i);
        t.exec(
            QStringLiteral("INSERT INTO D00SOL (Id, FSOLCIFNIF, FSOLNOMBRE, FSOLAPELL1) VALUES (?, ?, 'ANA', 'PEÑA')"),
            {i, cif});
        t.exec(QStringLiteral("INSERT INTO D00DE2 (Id, FDE2CIFNIF, FDE2CODSOL, FDE2ESTPAC) VALUES (?, ?, 1, 2)"),
               {i, cif});
        for (int p = 1; p <= 4; ++p)
            t.exec(QStringLiteral("INSERT INTO D00PAG (Id, FPAGCIFNIF, FPAGCODSOL, FPAGNUMIMP, FPAGNUMPA, FPAGSUPPA, "
                                  "FPAGCODPRD, FPAGCODVAR) VALUES (?, ?, 1, 1, ?, 1.5, '001', '000')"),
                   {i * 10 + p, cif, p});
    }
    t.exec(QStringLiteral("COMMIT"));
    switch (caso) {
    case Actual: break;
    case MilUsuarios:
        for (int u = 2; u <= kUsuariosOficinaGrande; ++u)
            Bench::comprueba(
                Funciones::CrearTablaParametros(t.db(), QStringLiteral("%1").arg(u, 4, 10, QLatin1Char('0'))));
        break;
    case NivelAnterior:
    case Hostil:
        t.exec(QStringLiteral("UPDATE M00NIV SET FNIVNIVEL = 7"));
        t.exec(QStringLiteral("DROP TABLE M00CTM"));
        t.exec(QStringLiteral("ALTER TABLE D00REM DROP COLUMN FREMESPECI"));
        if (caso == Hostil)
            Bench::comprueba(t.db().execScript(
                QStringLiteral("PRAGMA writable_schema = ON; UPDATE sqlite_master SET sql = replace(sql, 'FNIVNIVEL "
                               "INTEGER', 'FNIVNIVEL INTEGER, FNIVRELLENO BLOB DEFAULT (zeroblob(900000000))') WHERE "
                               "name = 'M00NIV'; PRAGMA writable_schema = OFF;")));
        break;
    case TablasAjenas: CopiasHostiles::tablasAjenasConComentario(t.db(), 100, 4000000); break;
    case IndiceLargo: CopiasHostiles::indiceConCondicionLarga(t.db(), 4000000); break;
    case CampoCalculado:
        t.exec(QStringLiteral("CREATE TABLE CALCULADA (x, y NOT NULL AS (length(hex(zeroblob(100000)))))"));
        t.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 6000) INSERT "
                              "INTO CALCULADA (x) SELECT i FROM n"));
        break;
    case Version1401:
        BasesAnteriores::aNivel(t, 0);
        BasesAnteriores::toStructure1401(t);
        t.exec(QStringLiteral("UPDATE M00ENT SET FENTVERSION = '1401'"));
        break;
    case HijoRepetido:
    case UltimaPaginaCorta: CopiasHostiles::vistasAjenas(t.db(), kVistasDeLista); break;
    case VistasAjenas: CopiasHostiles::vistasAjenas(t.db(), kVistasAjenas); break;
    case VistasAjenasCuarto: CopiasHostiles::vistasAjenas(t.db(), kVistasAjenas / 4); break;
    case TablasConIndice: CopiasHostiles::tablasAjenas(t.db(), kTablasAjenas); break;
    case TablasConIndiceCuarto: CopiasHostiles::tablasAjenas(t.db(), kTablasAjenas / 4); break;
    case PaginasEncadenadas: break;
    }
    t.db().close();
    QFile::remove(ruta);
    if (!QFile::copy(t.path(), ruta)) Bench::falla(QStringLiteral("no copy of the office"));
    if (caso == PaginasEncadenadas) CopiasHostiles::paginasEncadenadas(ruta, 4096);
    if (caso == HijoRepetido) CopiasHostiles::hijosRepetidos(ruta, 1);
    if (caso == UltimaPaginaCorta) CopiasHostiles::ultimaPaginaCorta(ruta);
    if (caso == UltimaPaginaCorta && QFileInfo(ruta).size() % 4096 == 0) Bench::falla(QStringLiteral("not cut short"));
}

// What any check of the file reads: its schema, and every page through the integrity check.
double lecturaPlanaMs(const QString& ruta)
{
    QElapsedTimer timer;
    timer.start();
    SqliteDatabase db;
    Bench::comprueba(db.open(ruta, SqliteDatabase::Mode::ExistingReadOnly));
    Error e;
    const QList<QVariantList> objetos = db.rows(QStringLiteral("SELECT type, name, sql FROM sqlite_master"), {}, &e);
    Bench::comprueba(e);
    if (objetos.isEmpty() || db.scalar(QStringLiteral("PRAGMA integrity_check"), {}, &e).toString() != "ok")
        Bench::falla(QStringLiteral("the office's file is not whole"));
    return double(timer.nsecsElapsed()) / 1e6;
}

void BM_ComprobarCopia(benchmark::State& state)
{
    if (!QCoreApplication::instance()) TestEnv::setUp();
    const Copia caso = Copia(state.range(0));
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("copia.db3"));
    const QString original = dir.filePath(QStringLiteral("original.db3"));
    haceCopia(caso, original);
    // What any check must read of a file SQLite cannot read whole: the office's own.
    const QString plana = entera(caso) ? ruta : dir.filePath(QStringLiteral("oficina.db3"));
    if (!entera(caso)) haceCopia(Actual, plana);
    double runMs = 0, baseMs = 0;
    sqlite3_int64 pico = 0;
    qint64 picoProceso = 0;
    bool aceptada = false;
    QString motivo;
    NullProgress progreso;
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(ruta);
        if (!QFile::copy(original, ruta)) Bench::falla(QStringLiteral("no copy of the file"));
        state.ResumeTiming();
        baseMs += lecturaPlanaMs(plana);
        const sqlite3_int64 usada = sqlite3_memory_used();
        sqlite3_memory_highwater(1);
        MemoriaProceso::reiniciaPico();
        const qint64 proceso = MemoriaProceso::actual();
        QElapsedTimer timer;
        timer.start();
        aceptada = CopiaSeguridad::EsBaseDatosPrograma(ruta, progreso, &motivo);
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        pico = std::max(pico, sqlite3_memory_highwater(0) - usada);
        picoProceso = std::max(picoProceso, MemoriaProceso::pico() - proceso);
        state.SetIterationTime(ms / 1000);
        runMs += ms;
    }
    if (aceptada != seAcepta(caso))
        state.SkipWithError(("the check's answer is not the case's: " + motivo.toStdString()).c_str());
    const double n = double(state.iterations());
    state.counters["check_ms"] = runMs / n;
    state.counters["plain_ms"] = baseMs / n;
    state.counters["ratio"] = baseMs > 0 ? runMs / baseMs : 0;
    state.counters["peak_MiB"] = double(pico) / (1024 * 1024);
    state.counters["process_peak_MiB"] = double(picoProceso) / (1024 * 1024);
}

}  // namespace

BENCHMARK(BM_ComprobarCopia)
    ->ArgNames({"backup"})
    ->Arg(Actual)
    ->Arg(NivelAnterior)
    ->Arg(Version1401)
    ->Arg(Hostil)
    ->Arg(TablasAjenas)
    ->Arg(IndiceLargo)
    ->Arg(CampoCalculado)
    ->Arg(MilUsuarios)
    ->Arg(PaginasEncadenadas)
    ->Arg(HijoRepetido)
    ->Arg(UltimaPaginaCorta)
    ->Arg(VistasAjenasCuarto)
    ->Arg(VistasAjenas)
    ->Arg(TablasConIndiceCuarto)
    ->Arg(TablasConIndice)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
