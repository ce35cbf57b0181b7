// Child process of the concurrent-update test: a workstation that adds one to shared counters of D00SOL
// (FSOLNUMERO of the rows with Id 100, 200, ...) through read, change and update, reading the row again when the
// update finds it changed. Prints "ready" once connected, starts when a line arrives on its input (so that all the
// workstations start together) and prints how many updates were read again and how many times it was asked to try
// again while the others held the file.
//   actualizar_helper <database> <user code> <rows> <updates>
#include <QCoreApplication>
#include <QThread>
#include <cstdio>
#include <optional>

#include "shell/db/cclasedatosado.h"
#include "shell/text/interaction.h"

namespace {

// The clerk at the workstation: asked whether to try again while another workstation holds the file, says yes, however
// long the wait (on a loaded machine it may be long); anything else is not asked here.
class Oficinista : public Prompter {
public:
    int reintentos = 0;
    void message(const QString& text, Icon, const QString&) override
    {
        std::fprintf(stderr, "actualizar_helper: told %s\n", qPrintable(text));
    }
    Answer ask(const QString& text, Buttons, Answer, Icon, const QString&) override
    {
        if (!text.endsWith(QStringLiteral("¿Reintentar?"))) {
            std::fprintf(stderr, "actualizar_helper: asked %s\n", qPrintable(text));
            return Answer::Cancel;
        }
        ++reintentos;
        return Answer::Yes;
    }
    std::optional<QString> input(const QString&, const QString&, const QString&) override { return std::nullopt; }
    void reportError(const Error&) override {}
};

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 5) {
        std::fprintf(stderr, "usage: actualizar_helper <database> <user code> <rows> <updates>\n");
        return 2;
    }
    auto fail = [](const Error& e) {
        std::fprintf(stderr, "actualizar_helper: %d %s\n", e.number, qPrintable(e.description));
        return 1;
    };
    SqliteDatabase db;
    if (Error e = db.open(args[1])) return fail(e);
    if (Error e = db.applySharedFileSettings()) return fail(e);
    cClaseDatosADO datos;
    datos.Conexion(std::move(db));
    datos.Usuario(args[2]);
    Oficinista oficinista;
    datos.setPrompter(&oficinista);
    std::printf("ready\n");
    std::fflush(stdout);
    char line[8];
    if (!std::fgets(line, sizeof line, stdin)) return 2;
    const QString table = QStringLiteral("D00SOL");
    const int rows = args[3].toInt();
    const int updates = args[4].toInt();
    const int first = args[2].toInt();
    int readAgain = 0;
    for (int u = 0; u < updates; ++u) {
        const qint64 id = ((first + u) % rows + 1) * 100;
        for (;;) {
            Error e;
            if (!datos.LeerFila(table, QStringLiteral("Id=?"), {id}, e))
                return fail(e ? e : Error::make(ErrorNumber::RowGone, QStringLiteral("no row")));
            // The user's moment between reading and saving, in which the others write.
            QThread::usleep(2000);
            datos.Campo(table, QStringLiteral("FSOLNUMERO"),
                        datos.Campo(table, QStringLiteral("FSOLNUMERO")).toInt() + 1);
            e = datos.Actualizar(table, false);
            if (!e) break;
            if (e.number != ErrorNumber::RowChanged) return fail(e);
            ++readAgain;
        }
    }
    std::printf("%d %d\n", readAgain, oficinista.reintentos);
    return 0;
}
