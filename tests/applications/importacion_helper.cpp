// Child process of the memory test of the line imports: runs one import of a file into a database as user 0001 and
// prints the last message shown and then the process's peak resident memory in kB (VmHWM), each on a line of its own.
//   importacion_helper <delimitador|torvel|derechos> <database> <file> <CIF/NIF>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

#include "applicants/datos_derechos.h"
#include "applicants/datos_torvel.h"
#include "applications/importa_delimitador.h"
#include "shell/db/cclasedatosado.h"
#include "support/fake_prompter.h"

namespace {

long picoKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& linea : status.readAll().split('\n'))
        if (linea.startsWith("VmHWM:")) return linea.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 5) {
        std::fprintf(stderr, "usage: importacion_helper <delimitador|torvel|derechos> <database> <file> <CIF/NIF>\n");
        return 2;
    }
    SqliteDatabase db;
    if (Error e = db.open(args[2])) {
        std::fprintf(stderr, "importacion_helper: %s\n", qPrintable(e.description));
        return 1;
    }
    cClaseDatosADO datos;
    datos.Conexion(std::move(db));
    datos.directorio(QFileInfo(args[2]).absolutePath());
    datos.Usuario(QStringLiteral("0001"));
    FakePrompter prompter;
    datos.setPrompter(&prompter);
    NullProgress progreso;
    const QString& tipo = args[1];
    const QString& fichero = args[3];
    const QString& cifNif = args[4];
    if (tipo == QLatin1String("delimitador"))
        Solicitudes::ImportaDelimitador(datos, prompter, nullptr, nullptr, fichero, QFileInfo(fichero).absolutePath(),
                                        cifNif, 1);
    else if (tipo == QLatin1String("torvel"))
        DatosTorvel::ImportarCrotales(datos, cifNif, fichero, false, prompter, progreso);
    else if (tipo == QLatin1String("derechos"))
        DatosDerechos::ImportarDerechos(datos, cifNif, fichero, false, prompter, progreso);
    else
        return 2;
    for (const Error& e : prompter.errors) std::fprintf(stderr, "importacion_helper: %s\n", qPrintable(e.description));
    std::printf("%s\n%ld\n", prompter.log.isEmpty() ? "" : prompter.log.last().text.toUtf8().constData(), picoKb());
    return 0;
}
