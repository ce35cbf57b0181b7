/*
 * Points a test process's settings and standard paths away from the user's own, and turns the
 * gtest result into an exit code. setUp creates the folder that root() dereferences, so it must
 * come first.
 */
#include "support/test_env.h"

#include <QCoreApplication>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

#include "shell/text/product.h"

namespace {
std::unique_ptr<QTemporaryDir>& rootDir()
{
    // Static, so the folder lasts until the process exits and is removed then.
    static std::unique_ptr<QTemporaryDir> dir;
    return dir;
}
}  // namespace

namespace TestEnv {

void setUp()
{
    QCoreApplication::setApplicationName(Product::name());
    QCoreApplication::setOrganizationName(Product::name());
    // Once per process: a second call would delete the folder that the cached template database lives in.
    if (rootDir()) return;
    rootDir() = std::make_unique<QTemporaryDir>();
    QStandardPaths::setTestModeEnabled(true);
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, rootDir()->filePath(QStringLiteral("settings")));
}

QString root() { return rootDir()->path(); }

int exitCode(int result)
{
    const ::testing::UnitTest& pruebas = *::testing::UnitTest::GetInstance();
    // Three skipped and none passed gives 77; one pass among them keeps 0.
    if (result == 0 && pruebas.skipped_test_count() > 0 && pruebas.successful_test_count() == 0) return kSkipped;
    return result;
}

}  // namespace TestEnv
