#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer) into
# build-fuzz/ and feeds each a fixed number of inputs, starting from its seeds in fuzz/corpus/.
# BRASSFIELD_FUZZ_RUNS sets the number of inputs (default 20000; the store's reader gets a tenth, as
# each of its inputs is a file written, opened and backed up).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BRASSFIELD_FUZZ_DIR:-$root/build-fuzz}
runs=${BRASSFIELD_FUZZ_RUNS:-20000}

bash "$root/scripts/install-deps.sh" >&2
launcher=()
if command -v ccache >/dev/null; then
  export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$root}
  # the libraries use a precompiled header, which ccache caches only with these
  export CCACHE_SLOPPINESS=${CCACHE_SLOPPINESS:-pch_defines,time_macros}
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G "Unix Makefiles" "${launcher[@]}" \
  -DBRASSFIELD_FUZZ=ON -DBRASSFIELD_SANITIZE=ON -DBUILD_TESTING=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
targets=(script_reader command_line prefs_reader replay_reader room_server_packets room_client_packets)
cmake --build "$build" -j "$(nproc)" --target "${targets[@]/#/fuzz_}" >&2

export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
passed=0
for target in "${targets[@]}"; do
  count=$runs
  [ "$target" = prefs_reader ] && count=$((runs / 10))
  mkdir -p "$work/$target"
  # new inputs go to the scratch folder; the seeds in the checkout stay as they are
  "$build/fuzz/fuzz_$target" -runs="$count" -max_len=16384 -seed=1 -print_final_stats=1 \
    "$work/$target" "$root/fuzz/corpus/$target" 2>"$work/$target.log" || {
    tail -50 "$work/$target.log" >&2
    echo "fuzz: $target crashed; the input is in the log above" >&2
    exit 1
  }
  echo "fuzz: $target ran $(grep -o 'stat::number_of_executed_units: *[0-9]*' "$work/$target.log" | grep -o '[0-9]*$') inputs, no crash"
  passed=$((passed + 1))
done
echo "fuzz: all $passed targets ran clean"
