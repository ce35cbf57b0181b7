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
                inserta(QStringLiteral("INSERT INTO D00%1 (Id, F%1CIFNIF, F%1CODSOL, Fecha_Modificacion) VALUES (?, ?, 1, "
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
                inserta("INSERT INTO D00PAG (Id, FPAGCIFNIF, FPAGCODSOL, FPAGNUMIMP, FPAGNUMPA, FPAGNUMORD, FPAGCODPRD, "
                        "FPAGCODVAR, FPAGSUPPA, FPAGSECREG, FPAGLINAYU) VALUES (?, ?, 1, 1, ?, ?, '001', '...', 1.5, "
                        "'S', 'A')",
                        {cif, p, p});
                inserta("INSERT INTO D00PAC (Id, FPACCIFNIF, FPACCODSOL, FPACNUMIMP, FPACNUMPA, FPACNUMPAC, "
                        "FPACCODPRV, FPACCODMUN, FPACPOLIGO, FPACPARCE, FPACRECINT, FPACSUPSEM, FPACSUPSOL) VALUES (?, ?, "
                        "1, 1, ?, 1, '03', '005', 7, ?, 1, 1.5, 1.5)",
                        {cif, p, p});
                inserta("INSERT INTO D00PCA (Id, FPCACIFNIF, FPCACODPRV, FPCACODMUN, FPCAPOLIGO, FPCAPARCE, FPCARECINT, "
                        "FPCANUMORD, FPCASUPCAT, FPCACAP) VALUES (?, ?, '03', '005', 7, ?, 1, ?, 2, 100)",
                        {cif, p, p});
            }
            inserta("INSERT INTO D00PGR (Id, FPGRCIFNIF, FPGRCODSOL, FPGRLISSOC) VALUES (?, ?, 1, 1)", {cif});
            inserta("INSERT INTO D00EXP (Id, FEXPCIFNIF, FEXPNUMORD, FEXPCODEXP, FEXPCODPRV, FEXPCODMUN, FEXPTIPEXP) "
                    "VALUES (?, ?, 1, 'ES030010000001', '03', '001', 1)",
                    {cif});
            inserta("INSERT INTO D00DPG (Id, FDPGCIFNIF, FDPGCODSOL, FDPGNUMORD, FDPGCODEXP, FDPGORDEXP) VALUES (?, ?, 1, "
                    "1, 'ES030010000001', 1)",
                    {cif});
            inserta("INSERT INTO D00VN0 (Id, FVN0CIFNIF, FVN0CODSOL, FVN0VENLEC) VALUES (?, ?, 1, 0)", {cif});
            for (int e = 1; e <= 3; ++e)
                inserta("INSERT INTO D00ERR (Id, FERRCIFNIF, FERRCODSOL, FERRCODERR, FERRSUBCOD, FERRNUMERO, FERRNUMORD, "
                        "FERRTIPERR) VALUES (?, ?, 1, 2445, 1, ?, 0, 'S')",
                        {cif, e});
            inserta("INSERT INTO D00ALE (Id, FALECIFNIF, FALECODSOL, FALETIPO, FALETEXTO) VALUES (?, ?, 1, 97, 'ALEGO')",
                    {cif});
            inserta("INSERT INTO D00ADI (Id, FADICIFNIF, FADICODSOL, FADIIMPFIR) VALUES (?, ?, 1, 1)", {cif});
            inserta("INSERT INTO D00ICR (Id, FICRCIFNIF, FICRCODSOL, FICRCODPRV, FICRCODMUN, FICREXPIND) VALUES (?, ?, 1, "
                    "'03', '001', 1)",
                    {cif});
        }
        Bench::comprueba(db.exec(QStringLiteral(
            "UPDATE D00IMP SET FIMPPRODEC = '03', FIMPNDG = 1, FIMPNDER = 1, FIMPNDERDE = 1, FIMPNRAS = 1, FIMPNPAC1 = 1, "
            "FIMPNCER = 1, FIMPNPGR = 1, FIMPNVN0 = 1, FIMPNICR = 1, FIMPNDOC = 1, FIMPNCOM = 1, FIMPNLISTC = 1")));
        Bench::comprueba(db.exec(QStringLiteral("UPDATE D00DEC SET FDECPUNICO = 1, FDECSOLPAC = 1")));
        Bench::comprueba(db.exec(QStringLiteral("UPDATE D00DE3 SET FDE3IMPRPU = 1234.56, FDE3TIPPRD = 'P'")));
        Bench::comprueba(db.exec(QStringLiteral("INSERT INTO M00ENT (Id, FENTCODIGO, FENTNOMBRE, FENTRESPON, FENTNENVIO) "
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

// The named queries the writers run for one of these applications, in their order; true for those that take
// [CIFNIF] only.
const std::pair<const char*, bool> kConsultasRemesa[] = {
    {"[Consulta Linea DG]", false},          {"[Consulta Linea DER]", true},
    {"[Consulta linea DED]", true},          {"[Consulta Linea ASR]", false},
    {"[Consulta Linea PAC]", false},         {"[Parcelas Agricolas con Q]", false},
    {"[Parcelas Agricolas con Z]", false},   {"[Consulta linea parcelas CER]", false},
    {"[Consulta Linea PGR]", false},         {"[Consulta Linea DPG]", false},
    {"[Mantenimiento de Profesionales]", false}, {"[Consulta Linea PGRRev]", false},
    {"[Consulta Linea VN]", false},          {"[Consulta Linea ICR]", false},
    {"[Consulta Linea DOC]", false},
    {"[Consulta Linea DEC]", false},         {"[Consulta Linea Errores]", false},
    {"[Consulta Linea ALE]", false},         {"[Consulta Linea ADI]", false},
    {"[Consulta Linea IMP]", false},         {"[Consulta linea I38]", false},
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
    const QString nombre = QStringLiteral("REM10301000100010" "3.ANE");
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
            Remesar::BarraProgreso progreso{barra, 0, 31 * solicitudes + 2};
            if (!Remesar::Exportar(datos, prompter, cif, 1, ruta, progreso, false)) continue;
            const long codigo = Funciones::CalculaDC(cif, oficina.dir.path(), nombre, inicio);
            if (codigo < 0 || !Remesar::GuardaDC(prompter, ruta, codigo, cif, inicio)) continue;
            if (Remesar::VerificacionPOSTERIOR(datos, prompter, cif, 1, ruta, incidencias, true, oficina.dir.path(), nombre,
                                               inicio))
                ++remesadas;
        }
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        state.SetIterationTime(ms / 1000);
        runMs += ms;
        if (!incidencias.isEmpty())
            std::fprintf(stderr, "%s: %s\n", qPrintable(incidencias.first().cifNif), qPrintable(incidencias.first().texto));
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

// The whole special remittance of every application (no limit of 100) against a baseline that, in the same run,
// writes, codes, patches and checks the same blocks through the same calls and does the same database work with plain
// statements: each applicant locked and unlocked in a commit of its own, the file copied to the target, the
// history's parameter writes and queries and one recording transaction, and the reports' two queries read whole.
// The run's printer only counts the pages of the certificate and the listing.
double baseRemesaEspecialMs(const OficinaRemesa& oficina, int solicitudes, Prompter& prompter, const QString& destino,
                             double* cpu = nullptr)
{
    cClaseDatosADO datos;
    conecta(datos, oficina, prompter);
    SqliteDatabase& db = datos.Conexion();
    NullProgress barra;
    const QString carpeta = QDir(oficina.dir.path()).filePath(QStringLiteral("base"));
    QDir().mkpath(carpeta);
    const QString nombre = QStringLiteral("REM10301000100010" "3.ANE");
    const QString ruta = QDir(carpeta).filePath(nombre);
    Bench::comprueba(TextFile::writeLines(ruta, {}));
    QList<Remesar::IncidenciaRemesa> incidencias;
    QList<std::pair<QString, long>> pasadas;
    QElapsedTimer timer;
    timer.start();
    const double cpu0 = cpuMs();
    const auto bloqueo = [&](const QString& cif, const QString& usuario) {
        Bench::comprueba(db.exec(QStringLiteral("BEGIN IMMEDIATE")));
        const QVariant id = db.scalar(QStringLiteral("SELECT Id FROM D00SOL WHERE FSOLCIFNIF = ?"), {cif});
        Bench::comprueba(db.exec(QStringLiteral("UPDATE D00SOL SET Bloqueo = ?, Usuario = '0001', Fecha_Modificacion = "
                                                "'15/04/2013 10:00:00' WHERE Id = ?"),
                                 {usuario, id}));
        Bench::comprueba(db.exec(QStringLiteral("COMMIT")));
    };
    Remesar::BarraProgreso progreso{barra, 0, 31 * solicitudes + 2};
    for (int s = 1; s <= solicitudes; ++s) {
        const QString cif = cifRemesa(s);
        bloqueo(cif, QStringLiteral("0001"));
        const qint64 inicio = QFileInfo(ruta).size();
        if (!Remesar::Exportar(datos, prompter, cif, 1, ruta, progreso, false)) continue;
        const long codigo = Funciones::CalculaDC(cif, carpeta, nombre, inicio);
        if (codigo < 0 || !Remesar::GuardaDC(prompter, ruta, codigo, cif, inicio)) continue;
        if (Remesar::VerificacionPOSTERIOR(datos, prompter, cif, 1, ruta, incidencias, true, carpeta, nombre, inicio))
            pasadas.append({cif, codigo});
    }
    QFile::remove(QDir(destino).filePath(nombre));
    QFile::copy(ruta, QDir(destino).filePath(nombre));
    Bench::comprueba(db.exec(QStringLiteral("BEGIN IMMEDIATE")));
    for (const auto& [cif, codigo] : pasadas) {
        Bench::comprueba(db.exec(QStringLiteral("UPDATE D00DE2 SET FDE2ESTPAC = 3, FDE2REMPAC = 1, FDE2FECVER = '010213', "
                                                "FDE2NUMVER = '1450', FDE2DC = ?, Usuario = '0001', Fecha_Modificacion = "
                                                "'15/04/2013 10:00:00' WHERE FDE2CIFNIF = ? AND FDE2CODSOL = 1"),
                                 {qlonglong(codigo), cif}));
    }
    Bench::comprueba(db.exec(QStringLiteral("INSERT INTO D00REM (Id, FREMCODIGO, FREMCODENT, FREMFECEMI, FREMCODUSU, "
                                            "FREMINTER, FREMIMPORT, FREMESPECI, Usuario, Fecha_Modificacion) VALUES "
                                            "(900000, 1, '103010001', '2013-04-15 10:00:00', '0001', 0, 0, 1, '0001', "
                                            "'15/04/2013 10:00:00')")));
    Bench::comprueba(db.exec(QStringLiteral("UPDATE M00ENT SET FENTNENVIO = 1")));
    for (const auto& [cif, codigo] : pasadas) {
        Bench::comprueba(db.exec(QStringLiteral("DELETE FROM D00HLC WHERE FHLCCIFNIF = ?"), {cif}));
        datos.ParamQuery(QStringLiteral("[CIFNIF]"), cif);
        datos.ParamQuery(QStringLiteral("[Solicitud]"), 1);
        datos.ParamQuery(QStringLiteral("[PAC]"), 1);
        datos.ParamQuery(QStringLiteral("[IC]"), 1);
        Error e;
        (void)datos.EjecutaQuery(QStringLiteral("[Consulta Linea DLC]"), e);
        Bench::comprueba(e);
    }
    Bench::comprueba(db.exec(QStringLiteral("COMMIT")));
    for (const auto& [cif, codigo] : pasadas) bloqueo(cif, QString());
    datos.ParamQuery(QStringLiteral("[Remesa]"), 1);
    for (const char* informe : {"[Certificado de remesa PAC]", "[Listado de remesa PAC]"}) {
        Error e;
        const RowList filas = datos.EjecutaQuery(QLatin1String(informe), e);
        Bench::comprueba(e);
        benchmark::DoNotOptimize(filas.rowCount());
    }
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    if (cpu) *cpu += cpuMs() - cpu0;
    if (pasadas.size() != solicitudes) Bench::falla(QStringLiteral("the baseline did not pass every block"));
    // Back as it was for the run.
    Bench::comprueba(db.exec(QStringLiteral("UPDATE D00DE2 SET FDE2ESTPAC = 2, FDE2REMPAC = 0")));
    Bench::comprueba(db.exec(QStringLiteral("DELETE FROM D00REM")));
    Bench::comprueba(db.exec(QStringLiteral("UPDATE M00ENT SET FENTNENVIO = 0")));
    return ms;
}

double porSolicitudEspecialA500 = 0;
double cpuPorSolicitudEspecialA500 = 0;

void BM_RemesaEspecial(benchmark::State& state)
{
    // The certificate and the listing are laid out with the fonts of an application.
    Bench::AplicacionVentanas("bench_remittance");
    const int solicitudes = int(state.range(0));
    OficinaRemesa oficina(solicitudes);
    Bench::SilentPrompter prompter;
    const QString destino = QDir(oficina.dir.path()).filePath(QStringLiteral("destino"));
    QDir().mkpath(destino);
    QList<Remesar::SolicitudRemesa> seleccion;
    for (int s = 1; s <= solicitudes; ++s) seleccion.append({cifRemesa(s), QStringLiteral("GARCÍA PÉREZ JUAN"), 1, false});
    double runMs = 0, baseMs = 0, runCpu = 0, baseCpu = 0;
    int paginas = 0;
    bool registrada = false;
    baseRemesaEspecialMs(oficina, std::min(20, solicitudes), prompter, destino);
    for (auto _ : state) {
        baseMs += baseRemesaEspecialMs(oficina, solicitudes, prompter, destino, &baseCpu);
        cClaseDatosADO datos;
        conecta(datos, oficina, prompter);
        tSesion sesion;
        sesion.sCodigoUsuario = QStringLiteral("0001");
        sesion.sTipoUsuario = QStringLiteral("S");
        FakePrinterChoice impresora;
        impresora.keepDumps = false;
        NullProgress progreso;
        Remesar::ServiciosRemesa s{datos, sesion, prompter, progreso, impresora, FuncionesDisco::SondaSistema(), {},
                                   QDir(oficina.dir.path()).filePath(QStringLiteral("datos"))};
        QElapsedTimer timer;
        timer.start();
        const double cpu0 = cpuMs();
        const Remesar::ResultadoRemesa r = Remesar::ProcesoRemesar(s, seleccion, {false, destino, false}, true);
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        runCpu += cpuMs() - cpu0;
        state.SetIterationTime(ms / 1000);
        runMs += ms;
        registrada = r.registrada && r.remesadas.size() == solicitudes;
        paginas = 0;
        for (const auto& d : impresora.received) paginas += d.pages;
    }
    if (prompter.errores || !registrada || paginas == 0) state.SkipWithError("the special remittance did not complete");
    cuentas(state, solicitudes, runMs, baseMs, porSolicitudEspecialA500);
    state.counters["pages"] = paginas;
    // The same figures in processor time, which the disk's waits do not move.
    const double n = double(state.iterations());
    const double cpuPorSolicitud = runCpu / n / solicitudes;
    if (solicitudes == 500) cpuPorSolicitudEspecialA500 = cpuPorSolicitud;
    state.counters["run_cpu_ms"] = runCpu / n;
    state.counters["plain_cpu_ms"] = baseCpu / n;
    state.counters["cpu_ratio"] = baseCpu > 0 ? runCpu / baseCpu : 0;
    if (solicitudes != 500 && cpuPorSolicitudEspecialA500 > 0)
        state.counters["cpu_per_application_vs_500"] = cpuPorSolicitud / cpuPorSolicitudEspecialA500;
}

}  // namespace

BENCHMARK(BM_RemesaEspecial)->Arg(500)->Arg(5000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
