#!/usr/bin/env bash
# Sets up and builds what is needed, then runs the game. Arguments go to the game (see README).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/build.sh"
exec "${BRASSFIELD_BUILD_DIR:-$root/build}/game/brassfield" "$@"
