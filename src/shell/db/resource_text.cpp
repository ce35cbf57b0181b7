/*
 * Opens a file under :/surcano/ and decodes it as UTF-8; found tells an empty file from one that
 * did not open.
 */
#include "shell/db/resource_text.h"

#include <QFile>

namespace Schema {

QString resourceText(const QString& relativePath, bool* found)
{
    QFile f(QStringLiteral(":/surcano/") + relativePath);
    const bool ok = f.open(QIODevice::ReadOnly);
    if (found) *found = ok;
    return ok ? QString::fromUtf8(f.readAll()) : QString();
}

}  // namespace Schema
