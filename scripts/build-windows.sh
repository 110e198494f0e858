#!/usr/bin/env bash
# Cross-builds the Windows programs (kt5530.exe, kt5530ctl.exe, kt5530-sim.exe
# and the test programs) into build-windows/ and packs the three programs into
# dist/kt5530-win64.zip, statically linked: each .exe runs on a
# bare Windows 10/11. Installs the Debian packages it needs when missing.
set -euo pipefail
cd "$(dirname "$0")/.."
pkgs=(cmake g++-mingw-w64-x86-64-posix googletest wine wine64 socat)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  echo "Installing: ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}"
fi
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64-x86_64.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DKT_BUILD_GUI=OFF -DKT_BUILD_BENCH=OFF "${launcher[@]}" >/dev/null
cmake --build build-windows -j"${KT_JOBS:-$(nproc)}"
# The three programs with their read-me, as a user downloads them.
scripts/package-windows.sh
