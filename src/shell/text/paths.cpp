/*
 * Finds the program's data folders, and files whose names may differ in letter case from what was
 * asked.
 */
#include "shell/text/paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace Paths {

QString shareDir()
{
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../share/surcano"));
}

QString userDataDir()
{
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(dir);
    return dir;
}

QString findIgnoringCase(const QString& path)
{
    const QFileInfo info(path);
    // The exact name wins before the folder is listed. Only the last component is matched without
    // case; the folder must exist as written.
    if (info.exists()) return path;
    const QDir dir = info.absoluteDir();
    if (!dir.exists()) return path;
    for (const QString& entry : dir.entryList(QDir::Files | QDir::Hidden)) {
        if (entry.compare(info.fileName(), Qt::CaseInsensitive) == 0) return dir.filePath(entry);
    }
    return path;
}

}  // namespace Paths
