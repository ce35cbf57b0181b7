#pragma once

#include <QString>

namespace Paths {
// Read-only data of the program: <executable folder>/../share/surcano.
QString shareDir();
// Writable per-user folder for what the program writes "in its own folder".
QString userDataDir();
}  // namespace Paths
