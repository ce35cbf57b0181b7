#pragma once

#include <QString>

namespace Paths {
// Read-only data of the program: <executable folder>/../share/surcano.
QString shareDir();
// Writable per-user folder for what the program writes "in its own folder".
QString userDataDir();
// The file under its name written in any letter case; the path itself when there is no such file.
QString findIgnoringCase(const QString& path);
}  // namespace Paths
