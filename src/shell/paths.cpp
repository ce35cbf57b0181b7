/*
 * Works out the program's two folders, anew on each call.
 */
#include "shell/paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

namespace Paths {

QString shareDir()
{
    // cleanPath folds the ".." as text: /opt/x/bin gives /opt/x/share/surcano.
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../share/surcano"));
}

QString userDataDir()
{
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(dir);
    return dir;
}

}  // namespace Paths
