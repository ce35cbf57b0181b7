#pragma once

#include <QApplication>
#include <QByteArray>

#include "support/test_env.h"

namespace Bench {

// Window benchmarks need a widget application, offscreen unless a platform is named; the benchmark program's main
// makes none, so each program makes one before its benchmarks run. The first call names it; later ones find it.
inline bool AplicacionVentanas(const char* nombre)
{
    if (QCoreApplication::instance()) return true;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static QByteArray programa(nombre);
    static char* argv[] = {programa.data(), nullptr};
    new QApplication(argc, argv);
    TestEnv::setUp();
    return true;
}

}  // namespace Bench
