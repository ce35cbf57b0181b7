#pragma once

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QSettings>
#include <QStringList>

#include "support/bench_support.h"

// The program's start-up as the start-up benchmarks time it: a process of its own (inicio_helper) whose settings
// point it at an office's database folder.
namespace InicioProceso {

// The environment of such a process: home, settings and data folders under `carpeta`, the settings naming the
// database folder `datos`, no screen.
inline QProcessEnvironment Entorno(const QString& carpeta, const QString& datos)
{
    const QString config = QDir(carpeta).filePath(QStringLiteral("config"));
    QSettings ajustes(QDir(config).filePath(QStringLiteral("Surcano/Surcano.conf")), QSettings::IniFormat);
    ajustes.setValue(QStringLiteral("General/Database_Path"), datos);
    ajustes.sync();
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    entorno.insert(QStringLiteral("HOME"), carpeta);
    entorno.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
    entorno.insert(QStringLiteral("XDG_DATA_HOME"), QDir(carpeta).filePath(QStringLiteral("share")));
    entorno.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return entorno;
}

// One whole run of the process (inicio_helper's arguments), in milliseconds; a run that fails stops the benchmark.
inline double Corre(const QProcessEnvironment& entorno, const QStringList& argumentos)
{
    QProcess p;
    p.setProcessEnvironment(entorno);
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer reloj;
    reloj.start();
    p.start(QStringLiteral(SURCANO_BIN_DIR "/inicio_helper"), argumentos);
    if (!p.waitForFinished(600000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        Bench::falla(QStringLiteral("the start-up process failed"));
    return reloj.nsecsElapsed() / 1e6;
}

}  // namespace InicioProceso
