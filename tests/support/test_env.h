#pragma once

#include <QString>

namespace TestEnv {
// Application names, settings and standard paths pointed at a temporary folder of this process.
void setUp();
// The temporary folder of this process.
QString root();
}  // namespace TestEnv
