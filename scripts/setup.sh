#!/usr/bin/env bash
# Installs every Debian package the project needs, then configures and
# builds it into build/ (binaries in build/bin/), or into the folder named
# by ORVEN_BUILD_DIR (scripts/sanitize.sh builds into build-sanitize/).
# Safe to run again.
#
#   bash scripts/setup.sh [CMAKE ARGUMENTS...]
set -euo pipefail
cd "$(dirname "$0")/.."

SUDO=""
if [ "$(id -u)" != 0 ]; then SUDO="sudo"; fi

PACKAGES=(
  build-essential cmake ninja-build pkg-config git
  qt6-base-dev qt6-base-dev-tools libgl-dev
  qt6-tools-dev qt6-l10n-tools qt6-translations-l10n
  libsqlite3-dev sqlite3
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  libxlsxwriter-dev unixodbc unixodbc-dev libsqliteodbc postgresql odbc-postgresql
  xvfb xauth poppler-utils fonts-liberation fonts-dejavu-core unzip
  zlib1g-dev libharfbuzz-dev python3-reportlab ccache xdotool imagemagick
)
missing=()
for p in "${PACKAGES[@]}"; do
  [ "$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null)" = "install ok installed" ] || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update
  $SUDO apt-get install -y "${missing[@]}"
fi

# Extra arguments go to CMake, e.g. -DORVEN_BUILD_TESTS=OFF
# -DORVEN_BUILD_BENCHMARKS=OFF for the programs alone. ccache, when
# installed, makes a second build cheap.
LAUNCHER=()
if command -v ccache >/dev/null 2>&1; then
  LAUNCHER=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
BUILD_DIR="${ORVEN_BUILD_DIR:-build}"
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${LAUNCHER[@]}" "$@"
cmake --build "$BUILD_DIR" -j"$(nproc)"
