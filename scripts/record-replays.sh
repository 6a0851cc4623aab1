#!/usr/bin/env bash
# Records the matches of the determinism check again (tests/replays/modes.txt lists them) into
# tests/replays/recordings/. Run it when a change alters the simulation on purpose, and say so in
# the change. BRASSFIELD_BUILD_DIR picks the build whose game records (default build/).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BRASSFIELD_BUILD_DIR:-$root/build}
bash "$root/scripts/build.sh" >/dev/null
game="$build/game/brassfield"
out="$root/tests/replays/recordings"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"
while read -r name options; do
  case "$name" in '#'* | '') continue ;; esac
  # shellcheck disable=SC2086 # the options are words on purpose
  "$game" --headless --data-dir "$work/$name" --seed 7 --autoplay --until-finished $options 2>"$work/$name.log" || {
    tail -20 "$work/$name.log" >&2
    echo "record-replays: the $name match failed" >&2
    exit 1
  }
  recorded=("$work/$name"/replays/replay-*.bfr)
  if [ "${#recorded[@]}" -ne 1 ]; then
    echo "record-replays: the $name match left ${#recorded[@]} recordings" >&2
    exit 1
  fi
  cp "${recorded[0]}" "$out/$name.bfr"
  echo "record-replays: $name ($(wc -c <"$out/$name.bfr") bytes)"
done <"$root/tests/replays/modes.txt"
