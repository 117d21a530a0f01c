#!/usr/bin/env bash
# Sets up the machine (first time only), builds everything and runs every test.
# With --sanitize the suite runs under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/setup.sh"

mode=()
dir="$root/build"
if [ "${1:-}" = "--sanitize" ]; then
  mode=(--sanitize)
  dir="$root/build-sanitize"
  export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
  # The GL and X libraries keep some allocations until exit; only those are excused.
  export LSAN_OPTIONS="suppressions=$root/scripts/lsan-gl-drivers.supp:print_suppressions=0"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
fi

"$root/scripts/build.sh" "${mode[@]}"
# Tests in parallel on every core up to 8: the window tests share one virtual display.
jobs="$(nproc 2>/dev/null || echo 2)"
[ "$jobs" -gt 8 ] && jobs=8
# The window tests need a display: a virtual one, so they run the same on every machine.
run=()
if command -v xvfb-run >/dev/null 2>&1; then
  run=(xvfb-run -a -s "-screen 0 1280x1024x24")
else
  echo "test: xvfb-run is missing; the window tests will skip" >&2
fi
"${run[@]}" ctest --test-dir "$dir" --output-on-failure -j "$jobs"
