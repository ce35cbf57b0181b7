// Entry point of the core test programs: a GUI application on the offscreen platform (the page model draws with
// QPainter), settings and standard paths redirected to a temporary folder.
#include <QGuiApplication>
#include <gtest/gtest.h>

#include "support/test_env.h"

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    TestEnv::setUp();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
