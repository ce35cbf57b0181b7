#!/usr/bin/env bash
# Installs what is missing, builds the program (not its tests), prepares a first working database in the user's
# data folder (only when no database location is set: one that is set is never changed) and starts the program.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${SURCANO_BUILD_DIR:-$root/build}"
bash "$root/scripts/setup.sh"
bash "$root/scripts/build.sh" surcano surcano_mkdb
"$build/bin/surcano_mkdb" --prepare-user
exec "$build/bin/surcano" "$@"
