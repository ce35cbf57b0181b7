#pragma once

#include <QString>

namespace TestEnv {
// Application names, settings and standard paths pointed at a temporary folder of this process.
void setUp();
// The temporary folder of this process.
QString root();
// What a test program returns: RUN_ALL_TESTS's result, or kSkipped when the tests it ran all skipped and none
// failed, which ctest shows as a skipped test (tests/suites.cmake).
constexpr int kSkipped = 77;
int exitCode(int result);
}  // namespace TestEnv
