// Pre-loading and importing a remittance file of 500 and of 5,000 applications of new applicants, 27 lines each (DG0,
// DER, 20 PC1 lines on 20 enclosures, RAS, PGR, DPG, VN0, COM), against a baseline in the same run that writes the
// same rows into an equal database with plain prepared statements, one transaction per application. Reports the
// run's time, the ratio to the baseline, the time per application and, at 5,000, that time over the one at 500 and
// the whole run's time over the one at 500 (the blocks are found by their positions, so it grows with the file).
//
// Then importing 5,000 applications written by the remittance writer (the remittance benchmark's application: DG0,
// DER, 3 DED, RAS, 20 PC1, CER, PGR, DPG, VN0, ICR, DOC, COM, LCO, 3 ERR, ALE, ADI, IMP; one in ten with every other
// record family as well) into the database of their 5,000 applicants, against a baseline in the same run that reads
// the same file through the same descriptions and, per application, takes and releases the applicant's lock,
// writes the parameter values of the page counts' named queries and inserts the rows the import made with prepared
// statements in one transaction.
//
// Both also report the run's processor time against a same-work replay: every statement the import makes, with its
// values and transactions, recorded in an untimed run of its own and run raw on a fresh copy of the same database
// (replay_cpu_ratio).
//
// And 10 of those first applications followed by 2 and by 200 MB of line ends, pre-loaded and imported closed,
// against the import of the 10 alone plus one plain reading of the whole file: the time per empty line and the peak
// memory. The files are coded as the remittance run codes them, since a closed import checks the codes.
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include "import/importar_remesa.h"
#include "import/precarga_remesa.h"
#include "import/registros_importacion.h"
#include "remittance/calcula_dc.h"
#include "remittance/guarda_dc.h"
#include "remittance/remesar.h"
#include "shell/session/funciones_sesion.h"
#include "shell/db/cclasedatosado.h"
#include "shell/db/funciones_consultas.h"
#include "shell/db/schema.h"
#include "shell/text/text_file.h"
#include "support/bench_support.h"
#include "support/grabacion_sentencias.h"

namespace {

// Shared by the file builders, the plain baseline and the check of the result, which divides the
// number of D00PAC rows by it. Those places have to agree, so change the count here and not in one
// of them.
constexpr int kParcelasImportacion = 20;

// Pads the number to eight digits and adds a fixed Z: 7 gives "00000007Z". The nine characters
// hold up to 99,999,999, and different numbers give different applicants. The letter is not worked
// out from the digits.
QString cifImportacion(int n) { return QStringLiteral("%1Z").arg(n, 8, 10, QLatin1Char('0')); }

// A line of blanks with values at their columns.
struct LineaBench {
    // Starts with the full length of the record in blanks, so columns that no call fills stay
    // blank and the line keeps its width.
    QString s;
    explicit LineaBench(int longitud) : s(longitud, QLatin1Char(' ')) {}
    // Columns count from 1, as in a record layout, while QString counts from 0, hence the
    // subtraction below. It returns the line itself so that calls can be chained.
    LineaBench& en(int columna, const QString& v)
    {
        // Replaces as many characters as the value has, so the columns to its right stay where
        // they are. The value must end within the line: one that runs past the end would make the
        // record longer.
        s.replace(columna - 1, v.size(), v);
        return *this;
    }
};

// Builds one applicant's block: the header line with the asterisk, then 27 records, 20 of them
// PC1. The number n makes the applicant and the holding differ from block to block, and the
// remaining values are the same in all blocks.
QStringList bloqueImportacion(int n)
{
    const QString cif = cifImportacion(n);
    const QString nif = QLatin1Char(' ') + cif;
    // The key is 25 characters long: 9 digits, the blank and the 9 characters of the CIF/NIF, and
    // 6 zeros. Placed at column 4 it fills columns 4 to 28, which is why the values of the records
    // made with reg begin at 29.
    const QString clave = QStringLiteral("030000000") + nif + QStringLiteral("000000");
    // The lambda's return type is deduced without the reference that en gives back, so the caller
    // gets a copy of the line. A reference would point to the temporary made here, which is gone
    // when the lambda returns.
    auto reg = [&](const char* tipo, int longitud) {
        return LineaBench(longitud).en(1, QLatin1String(tipo)).en(4, clave);
    };
    QStringList b{QLatin1Char('*') + cif};
    // DG0 does not go through reg, since its key is laid out differently. The 20 digits at column
    // 441 are the account that the baseline writes in four columns: 2100, 0001, 12 and 1234567890.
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
    // The counter p goes into the order number at column 29, as 0001 to 0020, and again into the
    // text at column 110, so the lines of one applicant differ in both places.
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
    // The text before the key is five characters long here, so the key starts at column 6 and ends
    // at 30, and the values begin at 31 instead of 29.
    b << LineaBench(94).en(1, QStringLiteral("PGR13")).en(6, clave).en(31, QStringLiteral("N 00000000  SN 000000")).s;
    // The holding's code takes n in six digits, so applicant 7 has ES030010000007. The baseline
    // builds the same code for its D00EXP and D00DPG rows.
    b << reg("DPG", 107)
             .en(29, QStringLiteral("01ES030010%1").arg(n, 6, 10, QLatin1Char('0')) + QStringLiteral("03"))
             .en(77, QStringLiteral("0011 000000"))
             .s;
    b << reg("VN0", 69).en(29, QStringLiteral("NSNNNNNNNS 000000")).s;
    b << reg("COM", 61).en(29, QStringLiteral("SSNNNN 000000")).s;
    return b;
}

// The block just appended to the file from byte inicio given the code its data give, as the remittance run does.
void codificaUltimo(Prompter& prompter, const QString& fichero, const QString& cif, qint64 inicio)
{
    // CalculaDC wants the folder and the file name apart, while PatcheaCodigo takes the whole
    // path.
    const QFileInfo f(fichero);
    // Only the start of the block is passed, not its end. Call this right after the append, while
    // the block is still the last one in the file.
    const long codigo = Funciones::CalculaDC(cif, f.absolutePath(), f.fileName(), inicio);
    // A negative code counts as a failure and the patch is then not tried. A true result from
    // PatcheaCodigo means failure too, so both end in the same message with the applicant's
    // CIF/NIF.
    if (codigo < 0 || Remesar::PatcheaCodigo(fichero, codigo, cif, inicio, Funciones::oRegistrosRemesa()))
        Bench::falla(QStringLiteral("sin código ") + cif);
}

// Makes an empty database with the parameter table of user 0001 and a file of coded blocks, once
// per benchmark case. Runs work on copies of the database, so they all start from the same state.
// The temporary folder goes away with the object, and the copies with it.
struct OficinaImportacion {
    QTemporaryDir dir;
    QString database, fichero;
    explicit OficinaImportacion(int solicitudes)
    {
        database = dir.filePath(QStringLiteral("surcano.db3"));
        Bench::comprueba(Schema::createFile(database));
        // This connection closes when the constructor ends. copia takes the database file alone,
        // so changes still held by an open connection could be missing from the copy.
        SqliteDatabase db;
        Bench::comprueba(db.open(database));
        Bench::comprueba(Funciones::CrearTablaParametros(db, QStringLiteral("0001")));
        fichero = dir.filePath(QStringLiteral("REM103010001000103.ANE"));
        // Writing no lines leaves an empty file, so the first block starts at byte 0.
        Bench::comprueba(TextFile::writeLines(fichero, {}));
        Bench::SilentPrompter prompter;
        for (int s = 1; s <= solicitudes; ++s) {
            // The size before the append is the byte where the new block will start, and the
            // coding step needs it. Read after the append it would point past the block.
            const qint64 inicio = QFileInfo(fichero).size();
            Bench::comprueba(TextFile::writeLines(fichero, bloqueImportacion(s), TextFile::Writer::Mode::Append));
            codificaUltimo(prompter, fichero, cifImportacion(s), inicio);
        }
    }
    // The database as it was made, for another run.
    QString copia(const QString& nombre) const
    {
        const QString c = QDir(dir.path()).filePath(nombre);
        // QFile::copy refuses to overwrite, so the copy of an earlier run with the same name is
        // removed first. Connections to that earlier copy should be closed by then, since some
        // platforms do not delete an open file.
        QFile::remove(c);
        if (!QFile::copy(database, c)) Bench::falla(QStringLiteral("no se pudo copiar la base de datos"));
        return c;
    }
};

void conecta(cClaseDatosADO& datos, const QString& database, const QString& carpeta, Prompter& prompter)
{
    // Opened and set up as a local, then moved into datos, which holds the connection from there
    // on. The settings are applied before the move because db is no longer usable after it.
    SqliteDatabase db;
    Bench::comprueba(db.open(database));
    Bench::comprueba(db.applySharedFileSettings());
    datos.Conexion(std::move(db));
    datos.directorio(carpeta);
    // The same user whose parameter table the offices create with CrearTablaParametros.
    datos.Usuario(QStringLiteral("0001"));
    // The prompter is passed by address, so it has to outlive datos. The callers declare it first.
    datos.setPrompter(&prompter);
}

// The baseline: the rows the import writes for each application (the applicant, the account, the six header rows,
// 20 parcels, enclosures and lines, the livestock rows), inserted with prepared statements, one transaction each.
double baseImportacionMs(const QString& database, int solicitudes)
{
    // Opening and settings stay outside the timer. The settings are those conecta applies for the
    // import, so both sides write under the same conditions.
    SqliteDatabase db;
    Bench::comprueba(db.open(database));
    Bench::comprueba(db.applySharedFileSettings());
    QElapsedTimer timer;
    timer.start();
    // One counter serves all the tables. It is raised before use, so the first row gets Id 2, and
    // an Id is not repeated in any table, though the Ids within one table have gaps.
    qint64 id = 1;
    const auto inserta = [&](const QString& sql, QVariantList valores) {
        // The list is taken by value, so putting the Id in front leaves the caller's list alone.
        // Each statement must therefore have Id as its first parameter.
        valores.prepend(++id);
        Bench::comprueba(db.exec(sql, valores));
    };
    for (int s = 1; s <= solicitudes; ++s) {
        const QString cif = cifImportacion(s);
        // An immediate transaction takes the write lock here and not at the first insert. With its
        // COMMIT it encloses the 72 rows of one application: 12 single rows and three for each of
        // the 20 parcels.
        Bench::comprueba(db.exec(QStringLiteral("BEGIN IMMEDIATE")));
        inserta(QStringLiteral(
                    "INSERT INTO D00SOL (Id, FSOLCIFNIF, FSOLAPELL1, FSOLNOMBRE, FSOLCODENT, FSOLDERTOD, FSOLTODSUP) "
                    "VALUES (?, ?, 'GARCIA', 'JUAN', '103010001', 1, 1)"),
                {cif});
        inserta(
            QStringLiteral("INSERT INTO D00BSO (Id, FBSOCIFNIF, FBSOCODBAN, FBSOCODSUC, FBSODIGCON, FBSOCUENTA) VALUES "
                           "(?, ?, '2100', '0001', '12', '1234567890')"),
            {cif});
        // The name fills each %1 of the text, so DEC gives D00DEC with FDECCIFNIF and FDECCODSOL.
        // The six tables can share one statement because their column names follow this pattern.
        for (const char* t : {"DEC", "DE1", "DE2", "DE3", "ASR", "IMP"})
            inserta(
                QStringLiteral("INSERT INTO D00%1 (Id, F%1CIFNIF, F%1CODSOL) VALUES (?, ?, 1)").arg(QLatin1String(t)),
                {cif});
        // The counter is bound twice in each of the first two inserts or once, as the columns ask:
        // in D00PAG it is both the parcel line and its order number, in D00PCA the parcel and the
        // order, in D00PAC the line and the parcel.
        for (int p = 1; p <= kParcelasImportacion; ++p) {
            inserta(
                QStringLiteral(
                    "INSERT INTO D00PAG (Id, FPAGCIFNIF, FPAGCODSOL, FPAGNUMIMP, FPAGNUMPA, FPAGNUMORD, FPAGCODPRD, "
                    "FPAGCODVAR, FPAGSUPPA, FPAGSECREG, FPAGLINAYU) VALUES (?, ?, 1, 1, ?, ?, '001', '...', 1.5, "
                    "'S', 'A')"),
                {cif, p, p});
            inserta(
                QStringLiteral(
                    "INSERT INTO D00PCA (Id, FPCACIFNIF, FPCACODPRV, FPCACODMUN, FPCAPOLIGO, FPCAPARCE, FPCARECINT, "
                    "FPCANUMORD, FPCASUPCAT) VALUES (?, ?, '03', '005', 7, ?, 1, ?, 2)"),
                {cif, p, p});
            inserta(
                QStringLiteral(
                    "INSERT INTO D00PAC (Id, FPACCIFNIF, FPACCODSOL, FPACNUMIMP, FPACNUMPA, FPACNUMPAC, FPACCODPRV, "
                    "FPACCODMUN, FPACPOLIGO, FPACPARCE, FPACRECINT, FPACSUPSEM, FPACSUPSOL) VALUES (?, ?, 1, 1, ?, "
                    "1, '03', '005', 7, ?, 1, 1.5, 2)"),
                {cif, p, p});
        }
        inserta(QStringLiteral("INSERT INTO D00PGR (Id, FPGRCIFNIF, FPGRCODSOL) VALUES (?, ?, 1)"), {cif});
        inserta(QStringLiteral(
                    "INSERT INTO D00EXP (Id, FEXPCIFNIF, FEXPNUMORD, FEXPCODEXP, FEXPCODPRV, FEXPCODMUN, FEXPTIPEXP) "
                    "VALUES (?, ?, 1, ?, '03', '001', 1)"),
                {cif, QStringLiteral("ES030010%1").arg(s, 6, 10, QLatin1Char('0'))});
        inserta(
            QStringLiteral("INSERT INTO D00DPG (Id, FDPGCIFNIF, FDPGCODSOL, FDPGNUMORD, FDPGCODEXP, FDPGORDEXP) VALUES "
                           "(?, ?, 1, 1, ?, 1)"),
            {cif, QStringLiteral("ES030010%1").arg(s, 6, 10, QLatin1Char('0'))});
        inserta(QStringLiteral("INSERT INTO D00VN0 (Id, FVN0CIFNIF, FVN0CODSOL, FVN0VENLEC) VALUES (?, ?, 1, 1)"),
                {cif});
        Bench::comprueba(db.exec(QStringLiteral("COMMIT")));
    }
    // Read after the last COMMIT, so the time covers the commits as well as the inserts.
    return double(timer.nsecsElapsed()) / 1e6;
}

// Pre-loading gives the candidates and the file size that the import then takes, so the two steps
// must see the same unchanged file. If pre-loading yields nothing, the import is not started and
// the result is false.
bool importa(cClaseDatosADO& datos, Bench::SilentPrompter& prompter, NullProgress& barra, const QString& fichero)
{
    const std::optional<Importar::PrecargaRemesa> p = Importar::PreCargarRemesa(datos, prompter, &barra, fichero);
    return p && Importar::ImportarRemesaSolicitudes(datos, prompter, barra, fichero, p->candidatos, p->tamano,
                                                    Importar::EstadoImportadas::Cerradas);
}

// Pre-loads and imports the office's file as closed applications into a fresh copy of its database, timed; cpuMs
// takes the processor time.
template <typename Oficina>
double importaCerradas(Oficina& oficina, cClaseDatosADO& datos, Bench::SilentPrompter& prompter, NullProgress& barra,
                       bool& ok, double* cpuMs = nullptr)
{
    // Copying the database and connecting come before the timer. datos stays connected to the copy
    // on return so that the caller can count rows, and the caller must let the connection go
    // before the next call replaces importa.db3.
    conecta(datos, oficina.copia(QStringLiteral("importa.db3")), oficina.dir.path(), prompter);
    QElapsedTimer timer;
    timer.start();
    const double cpu = Bench::SegundosProcesador();
    ok = importa(datos, prompter, barra, oficina.fichero);
    // Processor time is a difference of two readings in seconds, turned into milliseconds here to
    // match the elapsed time.
    if (cpuMs) *cpuMs = (Bench::SegundosProcesador() - cpu) * 1000;
    return double(timer.nsecsElapsed()) / 1e6;
}

// The same-work replay of that import: its statements recorded in an untimed run on one copy of the office's
// database, then run raw on another; the replay's processor time.
template <typename Oficina>
double repeticionCpuMs(Oficina& oficina, Bench::SilentPrompter& prompter, NullProgress& barra)
{
    // Declared outside the block below so that the statements outlive the connection and the
    // recorder, which are both gone before the replay starts.
    GrabacionSentencias::Sentencias sentencias;
    {
        cClaseDatosADO datos;
        conecta(datos, oficina.copia(QStringLiteral("traza.db3")), oficina.dir.path(), prompter);
        // Attached after conecta, so the statements that set up the connection are not recorded
        // and do not count in the replay.
        GrabacionSentencias::Grabacion grabacion(datos.Conexion().handle());
        if (!importa(datos, prompter, barra, oficina.fichero))
            Bench::falla(QStringLiteral("la importación grabada falló"));
        // Recording stops before its error and its statements are read, so neither can change any
        // more.
        grabacion.para();
        if (!grabacion.error().isEmpty()) Bench::falla(grabacion.error());
        sentencias = grabacion.sentencias();
    }
    // A new copy is needed: on traza.db3 the recorded inserts would meet the rows that the
    // recorded run already left there.
    SqliteDatabase db = Bench::AbreBase(oficina.copia(QStringLiteral("repite.db3")));
    // Only the replay lies between the two processor readings. The copy and the opening are done,
    // and the failure check comes after.
    const double cpu = Bench::SegundosProcesador();
    const QString fallo = GrabacionSentencias::Reproduce(db.handle(), sentencias);
    const double ms = (Bench::SegundosProcesador() - cpu) * 1000;
    // The run itself makes no statement that fails: one failing here replays something else.
    if (!fallo.isEmpty()) Bench::falla(QStringLiteral("la repetición falló: ") + fallo);
    return ms;
}

// Set by the 500 case and read by the larger one, which relies on the 500 case being registered
// first. If the 500 case does not run it stays 0, and the comparison counters are left out.
double porSolicitudA500 = 0;  // ms per application of the 500 case
double totalA500 = 0;

// Each pass runs three things on separate copies of one database: the import with its row count,
// the plain baseline and the replay. Only the import's time goes to the benchmark library, and the
// other two feed the ratios.
void BM_ImportarRemesa(benchmark::State& state)
{
    const int solicitudes = int(state.range(0));
    OficinaImportacion oficina(solicitudes);
    Bench::SilentPrompter prompter;
    NullProgress barra;
    double runMs = 0, baseMs = 0, cpuMs = 0, repeticionMs = 0;
    int importadas = 0;
    for (auto _ : state) {
        cClaseDatosADO datos;
        bool ok = false;
        double cpu = 0;
        const double ms = importaCerradas(oficina, datos, prompter, barra, ok, &cpu);
        state.SetIterationTime(ms / 1000);
        runMs += ms;
        cpuMs += cpu;
        Error e;
        // Whole applications are counted through their lines: 10,000 D00PAC rows over 20 give 500.
        // The integer division rounds down, so one missing line gives 499 and the check after the
        // loop fails. A failed import counts as 0.
        importadas = ok ? datos.LeerLista(QStringLiteral("SELECT count(*) FROM D00PAC"), e).value(0, 0).toInt() /
                              kParcelasImportacion
                        : 0;
        // Putting an empty connection in place closes importa.db3, which the replay's work and a
        // further pass should not find open.
        datos.Conexion(SqliteDatabase());
        baseMs += baseImportacionMs(oficina.copia(QStringLiteral("base.db3")), solicitudes);
        repeticionMs += repeticionCpuMs(oficina, prompter, barra);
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
    state.counters["cpu_ms"] = cpuMs / n;
    state.counters["replay_cpu_ms"] = repeticionMs / n;
    state.counters["replay_cpu_ratio"] = repeticionMs > 0 ? cpuMs / repeticionMs : 0;
    state.counters["ms_per_application"] = porSolicitud;
    // With time in step with the file, the 5,000 case shows about 1 for per_application_vs_500 and
    // about 10 for run_vs_500. A cost that grows faster than the file pushes both figures up.
    if (solicitudes != 500 && porSolicitudA500 > 0) {
        state.counters["per_application_vs_500"] = porSolicitud / porSolicitudA500;
        state.counters["run_vs_500"] = runMs / n / totalA500;
    }
}

constexpr int kSolicitudesVacias = 10;

// The file of 10 applications followed by mb MB of line ends (CR LF): pre-loaded and imported closed, against a
// baseline in the same run that imports the file without them and reads the whole file once, line by line.
void BM_LineasVaciasTrasRemesa(benchmark::State& state)
{
    // Two files come from one office: the coded file of 10 applications and a copy with line ends
    // added. The coded blocks are at the front of both, so their positions and codes are the same.
    const int megas = int(state.range(0));
    OficinaImportacion oficina(kSolicitudesVacias);
    const QString valido = oficina.fichero;
    const QString conVacias = oficina.dir.filePath(QStringLiteral("REM103010001000104.ANE"));
    if (!QFile::copy(valido, conVacias)) Bench::falla(QStringLiteral("no se pudo copiar el fichero"));
    // A line end is two bytes, so 1 MB holds 524,288 empty lines: 2 MB gives 1,048,576 and 200 MB
    // gives 104,857,600.
    const qint64 vacias = qint64(megas) * 512 * 1024;
    {
        // The block closes the file before the first import, so everything written has reached it.
        QFile f(conVacias);
        if (!f.open(QIODevice::Append)) Bench::falla(QStringLiteral("no se pudo abrir el fichero"));
        // One buffer of 1 MB is written again and again. Building 200 MB in memory would raise the
        // peak that this benchmark reports.
        const QByteArray mega = QByteArray("\r\n").repeated(512 * 1024);
        for (int m = 0; m < megas; ++m)
            if (f.write(mega) != mega.size()) Bench::falla(QStringLiteral("no se pudo escribir el fichero"));
    }
    Bench::SilentPrompter prompter;
    NullProgress barra;
    double runMs = 0, baseMs = 0, validoMs = 0;
    int importadas = 0;
    for (auto _ : state) {
        cClaseDatosADO datos;
        bool ok = false;
        // importaCerradas imports whatever file the office names, so the file is switched here and
        // switched back before the baseline.
        oficina.fichero = conVacias;
        const double ms = importaCerradas(oficina, datos, prompter, barra, ok);
        state.SetIterationTime(ms / 1000);
        runMs += ms;
        Error e;
        importadas = ok ? datos.LeerLista(QStringLiteral("SELECT count(*) FROM D00DEC"), e).value(0, 0).toInt() : 0;
        // The next import uses the same importa.db3, so this connection has to be closed before
        // the copy is replaced.
        datos.Conexion(SqliteDatabase());

        cClaseDatosADO base;
        bool okBase = false;
        oficina.fichero = valido;
        const double msValido = importaCerradas(oficina, base, prompter, barra, okBase);
        if (!okBase) Bench::falla(QStringLiteral("no se importó el fichero válido"));
        base.Conexion(SqliteDatabase());
        QElapsedTimer timer;
        timer.start();
        TextFile::Reader lector;
        Bench::comprueba(lector.open(conVacias));
        QString linea;
        // Counting the non-empty lines, and passing the count to DoNotOptimize below, keeps the
        // compiler from treating the reading as work without a result.
        qint64 leidas = 0;
        while (lector.next(linea, 1024) == TextFile::Reader::Status::Line) leidas += linea.isEmpty() ? 0 : 1;
        benchmark::DoNotOptimize(leidas);
        // Kept apart from baseMs, which also holds the plain reading, so that the cost of the
        // empty lines can be worked out against the import alone.
        validoMs += msValido;
        baseMs += msValido + double(timer.nsecsElapsed()) / 1e6;
    }
    if (prompter.errores || importadas != kSolicitudesVacias) state.SkipWithError("not every application was imported");
    const double n = double(state.iterations());
    state.counters["empty_lines"] = double(vacias);
    state.counters["run_ms"] = runMs / n;
    state.counters["plain_ms"] = baseMs / n;
    state.counters["ratio"] = baseMs > 0 ? runMs / baseMs : 0;
    // The extra time over the file without empty lines, spread over them and turned from ms into
    // ns. With 2 MB, about 105 ms more would be 100 ns a line. Noise between the two runs can make
    // a small result negative.
    state.counters["ns_per_empty_line"] = (runMs - validoMs) / n * 1e6 / double(vacias);
    state.counters["peak_mb"] = double(Bench::ConsumoProceso().peakKb) / 1024;
}

// The applicants and their remitted application 1 as the remittance benchmark makes them; every tenth with a row of
// every other record family, as the round trip's application has them.
void filasFormato(SqliteDatabase& db, int solicitudes)
{
    // All the rows go in one transaction, since a commit per applicant would slow a preparation
    // that is not measured.
    Bench::comprueba(db.exec(QStringLiteral("BEGIN")));
    qint64 id = 10;
    const auto inserta = [&](const char* sql, QVariantList valores) {
        valores.prepend(++id);
        Bench::comprueba(db.exec(QString::fromUtf8(sql), valores));
    };
    // Takes the three letters after D00 to build the key columns: D00PGR gives FPGRCIFNIF and
    // FPGRCODSOL, with application number 1. The values are SQL text placed in the statement as
    // they stand, so texts need their own quotes and must match the columns in number and order.
    const auto deSolicitud = [&](const char* tabla, const char* columnas, const char* valores, const QString& cif) {
        const QString t = QLatin1String(tabla).mid(3);
        const QString sql = QStringLiteral("INSERT INTO %1 (Id, F%2CIFNIF, F%2CODSOL, %3) VALUES (?, ?, 1, %4)")
                                .arg(QLatin1String(tabla), t, QLatin1String(columnas), QString::fromUtf8(valores));
        // The UTF-8 bytes are a temporary that lives until the call ends, which is long enough
        // because inserta turns them back into a QString at once.
        inserta(sql.toUtf8().constData(), {cif});
    };
    for (int s = 1; s <= solicitudes; ++s) {
        const QString cif = cifImportacion(s);
        inserta(
            "INSERT INTO D00SOL (Id, FSOLCIFNIF, FSOLAPELL1, FSOLAPELL2, FSOLNOMBRE, FSOLDIRECC, FSOLCODPRV, FSOLCODMUN, "
            "FSOLNUMEXP, FSOLCODENT, FSOLTRATAM, FSOLDERPAR, FSOLUGMPRF) VALUES (?, ?, 'GARCÍA', 'PÉREZ', 'JUAN', "
            "'CALLE MAYOR 1', '03', '001', ?, '103010001', 1, 1, 1.5)",
            {cif, QString::number(s)});
        inserta("INSERT INTO D00BSO (Id, FBSOCIFNIF, FBSOCODBAN, FBSOCODSUC, FBSODIGCON, FBSOCUENTA) VALUES "
                "(?, ?, '2100', '0001', '12', '1234567890')",
                {cif});
        for (const char* t : {"D00DEC", "D00DE1", "D00DE2", "D00DE3", "D00ASR", "D00IMP"})
            deSolicitud(t, "Fecha_Modificacion", "'01/04/2013 10:00:00'", cif);
        // These rows carry the applicant and an order number but no application number, so they go
        // through inserta and not through deSolicitud.
        for (int d = 1; d <= 3; ++d)
            inserta("INSERT INTO D00DER (Id, FDERCIFNIF, FDERNUMORD, FDERID, FDERNUMDER, FDERORIGEN, FDERTIPDER, "
                    "FDERIMPORT, FDERSUPERF, FDERTIPAUX) VALUES (?, ?, ?, ?, ?, '01', 2, 250.5, 1.25, 2)",
                    {cif, d, QStringLiteral("ES03%1").arg(d), d});
        for (int p = 1; p <= kParcelasImportacion; ++p) {
            inserta(
                "INSERT INTO D00PAG (Id, FPAGCIFNIF, FPAGCODSOL, FPAGNUMIMP, FPAGNUMPA, FPAGNUMORD, FPAGCODPRD, FPAGCODVAR, "
                "FPAGSUPPA, FPAGSECREG, FPAGLINAYU, FPAGIMPORI, FPAGPAORI) VALUES (?, ?, 1, 1, ?, ?, '001', '...', 1.5, "
                "'S', 'A', 1, ?)",
                {cif, p, p, p});
            // The last two columns get a value on the first parcel of every tenth applicant and
            // NULL elsewhere. The NIF is the one used in the D00TSU and D00SM2 rows of those
            // applicants, so the three change together.
            inserta(
                "INSERT INTO D00PAC (Id, FPACCIFNIF, FPACCODSOL, FPACNUMIMP, FPACNUMPA, FPACNUMPAC, FPACCODPRV, FPACCODMUN, "
                "FPACPOLIGO, FPACPARCE, FPACRECINT, FPACSUPSEM, FPACSUPSOL, FPACNIFSUB, FPACSUPSUB) VALUES (?, ?, 1, 1, ?, "
                "1, '03', '005', 7, ?, 1, 1.5, 1.5, ?, ?)",
                {cif, p, p, s % 10 == 0 && p == 1 ? QVariant(QStringLiteral("33333333P")) : QVariant(),
                 s % 10 == 0 && p == 1 ? QVariant(0.5) : QVariant()});
            inserta("INSERT INTO D00PCA (Id, FPCACIFNIF, FPCACODPRV, FPCACODMUN, FPCAPOLIGO, FPCAPARCE, FPCARECINT, "
                    "FPCANUMORD, FPCASUPCAT, FPCACAP) VALUES (?, ?, '03', '005', 7, ?, 1, ?, 2, 100)",
                    {cif, p, p});
        }
        deSolicitud("D00PGR", "FPGRLISSOC", "1", cif);
        // The holding code is the same for all applicants here. D00DPG and several of the later
        // rows name it, so a change has to reach them too.
        inserta("INSERT INTO D00EXP (Id, FEXPCIFNIF, FEXPNUMORD, FEXPCODEXP, FEXPCODPRV, FEXPCODMUN, FEXPTIPEXP) "
                "VALUES (?, ?, 1, 'ES030010000001', '03', '001', 1)",
                {cif});
        deSolicitud("D00DPG", "FDPGNUMORD, FDPGCODEXP, FDPGORDEXP", "1, 'ES030010000001', 1", cif);
        deSolicitud("D00VN0", "FVN0VENLEC", "0", cif);
        for (int e = 1; e <= 3; ++e)
            inserta("INSERT INTO D00ERR (Id, FERRCIFNIF, FERRCODSOL, FERRCODERR, FERRSUBCOD, FERRNUMERO, FERRNUMORD, "
                    "FERRTIPERR) VALUES (?, ?, 1, 2445, 1, ?, 0, 'S')",
                    {cif, e});
        deSolicitud("D00ALE", "FALETIPO, FALETEXTO", "97, 'ALEGO'", cif);
        deSolicitud("D00ADI", "FADIIMPFIR", "1", cif);
        deSolicitud("D00ICR", "FICRCODPRV, FICRCODMUN, FICREXPIND", "'03', '001', 1", cif);
        deSolicitud("D00DLC", "FDLCCODDOC, FDLCMARCA", "1, 1", cif);
        // Applicants 10, 20, 30 and so on go past this point: 500 of 5,000. The others have their
        // ordinary rows complete by now.
        if (s % 10 != 0) continue;
        deSolicitud("D00PAG",
                    "FPAGNUMIMP, FPAGNUMPA, FPAGNUMORD, FPAGCODPRD, FPAGCODVAR, FPAGSUPPA, FPAGSECREG, FPAGLINAYU",
                    "3, 21, 21, '001', '...', 1.5, 'R', 'C'", cif);
        deSolicitud(
            "D00PAC",
            "FPACNUMIMP, FPACNUMPA, FPACNUMPAC, FPACCODPRV, FPACCODMUN, FPACPOLIGO, FPACPARCE, FPACRECINT, FPACSUPSEM",
            "3, 21, 1, '03', '005', 7, 1, 1, 1.5", cif);
        deSolicitud("D00PAG",
                    "FPAGNUMIMP, FPAGNUMPA, FPAGNUMORD, FPAGCODPRD, FPAGCODVAR, FPAGSUPPA, FPAGSECREG, FPAGLINAYU",
                    "7, 22, 22, '001', '...', 0.25, 'S', 'V'", cif);
        deSolicitud(
            "D00PAC",
            "FPACNUMIMP, FPACNUMPA, FPACNUMPAC, FPACCODPRV, FPACCODMUN, FPACPOLIGO, FPACPARCE, FPACRECINT, FPACSUPSEM",
            "7, 22, 1, '03', '005', 7, 2, 1, 0.25", cif);
        deSolicitud("D00DCE", "FDCENUMIMP, FDCENUMPA, FDCEEXPFOR, FDCEREPMAR, FDCEOTROS", "1, 1, '123', 1, 'DESBROCE'",
                    cif);
        deSolicitud("D00CRQ", "FCRQNUMIMP, FCRQPARCE, FCRQPOLIGO, FCRQORDEN, FCRQUTM_X, FCRQUTM_Y",
                    "1, 1, 1, 1, 712345.67, 4401234", cif);
        deSolicitud("D00CRS",
                    "FCRSNUMIMP, FCRSNUMPA, FCRSCODPRV, FCRSCODMUN, FCRSPOLIGO, FCRSPARCE, FCRSRECINT, FCRSTIPOLI, "
                    "FCRSUTM_X, FCRSUTM_Y",
                    "1, 1, '03', '005', 7, 1, 1, 'O', 712345.5, 4401234.25", cif);
        deSolicitud("D00PRO", "FPRONUMORD, FPRODNIPRO", "1, '22222222J'", cif);
        deSolicitud("D00RPG",
                    "FRPGCODEXP, FRPGNUMIMP, FRPGNUMPA, FRPGNUMPAC, FRPGCODPRV, FRPGCODMUN, FRPGPOLIGO, FRPGPARCE, "
                    "FRPGRECINT, FRPGSUPDEC",
                    "'ES030010000001', 1, 1, 1, '03', '005', 7, 1, 1, 2.5", cif);
        deSolicitud("D00OVC", "FOVCCERLEC, FOVCRAZAGR, FOVCCIFAGR, FOVCDIRAGR, FOVCTELAGR, FOVCCPOAGR",
                    "1, 'ASOCIACIÓN OVINA', 'G03222222', 'PLAZA 2', '976000000', '3002'", cif);
        deSolicitud("D00LAC", "FLACMAXCAL", "1", cif);
        deSolicitud("D00GAN", "FGANTRHSM4", "1", cif);
        deSolicitud("D00SM1", "FSM1NUMORD, FSM1CODEXP", "1, 'ES030010000001'", cif);
        deSolicitud("D00RAZ", "FRAZNUMORD, FRAZESPECI, FRAZRAZA, FRAZCODEXP", "1, '01', '001', 'ES030010000001'", cif);
        deSolicitud("D00EX4", "FEX4NUMORD, FEX4ESPECI, FEX4CODEXP", "1, '02', 'ES030010000001'", cif);
        deSolicitud("D00TSF", "FTSFNIFSUB, FTSFAPELL1, FTSFNUMEXP, FTSFMOTSUB, FTSFDETMOT, FTSFSUBTOT, FTSFNUMORD",
                    "'44444444A', 'SANZ', '77', '01', '01', 1, 1", cif);
        deSolicitud("D00TAF", "FTAFNUMIMP, FTAFNUMPA, FTAFEXPSFO, FTAFNIFSFO, FTAFSUPSFO",
                    "1, 1, '77', '44444444A', 1.5", cif);
        deSolicitud("D00TSU", "FTSUNIFSUB, FTSUAPELL1, FTSUNOMBRE, FTSUCESSUB, FTSUSUBPAR, FTSUNUMORD",
                    "'33333333P', 'MARTÍN', 'EVA', 1, 1, 1", cif);
        deSolicitud("D00SM2", "FSM2NUMORD, FSM2ESPECI, FSM2RAZA, FSM2UGMSUB, FSM2NIFSUB",
                    "1, '01', '002', 1.2, '33333333P'", cif);
        deSolicitud("D00SM4", "FSM4NUMORD, FSM4ESPECI, FSM4UGMSUB", "1, '03', 0.75", cif);
        deSolicitud("D00CTR", "FCTRNUMORD, FCTRCODCMA, FCTRFECREG, FCTRNUMREG, FCTRCODPRD, FCTRCODVAR, FCTRKILOS",
                    "1, '01', '2013-02-01', 'R-1', '083', '001', 1500", cif);
        deSolicitud("D00DAP", "FDAPCIFAPI, FDAPTIPO, FDAPRAZSOC", "'F03555555', '3', 'API OLIVAR'", cif);
        deSolicitud("D00CTA", "FCTANUMORD, FCTATIPCONT, FCTARAZPRA, FCTACIFPRA, FCTARAZAZU, FCTAFACAZU, FCTACONTAZU",
                    "1, 2, 'PRODUCTOR', '55555555K', 'AZUCARERA', 'FÁBRICA', 'C-9'", cif);
        deSolicitud("D00AUT", "FAUTNUMORD, FAUTNIFSOC, FAUTAPE1SOC, FAUTNOMBRE", "1, '66666666Q', 'SOCIO', 'LUIS'",
                    cif);
        deSolicitud("D00CLC", "FCLCNUMIMP, FCLCNUMPA, FCLCMARCA", "1, 1, 'S'", cif);
        deSolicitud("D00R38",
                    "FR38CODPRV, FR38CODMUN, FR38POLIGO, FR38PARCE, FR38RECINT, FR38SUPRED, FR38CAUSA, FR38NIFTIT, "
                    "FR38OBSERV",
                    "'03', '011', 2, 9, 1, 0.75, 1, 'B03777777', 'VENDIDA'", cif);
        // Sets the marks that the extra rows of this applicant call for. The update of the whole
        // table after the loop repeats two of them with the same value and leaves the others as
        // they are.
        Bench::comprueba(
            db.exec(QStringLiteral("UPDATE D00IMP SET FIMPNPAC1 = 1, FIMPNCAS = 1, FIMPNREM = 1, FIMPNSFO = 1, "
                                   "FIMPNSUB = 1, FIMPNPGR = 1, FIMPNOVCAL = 1, FIMPNLAC = 1, FIMPNGANA = 1, "
                                   "FIMPNAUT = 1 WHERE FIMPCIFNIF = ?"),
                    {cif}));
    }
    // This and the updates that follow have no WHERE: they run once, after the rows exist, and
    // give all applications the same values.
    Bench::comprueba(db.exec(QStringLiteral(
        "UPDATE D00IMP SET FIMPPRODEC = '03', FIMPNDG = 1, FIMPNDER = 1, FIMPNDERDE = 1, FIMPNRAS = 1, FIMPNPAC1 = 1, "
        "FIMPNCER = 1, FIMPNPGR = 1, FIMPNVN0 = 1, FIMPNICR = 1, FIMPNDOC = 1, FIMPNCOM = 1, FIMPNLISTC = 1")));
    Bench::comprueba(db.exec(QStringLiteral("UPDATE D00DEC SET FDECPUNICO = 1, FDECSOLPAC = 1")));
    Bench::comprueba(db.exec(QStringLiteral("UPDATE D00DE2 SET FDE2ESTPAC = 3")));
    Bench::comprueba(
        db.exec(QStringLiteral("UPDATE D00DE1 SET FDE1SUPERFI = 1, FDE1ENTTAB = 2, FDE1APATAB = 7, FDE1LEGTIP = 3")));
    Bench::comprueba(db.exec(QStringLiteral("UPDATE D00DE3 SET FDE3IMPRPU = 1234.56, FDE3TIPPRD = 'P'")));
    Bench::comprueba(db.exec(QStringLiteral("COMMIT")));
}

// The office of the applicants, their applications written by the remittance writer into one file (codes patched).
struct OficinaFormato {
    QTemporaryDir dir;
    QString database, fichero;
    // Lines of the finished file, block headers included, for the "lines" counter.
    int lineas = 0;
    explicit OficinaFormato(int solicitudes)
    {
        database = dir.filePath(QStringLiteral("surcano.db3"));
        Bench::comprueba(Schema::createFile(database));
        {
            // The block closes this connection before datos opens the same database, so the writer
            // finds the rows committed and the file free.
            SqliteDatabase db;
            Bench::comprueba(db.open(database));
            Bench::comprueba(Funciones::CrearTablaParametros(db, QStringLiteral("0001")));
            filasFormato(db, solicitudes);
        }
        const QString nombre = QStringLiteral("REM103010001000103.ANE");
        fichero = dir.filePath(nombre);
        Bench::comprueba(TextFile::writeLines(fichero, {}));
        Bench::SilentPrompter prompter;
        NullProgress barra;
        cClaseDatosADO datos;
        conecta(datos, database, dir.path(), prompter);
        for (int s = 1; s <= solicitudes; ++s) {
            const QString cif = cifImportacion(s);
            // As in the other office, the size before writing is where the block will start. It
            // has to be read before Exportar adds the application.
            const qint64 inicio = QFileInfo(fichero).size();
            Remesar::BarraProgreso progreso{barra, 0, 1};
            if (!Remesar::Exportar(datos, prompter, cif, 1, fichero, progreso, false))
                Bench::falla(QStringLiteral("no se escribió ") + cif);
            codificaUltimo(prompter, fichero, cif, inicio);
        }
        QStringList l;
        Bench::comprueba(TextFile::readLines(fichero, l));
        lineas = int(l.size());
    }
    QString copia(const QString& nombre) const
    {
        const QString c = QDir(dir.path()).filePath(nombre);
        QFile::remove(c);
        if (!QFile::copy(database, c)) Bench::falla(QStringLiteral("no se pudo copiar la base de datos"));
        return c;
    }
};

// A row the import inserted: its table and values, in the table's column order.
struct FilaImportada {
    // Also the key under which filasImportadas stores the column names of the values.
    QString tabla;
    QVariantList valores;
};

// The rows of the new applications (number 2) of the imported database, by applicant.
QHash<QString, QList<FilaImportada>> filasImportadas(cClaseDatosADO& datos, QHash<QString, QStringList>& columnas)
{
    // Reads what the import left, so the baseline can insert the very same rows without knowing
    // how they came about. The tables are read in name order, and an applicant's rows keep that
    // order.
    QHash<QString, QList<FilaImportada>> porCif;
    Error e;
    const RowList tablas = datos.LeerLista(
        QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name LIKE 'D00%' ORDER BY name"), e);
    Bench::comprueba(e);
    for (int i = 0; i < tablas.rowCount(); ++i) {
        const QString tabla = tablas.value(i, 0).toString();
        // The column prefix comes from the table name: D00DEC gives FDEC, and so FDECCODSOL and
        // FDECCIFNIF.
        const QString pre = QLatin1Char('F') + tabla.mid(3, 3);
        // Row order keeps the rows of a table in the order of their row numbers, and SELECT *
        // keeps the Id and the columns without a value.
        const RowList filas = datos.LeerLista(QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(tabla), e);
        Bench::comprueba(e);
        const int cCod = filas.columnIndex(pre + QStringLiteral("CODSOL"));
        const int cCif = filas.columnIndex(pre + QStringLiteral("CIFNIF"));
        // Tables without an application number or without an applicant are passed over, so rows
        // written to those are not part of the baseline.
        if (cCod < 0 || cCif < 0) continue;
        QStringList c;
        for (int k = 0; k < filas.columnCount(); ++k) c << filas.columnName(k);
        columnas.insert(tabla, c);
        for (int f = 0; f < filas.rowCount(); ++f) {
            // The applicants already have application 1 in the database, so the imported ones are
            // number 2. Without this test the baseline would insert rows that its copy already
            // has.
            if (filas.value(f, cCod).toInt() != 2) continue;
            QVariantList v;
            for (int k = 0; k < filas.columnCount(); ++k) v << filas.value(f, k);
            porCif[filas.value(f, cCif).toString()].append({tabla, v});
        }
    }
    return porCif;
}

// The parameter writes of the page counts of an ordinary closed application: [CIFNIF] and [Solicitud] for each of
// their named queries, [CIFNIF] alone for the entitlements.
constexpr int kConsultasPaginas = 14;

// Follows the import's outline with the least work: read the file, parse the records, and at the
// end of each block write that applicant's rows. The parsed values are only counted, and the rows
// written come from filas.
double baseFormatoMs(const QString& database, const QString& carpeta, const QString& fichero,
                     const QHash<QString, QList<FilaImportada>>& filas, const QHash<QString, QStringList>& columnas,
                     Prompter& prompter)
{
    cClaseDatosADO datos;
    conecta(datos, database, carpeta, prompter);
    SqliteDatabase& db = datos.Conexion();
    QHash<QString, QString> inserciones;
    for (auto it = columnas.constBegin(); it != columnas.constEnd(); ++it) {
        // One question mark per column, in the order in which the row's values were stored. The
        // texts are built before the timer starts.
        QStringList marcas(it.value().size(), QStringLiteral("?"));
        inserciones.insert(it.key(),
                           QStringLiteral("INSERT INTO \"%1\" (%2) VALUES (%3)")
                               .arg(it.key(), it.value().join(QLatin1Char(',')), marcas.join(QLatin1Char(','))));
    }
    QElapsedTimer timer;
    timer.start();
    TextFile::Reader lector;
    Bench::comprueba(lector.open(fichero));
    QString linea, cif;
    int numero = 0;
    qint64 leidos = 0;
    // Writes the block that has just ended. It runs when the next header appears and once more
    // after the loop. At the first header there is no applicant yet, so it returns at once.
    const auto cierra = [&] {
        if (cif.isEmpty()) return;
        // The lock is taken before the transaction begins and released after its COMMIT, so the
        // applicant stays locked for as long as the rows are being written.
        if (!Funciones::BloquearSolicitante(datos, prompter, cif, true)) Bench::falla(QStringLiteral("bloqueo ") + cif);
        Bench::comprueba(db.exec(QStringLiteral("BEGIN IMMEDIATE")));
        for (int q = 0; q < kConsultasPaginas; ++q) {
            datos.ParamQuery(QStringLiteral("[CIFNIF]"), cif);
            // The first pass writes the applicant alone, so 14 passes make 14 writes of [CIFNIF]
            // and 13 of [Solicitud], 27 in all. The 2 is the number of the imported application.
            if (q > 0) datos.ParamQuery(QStringLiteral("[Solicitud]"), 2);
        }
        for (const FilaImportada& f : filas.value(cif)) {
            Error e;
            // Statements are looked up by their text, so rows of one table share one.
            const auto st = db.cached(inserciones.value(f.tabla), &e);
            Bench::comprueba(e);
            Bench::comprueba(st->bindAll(f.valores));
            Bench::comprueba(st->execute());
            // SQLite does not accept new values on a statement that has run until it is reset, and
            // the next row of this table uses the same one.
            st->reset();
        }
        Bench::comprueba(db.exec(QStringLiteral("COMMIT")));
        (void)Funciones::DesbloquearSolicitante(datos, cif);
    };
    for (;;) {
        const TextFile::Reader::Status s = lector.next(linea, 4096);
        if (s != TextFile::Reader::Status::Line) break;
        // Raised before the line is used, so lines count from 1, headers included.
        ++numero;
        if (Importar::EsCabeceraBloque(linea)) {
            // The earlier block is written first, because the next line replaces the CIF/NIF under
            // which its rows are found.
            cierra();
            cif = Importar::CifNifBloque(linea);
            continue;
        }
        Importar::LineaRemesa l;
        QString motivo;
        if (!Importar::LeeRegistro(linea, numero, l, motivo)) Bench::falla(motivo);
        leidos += l.valores.size();
    }
    // The last block has no header after it to set off its writing.
    cierra();
    benchmark::DoNotOptimize(leidos);
    return double(timer.nsecsElapsed()) / 1e6;
}

// Here the applicants already exist with application 1, and each import adds number 2. The
// baseline needs the rows of the finished import, so the steps in the loop cannot change places.
void BM_ImportarTodoElFormato(benchmark::State& state)
{
    const int solicitudes = int(state.range(0));
    OficinaFormato oficina(solicitudes);
    Bench::SilentPrompter prompter;
    NullProgress barra;
    double runMs = 0, baseMs = 0, cpuMs = 0, repeticionMs = 0;
    int importadas = 0;
    for (auto _ : state) {
        cClaseDatosADO datos;
        bool ok = false;
        double cpu = 0;
        const double ms = importaCerradas(oficina, datos, prompter, barra, ok, &cpu);
        state.SetIterationTime(ms / 1000);
        runMs += ms;
        cpuMs += cpu;
        Error e;
        // Counts the header rows with number 2. Application 1 also has a row in D00DEC, so a plain
        // count would give twice the number and the check would fail.
        importadas = ok ? datos.LeerLista(QStringLiteral("SELECT count(*) FROM D00DEC WHERE FDECCODSOL = 2"), e)
                              .value(0, 0)
                              .toInt()
                        : 0;
        QHash<QString, QStringList> columnas;
        // Has to come before the connection is let go, since the rows are read from the imported
        // copy.
        const auto filas = filasImportadas(datos, columnas);
        datos.Conexion(SqliteDatabase());
        // Runs on a fresh copy that lacks application 2, so the rows can go in with the same Ids
        // they have in the imported database.
        baseMs += baseFormatoMs(oficina.copia(QStringLiteral("base.db3")), oficina.dir.path(), oficina.fichero, filas,
                                columnas, prompter);
        repeticionMs += repeticionCpuMs(oficina, prompter, barra);
    }
    if (prompter.errores || importadas != solicitudes) state.SkipWithError("not every application was imported");
    const double n = double(state.iterations());
    state.counters["lines"] = oficina.lineas;
    state.counters["run_ms"] = runMs / n;
    state.counters["plain_ms"] = baseMs / n;
    state.counters["ratio"] = baseMs > 0 ? runMs / baseMs : 0;
    state.counters["cpu_ms"] = cpuMs / n;
    state.counters["replay_cpu_ms"] = repeticionMs / n;
    state.counters["replay_cpu_ratio"] = repeticionMs > 0 ? cpuMs / repeticionMs : 0;
    state.counters["ms_per_application"] = runMs / n / solicitudes;
}

}  // namespace

// UseManualTime makes the library take the time given with SetIterationTime, which leaves out the
// office, the baseline and the replay. One iteration is fixed because a pass is long. The 500 case
// stands first since the 5,000 case divides by its results.
BENCHMARK(BM_ImportarRemesa)->Arg(500)->Arg(5000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
// The arguments are megabytes of line ends, not applications. If the cost per empty line is
// steady, both cases show a similar ns_per_empty_line.
BENCHMARK(BM_LineasVaciasTrasRemesa)->Arg(2)->Arg(200)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ImportarTodoElFormato)->Arg(5000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
