#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the programs need, only
# when one of them is missing. Safe to run again and again.
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache pkg-config
  clang libclang-rt-dev
  zlib1g-dev libdeflate-dev libexpat1-dev libsqlite3-dev libpcre2-dev libspdlog-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev libqt6charts6-dev libqt6opengl6-dev libgl-dev
  python3 xvfb xauth
  libx11-dev libxtst6
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
