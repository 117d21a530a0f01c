#!/usr/bin/env bash
# Configures and builds Skarrow. Usage: scripts/build.sh [--sanitize] [cmake build args...]
# The plain build goes to build/, the sanitizer build (AddressSanitizer +
# UndefinedBehaviorSanitizer) to build-sanitize/.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

dir="$root/build"
flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
if [ "${1:-}" = "--sanitize" ]; then
  shift
  dir="$root/build-sanitize"
  # Benchmarks count allocations with their own operator new; no point under ASan.
  flags=(-DCMAKE_BUILD_TYPE=Debug -DSKARROW_SANITIZE=ON -DSKARROW_BENCH=OFF)
fi

# Every core the machine has, up to 16 (a C++ compile takes up to 1 GB).
jobs="$(nproc 2>/dev/null || echo 2)"
[ "$jobs" -gt 16 ] && jobs=16

cmake -S "$root" -B "$dir" "${flags[@]}" >/dev/null
cmake --build "$dir" -j "$jobs" "$@"
