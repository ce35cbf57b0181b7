// Build and setup step.
//   surcano_mkdb <folder>        writes the template database set into the folder (run by the build)
//   surcano_mkdb --prepare-user  gives the user a first working copy of the set when no location is configured
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <cstdio>
#include <functional>

#include "shell/text/paths.h"
#include "shell/text/product.h"
#include "shell/db/schema.h"

namespace {

// Builds into a temporary file and renames it, so an interrupted build never leaves half a database.
int writeAtomically(const QString& target, const std::function<Error(const QString&)>& create)
{
    const QString temp = target + QStringLiteral(".tmp");
    QFile::remove(temp);
    if (Error e = create(temp)) {
        std::fprintf(stderr, "surcano_mkdb: %s\n", qPrintable(e.description));
        return 1;
    }
    QFile::remove(target);
    if (!QFile::rename(temp, target)) {
        std::fprintf(stderr, "surcano_mkdb: cannot write %s\n", qPrintable(target));
        return 1;
    }
    return 0;
}

int writeTemplate(const QDir& dir)
{
    if (int rc = writeAtomically(dir.filePath(QStringLiteral("surcano.db3")), Schema::createFile)) return rc;
    for (const QString& script : Schema::auxScriptFiles()) {
        const QString target = dir.filePath(Schema::auxFileName(script));
        if (int rc = writeAtomically(target, [&](const QString& p) { return Schema::createAuxFile(script, p); }))
            return rc;
    }
    return 0;
}

int prepareUser()
{
    QSettings settings;
    // A location that is set is the office's, even while its drive is away: the program tells that at start. A copy
    // put in its place would take the office's work into another file.
    if (!settings.value(QStringLiteral("General/Database_Path")).toString().trimmed().isEmpty()) return 0;

    const QDir share(Paths::shareDir());
    const QDir target(Paths::userDataDir() + QStringLiteral("/datos"));
    QDir().mkpath(target.path());
    if (!target.exists(QStringLiteral("surcano.db3"))) {
        // The update databases and scripts stay with the program: the upgrade reads them from its folder.
        const QStringList files = share.entryList(QDir::Files);
        for (const QString& f : files) {
            if (f.startsWith(QLatin1String("Surcanov"), Qt::CaseInsensitive)) continue;
            if (!QFile::copy(share.filePath(f), target.filePath(f))) {
                std::fprintf(stderr, "surcano_mkdb: cannot copy %s\n", qPrintable(f));
                return 1;
            }
            QFile::setPermissions(target.filePath(f),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup);
        }
    }
    settings.setValue(QStringLiteral("General/Database_Path"), QDir::toNativeSeparators(target.path()));
    std::printf("Base de datos de trabajo: %s\n", qPrintable(target.filePath(QStringLiteral("surcano.db3"))));
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(Product::name());
    QCoreApplication::setOrganizationName(Product::name());
    const QStringList args = QCoreApplication::arguments();
    if (args.size() == 2 && args[1] == QLatin1String("--prepare-user")) return prepareUser();
    if (args.size() == 2) return writeTemplate(QDir(args[1]));
    std::fprintf(stderr, "usage: surcano_mkdb <folder> | --prepare-user\n");
    return 2;
}
