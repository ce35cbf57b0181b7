#pragma once

#include <QtGlobal>

// The process's resident memory as the system counts it, whoever holds it (SQLite, Qt's strings, the program's own
// lists): what a check of an archive held at its most is measured against what it held before.
namespace MemoriaProceso {

// Sets the peak back to what the process holds now; false where the system does not let it.
bool reiniciaPico();
// The peak since it was set back, in bytes (0 where it cannot be read).
qint64 pico();
// What the process holds now, in bytes.
qint64 actual();

}  // namespace MemoriaProceso
