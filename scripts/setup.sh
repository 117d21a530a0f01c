#!/usr/bin/env bash
# Installs the Debian packages Skarrow builds and tests with. Safe to run again:
# when everything is present it says so and does nothing.
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config
  # The second compiler CI builds everything with (scripts/build.sh --clang).
  clang clang-format
  nlohmann-json3-dev libssl-dev libsqlite3-dev libcurl4-openssl-dev libcpp-httplib-dev
  # The HTTP client's TLS test makes its certificate with the openssl tool.
  openssl
  libsdl2-dev libsdl2-mixer-dev libepoxy-dev libimgui-dev libglm-dev
  libspdlog-dev libcli11-dev libstb-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  # Peers the benchmarks measure the event bus and the tweens against.
  libsigc++-3.0-dev libtweeny-dev
  xvfb xauth fonts-dejavu-core
  # The simulation's report page: its charts, and a browser for the test that opens it.
  libjs-chart.js chromium-headless-shell
  # OpenGL under Xvfb: Mesa's GLX and its software (llvmpipe) driver.
  libgl1-mesa-dri libglx-mesa0
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: all ${#PACKAGES[@]} packages are already installed; nothing to do."
  exit 0
fi

echo "setup: installing ${#missing[@]} missing package(s): ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then
    SUDO="sudo"
  else
    echo "setup: not root and no sudo; install these packages yourself: ${missing[*]}" >&2
    exit 1
  fi
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
echo "setup: done."
