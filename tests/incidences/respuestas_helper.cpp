// Child process of the answer files' benchmark: pre-loads one agency answer file against a database as user 0001
// and imports every row it lists (the user confirming), then prints on one line: the rows listed, the rows imported,
// the messages shown by the pre-load, 1 when the file was refused (0 otherwise), the milliseconds the pre-load took,
// those the import took and the process's peak resident memory in kB (VmHWM).
//   respuestas_helper <expedientes|fichas> <database> <file>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <cstdio>

#include "incidences/respuestas_agencia.h"
#include "shell/db/cclasedatosado.h"
#include "support/bench_support.h"
#include "support/fake_prompter.h"

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4 || (args[1] != QLatin1String("expedientes") && args[1] != QLatin1String("fichas"))) {
        std::fprintf(stderr, "usage: respuestas_helper <expedientes|fichas> <database> <file>\n");
        return 2;
    }
    const Incidencias::Respuesta tipo =
        args[1] == QLatin1String("expedientes") ? Incidencias::Respuesta::Expedientes : Incidencias::Respuesta::Fichas;
    cClaseDatosADO datos;
    datos.Conexion(Bench::AbreBase(args[2]));
    datos.directorio(QFileInfo(args[2]).absolutePath());
    datos.Usuario(QStringLiteral("0001"));
    FakePrompter prompter;
    datos.setPrompter(&prompter);
    NullProgress progreso;
    QElapsedTimer timer;
    timer.start();
    const std::optional<Incidencias::ListaRespuesta> l = Incidencias::PreCarga(tipo, datos, prompter, args[3]);
    const qsizetype mensajes = prompter.log.size();
    const qint64 msPrecarga = timer.restart();
    int importadas = 0;
    if (l) {
        QList<int> todas;
        for (int f = 0; f < l->filas; ++f) todas << f;
        Incidencias::ServiciosRespuesta s{datos, prompter, progreso, {}};
        const Incidencias::ResultadoRespuesta r = Incidencias::Importar(tipo, s, *l, todas);
        importadas = r.terminada ? int(r.listado.size()) : 0;
    }
    const qint64 msImportacion = timer.elapsed();
    for (const Error& e : prompter.errors) std::fprintf(stderr, "respuestas_helper: %s\n", qPrintable(e.description));
    std::printf("%d %d %lld %d %lld %lld %ld\n", l ? l->filas : 0, importadas, qlonglong(mensajes), l ? 0 : 1,
                qlonglong(msPrecarga), qlonglong(msImportacion), Bench::ConsumoProceso().peakKb);
    return prompter.errors.isEmpty() ? 0 : 1;
}
