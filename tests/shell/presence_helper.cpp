// Child process for the two-process tests of presence and transactions. It prints "ready" once it holds what it
// was asked to hold and then waits to be killed.
//   presence_helper hold <folder> <code>   holds the user's presence file
//   presence_helper mark <folder>          holds the exclusive mark
//   presence_helper txn <database> <rows>  inserts rows into T inside one open transaction
#include <QCoreApplication>
#include <QThread>
#include <cstdio>

#include "shell/db/cclasedatosado.h"
#include "shell/text/presence.h"

namespace {
[[noreturn]] void waitForKill()
{
    std::printf("ready\n");
    std::fflush(stdout);
    for (;;) QThread::sleep(60);
}

int fail(const Error& e)
{
    std::fprintf(stderr, "presence_helper: %s\n", qPrintable(e.description));
    return 1;
}
}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() >= 4 && args[1] == QLatin1String("hold")) {
        Error e;
        HeldFile held = Presence::take(args[2], args[3], &e);
        if (e) return fail(e);
        waitForKill();
    }
    if (args.size() >= 3 && args[1] == QLatin1String("mark")) {
        Error e;
        HeldFile held = Presence::takeExclusiveMark(args[2], &e);
        if (e) return fail(e);
        waitForKill();
    }
    if (args.size() >= 4 && args[1] == QLatin1String("txn")) {
        SqliteDatabase db;
        if (Error e = db.open(args[2])) return fail(e);
        if (Error e = db.applySharedFileSettings()) return fail(e);
        // A small page cache makes the transaction spill into the database file before it commits.
        if (Error e = db.execScript(QStringLiteral("PRAGMA cache_size=10"))) return fail(e);
        cClaseDatosADO datos;
        datos.Conexion(std::move(db));
        datos.Usuario(QStringLiteral("0001"));
        if (Error e = datos.AbrirTransaccion()) return fail(e);
        const int rows = args[3].toInt();
        for (int i = 0; i < rows; ++i) {
            datos.Campo(QStringLiteral("T"), QStringLiteral("Texto"), QStringLiteral("fila %1").arg(i));
            datos.Campo(QStringLiteral("T"), QStringLiteral("Importe"), i * 1.5);
            if (Error e = datos.Nuevo(QStringLiteral("T"), false)) return fail(e);
        }
        waitForKill();
    }
    std::fprintf(stderr, "usage: presence_helper hold <folder> <code> | mark <folder> | txn <database> <rows>\n");
    return 2;
}
