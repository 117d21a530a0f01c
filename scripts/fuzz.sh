#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a while.
# Usage: scripts/fuzz.sh [seconds per target, default 60]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-60}"
"$root/scripts/setup.sh"
if ! command -v clang++ >/dev/null 2>&1 || ! dpkg-query -W libclang-rt-dev >/dev/null 2>&1; then
  echo "fuzz: installing clang and its fuzzer runtime"
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get install -y -qq --no-install-recommends clang libclang-rt-dev
fi
dir="$root/build-fuzz"
CC=clang CXX=clang++ cmake -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSKARROW_FUZZ=ON \
  -DSKARROW_BENCH=OFF >/dev/null
targets=(fuzz_save fuzz_config fuzz_time_reply fuzz_gift_code_reply fuzz_geo_reply fuzz_helper_request)
cmake --build "$dir" -j 2 --target "${targets[@]}"
for target in "${targets[@]}"; do
  corpus="$dir/corpus/$target"
  mkdir -p "$corpus"
  echo "fuzzing $target for ${seconds}s"
  "$dir/fuzz/$target" -max_total_time="$seconds" -max_len=65536 "$corpus"
done
