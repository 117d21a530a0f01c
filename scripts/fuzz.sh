#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a while.
# Usage: scripts/fuzz.sh [seconds per target, default 60] [target ...]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-60}"
shift || true
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(fuzz_save fuzz_record fuzz_secure_store fuzz_settings fuzz_pointer_script fuzz_config
  fuzz_time_reply fuzz_gift_code_reply fuzz_geo_reply fuzz_helper_request)
"$root/scripts/setup.sh"
if ! command -v clang++ >/dev/null 2>&1 || ! dpkg-query -W libclang-rt-dev >/dev/null 2>&1; then
  echo "fuzz: installing clang and its fuzzer runtime"
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get install -y -qq --no-install-recommends clang libclang-rt-dev
fi
dir="$root/build-fuzz"
CC=clang CXX=clang++ cmake -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSKARROW_FUZZ=ON \
  -DSKARROW_BENCH=OFF >/dev/null
cmake --build "$dir" -j 2 --target "${targets[@]}"
for target in "${targets[@]}"; do
  corpus="$dir/corpus/$target"
  mkdir -p "$corpus"
  # Start from real inputs; the first byte of a config or store input picks its kind.
  case "$target" in
    fuzz_save | fuzz_record) cp "$root"/fuzz/seeds/record/* "$corpus"/ ;;
    fuzz_secure_store) for f in "$root"/fuzz/seeds/record/*; do { printf '\001'; cat "$f"; } >"$corpus/seed-$(basename "$f")"; done ;;
    fuzz_settings) cp "$root/assets/settings.json" "$corpus"/ ;;
    fuzz_pointer_script) cp "$root"/fuzz/seeds/pointer_script/* "$corpus"/ ;;
    fuzz_config)
      i=0
      for f in $(cd "$root/assets/config" && ls | grep -v README.md | LC_ALL=C sort); do
        { printf "\\$(printf '%03o' "$i")"; cat "$root/assets/config/$f"; } >"$corpus/seed-$f"
        i=$((i + 1))
      done ;;
  esac
  echo "fuzzing $target for ${seconds}s"
  "$dir/fuzz/$target" -max_total_time="$seconds" -max_len=65536 "$corpus"
done
