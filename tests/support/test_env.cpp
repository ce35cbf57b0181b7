#include "support/test_env.h"

#include <QCoreApplication>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <memory>

#include "shell/text/product.h"

namespace {
std::unique_ptr<QTemporaryDir>& rootDir()
{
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

}  // namespace TestEnv
