#!/usr/bin/env bash
# Configures and builds Skarrow. Usage: scripts/build.sh [--sanitize | --clang] [cmake build args...]
# The plain build goes to build/, the sanitizer build (AddressSanitizer +
# UndefinedBehaviorSanitizer) to build-sanitize/, and a build of everything with clang
# (to keep the code compiling with a second compiler) to build-clang/.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

dir="$root/build"
flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
if [ "${1:-}" = "--sanitize" ]; then
  shift
  dir="$root/build-sanitize"
  # Benchmarks count allocations with their own operator new; no point under ASan.
  flags=(-DCMAKE_BUILD_TYPE=Debug -DSKARROW_SANITIZE=ON -DSKARROW_BENCH=OFF)
elif [ "${1:-}" = "--clang" ]; then
  shift
  dir="$root/build-clang"
  flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++)
fi

# Every core the machine has, up to 16 (a C++ compile takes up to 1 GB).
jobs="$(nproc 2>/dev/null || echo 2)"
[ "$jobs" -gt 16 ] && jobs=16

cmake -S "$root" -B "$dir" "${flags[@]}" >/dev/null
cmake --build "$dir" -j "$jobs" "$@"
