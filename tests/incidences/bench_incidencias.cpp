// A diagnostic of 20,000 incidences imported as the second validation over the 20,000 of the first (18,000
// delivered again, 2,000 new, 2,000 absent), against a plain baseline in the same run that reads the same file with
// the same reader and inserts every record through one prepared statement in one transaction; and its split by
// province and post (fifty posts, fifty tables) against copying every record into one table. Each reports the
// ratio of the best runs to the baseline's best.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>

#include "incidences/diagnostico.h"
#include "incidences/importar_diagnostico.h"
#include "incidences/tabla_dbf.h"
#include "incidences/trocear.h"
#include "shell/db/cclasedatosado.h"
#include "shell/db/schema.h"
#include "support/bench_support.h"
#include "support/fichero_diagnostico.h"
#include "support/test_env.h"

namespace {

constexpr int kIncidencias = 20000;
constexpr int kNuevas = 2000;

// The incidence i: an applicant per five incidences, with his NIF's own letter, remitted by one of the entity's fifty
// capture posts, each in one of eight provinces.
FicheroDiagnostico::Registro incidencia(int i)
{
    static const char* provincias[] = {"03", "09", "16", "27", "30", "37", "44", "50"};
    const int dni = 10000000 + i / 5;
    FicheroDiagnostico::Registro r = FicheroDiagnostico::registro(
        QString::number(dni), QString(QLatin1Char("TRWAGMYFPDXBNJZSQVHLCKE"[dni % 23])), i + 1);
    const int puesto = i / 5 % 50 + 1;
    r.insert(QStringLiteral("CD_CER"), QStringLiteral("X%1%2%3")
                                           .arg(QLatin1String(provincias[puesto % 8]))
                                           .arg(12)
                                           .arg(puesto, 4, 10, QLatin1Char('0')));
    r.insert(QStringLiteral("CD_CRITERI"), QString::number(122 + i % 7));
    r.insert(QStringLiteral("NU_SUP_1"), QStringLiteral("%1.%2").arg(i % 90).arg(i % 10000, 4, 10, QLatin1Char('0')));
    r.insert(QStringLiteral("TX_CVD_2"), QStringLiteral("RECINTO %1").arg(i));
    return r;
}

struct Oficina {
    QTemporaryDir dir;
    QString base;         // the database with the first validation
    QString diagnostico;  // the second validation
    Oficina()
    {
        base = dir.filePath(QStringLiteral("v1.db3"));
        if (Schema::createFile(base)) Bench::falla(QStringLiteral("schema"));
        QList<FicheroDiagnostico::Registro> v1, v2;
        for (int i = 0; i < kIncidencias; ++i) v1 << incidencia(i);
        // The first 2,000 are not delivered again; 2,000 others are new.
        for (int i = kNuevas; i < kIncidencias + kNuevas; ++i) v2 << incidencia(i);
        const QString primero = FicheroDiagnostico::escribe(dir.filePath(QStringLiteral("v1.dbf")), v1);
        diagnostico = FicheroDiagnostico::escribe(dir.filePath(QStringLiteral("v2.dbf")), v2);
        cClaseDatosADO datos;
        conecta(datos, base);
        Bench::SilentPrompter p;
        Bench::SilentProgressWindow v;
        if (Incidencias::ImportarDiagnostico(datos, p, v, primero, 1, false, false).nuevas != kIncidencias)
            Bench::falla(QStringLiteral("first validation"));
    }
    // A fresh copy of the database with the first validation.
    QString copia(const QString& nombre) const
    {
        const QString ruta = dir.filePath(nombre);
        QFile::remove(ruta);
        if (!QFile::copy(base, ruta)) Bench::falla(QStringLiteral("copy"));
        return ruta;
    }
    static void conecta(cClaseDatosADO& datos, const QString& ruta)
    {
        SqliteDatabase db;
        Bench::comprueba(db.open(ruta));
        Bench::comprueba(db.applySharedFileSettings());
        datos.Conexion(std::move(db));
        datos.Usuario(QStringLiteral("0001"));
    }
};

const Oficina& oficina()
{
    if (!QCoreApplication::instance()) TestEnv::setUp();
    static const Oficina o;
    return o;
}

// What any import of the file does at least: every record read with the same reader and inserted.
double importacionPlana(const QString& ruta, const QString& fichero)
{
    SqliteDatabase db;
    Bench::comprueba(db.open(ruta));
    Bench::comprueba(db.applySharedFileSettings());
    QElapsedTimer reloj;
    reloj.start();
    DbfTable t;
    Bench::comprueba(t.open(fichero));
    const QStringList& columnas = Incidencias::ColumnasGuardadas();
    QString marcas = QStringLiteral("?, ?, ?");
    for (int i = 0; i < columnas.size(); ++i) marcas += QStringLiteral(", ?");
    Bench::comprueba(db.exec(QStringLiteral("BEGIN IMMEDIATE")));
    Error e;
    SqliteStatement st =
        db.prepare(QStringLiteral("INSERT INTO D00INC (FINCNUMVAL, fIncNumDia, fIncCifNif, ") +
                       columnas.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") + marcas + QLatin1Char(')'),
                   &e);
    Bench::comprueba(e);
    for (int r = 0; r < t.recordCount(); ++r) {
        if (t.read(r) != DbfTable::Lectura::Leido) continue;
        Incidencias::RegistroDiagnostico reg;
        QString campo;
        if (!Incidencias::LeeRegistro(t, reg, campo)) Bench::falla(campo);
        Bench::comprueba(st.bindAll(QVariantList{2, r + 1, reg.cifNif} + reg.valores));
        Bench::comprueba(st.execute());
        st.reset();
    }
    Bench::comprueba(db.exec(QStringLiteral("COMMIT")));
    return reloj.nsecsElapsed() / 1e6;
}

double importacion(const QString& ruta, const QString& fichero)
{
    cClaseDatosADO datos;
    Oficina::conecta(datos, ruta);
    Bench::SilentPrompter p;
    Bench::SilentProgressWindow v;
    QElapsedTimer reloj;
    reloj.start();
    const Incidencias::ResultadoImportacion r = Incidencias::ImportarDiagnostico(datos, p, v, fichero, 2, false, false);
    const double ms = reloj.nsecsElapsed() / 1e6;
    if (r.nuevas != kNuevas || r.actualizadas != kIncidencias - kNuevas)
        Bench::falla(QStringLiteral("second validation"));
    if (datos.Conexion().scalar(QStringLiteral("SELECT count(*) FROM D00INC WHERE FINCVALDES = 2")).toInt() != kNuevas)
        Bench::falla(QStringLiteral("absent incidences"));
    return ms;
}

// The best of the runs of each, so that another program's load on the machine does not decide the ratio.
struct Mejores {
    double clase = 1e300;
    double plana = 1e300;
    void cuenta(benchmark::State& state)
    {
        state.counters["ratio"] = clase / plana;
        state.counters["ms"] = clase;
        state.counters["plain_ms"] = plana;
    }
};

void BM_ImportarDiagnostico(benchmark::State& state)
{
    const Oficina& o = oficina();
    Mejores m;
    for (auto _ : state) {
        state.PauseTiming();
        m.plana = std::min(m.plana, importacionPlana(o.copia(QStringLiteral("plana.db3")), o.diagnostico));
        const QString ruta = o.copia(QStringLiteral("clase.db3"));
        state.ResumeTiming();
        const double ms = importacion(ruta, o.diagnostico);
        m.clase = std::min(m.clase, ms);
        state.SetIterationTime(ms / 1000);
    }
    m.cuenta(state);
    state.counters["records_per_s"] = kIncidencias / (m.clase / 1000);
}

// Every record copied into one table of the same structure.
double copiaPlana(const QString& fichero, const QString& carpeta)
{
    QElapsedTimer reloj;
    reloj.start();
    DbfTable t, copia;
    Bench::comprueba(t.open(fichero));
    Bench::comprueba(t.cloneEmpty(QDir(carpeta).filePath(QStringLiteral("todo.dbf")), copia));
    for (int r = 0; r < t.recordCount(); ++r)
        if (t.read(r) == DbfTable::Lectura::Leido) Bench::comprueba(copia.append(t));
    Bench::comprueba(copia.close());
    return reloj.nsecsElapsed() / 1e6;
}

void BM_TrocearDiagnostico(benchmark::State& state)
{
    const Oficina& o = oficina();
    Mejores m;
    int tablas = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir destino;
        m.plana = std::min(m.plana, copiaPlana(o.diagnostico, destino.path()));
        Bench::SilentPrompter p;
        Bench::SilentProgressWindow v;
        state.ResumeTiming();
        QElapsedTimer reloj;
        reloj.start();
        const Incidencias::ResultadoTroceado r = Incidencias::Trocear(
            p, v, {o.diagnostico, int(Incidencias::ModoTroceado::ProvinciasPuestos), destino.path(), {}, {}});
        const double ms = reloj.nsecsElapsed() / 1e6;
        if (r != Incidencias::ResultadoTroceado::Troceado) Bench::falla(QStringLiteral("split"));
        // Besides the baseline's one table.
        tablas = int(QDir(destino.path()).entryList({QStringLiteral("*.dbf")}, QDir::Files).size()) - 1;
        m.clase = std::min(m.clase, ms);
        state.SetIterationTime(ms / 1000);
    }
    m.cuenta(state);
    state.counters["tables"] = tablas;
}

}  // namespace

BENCHMARK(BM_ImportarDiagnostico)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TrocearDiagnostico)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
