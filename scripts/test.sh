#!/usr/bin/env bash
# Installs what is missing, builds and runs every test but the benchmarks.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${SURCANO_BUILD_DIR:-$root/build}"
bash "$root/scripts/setup.sh"
bash "$root/scripts/build.sh"
jobs="$(nproc 2>/dev/null || echo 2)"
cd "$build"
ctest -LE bench --output-on-failure -j "$jobs" --timeout 300
