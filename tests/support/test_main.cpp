// Entry point of the core test programs: a GUI application on the offscreen platform (the page model draws with
// QPainter), settings and standard paths redirected to a temporary folder.
#include <QGuiApplication>
#include <gtest/gtest.h>

#include "support/test_env.h"
#include "support/unidad_prueba.h"

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    UnidadPequena::preparaProceso();
    QGuiApplication app(argc, argv);
    TestEnv::setUp();
    return TestEnv::exitCode(RUN_ALL_TESTS());
}
