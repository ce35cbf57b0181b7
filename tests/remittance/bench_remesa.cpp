// Writing, coding (from the block's known position), patching and checking the blocks of 500 and 5,000 applications
// of 41 lines each (DG0, DER, 3 DED, RAS, 20 PC1, CER, PGR, DPG, VN0, ICR, DOC, COM, LCO, 3 ERR, ALE, ADI, IMP; the
// allowance record, because the check refuses an administrative checklist without it) into one
// file, against a baseline in the same run that runs the same named queries through the same data object (with the
// same parameter writes) and reads every value of their rows for the same applications. Reports the run's time, the
// ratio to the baseline, the time per application and, at 5,000, that time over the one at 500.
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <ctime>
#include <sys/resource.h>

#include "printing/cierre_impresion.h"
#include "remittance/calcula_dc.h"
#include "remittance/proceso_remesar.h"
#include "remittance/guarda_dc.h"
#include "remittance/remesar.h"
#include "remittance/verificacion.h"
#include "shell/db/cclasedatosado.h"
#include "shell/db/funciones_consultas.h"
#include "shell/db/schema.h"
#include "shell/text/text_file.h"
#include "shell/session/sesion.h"
#include "support/bench_support.h"
#include "support/bench_ventanas.h"
#include "support/fake_printer_choice.h"
#include "support/grabacion_sentencias.h"

namespace {

constexpr int kParcelasRemesa = 20;

// The process's processor time: the database's commits wait on the disk, which other work on the machine shares,
// so the wall time of a run is read beside it.
double cpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// Its user part alone: the kernel's share is mostly the commits' syncs, which both sides make alike and which move
// with the machine's other work.
double userMs()
{
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    return double(r.ru_utime.tv_sec) * 1e3 + double(r.ru_utime.tv_usec) / 1e3;
}

QString cifRemesa(int n) { return QStringLiteral("%1Z").arg(n, 8, 10, QLatin1Char('0')); }

struct OficinaRemesa {
    QTemporaryDir dir;
    QString database;
    explicit OficinaRemesa(int solicitudes)
    {
        database = dir.filePath(QStringLiteral("surcano.db3"));
        Bench::comprueba(Schema::createFile(database));
        SqliteDatabase db;
        Bench::comprueba(db.open(database));
        Bench::comprueba(Funciones::CrearTablaParametros(db, QStringLiteral("0001")));
        Bench::comprueba(db.exec(QStringLiteral("BEGIN")));
        qint64 id = 10;
        const auto inserta = [&](const char* sql, QVariantList valores) {
            valores.prepend(++id);
            Bench::comprueba(db.exec(QString::fromUtf8(sql), valores));
        };
        for (int s = 1; s <= solicitudes; ++s) {
            const QString cif = cifRemesa(s);
            inserta("INSERT INTO D00SOL (Id, FSOLCIFNIF, FSOLAPELL1, FSOLAPELL2, FSOLNOMBRE, FSOLDIRECC, FSOLCODPRV, "
                    "FSOLCODMUN, FSOLNUMEXP, FSOLCODENT, FSOLTRATAM, FSOLDERTOD, FSOLUGMPRF) VALUES (?, ?, 'GARCÍA', "
                    "'PÉREZ', 'JUAN', 'CALLE MAYOR 1', '03', '001', ?, '103010001', 1, 1, 1.5)",
                    {cif, QString::number(s)});
            inserta("INSERT INTO D00BSO (Id, FBSOCIFNIF, FBSOCODBAN, FBSOCODSUC, FBSODIGCON, FBSOCUENTA) VALUES "
                    "(?, ?, '2100', '0001', '12', '1234567890')",
                    {cif});
            for (const char* t : {"DEC", "DE1", "DE2", "DE3", "ASR", "IMP"})
                inserta(
                    QStringLiteral("INSERT INTO D00%1 (Id, F%1CIFNIF, F%1CODSOL, Fecha_Modificacion) VALUES (?, ?, 1, "
                                   "'01/04/2013 10:00:00')")
                        .arg(QLatin1String(t))
                        .toLatin1()
                        .constData(),
                    {cif});
            for (int d = 1; d <= 3; ++d)
                inserta("INSERT INTO D00DER (Id, FDERCIFNIF, FDERNUMORD, FDERID, FDERNUMDER, FDERORIGEN, FDERTIPDER, "
                        "FDERIMPORT, FDERSUPERF, FDERTIPAUX) VALUES (?, ?, ?, ?, ?, '01', 2, 250.5, 1.25, 2)",
                        {cif, d, QStringLiteral("ES03%1").arg(d), d});
            for (int p = 1; p <= kParcelasRemesa; ++p) {
                inserta(
                    "INSERT INTO D00PAG (Id, FPAGCIFNIF, FPAGCODSOL, FPAGNUMIMP, FPAGNUMPA, FPAGNUMORD, FPAGCODPRD, "
                    "FPAGCODVAR, FPAGSUPPA, FPAGSECREG, FPAGLINAYU) VALUES (?, ?, 1, 1, ?, ?, '001', '...', 1.5, "
                    "'S', 'A')",
                    {cif, p, p});
                inserta(
                    "INSERT INTO D00PAC (Id, FPACCIFNIF, FPACCODSOL, FPACNUMIMP, FPACNUMPA, FPACNUMPAC, "
                    "FPACCODPRV, FPACCODMUN, FPACPOLIGO, FPACPARCE, FPACRECINT, FPACSUPSEM, FPACSUPSOL) VALUES (?, ?, "
                    "1, 1, ?, 1, '03', '005', 7, ?, 1, 1.5, 1.5)",
                    {cif, p, p});
                inserta(
                    "INSERT INTO D00PCA (Id, FPCACIFNIF, FPCACODPRV, FPCACODMUN, FPCAPOLIGO, FPCAPARCE, FPCARECINT, "
                    "FPCANUMORD, FPCASUPCAT, FPCACAP) VALUES (?, ?, '03', '005', 7, ?, 1, ?, 2, 100)",
                    {cif, p, p});
            }
            inserta("INSERT INTO D00PGR (Id, FPGRCIFNIF, FPGRCODSOL, FPGRLISSOC) VALUES (?, ?, 1, 1)", {cif});
            inserta("INSERT INTO D00EXP (Id, FEXPCIFNIF, FEXPNUMORD, FEXPCODEXP, FEXPCODPRV, FEXPCODMUN, FEXPTIPEXP) "
                    "VALUES (?, ?, 1, 'ES030010000001', '03', '001', 1)",
                    {cif});
            inserta(
                "INSERT INTO D00DPG (Id, FDPGCIFNIF, FDPGCODSOL, FDPGNUMORD, FDPGCODEXP, FDPGORDEXP) VALUES (?, ?, 1, "
                "1, 'ES030010000001', 1)",
                {cif});
            inserta("INSERT INTO D00VN0 (Id, FVN0CIFNIF, FVN0CODSOL, FVN0VENLEC) VALUES (?, ?, 1, 0)", {cif});
            for (int e = 1; e <= 3; ++e)
                inserta(
                    "INSERT INTO D00ERR (Id, FERRCIFNIF, FERRCODSOL, FERRCODERR, FERRSUBCOD, FERRNUMERO, FERRNUMORD, "
                    "FERRTIPERR) VALUES (?, ?, 1, 2445, 1, ?, 0, 'S')",
                    {cif, e});
            inserta(
                "INSERT INTO D00ALE (Id, FALECIFNIF, FALECODSOL, FALETIPO, FALETEXTO) VALUES (?, ?, 1, 97, 'ALEGO')",
                {cif});
            inserta("INSERT INTO D00ADI (Id, FADICIFNIF, FADICODSOL, FADIIMPFIR) VALUES (?, ?, 1, 1)", {cif});
            inserta(
                "INSERT INTO D00ICR (Id, FICRCIFNIF, FICRCODSOL, FICRCODPRV, FICRCODMUN, FICREXPIND) VALUES (?, ?, 1, "
                "'03', '001', 1)",
                {cif});
        }
        Bench::comprueba(db.exec(QStringLiteral(
            "UPDATE D00IMP SET FIMPPRODEC = '03', FIMPNDG = 1, FIMPNDER = 1, FIMPNDERDE = 1, FIMPNRAS = 1, FIMPNPAC1 = 1, "
            "FIMPNCER = 1, FIMPNPGR = 1, FIMPNVN0 = 1, FIMPNICR = 1, FIMPNDOC = 1, FIMPNCOM = 1, FIMPNLISTC = 1")));
        Bench::comprueba(db.exec(QStringLiteral("UPDATE D00DEC SET FDECPUNICO = 1, FDECSOLPAC = 1")));
        Bench::comprueba(db.exec(QStringLiteral("UPDATE D00DE3 SET FDE3IMPRPU = 1234.56, FDE3TIPPRD = 'P'")));
        Bench::comprueba(
            db.exec(QStringLiteral("INSERT INTO M00ENT (Id, FENTCODIGO, FENTNOMBRE, FENTRESPON, FENTNENVIO) "
                                   "VALUES (1, '103010001', 'OFICINA', 'RESPONSABLE', 0)")));
        Bench::comprueba(db.exec(QStringLiteral("COMMIT")));
    }
};

void conecta(cClaseDatosADO& datos, const OficinaRemesa& oficina, Prompter& prompter)
{
    SqliteDatabase db;
    Bench::comprueba(db.open(oficina.database));
    Bench::comprueba(db.applySharedFileSettings());
    datos.Conexion(std::move(db));
    datos.directorio(oficina.dir.path());
    datos.Usuario(QStringLiteral("0001"));
    datos.setPrompter(&prompter);
}

// Every application closed as its final print closes it, with the code its block gives: a run sends a closed
// application only with the code it keeps.
void cierraSolicitudes(const OficinaRemesa& oficina, int solicitudes, Prompter& prompter)
{
    cClaseDatosADO datos;
    conecta(datos, oficina, prompter);
    NullProgress barra;
    const QString ruta = oficina.dir.filePath(QStringLiteral("cierre.txt"));
    Bench::comprueba(datos.EnTransaccion([&]() -> Error {
        for (int s = 1; s <= solicitudes; ++s) {
            const QString cif = cifRemesa(s);
            Bench::comprueba(TextFile::writeLines(ruta, {}));
            Remesar::BarraProgreso progreso{barra, 0, 1};
            QByteArray bloque;
            if (!Remesar::ExportarConCopia(datos, prompter, cif, 1, ruta, progreso, false, bloque))
                Bench::falla(QStringLiteral("no block for ") + cif);
            if (Error e = Impresion::SellaCierre(datos, cif, 1, Funciones::CalculaDC(cif, bloque))) return e;
        }
        return {};
    }));
}

// The named queries the writers run for one of these applications, in their order; true for those that take
// [CIFNIF] only.
const std::pair<const char*, bool> kConsultasRemesa[] = {
    {"[Consulta Linea DG]", false},
    {"[Consulta Linea DER]", true},
    {"[Consulta linea DED]", true},
    {"[Consulta Linea ASR]", false},
    {"[Consulta Linea PAC]", false},
    {"[Parcelas Agricolas con Q]", false},
    {"[Parcelas Agricolas con Z]", false},
    {"[Consulta linea parcelas CER]", false},
    {"[Consulta Linea PGR]", false},
    {"[Consulta Linea DPG]", false},
    {"[Mantenimiento de Profesionales]", false},
    {"[Consulta Linea PGRRev]", false},
    {"[Consulta Linea VN]", false},
    {"[Consulta Linea ICR]", false},
    {"[Consulta Linea DOC]", false},
    {"[Consulta Linea DEC]", false},
    {"[Consulta Linea Errores]", false},
    {"[Consulta Linea ALE]", false},
    {"[Consulta Linea ADI]", false},
    {"[Consulta Linea IMP]", false},
    {"[Consulta linea I38]", false},
};

// The baseline: the same queries with the same parameter writes, every value of every row read.
double baseRemesaMs(const OficinaRemesa& oficina, int solicitudes, Prompter& prompter)
{
    cClaseDatosADO datos;
    conecta(datos, oficina, prompter);
    QElapsedTimer timer;
    timer.start();
    qint64 valores = 0;
    for (int s = 1; s <= solicitudes; ++s) {
        const QString cif = cifRemesa(s);
        for (const auto& [consulta, soloCifNif] : kConsultasRemesa) {
            datos.ParamQuery(QStringLiteral("[CIFNIF]"), cif);
            if (!soloCifNif) datos.ParamQuery(QStringLiteral("[SOLICITUD]"), 1);
            Error e;
            const RowList filas = datos.EjecutaQuery(QLatin1String(consulta), e);
            Bench::comprueba(e);
            for (int f = 0; f < filas.rowCount(); ++f)
                for (int c = 0; c < filas.columnCount(); ++c) valores += filas.value(f, c).isNull() ? 0 : 1;
        }
    }
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    benchmark::DoNotOptimize(valores);
    return ms;
}

double porSolicitudA500 = 0;  // ms per application of the 500 case, for the 5,000 case's growth

// The run's time, the baseline's, their ratio, the time per application and, past 500, that time over the one at
// 500 (kept in a500 by the 500 case).
void cuentas(benchmark::State& state, int solicitudes, double runMs, double baseMs, double& a500)
{
    const double n = double(state.iterations());
    const double porSolicitud = runMs / n / solicitudes;
    if (solicitudes == 500) a500 = porSolicitud;
    state.counters["run_ms"] = runMs / n;
    state.counters["plain_ms"] = baseMs / n;
    state.counters["ratio"] = baseMs > 0 ? runMs / baseMs : 0;
    state.counters["ms_per_application"] = porSolicitud;
    if (solicitudes != 500 && a500 > 0) state.counters["per_application_vs_500"] = porSolicitud / a500;
}

void BM_RemesaBloques(benchmark::State& state)
{
    const int solicitudes = int(state.range(0));
    OficinaRemesa oficina(solicitudes);
    Bench::SilentPrompter prompter;
    NullProgress barra;
    const QString nombre = QStringLiteral("REM10301000100010"
                                          "3.ANE");
    const QString ruta = QDir(oficina.dir.path()).filePath(nombre);
    double runMs = 0, baseMs = 0;
    int remesadas = 0;
    qint64 lineas = 0;
    // Both sides first run over a few applications untimed, so that neither pays the first use of the statements,
    // the catalogue or the caches.
    {
        cClaseDatosADO datos;
        conecta(datos, oficina, prompter);
        Bench::comprueba(TextFile::writeLines(ruta, {}));
        for (int s = 1; s <= std::min(20, solicitudes); ++s) {
            Remesar::BarraProgreso progreso{barra, 0, 1};
            Remesar::Exportar(datos, prompter, cifRemesa(s), 1, ruta, progreso, false);
        }
        datos.Conexion(SqliteDatabase());
        baseRemesaMs(oficina, std::min(20, solicitudes), prompter);
    }
    for (auto _ : state) {
        Bench::comprueba(TextFile::writeLines(ruta, {}));
        cClaseDatosADO datos;
        conecta(datos, oficina, prompter);
        QList<Remesar::IncidenciaRemesa> incidencias;
        remesadas = 0;
        QElapsedTimer timer;
        timer.start();
        for (int s = 1; s <= solicitudes; ++s) {
            const QString cif = cifRemesa(s);
            const qint64 inicio = QFileInfo(ruta).size();
            Remesar::BarraProgreso progreso{barra, 0, Remesar::AvanceBloque(false) * solicitudes + 2};
            // As the run does: the block coded and checked as written, not read back.
            QByteArray bloque;
            if (!Remesar::ExportarConCopia(datos, prompter, cif, 1, ruta, progreso, false, bloque)) continue;
            const long codigo = Funciones::CalculaDC(cif, bloque);
            if (codigo < 0 || !Remesar::GuardaDC(prompter, ruta, codigo, cif, inicio, bloque)) continue;
            if (Remesar::VerificacionPOSTERIOR(datos, prompter, cif, 1, bloque, incidencias)) ++remesadas;
        }
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        state.SetIterationTime(ms / 1000);
        runMs += ms;
        if (!incidencias.isEmpty())
            std::fprintf(stderr, "%s: %s\n", qPrintable(incidencias.first().cifNif),
                         qPrintable(incidencias.first().texto));
        QStringList escritas;
        Bench::comprueba(TextFile::readLines(ruta, escritas));
        lineas = escritas.size();
        datos.Conexion(SqliteDatabase());
        baseMs += baseRemesaMs(oficina, solicitudes, prompter);
    }
    if (prompter.errores || remesadas != solicitudes || lineas != 41LL * solicitudes)
        state.SkipWithError("not every block was written, coded, patched and checked");
    cuentas(state, solicitudes, runMs, baseMs, porSolicitudA500);
}

}  // namespace

BENCHMARK(BM_RemesaBloques)->Arg(500)->Arg(5000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

namespace {

// The special remittance of every application (no limit of 100), from its confirmation to the listing, on the office
// at ruta with its own target and working folders; with graba, every statement it makes on the database is kept.
// The run's printer only counts the pages of the certificate and the listing.
struct CorridaEspecial {
    double ms = 0, cpu = 0, user = 0;
    bool completa = false;
    int paginas = 0;
    GrabacionSentencias::Sentencias sentencias;
};

CorridaEspecial corridaEspecial(const QString& ruta, const QList<Remesar::SolicitudRemesa>& seleccion,
                                Prompter& prompter, bool graba)
{
    const QDir carpeta = QFileInfo(ruta).dir();
    const QString destino = carpeta.filePath(QStringLiteral("destino"));
    QDir().mkpath(destino);
    cClaseDatosADO datos;
    datos.Conexion(Bench::AbreBase(ruta));
    datos.directorio(carpeta.path());
    datos.Usuario(QStringLiteral("0001"));
    datos.setPrompter(&prompter);
    tSesion sesion;
    sesion.sCodigoUsuario = QStringLiteral("0001");
    sesion.sTipoUsuario = QStringLiteral("S");
    FakePrinterChoice impresora;
    impresora.keepDumps = false;
    NullProgress progreso;
    Remesar::ServiciosRemesa s{datos,     sesion,
                               prompter,  progreso,
                               impresora, FuncionesDisco::SondaSistema(),
                               {},        carpeta.filePath(QStringLiteral("datos"))};
    std::optional<GrabacionSentencias::Grabacion> grabacion;
    if (graba) grabacion.emplace(datos.Conexion().handle());
    CorridaEspecial c;
    QElapsedTimer timer;
    timer.start();
    const double cpu0 = cpuMs(), user0 = userMs();
    const Remesar::ResultadoRemesa r = Remesar::ProcesoRemesar(s, seleccion, {false, destino, false}, true);
    c.ms = double(timer.nsecsElapsed()) / 1e6;
    c.cpu = cpuMs() - cpu0;
    c.user = userMs() - user0;
    c.completa = r.registrada && r.remesadas.size() == seleccion.size();
    for (const auto& d : impresora.received) c.paginas += d.pages;
    if (grabacion) {
        grabacion->para();
        if (!grabacion->error().isEmpty()) Bench::falla(grabacion->error());
        c.sentencias = grabacion->sentencias();
    }
    return c;
}

// A copy of the office as it is now, in a folder of its own.
QString copiaOficina(const OficinaRemesa& oficina, const QString& nombre)
{
    const QDir carpeta(oficina.dir.filePath(nombre));
    QDir().mkpath(carpeta.path());
    const QString ruta = carpeta.filePath(QStringLiteral("surcano.db3"));
    if (!QFile::copy(oficina.database, ruta)) Bench::falla(QStringLiteral("cannot copy the office to ") + ruta);
    return ruta;
}

double porSolicitudEspecialA500 = 0;
double cpuPorSolicitudEspecialA500 = 0;

// The run against a replay, in the same run, of every statement it makes (same values, same transactions) with plain
// prepared statements on a fresh copy of the office as it was before the run. The statements are those of a first run
// on another copy, which also warms what the timed run would otherwise pay for first.
void BM_RemesaEspecial(benchmark::State& state)
{
    // The certificate and the listing are laid out with the fonts of an application.
    Bench::AplicacionVentanas("bench_remittance");
    const int solicitudes = int(state.range(0));
    OficinaRemesa oficina(solicitudes);
    Bench::SilentPrompter prompter;
    cierraSolicitudes(oficina, solicitudes, prompter);
    QList<Remesar::SolicitudRemesa> seleccion;
    for (int s = 1; s <= solicitudes; ++s)
        seleccion.append({cifRemesa(s), QStringLiteral("GARCÍA PÉREZ JUAN"), 1, false});
    const CorridaEspecial grabada =
        corridaEspecial(copiaOficina(oficina, QStringLiteral("grabada")), seleccion, prompter, true);
    double runMs = 0, baseMs = 0, runCpu = 0, baseCpu = 0, runUser = 0, baseUser = 0;
    int paginas = 0;
    bool completa = grabada.completa;
    QString fallo;
    int iteracion = 0;
    for (auto _ : state) {
        const QString copia = copiaOficina(oficina, QStringLiteral("replay%1").arg(++iteracion));
        const CorridaEspecial c =
            corridaEspecial(copiaOficina(oficina, QStringLiteral("run%1").arg(iteracion)), seleccion, prompter, false);
        state.SetIterationTime(c.ms / 1000);
        runMs += c.ms;
        runCpu += c.cpu;
        runUser += c.user;
        paginas = c.paginas;
        completa = completa && c.completa;
        SqliteDatabase db = Bench::AbreBase(copia);
        QElapsedTimer timer;
        timer.start();
        const double cpu0 = cpuMs(), user0 = userMs();
        fallo = GrabacionSentencias::Reproduce(db.handle(), grabada.sentencias);
        baseCpu += cpuMs() - cpu0;
        baseUser += userMs() - user0;
        baseMs += double(timer.nsecsElapsed()) / 1e6;
    }
    if (!fallo.isEmpty()) std::fprintf(stderr, "replay: %s\n", qPrintable(fallo));
    if (prompter.errores || !completa || paginas == 0) state.SkipWithError("the special remittance did not complete");
    cuentas(state, solicitudes, runMs, baseMs, porSolicitudEspecialA500);
    state.counters["pages"] = paginas;
    state.counters["statements"] = double(grabada.sentencias.size());
    // The same figures in processor time, which the disk's waits do not move.
    const double n = double(state.iterations());
    const double cpuPorSolicitud = runCpu / n / solicitudes;
    if (solicitudes == 500) cpuPorSolicitudEspecialA500 = cpuPorSolicitud;
    state.counters["run_cpu_ms"] = runCpu / n;
    state.counters["plain_cpu_ms"] = baseCpu / n;
    state.counters["cpu_ratio"] = baseCpu > 0 ? runCpu / baseCpu : 0;
    state.counters["user_cpu_ratio"] = baseUser > 0 ? runUser / baseUser : 0;
    if (solicitudes != 500 && cpuPorSolicitudEspecialA500 > 0)
        state.counters["cpu_per_application_vs_500"] = cpuPorSolicitud / cpuPorSolicitudEspecialA500;
}

}  // namespace

BENCHMARK(BM_RemesaEspecial)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(5000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
