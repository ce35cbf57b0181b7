// Child process of the concurrent-update test: a workstation that adds one to shared counters of D00SOL
// (FSOLNUMERO of the rows with Id 100, 200, ...) through read, change and update, reading the row again when the
// update finds it changed. Prints "ready" once connected, starts when a line arrives on its input (so that all the
// workstations start together) and prints how many updates were read again.
//   actualizar_helper <database> <user code> <rows> <updates>
#include <QCoreApplication>
#include <QThread>
#include <cstdio>

#include "shell/db/cclasedatosado.h"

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
    std::printf("%d\n", readAgain);
    return 0;
}
