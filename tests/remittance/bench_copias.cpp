// The log-on's judgement of a copy a run left, of 2,000 and of 20,000 applications of 41 lines each: an earlier
// release's copy of remittance 15, which this database records and which stays until the clerk gives it its final
// name, so that every log-on judges it again. Against a baseline in the same run that reads the copy's file line by
// line and its applications' records (the rows of what remittances carried) once, as the judgement must. Rounds
// alternate between the two, the first dropped; medians reported. A ratio above 1.5 is reported as an error.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>

#include "remittance/copias_remesa.h"
#include "shell/db/cclasedatosado.h"
#include "shell/db/schema.h"
#include "shell/session/sesion.h"
#include "shell/text/funciones_valores.h"
#include "shell/text/settings.h"
#include "shell/text/text_file.h"
#include "support/bench_support.h"
#include "support/test_env.h"

namespace {

constexpr int kLineasBloque = 41;
constexpr double kRazonMaxima = 1.5;
const QString kEntidad = QStringLiteral("103010001");

QString cif(int n) { return QStringLiteral("%1Z").arg(n, 8, 10, QLatin1Char('0')); }

// An office whose remittance 15 carried every application, and the copy of it an earlier release left in the send
// folder: each block its applicant's line, the general data line with its code, and 39 more.
struct OficinaConCopia {
    QTemporaryDir dir;
    QString database, envio, copia;
    explicit OficinaConCopia(int solicitudes)
    {
        database = dir.filePath(QStringLiteral("surcano.db3"));
        envio = dir.filePath(QStringLiteral("envio"));
        QDir().mkpath(envio);
        Bench::comprueba(Schema::createFile(database));
        SqliteDatabase db;
        Bench::comprueba(db.open(database));
        Bench::comprueba(db.exec(QStringLiteral("BEGIN")));
        Bench::comprueba(
            db.exec(QStringLiteral("INSERT INTO M00ENT (Id, FENTCODIGO, FENTNOMBRE, FENTNENVIO) VALUES (1, "
                                   "?, 'OFICINA', 15)"),
                    {kEntidad}));
        Bench::comprueba(db.exec(QStringLiteral("INSERT INTO D00REM (Id, FREMCODIGO, FREMCODENT, FREMFECEMI) VALUES "
                                                "(1, 15, ?, '2013-04-15 10:00:00')"),
                                 {kEntidad}));
        const RecordLayout* dg0 = Funciones::oRegistrosRemesa().find(QStringLiteral("DG0"));
        if (!dg0 || !dg0->controlCodeAt()) Bench::falla(QStringLiteral("DG0 keeps no code"));
        const int en = *dg0->controlCodeAt();
        QStringList lineas;
        lineas.reserve(qsizetype(solicitudes) * kLineasBloque);
        for (int s = 1; s <= solicitudes; ++s) {
            const int codigo = (s * 7919) % 100000;
            Bench::comprueba(db.exec(QStringLiteral("INSERT INTO D00DE2 (Id, FDE2CIFNIF, FDE2CODSOL, FDE2DC, "
                                                    "FDE2REMPAC, FDE2ESTPAC) VALUES (?, ?, 1, ?, 15, 4)"),
                                     {s, cif(s), codigo}));
            QString linea = QStringLiteral("DG0").leftJustified(std::max(dg0->length, en + 4), QLatin1Char(' '));
            linea.replace(en - 1, 5, QStringLiteral("%1").arg(codigo, 5, 10, QLatin1Char('0')));
            lineas << QLatin1Char('*') + cif(s) << linea;
            for (int l = 2; l < kLineasBloque; ++l)
                lineas << QStringLiteral("PC1") + cif(s) + QString(120, QLatin1Char('0'));
        }
        Bench::comprueba(db.exec(QStringLiteral("COMMIT")));
        copia = QDir(envio).filePath(QStringLiteral("REM") + kEntidad + QStringLiteral("001503.ANE.tmp"));
        Bench::comprueba(TextFile::writeLines(copia, lineas));
    }
};

// What the judgement cannot do without: the copy's file read line by line and its applications' records read once.
double baseMs(cClaseDatosADO& datos, const QString& copia, qint64& leidas)
{
    QElapsedTimer reloj;
    reloj.start();
    TextFile::Reader lector;
    Bench::comprueba(lector.open(copia));
    QString linea;
    leidas = 0;
    while (lector.next(linea, 4096) == TextFile::Reader::Status::Line)
        if (linea.startsWith(QLatin1Char('*'))) ++leidas;
    Error e;
    const RowList filas = datos.LeerLista(QLatin1String(Remesar::kNumeracionSolicitudes.contenido), {15}, e);
    Bench::comprueba(e);
    qint64 suma = 0;
    for (const QVariantList& f : filas.rows())
        suma += Funciones::NuloACadena(f.value(0)).size() + qint64(Funciones::NuloACeroDoble(f.value(1)));
    benchmark::DoNotOptimize(suma);
    return double(reloj.nsecsElapsed()) / 1e6;
}

double medianaDe(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v[v.size() / 2];
}

void BM_JuicioCopia(benchmark::State& state)
{
    if (!QCoreApplication::instance()) TestEnv::setUp();
    const int solicitudes = int(state.range(0));
    OficinaConCopia oficina(solicitudes);
    cClaseDatosADO datos;
    datos.Conexion(Bench::AbreBase(oficina.database));
    datos.directorio(QFileInfo(oficina.database).path());
    tSesion sesion;
    sesion.sDirEnvio = oficina.envio;
    Bench::SilentPrompter prompter;
    QList<double> juicio, base;
    qint64 leidas = 0;
    for (auto _ : state) {
        for (int ronda = 0; ronda < 6; ++ronda) {
            QElapsedTimer reloj;
            reloj.start();
            Bench::comprueba(Remesar::RecuperaCopias(datos, sesion, prompter, {}));
            const double ms = double(reloj.nsecsElapsed()) / 1e6;
            const double b = baseMs(datos, oficina.copia, leidas);
            if (ronda == 0) continue;
            juicio << ms;
            base << b;
        }
        state.SetIterationTime(medianaDe(juicio) / 1000);
    }
    const double j = medianaDe(juicio), b = medianaDe(base);
    state.counters["judgement_ms"] = j;
    state.counters["baseline_ms"] = b;
    state.counters["ratio"] = b > 0 ? j / b : 0;
    // Told once that it is to be sent, and left: the copy every later round judges is the one the clerk keeps.
    if (prompter.mensajes.size() != 1 || !prompter.mensajes.value(0).startsWith(Remesar::kCopiasPorEnviar) ||
        leidas != solicitudes || !QFile::exists(oficina.copia))
        state.SkipWithError("the copy was not judged as the remittance to send");
    else if (b > 0 && j / b > kRazonMaxima)
        state.SkipWithError("the judgement takes more than 1.5 times its baseline");
}

}  // namespace

BENCHMARK(BM_JuicioCopia)->Arg(2000)->Arg(20000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
