// The agency's file of file numbers and entry dates, 5,000 lines, pre-loaded and imported whole ("Disquete": no
// listing) against an office of 5,000 applicants with one remitted application each (one candidate per line, so no
// dialog), against a baseline in the same run that reads the same lines with the same description and, per line,
// writes the same parameter-row values as the pre-load's named query, then takes the applicant's lock, writes the
// same columns and releases the lock through prepared statements, each in a transaction of its own as the import
// commits them. Reports both times and their ratio.
//
// Then damaged files, each pre-loaded and imported in a process of its own, whose peak memory is reported with the
// pre-load's time (the benchmark's) and the import's:
// ten good lines followed by 300 lines of 1,000 characters (one message, the ten rows imported), by 100 million
// empty lines (200 MB of line ends, passed over without a word) and by 200 MB of lines of 1,000 characters (the file
// refused at its 1,001st bad line).
#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "incidences/respuestas_agencia.h"
#include "shell/db/cclasedatosado.h"
#include "shell/db/funciones_consultas.h"
#include "shell/db/schema.h"
#include "shell/text/cp1252.h"
#include "shell/text/fixed_record.h"
#include "shell/text/import_file.h"
#include "shell/text/text_file.h"
#include "support/bench_support.h"

namespace {

constexpr int kLineasRespuesta = 5000;

QString cifRespuesta(int n) { return QStringLiteral("%1Z").arg(n, 8, 10, QLatin1Char('0')); }

QString lineaRespuesta(int n)
{
    QString l(236, QLatin1Char(' '));
    const auto en = [&](int columna, const QString& v) { l.replace(columna - 1, v.size(), v); };
    en(1, cifRespuesta(n));
    en(10, QStringLiteral("GARCÍA"));
    en(80, QStringLiteral("PÉREZ"));
    en(105, QStringLiteral("JUAN"));
    en(130, QStringLiteral("%1").arg(n % 100000, 5, 10, QLatin1Char('0')));
    en(135, QStringLiteral("SN"));
    for (int c = 137; c <= 177; ++c) en(c, QStringLiteral("N"));
    en(137, QStringLiteral("S"));
    en(139, QStringLiteral("S"));
    en(179, QStringLiteral("103010001"));
    en(188, QStringLiteral("%1").arg(n, 7, 10, QLatin1Char('0')));
    en(195, QStringLiteral("050313091502"));
    en(207, QStringLiteral("IX%1").arg(n % 10000, 4, 10, QLatin1Char('0')));
    en(213, QStringLiteral("REG-%1").arg(n, 16, 10, QLatin1Char('0')));
    en(233, QStringLiteral("0007"));
    return l;
}

struct OficinaRespuestas {
    QTemporaryDir dir;
    QString database, fichero;
    explicit OficinaRespuestas(int solicitantes = kLineasRespuesta)
    {
        database = dir.filePath(QStringLiteral("surcano.db3"));
        fichero = dir.filePath(QStringLiteral("EXP.ANE"));
        Bench::comprueba(Schema::createFile(database));
        SqliteDatabase db;
        Bench::comprueba(db.open(database));
        Bench::comprueba(Funciones::CrearTablaParametros(db, QStringLiteral("0001")));
        Bench::comprueba(db.exec(QStringLiteral("BEGIN")));
        qint64 id = 10;
        QStringList lineas;
        for (int s = 1; s <= solicitantes; ++s) {
            const QString cif = cifRespuesta(s);
            Bench::comprueba(
                db.exec(QStringLiteral("INSERT INTO D00SOL (Id, FSOLCIFNIF, FSOLAPELL1, FSOLAPELL2, FSOLNOMBRE, "
                                       "FSOLNUMEXP, FSOLCODENT, Usuario, Fecha_Modificacion, Bloqueo) VALUES "
                                       "(?, ?, 'GARCÍA', 'PÉREZ', 'JUAN', '', '103010001', '0001', "
                                       "'01/04/2013 10:00:00', '')"),
                        {++id, cif}));
            Bench::comprueba(db.exec(QStringLiteral("INSERT INTO D00DEC (Id, FDECCIFNIF, FDECCODSOL, Usuario, "
                                                    "Fecha_Modificacion, Bloqueo) VALUES (?, ?, 1, '0001', "
                                                    "'01/04/2013 10:00:00', '')"),
                                     {++id, cif}));
            Bench::comprueba(
                db.exec(QStringLiteral("INSERT INTO D00DE2 (Id, FDE2CIFNIF, FDE2CODSOL, FDE2ESTPAC, FDE2DC, "
                                       "FDE2REMPAC, FDE2FECPAC, FDE2SOLIXE, FDE2IDREG, Usuario, "
                                       "Fecha_Modificacion, Bloqueo) VALUES (?, ?, 1, 4, ?, 7, '', '', '', "
                                       "'0001', '01/04/2013 10:00:00', '')"),
                        {++id, cif, s % 100000}));
            lineas << lineaRespuesta(s);
        }
        Bench::comprueba(db.exec(QStringLiteral("COMMIT")));
        Bench::comprueba(TextFile::writeLines(fichero, lineas));
    }
    // Back as before an import.
    void limpia() const
    {
        SqliteDatabase db;
        Bench::comprueba(db.open(database));
        Bench::comprueba(db.exec(QStringLiteral("UPDATE D00SOL SET FSOLNUMEXP = '', Bloqueo = ''")));
        Bench::comprueba(db.exec(QStringLiteral("UPDATE D00DE2 SET FDE2FECPAC = '', FDE2SOLIXE = '', FDE2IDREG = ''")));
    }
};

void conectaRespuestas(cClaseDatosADO& datos, const OficinaRespuestas& o, Prompter& prompter)
{
    SqliteDatabase db;
    Bench::comprueba(db.open(o.database));
    Bench::comprueba(db.applySharedFileSettings());
    datos.Conexion(std::move(db));
    datos.directorio(o.dir.path());
    datos.Usuario(QStringLiteral("0001"));
    datos.setPrompter(&prompter);
}

// The baseline over the first `lineas` lines; the time taken.
double baseRespuestasMs(const OficinaRespuestas& o, Prompter& prompter, int lineas)
{
    cClaseDatosADO datos;
    conectaRespuestas(datos, o, prompter);
    SqliteDatabase& db = datos.Conexion();
    Error e;
    SqliteStatement bloqueo = db.prepare(
        QStringLiteral("UPDATE D00SOL SET Bloqueo = ?, Usuario = '0001', Fecha_Modificacion = '15/06/2013 10:00:00' "
                       "WHERE FSOLCIFNIF = ?"),
        &e);
    Bench::comprueba(e);
    SqliteStatement expediente = db.prepare(
        QStringLiteral("UPDATE D00SOL SET FSOLNUMEXP = ?, Usuario = '0001', Fecha_Modificacion = '15/06/2013 10:00:00' "
                       "WHERE FSOLCIFNIF = ?"),
        &e);
    Bench::comprueba(e);
    SqliteStatement entrada =
        db.prepare(QStringLiteral("UPDATE D00DE2 SET FDE2FECPAC = ?, FDE2SOLIXE = ?, FDE2IDREG = ?, Usuario = '0001', "
                                  "Fecha_Modificacion = '15/06/2013 10:00:00' WHERE FDE2CIFNIF = ? AND FDE2CODSOL = 1"),
                   &e);
    Bench::comprueba(e);
    const auto ejecuta = [](SqliteStatement& st, const QVariantList& v) {
        Bench::comprueba(st.bindAll(v));
        Bench::comprueba(st.execute());
        st.reset();
    };
    QElapsedTimer timer;
    timer.start();
    TextFile::Reader r;
    Bench::comprueba(r.open(o.fichero));
    QList<FixedRecord::Values> filas;
    QString texto;
    while (filas.size() < lineas && r.next(texto, ImportFile::kMaxLineLength) == TextFile::Reader::Status::Line) {
        FixedRecord::Values v;
        if (FixedRecord::read(Incidencias::FormatoExpedientes(), Cp1252::toUpper(texto), r.lineNumber(), v,
                              FixedRecord::Ends::MayBeCut))
            Bench::falla(QStringLiteral("a line of the benchmark's file does not read"));
        datos.ParamQuery(TabParams::Parameters{{QStringLiteral("[CIFNIF]"), v.value(QStringLiteral("CIFNIF"))},
                                               {QStringLiteral("[DC]"), v.value(QStringLiteral("DC"))}});
        filas << v;
    }
    for (const FixedRecord::Values& v : filas) {
        const QString cif = v.value(QStringLiteral("CIFNIF")).toString();
        Bench::comprueba(db.exec(QStringLiteral("BEGIN IMMEDIATE")));
        ejecuta(bloqueo, {QStringLiteral("0001"), cif});
        Bench::comprueba(db.exec(QStringLiteral("COMMIT")));
        Bench::comprueba(db.exec(QStringLiteral("BEGIN IMMEDIATE")));
        ejecuta(expediente, {QString::number(v.value(QStringLiteral("Expediente")).toLongLong()), cif});
        ejecuta(entrada, {QStringLiteral("2013-03-05 09:15:02"), v.value(QStringLiteral("Ixen")),
                          v.value(QStringLiteral("IdReg")), cif});
        Bench::comprueba(db.exec(QStringLiteral("COMMIT")));
        Bench::comprueba(db.exec(QStringLiteral("BEGIN IMMEDIATE")));
        ejecuta(bloqueo, {QString(), cif});
        Bench::comprueba(db.exec(QStringLiteral("COMMIT")));
    }
    return double(timer.nsecsElapsed()) / 1e6;
}

// The pre-load and the import of every row; the time taken and whether every application got its entry.
double importaRespuestasMs(const OficinaRespuestas& o, Bench::SilentPrompter& prompter, int& importadas)
{
    cClaseDatosADO datos;
    conectaRespuestas(datos, o, prompter);
    NullProgress progreso;
    QElapsedTimer timer;
    timer.start();
    const std::optional<Incidencias::ListaRespuesta> l =
        Incidencias::PreCarga(Incidencias::Respuesta::Expedientes, datos, prompter, o.fichero);
    if (!l) Bench::falla(QStringLiteral("the pre-load failed"));
    QList<int> todas;
    for (int f = 0; f < l->filas; ++f) todas << f;
    Incidencias::ServiciosRespuesta s{datos, prompter, progreso, {}};
    const Incidencias::ResultadoRespuesta r = Incidencias::Importar(Incidencias::Respuesta::Expedientes, s, *l, todas);
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    importadas = r.terminada ? int(r.listado.size()) : 0;
    Error e;
    if (datos.Conexion()
            .scalar(QStringLiteral("SELECT count(*) FROM D00DE2 WHERE FDE2FECPAC = '2013-03-05 09:15:02'"), {}, &e)
            .toInt() != importadas)
        importadas = -1;
    return ms;
}

void BM_ImportarNumeroExpediente(benchmark::State& state)
{
    OficinaRespuestas oficina;
    Bench::SilentPrompter prompter;
    // Both sides first run over a few lines untimed.
    baseRespuestasMs(oficina, prompter, 20);
    oficina.limpia();
    double runMs = 0, baseMs = 0;
    int importadas = 0;
    for (auto _ : state) {
        const double ms = importaRespuestasMs(oficina, prompter, importadas);
        state.SetIterationTime(ms / 1000);
        runMs += ms;
        oficina.limpia();
        baseMs += baseRespuestasMs(oficina, prompter, kLineasRespuesta);
        oficina.limpia();
    }
    if (prompter.errores || importadas != kLineasRespuesta ||
        !prompter.preguntas.value(0).startsWith(QStringLiteral("Se han")))
        state.SkipWithError("the import did not write every line");
    const double n = double(state.iterations());
    state.counters["run_ms"] = runMs / n;
    state.counters["plain_ms"] = baseMs / n;
    state.counters["ratio"] = baseMs > 0 ? runMs / baseMs : 0;
    state.counters["lines"] = kLineasRespuesta;
}

// The office's file followed by `lineas` copies of `linea` and its line end, written a mebibyte at a time.
void alargaFichero(const QString& ruta, const QByteArray& linea, qint64 lineas)
{
    QFile f(ruta);
    if (!f.open(QIODevice::Append)) Bench::falla(QStringLiteral("cannot append to ") + ruta);
    const qint64 porBloque = std::max<qint64>(1, (1 << 20) / linea.size());
    const QByteArray bloque = linea.repeated(int(porBloque));
    qint64 escritas = 0;
    for (; escritas + porBloque <= lineas; escritas += porBloque)
        if (f.write(bloque) != bloque.size()) Bench::falla(QStringLiteral("cannot write ") + ruta);
    if (escritas < lineas && f.write(linea.repeated(int(lineas - escritas))) < 0)
        Bench::falla(QStringLiteral("cannot write ") + ruta);
}

void BM_RespuestaDanada(benchmark::State& state)
{
    struct Caso {
        const char* nombre;
        QByteArray linea;
        qint64 lineas;
        int filas;     // listed and imported
        int mensajes;  // shown by the pre-load
        bool rechazado;
    };
    const QByteArray larga = QByteArray(1000, 'X') + "\r\n";
    const Caso casos[] = {
        {"300_long_lines", larga, 300, 10, 1, false},
        {"100M_empty_lines", "\r\n", 100'000'000, 10, 0, false},
        {"200MB_of_long_lines", larga, 209'000, 0, 1, true},
    };
    const Caso& c = casos[state.range(0)];
    OficinaRespuestas oficina(10);
    alargaFichero(oficina.fichero, c.linea, c.lineas);
    const double mb = double(QFileInfo(oficina.fichero).size()) / (1 << 20);
    QStringList salida;
    for (auto _ : state) {
        salida = Bench::SalidaAyudante(QStringLiteral("respuestas_helper"),
                                       {QStringLiteral("expedientes"), oficina.database, oficina.fichero}, 7);
        state.SetIterationTime(salida[4].toDouble() / 1000);
    }
    if (salida[0].toInt() != c.filas || salida[1].toInt() != c.filas || salida[2].toInt() != c.mensajes ||
        (salida[3] == QLatin1String("1")) != c.rechazado)
        state.SkipWithError("the damaged file was not read as it should be");
    state.SetLabel(c.nombre);
    state.counters["file_MB"] = mb;
    state.counters["preload_ms"] = salida[4].toDouble();
    state.counters["import_ms"] = salida[5].toDouble();
    state.counters["peak_MB"] = salida[6].toDouble() / 1024;
}

}  // namespace

BENCHMARK(BM_RespuestaDanada)->DenseRange(0, 2)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ImportarNumeroExpediente)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
