#!/usr/bin/env bash
# Installs what building, running and testing need on Debian, only when missing.
set -euo pipefail
pkgs=(build-essential cmake g++ clang libclang-rt-14-dev googletest libgtest-dev
      qt6-base-dev qt6-translations-l10n fonts-wqy-microhei xvfb xauth x11-apps x11-utils imagemagick
      qt6-qpa-plugins dpkg-dev lintian file man-db   # the package and its checks
      g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix binutils-mingw-w64-x86-64
      binutils-mingw-w64-i686 nsis zip unzip wine wine64 socat)   # the Windows builds, downloads and tests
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
