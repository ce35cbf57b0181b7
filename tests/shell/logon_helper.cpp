// Child process for the two-process tests of the log-on and the applicant locks: another workstation. It logs the
// user on, runs the steps asked for, prints "ready" and then waits to be killed.
//   logon_helper <database> <name> <password> [lock <cif/nif>]... [exclusive]
#include <QCoreApplication>
#include <QFileInfo>
#include <QThread>
#include <cstdio>

#include "shell/db/cclasedatosado.h"
#include "shell/session/funciones_sesion.h"
#include "shell/session/sesion.h"
#include "support/fake_prompter.h"

namespace {
int fail(const char* what, const FakePrompter& prompter)
{
    std::fprintf(stderr, "logon_helper: %s: %s\n", what, qPrintable(prompter.texts().join(QStringLiteral(" | "))));
    for (const Error& e : prompter.errors) std::fprintf(stderr, "  %d %s\n", e.number, qPrintable(e.description));
    return 1;
}
}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 4) {
        std::fprintf(stderr, "usage: logon_helper <database> <name> <password> [lock <cif/nif>]... [exclusive]\n");
        return 2;
    }
    SqliteDatabase db;
    if (Error e = db.open(args[1]); e || (e = db.applySharedFileSettings())) {
        std::fprintf(stderr, "logon_helper: %s\n", qPrintable(e.description));
        return 1;
    }
    FakePrompter prompter;
    cClaseDatosADO datos;
    datos.Conexion(std::move(db));
    datos.directorio(QFileInfo(args[1]).absolutePath());
    datos.setPrompter(&prompter);
    if (!Funciones::CheckUser(datos, Sesion, prompter, args[2], args[3])) return fail("log-on", prompter);
    for (int i = 4; i < args.size(); ++i) {
        if (args[i] == QLatin1String("lock") && i + 1 < args.size()) {
            if (!Funciones::BloquearSolicitante(datos, prompter, args[++i], false)) return fail("lock", prompter);
        } else if (args[i] == QLatin1String("exclusive")) {
            if (!Funciones::EstaSoloEnRed(datos, Sesion, prompter, false)) return fail("exclusive", prompter);
        } else {
            return fail("unknown step", prompter);
        }
    }
    std::printf("ready\n");
    std::fflush(stdout);
    for (;;) QThread::sleep(60);
}
