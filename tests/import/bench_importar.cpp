// Pre-loading and importing a remittance file of 500 and of 5,000 applications of new applicants, 27 lines each (DG0,
// DER, 20 PC1 lines on 20 enclosures, RAS, PGR, DPG, VN0, COM), against a baseline in the same run that writes the
// same rows into an equal database with plain prepared statements, one transaction per application. Reports the
// run's time, the ratio to the baseline, the time per application and, at 5,000, that time over the one at 500 and
// the whole run's time over the one at 500 (the blocks are found by their positions, so it grows with the file).
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QTemporaryDir>

#include "import/importar_remesa.h"
#include "import/precarga_remesa.h"
#include "shell/db/cclasedatosado.h"
#include "shell/db/funciones_consultas.h"
#include "shell/db/schema.h"
#include "shell/text/text_file.h"
#include "support/bench_support.h"

namespace {

constexpr int kParcelasImportacion = 20;

QString cifImportacion(int n) { return QStringLiteral("%1Z").arg(n, 8, 10, QLatin1Char('0')); }

// A line of blanks with values at their columns.
struct LineaBench {
    QString s;
    explicit LineaBench(int longitud) : s(longitud, QLatin1Char(' ')) {}
    LineaBench& en(int columna, const QString& v)
    {
        s.replace(columna - 1, v.size(), v);
        return *this;
    }
};

QStringList bloqueImportacion(int n)
{
    const QString cif = cifImportacion(n);
    const QString nif = QLatin1Char(' ') + cif;
    const QString clave = QStringLiteral("030000000") + nif + QStringLiteral("000000");
    auto reg = [&](const char* tipo, int longitud) { return LineaBench(longitud).en(1, QLatin1String(tipo)).en(4, clave); };
    QStringList b{QLatin1Char('*') + cif};
    b << LineaBench(900)
             .en(1, QStringLiteral("DG0130103"))
             .en(58, QStringLiteral("1030100010000P"))
             .en(72, QStringLiteral("GARCIA"))
             .en(167, QStringLiteral("JUAN"))
             .en(192, nif)
             .en(441, QStringLiteral("21000001121234567890"))
             .en(767, QStringLiteral("S"))
             .en(779, QStringLiteral("S"))
             .en(840, QStringLiteral("00000 000000"))
             .s;
    b << reg("DER", 57).en(29, QStringLiteral("SNNSN0000150 000000")).s;
    for (int p = 1; p <= kParcelasImportacion; ++p)
        b << reg("PC1", 391)
                 .en(29, QStringLiteral("%1").arg(p, 4, 10, QLatin1Char('0')) + QStringLiteral("00000150"))
                 .en(56, QStringLiteral("001   S"))
                 .en(78, QStringLiteral("03"))
                 .en(110, QStringLiteral("005007%1000010000015000000200").arg(p, 5, 10, QLatin1Char('0')))
                 .en(156, QStringLiteral("S"))
                 .en(366, QStringLiteral(" 000000"))
                 .s;
    b << reg("RAS", 439).en(29, QStringLiteral("000030000000300000000000")).en(413, QStringLiteral(" 000000")).s;
    b << LineaBench(94).en(1, QStringLiteral("PGR13")).en(6, clave).en(31, QStringLiteral("N 00000000  SN 000000")).s;
    b << reg("DPG", 107).en(29, QStringLiteral("01ES030010%1").arg(n, 6, 10, QLatin1Char('0')) + QStringLiteral("03")).en(77, QStringLiteral("0011 000000")).s;
    b << reg("VN0", 69).en(29, QStringLiteral("NSNNNNNNNS 000000")).s;
    b << reg("COM", 61).en(29, QStringLiteral("SSNNNN 000000")).s;
    return b;
}

struct OficinaImportacion {
    QTemporaryDir dir;
    QString database, fichero;
    explicit OficinaImportacion(int solicitudes)
    {
        database = dir.filePath(QStringLiteral("surcano.db3"));
        Bench::comprueba(Schema::createFile(database));
        SqliteDatabase db;
        Bench::comprueba(db.open(database));
        Bench::comprueba(Funciones::CrearTablaParametros(db, QStringLiteral("0001")));
        QStringList lineas;
        for (int s = 1; s <= solicitudes; ++s) lineas += bloqueImportacion(s);
        fichero = dir.filePath(QStringLiteral("REM103010001000103.ANE"));
        Bench::comprueba(TextFile::writeLines(fichero, lineas));
    }
    // The database as it was made, for another run.
    QString copia(const QString& nombre) const
    {
        const QString c = QDir(dir.path()).filePath(nombre);
        QFile::remove(c);
        if (!QFile::copy(database, c)) Bench::falla(QStringLiteral("no se pudo copiar la base de datos"));
        return c;
    }
};

void conecta(cClaseDatosADO& datos, const QString& database, const QString& carpeta, Prompter& prompter)
{
    SqliteDatabase db;
    Bench::comprueba(db.open(database));
    Bench::comprueba(db.applySharedFileSettings());
    datos.Conexion(std::move(db));
    datos.directorio(carpeta);
    datos.Usuario(QStringLiteral("0001"));
    datos.setPrompter(&prompter);
}

// The baseline: the rows the import writes for each application (the applicant, the account, the six header rows,
// 20 parcels, enclosures and lines, the livestock rows), inserted with prepared statements, one transaction each.
double baseImportacionMs(const QString& database, int solicitudes)
{
    SqliteDatabase db;
    Bench::comprueba(db.open(database));
    Bench::comprueba(db.applySharedFileSettings());
    QElapsedTimer timer;
    timer.start();
    qint64 id = 1;
    const auto inserta = [&](const QString& sql, QVariantList valores) {
        valores.prepend(++id);
        Bench::comprueba(db.exec(sql, valores));
    };
    for (int s = 1; s <= solicitudes; ++s) {
        const QString cif = cifImportacion(s);
        Bench::comprueba(db.exec(QStringLiteral("BEGIN IMMEDIATE")));
        inserta(QStringLiteral("INSERT INTO D00SOL (Id, FSOLCIFNIF, FSOLAPELL1, FSOLNOMBRE, FSOLCODENT, FSOLDERTOD, FSOLTODSUP) "
                               "VALUES (?, ?, 'GARCIA', 'JUAN', '103010001', 1, 1)"),
                {cif});
        inserta(QStringLiteral("INSERT INTO D00BSO (Id, FBSOCIFNIF, FBSOCODBAN, FBSOCODSUC, FBSODIGCON, FBSOCUENTA) VALUES "
                               "(?, ?, '2100', '0001', '12', '1234567890')"),
                {cif});
        for (const char* t : {"DEC", "DE1", "DE2", "DE3", "ASR", "IMP"})
            inserta(QStringLiteral("INSERT INTO D00%1 (Id, F%1CIFNIF, F%1CODSOL) VALUES (?, ?, 1)").arg(QLatin1String(t)), {cif});
        for (int p = 1; p <= kParcelasImportacion; ++p) {
            inserta(QStringLiteral("INSERT INTO D00PAG (Id, FPAGCIFNIF, FPAGCODSOL, FPAGNUMIMP, FPAGNUMPA, FPAGNUMORD, FPAGCODPRD, "
                                   "FPAGCODVAR, FPAGSUPPA, FPAGSECREG, FPAGLINAYU) VALUES (?, ?, 1, 1, ?, ?, '001', '...', 1.5, "
                                   "'S', 'A')"),
                    {cif, p, p});
            inserta(QStringLiteral("INSERT INTO D00PCA (Id, FPCACIFNIF, FPCACODPRV, FPCACODMUN, FPCAPOLIGO, FPCAPARCE, FPCARECINT, "
                                   "FPCANUMORD, FPCASUPCAT) VALUES (?, ?, '03', '005', 7, ?, 1, ?, 2)"),
                    {cif, p, p});
            inserta(QStringLiteral("INSERT INTO D00PAC (Id, FPACCIFNIF, FPACCODSOL, FPACNUMIMP, FPACNUMPA, FPACNUMPAC, FPACCODPRV, "
                                   "FPACCODMUN, FPACPOLIGO, FPACPARCE, FPACRECINT, FPACSUPSEM, FPACSUPSOL) VALUES (?, ?, 1, 1, ?, "
                                   "1, '03', '005', 7, ?, 1, 1.5, 2)"),
                    {cif, p, p});
        }
        inserta(QStringLiteral("INSERT INTO D00PGR (Id, FPGRCIFNIF, FPGRCODSOL) VALUES (?, ?, 1)"), {cif});
        inserta(QStringLiteral("INSERT INTO D00EXP (Id, FEXPCIFNIF, FEXPNUMORD, FEXPCODEXP, FEXPCODPRV, FEXPCODMUN, FEXPTIPEXP) "
                               "VALUES (?, ?, 1, ?, '03', '001', 1)"),
                {cif, QStringLiteral("ES030010%1").arg(s, 6, 10, QLatin1Char('0'))});
        inserta(QStringLiteral("INSERT INTO D00DPG (Id, FDPGCIFNIF, FDPGCODSOL, FDPGNUMORD, FDPGCODEXP, FDPGORDEXP) VALUES "
                               "(?, ?, 1, 1, ?, 1)"),
                {cif, QStringLiteral("ES030010%1").arg(s, 6, 10, QLatin1Char('0'))});
        inserta(QStringLiteral("INSERT INTO D00VN0 (Id, FVN0CIFNIF, FVN0CODSOL, FVN0VENLEC) VALUES (?, ?, 1, 1)"), {cif});
        Bench::comprueba(db.exec(QStringLiteral("COMMIT")));
    }
    return double(timer.nsecsElapsed()) / 1e6;
}

double porSolicitudA500 = 0;  // ms per application of the 500 case
double totalA500 = 0;

void BM_ImportarRemesa(benchmark::State& state)
{
    const int solicitudes = int(state.range(0));
    OficinaImportacion oficina(solicitudes);
    Bench::SilentPrompter prompter;
    NullProgress barra;
    double runMs = 0, baseMs = 0;
    int importadas = 0;
    for (auto _ : state) {
        const QString base = oficina.copia(QStringLiteral("importa.db3"));
        cClaseDatosADO datos;
        conecta(datos, base, oficina.dir.path(), prompter);
        QElapsedTimer timer;
        timer.start();
        const std::optional<Importar::PrecargaRemesa> p = Importar::PreCargarRemesa(datos, prompter, &barra, oficina.fichero);
        const bool ok = p && Importar::ImportarRemesaSolicitudes(datos, prompter, barra, oficina.fichero, p->candidatos,
                                                                 p->tamano, Importar::EstadoImportadas::Cerradas);
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        state.SetIterationTime(ms / 1000);
        runMs += ms;
        Error e;
        importadas = ok ? datos.LeerLista(QStringLiteral("SELECT count(*) FROM D00PAC"), e).value(0, 0).toInt() /
                              kParcelasImportacion
                        : 0;
        datos.Conexion(SqliteDatabase());
        baseMs += baseImportacionMs(oficina.copia(QStringLiteral("base.db3")), solicitudes);
    }
    if (prompter.errores || importadas != solicitudes) state.SkipWithError("not every application was imported");
    const double n = double(state.iterations());
    const double porSolicitud = runMs / n / solicitudes;
    if (solicitudes == 500) {
        porSolicitudA500 = porSolicitud;
        totalA500 = runMs / n;
    }
    state.counters["run_ms"] = runMs / n;
    state.counters["plain_ms"] = baseMs / n;
    state.counters["ratio"] = baseMs > 0 ? runMs / baseMs : 0;
    state.counters["ms_per_application"] = porSolicitud;
    if (solicitudes != 500 && porSolicitudA500 > 0) {
        state.counters["per_application_vs_500"] = porSolicitud / porSolicitudA500;
        state.counters["run_vs_500"] = runMs / n / totalA500;
    }
}

}  // namespace

BENCHMARK(BM_ImportarRemesa)->Arg(500)->Arg(5000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
