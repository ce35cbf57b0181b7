// Import of a 100,000-line livestock-register file (one census line and 99,999 holdings) into a fresh database,
// new holdings and then the same file again rewriting them, against a plain baseline in the same run that reads
// the same lines and inserts the same rows through one prepared statement. Reports lines per second, the ratio
// to the baseline and the process's peak memory.
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <sys/resource.h>

#include "applicants/datos_torvel.h"
#include "shell/db/cclasedatosado.h"
#include "shell/text/cp1252.h"
#include "shell/text/interaction.h"
#include "shell/db/schema.h"
#include "shell/text/text_file.h"
#include "support/bench_support.h"

namespace {

constexpr int kLines = 100000;
const QString kCif = QStringLiteral("12345678Z");

// Writes text at a column counted from 1, as the file's layout is, first padding a short line with
// blanks. place("DP0", 96, kCif) pads to 104 characters and fills columns 96 to 104. It replaces
// as many characters as it writes, so later fields never shift.
QString place(QString line, int column, const QString& text)
{
    if (line.size() < column - 1 + text.size())
        line = line.leftJustified(column - 1 + int(text.size()), QLatin1Char(' '));
    line.replace(column - 1, text.size(), text);
    return line;
}

// One temporary folder with a new database and the generated file. The folder is the first member,
// so it is destroyed last, and its contents go with it.
struct Office {
    QTemporaryDir dir;
    QString database;
    QString file;
    Office()
    {
        database = dir.filePath(QStringLiteral("surcano.db3"));
        if (Schema::createFile(database)) std::abort();
        SqliteDatabase db;
        // The file's lines carry this CIF/NIF, and classImport passes the same one, so the
        // applicant is stored first.
        if (db.open(database) ||
            db.exec(QStringLiteral("INSERT INTO D00SOL (Id, FSOLCIFNIF, FSOLAPELL1) VALUES (100, ?, 'BENCH')"), {kCif}))
            std::abort();
        file = dir.filePath(QStringLiteral("2013_12345678Z_0001.TXT"));
        QStringList lines;
        lines.reserve(kLines);
        QString dp0 = place(QStringLiteral("DP0"), 96, kCif);
        // Four nine-digit figures side by side: each column is the previous one plus 9, and the
        // line ends at column 160.
        for (int c : {125, 134, 143, 152}) dp0 = place(dp0, c, QStringLiteral("000000012"));
        lines << dp0;
        // Starts at 1 because the census line already takes the first place, which makes the total
        // exactly kLines.
        for (int i = 1; i < kLines; ++i) {
            QString l = place(QStringLiteral("EXP"), 4, kCif);
            // Four characters and ten digits fill columns 16 to 29, right up to the next field.
            // The index makes every holding code different, so no line repeats another's holding.
            l = place(l, 16, QStringLiteral("ES03%1").arg(i, 10, 10, QLatin1Char('0')));
            l = place(l, 30, QStringLiteral("03"));
            l = place(l, 62, QStringLiteral("%1").arg(i % 900 + 1, 3, 10, QLatin1Char('0')));
            l = place(l, 65, QStringLiteral("Paraje número %1").arg(i % 1000));
            l = place(l, 92, QStringLiteral("%1").arg(i % 500, 6, 10, QLatin1Char('0')));
            l = place(l, 98, QStringLiteral("%1").arg(i % 70, 6, 10, QLatin1Char('0')));
            l = place(l, 104, i % 3 ? QStringLiteral("S") : QStringLiteral(" "));
            // Seven digits counting hundredths: index 12345 is written "0012345", which
            // plainImport reads back as 123.45.
            l = place(l, 105, QStringLiteral("%1").arg(i % 100000, 7, 10, QLatin1Char('0')));
            l = place(l, 112, QString::number(i % 4 + 1));
            lines << l;
        }
        if (TextFile::writeLines(file, lines)) std::abort();
    }
    SqliteDatabase open() const
    {
        SqliteDatabase db;
        if (db.open(database) || db.applySharedFileSettings()) std::abort();
        return db;
    }
};

// Linux gives ru_maxrss in kilobytes. It is the highest value since the process started and never
// falls, so it includes the baseline, and the second case also carries the peak of the first.
double peakMegabytes()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss / 1024.0;
}

// What any import of the file must do at least: read and upper-case each line, cut its fields and insert a row
// through one prepared statement, in one transaction.
double plainImport(const Office& o)
{
    // Opened before the clock starts, as in classImport, so neither time includes opening the
    // connection.
    SqliteDatabase db = o.open();
    QElapsedTimer timer;
    timer.start();
    if (db.exec(QStringLiteral("BEGIN IMMEDIATE"))) std::abort();
    SqliteStatement st = db.prepare(QStringLiteral(
        "INSERT INTO D00EXP (Id, FEXPCIFNIF, FEXPNUMORD, FEXPCODEXP, FEXPCODPRV, FEXPCODMUN, FEXPPARAJE, FEXPCENOVI, "
        "FEXPCENCAB, FEXPCOMLEC, FEXPCENUGM, FEXPTIPEXP, FEXPSUPERF) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,0)"));
    TextFile::Reader reader;
    if (reader.open(o.file)) std::abort();
    QString line;
    int n = 0;
    while (reader.readLine(line)) {
        line = Cp1252::toUpper(line);
        // Skips the census line without counting it, so n numbers the holdings from 1 to 99,999.
        if (!line.startsWith(QLatin1String("EXP"))) continue;
        ++n;
        // Positions here count from 0, one less than the columns used to build the file: column 16
        // is mid(15, 14).
        if (st.bindAll({qint64(n) * 100, kCif, n, line.mid(15, 14).trimmed(), line.mid(29, 2).trimmed(),
                        line.mid(61, 3).trimmed(), line.mid(64, 20).trimmed(), line.mid(91, 6).toInt(),
                        line.mid(97, 6).toInt(), line.mid(103, 1) == QLatin1String("S"),
                        line.mid(104, 7).toInt() / 100.0, line.mid(111, 1).toInt()}) ||
            st.execute())
            std::abort();
        st.reset();
    }
    // Takes the rows out again, so that the class import that follows on the same database finds
    // no holdings. It runs before the clock is read, so the baseline pays for a rollback and not
    // for a commit.
    if (db.exec(QStringLiteral("ROLLBACK"))) std::abort();
    return timer.nsecsElapsed() / 1e6;
}

// Times one import in milliseconds over a data object and connection of its own, set up before the
// clock starts. Any result other than Importado ends the program, so a refused import is never
// reported as a fast one.
double classImport(const Office& o, bool reemplazar)
{
    cClaseDatosADO datos;
    datos.Conexion(o.open());
    datos.Usuario(QStringLiteral("0001"));
    Bench::SilentPrompter prompter;
    datos.setPrompter(&prompter);
    NullProgress progress;
    QElapsedTimer timer;
    timer.start();
    if (DatosTorvel::ImportarCrotales(datos, kCif, o.file, reemplazar, prompter, progress) !=
        DatosTorvel::Resultado::Importado)
        std::abort();
    return timer.nsecsElapsed() / 1e6;
}

// Each pass builds a new office, runs the plain baseline, which leaves no rows, and then times the
// class import. In the rewriting case an untimed import comes in between to supply the holdings.
void BM_ImportarCrotales(benchmark::State& state)
{
    const bool reemplazar = state.range(0) != 0;
    double classMs = 0, plainMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Office o;
        plainMs += plainImport(o);
        // The rewrite runs over the holdings a first import left.
        if (reemplazar) classImport(o, false);
        state.ResumeTiming();
        const double ms = classImport(o, reemplazar);
        classMs += ms;
        // The library expects seconds here, while the sums are kept in milliseconds.
        state.SetIterationTime(ms / 1000);
    }
    const double n = double(state.iterations());
    // Mean seconds per import divided into the lines: 2,000 ms gives 50,000 lines per second.
    state.counters["lines_per_s"] = kLines / (classMs / n / 1000);
    state.counters["plain_lines_per_s"] = kLines / (plainMs / n / 1000);
    state.counters["ratio"] = plainMs > 0 ? classMs / plainMs : 0;
    state.counters["peak_MB"] = peakMegabytes();
}

}  // namespace

// Argument 0 imports new holdings and 1 rewrites existing ones. One iteration each, since every
// pass generates the whole file and database again.
BENCHMARK(BM_ImportarCrotales)
    ->Arg(0)
    ->Arg(1)
    ->ArgNames({"reemplazar"})
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
