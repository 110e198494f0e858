#!/usr/bin/env bash
# Installs what building, running and testing need on Debian, only when missing.
#   scripts/install-deps.sh         everything
#   scripts/install-deps.sh linux   what the Linux build and its tests need
#   scripts/install-deps.sh rest    the others (package checks, fuzzing, Windows)
# test.sh installs the first part, then the rest while the Linux build compiles.
set -euo pipefail
linux=(build-essential cmake ninja-build g++ googletest libgtest-dev
       qt6-base-dev qt6-translations-l10n fonts-wqy-microhei xvfb xauth x11-apps x11-utils imagemagick
       qt6-qpa-plugins dpkg-dev socat
       pkg-config libmodbus-dev)   # the independent MODBUS side of the tests
rest=(clang libclang-rt-14-dev
      lintian file man-db   # the package's checks
      g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix binutils-mingw-w64-x86-64
      binutils-mingw-w64-i686 nsis zip unzip wine wine64)   # the Windows builds, downloads and tests
case "${1:-all}" in
  linux) pkgs=("${linux[@]}") ;;
  rest) pkgs=("${rest[@]}") ;;
  all) pkgs=("${linux[@]}" "${rest[@]}") ;;
  *) echo "usage: $0 [linux|rest]" >&2; exit 2 ;;
esac
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
echo "Installing: ${missing[*]}"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}"
