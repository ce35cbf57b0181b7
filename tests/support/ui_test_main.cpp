// Entry point of the window test programs: a widget application on the offscreen platform, whose one screen is
// the smallest the windows are made for (1280 x 1024), so that what does not fit it shows in the tests.
#include <QApplication>
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>

#include "shell/ui/filtro_alt.h"
#include "support/test_env.h"
#include "support/unidad_prueba.h"

int main(int argc, char** argv)
{
    const std::string pantalla = "/tmp/surcano-pantalla-" + std::to_string(::getpid()) + ".json";
    std::ofstream(pantalla) << R"({"screens": [{"name": "pantalla", "x": 0, "y": 0, "width": 1280, "height": 1024, )"
                               R"("logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})";
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + pantalla.c_str());
    ::testing::InitGoogleTest(&argc, argv);
    UnidadPequena::preparaProceso();
    int resultado = 0;
    {
        QApplication app(argc, argv);
        // The keyboard as the program has it.
        Toolbar::instalaFiltroAlt();
        TestEnv::setUp();
        resultado = TestEnv::exitCode(RUN_ALL_TESTS());
    }
    std::remove(pantalla.c_str());
    return resultado;
}
