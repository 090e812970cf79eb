#!/usr/bin/env bash
# Set-up of the lane program on Debian 12.
#   scripts/setup.sh run    install what is needed, build, lay out the program folder, start the demo
#   scripts/setup.sh test   install what is needed, build and run every test (also the sanitizer build)
set -euo pipefail
cd "$(dirname "$0")/.."

PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config
  qt6-base-dev qt6-serialport-dev qt6-charts-dev qt6-websockets-dev libqt6sql6-sqlite libqt6svg6-dev
  libgtest-dev libgmock-dev libbenchmark-dev libarchive-dev
  fonts-liberation2 fonts-wine fonts-dejavu-core
  xvfb xauth poppler-utils socat sqlite3
)

install_packages() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    local sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
  fi
}

build() {
  local preset=$1
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
}

case "${1:-}" in
  run)
    install_packages
    build default
    if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
      echo "No display: starting the demo under a virtual X server (xvfb-run)."
      exec xvfb-run -a -s "-screen 0 1280x1024x24" build/program/pellorin
    fi
    exec build/program/pellorin
    ;;
  test)
    install_packages
    build default
    ctest --preset default
    if [ "${PELLORIN_SKIP_ASAN:-0}" != 1 ]; then
      build asan
      ctest --preset asan
    fi
    ;;
  *)
    echo "usage: $0 run|test" >&2
    exit 2
    ;;
esac
