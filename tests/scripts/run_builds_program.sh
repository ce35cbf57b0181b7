#!/usr/bin/env bash
# The run command builds the program and what it needs, none of the test programs: a newcomer's first start should
# not wait for them. Usage: run_builds_program.sh <source tree> <build tree>
set -euo pipefail
src="$1"
build="$2"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/path" "$tmp/build/bin"

# Stand-ins: cmake records what it is asked to build, dpkg-query finds every package installed, and the program
# and its database tool end at once.
cat >"$tmp/path/cmake" <<'SH'
#!/bin/sh
echo "$*" >>"$CMAKE_LOG"
SH
cat >"$tmp/path/dpkg-query" <<'SH'
#!/bin/sh
echo "install ok installed"
SH
printf '#!/bin/sh\nexit 0\n' >"$tmp/build/bin/surcano_mkdb"
printf '#!/bin/sh\nexit 0\n' >"$tmp/build/bin/surcano"
chmod +x "$tmp/path/"* "$tmp/build/bin/"*
touch "$tmp/build/build.ninja"

CMAKE_LOG="$tmp/cmake.log" SURCANO_BUILD_DIR="$tmp/build" PATH="$tmp/path:$PATH" bash "$src/scripts/run.sh"

build_line="$(grep -- '--build' "$tmp/cmake.log" || true)"
targets="$( (grep -o -- '--target [^ ]*' <<<"$build_line" || true) | cut -d' ' -f2 | tr '\n' ' ')"
if [ -z "$targets" ]; then
  echo "run.sh builds every target: $build_line"
  exit 1
fi
# shellcheck disable=SC2086
commands="$(ninja -C "$build" -t commands $targets)"
if ! grep -q -- '-o bin/surcano ' <<<"$commands"; then
  echo "run.sh does not build the program: $targets"
  exit 1
fi
tests_built="$(grep -c 'tests/' <<<"$commands" || true)"
if [ "$tests_built" != 0 ]; then
  echo "run.sh builds test code ($tests_built steps) through: $targets"
  grep 'tests/' <<<"$commands" | head -5 | cut -c1-200
  exit 1
fi
echo "run.sh builds: $targets"
