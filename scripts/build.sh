#!/usr/bin/env bash
# Installs what is missing, then configures and builds incrementally into build/ (or $BRASSFIELD_BUILD_DIR).
# Extra arguments go to CMake's configure step, e.g. -DBRASSFIELD_SANITIZE=ON.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BRASSFIELD_BUILD_DIR:-$root/build}

bash "$root/scripts/install-deps.sh" >&2
launcher=()
if command -v ccache >/dev/null; then
  # paths below the checkout count as relative, so several checkouts share one cache
  export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$root}
  # the libraries and test suites use precompiled headers, which ccache caches only with these
  export CCACHE_SLOPPINESS=${CCACHE_SLOPPINESS:-pch_defines,time_macros}
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S "$root" -B "$build" -G "Unix Makefiles" "${launcher[@]}" "$@" >/dev/null
# progress goes to standard error, so a run can write its state dump to standard output
# the load limit keeps several builds on one machine from running it out of memory; a machine that
# runs one build (CI) turns it off with BRASSFIELD_LOAD_LIMIT=0, as a load average that counts other
# work (a container sees its host's) would hold the build to one job at a time
limit=${BRASSFIELD_LOAD_LIMIT:-$(($(nproc) * 2))}
make_options=()
if [ "$limit" != 0 ]; then
  make_options=(-l "$limit")
fi
cmake --build "$build" -j "$(nproc)" -- "${make_options[@]}" >&2
