#!/usr/bin/env bash
# Sets up and builds a sanitizer build (AddressSanitizer + UndefinedBehaviorSanitizer) and runs every test.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
export BRASSFIELD_BUILD_DIR=${BRASSFIELD_BUILD_DIR:-$root/build-tests}
bash "$root/scripts/build.sh" -DBRASSFIELD_SANITIZE=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo
# Leak detection is on; scripts/lsan.supp lists the few third-party leaks it ignores and why.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$root/scripts/lsan.supp:print_suppressions=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
# Windowed and sound tests use SDL's dummy drivers; no display or sound card is needed.
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-dummy}
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
cd "$BRASSFIELD_BUILD_DIR"
ctest --output-on-failure -j "$(nproc)" "$@"
