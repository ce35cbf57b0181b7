#!/usr/bin/env bash
# Compiles sources each on its own, without unity files, into build-solos/ (or $SURCANO_BUILD_DIR): a source that
# takes a header only from another source of its unity batch fails here, as in the sanitizer build. Without
# arguments, every source's object (a later run compiles again only what changed since); with sources named, only
# theirs; what they need first aside, nothing is linked. SURCANO_JOBS sets how many compile at once (all processors by default).
#   bash scripts/solos.sh
#   bash scripts/solos.sh $(git diff --name-only main -- '*.cpp')
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${SURCANO_BUILD_DIR:-$root/build-solos}"
jobs="${SURCANO_JOBS:-$(nproc 2>/dev/null || echo 2)}"
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="${SURCANO_BUILD_TYPE:-RelWithDebInfo}" -DSURCANO_UNITY=OFF
fi
# Each source's object, as ninja names it: <target>.dir/ followed by the source's path (under tests/ for a test's).
objetos="$(ninja -C "$build" -t targets all | sed -n 's/^\([^:]*\.cpp\.o\): .*/\1/p')"
elegidos=()
if [ $# -eq 0 ]; then
  mapfile -t elegidos <<<"$objetos"
else
  for fuente in "$@"; do
    ruta="$(realpath --relative-to="$root" "$fuente")"
    ruta="${ruta#tests/}"
    objeto="$(grep -F -- ".dir/$ruta.o" <<<"$objetos" | head -n 1 || true)"
    if [ -z "$objeto" ]; then
      echo "solos.sh: $fuente is compiled into no object" >&2
      exit 1
    fi
    elegidos+=("$objeto")
  done
fi
cmake --build "$build" -j "$jobs" -- "${elegidos[@]}"
