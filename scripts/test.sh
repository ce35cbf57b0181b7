#!/usr/bin/env bash
# Installs what is missing, builds and runs every test but the benchmarks.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${SURCANO_BUILD_DIR:-$root/build}"
bash "$root/scripts/setup.sh"
bash "$root/scripts/build.sh"
jobs="$(nproc 2>/dev/null || echo 2)"
cd "$build"
# The tests on small real drives note whether theirs was mounted (tests/support/unidad_prueba.h): where mounting is
# refused they skip, and the last line says how many ran.
registro="$build/Testing/unidades-prueba.txt"
mkdir -p "$build/Testing"
rm -f "$registro"
estado=0
SURCANO_REGISTRO_UNIDADES="$registro" ctest -LE bench --output-on-failure -j "$jobs" --timeout 300 || estado=$?
touch "$registro"
awk -F '\t' '
  { if ($2 == 1) ran[$1] = 1; else if (!($1 in why)) why[$1] = $3 }
  END {
    n = 0; s = 0
    for (t in ran) n++
    for (t in why) if (!(t in ran)) { s++; skipped[why[t]] = skipped[why[t]] "\n  " t }
    for (w in skipped) print "Skipped, " w ":" skipped[w]
    print "Tests on small drives: " n " ran, " s " skipped"
  }' "$registro"
# Every test that skipped, wherever it is: ctest shows as skipped only a suite all of whose tests did.
log="$build/Testing/Temporary/LastTest.log"
if [ -f "$log" ]; then
  awk '
    /^\[ RUN      \] / { test = $4; reason = ""; next }
    /: Skipped$/ { getline reason; next }
    /^\[  SKIPPED \] [^ ]+ \(/ { if (!($4 in seen)) { seen[$4] = 1; n++; list = list "\n  " $4 (reason == "" ? "" : ": " reason) } }
    END { print "Tests skipped: " n + 0 list }' "$log"
fi
exit "$estado"
