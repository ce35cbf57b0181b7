#pragma once

#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <optional>
#include <source_location>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>
#include <vector>

#include "shell/db/sqlite.h"
#include "shell/text/interaction.h"

// What the benchmarks share: a prompter and a progress window nobody sees, and the stop on a setup step that failed
// (a benchmark over a half-built office would time the wrong thing).
namespace Bench {

[[noreturn]] inline void falla(const QString& texto, std::source_location donde = std::source_location::current())
{
    std::fprintf(stderr, "%s:%u: %s\n", donde.file_name(), unsigned(donde.line()), texto.toUtf8().constData());
    std::abort();
}

inline void comprueba(const Error& e, std::source_location donde = std::source_location::current())
{
    if (e) falla(e.description, donde);
}

// A helper process draws nowhere: Qt's offscreen platform unless the caller chose one.
// A file copied as a file manager copies it, in blocks of 128 KiB: the baseline of what the program writes. False when
// a read or write failed.
inline bool CopiaEnBloques(const QString& origen, const QString& destino)
{
    const int de = ::open(QFile::encodeName(origen).constData(), O_RDONLY | O_CLOEXEC);
    const int a = ::open(QFile::encodeName(destino).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    bool bien = de >= 0 && a >= 0;
    std::vector<char> bloque(128 * 1024);
    for (ssize_t n; bien && (n = ::read(de, bloque.data(), bloque.size())) != 0;) {
        bien = n > 0;
        for (ssize_t hecho = 0; bien && hecho < n;) {
            const ssize_t w = ::write(a, bloque.data() + hecho, size_t(n - hecho));
            bien = w > 0;
            hecho += w;
        }
    }
    if (de >= 0) ::close(de);
    if (a >= 0 && ::close(a) != 0) bien = false;
    return bien;
}

inline void SinPantalla()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
}

// The benchmark's database file, opened as a workstation opens the shared file.
inline SqliteDatabase AbreBase(const QString& ruta, std::source_location donde = std::source_location::current())
{
    SqliteDatabase db;
    if (Error e = db.open(ruta)) falla(e.description, donde);
    if (Error e = db.applySharedFileSettings()) falla(e.description, donde);
    return db;
}

// Answers every question with its default; keeps the messages and counts the errors so that a run can tell whether
// it reached its end.
class SilentPrompter : public Prompter {
public:
    int errores = 0;
    QStringList mensajes;
    QStringList preguntas;
    void message(const QString& texto, Icon, const QString&) override { mensajes << texto; }
    Answer ask(const QString& texto, Buttons, Answer a, Icon, const QString&) override
    {
        preguntas << texto;
        return a;
    }
    std::optional<QString> input(const QString&, const QString&, const QString&) override { return std::nullopt; }
    void reportError(const Error& e) override
    {
        ++errores;
        std::fprintf(stderr, "%s (%s)\n", e.description.toUtf8().constData(), e.procedure.toUtf8().constData());
    }
};

class SilentProgressWindow : public ProgressWindow {
public:
    NullProgress progreso;
    ProgressSink& Muestra(const QString&, const QString&, bool) override { return progreso; }
    void Oculta() override {}
};

// What a benchmark's helper process used: its processor seconds and its own peak memory (the high-water mark of
// this program's memory; getrusage's maximum also counts the benchmark program's memory copied at the fork that
// started this one).
struct Consumo {
    double cpu = 0;
    long peakKb = 0;
};
inline Consumo ConsumoProceso()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    Consumo c;
    c.cpu = usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    c.peakKb = long(usage.ru_maxrss);
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly))
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("VmHWM:")) c.peakKb = line.mid(6).trimmed().split(' ').first().toLong();
    return c;
}

// Processor seconds this process has used so far (every thread, user and system).
inline double SegundosProcesador()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// Runs a helper program of the test build and answers the words of its one output line, which must be this many.
inline QStringList SalidaAyudante(const QString& programa, const QStringList& argumentos, int palabras)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QStringLiteral(SURCANO_BIN_DIR "/") + programa, argumentos);
    if (!p.waitForFinished(1800000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        falla(programa + QStringLiteral(" failed: ") + argumentos.join(QLatin1Char(' ')));
    const QStringList out = QString::fromLatin1(p.readAllStandardOutput()).simplified().split(QLatin1Char(' '));
    if (out.size() != palabras) falla(QStringLiteral("unexpected output from ") + programa);
    return out;
}

// The values bound to a statement's parameters, read from SQLite's expanded text against the statement's own: the
// program binds texts, integers, doubles, blobs and nulls, told apart by the expanded text's quoting. A '?' inside
// a quoted literal of the statement is no parameter.
inline QVariantList ValoresLigados(const QString& sql, const QString& expandida)
{
    QVariantList valores;
    qsizetype j = 0;
    bool literal = false;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        if (sql[i] == QLatin1Char('\'')) literal = !literal;
        if (sql[i] != QLatin1Char('?') || literal) {
            ++j;
            continue;
        }
        if (expandida[j] == QLatin1Char('x') && j + 1 < expandida.size() && expandida[j + 1] == QLatin1Char('\'')) {
            const qsizetype fin = expandida.indexOf(QLatin1Char('\''), j + 2);
            valores << QByteArray::fromHex(expandida.mid(j + 2, fin - j - 2).toLatin1());
            j = fin + 1;
        } else if (expandida[j] == QLatin1Char('\'')) {
            QString texto;
            for (++j; j < expandida.size(); ++j) {
                if (expandida[j] == QLatin1Char('\'')) {
                    if (j + 1 < expandida.size() && expandida[j + 1] == QLatin1Char('\'')) {
                        texto += QLatin1Char('\'');
                        ++j;
                        continue;
                    }
                    ++j;
                    break;
                }
                texto += expandida[j];
            }
            valores << texto;
        } else {
            qsizetype fin = j;
            while (fin < expandida.size() && (expandida[fin].isLetterOrNumber() || expandida[fin] == QLatin1Char('.') ||
                                              expandida[fin] == QLatin1Char('-') || expandida[fin] == QLatin1Char('+')))
                ++fin;
            const QString n = expandida.mid(j, fin - j);
            if (n == QLatin1String("NULL"))
                valores << QVariant();
            else if (n.contains(QLatin1Char('.')) || n.contains(QLatin1Char('e')))
                valores << n.toDouble();
            else
                valores << n.toLongLong();
            j = fin;
        }
    }
    return valores;
}

}  // namespace Bench
