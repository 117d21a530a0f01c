#!/usr/bin/env bash
# Sets up the machine (first time only), builds and starts Skarrow. Arguments go to the game
# (no arguments: the game in a window; `headless --frames N` runs it without one).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/setup.sh"
"$root/scripts/build.sh" --target skarrow >/dev/null
exec "$root/build/app/skarrow" "$@"
