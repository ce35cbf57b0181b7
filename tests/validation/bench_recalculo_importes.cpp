// Recalculation of every application's amounts over offices of 1,000, 2,500 and 5,000 applications (12 enclosure
// lines and 2 entitlements each, all asking for the single payment and the allowance), against a plain loop in the
// same run that does the same reads and writes per application through prepared statements, one transaction per
// application. Reports the recalculation's time, the ratio to the plain loop and the time per application.
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <sqlite3.h>

#include "shell/db/cclasedatosado.h"
#include "shell/db/funciones_consultas.h"
#include "shell/db/schema.h"
#include "shell/session/funciones_globales.h"
#include "shell/session/sesion.h"
#include "shell/text/interaction.h"
#include "support/bench_support.h"
#include "validation/recalculo_importes.h"

namespace {

// Must not exceed the four entries of cultivos, which the office setup indexes with p - 1. With
// three lines per parcel it gives 4 * 3 = 12 enclosure lines per application.
constexpr int kParcelasRecalculo = 4;
constexpr int kLineasRecalculo = 3;

// Pads the number with zeros to eight digits and adds X, so 1 gives 00000001X. The setup and the
// plain loop both build their keys here; if the two differed, the loop would find no rows.
QString cifDe(int n) { return QStringLiteral("%1X").arg(n, 8, 10, QLatin1Char('0')); }

// Builds the test office in its constructor and owns the temporary directory that holds it. The
// object has to outlive the connections to the database file, because QTemporaryDir removes the
// directory when it is destroyed.
struct OficinaRecalculo {
    QTemporaryDir dir;
    QString database;
    explicit OficinaRecalculo(int solicitudes)
    {
        database = dir.filePath(QStringLiteral("surcano.db3"));
        Bench::comprueba(Schema::createFile(database));
        SqliteDatabase db;
        Bench::comprueba(db.open(database));
        Bench::comprueba(Funciones::CrearTablaParametros(db, QStringLiteral("0001")));
        // One transaction covers all the inserts; without it each would be its own commit, and
        // filling the largest office would take far longer.
        Bench::comprueba(db.exec(QStringLiteral("BEGIN")));
        // One counter serves all the tables and is raised before use, so the first Id is 11. An
        // application takes 38 of them, which puts the last one for 5,000 applications at 190,010.
        qint64 id = 10;
        const char* const municipios[] = {"005", "011", "020"};
        const char* const cultivos[] = {"001", "059", "002", "033"};
        for (int s = 1; s <= solicitudes; ++s) {
            const QString cif = cifDe(s);
            Bench::comprueba(db.exec(
                QStringLiteral("INSERT INTO D00SOL (Id, FSOLCIFNIF, FSOLAPELL1) VALUES (?, ?, 'BENCH')"), {++id, cif}));
            // The marker %1 is replaced at each place it occurs, so DEC gives table D00DEC with
            // columns FDECCIFNIF and FDECCODSOL.
            for (const char* t : {"DEC", "DE1", "DE2", "DE3", "ASR", "IMP"})
                Bench::comprueba(db.exec(QStringLiteral("INSERT INTO D00%1 (Id, F%1CIFNIF, F%1CODSOL, "
                                                          "Fecha_Modificacion) VALUES (?, ?, 1, '01/04/2013 10:00:00')")
                                               .arg(QLatin1String(t)),
                                           {++id, cif}));
            Bench::comprueba(db.exec(QStringLiteral("INSERT INTO D00ICR (Id, FICRCIFNIF, FICRCODSOL, FICREXPIND) "
                                                      "VALUES (?, ?, 1, 1)"),
                                       {++id, cif}));
            // The two entitlements have areas 2 and 4 and amounts 700 and 1400, so the plain loop
            // sums 2100 per application.
            for (int d = 1; d <= 2; ++d)
                Bench::comprueba(db.exec(QStringLiteral("INSERT INTO D00DER (Id, FDERNUMORD, FDERCIFNIF, FDERID, "
                                                          "FDERTIPDER, FDERSUPERF, FDERIMPORT) VALUES (?, ?, ?, ?, 1, "
                                                          "?, ?)"),
                                           {++id, d, cif, QStringLiteral("D%1").arg(d), 2 * d, 700 * d}));
            for (int p = 1; p <= kParcelasRecalculo; ++p) {
                Bench::comprueba(db.exec(
                    QStringLiteral("INSERT INTO D00PAG (Id, FPAGCIFNIF, FPAGCODSOL, FPAGNUMIMP, FPAGNUMPA, FPAGCODPRD, "
                                   "FPAGCODVAR, FPAGSUPPA, FPAGSECREG, FPAGLINAYU, FPAGCUAASR) VALUES (?, ?, 1, 1, ?, ?, "
                                   "'...', 1.5, ?, ?, '1')"),
                    {++id, cif, p, QLatin1String(cultivos[p - 1]), p % 2 ? QStringLiteral("S") : QStringLiteral("R"),
                     p == 4 ? QStringLiteral("A") : QStringLiteral("AU")}));
                for (int l = 1; l <= kLineasRecalculo; ++l) {
                    // p + l takes three consecutive values within a parcel, so its lines fall in
                    // three different municipalities: parcel 1 gets 020, 005 and 011.
                    const QString mun = QLatin1String(municipios[(p + l) % 3]);
                    Bench::comprueba(db.exec(
                        QStringLiteral("INSERT INTO D00PAC (Id, FPACCIFNIF, FPACCODSOL, FPACNUMIMP, FPACNUMPA, "
                                       "FPACNUMPAC, FPACCODPRV, FPACCODMUN, FPACPOLIGO, FPACPARCE, FPACRECINT, "
                                       "FPACSUPSEM, FPACSUPSOL) VALUES (?, ?, 1, 1, ?, ?, '03', ?, ?, ?, ?, 0.5, 0.4)"),
                        {++id, cif, p, l, mun, s % 40 + 1, p, l}));
                    // Repeats the five location values of the line just inserted. The plain loop's
                    // inner join matches on all of them, so a line without its D00PCA row would
                    // drop out of the result.
                    Bench::comprueba(db.exec(
                        QStringLiteral("INSERT INTO D00PCA (Id, FPCACIFNIF, FPCACODPRV, FPCACODMUN, FPCAPOLIGO, "
                                       "FPCAPARCE, FPCARECINT, FPCASUPCAT) VALUES (?, ?, '03', ?, ?, ?, ?, 0.6)"),
                        {++id, cif, mun, s % 40 + 1, p, l}));
                }
            }
        }
        // Has no WHERE clause, so it must come after the inserts to reach every application.
        Bench::comprueba(db.exec(QStringLiteral("UPDATE D00DEC SET FDECPUNICO = 1, FDECSOLIC = 1")));
        Bench::comprueba(db.exec(QStringLiteral("COMMIT")));
    }
};

// Owns one prepared statement and finalizes it on destruction. The bind methods return the object
// so that calls can be chained up to fila or ejecuta.
struct Sentencia {
    sqlite3_stmt* st = nullptr;
    Sentencia(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &st, nullptr); }
    ~Sentencia() { sqlite3_finalize(st); }
    // SQLITE_TRANSIENT makes SQLite copy the bytes during the call, so callers can pass
    // temporaries such as it.key().left(3).
    Sentencia& texto(int i, const QByteArray& v)
    {
        sqlite3_bind_text(st, i, v.constData(), int(v.size()), SQLITE_TRANSIENT);
        return *this;
    }
    // Ids also pass through here as doubles, which hold whole numbers exactly up to 2^53, far
    // above the values used.
    Sentencia& numero(int i, double v)
    {
        sqlite3_bind_double(st, i, v);
        return *this;
    }
    // Leaves the statement on its row so that the columns can be read. Call fin before binding
    // again, since SQLite refuses to bind to a statement that has been stepped and not reset.
    bool fila() { return sqlite3_step(st) == SQLITE_ROW; }
    void fin() { sqlite3_reset(st); }
    void ejecuta()
    {
        sqlite3_step(st);
        sqlite3_reset(st);
    }
};

// The recalculation's reads and writes done plainly: header, old summaries deleted, the line set with each line's
// municipality, the declared area, the entitlements and their rows, the allowance row, the summaries stored, the
// livestock rows and the amounts written.
double bucleSimpleMs(const QString& path, int solicitudes)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    // Makes each COMMIT wait for the disk, a cost the loop therefore pays once per application. It
    // is set before the timer starts.
    sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    QElapsedTimer timer;
    timer.start();
    {
        // The statements are prepared once and reused for all applications. Their block closes
        // before the elapsed time is read, so preparing and finalizing count as loop time and none
        // is left open when the connection closes.
        Sentencia dec(db, "SELECT * FROM D00DEC WHERE FDECCIFNIF = ? AND FDECCODSOL = 1");
        Sentencia borraRei(db, "DELETE FROM T00REI WHERE FREICIFNIF = ? AND FREICODSOL = 1");
        Sentencia borraRip(db, "DELETE FROM T00RIP WHERE FRIPCIFNIF = ? AND FRIPCODSOL = 1");
        Sentencia lineas(db, "SELECT FPAGCODPRD, FPAGCODVAR, FPAGSECREG, FPAGLINAYU, FPACCODPRV, FPACCODMUN, "
                             "FPACSUPSEM, FPACSUPSOL FROM D00PCA INNER JOIN D00PAC ON FPCARECINT = FPACRECINT AND "
                             "FPCAPARCE = FPACPARCE AND FPCAPOLIGO = FPACPOLIGO AND FPCACODMUN = FPACCODMUN AND "
                             "FPCACODPRV = FPACCODPRV AND FPCACIFNIF = FPACCIFNIF INNER JOIN D00PAG ON FPAGNUMPA = "
                             "FPACNUMPA AND FPAGNUMIMP = FPACNUMIMP AND FPAGCODSOL = FPACCODSOL AND FPAGCIFNIF = "
                             "FPACCIFNIF WHERE FPAGCIFNIF = ? AND FPAGCODSOL = 1 ORDER BY FPACNUMIMP, FPACNUMPA");
        Sentencia mun(db, "SELECT FMUNTIPZON FROM M00MUN WHERE FMUNCODPRV = ? AND FMUNCATAST = ?");
        Sentencia borraRdu(db, "DELETE FROM T00RDU WHERE FRDUCIFNIF = ? AND FRDUCODSOL = 1");
        Sentencia derechos(db, "SELECT FDERNUMORD, FDERID, FDERSUPERF, FDERIMPORT FROM D00DER WHERE FDERCIFNIF = ? "
                               "ORDER BY FDERIMPORT DESC");
        // Gives no column list, so the ten values must follow the column order of T00RDU; a change
        // to that table has to be carried over here.
        Sentencia insRdu(db, "INSERT INTO T00RDU VALUES (?, ?, 1, ?, ?, ?, 1, 100, '0001', '01/04/2013 10:00:00')");
        Sentencia icr(db, "SELECT FICREXPIND FROM D00ICR WHERE FICRCIFNIF = ? AND FICRCODSOL = 1");
        Sentencia insRip(db, "INSERT INTO T00RIP (Id, FRIPCIFNIF, FRIPCODSOL, FRIPSECREG, FRIPCODPRD, FRIPCODPRV, "
                             "FRIPCODMUN, FRIPTOTAL, FRIPSUPSEM, FRIPTIPO, Usuario, Fecha_Modificacion) VALUES (?, ?, 1, "
                             "'S', ?, '03', ?, ?, ?, 2, '0001', '01/04/2013 10:00:00')");
        Sentencia iag(db, "SELECT * FROM M00IAG WHERE CLAVE = '1'");
        Sentencia gan(db, "SELECT * FROM D00GAN WHERE FGANCIFNIF = ? AND FGANCODSOL = 1");
        Sentencia de3(db, "SELECT * FROM D00DE3 WHERE FDE3CIFNIF = ? AND FDE3CODSOL = 1");
        Sentencia iad(db, "SELECT FIADPROV FROM M00IAD WHERE CDN = ?");
        Sentencia upd(db, "UPDATE D00DE3 SET FDE3IMPVCN = 0, FDE3IMPSUP = 0, FDE3IMPIC = ?, FDE3IMPRPU = ?, "
                          "FDE3IMPRPUNOR = ?, FDE3IMPORT = ? WHERE FDE3CIFNIF = ? AND FDE3CODSOL = 1");
        // Starts far above the Ids the setup hands out, so the rows inserted by the loop do not
        // collide with those.
        qint64 id = 900000000;
        for (int s = 1; s <= solicitudes; ++s) {
            const QByteArray cif = cifDe(s).toUtf8();
            // Takes the write lock at the start, so the reads and writes of one application run
            // under it without a later upgrade from a read lock.
            sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
            // The row is fetched for the cost of the read and its contents are not used; the same
            // goes for the icr, iag, gan, de3 and iad reads below.
            dec.texto(1, cif).fila();
            dec.fin();
            borraRei.texto(1, cif).ejecuta();
            borraRip.texto(1, cif).ejecuta();
            lineas.texto(1, cif);
            double area = 0, zona = 0;
            QHash<QByteArray, double> rip;
            while (lineas.fila()) {
                mun.texto(1, QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(lineas.st, 4))))
                    .texto(2, QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(lineas.st, 5))));
                // Adds the length in bytes of the zone text, which makes use of the value read
                // without working out an amount from it.
                if (mun.fila()) zona += sqlite3_column_bytes(mun.st, 0);
                mun.fin();
                const double sem = sqlite3_column_double(lineas.st, 6);
                area += sem;
                // The key joins crop and municipality, for example 001020. As seeded, four crops
                // in three municipalities give 12 groups of 0.5 each, and area reaches 6. The
                // summary insert below splits the key after its third character, so crop codes
                // must be three characters long.
                rip[QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(lineas.st, 0))) +
                    reinterpret_cast<const char*>(sqlite3_column_text(lineas.st, 5))] += sem;
            }
            lineas.fin();
            borraRdu.texto(1, cif).ejecuta();
            derechos.texto(1, cif);
            double total = 0;
            // The cursor stays open on D00DER while rows go into T00RDU, a different table, so the
            // inserts do not disturb the reading.
            while (derechos.fila()) {
                insRdu.numero(1, double(++id)).texto(2, cif).numero(3, sqlite3_column_double(derechos.st, 0));
                insRdu.texto(4, QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(derechos.st, 1))))
                    .numero(5, sqlite3_column_double(derechos.st, 3))
                    .ejecuta();
                total += sqlite3_column_double(derechos.st, 3);
            }
            derechos.fin();
            icr.texto(1, cif).fila();
            icr.fin();
            for (auto it = rip.cbegin(); it != rip.cend(); ++it)
                insRip.numero(1, double(++id)).texto(2, cif).texto(3, it.key().left(3)).texto(4, it.key().mid(3))
                    .texto(5, it.key().left(3)).numero(6, *it).ejecuta();
            iag.fila();
            iag.fin();
            gan.texto(1, cif).fila();
            gan.fin();
            de3.texto(1, cif).fila();
            de3.fin();
            iad.texto(1, cif).fila();
            iad.fin();
            // Writes the sums at hand, not calculated aid: zona is a count of bytes and area goes
            // into FDE3IMPORT. The row is there for the cost of the update.
            upd.numero(1, zona).numero(2, total).numero(3, total).numero(4, area).texto(5, cif).ejecuta();
            sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        }
    }
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    sqlite3_close_v2(db);
    return ms;
}

// Times the recalculation and then the plain loop on the same file, once per iteration. Filling
// the office, opening the connection and the plain loop stay out of the reported iteration time.
void BM_ActualizarCalculoImportes(benchmark::State& state)
{
    const int solicitudes = int(state.range(0));
    Funciones::IniciaZonasIC();
    OficinaRecalculo oficina(solicitudes);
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
        datos.Conexion(std::move(db));
        datos.directorio(oficina.dir.path());
        datos.Usuario(QStringLiteral("0001"));
        datos.setPrompter(&prompter);
        QElapsedTimer timer;
        timer.start();
        ResumenSuperficies::ActualizarCalculoImportes(datos, sesion, prompter, ventana);
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        // The library expects seconds here, hence the division; runMs keeps milliseconds for the
        // counters.
        state.SetIterationTime(ms / 1000);
        runMs += ms;
        // Gives the data object an unopened connection before the plain loop starts, because the
        // loop opens the same file and needs its write lock.
        datos.Conexion(SqliteDatabase());
        baseMs += bucleSimpleMs(oficina.database, solicitudes);
    }
    // The list must equal exactly one closing message, which fits the single iteration set at
    // registration. Raising that count means revisiting this check.
    if (prompter.errores || prompter.mensajes != QStringList{ResumenSuperficies::kImportesActualizados})
        state.SkipWithError("the recalculation did not reach its end");
    const double n = double(state.iterations());
    state.counters["run_ms"] = runMs / n;
    state.counters["plain_ms"] = baseMs / n;
    state.counters["ratio"] = baseMs > 0 ? runMs / baseMs : 0;
    // Divides by iterations and then by applications: 2,500 ms for one pass over 1,000
    // applications gives 2.5.
    state.counters["ms_per_application"] = runMs / n / solicitudes;
}

}  // namespace

// Each Arg runs the function again with a newly built office. UseManualTime makes the library
// report the value given to SetIterationTime instead of its own clock.
BENCHMARK(BM_ActualizarCalculoImportes)
    ->Arg(1000)
    ->Arg(2500)
    ->Arg(5000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
