#!/usr/bin/env bash
# Installs what is missing, then configures and builds incrementally into build/ (or $BRASSFIELD_BUILD_DIR).
# Extra arguments go to CMake's configure step, e.g. -DBRASSFIELD_SANITIZE=ON.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BRASSFIELD_BUILD_DIR:-$root/build}

bash "$root/scripts/install-deps.sh" >&2
cmake -S "$root" -B "$build" -G "Unix Makefiles" "$@" >/dev/null
# progress goes to standard error, so a run can write its state dump to standard output
cmake --build "$build" -j "$(nproc)" >&2
