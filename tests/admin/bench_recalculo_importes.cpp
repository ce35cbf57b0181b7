// Recalculation of every application's amounts over offices of 1,000, 2,500 and 5,000 applications (12 enclosure
// lines and 2 entitlements each, all asking for the single payment and the allowance), against a plain loop in the
// same run that does the same database work per application (the same statements, the catalogue's queries among
// them, and the same rows written) through prepared statements, one transaction per application. Reports the
// recalculation's time, the ratio to the plain loop and the time per application. The office of 5,000 applications
// is also measured in memory (a tmpfs folder), where the processor's work shows without the disk's syncs.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QHash>
#include <QMap>
#include <QTemporaryDir>
#include <sqlite3.h>

#include "shell/db/cclasedatosado.h"
#include "shell/db/funciones_consultas.h"
#include "shell/db/schema.h"
#include "shell/session/funciones_globales.h"
#include "shell/session/sesion.h"
#include "shell/text/interaction.h"
#include "support/bench_support.h"
#include "admin/recalculo_importes.h"

namespace {

// Four parcels of three lines give the 12 enclosure lines per application. The parcel count is
// tied to the four-entry cultivos array, which is indexed by p - 1, so raising it needs more crops
// there. The line count only passes through a modulo and has no such limit.
constexpr int kParcelasRecalculo = 4;
constexpr int kLineasRecalculo = 3;

// Pads to eight digits and adds a fixed letter, so 1 gives 00000001X. The seeding and the plain
// loop both build their keys here, which is how the loop finds the seeded rows.
QString cifDe(int n) { return QStringLiteral("%1X").arg(n, 8, 10, QLatin1Char('0')); }

// A folder in memory where the system has one, else an ordinary temporary folder.
QString carpetaTemporal(bool enMemoria)
{
    // When /dev/shm does not exist, the in-memory case falls back without notice to the ordinary
    // temporary folder, and its figures then reflect whatever that folder sits on. QTemporaryDir
    // replaces the XXXXXX with a unique suffix.
    const QString memoria = QStringLiteral("/dev/shm");
    if (enMemoria && QDir(memoria).exists()) return QDir(memoria).filePath(QStringLiteral("surcano-bench-XXXXXX"));
    return QDir(QDir::tempPath()).filePath(QStringLiteral("surcano-bench-XXXXXX"));
}

// The constructor creates and fills the whole database, so an object that exists is ready to
// measure. The folder belongs to dir and is removed with the object, so the object must outlive
// each connection to the file.
struct OficinaRecalculo {
    QTemporaryDir dir;
    QString database;
    OficinaRecalculo(int solicitudes, bool enMemoria) : dir(carpetaTemporal(enMemoria))
    {
        if (!dir.isValid()) Bench::falla(QStringLiteral("no temporary folder"));
        database = dir.filePath(QStringLiteral("surcano.db3"));
        Bench::comprueba(Schema::createFile(database));
        SqliteDatabase db;
        Bench::comprueba(db.open(database));
        // The code 0001 has to agree with the user given to the session and the data object in the
        // benchmark, and with the TABPARAMS0001 table that the plain loop updates.
        Bench::comprueba(Funciones::CrearTablaParametros(db, QStringLiteral("0001")));
        // One transaction holds all the seeding. Each application takes 38 rows, so 5,000
        // applications mean 190,000 inserts, which would otherwise each commit on their own.
        Bench::comprueba(db.exec(QStringLiteral("BEGIN")));
        // One counter serves all the tables, so no identifier repeats anywhere in the office. It
        // is incremented before use, and the first row gets 11.
        qint64 id = 10;
        const char* const municipios[] = {"005", "011", "020"};
        const char* const cultivos[] = {"001", "059", "002", "033"};
        for (int s = 1; s <= solicitudes; ++s) {
            const QString cif = cifDe(s);
            Bench::comprueba(db.exec(
                QStringLiteral("INSERT INTO D00SOL (Id, FSOLCIFNIF, FSOLAPELL1) VALUES (?, ?, 'BENCH')"), {++id, cif}));
            // The three letters fill every %1: DEC gives table D00DEC with the columns FDECCIFNIF
            // and FDECCODSOL. A table can join this list only if it follows that naming and needs
            // no further values.
            for (const char* t : {"DEC", "DE1", "DE2", "DE3", "ASR", "IMP"})
                Bench::comprueba(db.exec(QStringLiteral("INSERT INTO D00%1 (Id, F%1CIFNIF, F%1CODSOL, "
                                                        "Fecha_Modificacion) VALUES (?, ?, 1, '01/04/2013 10:00:00')")
                                             .arg(QLatin1String(t)),
                                         {++id, cif}));
            Bench::comprueba(db.exec(QStringLiteral("INSERT INTO D00ICR (Id, FICRCIFNIF, FICRCODSOL, FICREXPIND) "
                                                    "VALUES (?, ?, 1, 1)"),
                                     {++id, cif}));
            // The entitlements are D1 with area 2 and amount 700, and D2 with area 4 and amount
            // 1400, so each application holds 2100 in all.
            for (int d = 1; d <= 2; ++d)
                Bench::comprueba(db.exec(QStringLiteral("INSERT INTO D00DER (Id, FDERNUMORD, FDERCIFNIF, FDERID, "
                                                        "FDERTIPDER, FDERSUPERF, FDERIMPORT) VALUES (?, ?, ?, ?, 1, "
                                                        "?, ?)"),
                                         {++id, d, cif, QStringLiteral("D%1").arg(d), 2 * d, 700 * d}));
            // Odd parcels get regime S and even ones R, and the fourth alone gets A in place of
            // AU. The area of 1.5 equals the parcel's three lines of 0.5 each, so the two must
            // change together.
            for (int p = 1; p <= kParcelasRecalculo; ++p) {
                Bench::comprueba(db.exec(
                    QStringLiteral(
                        "INSERT INTO D00PAG (Id, FPAGCIFNIF, FPAGCODSOL, FPAGNUMIMP, FPAGNUMPA, FPAGCODPRD, "
                        "FPAGCODVAR, FPAGSUPPA, FPAGSECREG, FPAGLINAYU, FPAGCUAASR) VALUES (?, ?, 1, 1, ?, ?, "
                        "'...', 1.5, ?, ?, '1')"),
                    {++id, cif, p, QLatin1String(cultivos[p - 1]), p % 2 ? QStringLiteral("S") : QStringLiteral("R"),
                     p == 4 ? QStringLiteral("A") : QStringLiteral("AU")}));
                for (int l = 1; l <= kLineasRecalculo; ++l) {
                    const QString mun = QLatin1String(municipios[(p + l) % 3]);
                    // Polygons run from 1 to 40, so applications 40 apart, such as 1 and 41,
                    // declare the same enclosures.
                    Bench::comprueba(db.exec(
                        QStringLiteral("INSERT INTO D00PAC (Id, FPACCIFNIF, FPACCODSOL, FPACNUMIMP, FPACNUMPA, "
                                       "FPACNUMPAC, FPACCODPRV, FPACCODMUN, FPACPOLIGO, FPACPARCE, FPACRECINT, "
                                       "FPACSUPSEM, FPACSUPSOL) VALUES (?, ?, 1, 1, ?, ?, '03', ?, ?, ?, ?, 0.5, 0.4)"),
                        {++id, cif, p, l, mun, s % 40 + 1, p, l}));
                    // Repeats the reference of the line just inserted, with 0.6 against the 0.5
                    // sown and 0.4 requested. The five reference values must stay equal in both
                    // inserts for the rows to correspond.
                    Bench::comprueba(db.exec(
                        QStringLiteral("INSERT INTO D00PCA (Id, FPCACIFNIF, FPCACODPRV, FPCACODMUN, FPCAPOLIGO, "
                                       "FPCAPARCE, FPCARECINT, FPCASUPCAT) VALUES (?, ?, '03', ?, ?, ?, ?, 0.6)"),
                        {++id, cif, mun, s % 40 + 1, p, l}));
                }
            }
        }
        // Sets both requests on every application at once, because the shared insert above fills
        // only the columns that the six tables have in common.
        Bench::comprueba(db.exec(QStringLiteral("UPDATE D00DEC SET FDECPUNICO = 1, FDECSOLIC = 1")));
        Bench::comprueba(db.exec(QStringLiteral("COMMIT")));
    }
};

// Owns one prepared statement for its whole life, to be bound and run once per application without
// preparing it again. After fila() the statement stays open on its row, and fin() must come before
// the next binding, since SQLite refuses to bind a statement that is still being stepped. The bind
// calls return the object so that they can be chained.
struct Sentencia {
    sqlite3_stmt* st = nullptr;
    Sentencia(sqlite3* db, const QString& sql)
    {
        if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK)
            Bench::falla(QString::fromUtf8(sqlite3_errmsg(db)) + QStringLiteral(": ") + sql);
    }
    ~Sentencia() { sqlite3_finalize(st); }
    Sentencia& texto(int i, const QByteArray& v)
    {
        // SQLITE_TRANSIENT makes SQLite copy the bytes at once. Callers pass temporaries, such as
        // the result of columna(), that are gone before the statement is stepped. Parameters count
        // from 1, while result columns count from 0.
        sqlite3_bind_text(st, i, v.constData(), int(v.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Sentencia& numero(int i, double v)
    {
        // Identifiers also pass through here as doubles. Whole numbers up to 2^53 are exact in a
        // double and SQLite compares 5.0 and 5 as equal, so lookups by Id still match.
        sqlite3_bind_double(st, i, v);
        return *this;
    }
    // The next row, every column of it read as the program reads a row into memory.
    bool fila()
    {
        // Anything other than a row ends the reading, the normal end of the results included.
        if (sqlite3_step(st) != SQLITE_ROW) return false;
        // Only text columns are fetched, and DoNotOptimize keeps the compiler from dropping reads
        // whose result is not used.
        for (int c = 0; c < sqlite3_column_count(st); ++c)
            if (sqlite3_column_type(st, c) == SQLITE_TEXT) benchmark::DoNotOptimize(sqlite3_column_text(st, c));
        return true;
    }
    // All the rows.
    int filas()
    {
        int n = 0;
        while (fila()) ++n;
        fin();
        return n;
    }
    // Copies the text, because SQLite's pointer is valid only until the next step or reset. An SQL
    // NULL yields a null QByteArray of size 0.
    QByteArray columna(int c) const { return QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(st, c))); }
    void fin() { sqlite3_reset(st); }
    // For statements that return no rows: a single step runs them to the end, and the reset leaves
    // them ready for new values. A reset does not clear the earlier bindings.
    void ejecuta()
    {
        sqlite3_step(st);
        sqlite3_reset(st);
    }
};

// Takes the SQL from the program's catalogue for user 0001, so the plain loop runs the catalogue's
// own text and not a rewritten equivalent.
QString consulta(const char* nombre)
{
    QString n = QLatin1String(nombre);
    return Funciones::DameConsulta(n, QStringLiteral("0001"));
}

// The recalculation's database work done plainly, statement for statement, through prepared statements: header
// read, old summaries deleted, the query parameter written, the catalogue's line set with each municipality's zone
// read once, the entitlements and the declared area by the catalogue's queries, the entitlement rows, the allowance
// row, the single-payment summary with its totals stored, the livestock reads, and the amounts row read and updated
// twice (livestock amount, then the amounts), each update after reading the row by its identifier.
double bucleSimpleMs(const QString& path, int solicitudes)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    // This setting belongs to the connection and is not stored in the file, so it has to be given
    // here. With it, each application's COMMIT waits for the disk.
    sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    QElapsedTimer timer;
    // Started after the connection is open, so preparing the statements counts towards the loop's
    // time and opening the file does not.
    timer.start();
    {
        Sentencia dec(db, QStringLiteral("SELECT * FROM D00DEC WHERE FDECCIFNIF = ? AND FDECCODSOL = 1"));
        Sentencia borraRei(db, QStringLiteral("DELETE FROM T00REI WHERE FREICIFNIF = ? AND FREICODSOL = 1"));
        Sentencia borraRip(db, QStringLiteral("DELETE FROM T00RIP WHERE FRIPCIFNIF = ? AND FRIPCODSOL = 1"));
        // The catalogue's queries have nothing bound to them in this loop. They learn which
        // application to work on from this table, so the update must run before any of them is
        // stepped.
        Sentencia parametro(db, QStringLiteral("UPDATE TABPARAMS0001 SET CIFNIF = ?"));
        Sentencia lineas(db, consulta("[Resumen de superficie]"));
        Sentencia mun(db,
                      QStringLiteral("SELECT FMUNTIPZON FROM M00MUN WHERE FMUNCODPRV = ? AND FMUNCATAST = ? LIMIT 1"));
        Sentencia borraRdu(db, QStringLiteral("DELETE FROM T00RDU WHERE FRDUCIFNIF = ? AND FRDUCODSOL = 1"));
        Sentencia derechos(db, consulta("[Importe de Derechos]"));
        Sentencia declarada(db, consulta("[Superficie Declarada RPU 2013]"));
        // There is no column list, so the values depend on the column order of T00RDU, and a
        // change to that table must be carried over here.
        Sentencia insRdu(db, QStringLiteral("INSERT INTO T00RDU VALUES (?, ?, 1, ?, ?, ?, 1, 100, '0001', "
                                            "'01/04/2013 10:00:00')"));
        Sentencia icr(db,
                      QStringLiteral("SELECT FICREXPIND FROM D00ICR WHERE FICRCIFNIF = ? AND FICRCODSOL = 1 LIMIT 1"));
        Sentencia insRip(db, QStringLiteral("INSERT INTO T00RIP (Id, FRIPCIFNIF, FRIPCODSOL, FRIPSECREG, FRIPCODPRD, "
                                            "FRIPCODPRV, FRIPCODMUN, FRIPTIPO, FRIPTOTAL, FRIPSUPSEM, Usuario, "
                                            "Fecha_Modificacion) VALUES (?, ?, 1, ?, ?, ?, ?, ?, ?, ?, '0001', "
                                            "'01/04/2013 10:00:00')"));
        Sentencia unitarios(db, consulta("[Importes unitarios de ganaderia]"));
        Sentencia de3(db, QStringLiteral("SELECT * FROM D00DE3 WHERE FDE3CIFNIF = ? AND FDE3CODSOL = 1"));
        Sentencia de3PorId(db, QStringLiteral("SELECT * FROM D00DE3 WHERE Id = ?"));
        Sentencia vcn(db, QStringLiteral("UPDATE D00DE3 SET FDE3IMPVCN = 0, Fecha_Modificacion = ? WHERE Id = ?"));
        Sentencia iag(db, QStringLiteral("SELECT * FROM M00IAG WHERE CLAVE = '1'"));
        Sentencia gan(db, QStringLiteral("SELECT * FROM D00GAN WHERE FGANCIFNIF = ? AND FGANCODSOL = 1"));
        Sentencia iad(db, QStringLiteral("SELECT FIADPROV FROM M00IAD WHERE CDN = ?"));
        Sentencia upd(db, QStringLiteral("UPDATE D00DE3 SET FDE3IMPSUP = 0, FDE3IMPIC = ?, FDE3IMPRPU = ?, "
                                         "FDE3IMPRPUNOR = ?, FDE3IMPORT = ?, Fecha_Modificacion = ? WHERE Id = ?"));
        // Lives across all the applications, keyed by province and municipality together. The
        // seeding uses one province and three municipalities, so few lookups reach M00MUN however
        // large the office is.
        QHash<QByteArray, QByteArray> zonas;
        // Starts far above the seeded identifiers, which end at 190,010 for 5,000 applications.
        qint64 id = 900000000;
        // Takes the place of the modification date and rises with each update, two per
        // application, so no update repeats an earlier value.
        qint64 sello = 0;
        for (int s = 1; s <= solicitudes; ++s) {
            const QByteArray cif = cifDe(s).toUtf8();
            // IMMEDIATE takes the write lock at the start, not at the first DELETE.
            sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
            dec.texto(1, cif).filas();
            borraRei.texto(1, cif).ejecuta();
            borraRip.texto(1, cif).ejecuta();
            parametro.texto(1, cif).ejecuta();
            double zona = 0;
            QMap<QByteArray, double> rip;  // regime, crop, municipality: sown area
            while (lineas.fila()) {
                const QByteArray clave = lineas.columna(9) + lineas.columna(10);
                if (!zonas.contains(clave)) {
                    mun.texto(1, lineas.columna(9)).texto(2, lineas.columna(10));
                    // A municipality that is not found is stored as an empty value, so it too is
                    // looked up only once. The column is read before fin(), which would invalidate
                    // it.
                    zonas.insert(clave, mun.fila() ? mun.columna(0) : QByteArray());
                    mun.fin();
                }
                // Adds the length of the zone's text, not an amount. It only puts the looked-up
                // value to use, and the sum is later written to FDE3IMPIC.
                zona += zonas.value(clave).size();
                if (lineas.columna(20).contains('U'))
                    rip[lineas.columna(6) + lineas.columna(4) + lineas.columna(10)] +=
                        sqlite3_column_double(lineas.st, 14);
            }
            lineas.fin();
            borraRdu.texto(1, cif).ejecuta();
            declarada.fila();
            const double area = sqlite3_column_double(declarada.st, 0);
            declarada.fin();
            double total = 0;
            // The query stays open while insRdu writes a row for each of its results, so derechos
            // is reset only after the loop. The counter d numbers the entitlements from 1.
            for (int d = 1; derechos.fila(); ++d) {
                insRdu.numero(1, double(++id)).texto(2, cif).numero(3, d).texto(4, derechos.columna(1));
                insRdu.numero(5, sqlite3_column_double(derechos.st, 5)).ejecuta();
                total += sqlite3_column_double(derechos.st, 5);
            }
            derechos.fin();
            icr.texto(1, cif).filas();
            double suma = 0;
            // Writes one T00RIP row. The province is the constant 03, the only one the seeding
            // uses.
            const auto ripFila = [&](const QByteArray& regimen, const QByteArray& prd, const QByteArray& municipio,
                                     int tipo, const char* marca, double superficie) {
                insRip.numero(1, double(++id)).texto(2, cif).texto(3, regimen).texto(4, prd).texto(5, "03");
                insRip.texto(6, municipio).numero(7, tipo).texto(8, marca).numero(9, superficie).ejecuta();
            };
            for (auto it = rip.cbegin(); it != rip.cend(); ++it) {
                ripFila(it.key().left(1), it.key().mid(1, 3), it.key().mid(4), 2, "", *it);
                suma += *it;
            }
            // The two total rows, marked NT and TT, are written only when some area was added up.
            // They use 999 where the detail rows have a municipality.
            if (suma > 0) {
                ripFila("S", "002", "999", 2, "NT", suma);
                ripFila("S", "002", "999", 3, "TT", suma);
            }
            unitarios.filas();
            // Steps to the row without resetting, because the identifier in column 0 must be read
            // while the row is current.
            de3.texto(1, cif).fila();
            const qint64 fila = sqlite3_column_int64(de3.st, 0);
            de3.fin();
            de3PorId.numero(1, double(fila)).filas();
            vcn.numero(1, double(++sello)).numero(2, double(fila)).ejecuta();
            iag.filas();
            // The seeding inserts no D00GAN rows, so this measures the lookup and not the reading
            // of livestock.
            gan.texto(1, cif).filas();
            iad.texto(1, cif).filas();
            de3PorId.numero(1, double(fila)).filas();
            // The values keep the update's shape, not its meaning: the sum of text lengths goes to
            // FDE3IMPIC, the entitlement total to both single-payment columns and the declared
            // area to FDE3IMPORT. Do not read these columns as correct amounts after the loop.
            upd.numero(1, zona).numero(2, total).numero(3, total).numero(4, area).numero(5, double(++sello));
            upd.numero(6, double(fila)).ejecuta();
            sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        }
    }
    // Read after the inner block has closed, so finalizing the statements is included. That block
    // also ensures that no statement is still alive when the connection is closed.
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    sqlite3_close_v2(db);
    return ms;
}

// Builds the office outside the measured time, then runs the recalculation and the plain loop one
// after the other on the same file. The first argument is the number of applications, and a second
// argument other than 0 asks for the folder in memory.
void BM_ActualizarCalculoImportes(benchmark::State& state)
{
    const int solicitudes = int(state.range(0));
    Funciones::IniciaZonasIC();
    OficinaRecalculo oficina(solicitudes, state.range(1) != 0);
    Bench::SilentPrompter prompter;
    Bench::SilentProgressWindow ventana;
    tSesion sesion;
    sesion.sCodigoUsuario = QStringLiteral("0001");
    double runMs = 0, baseMs = 0;
    for (auto _ : state) {
        cClaseDatosADO datos;
        SqliteDatabase db;
        Bench::comprueba(db.open(oficina.database));
        Bench::comprueba(db.applySharedFileSettings());
        // The connection moves into the data object, so db must not be used after this line.
        datos.Conexion(std::move(db));
        datos.directorio(oficina.dir.path());
        datos.Usuario(QStringLiteral("0001"));
        datos.setPrompter(&prompter);
        QElapsedTimer timer;
        timer.start();
        // The only call between starting and reading the timer, so opening the database and
        // applying its settings stay out of the result.
        Administracion::ActualizarCalculoImportes(datos, sesion, prompter, ventana);
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        // The library expects seconds, hence the division. The value is used because the benchmark
        // is registered with UseManualTime.
        state.SetIterationTime(ms / 1000);
        runMs += ms;
        // Puts an unopened connection in place of the recalculation's, so that it is not held
        // while the plain loop opens the same file for writing.
        datos.Conexion(SqliteDatabase());
        baseMs += bucleSimpleMs(oficina.database, solicitudes);
    }
    // The prompter is shared by all iterations and its messages must be exactly the one that
    // announces the end, which fits the single iteration registered below.
    if (prompter.errores || prompter.mensajes != QStringList{Administracion::kImportesActualizados})
        state.SkipWithError("the recalculation did not reach its end");
    const double n = double(state.iterations());
    state.counters["run_ms"] = runMs / n;
    state.counters["plain_ms"] = baseMs / n;
    state.counters["ratio"] = baseMs > 0 ? runMs / baseMs : 0;
    // Averages over the iterations first and then over the applications: a run of 10,000 ms over
    // 5,000 applications gives 2 ms each.
    state.counters["ms_per_application"] = runMs / n / solicitudes;
}

}  // namespace

// One iteration per case, since each builds a new office. The 5,000 applications appear twice, and
// only the last case asks for memory.
BENCHMARK(BM_ActualizarCalculoImportes)
    ->ArgNames({"applications", "in_memory"})
    ->Args({1000, 0})
    ->Args({2500, 0})
    ->Args({5000, 0})
    ->Args({5000, 1})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
