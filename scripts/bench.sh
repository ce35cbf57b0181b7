#!/usr/bin/env bash
# Builds and runs the benchmarks (CTest label "bench").
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
# A build folder of its own: the build type is set only when a folder is first configured.
build="${SURCANO_BUILD_DIR:-$root/build-release}"
bash "$root/scripts/setup.sh"
SURCANO_BUILD_DIR="$build" SURCANO_BUILD_TYPE=Release bash "$root/scripts/build.sh"
cmake --build "$build" --target benchmarks -j "$(nproc 2>/dev/null || echo 2)"
cd "$build"
ctest -L bench --output-on-failure -V
