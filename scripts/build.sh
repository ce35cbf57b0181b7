#!/usr/bin/env bash
# Configures and builds the project into build/ (or $SURCANO_BUILD_DIR): everything, or only the targets named.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${SURCANO_BUILD_DIR:-$root/build}"
jobs="$(nproc 2>/dev/null || echo 2)"
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="${SURCANO_BUILD_TYPE:-RelWithDebInfo}"
fi
targets=()
for t in "$@"; do
  targets+=(--target "$t")
done
cmake --build "$build" -j "$jobs" "${targets[@]}"
